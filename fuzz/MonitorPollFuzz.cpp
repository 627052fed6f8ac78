// The monitor poll on any replies: whatever screen, view and element information the
// poll reads for, the replies it gets (garbled data with a fitting envelope, refusals,
// noise, silence) never reach past a table.
#include "MonitorInput.h"

#include <cstdint>

using namespace selvanfuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto input = MonitorInput::parse({data, size});
    if (!input) return 0;
    std::size_t next = 0;
    MonitorRig rig([&](const relaylink::Bytes& frame) {
        std::vector<relaytest::ScriptedSerialLine::Delivery> deliveries;
        if (next >= input->replies.size()) return deliveries;
        const MonitorReply& r = input->replies[next++];
        relaylink::Bytes bytes = r.bytes;
        if ((r.flags & ReplyFitEnvelope) && bytes.size() >= relaylink::EnvelopeBytes && frame.size() >= 7) {
            bytes.front() = relaylink::STX;
            bytes[1] = (r.flags & ReplyRefused) ? relaylink::RefusedMark : relaylink::AcceptedMark;
            std::copy(frame.begin() + 2, frame.begin() + 4, bytes.begin() + 2);
            if (!(r.flags & ReplyRefused)) std::copy(frame.begin() + 5, frame.begin() + 7, bytes.begin() + 5);
            relaylink::finishFrame(bytes);
        }
        deliveries.push_back({relaylink::Millis{5}, std::move(bytes)});
        return deliveries;
    });
    input->apply(rig.t, rig.panel, rig.editor);
    for (int poll = 0; poll < MonitorPolls && next < input->replies.size(); ++poll) rig.ops.PollMonitor();
    return 0;
}

// The main window linked to a relay that takes one frame at a time, as a small relay does:
// a frame that comes while it works on another or sends its reply is lost (on a
// half-duplex line, heard damaged and refused). The relay on a real line's timing (19200
// baud, 3 ms to think). Selvan never writes a frame while a reply may be on the wire, so a
// damaged reply costs the poll one send again and one fence at most, and a garbled
// acknowledgement costs a program write nothing but its block's send again.
#include "LinkedShellFixture.h"

#include <QTest>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace selvan;
using namespace selvan::test;
using namespace std::chrono_literals;
using relaytest::RelayFault;

namespace {

class OneFrameRelay : public RelayShellTest {
protected:
    void SetUp() override
    {
        RelayShellTest::SetUp();
        relay.setPacing(relaytest::LinePacing{});
    }
    // The frames the relay heard, by their command letters and parameters ("CRIFF").
    std::vector<std::string> heard()
    {
        std::vector<std::string> out;
        for (const relaylink::Bytes& f : relay.receivedFrames())
            if (f.size() >= 10) out.emplace_back(f.begin() + 5, f.end() - 3);
        return out;
    }
    static long fences(const std::vector<std::string>& frames)
    {
        return std::count_if(frames.begin(), frames.end(), [](const std::string& f) { return f == "XR" || f == "SR"; });
    }
    static std::string joined(const std::vector<std::string>& v)
    {
        std::string s;
        for (const std::string& e : v) s += (s.empty() ? "" : " ") + e;
        return s;
    }
};

} // namespace

// Monitoring in the ladder view, the polls ticked one at a time: one reply damaged on its
// way, at every read of the poll in turn. No frame of Selvan's is lost, the damaged read
// is sent again (the closing model read is sent once a poll), at most one fence goes, monitoring goes on and nothing is said. (Before,
// the fence went right behind the next read's frame, which the relay lost; the reads after
// it were fenced and lost again, for seconds.)
TEST_F(OneFrameRelay, ADamagedReplyCostsThePollOneSendAgainAndNoLostFrame)
{
    relay.setTakes(relaytest::Takes::OneFrame);
    startLinked(true);
    tables().Mode.LadderView = true;
    messages.answers = {platform::MessageAnswer::No};   // no read before monitoring
    client().runCommand(cmd::Monitor);
    ASSERT_TRUE(tables().Mode.MonitorMode);
    messages.shown.clear();
    messages.answers.clear();
    relay.clearRecording();
    poll();
    const std::vector<std::string> healthy = heard();
    ASSERT_GE(healthy.size(), 3u);
    EXPECT_EQ(fences(healthy), 0) << "a fence while nothing is owed: " << joined(healthy);
    // Each frame of the poll once, in its order.
    std::vector<std::string> reads;
    for (const std::string& f : healthy)
        if (std::find(reads.begin(), reads.end(), f) == reads.end()) reads.push_back(f);
    for (const std::string& read : reads) {
        SCOPED_TRACE("the reply of " + read + " damaged");
        relay.clearRecording();
        relay.injectFault(read, RelayFault::badChecksum());
        poll();
        poll();
        const std::vector<std::string> frames = heard();
        EXPECT_TRUE(relay.lostFrames().empty()) << joined(frames);
        EXPECT_LE(fences(frames), 1) << joined(frames);
        // The closing model read is sent once a poll.
        const std::size_t again = read == "MR" ? 0 : 1;
        EXPECT_EQ(frames.size() - static_cast<std::size_t>(fences(frames)), 2 * healthy.size() + again) << joined(frames);
        EXPECT_TRUE(tables().Mode.MonitorMode);
        EXPECT_TRUE(shownTexts().empty());
    }
}

// A program written on a half-duplex line, one block's acknowledgement garbled on its way
// (the first, a middle and the last block in turn): the block is sent again, no frame
// reaches the relay damaged, the relay holds the whole program and nothing is said but the
// write's own question. (Before, the next block went right behind its fence, met the
// fence's answer on the wire and was refused, which ended the write with the relay's
// program cleared.)
TEST_F(OneFrameRelay, AGarbledAcknowledgementCostsAWriteNothing)
{
    relay.setTakes(relaytest::Takes::HalfDuplex);
    startLinked();
    fillProgram();
    const auto program = tables().LadderGrid;
    for (int pass : {0, 24, 49}) {
        SCOPED_TRACE("acknowledgement " + std::to_string(pass + 1) + " garbled");
        relay.with([](relaytest::RelayDevice& d) { d.state.clearProgram(); });
        relay.clearRecording();
        if (pass > 0) relay.injectFault("LW", RelayFault::pass(pass));
        relay.injectFault("LW", RelayFault::badChecksum());
        messages.shown.clear();
        client().runCommand(cmd::WriteProgram);
        EXPECT_TRUE(shownTexts().empty() || shownTexts() == std::vector<int>{DeviceText::ConfirmWrite})
            << "the write was said to fail";
        EXPECT_TRUE(relay.lostFrames().empty()) << joined(heard());
        const auto blocks = relay.state().lineBlocks;
        for (int b = 0; b < 50; ++b) {
            const std::size_t at = static_cast<std::size_t>(b) * 4 * 12;
            const std::string first{static_cast<char>(program[at]), static_cast<char>(program[at + 1])};
            ASSERT_EQ(blocks[static_cast<std::size_t>(b)].substr(0, 2), first) << "block " << b + 1;
        }
    }
}

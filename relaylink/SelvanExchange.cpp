#include "relaylink/SelvanExchange.h"

#include "relaylink/ReplyWait.h"

#include <algorithm>
#include <array>

namespace relaylink {

ReplyKind SelvanOutcome::kind() const
{
    if (flags.AwaitingReply) return ReplyKind::ReplyTimeout;
    if (flags.BadChecksumFlag) return ReplyKind::ReplyBadChecksum;
    if (flags.RefusedFlag) return ReplyKind::ReplyRefused;
    return ReplyKind::ReplyAccepted;
}

SelvanOutcome SelvanExchange::sendFrame(const DeviceFrame& frame)
{
    SelvanOutcome out;
    out.sends = 1;
    line_.purgeInput();   // stale input, a late reply among it, is thrown away here
    const bool written = line_.write(frame.bytes(), SelvanReplyWait);

    std::array<std::uint8_t, SelvanReceiveBytes> buffer{};
    std::size_t count = 0;
    const LengthSet lengths = replyLengths(frame.command(), frame.parameters());
    const Millis deadline = line_.now() + SelvanReplyWait;
    bool complete = false;
    while (written && count < buffer.size()) {
        // A read at the time limit still takes what came before it.
        const Millis left = std::max(deadline - line_.now(), Millis{0});
        count += line_.read(std::span(buffer).subspan(count), left);
        const auto received = std::span<const std::uint8_t>(buffer).first(count);
        if (DeviceReply::cut(received)) {
            complete = true;
            break;
        }
        if (line_.now() >= deadline) break;
        // The rest of a begun reply is waited for in one go, not byte by byte.
        if (const std::size_t more = bytesStillExpected(received, lengths))
            line_.awaitBytes(std::min(more, buffer.size() - count), deadline - line_.now());
    }
    if (!complete && count < buffer.size()) {
        out.flags.AwaitingReply = true;
        return out;
    }
    // A full buffer without an end-of-frame byte is line noise: a bad reply.
    out.reply = DeviceReply::parse(std::span(buffer).first(count), frame);
    if (out.reply.bad()) out.flags.BadChecksumFlag = true;
    else if (out.reply.refused()) out.flags.RefusedFlag = true;
    return out;
}

SelvanOutcome SelvanExchange::exchange(const DeviceFrame& frame)
{
    SelvanOutcome out;
    int sends = 0;
    do {
        out = sendFrame(frame);
        ++sends;
    } while (out.noReply() && sends < SelvanMaxSends);
    out.sends = sends;
    return out;
}

} // namespace relaylink

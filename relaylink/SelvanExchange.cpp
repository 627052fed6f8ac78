#include "relaylink/SelvanExchange.h"

namespace relaylink {

ReplyKind SelvanOutcome::kind() const
{
    if (flags.AwaitingReply) return ReplyKind::ReplyTimeout;
    if (flags.BadChecksumFlag) return ReplyKind::ReplyBadChecksum;
    if (flags.RefusedFlag) return ReplyKind::ReplyRefused;
    return ReplyKind::ReplyAccepted;
}

SelvanExchangeTask::SelvanExchangeTask(SerialLine& line, const DeviceFrame& frame, int maxSends, bool probe,
                                       RequestId continues, bool userWaits)
    : line_(line), frame_(frame), maxSends_(std::max(maxSends, 1)), probe_(probe), userWaits_(userWaits),
      request_(continues != 0 ? continues : line.lateReplies().newRequest())
{
}

std::optional<LineWait> SelvanExchangeTask::step()
{
    for (;;) {
        if (!try_) {
            TryReading reading;
            reading.total = SelvanReplyWait;
            reading.capacity = SelvanReceiveBytes;
            reading.lengths = replyLengths(frame_.command(), frame_.parameters());
            reading.sameFrameAnswers = userWaits_;
            try_.emplace(line_, frame_, request_, reading, SelvanReplyWait, probe_);
        }
        if (const std::optional<LineWait> wait = try_->step()) return wait;

        // The send is over: classify it.
        const ReplyTry& t = *try_;
        const int sends = out_.sends + 1;
        const int late = out_.lateReplies + t.lateDropped();
        out_ = SelvanOutcome{};
        out_.sends = sends;
        out_.lateReplies = late;
        out_.uncertain = t.uncertain();
        out_.request = request_;
        if (!t.whole() && !t.full()) {
            out_.flags.AwaitingReply = true;
        } else {
            // A full buffer without an end-of-frame byte is line noise: a bad reply.
            out_.reply = DeviceReply::parse(t.received(), frame_);
            if (out_.reply.bad()) out_.flags.BadChecksumFlag = true;
            else if (out_.reply.refused()) out_.flags.RefusedFlag = true;
        }
        // A send that drew a refusal which may have been its own but settled an earlier
        // request's try does not count: the request fences and sends again (once).
        if (t.doubtful() && !spareSend_) {
            spareSend_ = true;
            ++maxSends_;
        }
        try_.reset();
        // A line whose device went away takes no more sends.
        if (!out_.noReply() || out_.sends >= maxSends_ || line_.closedItself()) return std::nullopt;
    }
}

SelvanOutcome SelvanExchange::sendFrame(const DeviceFrame& frame, bool probe, RequestId continues, bool userWaits)
{
    SelvanExchangeTask task(line_, frame, 1, probe, continues, userWaits);
    runBlocking(line_, task);
    return task.outcome();
}

SelvanOutcome SelvanExchange::exchange(const DeviceFrame& frame, bool userWaits)
{
    SelvanExchangeTask task(line_, frame, SelvanMaxSends, false, 0, userWaits);
    runBlocking(line_, task);
    return task.outcome();
}

} // namespace relaylink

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
            if (fence_) {
                try_.emplace(ReplyTry::fence(line_, *fence_, request_, SelvanReplyWait, SelvanReplyWait));
            } else {
                TryReading reading;
                reading.total = SelvanReplyWait;
                reading.capacity = SelvanReceiveBytes;
                reading.lengths = replyLengths(frame_.command(), frame_.parameters());
                reading.sameFrameAnswers = userWaits_;
                reading.mayFence = !probe_ && maxSends_ - out_.sends >= 2;
                try_.emplace(line_, frame_, request_, reading, SelvanReplyWait, probe_);
            }
        }
        if (const std::optional<LineWait> wait = try_->step()) return wait;

        const ReplyTry& t = *try_;
        if (t.fenceFirst()) {
            fence_ = t.fenceFirst();
            try_.reset();
            continue;
        }
        if (fence_ && !t.forRequestAnswer()) {
            // The fence's send is one of the request's: it puts the line back in step for
            // the request's own send after it.
            noteFence(line_, *fence_, t);
            fence_.reset();
            ++out_.sends;
            frames_.count(t, true);
            out_.lateReplies += t.lateDropped();
            try_.reset();
            if (out_.sends >= maxSends_ || line_.closedItself()) return std::nullopt;
            continue;
        }
        // The send is over (or the fence's that brought the request's answer): classify it.
        fence_.reset();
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
        // A line whose device went away takes no more sends.
        frames_.count(t, false);
        const bool over = !out_.noReply() || out_.sends >= maxSends_ || line_.closedItself();
        if (over && out_.noReply() && refusedInTheEnd(t, frames_)) {
            // The relay refused the last send, and no answer came behind that refusal: it
            // was the request's own, whatever the order gave it to.
            out_.reply = DeviceReply::parse(t.droppedRefusal(), frame_);
            out_.flags = SelvanReplyFlags{};
            out_.flags.RefusedFlag = true;
        }
        if (!probe_) fence_ = fenceBetweenTries(line_, request_, frame_, t, maxSends_ - out_.sends);
        try_.reset();
        if (over) return std::nullopt;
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

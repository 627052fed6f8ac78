#pragma once
// Selvan's exchange rule: purge the input, send the frame, read up to the end-of-frame
// byte for at most 800 ms, and classify the reply. A frame is sent again only while there
// is no reply or the reply is bad, at most three sends in all; a refused frame is never
// sent again. The sends are one request (see LateReplies): they go every 800 ms, and a
// reply to any of them that comes during a later one answers the exchange. A reply after
// the last send's 800 ms is no reply, and it is never taken for another request's reply.
#include "relaylink/DeviceReply.h"
#include "relaylink/LineTask.h"
#include "relaylink/SerialLine.h"

namespace relaylink {

constexpr Millis SelvanReplyWait{800};
constexpr int SelvanMaxSends = 3;
constexpr std::size_t SelvanReceiveBytes = 256;   // what one reply may occupy

enum class ReplyKind { ReplyAccepted, ReplyRefused, ReplyTimeout, ReplyBadChecksum };

// The outcome of a send, as the flags of the link describe it.
struct SelvanReplyFlags {
    bool AwaitingReply = false;     // no complete reply in time: ReplyTimeout
    bool BadChecksumFlag = false;   // a reply came but is not usable: ReplyBadChecksum
    bool RefusedFlag = false;       // '%' reply: ReplyRefused
};

struct SelvanOutcome {
    SelvanReplyFlags flags;
    DeviceReply reply;              // the last reply (empty after a time-out)
    int sends = 0;                  // frames written for this outcome
    int lateReplies = 0;            // late replies of earlier sends dropped meanwhile
    bool uncertain = false;         // a search's reply that may be an earlier send's
    RequestId request = 0;          // the request the sends made (see LateReplies)

    ReplyKind kind() const;
    bool accepted() const { return kind() == ReplyKind::ReplyAccepted; }
    bool refused() const { return kind() == ReplyKind::ReplyRefused; }
    // No reply after the sends (silent, or only bad replies): the operation's no-reply path.
    bool noReply() const { return flags.AwaitingReply || flags.BadChecksumFlag; }
    char errorCode() const { return reply.errorCode(); }
};

// The rule as a task on the line: up to `maxSends` sends of one frame.
class SelvanExchangeTask final : public LineTask {
public:
    // `probe`: a station search's send, which does not wait for other requests' late
    // replies (see ReplyTry). `continues`: the sends are more tries of that earlier
    // request of the same frame (its replies answer them); 0: a new request. `userWaits`:
    // the request is made while the user waits on it, and an earlier request of the same
    // frame does not hold it up (LateReplies, rule 5).
    SelvanExchangeTask(SerialLine& line, const DeviceFrame& frame, int maxSends, bool probe = false,
                       RequestId continues = 0, bool userWaits = false);
    std::optional<LineWait> step() override;
    void abandon() override
    {
        if (try_) try_->abandon();
    }
    const SelvanOutcome& outcome() const { return out_; }

private:
    SerialLine& line_;
    DeviceFrame frame_;
    int maxSends_;
    bool probe_;
    bool userWaits_;
    RequestId request_;   // all sends are one request
    std::optional<ReplyTry> try_;
    std::optional<DeviceFrame> fence_;   // the next try is this fence's (LateReplies, rule 3)
    SelvanOutcome out_;
    RequestFrames frames_;
};

class SelvanExchange {
public:
    explicit SelvanExchange(SerialLine& line) : line_(line) {}

    // One send: purge, write, wait, classify. `probe`, `continues`, `userWaits`: see
    // SelvanExchangeTask.
    SelvanOutcome sendFrame(const DeviceFrame& frame, bool probe = false, RequestId continues = 0,
                            bool userWaits = false);
    // The three-send rule.
    SelvanOutcome exchange(const DeviceFrame& frame, bool userWaits = false);

    SerialLine& line() { return line_; }

private:
    SerialLine& line_;
};

} // namespace relaylink

#pragma once
// Selvan's exchange rule: purge the input, send the frame, read up to the end-of-frame
// byte for at most 800 ms, and classify the reply. A frame is sent again only while there
// is no reply or the reply is bad, at most three sends in all; a refused frame is never
// sent again.
#include "relaylink/DeviceReply.h"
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

    ReplyKind kind() const;
    bool accepted() const { return kind() == ReplyKind::ReplyAccepted; }
    bool refused() const { return kind() == ReplyKind::ReplyRefused; }
    // No reply after the sends (silent, or only bad replies): the operation's no-reply path.
    bool noReply() const { return flags.AwaitingReply || flags.BadChecksumFlag; }
    char errorCode() const { return reply.errorCode(); }
};

class SelvanExchange {
public:
    explicit SelvanExchange(SerialLine& line) : line_(line) {}

    // One send: purge, write, wait, classify.
    SelvanOutcome sendFrame(const DeviceFrame& frame);
    // The three-send rule.
    SelvanOutcome exchange(const DeviceFrame& frame);

private:
    SerialLine& line_;
};

} // namespace relaylink

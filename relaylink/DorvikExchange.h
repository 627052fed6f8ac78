#pragma once
// Dorvik's exchange rule: up to three tries of purge, write (800 ms limit) and a read of
// the reply that ends at its ETX or when the op's reply length came, whichever is first,
// else when 60 ms pass without a byte or 600 ms in all. So a reply shorter than the
// longest of its command (a refusal, a short block record) costs no waiting. Every
// failure is tried again, refusals included; the caller decides what a failed exchange
// means (refusal text, station search, dropped link). The tries are one request (see
// LateReplies): they go one after another at this pace, and a reply of any of them that
// comes during a later one answers the exchange. A reply that comes after the last try's
// 600 ms fails the exchange, and it is never taken for another request's reply.
#include "relaylink/DeviceReply.h"
#include "relaylink/ExchangeOp.h"
#include "relaylink/LineTask.h"
#include "relaylink/SerialLine.h"

namespace relaylink {

constexpr Millis DorvikWriteTimeout{800};
constexpr Millis DorvikByteGap{60};
constexpr Millis DorvikReadTotal{600};
constexpr int DorvikMaxTries = 3;
constexpr std::size_t DorvikBlockReadBytes = 41;   // a block read asks for its longest form

// What callers get: every result but Failed counts as answered.
enum class ExchangeResult : int {
    Failed = 0,      // three failed tries, or a preset write that failed once
    EmptySlot = 1,   // a block read of a slot that holds no block
    Answered = 3,    // a good reply
    Skipped = 11,    // a value read while monitoring that got no good reply
};

struct DorvikOutcome {
    ExchangeResult result = ExchangeResult::Failed;
    int tries = 0;
    DeviceReply reply;         // the last try's reply
    int lateReplies = 0;       // late replies of earlier tries dropped meanwhile
    bool uncertain = false;    // a search's reply that may be an earlier try's
    RequestId request = 0;     // the request the tries made (see LateReplies)
    // After a failure: the last try was refused (code in reply.errorCode()), else the
    // relay was silent or its replies were bad.
    bool refused() const { return reply.refused(); }
    // After a failure: the last try got nothing at all (no reply in time, none begun).
    bool silent() const { return result == ExchangeResult::Failed && reply.status() == ReplyStatus::Incomplete; }
};

// The rule as a task on the line.
class DorvikExchangeTask final : public LineTask {
public:
    // `frame` must have the op's frame length (std::invalid_argument otherwise: a program
    // error). `monitoring` is set while the link view monitors a running relay. `tries`:
    // at most this many (1 to DorvikMaxTries). `probe`: a station search's try, which
    // does not wait for other requests' late replies (see ReplyTry). `continues`: the
    // tries are more tries of that earlier request of the same frame (a caller that
    // tries again on its own); 0: a new request. `userWaits`: the request is made while
    // the user waits on it, and an earlier request of the same frame does not hold it up
    // (LateReplies, rule 5).
    DorvikExchangeTask(SerialLine& line, const DeviceFrame& frame, int op, bool monitoring, int tries,
                       bool probe = false, RequestId continues = 0, bool userWaits = false);
    std::optional<LineWait> step() override;
    void abandon() override
    {
        if (try_) try_->abandon();
    }
    const DorvikOutcome& outcome() const { return out_; }

private:
    SerialLine& line_;
    DeviceFrame frame_;
    int op_;
    bool monitoring_;
    int maxTries_;
    bool probe_;
    bool userWaits_;
    RequestId request_;   // all tries are one request
    std::optional<ReplyTry> try_;
    std::optional<DeviceFrame> fence_;   // the next try is this fence's (LateReplies, rule 3)
    DorvikOutcome out_;
    RequestFrames frames_;
};

class DorvikExchange {
public:
    explicit DorvikExchange(SerialLine& line) : line_(line) {}

    // The rule, blocking (see DorvikExchangeTask).
    DorvikOutcome exchange(const DeviceFrame& frame, int op, bool monitoring = false, int tries = DorvikMaxTries,
                           bool probe = false, RequestId continues = 0);

    // One try of the rule: purge, write, read. The result is Answered for a good reply and
    // Failed for anything else (the reply tells a refusal from silence); tries is 1.
    DorvikOutcome exchangeOnce(const DeviceFrame& frame, int op);

    // The reply length a block-read reply announces in bytes 10..12 (type and mode).
    static int blockReadReplyOp(std::span<const std::uint8_t> reply);

    SerialLine& line() { return line_; }

private:
    SerialLine& line_;
};

} // namespace relaylink

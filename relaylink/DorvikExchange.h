#pragma once
// Dorvik's exchange rule: up to three tries of purge, write (800 ms limit) and a read of
// the reply that ends at its ETX or when the op's reply length came, whichever is first,
// else when 60 ms pass without a byte or 600 ms in all. So a reply shorter than the
// longest of its command (a refusal, a short block record) costs no waiting. Every
// failure is tried again, refusals included; the caller decides what a failed exchange
// means (refusal text, station search, dropped link).
#include "relaylink/DeviceReply.h"
#include "relaylink/ExchangeOp.h"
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
    // After a failure: the last try was refused (code in reply.errorCode()), else the
    // relay was silent or its replies were bad.
    bool refused() const { return reply.refused(); }
};

class DorvikExchange {
public:
    explicit DorvikExchange(SerialLine& line) : line_(line) {}

    // `frame` must have the op's frame length (std::invalid_argument otherwise: a program
    // error). `monitoring` is set while the link view monitors a running relay. `tries`:
    // at most this many (1 to DorvikMaxTries), for a caller that tries again on its own.
    DorvikOutcome exchange(const DeviceFrame& frame, int op, bool monitoring = false, int tries = DorvikMaxTries);

    // One try of the rule: purge, write, read. The result is Answered for a good reply and
    // Failed for anything else (the reply tells a refusal from silence); tries is 1.
    DorvikOutcome exchangeOnce(const DeviceFrame& frame, int op);

    // The reply length a block-read reply announces in bytes 10..12 (type and mode).
    static int blockReadReplyOp(std::span<const std::uint8_t> reply);

    // Reads one reply of at most `count` bytes into a buffer of the exchange: it ends
    // at the first ETX after an STX among the bytes received, when `count` bytes came,
    // or at the time limits. Once a reply has begun, the bytes it still needs (by
    // `lengths`, or for a block read by the type and mode it announces) are waited for
    // in one go rather than byte by byte.
    Bytes readReply(std::size_t count, const LengthSet& lengths = LengthSet::any(), bool blockRead = false);

private:
    // What one try got: the reply and whether the exchange ends with it.
    DorvikOutcome tryOnce(const DeviceFrame& frame, int op, bool monitoring, bool& final);
    SerialLine& line_;
};

} // namespace relaylink

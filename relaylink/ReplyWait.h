#pragma once
// How much of a reply is still to come, so that a reader waits for the rest of it in one
// go instead of waking for every byte as it arrives.
#include "relaylink/DeviceCommand.h"
#include "relaylink/DeviceFrame.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <span>

namespace relaylink {

// How many more bytes must arrive before the reply begun in `received` can be whole, for
// a command whose accepted reply has one of `lengths`: the rest of the envelope until the
// mark tells a refusal (the shortest reply) from an answer, then the rest of the shortest
// length the answer can still have. 0 when no reply has begun (no STX), when one is
// already whole, or when no length is known: the reader then takes the bytes as they
// come. An ETX that comes earlier still ends the reply where it is.
std::size_t bytesStillExpected(std::span<const std::uint8_t> received, const LengthSet& lengths);

// A reply's first bytes, STX and the mark, tell whether it is a refusal (the envelope
// alone) or an answer, and so how long it is: a reader that waits for a reply to begin
// can do nothing with fewer.
constexpr std::size_t ReplyHeadBytes = 2;

// When the bytes of a reply are in at the latest, from what a reader saw of them. A reader
// wakes some time after a byte came, so the moment it wakes says little about where the
// line is within a byte; but once `count` bytes were in at `at`, the first of them came
// no later than count - 1 byte times before, and on a line that delivers byte after byte
// the n-th is in one byte time after the one before. Every look at the line narrows that
// bound; the earliest start seen holds for the whole reply.
class ArrivalBound {
public:
    using Clock = std::chrono::steady_clock;
    explicit ArrivalBound(std::chrono::nanoseconds byteTime) : byteTime_(byteTime) {}

    // A new reply: nothing seen of it yet.
    void reset() { begun_.reset(); }
    // `count` bytes of the reply (1 or more) were in at `at`.
    void seen(std::size_t count, Clock::time_point at);
    // When the reply's `count`-th byte is in at the latest; nullopt before any was seen.
    std::optional<Clock::time_point> inBy(std::size_t count) const;
    // The time a byte has taken so far when `count` bytes are in at `at`: the line's byte
    // time, or more when the relay hands its bytes over slower than the line carries them.
    std::chrono::nanoseconds pace(std::size_t count, Clock::time_point at) const;

private:
    std::chrono::nanoseconds byteTime_;
    std::optional<Clock::time_point> begun_;   // the first byte came no later than this
};

// How long after its frame has crossed the line a relay begins its reply, from the last
// replies seen to begin. A relay that has begun each of them at about the same time (within
// two byte times) is steady: its next reply can be read once the whole of it should be in,
// without watching for its first bytes, and the reader wakes once a reply, not twice. A
// relay whose replies begin now sooner, now later (one that answers at the end of its
// scan, a loaded machine) is not: its replies are watched as they begin.
class ReplyLead {
public:
    using Lead = std::chrono::nanoseconds;
    static constexpr std::size_t Replies = 8;   // the replies judged
    explicit ReplyLead(std::chrono::nanoseconds byteTime) : byteTime_(byteTime) {}

    // A reply's first byte came `lead` after its frame had crossed the line.
    void seen(Lead lead);
    // The latest lead of the last replies where they were steady; nullopt before enough
    // replies were seen, or where their leads spread wider.
    std::optional<Lead> steady() const;
    void forget() { count_ = 0; }

private:
    std::chrono::nanoseconds byteTime_;
    std::array<Lead, Replies> leads_{};
    std::size_t count_ = 0;   // seen so far, up to Replies
    std::size_t next_ = 0;    // where the next goes
};

} // namespace relaylink

#pragma once
// A serial line in memory with a virtual clock, for tests that need exact timing: every
// written frame is passed to a responder, which says what arrives and when. Time moves
// only when a read waits, so a silent relay costs no real time.
#include "relaylink/SerialLine.h"
#include "tests/support/RelayDevice.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace relaytest {

class ScriptedSerialLine : public relaylink::SerialLine {
public:
    struct Delivery {
        Millis after{0};     // after the write
        Bytes bytes;
        bool fromRelay = true;   // false: noise on the line, which keeps no order
    };
    using Responder = std::function<std::vector<Delivery>(const Bytes& frame)>;

    explicit ScriptedSerialLine(Responder responder) : responder_(std::move(responder)) {}
    // A line to a RelayDevice: replies arrive `replyAfter` after each frame, late ones
    // after their delay, those kept until another frame just before its reply (held ones
    // never).
    static Responder relay(RelayDevice& device, Millis replyAfter = Millis{5});
    // Answers every frame with `reply`, one byte a millisecond from `first` on.
    static Responder byteByByte(Bytes reply, Millis first);

    bool write(std::span<const std::uint8_t> bytes, Millis timeout) override;
    std::size_t read(std::span<std::uint8_t> into, Millis timeout) override;
    // Lets the virtual clock run until the delivery that brings the bytes waiting to be
    // read to `bytes`, or by `timeout`, as a real line's minimum count does.
    bool waitForInput(Millis timeout, std::size_t bytes = 1) override;
    void purgeInput() override { arrived_.clear(); }
    std::optional<Millis> unreadSince() const override
    {
        if (arrived_.empty()) return std::nullopt;
        return oldestUnread_;
    }
    // Bytes that have already arrived and wait to be read.
    void arriveNow(const Bytes& bytes)
    {
        if (arrived_.empty()) oldestUnread_ = now_;
        arrived_.insert(arrived_.end(), bytes.begin(), bytes.end());
    }
    Millis now() const override { return now_; }

    std::vector<Bytes> written;          // every frame written, in order
    std::vector<Millis> writeTimes;      // when each was written
    bool failWrites = false;             // a line whose writes fail (a closed port)
    // The device went away and the line closed itself, as a QtSerialLine does on a
    // hang-up: writes fail and reads find nothing, at once.
    bool hungUp = false;
    bool closedItself() const override { return hungUp; }
    // The device goes away as the frame of this index (in `written`) comes: it is taken,
    // never answered, and the line is hung up from then on.
    std::optional<std::size_t> hangUpAtFrame;
    int baud = 19200;
    // A line that says it delivers bytes no faster than `baud` (SerialLine::byteTime):
    // the test then schedules replies no sooner than a real line could bring them.
    bool wireTimed = false;
    std::chrono::nanoseconds byteTime() const override
    {
        return wireTimed ? std::chrono::nanoseconds(10'000'000'000LL / baud) : std::chrono::nanoseconds{0};
    }
    int reads = 0;                       // waits for input (and reads that waited)
    // The relay answers each frame once, one frame at a time: what it sends for a frame
    // comes after what it sent for the frames before (a late reply holds up the replies
    // to the frames after it). False: each frame's bytes come at their own time.
    bool inOrder = true;

    // How the relay takes the frames (relaytest::Takes). A frame crosses the line in its
    // wire time at `baud`, and the relay is busy from then until its reply is in.
    using Takes = relaytest::Takes;
    Takes takes = Takes::Piles;
    // The frames (indices in `written`) the relay lost or heard damaged.
    std::vector<std::size_t> lostFrames;
    // What the half-duplex relay says to a frame it heard damaged (its index in `written`),
    // given its plain frame-error refusal and when that arrives whole: a test that tells
    // each reply by a mark of its own marks this one too. Empty: the plain refusal.
    std::function<Bytes(std::size_t frame, Bytes refusal, Millis arrives)> damagedFrameRefusal;

    // Lets the virtual clock run to `time` (never back), the bytes due by then arriving.
    void advanceTo(Millis time);
    // When the next scheduled bytes arrive; nullopt when none are scheduled.
    std::optional<Millis> nextArrival() const;
    // Bytes that have arrived and wait to be read.
    std::size_t waiting() const { return arrived_.size(); }

private:
    struct Scheduled {
        Millis at;
        Bytes bytes;
    };
    void deliverUpTo(Millis time);

    Responder responder_;
    Millis now_{0};
    Millis lastSent_{0};   // when the bytes for the frames so far arrive, at the latest
    Millis talkFrom_{0};   // when the relay's last reply began to cross the line
    std::vector<Scheduled> scheduled_;
    std::deque<std::uint8_t> arrived_;
    Millis oldestUnread_{0};   // when the oldest byte of arrived_ came
};

} // namespace relaytest

#pragma once
// The serial line as the exchange rules see it: write, read with a time limit, purge.
// The line runs on a QSerialPort in the programs, on a pseudo-terminal with a virtual
// relay in tests, or in memory with a scripted relay and a virtual clock.
//
// A line is used by one thread at a time; the exchange rules read it blocking, so no
// reader thread shares buffers with the caller.
#include "relaylink/LateReplies.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace relaylink {

using Millis = std::chrono::milliseconds;

class SerialLine {
public:
    virtual ~SerialLine() = default;

    // Hands the bytes to the line; false when they could not all be written within the
    // time limit or the line is closed.
    virtual bool write(std::span<const std::uint8_t> bytes, Millis timeout) = 0;
    // Waits up to `timeout` for input, then copies what has arrived, at most
    // `into.size()` bytes; 0 when nothing came (or the line is closed).
    virtual std::size_t read(std::span<std::uint8_t> into, Millis timeout) = 0;
    // Waits up to `timeout` until `bytes` received bytes (at least one) wait to be read,
    // without reading them: a reader that knows how much of its reply is still to come is
    // woken once it is in, whatever its pace, not by each part of it as it comes. False
    // when fewer came (or the line is closed).
    virtual bool waitForInput(Millis timeout, std::size_t bytes = 1) = 0;
    // Throws away every byte received and not yet read.
    virtual void purgeInput() = 0;
    // A reader whose time is up takes what came of a reply whose end has not come: a line
    // that hands a reply over only once its end is in keeps those bytes until asked, and
    // hands them to the next read after this call. A line that hands bytes over as they
    // come does nothing.
    virtual void handOverUnended() {}
    // The pause between a reply's bytes that ends its reader's read (nullopt: none, the
    // read ends at the reply's end or its time), until it is set again (a reader sets it
    // as it writes its frame): a line that hands a reply over only once its end is in
    // hands over what came of one whose bytes have paused this long, and ends the
    // reader's wait then (see lastByteAt). A line that hands bytes over as they come does
    // nothing.
    virtual void setReplyGap(std::optional<Millis> gap) { (void)gap; }
    // When the newest byte the line has handed over came, as far as the line can tell
    // (never before it came: a pause counted from it is never longer than the line's);
    // nullopt when the line hands bytes over as they come, and a reader's own time of
    // reading stands for it.
    virtual std::optional<Millis> lastByteAt() const { return std::nullopt; }
    // When the oldest byte received and not yet read came; nullopt when nothing waits to
    // be read, or the line cannot tell.
    virtual std::optional<Millis> unreadSince() const { return std::nullopt; }
    // True once the device behind the line went away and the line closed itself, until
    // the line is opened or closed again. A line that cannot lose its device says false.
    virtual bool closedItself() const { return false; }
    // The time one byte takes on the line, when the line delivers bytes as a real line
    // does (a reply's bytes come no faster than this after the frame's); zero when the
    // line cannot tell (a pseudo-terminal, an in-memory line), and then no reply is judged
    // by when it came within the frame's wire time.
    virtual std::chrono::nanoseconds byteTime() const { return std::chrono::nanoseconds{0}; }
    // Monotonic time of the line, the base of every time limit of the exchange rules.
    virtual Millis now() const = 0;

    // The frames on this line whose replies may still come late (see LateReplies).
    LateReplies& lateReplies() { return lateReplies_; }
    const LateReplies& lateReplies() const { return lateReplies_; }

    // While an exchange runs blocking on this line (runBlocking), `idle` is called each
    // time it has waited `every` without input: the program keeps its windows drawn there
    // while the relay holds its thread. `idle` must not use the line. Tasks on a
    // LineRunner never call it: they do not wait. Empty: the waits are not broken up.
    void setBlockingIdle(std::function<void()> idle, Millis every)
    {
        idle_ = std::move(idle);
        idleEvery_ = every;
    }
    // Waits until `bytes` received bytes wait to be read (waitForInput), or until
    // `until`, as a blocking exchange does (see setBlockingIdle); true when they came.
    bool waitBlocking(Millis until, std::size_t bytes = 1)
    {
        for (;;) {
            const Millis left = until > now() ? until - now() : Millis{0};
            if (!idle_ || idleEvery_ <= Millis{0} || left <= idleEvery_) return waitForInput(left, bytes);
            if (waitForInput(idleEvery_, bytes)) return true;
            idle_();
        }
    }
    // What a try reads beyond its own reply while such replies may come before it.
    static constexpr std::size_t LateRoom = 256;

private:
    LateReplies lateReplies_;
    std::function<void()> idle_;
    Millis idleEvery_{0};
};

} // namespace relaylink

#pragma once
// Frames whose replies may still come. The frames carry no sequence number, so a reply
// that comes after its try gave up on it looks just like the reply to the next frame of
// the same command; only the time it comes tells them apart. A try that ends without its
// reply therefore leaves its frame open on the line:
//
// - no frame of the same command is written while an earlier one is open, so that no
//   late reply can fall into a later try's wait;
// - a whole reply that comes while frames are open is the late reply of the earliest of
//   them (the relay answers in order), which it closes, and is dropped; only an answer
//   that echoes the command of the frame under way, when no open frame has that command,
//   is that frame's own;
// - a frame stays open until its late reply has come or LateReplyLimit after it was
//   written. A reply later than that is no longer told from the reply to a later frame.
//
// Each exchange rule keeps these on the line it uses (SerialLine::lateReplies), so that
// every exchange of a program, whichever operation makes it, honours the others' frames.
#include "relaylink/DeviceCommand.h"

#include <chrono>
#include <deque>
#include <optional>
#include <span>

namespace relaylink {

using Millis = std::chrono::milliseconds;

// How long after its write a frame's reply is still taken for that frame (and dropped as
// late): the relay's own wait is 600 ms (Dorvik) or 800 ms (Selvan); a relay seen
// answering up to a second late is caught with room to spare. The price: a retry to a
// relay that does not answer at all waits until this time after the try before it.
constexpr Millis LateReplyLimit{3000};

class LateReplies {
public:
    // A frame of `command`, written at `writtenAt`, ended its try without its reply.
    void open(DeviceCommand command, Millis writtenAt);
    // Forgets the frames whose time is over at `now`.
    void expire(Millis now);
    bool anyOpen() const { return !open_.empty(); }
    bool isOpen(DeviceCommand command) const;
    // When a frame of `command` may be written: nullopt for now, else the time the last
    // open frame of that command closes (sooner when its late reply comes).
    std::optional<Millis> heldUntil(DeviceCommand command) const;
    // A whole reply (STX .. ETX) came while a frame of `waiting` waits for its own
    // (nullopt: none waits). True when it is not that frame's: the late reply of an open
    // frame (closed now), or a reply of no frame at all; the caller drops it. False when
    // it is the waiting frame's own reply.
    bool takeLate(std::span<const std::uint8_t> reply, std::optional<DeviceCommand> waiting);
    // Late replies dropped on the line so far.
    int dropped() const { return dropped_; }
    // Nothing is open any more (the line was closed or opened again).
    void clear() { open_.clear(); }

private:
    struct Open {
        DeviceCommand command;
        Millis closes;
    };
    std::deque<Open> open_;
    int dropped_ = 0;
};

} // namespace relaylink

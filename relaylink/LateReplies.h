#pragma once
// The rules every exchange of both programs keeps on the line. The frames carry no
// sequence number; a reply says which station answers and, when accepted, which command
// it answers (a refusal names only the station). So:
//
// 1. A request is one frame the program wants answered, with all its tries (Dorvik's three
//    tries, Selvan's three sends). A retry is the same request as its try: the reply of
//    ANY try of a request answers it, and the tries go at the program's own pace (Dorvik:
//    600 ms a read, Selvan 800 ms), never held up by the request's own earlier tries.
// 2. A reply is matched by what it says. An answer that names another station or command
//    than the frame under way is never that frame's: it is dropped and the wait goes on
//    (it is not a failed try). It closes only a request it can belong to (same station
//    and command). A refusal names only its station: it is the refusal of the frame
//    under way to that station; before any is written it closes the earliest request
//    of its station that owes a reply.
// 3. A reply that began before the relay can have heard the whole frame (the frame's
//    bytes on the line after its write, then the reply's own) is not that frame's answer,
//    on a line that knows its byte time (SerialLine::byteTime).
// 4. Only a DIFFERENT request of the same station and command, whose answer could not
//    be told from the earlier one's by its length (a clock read from a timer's value
//    read, say, can), waits while an earlier request's reply may still come: until all replies its tries may still draw have
//    come, or LateReplyLimit after its last try was written (and the time a reply begun
//    right then takes to come in whole: ReplyInFlight). Requests to other stations or of
//    other commands never wait. A read that fails holds up no other read.
// 5. A request made while the user waits (a command of the user's, which holds the
//    window) does not wait for an earlier request of the very same frame: that one's
//    reply answers the same question, so it is taken as this request's answer when it
//    comes first (its own, coming after, is then dropped as late). The polls, which never
//    hold the window, keep rule 4: what they show is never older than their own request.
//
// Each exchange keeps these on the line it uses (SerialLine::lateReplies), so that every
// exchange of a program, whichever operation makes it, honours the others' requests. A
// caller that must not wait asks heldUntil first ("would this request be held?").
#include "relaylink/DeviceCommand.h"
#include "relaylink/DeviceFrame.h"
#include "relaylink/IdNumber.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>

namespace relaylink {

using Millis = std::chrono::milliseconds;

// How long after its write a try's reply is still taken for its request (and dropped as
// late when the request is over): the relay's own wait is 600 ms (Dorvik) or 800 ms
// (Selvan); a relay that answers up to 3.5 s late, every frame of a command, is caught
// with room to spare: a reply later than this could be taken for a later request's of
// the same station and command, whose answer it cannot be told from. The price: a
// different request of the same station and command waits until then (a read that fails
// again and again goes on as one request, see Selvan's poll, or is passed over, Dorvik's).
constexpr Millis LateReplyLimit{4000};
// A reply begun at the limit is in whole this much later: the longest reply (255 bytes)
// at 19200 baud, 10 bits a byte, takes 133 ms.
constexpr Millis ReplyInFlight{140};

// Tells requests apart (0: none).
using RequestId = std::uint64_t;

class LateReplies {
public:
    // A number for a new request; its tries all use it.
    RequestId newRequest() { return ++lastRequest_; }
    // A try of `request` was written with `frame` at `at`: its reply may come, now or
    // late.
    void wrote(RequestId request, const DeviceFrame& frame, Millis at);
    // Forgets the requests whose time is over at `now`.
    void expire(Millis now);
    bool anyOpen() const { return !open_.empty(); }
    // Replies of `request` may still come.
    bool isOpen(RequestId request) const;
    // More than one reply of `request` may still come: an earlier try's besides the last.
    bool owesEarlier(RequestId request) const;
    // Replies of requests other than `request` may still come.
    bool othersOpen(RequestId request) const;
    // Replies of another request than `request` to the frame's station and command may
    // still come: a new request of `frame` would wait.
    bool otherOpen(const DeviceFrame& frame, RequestId request = 0) const;
    // When a try of `request` (0: a new request) for `frame` may be written: nullopt for
    // now, else the time the last other request of its station and command closes
    // (sooner when its late replies come). Cheap: callers that must not wait ask it.
    // `sameFrameAnswers`: an earlier request of the very same frame holds nothing up (rule 5).
    std::optional<Millis> heldUntil(const DeviceFrame& frame, RequestId request = 0, bool sameFrameAnswers = false) const;
    // The same for a command to any station.
    std::optional<Millis> heldUntil(DeviceCommand command) const;

    // What a try waits for: its frame and request.
    struct Waiting {
        const DeviceFrame* frame = nullptr;
        RequestId request = 0;
    };
    // A whole reply (STX .. ETX) came while `waiting` waits (nullopt: nothing waits, or
    // the reply cannot be the waiting frame's). True when it is not the waiting frame's:
    // the caller drops it (it closes a reply owed by the request it can belong to, if
    // any). False when it answers the waiting request.
    bool takeLate(std::span<const std::uint8_t> reply, std::optional<Waiting> waiting);
    // Late replies dropped on the line so far.
    int dropped() const { return dropped_; }
    // Nothing is open any more (the line was closed or opened again).
    void clear() { open_.clear(); }

private:
    struct Open {
        RequestId request;
        IdNumber station;
        DeviceCommand command;
        std::string parameters;
        LengthSet lengths;   // the lengths its answer can have
        Millis closes;
        int owed;   // replies of its tries that have not come
    };
    // An answer to `a` can be told from one to `frame` by its length alone.
    static bool toldApart(const Open& a, const DeviceFrame& frame);
    // One reply of the entry came: it owes one less.
    void settle(std::deque<Open>::iterator entry);

    std::deque<Open> open_;
    RequestId lastRequest_ = 0;
    int dropped_ = 0;
};

} // namespace relaylink

#pragma once
// The rules every exchange of both programs keeps on the line. The frames carry no
// sequence number; a reply says which station answers and, when accepted, which command
// it answers (a refusal names only the station). The relay answers each frame it hears
// with exactly one reply, one frame at a time, so its replies come in the order of their
// frames (a reply may be lost on the way, never overtaken). So:
//
// 1. A request is one frame the program wants answered, with all its tries (Dorvik's three
//    tries, Selvan's three sends). A retry is the same request as its try: the reply of
//    ANY try of a request answers it, and the tries go at the program's own pace (Dorvik:
//    600 ms a read, Selvan 800 ms, longer only for a relay that has shown it answers
//    later than that, see ReplyTimes), never held up by the request's own earlier tries.
// 2. A reply settles the earliest try still owed that it can answer by what it says (its
//    station; an answer's command and length), never a later one by its timing: a reply
//    to a later frame would have come after it. Every try of its station written before
//    the one it settles will never be answered, and is owed no longer. It is the waiting
//    request's answer when the try it settles is that request's (or, rule 5, an earlier
//    request's of the very same question); else it is dropped, and the waiting request
//    waits on for its own within its own tries. A try is owed a reply begun within its
//    wait, or within the time this relay has shown it takes if that is longer. Among the
//    waiting request's own tries, which all ask the same, a reply settles the earliest it
//    can answer (a late reply comes before the later tries'); a later try whose time the
//    relay's times explain instead (the earlier reply lost) holds nothing up any more. A
//    reply later than this relay has ever answered, which can answer a try of another
//    request whose time is over, is taken for that one's. A refusal names no command: it
//    stays owed to the other tries of a request the relay has refused (the relay refuses
//    every try of a frame, however late) and to those of a request left unanswered while
//    its try waited. Bytes that make no reply (noise, a damaged reply) settle nothing:
//    the try that reads them fails and is tried again, and its own reply may still come.
// 3. A reply that began before the relay can have heard the whole frame (the frame's
//    bytes on the line after its write, then the reply's own) is not that frame's answer,
//    on a line that knows its byte time (SerialLine::byteTime).
// 4. Only a DIFFERENT request of the same station and command, whose answer could not
//    be told from the earlier one's by its length (a clock read from a timer's value
//    read, say, can), waits while an earlier request's reply is still owed. A try's reply
//    is owed for as long as this relay has been seen to answer: a relay that answers
//    within a try's wait owes nothing once the wait is over (a reply lost to noise costs
//    one try, nothing more); one that has answered later is waited for as long as it has
//    answered late, at most LateReplyLimit; only a relay not heard yet is waited for up
//    to that limit. A reply to a later frame ends the owing at once (rule 2).
//    Requests to other stations or of other commands never wait. A read that fails holds
//    up no other read.
// 5. A request made while the user waits (a command of the user's, which holds the
//    window) does not wait for an earlier request of the very same frame: that one's
//    reply answers the same question, so it is taken as this request's answer when it
//    comes first (its own, coming after, is then dropped as late). The polls, which never
//    hold the window, keep rule 4: what they show is never older than their own request.
// 6. A command that changes the relay (run, stop, clear, a write, a forced state, the
//    clock set, the password) ends the questions asked before it: once it is written, the
//    replies still owed to requests written before it are dropped when they come, never
//    taken for a later request, and rule 5 no longer lets a request take them.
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

// The longest a try's reply is ever owed after its write: a relay that answers up to
// 3.5 s late, every frame of a command, is caught with room to spare. A reply later than
// this could be taken for a later request's of the same station and command, whose answer
// it cannot be told from.
constexpr Millis LateReplyLimit{4000};
// A reply begun at the end of its wait is in whole this much later: the longest reply
// (255 bytes) at 19200 baud, 10 bits a byte, takes 133 ms.
constexpr Millis ReplyInFlight{140};
// What a reply may take beyond the time this relay usually takes (a busy relay, a loaded
// machine that reads the line late).
constexpr Millis ReplyTimeMargin{150};

// How long a late reply of the relay is remembered: for so long after it came, every
// reply of the relay is waited for as long as that one took.
constexpr Millis LateMemory{30000};

// How long this relay takes to answer, learnt as TCP learns its round-trip time
// (RFC 6298): a smoothed time and its variation from the replies that can belong to one
// try only (Karn's rule: a reply that could answer two tries is no sample), and beside it
// the longest the relay has taken, or must be thought to have taken, within LateMemory.
// The time is the relay's own: from the frame handed to the line to the reply, less the
// frame's and the reply's time on the wire.
class ReplyTimes {
public:
    // A reply that can belong to one try only came `time` after it, at `at`.
    void sample(Millis time, Millis at);
    // A reply that came at `at` took at least `time` (a reply later than the relay has
    // shown, whose try is not known for sure: the earliest it may answer).
    void lateAtLeast(Millis time, Millis at);
    // The relay has answered a try it alone could answer.
    bool known() const { return known_; }
    // The longest a reply of this relay is waited for after its frame, at `now`: what it
    // has shown and a margin, at most LateReplyLimit; the limit while it is not known.
    Millis hold(Millis now) const;
    // The wait of a try whose rule waits `ruleWait`: never less, longer for a relay that
    // has shown it answers later.
    Millis tryWait(Millis ruleWait, Millis now) const { return known_ ? std::max(ruleWait, hold(now)) : ruleWait; }
    // A reply that came `time` after a try, at `now`, is one this relay's times explain.
    bool fits(Millis time, Millis now) const { return known_ && time <= hold(now); }

    Millis smoothed() const { return srtt_; }
    Millis variation() const { return rttvar_; }
    // The longest reply time within LateMemory before `now`.
    Millis longest(Millis now) const;

private:
    void remember(Millis time, Millis at);

    bool known_ = false;
    Millis srtt_{0};
    Millis rttvar_{0};
    // Reply times and when they came, each longer than every one after it: the front is
    // the longest within the memory.
    std::deque<std::pair<Millis, Millis>> longest_;
};

// Whether a command changes the relay (rule 6).
bool changesRelay(DeviceCommand command);

// Tells requests apart (0: none).
using RequestId = std::uint64_t;

class LateReplies {
public:
    // A number for a new request; its tries all use it.
    RequestId newRequest() { return ++lastRequest_; }
    // How long a try whose rule waits `ruleWait`, written at `now`, waits for its reply
    // (ReplyTimes::tryWait).
    Millis tryWait(Millis ruleWait, Millis now) const { return times_.tryWait(ruleWait, now); }
    // A try of `request` was handed to the line with `frame` at `handed`, the write
    // returned at `written`, and the try waits `wait` for its reply: its reply may come,
    // now or late.
    void wrote(RequestId request, const DeviceFrame& frame, Millis handed, Millis written, Millis wait);
    // The request's try was left while it waited for its reply (the task was abandoned):
    // its reply is still to come.
    void left(RequestId request);
    // Forgets the tries whose time is over at `now`.
    void expire(Millis now);
    bool anyOpen() const { return !open_.empty(); }
    // Replies of `request` may still come (owed, or lapsed only just).
    bool isOpen(RequestId request) const;
    // More than one try of `request` may still be answered.
    bool owesEarlier(RequestId request) const;
    // Replies of requests other than `request` may still come.
    bool othersOpen(RequestId request) const;
    // When a try of `request` (0: a new request) for `frame` may be written, at `now`:
    // nullopt for now, else when the replies it waits for are no longer owed (sooner when
    // they come, or a reply to a later frame; later when the relay shows meanwhile that it
    // answers later). Cheap: callers that must not wait ask it. `sameFrameAnswers`: an
    // earlier request of the very same frame holds nothing up (rule 5).
    std::optional<Millis> heldUntil(const DeviceFrame& frame, RequestId request, Millis now,
                                    bool sameFrameAnswers = false) const;
    // The same for a command to any station.
    std::optional<Millis> heldUntil(DeviceCommand command, Millis now) const;

    // What a try waits for: its frame and request.
    struct Waiting {
        const DeviceFrame* frame = nullptr;
        RequestId request = 0;
        bool sameFrameAnswers = false;   // rule 5
        bool probe = false;              // a station search's try (see ReplyTry::uncertain)
        // The reply began before the relay can have heard the latest try's frame (rule 3):
        // it answers an earlier try at most.
        bool beganBeforeLatest = false;
    };
    // A whole reply (STX .. ETX) came at `at` while `waiting` waits (nullopt: nothing
    // waits). True when it is not the waiting request's: the caller drops it (it settles
    // the try it answers, if any). False when it is the waiting request's: its answer, or
    // bytes that make no reply, which the waiting try reads as a bad reply. `byteTime`:
    // the line's (zero when it cannot tell), for the reply's own time on the wire.
    // `seen`: how well `at` tells when the reply came.
    enum class Seen {
        AsItCame,     // at `at`
        NoEarlier,    // found waiting in the input: at `at` or later, but before it was read
        Unknown,      // found waiting in the input, at some time before it was read (`at`)
    };
    bool takeLate(std::span<const std::uint8_t> reply, std::optional<Waiting> waiting, Millis at,
                  std::chrono::nanoseconds byteTime = std::chrono::nanoseconds{0}, Seen seen = Seen::AsItCame);
    // Late replies dropped on the line so far.
    int dropped() const { return dropped_; }
    // What the line has learnt of the relay's reply times.
    const ReplyTimes& replyTimes() const { return times_; }
    // A new start (the line was opened again, maybe to another relay): nothing is owed,
    // and nothing is known of the relay's reply times. Request numbers go on, so that a
    // request made before is never taken for one made after.
    void clear()
    {
        open_.clear();
        times_ = ReplyTimes{};
        lateStreak_ = false;
    }

private:
    struct Try {
        std::uint64_t order;   // the order in which the tries were written
        Millis handed;         // the frame handed to the line
        Millis written;        // the write returned
        Millis wait;           // the try's own wait
        std::size_t frameBytes;
        // A reply its request took may have been its (the relay's times explain it so):
        // owed nothing, unless it comes.
        bool explained = false;
    };
    struct Open {
        RequestId request;
        IdNumber station;
        DeviceCommand command;
        std::string parameters;
        LengthSet lengths;          // the lengths its answer can have
        std::deque<Try> tries;      // tries whose reply has not come, oldest first
        bool stale = false;         // asked before a command that changed the relay
        bool answered = false;      // a reply of one of its tries has come
        bool refused = false;       // the relay refused it: it refuses its other tries too
        bool left = false;          // left while a try waited for its reply
    };
    // The end of the time a try's reply is owed, as it stands at `now` (a request of its
    // shape waits until then), and of the time it may still come at all.
    Millis owedUntil(const Try& t, Millis now) const;
    static Millis lapsesAt(const Try& t) { return t.written + LateReplyLimit + ReplyInFlight; }
    // The try is owed a reply that began at `begun`.
    bool owesBegun(const Try& t, Millis begun) const;
    // An answer to `a` can be told from one to `frame` by its length alone.
    static bool toldApart(const Open& a, const DeviceFrame& frame);
    std::deque<Open>::iterator find(RequestId request);
    // A reply as it came: when, its size, and the line's byte time.
    struct Arrival {
        Millis at;
        std::size_t size;
        std::chrono::nanoseconds byteTime;
        Seen seen = Seen::AsItCame;
        // When it began: its own time on the wire before it was whole.
        Millis begun() const;
    };
    // A try a reply can answer by what it says.
    struct Candidate {
        RequestId request;
        std::uint64_t order;
        bool owed;
        bool refusalOwed = false;   // owed a refusal only: its request was refused
    };
    // The try `order` of `request` was answered (`refusal`: refused): it is no longer owed
    // (nor the request, when it was its last), and no try of its station written before
    // it is owed any more (their replies would have come first).
    void settle(RequestId request, std::uint64_t order, bool refusal);
    // The try `order` of `request` may have drawn a reply its request took: it holds up no
    // request any more, though its reply may still come.
    void explain(RequestId request, std::uint64_t order);
    // What the reply that settles `pick`, among `candidates`, teaches of the relay's
    // times: a sample when it can answer that try alone; else, when it came later than the
    // relay has shown for that try (`leastOfAll`: for any of them), that the relay answers
    // at least so late.
    void learn(const Candidate& pick, const std::vector<Candidate>& candidates, const Arrival& a, bool leastOfAll);
    const Try* tryOf(RequestId request, std::uint64_t order) const;
    const Open* openOf(RequestId request) const;
    // The relay's own time for try `t` if the reply answers it: from the frame handed to
    // the line to the reply, less both on the wire.
    static Millis timeOf(const Try& t, const Arrival& a);

    std::deque<Open> open_;
    ReplyTimes times_;
    RequestId lastRequest_ = 0;
    std::uint64_t lastTry_ = 0;
    bool lateStreak_ = false;   // the last reply was taken for an earlier request's late one
    int dropped_ = 0;
};

} // namespace relaylink

#pragma once
// The rules every exchange of both programs keeps on the line. The frames carry no
// sequence number; a reply says which station answers and, when accepted, which command
// it answers (a refusal names only the station). The relay takes one frame at a time and
// answers each frame it hears with exactly one reply, in the order it heard them: a reply
// may be lost on the way, or come late, but never overtakes another. A small relay drops
// a frame that comes while it works on another or talks (on a half-duplex line it hears
// such a frame damaged), so there is never more than one frame outstanding. Whose a reply
// is follows from that order alone, never from its timing.
//
// The line is in step when no reply is owed, out of step while frames whose replies have
// not come may still be answered.
//
// 1. A request is one frame the program wants answered, with all its tries (Dorvik's three
//    tries, Selvan's three sends). A retry is the same request as its try: the reply of
//    ANY try of a request answers it. A request may send its frame again after a try's
//    time whatever is owed: that is the only frame ever written while a reply may come.
// 2. A reply settles the earliest try still owed that it can answer by what it says: an
//    answer a try of its station, command and length; a refusal any try of its station.
//    Every try of that station written before it is owed no more (its reply would have
//    come first). Where a reply was lost the order lags, and the reply may be a later
//    try's than the one it settles: the waiting request takes it only when every try it
//    can answer asks what the waiting request asks (its own, or, rule 4, an earlier
//    request's of the very same question); else it is dropped.
//    A try is owed until settled, or until LateReplyLimit after its write. Bytes that make
//    no reply (noise, a damaged reply) settle nothing.
// 3. Any other request first waits while a reply owed may still be on its way (the relay's
//    usual time after its frame, see ReplyTimes), so that no frame meets a reply on the
//    wire. Then, where a reply still owed could be taken for its own (an answer of its
//    command and a length its own can have), it puts the line back in step first: a fence,
//    a read whose answer can be told from every reply owed ("XR", else "SR", else "MR"),
//    is an exchange of its own, written alone and its answer awaited, every reply before
//    that answer the earlier frames'. Each send of a fence asks another of them, so that
//    its answer settles every try before it, the fence's own included. A refusal names no
//    command: a request goes behind a fence too while a try is owed whose request drew a
//    refusal (the relay answers a frame alike each time). Where a refusal comes while an
//    earlier request's try is owed, it cannot be told whose it is: the request that may
//    have drawn it waits on for its own answer while it may still come (the relay answers
//    in order: right behind the refusal), and when none comes it fences and sends again (a send that does not count as one of its tries), and takes the next refusal
//    in step as its own. A fence the relay refuses is
//    not used again on this line, one it answered is tried first; after FenceTries sends
//    without an answer the request goes on without.
// 4. A request made while the user waits (a command of the user's, which holds the
//    window) is not held by an earlier request of the very same frame: that one's reply
//    answers the same question, so it is taken as this request's answer when it comes
//    first. The polls, which never hold the window, keep rule 3.
// 5. A command that changes the relay (run, stop, clear, a write, a forced state, the
//    clock set, the password) ends the questions asked before it: rule 4 no longer lets a
//    request take a reply asked before it.
// 6. A reply that began before the relay can have heard the whole frame (the frame's bytes
//    on the line after its write, then the reply's own) is not that frame's answer, on a
//    line that knows its byte time (SerialLine::byteTime).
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
#include <set>
#include <span>
#include <string>
#include <vector>

namespace relaylink {

using Millis = std::chrono::milliseconds;

// The longest a try's reply is ever owed after its write: a relay that takes up to 4 s
// over a frame is caught.
constexpr Millis LateReplyLimit{4000};
// A reply begun at the end of its wait is in whole this much later: the longest reply
// (255 bytes) at 19200 baud, 10 bits a byte, takes 133 ms.
constexpr Millis ReplyInFlight{140};
// What a reply may take beyond the time this relay usually takes (a busy relay, a loaded
// machine that reads the line late).
constexpr Millis ReplyTimeMargin{150};
// How long after a try a reply of a relay that has shown its times may still be on its
// way, beyond its usual time (rule 3): a relay not heard yet is given ReplyTimeMargin.
constexpr Millis DueMargin{50};
// How long a reply time the relay has shown is remembered: a relay slow over one command
// is waited for as long for so long after.
constexpr Millis LateMemory{30000};
// How many times a fence is sent before the request goes on without it.
constexpr int FenceTries = 3;

// How long this relay takes to answer, learnt as TCP learns its round-trip time
// (RFC 6298): a smoothed time and its variation, from the replies that can belong to one
// try only (Karn's rule: a reply the order could give to another try teaches nothing of
// it, so a lost reply is never taken for a late one); such a reply shows only the least
// the relay took, from the latest try it can answer. The time is the relay's own: from the
// frame handed to the line to the reply's last byte, less the frame's and the reply's
// time on the wire. It paces the tries and says how long a reply is due; it never decides
// whose a reply is.
class ReplyTimes {
public:
    // A reply that can belong to one try only came `time` after it, at `at`.
    void sample(Millis time, Millis at);
    // A reply that may answer any of several tries came at `at`, `time` after the latest
    // of them: whichever it answers, the relay took at least that long (remembered as the
    // longest within LateMemory; it teaches nothing of the relay's usual time).
    void tookAtLeast(Millis time, Millis at);
    bool known() const { return known_; }
    // How long after its frame a reply of this relay is due at `now`: what it has shown
    // (its smoothed time, and the longest it took within LateMemory) and a margin, at most
    // LateReplyLimit; the margin alone while it is not known.
    Millis hold(Millis now) const;
    // The wait of a try whose rule waits `ruleWait`: never less, longer for a relay that
    // has shown it answers later.
    Millis tryWait(Millis ruleWait, Millis now) const { return known_ ? std::max(ruleWait, hold(now)) : ruleWait; }

    Millis smoothed() const { return srtt_; }
    Millis variation() const { return rttvar_; }
    // The longest time the relay took within LateMemory before `now`.
    Millis longest(Millis now) const;

private:
    bool known_ = false;
    Millis srtt_{0};
    Millis rttvar_{0};
    // Reply times and when they came, each longer than every one after it: the front is
    // the longest within the memory.
    std::deque<std::pair<Millis, Millis>> longest_;
};

// Whether a command changes the relay (rule 5).
bool changesRelay(DeviceCommand command);

// Tells requests apart (0: none).
using RequestId = std::uint64_t;

// What a try may do now (rules 3 and 4).
struct LineGate {
    enum class Kind {
        Go,      // write the try
        Wait,    // wait until `until` (sooner when a reply comes)
        Fence,   // put the line back in step with an exchange of `fence` first
    };
    Kind kind = Kind::Go;
    Millis until{0};
    std::optional<DeviceFrame> fence;
};

class LateReplies {
public:
    // A number for a new request; its tries all use it.
    RequestId newRequest() { return ++lastRequest_; }
    // How long a try whose rule waits `ruleWait` waits for its reply (ReplyTimes::tryWait).
    Millis tryWait(Millis ruleWait, Millis now) const { return times_.tryWait(ruleWait, now); }
    // A try of `request` was handed to the line with `frame` at `handed`, the write
    // returned at `written`, and the try waits `wait` for its reply: its reply may come,
    // now or late. `fence`: a fence's try (rule 3).
    void wrote(RequestId request, const DeviceFrame& frame, Millis handed, Millis written, Millis wait,
               bool fence = false);
    // Forgets the tries whose time is over at `now`.
    void expire(Millis now);
    bool anyOpen() const { return !open_.empty(); }
    // Replies of `request` may still come.
    bool isOpen(RequestId request) const;
    // Replies of requests other than `request` may still come.
    bool othersOpen(RequestId request) const;

    // What a try of `request` (0: a new request) for `frame` may do at `now` (rule 3).
    // `sameFrameAnswers`: a request the user waits on, which an earlier request of the
    // very same frame holds not up (rule 4). `fence`: the try is a fence's, which waits
    // but never fences.
    LineGate gate(const DeviceFrame& frame, RequestId request, Millis now, bool sameFrameAnswers = false,
                  bool fence = false) const;
    // Whether a try of `request` for `frame` would wait at `now` for a reply on its way
    // that could be taken for its own: nullopt when not, else until when that reply is
    // due. Cheap: callers that must not wait ask it.
    std::optional<Millis> heldUntil(const DeviceFrame& frame, RequestId request, Millis now,
                                    bool sameFrameAnswers = false) const;
    // Until when a reply to a frame of `command` (to any station) may still come.
    std::optional<Millis> heldUntil(DeviceCommand command, Millis now) const;
    // An answer to `frame` could be another request's (a station search's try, which
    // does not wait, see ReplyTry::uncertain): a try of another question of its station
    // and shape is owed.
    bool answerUncertain(const DeviceFrame& frame, RequestId request) const;
    // A refusal came that may have answered `request` but settled an earlier try (rule 3):
    // the request fences before it sends again.
    bool doubtful(RequestId request) const;
    // The relay refused the fence of `command`: it is not used again on this line (until
    // it is opened again).
    void fenceFailed(DeviceCommand command) { failedFences_.insert(command); }
    // The relay answered the fence of `command`: it is the first tried from now on.
    void fenceAnswered(DeviceCommand command) { preferredFence_ = command; }

    // What a try waits for: its frame and request.
    struct Waiting {
        const DeviceFrame* frame = nullptr;
        RequestId request = 0;
        bool sameFrameAnswers = false;   // rule 4
        bool probe = false;              // a station search's try (see ReplyTry::uncertain)
        // The reply began before the relay can have heard the latest try's frame (rule 6):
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
    // How long after a frame, or after the reply before its own, a reply of this relay
    // may still be on its way (rule 3).
    Millis usualTime() const
    {
        return times_.known() ? times_.smoothed() + std::max(DueMargin, 4 * times_.variation()) : ReplyTimeMargin;
    }
    // Late replies dropped on the line so far (a fence's answer is none).
    int dropped() const { return dropped_; }
    // What the line has learnt of the relay's reply times.
    const ReplyTimes& replyTimes() const { return times_; }
    // The line was opened again on the same device: the replies owed may still come, but
    // what was learnt of the relay (its times, the fences it refuses) holds no more.
    void forgetTimes()
    {
        times_ = ReplyTimes{};
        failedFences_.clear();
        preferredFence_.reset();
    }
    // A new start (the line was opened again, maybe to another relay): nothing is owed,
    // and nothing is known of the relay. Request numbers go on, so that a request made
    // before is never taken for one made after.
    void clear()
    {
        open_.clear();
        forgetTimes();
    }

private:
    struct Try {
        std::uint64_t order;   // the order in which the tries were written
        Millis handed;         // the frame handed to the line
        Millis written;        // the write returned
        Millis wait;           // the try's own wait
        std::size_t frameBytes;
    };
    struct Open {
        RequestId request;
        IdNumber station;
        DeviceCommand command;
        std::string parameters;
        LengthSet lengths;          // the lengths its answer can have
        std::deque<Try> tries;      // tries whose reply may still come, oldest first
        bool stale = false;         // asked before a command that changed the relay
        bool fence = false;         // a fence (rule 3)
        bool refused = false;       // a refusal has settled one of its tries
    };
    // A try a reply can answer by what it says.
    struct Candidate {
        RequestId request;
        std::uint64_t order;
    };
    // The owed replies of `o` answer a try of `frame` for `request` as well: its own, or
    // the very same question's (rule 4).
    bool asksTheSame(const Open& o, const DeviceFrame& frame, RequestId request, bool sameFrameAnswers) const;
    // An answer owed to `o` could be taken for one to `frame`.
    static bool sameShape(const Open& o, const DeviceFrame& frame);
    // Until when a reply to `t` may still be on its way: the relay's usual time after it,
    // at most the try's own wait.
    Millis dueUntil(const Try& t) const { return t.written + std::min(t.wait, usualTime()); }
    static Millis lapsesAt(const Try& t) { return t.written + LateReplyLimit + ReplyInFlight; }
    std::deque<Open>::iterator find(RequestId request);
    const Open* openOf(RequestId request) const;
    // The try `order` of `request` was answered: it is no longer owed, and no try of its
    // station written before it is owed any more.
    void settle(RequestId request, std::uint64_t order);

    std::deque<Open> open_;
    ReplyTimes times_;
    std::set<DeviceCommand> failedFences_;
    std::optional<DeviceCommand> preferredFence_;
    std::set<RequestId> doubtful_;
    RequestId lastRequest_ = 0;
    std::uint64_t lastTry_ = 0;
    int dropped_ = 0;
};

} // namespace relaylink

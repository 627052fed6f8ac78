#pragma once
// The rules every exchange of both programs keeps on the line. The frames carry no
// sequence number; a reply says which station answers and, when accepted, which command
// it answers (a refusal names only the station). The relay answers each frame it hears
// with exactly one reply, one frame at a time, so its replies come in the order of their
// frames: a reply may be lost on the way, or come late (a relay busy for seconds on one
// frame answers the frames written meanwhile right behind it), but never overtakes
// another. Whose a reply is follows from that order alone, never from its timing:
//
// 1. A request is one frame the program wants answered, with all its tries (Dorvik's three
//    tries, Selvan's three sends). A retry is the same request as its try: the reply of
//    ANY try of a request answers it. The tries go at the program's own pace (Dorvik:
//    600 ms a read, Selvan 800 ms, longer only for a relay that has shown it answers
//    later than that, see ReplyTimes), never held up by the request's own earlier tries.
// 2. A reply settles the earliest try still owed that it can answer by what it says (its
//    station; an answer's command and length). Every try of its station written before
//    that one will never be answered (its reply would have come first) and is owed no
//    longer. A try is owed until then, or until LateReplyLimit after its write, whatever
//    the relay has shown of its times. Where a reply was lost, the reply may be a later
//    try's than the one it settles: the waiting request takes it only when every try it
//    can answer asks what that request asks (its own, or, rule 5, an earlier request's of
//    the very same question); else it is dropped, and the request waits on for its own.
//    Bytes that make no reply (noise, a damaged reply) settle nothing: the try that reads
//    them fails and is tried again, and its own reply may still come.
// 3. So that a reply does not settle an earlier try whose own reply was lost in place of
//    the try it answers, a try is written only while no try of another request of its
//    station is owed whose reply could not be told from this one's: an answer of the
//    same command and a length this one's can have, or a refusal (it names no command)
//    where that request has drawn no answer yet (the relay answers one frame the same way
//    each time it hears it; the answer of a request answered before tells it apart). Such
//    a try waits for the replies owed while they are due (the relay's usual time, see
//    ReplyTimes), and no longer: then a fence goes right before it, a read whose answer
//    can be told from every reply owed ("XR", else "SR" or "MR"). The fence's answer comes
//    before the try's reply, however late, and every reply before it is the earlier
//    frames'. A request the user waits on (rule 5) sends its fence at once.
// 4. A reply that began before the relay can have heard the whole frame (the frame's
//    bytes on the line after its write, then the reply's own) is not that frame's answer,
//    on a line that knows its byte time (SerialLine::byteTime).
// 5. A request made while the user waits (a command of the user's, which holds the
//    window) is not held by an earlier request of the very same frame: that one's reply
//    answers the same question, so it is taken as this request's answer when it comes
//    first (its own, coming after, is then dropped). The polls, which never hold the
//    window, keep rule 3: what they show is never older than their own request.
// 6. A command that changes the relay (run, stop, clear, a write, a forced state, the
//    clock set, the password) ends the questions asked before it: rule 5 no longer lets a
//    request take a reply asked before it.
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
#include <vector>

namespace relaylink {

using Millis = std::chrono::milliseconds;

// The longest a try's reply is ever owed after its write: a relay that takes up to 4 s
// over a frame is caught. A reply later than this could be taken for a later request's of
// the same station and command, whose answer it cannot be told from.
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
// frame's and the reply's time on the wire. It paces the tries and says how long a reply
// is due; it never decides whose a reply is.
class ReplyTimes {
public:
    // A reply that can belong to one try only came `time` after it, at `at`.
    void sample(Millis time, Millis at);
    // A reply that came at `at` took at least `time` (a reply that may answer one of
    // several tries: the least it took).
    void lateAtLeast(Millis time, Millis at);
    // The relay has answered.
    bool known() const { return known_; }
    // How long after its frame a reply of this relay is due, at `now`: what it has shown
    // and a margin, at most LateReplyLimit; the limit while it is not known.
    Millis hold(Millis now) const;
    // The wait of a try whose rule waits `ruleWait`: never less, longer for a relay that
    // has shown it answers later.
    Millis tryWait(Millis ruleWait, Millis now) const { return known_ ? std::max(ruleWait, hold(now)) : ruleWait; }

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

// What a try may do now (rule 3).
struct LineGate {
    enum class Kind {
        Go,      // write the try
        Wait,    // wait until `until` (sooner when a reply comes)
        Fence,   // write `fence` (a try of `fenceRequest`; 0: a new request), then the try
    };
    Kind kind = Kind::Go;
    Millis until{0};
    std::optional<DeviceFrame> fence;
    RequestId fenceRequest = 0;
};

class LateReplies {
public:
    // A number for a new request; its tries all use it.
    RequestId newRequest() { return ++lastRequest_; }
    // How long a try whose rule waits `ruleWait`, written at `now`, waits for its reply
    // (ReplyTimes::tryWait).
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
    // very same frame holds not up (rule 5).
    LineGate gate(const DeviceFrame& frame, RequestId request, Millis now, bool sameFrameAnswers = false) const;
    // Whether a try of `request` for `frame` would wait at `now` for an earlier request's
    // reply that could be taken for its answer: nullopt when not, else until when that
    // reply is due (then a fence goes first). Cheap: callers that must not wait ask it.
    std::optional<Millis> heldUntil(const DeviceFrame& frame, RequestId request, Millis now,
                                    bool sameFrameAnswers = false) const;
    // The same for a command to any station: until when its replies may still come.
    std::optional<Millis> heldUntil(DeviceCommand command, Millis now) const;
    // An answer to `frame` could be another request's (a station search's try, which
    // does not wait, see ReplyTry::uncertain): a try of another question of its station
    // and shape is owed.
    bool answerUncertain(const DeviceFrame& frame, RequestId request) const;

    // What a try waits for: its frame and request.
    struct Waiting {
        const DeviceFrame* frame = nullptr;
        RequestId request = 0;
        bool sameFrameAnswers = false;   // rule 5
        bool probe = false;              // a station search's try (see ReplyTry::uncertain)
        // The reply began before the relay can have heard the latest try's frame (rule 4):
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
    // Late replies dropped on the line so far (a fence's answer is none).
    int dropped() const { return dropped_; }
    // What the line has learnt of the relay's reply times.
    const ReplyTimes& replyTimes() const { return times_; }
    // The line was opened again on the same device: the replies owed may still come, but
    // what was learnt of the relay's times holds no more (it may have been reset).
    void forgetTimes() { times_ = ReplyTimes{}; }
    // A new start (the line was opened again, maybe to another relay): nothing is owed,
    // and nothing is known of the relay's reply times. Request numbers go on, so that a
    // request made before is never taken for one made after.
    void clear()
    {
        open_.clear();
        times_ = ReplyTimes{};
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
        bool accepted = false;      // an answer of one of its tries has come
        bool fence = false;         // a fence (rule 3)
    };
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
    };
    // How a request's owed replies bear on a try of `frame` (rule 3).
    enum class Bearing { None, Refusal, Shape };
    Bearing bearing(const Open& o, const DeviceFrame& frame, RequestId request, bool sameFrameAnswers) const;
    // The end of the time a try's reply is due, at `now`: its wait, or the relay's usual
    // time when that is shorter; none for a try whose request has been answered (its
    // reply, if any, came as the answer).
    Millis dueUntil(const Open& o, const Try& t, Millis now) const;
    static Millis lapsesAt(const Try& t) { return t.written + LateReplyLimit + ReplyInFlight; }
    // An answer to `a` can be told apart from one to `frame` by its length alone.
    static bool toldApart(const Open& a, const DeviceFrame& frame);
    std::deque<Open>::iterator find(RequestId request);
    const Open* openOf(RequestId request) const;
    const Try* tryOf(RequestId request, std::uint64_t order) const;
    // The try `order` of `request` was answered (`accepted`: with an answer): it is no
    // longer owed, and no try of its station written before it is owed any more.
    void settle(RequestId request, std::uint64_t order, bool accepted);
    // What the reply that settles `pick`, among `candidates`, teaches of the relay's
    // times: a sample when it can answer that try alone; else, when it came later than
    // the relay has shown, how late the relay answers now (see learn's comments).
    void learn(const Candidate& pick, const std::vector<Candidate>& candidates, const Arrival& a, bool refusal);
    // The relay's own time for try `t` if the reply answers it: from the frame handed to
    // the line to the reply, less both on the wire.
    static Millis timeOf(const Try& t, const Arrival& a);

    std::deque<Open> open_;
    ReplyTimes times_;
    RequestId lastRequest_ = 0;
    std::uint64_t lastTry_ = 0;
    int dropped_ = 0;
};

} // namespace relaylink

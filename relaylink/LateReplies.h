#pragma once
// The state of the line that every exchange of both programs keeps. The frames carry no
// sequence number; a reply says which station answers and, when accepted, which command
// it answers (a refusal names only the station). The relay takes one frame at a time and
// answers each frame it hears with exactly one reply, in the order it heard them: a reply
// may be lost on the way, or come late, but never overtakes another. A small relay drops
// a frame that comes while it works on another or talks, so no frame is written while a
// reply may be on its way, but a request's own send again after its try's time.
//
// The line is in step when no reply is owed, out of step while tries whose replies have
// not come are owed (each until its reply, or until LateReplyLimit after its write).
//
// 1. A request is one frame the program wants answered, with all its tries (Dorvik's three
//    tries, Selvan's three sends): its budget of frames. A retry is the same request: the
//    reply of ANY try of a request answers it. No request writes more frames than its
//    budget, fences included (rule 3), and none waits longer than its frames' waits and one
//    wait for replies of others on their way: nothing loops.
// 2. A reply with a good checksum naming a station is the relay's answer to the earliest
//    try of that station still owed that it can answer by what it says (an answer by its
//    command and length; a refusal any try; one that fits none, as a reply too long or of
//    another command, the earliest): it settles that try and every try of the station
//    written before it (their replies would have come first). Where a reply was lost the
//    order lags, and a reply may be a later try's than the one it settles: so a request
//    takes a reply only when every try owed that it can answer asks what the request asks
//    (its own, or, rule 4, the accepted answer of an earlier request's very same question).
//    Else it is dropped; once the waiting try is the next the relay answers, its answer
//    comes right behind (the relay's usual time), or was the reply dropped: the try waits
//    no longer. Bytes that make no
//    reply (noise, a damaged reply) are the waiting try's bad reply; they settle its
//    earliest try where they have the shape of its answer or of a refusal and no other
//    request's try is owed, else nothing.
// 3. Before its frame, a request waits while a reply owed to another request may still be
//    on its way (the relay's usual time after that try's frame, see ReplyTimes), or while a
//    reply has begun to come and may go on, so that no frame meets a reply on the wire.
//    Then it writes: whatever comes, rule 2 gives it to the right try. Where a reply owed
//    to another question could be taken for its own (an answer of its shape), or a try of
//    the request saw another's reply come while other requests' tries are still owed at
//    its station, the next frame of its budget is a fence: a read whose answer can be told
//    from every reply owed ("XR", else "SR", else "MR"), whose answer settles every try
//    before it and so puts the line back in step (and an answer of the request's own that
//    comes meanwhile answers it). A fence the relay refuses, or leaves unanswered while it
//    answers a frame after it, is not used again on the line; one it answered is tried
//    first. A fence is made only while a frame of the budget is left for the request's
//    own after it; a silent fence is followed by another kind.
// 4. A request made while the user waits (a command of the user's, which holds the
//    window) takes the accepted answer of an earlier request of the very same frame as
//    its own: that reply answers the same question. Never its refusal: that one was the
//    other frame's, and the user's own frame may well be answered.
// 5. A command that changes the relay (run, stop, clear, a write, a forced state, the
//    clock set, the password) ends the questions asked before it: rule 4 no longer lets a
//    request take a reply asked before it, and a request's own tries asked before it
//    answer it no more.
// 6. A request whose budget is spent without its answer, whose last frame the relay
//    answered right behind with a refusal that the order gave to an earlier try, ends
//    refused where the relay answered every frame it wrote (or every frame of its own), two
//    at least: no answer came behind that refusal.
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
#include <utility>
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
// How long after a reply's last byte its rest may still come: a reply begun holds the
// next frame back this long (a USB adapter may hand a reply over in parts).
constexpr Millis ReplyPause{200};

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
    // LateReplyLimit; before any reply of one try, the longest and the margin.
    Millis hold(Millis now) const;
    // The wait of a try whose rule waits `ruleWait`: never less, longer for a relay that
    // has shown it answers later.
    Millis tryWait(Millis ruleWait, Millis now) const { return std::max(ruleWait, hold(now)); }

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

class LateReplies {
public:
    // A number for a new request; its tries all use it.
    RequestId newRequest() { return ++lastRequest_; }
    // How long a try whose rule waits `ruleWait` waits for its reply (ReplyTimes::tryWait).
    Millis tryWait(Millis ruleWait, Millis now) const { return times_.tryWait(ruleWait, now); }
    // A try of `request` was handed to the line with `frame` at `handed`, the write
    // returned at `written`, and the try waits `wait` for its reply: its reply is owed.
    void wrote(RequestId request, const DeviceFrame& frame, Millis handed, Millis written, Millis wait,
               bool fence = false);
    // Forgets the tries whose time is over at `now`.
    void expire(Millis now);
    bool anyOpen() const { return !open_.empty(); }
    // Replies of `request` may still come.
    bool isOpen(RequestId request) const;
    // Replies of requests other than `request` may still come.
    bool othersOpen(RequestId request) const;

    // Until when a try of `request` waits before its frame at `now` (rule 3): a reply owed
    // to another request may still be on its way. nullopt: it may write now.
    std::optional<Millis> dueUntil(RequestId request, Millis now) const;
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
    // Only `request`'s tries are owed at `station` (it has at least one): the next reply of
    // the station is its own.
    bool onlyOwn(RequestId request, IdNumber station) const;
    // The frame that puts the line back in step for `request` to `station` while other
    // requests' tries are owed there: a read whose answer can be told from every reply owed
    // and from the request's own, that the relay has not refused on this line ("XR", "SR",
    // "MR"; one it answered first). nullopt when no such try is owed, or no read fits.
    std::optional<DeviceFrame> fenceFor(RequestId request, const DeviceFrame& frame) const;
    // The fence a first try of `request` for `frame` makes (rule 3): a try of another
    // question owed at its station could be answered with a reply of its own shape.
    // `sameFrameAnswers`: rule 4's request, which the very same frame's replies answer.
    std::optional<DeviceFrame> fenceBefore(RequestId request, const DeviceFrame& frame, bool sameFrameAnswers) const;
    // What the relay did with a fence of `command`: answered it (it is tried first from
    // now on) or refused it (it is not used again until the line is opened again).
    void fenceAnswered(DeviceCommand command) { preferredFence_ = command; }
    void fenceRefused(DeviceCommand command) { failedFences_.insert(command); }

    // What a try waits for: its frame and request.
    struct Waiting {
        const DeviceFrame* frame = nullptr;
        RequestId request = 0;
        bool sameFrameAnswers = false;   // rule 4
        bool probe = false;              // a station search's try (see ReplyTry::uncertain)
        // The reply began before the relay can have heard the latest try's whole frame: it
        // answers an earlier try at most.
        bool beganBeforeLatest = false;
        // A fence's try: the request it is made for, whose answer it hands over.
        RequestId fenceFor = 0;
    };
    // What a whole reply (STX .. ETX) is to the try that waits.
    enum class Take {
        Own,     // its answer (or refusal)
        Bad,     // its reply, which it cannot use (noise, a damaged or misshapen reply)
        Other,   // another try's, or nobody's: dropped
        ForRequest,   // a fence's try: the answer of the request it is made for
    };
    // A whole reply came at `at` while `waiting` waits (nullopt: nothing waits): it
    // settles the try it answers (rule 2). `byteTime`: the line's (zero when it cannot
    // tell), for the reply's own time on the wire. `seen`: how well `at` tells when the
    // reply came.
    enum class Seen {
        AsItCame,     // at `at`
        NoEarlier,    // found waiting in the input: at `at` or later, but before it was read
        Unknown,      // found waiting in the input, at some time before it was read (`at`)
    };
    Take take(std::span<const std::uint8_t> reply, std::optional<Waiting> waiting, Millis at,
              std::chrono::nanoseconds byteTime = std::chrono::nanoseconds{0}, Seen seen = Seen::AsItCame);

    // The bytes of a reply begun that a try read without its end: the next try reads them
    // first, and waits for the rest while it may still come (rule 3). `last`: when the
    // latest of them came.
    void keepBegun(Bytes bytes, Millis last)
    {
        begun_ = std::move(bytes);
        begunLast_ = last;
    }
    Bytes takeBegun(Millis& last)
    {
        last = begunLast_;
        return std::exchange(begun_, {});
    }

    // How long after a frame, or after the reply before its own, a reply of this relay
    // may still be on its way (rule 3).
    Millis usualTime() const
    {
        return times_.known() ? times_.smoothed() + std::max(DueMargin, 4 * times_.variation()) : ReplyTimeMargin;
    }
    // Replies dropped on the line so far.
    int dropped() const { return dropped_; }
    // What the line has learnt of the relay's reply times.
    const ReplyTimes& replyTimes() const { return times_; }
    // The line was opened again on the same device: the replies owed may still come, but
    // what was learnt of the relay's times holds no more.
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
        begun_.clear();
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
    };
    // A try a reply can answer by what it says.
    struct Candidate {
        RequestId request;
        std::uint64_t order;
    };
    // Whether a reply owed to `o` answers a try of `frame` for `request` as well: its own,
    // or (an accepted answer) the very same question's (rule 4).
    static bool asksTheSame(const Open& o, const DeviceFrame& frame, RequestId request, bool sameFrameAnswers);
    // An answer owed to `o` could be taken for one to `frame`.
    static bool sameShape(const Open& o, const DeviceFrame& frame);
    // Until when a reply to `t` may still be on its way: the relay's usual time after it,
    // at most the try's own wait.
    Millis dueUntil(const Try& t) const { return t.written + std::min(t.wait, usualTime()); }
    static Millis lapsesAt(const Try& t) { return t.written + LateReplyLimit + ReplyInFlight; }
    const Open* openOf(RequestId request) const;
    // The try `order` of `station` was answered: it is no longer owed, nor any try of the
    // station written before it.
    void settle(IdNumber station, std::uint64_t order);

    std::deque<Open> open_;
    ReplyTimes times_;
    std::set<DeviceCommand> failedFences_;
    std::optional<DeviceCommand> preferredFence_;
    Bytes begun_;
    Millis begunLast_{0};
    RequestId lastRequest_ = 0;
    std::uint64_t lastTry_ = 0;
    int dropped_ = 0;
};

} // namespace relaylink

#include "relaylink/LateReplies.h"

#include <algorithm>
#include <vector>

namespace relaylink {

namespace {

// Who a reply says it is from: its station (an answer or a refusal with a good checksum)
// and, for an answer with known letters, the command it echoes.
struct Named {
    std::optional<IdNumber> station;
    std::optional<DeviceCommand> command;
    bool refusal = false;   // a refusal with a good checksum
};

Named namedBy(std::span<const std::uint8_t> reply)
{
    Named n;
    if (reply.size() < EnvelopeBytes || !checksumMatches(reply)) return n;
    if (reply[1] != AcceptedMark && reply[1] != RefusedMark) return n;
    n.station = IdNumber::fromDigits(static_cast<char>(reply[2]), static_cast<char>(reply[3]));
    n.refusal = n.station && reply[1] == RefusedMark;
    if (n.station && reply[1] == AcceptedMark)
        n.command = commandOfLetters(static_cast<char>(reply[5]), static_cast<char>(reply[6]));
    return n;
}

bool lengthFits(const LengthSet& lengths, std::size_t size)
{
    return lengths.isAny() || lengths.empty() || lengths.allows(size);
}

} // namespace

bool changesRelay(DeviceCommand command)
{
    switch (command) {
    case DeviceCommand::CmdRun:
    case DeviceCommand::CmdStop:
    case DeviceCommand::CmdClear:
    case DeviceCommand::CmdPassword:
    case DeviceCommand::CmdIdWrite:
    case DeviceCommand::CmdSystemWrite:
    case DeviceCommand::CmdExpansionWrite:
    case DeviceCommand::CmdAnalogWrite:
    case DeviceCommand::CmdValueWrite:
    case DeviceCommand::CmdStateWrite:
    case DeviceCommand::CmdPresetWrite:
    case DeviceCommand::CmdLinesWrite:
    case DeviceCommand::CmdParamWrite:
    case DeviceCommand::CmdBlockWrite:
    case DeviceCommand::CmdItemWrite:
    case DeviceCommand::CmdGlyphWrite: return true;
    default: return false;
    }
}

void ReplyTimes::remember(Millis time, Millis at)
{
    while (!longest_.empty() && longest_.front().second + LateMemory <= at) longest_.pop_front();
    while (!longest_.empty() && longest_.back().first <= time) longest_.pop_back();
    longest_.emplace_back(time, at);
}

void ReplyTimes::sample(Millis time, Millis at)
{
    time = std::clamp(time, Millis{0}, LateReplyLimit);
    remember(time, at);
    if (!known_) {
        known_ = true;
        srtt_ = time;
        rttvar_ = time / 2;
        return;
    }
    const Millis error = srtt_ > time ? srtt_ - time : time - srtt_;
    rttvar_ = (3 * rttvar_ + error) / 4;
    srtt_ = (7 * srtt_ + time) / 8;
}

void ReplyTimes::lateAtLeast(Millis time, Millis at)
{
    time = std::clamp(time, Millis{0}, LateReplyLimit);
    // A relay not heard yet is known from then on to take at least that long: its tries
    // wait for it, until a reply that answers one try alone shows how long it takes.
    if (!known_) {
        known_ = true;
        srtt_ = time;
        rttvar_ = time / 2;
    }
    remember(time, at);
}

Millis ReplyTimes::longest(Millis now) const
{
    for (const auto& [time, at] : longest_)
        if (at + LateMemory > now) return time;
    return Millis{0};
}

Millis ReplyTimes::hold(Millis now) const
{
    if (!known_) return LateReplyLimit;
    return std::min(LateReplyLimit,
                    std::max(srtt_ + std::max(ReplyTimeMargin, 4 * rttvar_), longest(now) + ReplyTimeMargin));
}

Millis LateReplies::Arrival::begun() const
{
    return at - std::chrono::duration_cast<Millis>(byteTime * static_cast<long long>(size));
}

bool LateReplies::toldApart(const Open& a, const DeviceFrame& frame)
{
    const LengthSet b = replyLengths(frame.command(), frame.parameters());
    if (a.lengths.isAny() || b.isAny() || a.lengths.empty() || b.empty()) return false;
    for (std::size_t n = EnvelopeBytes; n <= 255; ++n)
        if (a.lengths.allows(n) && b.allows(n)) return false;
    return true;
}

std::deque<LateReplies::Open>::iterator LateReplies::find(RequestId request)
{
    if (request == 0) return open_.end();
    return std::find_if(open_.begin(), open_.end(), [request](const Open& o) { return o.request == request; });
}

const LateReplies::Open* LateReplies::openOf(RequestId request) const
{
    const auto o = std::find_if(open_.begin(), open_.end(), [request](const Open& e) { return e.request == request; });
    return o == open_.end() ? nullptr : &*o;
}

const LateReplies::Try* LateReplies::tryOf(RequestId request, std::uint64_t order) const
{
    const Open* o = openOf(request);
    if (!o) return nullptr;
    const auto t = std::find_if(o->tries.begin(), o->tries.end(), [order](const Try& e) { return e.order == order; });
    return t == o->tries.end() ? nullptr : &*t;
}

void LateReplies::wrote(RequestId request, const DeviceFrame& frame, Millis handed, Millis written, Millis wait,
                        bool fence)
{
    // A command that changes the relay ends the questions asked before it: no request
    // asked after it takes their replies for its own (rule 5). (The same command asked
    // again is no other question.)
    if (changesRelay(frame.command()))
        for (Open& o : open_)
            if (o.request != request && (o.command != frame.command() || o.parameters != frame.parameters())) o.stale = true;
    const Try t{++lastTry_, handed, written, wait, frame.size()};
    auto it = find(request);
    if (it != open_.end() && it->stale) {
        // The request's earlier tries asked before the relay changed: their replies stay
        // owed as another request's, and answer none.
        it->request = ++lastRequest_;
        it = open_.end();
    }
    if (it != open_.end()) {
        it->tries.push_back(t);
        return;
    }
    // A request without a number (0) is one of its own: its replies answer nothing else.
    Open o{request != 0 ? request : ++lastRequest_, frame.station(), frame.command(), std::string(frame.parameters()),
           replyLengths(frame.command(), frame.parameters()), {t}};
    o.fence = fence;
    open_.push_back(std::move(o));
}

void LateReplies::expire(Millis now)
{
    for (Open& o : open_) std::erase_if(o.tries, [now](const Try& t) { return lapsesAt(t) <= now; });
    std::erase_if(open_, [](const Open& o) { return o.tries.empty(); });
}

bool LateReplies::isOpen(RequestId request) const
{
    return std::any_of(open_.begin(), open_.end(), [request](const Open& o) { return o.request == request; });
}

bool LateReplies::othersOpen(RequestId request) const
{
    return std::any_of(open_.begin(), open_.end(), [request](const Open& o) { return o.request != request; });
}

LateReplies::Bearing LateReplies::bearing(const Open& o, const DeviceFrame& frame, RequestId request,
                                          bool sameFrameAnswers) const
{
    if (o.station != frame.station()) return Bearing::None;
    // A request's own tries hold it up only when they were asked before the relay
    // changed (they are another question now).
    if (request != 0 && o.request == request && !o.stale) return Bearing::None;
    // The earlier request of the very same, unchanged question: its reply answers this
    // one too (rule 5).
    if (sameFrameAnswers && !o.stale && !o.fence && o.command == frame.command() && o.parameters == frame.parameters())
        return Bearing::None;
    if (o.command == frame.command() && !toldApart(o, frame)) return Bearing::Shape;
    // A request answered before answers every try the same way: no refusal of its.
    return o.accepted ? Bearing::None : Bearing::Refusal;
}

Millis LateReplies::dueUntil(const Open& o, const Try& t, Millis now) const
{
    if (o.accepted) return t.written;
    // A relay not heard yet is thought prompt: a fence costs less than its whole wait.
    return t.written + std::min(t.wait, times_.known() ? times_.hold(now) : ReplyTimeMargin);
}

LineGate LateReplies::gate(const DeviceFrame& frame, RequestId request, Millis now, bool sameFrameAnswers) const
{
    bool held = false;
    Millis due{0};
    std::uint64_t lastAsked = 0;   // the latest try that holds it, fences aside
    for (const Open& o : open_) {
        if (bearing(o, frame, request, sameFrameAnswers) == Bearing::None) continue;
        for (const Try& t : o.tries) {
            held = true;
            due = std::max(due, dueUntil(o, t, now));
            if (!o.fence) lastAsked = std::max(lastAsked, t.order);
        }
    }
    LineGate g;
    if (!held) return g;
    // The replies still due are waited for: they settle what they answer. A request the
    // user waits on does not wait: its fence costs less than their time.
    if (due > now && !sameFrameAnswers) {
        g.kind = LineGate::Kind::Wait;
        g.until = due;
        return g;
    }
    // Overdue: a fence goes first, unless one has gone since: its answer comes before this
    // try's reply, and settles them, however late they are.
    for (const Open& o : open_)
        if (o.fence && o.station == frame.station()
            && std::any_of(o.tries.begin(), o.tries.end(), [lastAsked](const Try& t) { return t.order > lastAsked; }))
            return g;
    // A read that every relay answers, whose answer no reply owed at the station can be
    // taken for, nor this try's (a fence of the same frame whose answer has not come goes
    // on); the expansion read first, which only the transfers make.
    for (DeviceCommand c : {DeviceCommand::CmdExpansionRead, DeviceCommand::CmdSystemRead, DeviceCommand::CmdModelRead}) {
        if (c == frame.command()) continue;
        const Open* asked = nullptr;
        bool usable = true;
        for (const Open& o : open_)
            if (o.station == frame.station() && o.command == c) {
                usable = usable && o.fence && !o.accepted && !asked;
                asked = &o;
            }
        if (!usable) continue;
        g.kind = LineGate::Kind::Fence;
        g.fence.emplace(frame.station(), c, "");
        g.fenceRequest = asked ? asked->request : 0;
        return g;
    }
    return g;
}

std::optional<Millis> LateReplies::heldUntil(const DeviceFrame& frame, RequestId request, Millis now,
                                             bool sameFrameAnswers) const
{
    // Only a reply that could be taken for its answer, while it is due, holds it: a
    // refusal owed elsewhere, or a reply overdue, costs it no more than a fence.
    std::optional<Millis> until;
    for (const Open& o : open_)
        if (bearing(o, frame, request, sameFrameAnswers) == Bearing::Shape)
            for (const Try& t : o.tries)
                if (const Millis due = dueUntil(o, t, now); due > now) until = std::max(until.value_or(due), due);
    return until;
}

std::optional<Millis> LateReplies::heldUntil(DeviceCommand command, Millis now) const
{
    std::optional<Millis> until;
    for (const Open& o : open_)
        if (o.command == command)
            for (const Try& t : o.tries)
                if (const Millis u = lapsesAt(t); u > now) until = std::max(until.value_or(u), u);
    return until;
}

bool LateReplies::answerUncertain(const DeviceFrame& frame, RequestId request) const
{
    return std::any_of(open_.begin(), open_.end(), [&](const Open& o) {
        return bearing(o, frame, request, true) == Bearing::Shape;
    });
}

Millis LateReplies::timeOf(const Try& t, const Arrival& a)
{
    const auto wire = std::chrono::duration_cast<Millis>(a.byteTime * static_cast<long long>(t.frameBytes + a.size));
    return std::max(a.at - t.handed - wire, Millis{0});
}

void LateReplies::settle(RequestId request, std::uint64_t order, bool accepted)
{
    const Open* settled = openOf(request);
    if (!settled) return;
    const IdNumber station = settled->station;
    for (Open& o : open_) {
        if (o.request == request) o.accepted = o.accepted || accepted;
        // The try it answers, and every try of the station before it: their replies would
        // have come first.
        if (o.station == station) std::erase_if(o.tries, [order](const Try& t) { return t.order <= order; });
    }
    std::erase_if(open_, [](const Open& o) { return o.tries.empty(); });
}

void LateReplies::learn(const Candidate& pick, const std::vector<Candidate>& candidates, const Arrival& a, bool refusal)
{
    // A reply found in the input some time after it came says nothing of the relay's times.
    const Try* t = tryOf(pick.request, pick.order);
    if (!t || a.seen == Seen::Unknown) return;
    // One try only it can answer, seen as it came: a sample (Karn's rule).
    if (candidates.size() == 1 && a.seen == Seen::AsItCame) {
        times_.sample(timeOf(*t, a), a.at);
        return;
    }
    // It may answer any of them: the relay took at least the least of their times. Where
    // even that is longer than the relay usually takes, or far shorter than a slow relay
    // takes (too soon to be the latest try's), or the relay's order gives an answer to an
    // earlier request that had none (a refusal may be any request's), the relay is late,
    // not losing replies, and the replies behind it are late as well: its tries wait as
    // long as the reply took after the try it settles, so that they pile up no more frames
    // behind it.
    Millis least = timeOf(*t, a);
    for (const Candidate& c : candidates)
        if (const Try* ct = tryOf(c.request, c.order)) least = std::min(least, timeOf(*ct, a));
    const Open* o = openOf(pick.request);
    const bool earlier = !refusal && candidates.back().request != pick.request && o && !o->accepted;
    const bool tooSoon = times_.smoothed() > ReplyTimeMargin && least < times_.smoothed() / 2;
    const bool late = earlier || (times_.known() && (least > times_.hold(a.at) || tooSoon));
    const Millis time = late ? timeOf(*t, a) : least;
    if (!times_.known() || time > times_.longest(a.at)) times_.lateAtLeast(time, a.at);
}

bool LateReplies::takeLate(std::span<const std::uint8_t> reply, std::optional<Waiting> waiting, Millis at,
                           std::chrono::nanoseconds byteTime, Seen seen)
{
    const Named named = namedBy(reply);
    const Arrival arrival{at, reply.size(), byteTime, seen};
    const RequestId own = waiting ? waiting->request : 0;

    // Bytes that make no reply say nothing of whose they are: the try under way reads them
    // as its bad reply and is tried again; they settle nothing (its own reply may still
    // come). With none under way they are dropped.
    if (!named.station) {
        if (waiting && waiting->frame) return false;
        ++dropped_;
        return true;
    }

    // The tries the reply can answer by what it says, in the order they were written: an
    // answer those of its command and length, a refusal those of its station that have
    // drawn no answer (a request answered before answers every try the same way).
    const Open* ownOpen = openOf(own);
    const std::uint64_t latest = ownOpen && !ownOpen->tries.empty() ? ownOpen->tries.back().order : 0;
    std::vector<Candidate> candidates;
    for (const Open& o : open_) {
        if (named.command) {
            if (o.command != *named.command || !lengthFits(o.lengths, reply.size())) continue;
            if (o.station != *named.station && *named.command != DeviceCommand::CmdIdRead) continue;
        } else if (o.station != *named.station || o.accepted) {
            continue;
        }
        for (const Try& t : o.tries) {
            if (o.request == own && t.order == latest && waiting->beganBeforeLatest) continue;
            candidates.push_back({o.request, t.order});
        }
    }
    if (candidates.empty()) {
        // An answer of the frame under way with a length no request's answer has: the
        // try reads it as its bad reply, and it settles nothing.
        const DeviceFrame* frame = waiting ? waiting->frame : nullptr;
        if (frame && named.command && *named.command == frame->command() && !waiting->beganBeforeLatest
            && (*named.station == frame->station() || *named.command == DeviceCommand::CmdIdRead)
            && !lengthFits(replyLengths(frame->command(), frame->parameters()), reply.size()))
            return false;
        ++dropped_;
        return true;
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.order < b.order; });
    const auto isOwn = [&](const Candidate& c) { return own != 0 && c.request == own; };
    // By order, the earliest try it can answer. A station search's try, which does not
    // wait for other requests, takes a reply of its station and command that may be
    // another request's, and has it confirmed (ReplyTry::uncertain).
    Candidate pick = candidates.front();
    if (waiting && waiting->probe)
        if (const auto mine = std::find_if(candidates.begin(), candidates.end(), isOwn); mine != candidates.end())
            pick = *mine;
    // The earlier request of the very same, unchanged question asked while the user
    // waits: its reply answers the waiting request too (rule 5).
    const auto partnerOf = [&](RequestId request) {
        const Open* o = openOf(request);
        return waiting && waiting->sameFrameAnswers && waiting->frame && o && request != own && !o->stale && !o->fence
            && o->station == waiting->frame->station() && o->command == waiting->frame->command()
            && o->parameters == waiting->frame->parameters();
    };
    const auto asksTheSame = [&](const Candidate& c) { return isOwn(c) || partnerOf(c.request); };
    // The reply answers the try it settles, or a later one whose reply it follows where an
    // earlier reply was lost: the waiting request takes it only when every try it can
    // answer asks what the waiting request asks.
    const bool taken = asksTheSame(pick)
        && (waiting->probe || std::all_of(candidates.begin(), candidates.end(), asksTheSame));
    const bool partner = taken && !isOwn(pick);
    const Open* picked = openOf(pick.request);
    const bool fenceAnswer = picked && picked->fence;
    learn(pick, candidates, arrival, named.refusal);
    settle(pick.request, pick.order, !named.refusal);
    // The waiting request asked the very same: the relay answers its own try alike.
    if (partner && !named.refusal)
        if (const auto o = find(own); o != open_.end()) o->accepted = true;
    if (taken) return false;
    if (!fenceAnswer) ++dropped_;
    return true;
}

} // namespace relaylink

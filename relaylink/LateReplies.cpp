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
    // A relay not heard yet is waited for up to the limit anyway.
    if (known_) remember(std::clamp(time, Millis{0}, LateReplyLimit), at);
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

Millis LateReplies::owedUntil(const Try& t, Millis now) const
{
    if (t.explained) return Millis{0};
    // A relay not heard yet may answer as late as any relay does; one that has been heard
    // answers within what it has shown (its late replies included, for LateMemory).
    if (!times_.known()) return lapsesAt(t);
    return std::min(lapsesAt(t), t.written + std::max(t.wait, times_.hold(now)) + ReplyInFlight);
}

bool LateReplies::owesBegun(const Try& t, Millis begun) const
{
    // Owed a reply begun within the try's wait, or within the time this relay has shown it
    // takes: a reply begun after that is a later frame's, unless the relay has just become
    // later than ever (a guess, see takeLate).
    if (!times_.known()) return begun < t.written + LateReplyLimit;
    return begun < t.written + std::max(t.wait, times_.hold(begun));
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

void LateReplies::wrote(RequestId request, const DeviceFrame& frame, Millis handed, Millis written, Millis wait)
{
    // A command that changes the relay ends the questions asked before it: the replies
    // still owed to them are dropped when they come, never taken for a question asked
    // after it. (The same command asked again is no other question.)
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
    open_.push_back({request != 0 ? request : ++lastRequest_, frame.station(), frame.command(),
                     std::string(frame.parameters()), replyLengths(frame.command(), frame.parameters()), {t}});
}

void LateReplies::explain(RequestId request, std::uint64_t order)
{
    if (const auto o = find(request); o != open_.end())
        for (Try& t : o->tries)
            if (t.order == order) t.explained = true;
}

void LateReplies::left(RequestId request)
{
    if (const auto o = find(request); o != open_.end()) o->left = true;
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

bool LateReplies::owesEarlier(RequestId request) const
{
    return std::any_of(open_.begin(), open_.end(),
                       [request](const Open& o) { return o.request == request && o.tries.size() > 1; });
}

bool LateReplies::othersOpen(RequestId request) const
{
    return std::any_of(open_.begin(), open_.end(), [request](const Open& o) { return o.request != request; });
}

std::optional<Millis> LateReplies::heldUntil(const DeviceFrame& frame, RequestId request, Millis now,
                                             bool sameFrameAnswers) const
{
    std::optional<Millis> until;
    for (const Open& o : open_) {
        if (o.command != frame.command() || o.station != frame.station() || toldApart(o, frame)) continue;
        // A request's own tries hold it up only when they were asked before the relay
        // changed (they are another question now).
        if (request != 0 && o.request == request && !o.stale) continue;
        if (sameFrameAnswers && !o.stale && o.parameters == frame.parameters()) continue;
        for (const Try& t : o.tries)
            if (const Millis u = owedUntil(t, now); u > now) until = std::max(until.value_or(u), u);
    }
    return until;
}

std::optional<Millis> LateReplies::heldUntil(DeviceCommand command, Millis now) const
{
    std::optional<Millis> until;
    for (const Open& o : open_)
        if (o.command == command)
            for (const Try& t : o.tries)
                if (const Millis u = owedUntil(t, now); u > now) until = std::max(until.value_or(u), u);
    return until;
}

Millis LateReplies::timeOf(const Try& t, const Arrival& a)
{
    const auto wire = std::chrono::duration_cast<Millis>(a.byteTime * static_cast<long long>(t.frameBytes + a.size));
    return std::max(a.at - t.handed - wire, Millis{0});
}

void LateReplies::settle(RequestId request, std::uint64_t order, bool refusal)
{
    const Open* settled = openOf(request);
    if (!settled) return;
    const IdNumber station = settled->station;
    for (Open& o : open_) {
        if (o.request == request) {
            o.answered = true;
            o.refused = o.refused || refusal;
            // A refusal names no command: which try of the request it answers is not known,
            // and the relay refuses each of them, so its earlier tries may still draw one.
            std::erase_if(o.tries, [order, refusal](const Try& t) { return refusal ? t.order == order : t.order <= order; });
        } else if (o.station == station) {
            std::erase_if(o.tries, [order](const Try& t) { return t.order < order; });
        }
    }
    std::erase_if(open_, [](const Open& o) { return o.tries.empty(); });
}

void LateReplies::learn(const Candidate& pick, const std::vector<Candidate>& candidates, const Arrival& a,
                        bool leastOfAll)
{
    const Try* t = tryOf(pick.request, pick.order);
    const Open* o = openOf(pick.request);
    // A reply found in the input some time after it came, or a refusal owed only because
    // the relay refuses every try of a frame, says nothing of the relay's times.
    if (!t || !o || a.seen == Seen::Unknown || pick.refusalOwed) return;
    const Millis time = timeOf(*t, a);
    // One try only it can answer, owed, and no later than the relay has shown unless its
    // request was answered before, seen as it came: a sample (Karn's rule: a reply that
    // may answer two tries, or a late one that may be a forgotten try's, is none).
    if (candidates.size() == 1 && pick.owed && a.seen == Seen::AsItCame
        && (o->answered || !times_.known() || times_.fits(time, a.at))) {
        times_.sample(time, a.at);
        return;
    }
    // Later than the relay has shown, taken for the try it settles, or for any of them that
    // it may answer: the relay answers at least that late now (a reply found in the input
    // came no earlier than `at`).
    Millis least = time;
    if (leastOfAll)
        for (const Candidate& c : candidates)
            if (const Try* ct = tryOf(c.request, c.order)) least = std::min(least, timeOf(*ct, a));
    if (times_.known() && !times_.fits(least, a.at)) times_.lateAtLeast(least, a.at);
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

    // The tries the reply can answer by what it says, in the order they were written.
    const Open* ownOpen = openOf(own);
    const std::uint64_t latest = ownOpen && !ownOpen->tries.empty() ? ownOpen->tries.back().order : 0;
    const Millis begun = arrival.begun();
    std::vector<Candidate> candidates;
    for (const Open& o : open_) {
        if (named.command) {
            if (o.command != *named.command || !lengthFits(o.lengths, reply.size())) continue;
            if (o.station != *named.station && *named.command != DeviceCommand::CmdIdRead) continue;
        } else if (o.station != *named.station) {
            continue;
        }
        for (const Try& t : o.tries) {
            const bool waited = o.request == own && t.order == latest;
            if (waited && waiting->beganBeforeLatest) continue;
            // The try under way is owed its reply for as long as it waits. A refusal names no
            // command, and one taken for another request's answer ends that request: it is
            // owed for as long as it may come to the other tries of a request the relay has
            // refused (it refuses every try of a frame, however late), and to those of one
            // left unanswered while its try waited (its reply had no time to come).
            const bool owed = waited || (!t.explained && owesBegun(t, begun));
            const bool refusalOwed = !owed && named.refusal && (o.refused || (o.left && !o.answered));
            candidates.push_back({o.request, t.order, owed || refusalOwed, refusalOwed});
        }
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.order < b.order; });
    const auto firstOwed = std::find_if(candidates.begin(), candidates.end(), [](const Candidate& c) { return c.owed; });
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
    // The earliest owed try it can answer; with none owed, the earliest whose time is over
    // (a reply later than the relay has shown).
    Candidate pick = firstOwed != candidates.end() ? *firstOwed : candidates.front();
    const auto isOwn = [&](const Candidate& c) { return own != 0 && c.request == own; };
    const auto timeFor = [&](const Candidate& c) {
        const Try* t = tryOf(c.request, c.order);
        return t ? timeOf(*t, arrival) : Millis{0};
    };

    // The earlier request of the very same, unchanged question asked while the user
    // waits: its reply answers the waiting request too (rule 5).
    const auto isPartner = [&](const Candidate& c) {
        const Open* o = openOf(c.request);
        return waiting && waiting->sameFrameAnswers && waiting->frame && o && !isOwn(c) && !o->stale
            && o->station == waiting->frame->station() && o->command == waiting->frame->command()
            && o->parameters == waiting->frame->parameters();
    };
    // Settles `c`; true when the waiting request takes the reply. What the relay's times
    // learn: the time of the try it settles, but for a refusal (which names no command)
    // taken for another request's, or a reply taken for the earlier request of the very
    // same question, the least of the tries it may answer.
    const auto settleAs = [&](const Candidate& c, bool taken) {
        learn(c, candidates, arrival, !isOwn(c) && (named.refusal || isPartner(c)));
        settle(c.request, c.order, named.refusal);
        if (!taken) ++dropped_;
        return taken;
    };

    if (isOwn(pick)) {
        // The waiting request's tries all ask the same. By order the reply is its earliest
        // try's that it can answer (a late reply comes before the later tries').
        const Candidate earliestOwn = *std::find_if(candidates.begin(), candidates.end(), isOwn);
        const auto fits = [&](const Candidate& c) { return isOwn(c) && times_.known() && times_.fits(timeFor(c), at); };
        if (fits(earliestOwn)) {
            lateStreak_ = false;
            return !settleAs(earliestOwn, true);
        }
        // Later than this relay has answered that try, while a try of another request whose
        // time is over may be answered by it: the relay that left that request and this
        // one's earlier try unanswered is likelier late than losing them all, so it is that
        // one's, and this request waits on for its own (unless that one asked the very
        // same).
        const auto lapsedBefore = std::find_if(candidates.begin(), candidates.end(), [&](const Candidate& c) {
            return !isOwn(c) && !c.owed && c.order < earliestOwn.order;
        });
        if (times_.known() && lapsedBefore != candidates.end() && !waiting->probe) {
            // Whose it is is a guess: the relay's times learn no more than the least it took,
            // unless the reply before was such a guess too: a relay that answers late, one
            // reply after the other, is late indeed (as a relay that loses every reply
            // seldom is), and is waited for as long as that one took.
            learn(*lapsedBefore, candidates, arrival, !lateStreak_);
            lateStreak_ = true;
            settle(lapsedBefore->request, lapsedBefore->order, named.refusal);
            if (isPartner(*lapsedBefore)) return false;
            ++dropped_;
            return true;
        }
        // A later try of it that the relay's times explain (the earlier try's reply lost,
        // or cut short by noise): by order still the earliest's, which may be late; the
        // tries it explains hold nothing up any more, and the relay's times learn nothing.
        if (std::any_of(candidates.begin(), candidates.end(), fits)) {
            for (const Candidate& c : candidates)
                if (fits(c)) explain(c.request, c.order);
            settle(earliestOwn.request, earliestOwn.order, named.refusal);
            return false;
        }
        // Else its earliest try's, owed or not: a reply later than the relay has shown is
        // likelier the earliest try's late one, and the later tries' replies may still come.
        return !settleAs(earliestOwn, true);
    }

    // Another request's try. A station search's try takes a reply of its station and
    // command that may be another request's, and has it confirmed (ReplyTry::uncertain).
    if (waiting && waiting->probe)
        if (const auto mine = std::find_if(candidates.begin(), candidates.end(), isOwn); mine != candidates.end()) {
            settle(mine->request, mine->order, named.refusal);
            return false;
        }
    return !settleAs(pick, isPartner(pick));
}

} // namespace relaylink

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

Millis LateReplies::owedUntil(const Open& o, const Try& t, Millis now) const
{
    if (t.owedToLimit || !o.answered || !times_.known()) return lapsesAt(t);
    return std::min(lapsesAt(t), t.written + std::max(t.wait, times_.hold(now)) + ReplyInFlight);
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

void LateReplies::wrote(RequestId request, const DeviceFrame& frame, Millis handed, Millis written, Millis wait)
{
    // A command that changes the relay ends the questions asked before it: the replies
    // still owed to them are dropped when they come, never taken for a question asked
    // after it. (The same command asked again is no other question.)
    if (changesRelay(frame.command()))
        for (Open& o : open_)
            if (o.request != request && (o.command != frame.command() || o.parameters != frame.parameters())) o.stale = true;
    const Try t{handed, written, wait, frame.size(), false};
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
    open_.push_back({request, frame.station(), frame.command(), std::string(frame.parameters()),
                     replyLengths(frame.command(), frame.parameters()), {t}, false});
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

bool LateReplies::otherOpen(const DeviceFrame& frame, RequestId request, Millis now) const
{
    return heldUntil(frame, request, now).has_value();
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
            if (const Millis u = owedUntil(o, t, now); u > now) until = std::max(until.value_or(u), u);
    }
    return until;
}

std::optional<Millis> LateReplies::heldUntil(DeviceCommand command, Millis now) const
{
    std::optional<Millis> until;
    for (const Open& o : open_)
        if (o.command == command)
            for (const Try& t : o.tries)
                if (const Millis u = owedUntil(o, t, now); u > now) until = std::max(until.value_or(u), u);
    return until;
}

void LateReplies::settle(std::deque<Open>::iterator entry, std::deque<Try>::iterator t, const Arrival& a)
{
    entry->answered = true;
    entry->refused = entry->refused || a.refusal;
    entry->tries.erase(t);
    if (entry->tries.empty()) open_.erase(entry);
}

Millis LateReplies::timeOf(const Try& t, const Arrival& a)
{
    const auto wire = std::chrono::duration_cast<Millis>(a.byteTime * static_cast<long long>(t.frameBytes + a.size));
    return std::max(a.at - t.handed - wire, Millis{0});
}

void LateReplies::answerWaiting(std::deque<Open>::iterator own, const Arrival& a, bool alone)
{
    if (own == open_.end() || own->tries.empty()) return;
    const auto time = [&](const Try& t) { return timeOf(t, a); };
    // One try only, and no other request's: the reply can be no other try's (a sample).
    if (alone && own->tries.size() == 1) {
        times_.sample(time(own->tries.front()), a.at);
        settle(own, own->tries.begin(), a);
        return;
    }
    // Several tries: the one whose time fits this relay's, nearest its usual time; the
    // others are owed no longer than their waits (a relay that answers within a try's
    // wait owes nothing once it is over).
    const auto distance = [&](const Try& t) {
        const Millis d = time(t) - times_.smoothed();
        return d < Millis{0} ? -d : d;
    };
    auto best = own->tries.end();
    for (auto t = own->tries.begin(); t != own->tries.end(); ++t)
        if (times_.fits(time(*t), a.at) && (best == own->tries.end() || distance(*t) < distance(*best)))
            best = t;
    if (best != own->tries.end()) {
        settle(own, best, a);
        return;
    }
    // None fits (or the relay was not heard yet): it answered later than it has shown,
    // the reply may be the earliest try's, and the others' may still come, up to the limit.
    times_.lateAtLeast(time(own->tries.front()), a.at);
    for (Try& t : own->tries) t.owedToLimit = true;
    settle(own, own->tries.begin(), a);
}

void LateReplies::dropReply(const std::optional<IdNumber>& station, const std::optional<DeviceCommand>& command,
                            const Arrival& arrival, RequestId own, bool ambiguous)
{
    ++dropped_;
    if (!station) return;
    struct Candidate {
        std::deque<Open>::iterator entry;
        std::deque<Try>::iterator t;
    };
    std::vector<Candidate> owed;
    std::vector<Candidate> lapsed;
    for (auto o = open_.begin(); o != open_.end(); ++o) {
        if (o->request == own && own != 0) continue;
        if (command) {
            if (o->command != *command || !lengthFits(o->lengths, arrival.size)) continue;
            if (o->station != *station && *command != DeviceCommand::CmdIdRead) continue;
        } else if (o->station != *station) {
            continue;
        }
        for (auto t = o->tries.begin(); t != o->tries.end(); ++t)
            (owedUntil(*o, *t, arrival.at) > arrival.at ? owed : lapsed).push_back({o, t});
    }
    if (!owed.empty()) {
        // The earliest written of those it can answer (replies come in the order of their
        // frames); a sample only when it can be no other try's.
        const auto first = std::min_element(owed.begin(), owed.end(), [](const Candidate& a, const Candidate& b) {
            return a.t->written < b.t->written;
        });
        const Millis time = timeOf(*first->t, arrival);
        if (!ambiguous && owed.size() == 1 && lapsed.empty() && (first->entry->answered || times_.fits(time, arrival.at))) {
            times_.sample(time, arrival.at);
        } else if (times_.known() && !times_.fits(time, arrival.at)) {
            // Later than the relay has shown (a request none of whose tries was answered,
            // or one owed to the limit): it answers later now (at least that late, if it is
            // the earliest try's), and the request's other tries may be answered as late.
            times_.lateAtLeast(time, arrival.at);
            for (Try& t : first->entry->tries) t.owedToLimit = true;
        }
        settle(first->entry, first->t, arrival);
        return;
    }
    if (!lapsed.empty()) {
        // A reply after every wait it could answer: the relay answers later than it has
        // shown. It is taken for the earliest it may answer, so that the relay is thought
        // no sooner than it may be.
        const auto first = std::min_element(lapsed.begin(), lapsed.end(), [](const Candidate& a, const Candidate& b) {
            return a.t->written < b.t->written;
        });
        times_.lateAtLeast(timeOf(*first->t, arrival), arrival.at);
        settle(first->entry, first->t, arrival);
    }
}

bool LateReplies::takeLate(std::span<const std::uint8_t> reply, std::optional<Waiting> waiting, Millis at,
                           std::chrono::nanoseconds byteTime)
{
    const Named named = namedBy(reply);
    const DeviceFrame* frame = waiting ? waiting->frame : nullptr;
    const RequestId own = waiting ? waiting->request : 0;
    const auto ownEntry = find(own);
    const Arrival arrival{at, reply.size(), byteTime, named.refusal};

    // The tries of other requests the reply could answer, owed and lapsed at `at`.
    struct Owed {
        std::deque<Open>::iterator entry;
        std::deque<Try>::iterator t;
        bool partner;   // asked the very same, unchanged question as the waiting request
    };
    struct Others {
        std::vector<Owed> owed;
        bool lapsed = false;
    };
    const auto othersFor = [&](auto matches) {
        Others out;
        for (auto o = open_.begin(); o != open_.end(); ++o) {
            if (o == ownEntry || !matches(*o)) continue;
            const bool partner = waiting->sameFrameAnswers && !o->stale && o->command == frame->command()
                && o->parameters == frame->parameters();
            for (auto t = o->tries.begin(); t != o->tries.end(); ++t) {
                if (owedUntil(*o, *t, at) > at) out.owed.push_back({o, t, partner});
                else out.lapsed = true;
            }
        }
        return out;
    };
    // The time a try would have taken if the reply is its, and how far that is from this
    // relay's usual time; whether the relay's times can explain it (any time while the
    // relay is not known).
    const auto distance = [&](const Try& t) {
        const Millis d = timeOf(t, arrival) - times_.smoothed();
        return d < Millis{0} ? -d : d;
    };
    const auto plausible = [&](const Try& t) { return !times_.known() || times_.fits(timeOf(t, arrival), at); };
    // The waiting request's latest try: the time the relay would have taken for it.
    const auto latestTime = [&] {
        if (ownEntry == open_.end() || ownEntry->tries.empty()) return Millis{0};
        return timeOf(ownEntry->tries.back(), arrival);
    };
    // Decides for a reply the waiting request could take: true when it takes it.
    const auto claim = [&](const Others& others) {
        // The other requests' tries still owed that the reply may be, by the relay's times.
        std::vector<Owed> rivals;
        bool partnersOnly = true;
        for (const Owed& o : others.owed)
            if (plausible(*o.t)) {
                rivals.push_back(o);
                partnersOnly = partnersOnly && o.partner;
            }
        if (!rivals.empty()) {
            if (waiting->probe) {
                // A station search's try takes it, and confirms it (ReplyTry::uncertain).
                if (ownEntry != open_.end()) settle(ownEntry, std::prev(ownEntry->tries.end()), arrival);
                return true;
            }
            // The try it is taken for: the one whose time is nearest the relay's usual time,
            // this request's or another's (the earliest written while the relay is not
            // known: replies come in the order of their frames).
            auto pick = std::min_element(rivals.begin(), rivals.end(), [](const Owed& a, const Owed& b) {
                return a.t->written < b.t->written;
            });
            if (times_.known()) {
                for (auto r = rivals.begin(); r != rivals.end(); ++r)
                    if (distance(*r->t) < distance(*pick->t)) pick = r;
                if (ownEntry != open_.end())
                    for (auto t = ownEntry->tries.begin(); t != ownEntry->tries.end(); ++t)
                        if (times_.fits(timeOf(*t, arrival), at) && distance(*t) <= distance(*pick->t)) {
                            // This request's own: it takes it when the others asked the
                            // same question; else it is nobody's, and this request waits on.
                            settle(ownEntry, t, arrival);
                            if (partnersOnly) return true;
                            ++dropped_;
                            return false;
                        }
            }
            settle(pick->entry, pick->t, arrival);
            // The earlier request of the very same question is answered with it too (its
            // reply is this one's as well); another request's may be it: nobody's.
            if (partnersOnly) return true;
            ++dropped_;
            return false;
        }
        // Later than this relay has answered of late for any try of this request, while a
        // try of another request that it may answer is still there: nobody's. Whichever try
        // it answers, the relay took at least the time since this request's latest.
        const bool ownFits = ownEntry != open_.end()
            && std::any_of(ownEntry->tries.begin(), ownEntry->tries.end(),
                           [&](const Try& t) { return times_.fits(timeOf(t, arrival), at); });
        if ((others.lapsed || !others.owed.empty()) && times_.known() && !ownFits && ownEntry != open_.end()) {
            times_.lateAtLeast(latestTime(), at);
            ++dropped_;
            return false;
        }
        answerWaiting(ownEntry, arrival, !others.lapsed && others.owed.empty());
        return true;
    };

    if (named.command) {
        // An answer: the waiting request's when it names its station and command (any of
        // its tries: they are one request) and has a length its answer can have. The
        // station read's answer names the relay's own number, whatever the frame's.
        const bool stationOk = frame && (*named.station == frame->station() || *named.command == DeviceCommand::CmdIdRead);
        // An answer whose length only another request's answer can have is that one's.
        const bool notOwnLength = frame && std::any_of(open_.begin(), open_.end(), [&](const Open& o) {
            return o.request != own && o.station == *named.station && o.command == *named.command && !o.lengths.isAny()
                && o.lengths.allows(reply.size()) && toldApart(o, *frame);
        });
        if (stationOk && *named.command == frame->command() && !notOwnLength) {
            const Others others = othersFor([&](const Open& o) {
                return o.command == *named.command && lengthFits(o.lengths, reply.size())
                    && (o.station == *named.station || o.command == DeviceCommand::CmdIdRead);
            });
            return !claim(others);
        }
        dropReply(named.station, named.command, arrival, own);
        return true;
    }
    if (named.station) {
        // A refusal names only its station: the waiting request's only while no other
        // request of that station may still be answered.
        if (frame && *named.station == frame->station()) {
            // While another request of the station may still be refused, the refusal is
            // nobody's: one the relay has refused, a try of which is unanswered (the relay
            // refuses that try too, however late), and one left unanswered while its try
            // waited (its reply is still to come, up to the limit). It stands for the
            // earliest such try: a refusal is drawn once by each. (A request that ran all
            // its tries unanswered was most likely not heard: it is weighed by the relay's
            // times, in claim.) The very same question asked while the user waits is no
            // rival (rule 5); a station search's try takes it (see claim).
            if (!waiting->probe) {
                std::optional<std::pair<std::deque<Open>::iterator, std::deque<Try>::iterator>> standsFor;
                for (auto o = open_.begin(); o != open_.end(); ++o) {
                    if (o == ownEntry || o->station != *named.station || o->tries.empty()) continue;
                    if (!o->refused && !(o->left && !o->answered)) continue;
                    if (waiting->sameFrameAnswers && !o->stale && o->command == frame->command()
                        && o->parameters == frame->parameters())
                        continue;
                    if (!standsFor || o->tries.front().written < standsFor->second->written)
                        standsFor.emplace(o, o->tries.begin());
                }
                if (standsFor) {
                    settle(standsFor->first, standsFor->second, arrival);
                    ++dropped_;
                    return true;
                }
            }
            const Others others = othersFor([&](const Open& o) { return o.station == *named.station; });
            return !claim(others);
        }
        dropReply(named.station, std::nullopt, arrival, own);
        return true;
    }
    // A damaged reply says nothing of whose it is: it is the frame's under way (a bad
    // reply, which is tried again); with none under way it is dropped, settling nothing.
    if (frame) {
        if (ownEntry != open_.end()) settle(ownEntry, std::prev(ownEntry->tries.end()), arrival);
        return false;
    }
    ++dropped_;
    return true;
}

} // namespace relaylink

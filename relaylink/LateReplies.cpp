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

void ReplyTimes::tookAtLeast(Millis time, Millis at)
{
    time = std::clamp(time, Millis{0}, LateReplyLimit);
    while (!longest_.empty() && longest_.front().second + LateMemory <= at) longest_.pop_front();
    while (!longest_.empty() && longest_.back().first <= time) longest_.pop_back();
    longest_.emplace_back(time, at);
}

void ReplyTimes::sample(Millis time, Millis at)
{
    time = std::clamp(time, Millis{0}, LateReplyLimit);
    tookAtLeast(time, at);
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

Millis ReplyTimes::longest(Millis now) const
{
    for (const auto& [time, at] : longest_)
        if (at + LateMemory > now) return time;
    return Millis{0};
}

Millis ReplyTimes::hold(Millis now) const
{
    if (!known_) return std::min(LateReplyLimit, std::max(ReplyTimeMargin, longest(now) + ReplyTimeMargin));
    return std::min(LateReplyLimit,
                    std::max(srtt_ + std::max(ReplyTimeMargin, 4 * rttvar_), longest(now) + ReplyTimeMargin));
}

const LateReplies::Open* LateReplies::openOf(RequestId request) const
{
    const auto o = std::find_if(open_.begin(), open_.end(), [request](const Open& e) { return e.request == request; });
    return o == open_.end() ? nullptr : &*o;
}

void LateReplies::wrote(RequestId request, const DeviceFrame& frame, Millis handed, Millis written, Millis wait,
                        bool fence)
{
    // A command that changes the relay ends the questions asked before it (rule 5). (The
    // same command asked again is no other question.)
    if (changesRelay(frame.command()))
        for (Open& o : open_)
            if (o.request != request && (o.command != frame.command() || o.parameters != frame.parameters())) o.stale = true;
    const Try t{++lastTry_, handed, written, wait, frame.size()};
    auto it = std::find_if(open_.begin(), open_.end(), [request](const Open& o) { return request != 0 && o.request == request; });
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
    open_.push_back(Open{request != 0 ? request : ++lastRequest_, frame.station(), frame.command(),
                         std::string(frame.parameters()), replyLengths(frame.command(), frame.parameters()), {t},
                         false, fence});
}

void LateReplies::expire(Millis now)
{
    for (Open& o : open_) std::erase_if(o.tries, [now](const Try& t) { return lapsesAt(t) <= now; });
    std::erase_if(open_, [](const Open& o) { return o.tries.empty(); });
}

bool LateReplies::isOpen(RequestId request) const { return openOf(request) != nullptr; }

bool LateReplies::othersOpen(RequestId request) const
{
    return std::any_of(open_.begin(), open_.end(), [request](const Open& o) { return o.request != request; });
}

bool LateReplies::onlyOwn(RequestId request, IdNumber station) const
{
    bool own = false;
    for (const Open& o : open_) {
        if (o.station != station) continue;
        if (o.request != request || o.stale) return false;
        own = true;
    }
    return own;
}

std::optional<DeviceFrame> LateReplies::fenceFor(RequestId request, const DeviceFrame& frame) const
{
    const IdNumber station = frame.station();
    if (!std::any_of(open_.begin(), open_.end(),
                     [&](const Open& o) { return o.station == station && (o.request != request || o.stale); }))
        return std::nullopt;
    std::vector<DeviceCommand> kinds;
    if (preferredFence_) kinds.push_back(*preferredFence_);
    kinds.insert(kinds.end(), {DeviceCommand::CmdExpansionRead, DeviceCommand::CmdSystemRead, DeviceCommand::CmdModelRead});
    for (DeviceCommand c : kinds) {
        if (c == frame.command() || failedFences_.contains(c)) continue;
        const DeviceFrame fence(station, c, "");
        if (std::any_of(open_.begin(), open_.end(), [&](const Open& o) { return sameShape(o, fence); })) continue;
        return fence;
    }
    return std::nullopt;
}

std::optional<DeviceFrame> LateReplies::fenceBefore(RequestId request, const DeviceFrame& frame,
                                                    bool sameFrameAnswers) const
{
    if (std::none_of(open_.begin(), open_.end(), [&](const Open& o) {
            return o.station == frame.station() && !asksTheSame(o, frame, request, sameFrameAnswers) && sameShape(o, frame);
        }))
        return std::nullopt;
    return fenceFor(request, frame);
}

bool LateReplies::asksTheSame(const Open& o, const DeviceFrame& frame, RequestId request, bool sameFrameAnswers)
{
    // A request's own tries, unless they were asked before the relay changed (they are
    // another question now).
    if (o.stale) return false;
    if (request != 0 && o.request == request) return true;
    return sameFrameAnswers && o.station == frame.station() && o.command == frame.command()
        && o.parameters == frame.parameters();
}

bool LateReplies::sameShape(const Open& o, const DeviceFrame& frame)
{
    if (o.command != frame.command()) return false;
    if (o.station != frame.station() && frame.command() != DeviceCommand::CmdIdRead) return false;
    const LengthSet b = replyLengths(frame.command(), frame.parameters());
    if (o.lengths.isAny() || b.isAny() || o.lengths.empty() || b.empty()) return true;
    for (std::size_t n = EnvelopeBytes; n <= 255; ++n)
        if (o.lengths.allows(n) && b.allows(n)) return true;
    return false;
}

std::optional<Millis> LateReplies::dueUntil(RequestId request, Millis now) const
{
    // A reply that may still be on its way is waited for: no frame meets it on the wire.
    // The request's own tries are not: it sends again only once its try's time is over.
    std::optional<Millis> until;
    for (const Open& o : open_)
        if (o.request != request || request == 0)
            for (const Try& t : o.tries)
                if (const Millis due = dueUntil(t); due > now) until = std::max(until.value_or(due), due);
    return until;
}

std::optional<Millis> LateReplies::heldUntil(const DeviceFrame& frame, RequestId request, Millis now,
                                             bool sameFrameAnswers) const
{
    // Only a reply on its way that could be taken for its answer holds it up for the
    // caller: another reply's wait is the relay's usual time.
    std::optional<Millis> until;
    for (const Open& o : open_)
        if (!asksTheSame(o, frame, request, sameFrameAnswers) && sameShape(o, frame))
            for (const Try& t : o.tries)
                if (const Millis due = dueUntil(t); due > now) until = std::max(until.value_or(due), due);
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
        return !asksTheSame(o, frame, request, true) && sameShape(o, frame) && o.station == frame.station();
    });
}

void LateReplies::settle(IdNumber station, std::uint64_t order)
{
    for (Open& o : open_) {
        if (o.station != station) continue;
        // A fence before the answered try drew no answer while the relay answered a frame
        // after it: the relay ignores it.
        if (o.fence && std::any_of(o.tries.begin(), o.tries.end(), [order](const Try& t) { return t.order < order; }))
            failedFences_.insert(o.command);
        std::erase_if(o.tries, [order](const Try& t) { return t.order <= order; });
    }
    std::erase_if(open_, [](const Open& o) { return o.tries.empty(); });
}

LateReplies::Take LateReplies::take(std::span<const std::uint8_t> reply, std::optional<Waiting> waiting, Millis at,
                                    std::chrono::nanoseconds byteTime, Seen seen)
{
    const Named named = namedBy(reply);
    const RequestId own = waiting ? waiting->request : 0;
    const auto drop = [this] {
        ++dropped_;
        return Take::Other;
    };

    // Bytes that make no reply say nothing of whose they are, and settle nothing: the try
    // under way reads them as its bad reply while only its own tries are owed.
    if (!named.station) {
        if (!waiting || !waiting->frame || !isOpen(own)) return drop();
        // Where only the request's own tries are owed and the bytes have the shape of its
        // answer or of a refusal, they are the relay's reply to the earliest of them,
        // damaged on the way. (Noise of another shape settles nothing: the reply may still
        // come.)
        const Open* o = openOf(own);
        if (othersOpen(own)) return Take::Bad;
        const bool shaped = reply.size() >= EnvelopeBytes && (reply[1] == AcceptedMark || reply[1] == RefusedMark)
            && (reply[1] == RefusedMark ? reply.size() == EnvelopeBytes : lengthFits(o->lengths, reply.size()));
        if (shaped) settle(o->station, o->tries.front().order);
        return Take::Bad;
    }

    // The tries the reply can answer by what it says, in the order they were written.
    std::vector<Candidate> candidates;
    std::optional<Candidate> earliest;   // of the station, whatever it asked
    for (const Open& o : open_) {
        const bool station = o.station == *named.station;
        if (station)
            for (const Try& t : o.tries)
                if (!earliest || t.order < earliest->order) earliest = Candidate{o.request, t.order};
        if (named.command) {
            if (o.command != *named.command || !lengthFits(o.lengths, reply.size())) continue;
            if (!station && *named.command != DeviceCommand::CmdIdRead) continue;
        } else if (!station) {
            continue;
        }
        const std::uint64_t latest = o.tries.back().order;
        for (const Try& t : o.tries)
            if (!(waiting && o.request == own && t.order == latest && waiting->beganBeforeLatest))
                candidates.push_back({o.request, t.order});
    }
    if (candidates.empty()) {
        // A reply that answers no try by what it says (too long, of another command) is
        // still the relay's answer to the earliest try owed at its station: it settles it,
        // and a try that owns it reads it as its bad reply.
        if (!earliest) return drop();
        const bool mine = waiting && earliest->request == own && onlyOwn(own, *named.station);
        settle(*named.station, earliest->order);
        return mine ? Take::Bad : drop();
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
    // Where a reply was lost the order lags: the reply may be a later try's than the one it
    // settles. The waiting request takes it only when every try it can answer asks what
    // the waiting request asks: its own, or (an accepted answer) rule 4's.
    const auto asksWhatItAsks = [&](const Candidate& c) {
        if (isOwn(c)) return true;
        const Open* o = openOf(c.request);
        return !named.refusal && o && waiting->frame && asksTheSame(*o, *waiting->frame, own, waiting->sameFrameAnswers);
    };
    const bool taken = waiting && asksWhatItAsks(pick)
        && (waiting->probe || std::all_of(candidates.begin(), candidates.end(), asksWhatItAsks));
    // A fence's try hands over an answer of the request it was made for (only its tries
    // can answer it), which the request's own try would have taken.
    const bool forRequest = waiting && waiting->fenceFor != 0 && !named.refusal
        && std::all_of(candidates.begin(), candidates.end(), [&](const Candidate& c) { return c.request == waiting->fenceFor; });
    // A reply that can answer one try only, seen as it came, tells how long the relay
    // takes (Karn's rule): from the frame handed to the line to the reply's last byte,
    // less both on the wire. A reply that may answer several tries shows only the least
    // the relay took: from the latest of them.
    if (seen == Seen::AsItCame) {
        const Candidate& last = candidates.back();
        if (const Open* o = openOf(last.request))
            for (const Try& t : o->tries)
                if (t.order == last.order) {
                    const auto wire = std::chrono::duration_cast<Millis>(byteTime * static_cast<long long>(t.frameBytes + reply.size()));
                    const Millis took = std::max(at - t.handed - wire, Millis{0});
                    if (candidates.size() == 1) times_.sample(took, at);
                    else times_.tookAtLeast(took, at);
                }
    }
    settle(*named.station, pick.order);
    if (forRequest) return Take::ForRequest;
    return taken ? Take::Own : drop();
}

} // namespace relaylink

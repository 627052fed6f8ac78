#include "relaylink/LateReplies.h"

#include <algorithm>

namespace relaylink {

namespace {

// Who a reply says it is from: its station (an answer or a refusal with a good checksum)
// and, for an answer with known letters, the command it echoes.
struct Named {
    std::optional<IdNumber> station;
    std::optional<DeviceCommand> command;
};

Named namedBy(std::span<const std::uint8_t> reply)
{
    Named n;
    if (reply.size() < EnvelopeBytes || !checksumMatches(reply)) return n;
    if (reply[1] != AcceptedMark && reply[1] != RefusedMark) return n;
    n.station = IdNumber::fromDigits(static_cast<char>(reply[2]), static_cast<char>(reply[3]));
    if (n.station && reply[1] == AcceptedMark)
        n.command = commandOfLetters(static_cast<char>(reply[5]), static_cast<char>(reply[6]));
    return n;
}

} // namespace

bool LateReplies::toldApart(const Open& a, const DeviceFrame& frame)
{
    const LengthSet b = replyLengths(frame.command(), frame.parameters());
    if (a.lengths.isAny() || b.isAny() || a.lengths.empty() || b.empty()) return false;
    for (std::size_t n = EnvelopeBytes; n <= 255; ++n)
        if (a.lengths.allows(n) && b.allows(n)) return false;
    return true;
}

void LateReplies::wrote(RequestId request, const DeviceFrame& frame, Millis at)
{
    const IdNumber station = frame.station();
    const DeviceCommand command = frame.command();
    const Millis closes = at + LateReplyLimit + ReplyInFlight;
    const auto it = std::find_if(open_.begin(), open_.end(), [&](const Open& o) { return o.request == request; });
    if (it != open_.end() && request != 0) {
        it->closes = closes;
        ++it->owed;
        return;
    }
    open_.push_back({request, station, command, std::string(frame.parameters()), replyLengths(command, frame.parameters()),
                     closes, 1});
}

void LateReplies::expire(Millis now)
{
    std::erase_if(open_, [now](const Open& o) { return o.closes <= now; });
}

bool LateReplies::isOpen(RequestId request) const
{
    return std::any_of(open_.begin(), open_.end(), [request](const Open& o) { return o.request == request; });
}

bool LateReplies::owesEarlier(RequestId request) const
{
    return std::any_of(open_.begin(), open_.end(), [request](const Open& o) { return o.request == request && o.owed > 1; });
}

bool LateReplies::othersOpen(RequestId request) const
{
    return std::any_of(open_.begin(), open_.end(), [request](const Open& o) { return o.request != request; });
}

bool LateReplies::otherOpen(const DeviceFrame& frame, RequestId request) const
{
    return heldUntil(frame, request).has_value();
}

std::optional<Millis> LateReplies::heldUntil(const DeviceFrame& frame, RequestId request, bool sameFrameAnswers) const
{
    std::optional<Millis> until;
    for (const Open& o : open_)
        if (o.command == frame.command() && o.station == frame.station() && (request == 0 || o.request != request)
            && !toldApart(o, frame) && !(sameFrameAnswers && o.parameters == frame.parameters()))
            until = std::max(until.value_or(o.closes), o.closes);
    return until;
}

std::optional<Millis> LateReplies::heldUntil(DeviceCommand command) const
{
    std::optional<Millis> until;
    for (const Open& o : open_)
        if (o.command == command) until = std::max(until.value_or(o.closes), o.closes);
    return until;
}

void LateReplies::settle(std::deque<Open>::iterator entry)
{
    if (--entry->owed <= 0) open_.erase(entry);
}

bool LateReplies::takeLate(std::span<const std::uint8_t> reply, std::optional<Waiting> waiting)
{
    const Named named = namedBy(reply);
    const DeviceFrame* frame = waiting ? waiting->frame : nullptr;
    const RequestId own = waiting ? waiting->request : 0;
    const auto ownEntry = [&] {
        return std::find_if(open_.begin(), open_.end(), [&](const Open& o) { return own != 0 && o.request == own; });
    };
    if (named.command) {
        // An answer: it answers the waiting request when it names its station and
        // command (any of its tries: they are one request). A station search's try, which
        // does not wait for earlier requests, may meet one of theirs: see
        // ReplyTry::uncertain.
        // An answer whose length only another request's answer can have is that one's.
        const auto other = std::find_if(open_.begin(), open_.end(), [&](const Open& o) {
            return o.station == *named.station && o.command == *named.command && o.request != own
                && !o.lengths.isAny() && o.lengths.allows(reply.size());
        });
        const bool notOwnLength = frame && other != open_.end() && toldApart(*other, *frame);
        // The station read's answer names the relay's own number, whatever the frame's.
        const bool stationOk = frame && (*named.station == frame->station() || *named.command == DeviceCommand::CmdIdRead);
        if (stationOk && *named.command == frame->command() && !notOwnLength) {
            if (const auto it = ownEntry(); it != open_.end()) settle(it);
            return false;
        }
        // Else it is the late reply of the earliest request it can belong to, or of none.
        const auto late = notOwnLength ? other : std::find_if(open_.begin(), open_.end(), [&](const Open& o) {
            return (o.station == *named.station || o.command == DeviceCommand::CmdIdRead) && o.command == *named.command
                && (o.lengths.isAny() || o.lengths.empty() || o.lengths.allows(reply.size()));
        });
        if (late != open_.end()) settle(late);
        ++dropped_;
        return true;
    }
    if (named.station) {
        // A refusal names only its station: it is the frame's under way to that station
        // (the line's timing alone tells a late refusal of an earlier request from it,
        // see ReplyTry). With no frame under way to its station, it closes a reply owed
        // by the earliest request to that station.
        if (frame && *named.station == frame->station()) {
            if (const auto it = ownEntry(); it != open_.end()) settle(it);
            return false;
        }
        const auto earlier = std::find_if(open_.begin(), open_.end(), [&](const Open& o) {
            return o.station == *named.station && o.request != own;
        });
        if (earlier != open_.end()) settle(earlier);
        ++dropped_;
        return true;
    }
    // A damaged reply says nothing of whose it is: it is the frame's under way (a bad
    // reply, which is tried again); with none under way it is dropped, closing nothing.
    if (frame) {
        if (const auto it = ownEntry(); it != open_.end()) settle(it);
        return false;
    }
    ++dropped_;
    return true;
}

} // namespace relaylink

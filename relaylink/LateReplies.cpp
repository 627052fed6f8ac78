#include "relaylink/LateReplies.h"

#include "relaylink/DeviceFrame.h"

#include <algorithm>

namespace relaylink {

namespace {

// The command an answer echoes: a whole '#' reply with a good checksum and known letters.
std::optional<DeviceCommand> answerEcho(std::span<const std::uint8_t> reply)
{
    if (reply.size() < EnvelopeBytes || reply[1] != AcceptedMark || !checksumMatches(reply)) return std::nullopt;
    return commandOfLetters(static_cast<char>(reply[5]), static_cast<char>(reply[6]));
}

} // namespace

void LateReplies::open(DeviceCommand command, Millis writtenAt) { open_.push_back({command, writtenAt + LateReplyLimit}); }

void LateReplies::expire(Millis now)
{
    std::erase_if(open_, [now](const Open& o) { return o.closes <= now; });
}

bool LateReplies::isOpen(DeviceCommand command) const
{
    return std::any_of(open_.begin(), open_.end(), [command](const Open& o) { return o.command == command; });
}

std::optional<Millis> LateReplies::heldUntil(DeviceCommand command) const
{
    std::optional<Millis> until;
    for (const Open& o : open_)
        if (o.command == command) until = std::max(until.value_or(o.closes), o.closes);
    return until;
}

bool LateReplies::takeLate(std::span<const std::uint8_t> reply, std::optional<DeviceCommand> waiting)
{
    if (open_.empty()) return !waiting;   // with no frame waiting, a stray reply
    if (const std::optional<DeviceCommand> echo = answerEcho(reply)) {
        const auto late = std::find_if(open_.begin(), open_.end(), [&](const Open& o) { return o.command == *echo; });
        if (late != open_.end()) {
            // The relay answers in order: the open frames before it were never answered.
            open_.erase(open_.begin(), late + 1);
            ++dropped_;
            return true;
        }
        if (waiting && *echo == *waiting) {
            open_.clear();
            return false;
        }
        ++dropped_;   // an answer to no frame written
        return true;
    }
    // A refusal or a damaged reply names no command: the earliest open frame's.
    open_.pop_front();
    ++dropped_;
    return true;
}

} // namespace relaylink

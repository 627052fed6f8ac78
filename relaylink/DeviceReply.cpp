/*
 * Finds a reply in received bytes, judges it and gives access to its content. parse takes the span
 * that cut finds, copies it and sets one status; data, at and errorCode then answer by that
 * status, so a bad reply yields no content. build and buildRefusal make the relay's side with the
 * same envelope code as frames.
 */
#include "relaylink/DeviceReply.h"

#include <algorithm>
#include <stdexcept>

namespace relaylink {

std::string_view replyStatusName(ReplyStatus status)
{
    switch (status) {
    case ReplyStatus::Accepted: return "accepted";
    case ReplyStatus::Refused: return "refused";
    case ReplyStatus::Incomplete: return "incomplete";
    case ReplyStatus::TooShort: return "too short";
    case ReplyStatus::BadChecksum: return "bad checksum";
    case ReplyStatus::NotAReply: return "not a reply";
    case ReplyStatus::WrongCommand: return "wrong command";
    case ReplyStatus::WrongLength: return "wrong length";
    }
    return "?";
}

std::optional<std::span<const std::uint8_t>> DeviceReply::cut(std::span<const std::uint8_t> received)
{
    // A reply begins at its STX: an STX before it began a reply that never ended (a
    // reply cut short, noise), and an ETX with no STX before it ended one whose head was
    // not read.
    std::optional<std::size_t> stx;
    // In ETX, STX, 'x', STX, 'y', ETX the first ETX is passed over and the second STX replaces the
    // first, so the last three bytes are returned. The span points into the caller's buffer.
    for (std::size_t i = 0; i < received.size(); ++i) {
        if (received[i] == STX) stx = i;
        else if (received[i] == ETX && stx) return received.subspan(*stx, i - *stx + 1);
    }
    return std::nullopt;
}

DeviceReply DeviceReply::parse(std::span<const std::uint8_t> received, DeviceCommand command,
                               std::string_view parameters)
{
    // Parameters of an unknown kind give an empty set: an otherwise good reply then ends as
    // WrongLength, while a refusal is still seen as one.
    return parse(received, command, replyLengths(command, parameters));
}

DeviceReply DeviceReply::parse(std::span<const std::uint8_t> received, DeviceCommand command,
                               const LengthSet& lengths)
{
    DeviceReply r;
    const auto reply = cut(received);
    // The default status is Incomplete, with no bytes.
    if (!reply) return r;
    // Copied before the checks, so a bad reply can still be shown through bytes().
    r.bytes_.assign(reply->begin(), reply->end());
    const Bytes& b = r.bytes_;
    // The order matters. The size test guards the fixed positions read after it, and the checksum
    // comes before any byte is believed. A refusal is taken before the letters are compared,
    // because its byte 5 holds the code and not a command letter.
    if (b.size() < EnvelopeBytes) r.status_ = ReplyStatus::TooShort;
    else if (!checksumMatches(b)) r.status_ = ReplyStatus::BadChecksum;
    else if (b[1] == RefusedMark) r.status_ = ReplyStatus::Refused;
    else if (b[1] != AcceptedMark) r.status_ = ReplyStatus::NotAReply;
    else if (const auto letters = commandLetters(command);
             b[5] != static_cast<std::uint8_t>(letters[0]) || b[6] != static_cast<std::uint8_t>(letters[1]))
        r.status_ = ReplyStatus::WrongCommand;
    else if (!lengths.allows(b.size())) r.status_ = ReplyStatus::WrongLength;
    else r.status_ = ReplyStatus::Accepted;
    return r;
}

std::string_view DeviceReply::data() const
{
    if (!accepted()) return {};
    // The view lasts only as long as this reply and its bytes.
    return {reinterpret_cast<const char*>(bytes_.data()) + FirstParameterByte,
            bytes_.size() - EnvelopeBytes};
}

char DeviceReply::at(std::size_t index) const
{
    // The index counts from STX, so the data begins at 7, and the checksum digits and ETX are out
    // of reach: a 16-byte reply allows 0 to 12.
    if (!accepted() || index >= bytes_.size() - 3)
        throw std::out_of_range("reply byte out of range");
    return static_cast<char>(bytes_[index]);
}

Bytes DeviceReply::build(IdNumber station, DeviceCommand command, std::string_view data)
{
    const std::string_view letters = commandLetters(command);
    // Echoes the command's letters, which parse demands of an accepted reply.
    return assembleEnvelope(AcceptedMark, station, letters[0], letters[1], data);
}

Bytes DeviceReply::buildRefusal(IdNumber station, char code)
{
    // Byte 6 is examined by neither program; the relay puts '0' there.
    return assembleEnvelope(RefusedMark, station, code, '0', {});
}

} // namespace relaylink

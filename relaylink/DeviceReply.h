#pragma once
// A reply of the relay: the frame envelope with '#' (accepted, data from byte 7) or '%'
// (refused, the refusal code at byte 5) in byte 1.
//
// A reply is cut from an STX to the first ETX after it, with no other STX between: what
// comes before its STX (the tail of a reply read in part, noise, a false head) is none. It is used only when it
// holds at least the envelope, its two checksum digits (upper case) match, and, when
// accepted, bytes 5 and 6 echo the command of the frame and its length is one the
// command's reply can have. Anything else is a bad reply: the exchange sends again and
// never reads data from it.
#include "relaylink/DeviceFrame.h"

#include <span>
#include <string_view>

namespace relaylink {

enum class ReplyStatus {
    Accepted,
    Refused,
    Incomplete,     // no STX, or no ETX after it
    TooShort,       // fewer bytes than the envelope
    BadChecksum,    // digits differ from the sum, or are lower case
    NotAReply,      // byte 1 neither '#' nor '%'
    WrongCommand,   // bytes 5 and 6 do not echo the frame's command
    WrongLength,    // not a length the command's reply can have
};

std::string_view replyStatusName(ReplyStatus status);

class DeviceReply {
public:
    DeviceReply() = default;

    ReplyStatus status() const { return status_; }
    bool accepted() const { return status_ == ReplyStatus::Accepted; }
    bool refused() const { return status_ == ReplyStatus::Refused; }
    // A reply that must not be used (neither accepted nor refused).
    bool bad() const { return !accepted() && !refused(); }

    // The reply from STX through ETX; empty when none was found.
    std::span<const std::uint8_t> bytes() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }
    // Data of an accepted reply: bytes 7 .. length-4; empty otherwise.
    std::string_view data() const;
    // Byte `index` of an accepted reply as a character (index checked against the data:
    // an index outside the reply is a program error and throws std::out_of_range).
    char at(std::size_t index) const;
    // Refusal code (byte 5) of a refused reply; '\0' otherwise.
    char errorCode() const { return refused() ? static_cast<char>(bytes_[5]) : '\0'; }

    // Cuts and checks a reply from received bytes, for a frame of `command` with
    // `parameters` (which select the reply's length). The bytes are copied.
    static DeviceReply parse(std::span<const std::uint8_t> received, DeviceCommand command,
                             std::string_view parameters);
    static DeviceReply parse(std::span<const std::uint8_t> received, const DeviceFrame& frame)
    {
        return parse(received, frame.command(), frame.parameters());
    }
    // The same with the allowed lengths given by the caller (Dorvik's block read decides
    // them from the reply itself).
    static DeviceReply parse(std::span<const std::uint8_t> received, DeviceCommand command,
                             const LengthSet& lengths);

    // Where the first whole STX .. ETX reply lies in `received` (its STX the last before
    // its ETX); nullopt when none is complete.
    static std::optional<std::span<const std::uint8_t>> cut(std::span<const std::uint8_t> received);

    // A reply as the relay builds it: accepted with data, or refused with a code.
    static Bytes build(IdNumber station, DeviceCommand command, std::string_view data);
    static Bytes buildRefusal(IdNumber station, char code);

private:
    ReplyStatus status_ = ReplyStatus::Incomplete;
    Bytes bytes_;
};

} // namespace relaylink

#pragma once
// The relay frame envelope: STX, '?', two station digits, '1', two command letters,
// the parameter characters, two upper-case hex checksum digits and ETX. The checksum is
// the low 8 bits of the sum of every byte from STX through the last parameter.
#include "relaylink/DeviceCommand.h"
#include "relaylink/IdNumber.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace relaylink {

constexpr std::uint8_t STX = 0x02;
constexpr std::uint8_t ETX = 0x03;
constexpr std::uint8_t FrameMark = '?';
constexpr std::uint8_t AcceptedMark = '#';
constexpr std::uint8_t RefusedMark = '%';
constexpr std::uint8_t AddressTail = '1';       // byte 4 of every frame of both programs
constexpr std::size_t EnvelopeBytes = 10;       // a frame or reply without parameters or data
constexpr std::size_t FirstParameterByte = 7;   // parameters of a frame, data of a reply

using Bytes = std::vector<std::uint8_t>;

// '0'..'9', 'A'..'F' for 0..15.
constexpr char hexDigit(int nibble)
{
    return static_cast<char>(nibble < 10 ? '0' + nibble : 'A' + nibble - 10);
}

// Whether a parameter or data byte can travel inside a frame or reply: STX and ETX
// mark a frame's ends and would cut it.
constexpr bool frameCanCarry(std::uint8_t byte) { return byte != STX && byte != ETX; }

// Low 8 bits of the sum of the bytes.
std::uint8_t byteSum(std::span<const std::uint8_t> bytes);

// Writes the checksum of bytes 0 .. length-4 at length-3 and length-2 and ETX at
// length-1 (a buffer of at least 4 bytes).
void finishFrame(std::span<std::uint8_t> frame);

// True when bytes length-3 and length-2 are the upper-case checksum of bytes
// 0 .. length-4. Lower-case digits fail.
bool checksumMatches(std::span<const std::uint8_t> frameOrReply);

// STX, mark, the station digits, '1', the two letters, the body, checksum and ETX: the
// envelope shared by frames ('?'), accepted replies ('#') and refusals ('%').
Bytes assembleEnvelope(std::uint8_t mark, IdNumber station, char first, char second,
                       std::string_view body);

// One frame from the PC to the relay.
class DeviceFrame {
public:
    DeviceFrame(IdNumber station, DeviceCommand command, std::string_view parameters);

    DeviceCommand command() const { return command_; }
    IdNumber station() const { return station_; }
    std::span<const std::uint8_t> bytes() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }
    // Bytes 7 .. length-4 as characters.
    std::string_view parameters() const;

private:
    DeviceCommand command_;
    IdNumber station_;
    Bytes bytes_;
};

// What the relay side makes of received bytes that end in ETX.
struct ReceivedFrame {
    enum class Problem { None, Envelope, Checksum, UnknownCommand, Length };
    Problem problem = Problem::None;
    std::optional<IdNumber> station;    // set whenever bytes 2 and 3 are digits
    std::optional<DeviceCommand> command;
    std::string parameters;
};
ReceivedFrame checkReceivedFrame(std::span<const std::uint8_t> frame);

// The bytes as text for test messages and recordings: printable characters as they are,
// STX as "<STX>", ETX as "<ETX>", others as "<xx>".
std::string printableBytes(std::span<const std::uint8_t> bytes);

} // namespace relaylink

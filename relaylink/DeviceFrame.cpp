/*
 * Builds the envelope around parameters or data and checks it on bytes that came in. DeviceFrame
 * gets its letters from the command table and hands them to assembleEnvelope, which lays out the
 * bytes and lets finishFrame close them. checkReceivedFrame goes the other way, from bytes to
 * station, command and parameters. Both directions use byteSum and hexDigit, so they agree on the
 * checksum.
 */
#include "relaylink/DeviceFrame.h"

#include <cstdio>
#include <stdexcept>

namespace relaylink {

std::uint8_t byteSum(std::span<const std::uint8_t> bytes)
{
    unsigned sum = 0;
    for (std::uint8_t b : bytes) sum += b;
    return static_cast<std::uint8_t>(sum & 0xFF);
}

void finishFrame(std::span<std::uint8_t> frame)
{
    // Four bytes are one to sum, two digits and ETX. With fewer than three, n - 3 would wrap round
    // to a huge size.
    if (frame.size() < 4) throw std::length_error("frame too short for a checksum");
    const std::size_t n = frame.size();
    // For STX, "?011MR" the sum is 370; its low 8 bits are 114, or 0x72, so the digits are '7' and
    // '2'.
    const std::uint8_t sum = byteSum(frame.first(n - 3));
    frame[n - 3] = static_cast<std::uint8_t>(hexDigit(sum >> 4));
    frame[n - 2] = static_cast<std::uint8_t>(hexDigit(sum & 0x0F));
    frame[n - 1] = ETX;
}

bool checksumMatches(std::span<const std::uint8_t> bytes)
{
    // Received bytes can have any length, so a short run is a mismatch here and not an exception.
    // The last byte is not looked at; that it is ETX is for the caller to establish.
    if (bytes.size() < 4) return false;
    const std::size_t n = bytes.size();
    const std::uint8_t sum = byteSum(bytes.first(n - 3));
    return bytes[n - 3] == static_cast<std::uint8_t>(hexDigit(sum >> 4))
        && bytes[n - 2] == static_cast<std::uint8_t>(hexDigit(sum & 0x0F));
}

Bytes assembleEnvelope(std::uint8_t mark, IdNumber station, char first, char second,
                       std::string_view body)
{
    Bytes b;
    b.reserve(EnvelopeBytes + body.size());
    b.push_back(STX);
    b.push_back(mark);
    b.push_back(static_cast<std::uint8_t>(station.tens()));
    b.push_back(static_cast<std::uint8_t>(station.units()));
    b.push_back(AddressTail);
    b.push_back(static_cast<std::uint8_t>(first));
    b.push_back(static_cast<std::uint8_t>(second));
    for (char c : body) b.push_back(static_cast<std::uint8_t>(c));
    // Makes room for the two digits and ETX, which finishFrame writes over.
    b.resize(b.size() + 3);
    finishFrame(b);
    return b;
}

DeviceFrame::DeviceFrame(IdNumber station, DeviceCommand command, std::string_view parameters)
    : command_(command), station_(station)
{
    const std::string_view letters = commandLetters(command);
    bytes_ = assembleEnvelope(FrameMark, station, letters[0], letters[1], parameters);
}

std::string_view DeviceFrame::parameters() const
{
    // The view points into bytes_ and must not outlive the frame. The subtraction cannot wrap, as
    // assembleEnvelope adds the ten envelope bytes to any body.
    return {reinterpret_cast<const char*>(bytes_.data()) + FirstParameterByte,
            bytes_.size() - EnvelopeBytes};
}

ReceivedFrame checkReceivedFrame(std::span<const std::uint8_t> f)
{
    ReceivedFrame r;
    using P = ReceivedFrame::Problem;
    // The size is tested first, so the fixed positions read here and below exist.
    if (f.size() < EnvelopeBytes || f[0] != STX || f[1] != FrameMark || f[4] != AddressTail
        || f.back() != ETX) {
        r.problem = P::Envelope;
        return r;
    }
    // Set before the checksum is tested, so a frame with a bad checksum still names its station.
    r.station = IdNumber::fromDigits(static_cast<char>(f[2]), static_cast<char>(f[3]));
    if (!r.station) {
        r.problem = P::Envelope;
        return r;
    }
    if (!checksumMatches(f)) {
        r.problem = P::Checksum;
        return r;
    }
    r.command = commandOfLetters(static_cast<char>(f[5]), static_cast<char>(f[6]));
    if (!r.command) {
        r.problem = P::UnknownCommand;
        return r;
    }
    r.parameters.assign(reinterpret_cast<const char*>(f.data()) + FirstParameterByte,
                        f.size() - EnvelopeBytes);
    // The allowed lengths depend on command and parameters, so this test comes last; both stay set
    // when it fails.
    if (!frameLengths(*r.command, r.parameters).allows(f.size())) r.problem = P::Length;
    return r;
}

std::string printableBytes(std::span<const std::uint8_t> bytes)
{
    std::string out;
    for (std::uint8_t b : bytes) {
        if (b == STX) out += "<STX>";
        else if (b == ETX) out += "<ETX>";
        else if (b >= 0x20 && b < 0x7F) out += static_cast<char>(b);
        else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02X>", b);
            out += hex;
        }
    }
    return out;
}

} // namespace relaylink

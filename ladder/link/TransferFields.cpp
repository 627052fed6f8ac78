#include "ladder/link/TransferFields.h"

#include "ladder/program/Operands.h"
#include "ladder/program/ProgramTables.h"
#include "relaylink/DeviceFrame.h"

namespace selvan {

namespace {

constexpr int FirstTextPos = static_cast<int>(relaylink::FirstParameterByte);

DetailText at(int pos) { return DetailText::value(pos); }

DetailText field(int what) { return DetailText::text(what); }

} // namespace

TransferCheck CheckFrameCharacters(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        if (!relaylink::frameCanCarry(c))
            return {DetailText::text(DetailId::ControlCharacter,
                                     {at(FirstTextPos + static_cast<int>(i)), DetailText::value(c)})};
    }
    return {};
}

FieldWriter::FieldWriter(std::size_t frameLength) : text_(frameLength - relaylink::EnvelopeBytes, '0') {}

char& FieldWriter::at(int pos) { return text_.at(static_cast<std::size_t>(pos - FirstTextPos)); }

void FieldWriter::raw(int pos, std::uint8_t byte)
{
    // A zero byte stands for an empty cell; the line carries printable characters only.
    at(pos) = byte == 0 ? ' ' : static_cast<char>(byte);
}

void FieldWriter::digit(int pos, int value) { at(pos) = static_cast<char>('0' + value); }

void FieldWriter::bcd(int pos, std::uint8_t byte)
{
    digit(pos, byte >> 4);
    digit(pos + 1, byte & 0x0F);
}

void FieldWriter::blanks(int first, int last)
{
    for (int p = first; p <= last; ++p) at(p) = ' ';
}

void FieldWriter::refText(int pos, int last, std::uint8_t refByte)
{
    const int high = refByte >> 4;
    at(pos) = high == 0xA ? 'A' : high == 0xC ? 'C' : 'T';
    at(pos + 1) = '0';
    at(pos + 2) = relaylink::hexDigit(refByte & 0x0F);
    blanks(pos + 3, last);
}

void FieldWriter::valueField(int pos, int last, std::span<const std::uint8_t> bytes, bool leadingZero)
{
    if (isRefByte(bytes.front())) {
        refText(pos, last, bytes.front());
        return;
    }
    if (leadingZero) at(pos++) = '0';
    for (std::uint8_t b : bytes) {
        bcd(pos, b);
        pos += 2;
    }
}

void FieldReader::fail(DetailText problem)
{
    if (problem_.empty()) problem_ = std::move(problem);
}

bool FieldReader::inRange(int pos)
{
    const int i = pos - FirstTextPos;
    if (i >= 0 && static_cast<std::size_t>(i) < text_.size()) return true;
    fail(DetailText::text(DetailId::ByteMissing, {at(pos)}));
    return false;
}

std::uint8_t FieldReader::raw(int pos)
{
    return inRange(pos) ? static_cast<std::uint8_t>(text_[static_cast<std::size_t>(pos - FirstTextPos)]) : 0;
}

bool FieldReader::isDigit(int pos) const
{
    const int i = pos - FirstTextPos;
    if (i < 0 || static_cast<std::size_t>(i) >= text_.size()) return false;
    const char c = text_[static_cast<std::size_t>(i)];
    return c >= '0' && c <= '9';
}

int FieldReader::digit(int pos, int min, int max, int what)
{
    const std::uint8_t c = raw(pos);
    const int v = c - '0';
    if (c < '0' || c > '9' || v < min || v > max) {
        fail(DetailText::text(DetailId::FieldOutOfRange, {field(what), at(pos)}));
        return min;
    }
    return v;
}

std::uint8_t FieldReader::bcd(int pos)
{
    const int high = digit(pos, 0, 9, DetailId::BcdDigit);
    const int low = digit(pos + 1, 0, 9, DetailId::BcdDigit);
    return static_cast<std::uint8_t>(high * 16 + low);
}

std::uint8_t FieldReader::refText(int pos)
{
    const char letter = static_cast<char>(raw(pos));
    const char zero = static_cast<char>(raw(pos + 1));
    const auto number = hexDigitValue(raw(pos + 2));
    const int high = letter == 'A' ? 0xA : letter == 'T' ? 0xB : letter == 'C' ? 0xC : 0;
    const int max = letter == 'A' ? 8 : 15;
    if (high == 0 || zero != '0' || !number || *number < 1 || *number > max) {
        fail(DetailText::text(DetailId::NoReference, {at(pos)}));
        return 0;
    }
    return static_cast<std::uint8_t>(high * 16 + *number);
}

void FieldReader::operand(int pos, int gap, std::string_view letters, bool blankAllowed, int what)
{
    const char letter = static_cast<char>(raw(pos));
    const std::uint8_t number = raw(pos + gap);
    if (blankAllowed && letter == ' ' && number == ' ') return;
    if (letters.find(letter) == std::string_view::npos || !operandNumber(letter, number))
        fail(DetailText::text(DetailId::NoOperand, {field(what), at(pos)}));
}

} // namespace selvan

namespace selvan {

void FieldReader::compareSource(int letterPos, int numberPos, const char* name)
{
    const char letter = static_cast<char>(raw(letterPos));
    const auto number = hexDigitValue(raw(numberPos));
    const int max = letter == 'A' ? 8 : (letter == 'T' || letter == 'C') ? 15 : 0;
    if (!number || *number < 1 || *number > max)
        fail(DetailText::text(DetailId::NoCompareSource, {DetailText::value(name), at(letterPos)}));
}

} // namespace selvan

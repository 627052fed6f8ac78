/*
 * Converts between the bytes of block parameter records and the list indexes, names and counts
 * they stand for. Analog, timer and counter items share one index order, so the reference, name
 * and comparator functions must keep the same offsets: 8 before the timers and 23 before the
 * counters. The functions that take a `repaired` flag set it but do not clear it themselves, so
 * the caller has to start it at false.
 */
#include "ladder/program/ParamCodes.h"

#include "ladder/program/Operands.h"

#include <algorithm>

namespace selvan {

int InRangeOr(int v, int lo, int hi, int fallback, bool& repaired)
{
    if (v >= lo && v <= hi) return v;
    repaired = true;
    return fallback;
}

std::string ReferenceName(int index)
{
    if (index >= 1 && index <= 8) return std::string{'A', static_cast<char>('0' + index)};
    if (index >= 9 && index <= 23) return std::string{'T', numberCharacter(index - 8)};
    if (index >= 24 && index <= 38) return std::string{'C', numberCharacter(index - 23)};
    return "N";
}

std::uint8_t RefByteOfIndex(int index)
{
    if (index >= 1 && index <= 8) return static_cast<std::uint8_t>(0xA0 + index);
    // The base constants have the list offset folded in: index 9 gives 0xA8 + 9 = 0xB1, and index
    // 24 gives 0xA9 + 24 = 0xC1.
    if (index >= 9 && index <= 23) return static_cast<std::uint8_t>(0xA8 + index);
    if (index >= 24 && index <= 38) return static_cast<std::uint8_t>(0xA9 + index);
    return 0;
}

// The high nibble picks the kind and the low nibble the number, so 0xB3 gives 3 + 8 = 11, which is
// T3. Bytes such as 0xA9, 0xB0 and 0xD1 name nothing and fall out of the switch to be reported.
int ReferenceIndexOfByte(std::uint8_t b, bool& repaired)
{
    if (!IsReferenceByte(b)) return 0;
    const int low = b & 0x0F;
    switch (b >> 4) {
    case 0xA:
        if (low >= 1 && low <= 8) return low;
        break;
    case 0xB:
        if (low >= 1) return low + 8;
        break;
    case 0xC:
        if (low >= 1) return low + 23;
        break;
    default:
        break;
    }
    repaired = true;
    return 0;
}

// An empty field reads as the constant 0. Only the first byte is tested for a reference; otherwise
// each byte adds two decimal digits, so 0x12 0x34 gives 12 * 100 + 34 = 1234.
ParamValue DecodeBcdValue(std::span<const std::uint8_t> bytes, bool& repaired)
{
    ParamValue v;
    if (bytes.empty()) return v;
    if (IsReferenceByte(bytes.front())) {
        v.Ref = ReferenceIndexOfByte(bytes.front(), repaired);
        return v;
    }
    for (const std::uint8_t b : bytes) v.Count = v.Count * 100 + FromBcd(b, repaired);
    return v;
}

void EncodeBcdValue(const ParamValue& value, const RecordValueRef& bytes)
{
    std::array<std::uint8_t, 3> out{};
    // The bytes are built in a local buffer because the other overload writes through plain
    // pointers, while a RecordValueRef takes its value through assign.
    std::array<std::uint8_t*, 3> at{&out[0], &out[1], &out[2]};
    if (bytes.size() == 2) EncodeBcdValue(value, {at[0], at[1]});
    else EncodeBcdValue(value, {at[0], at[1], at[2]});
    bytes.assign(std::span<const std::uint8_t>(out.data(), bytes.size()));
}

void EncodeBcdValue(const ParamValue& value, std::initializer_list<std::uint8_t*> bytes)
{
    if (value.Ref != 0) {
        bool first = true;
        for (std::uint8_t* b : bytes) {
            *b = first ? RefByteOfIndex(value.Ref) : 0;
            first = false;
        }
        return;
    }
    // The divisor starts at the weight of the first byte: two bytes give 100, so 1234 is written
    // as 12 and then 34. A negative count is written as 0.
    int divisor = 1;
    for (std::size_t i = 1; i < bytes.size(); ++i) divisor *= 100;
    int count = std::max(value.Count, 0);
    for (std::uint8_t* b : bytes) {
        *b = ToBcd(std::min(count / divisor, 99));
        count %= divisor;
        divisor /= 100;
    }
}

int OperandIndexOfByte(std::uint8_t b)
{
    // The index values 0..17 lie below the character codes of the letters, so the two forms cannot
    // be confused: 'q' and 11 both give 11.
    if (b < OperandLetterCount) return b;
    const auto i = OperandLetters.find(static_cast<char>(b));
    return i == std::string_view::npos ? 0 : static_cast<int>(i);
}

bool IsOperandByte(std::uint8_t b)
{
    return b < OperandLetterCount || OperandLetters.find(static_cast<char>(b)) != std::string_view::npos;
}

char OperandLetterOfIndex(int index)
{
    if (index < 0 || index >= OperandLetterCount) return 'I';
    return OperandLetters[static_cast<std::size_t>(index)];
}

std::string OperandNumberCharacters(char letter, bool highSpeed)
{
    const bool input = letter == 'I' || letter == 'i';
    if (highSpeed && input) return "12";
    std::string chars;
    const int max = operandMaxNumber(letter);
    for (int n = 1; n <= max; ++n) chars += numberCharacter(n);
    return chars;
}

bool IsOperandNumberCharacter(char letter, char c, bool highSpeed)
{
    return c != '\0' && OperandNumberCharacters(letter, highSpeed).find(c) != std::string::npos;
}

std::string CompareOperandName(int index)
{
    if (index < 1 || index > CompareOperandCount) index = 1;
    return ReferenceName(index);
}

CompareOperandBytes CompareOperandBytesOf(int index)
{
    if (index >= 9 && index <= 23) return {numberCharacter(index - 8), 'T'};
    if (index >= 24 && index <= 38) return {numberCharacter(index - 23), 'C'};
    if (index < 1 || index > 8) index = 1;
    return {static_cast<char>('0' + index), 'A'};
}

int CompareOperandIndexOf(std::uint8_t number, std::uint8_t letter, int fallback, bool& repaired)
{
    // A wrong letter alone does not bring in the fallback: 'Z' with '5' gives index 5, while 'A'
    // with '9' gives the fallback.
    if (letter != 'A' && letter != 'T' && letter != 'C') repaired = true;
    const auto v = hexDigitValue(number);
    const int max = (letter == 'T' || letter == 'C') ? 15 : 8;
    if (!v || *v < 1 || *v > max) {
        repaired = true;
        return fallback;
    }
    if (letter == 'T') return *v + 8;
    if (letter == 'C') return *v + 23;
    return *v;
}

std::array<std::string_view, 7> WeekdayNames(int language)
{
    switch (language) {
    case 1: return {"DI", "LU", "MA", "ME", "JE", "VE", "SA"};
    case 2: return {"DO", "LU", "MA", "MI", "JU", "VI", "SA"};
    case 3: return {"DO", "LU", "MA", "ME", "GI", "VE", "SA"};
    case 4: return {"SO", "MO", "DI", "MI", "DO", "FR", "SA"};
    case 5: return {"DO", "SG", "TE", "QA", "QI", "SX", "SA"};
    default: return {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    }
}

int WeekdayCodeOfIndex(int index) { return (index >= 1 && index <= 6) ? index : 7; }

int WeekdayIndexOfCode(int code) { return (code >= 1 && code <= 6) ? code : 0; }

} // namespace selvan

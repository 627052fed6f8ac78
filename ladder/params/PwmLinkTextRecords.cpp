/*
 * Converts the packed bytes of PWM, link and text-display records to values and back. The decoders
 * replace content that is out of range with a usable value and set `repaired`; no code here resets
 * the flag, so one flag can collect the result of several calls and the caller has to clear it
 * first. The encoders bring numbers into range before packing them.
 */
#include "ladder/params/PwmLinkTextRecords.h"

#include "ladder/params/ParamCodes.h"
#include "ladder/program/Operands.h"

#include <algorithm>

namespace selvan {

namespace {
// A step takes six bytes from byte 2 on, three for the period and three for the pulse width, so
// step 3 starts at byte 14. The selectors follow from byte 50, two bytes each.
constexpr std::size_t stepOffset(int step) { return static_cast<std::size_t>(2 + 6 * (step - 1)); }
constexpr std::size_t selectorOffset(int selector) { return static_cast<std::size_t>(50 + 2 * (selector - 1)); }
int clampStep(int step) { return std::clamp(step, 1, PwmStepCount); }
int clampSelector(int selector) { return std::clamp(selector, 1, PwmSelectorCount); }

int decodeTime(const PwmRecord& p, std::size_t at, int lo, bool& repaired)
{
    int tenThousands = p[at];
    if (tenThousands > 9) {
        tenThousands = 9;
        repaired = true;
    }
    // The first byte is a plain number and the other two hold two BCD digits each: 0x01, 0x23,
    // 0x45 give 12345.
    const int v = tenThousands * 10000 + FromBcd(p[at + 1], repaired) * 100 + FromBcd(p[at + 2], repaired);
    if (v < lo || v > PwmMaxTime) repaired = true;
    return std::clamp(v, lo, PwmMaxTime);
}

void encodeTime(PwmRecord& p, std::size_t at, int v)
{
    // The limit of 99999 keeps the ten-thousands in one decimal digit, as decodeTime expects.
    v = std::clamp(v, 0, 99999);
    p[at] = static_cast<std::uint8_t>(v / 10000);
    p[at + 1] = ToBcd(v / 100 % 100);
    p[at + 2] = ToBcd(v % 100);
}
} // namespace

int DecodePwmShownStep(const PwmRecord& p, bool& repaired)
{
    if (p[1] >= 1 && p[1] <= PwmStepCount) return p[1];
    repaired = true;
    return 1;
}

PwmStep DecodePwmStep(const PwmRecord& p, int step, bool& repaired)
{
    const std::size_t at = stepOffset(clampStep(step));
    // The lower limits differ: a period of 0 is raised to 1 and reported, while a pulse width of 0
    // is valid.
    return {decodeTime(p, at, 1, repaired), decodeTime(p, at + 3, 0, repaired)};
}

void EncodePwmStep(PwmRecord& p, int step, const PwmStep& s)
{
    const std::size_t at = stepOffset(clampStep(step));
    encodeTime(p, at, s.Period);
    encodeTime(p, at + 3, s.PulseWidth);
}

OperandRef DecodePwmSelector(const PwmRecord& p, int selector, bool& repaired)
{
    const std::size_t at = selectorOffset(clampSelector(selector));
    return DecodeOperand(p[at], p[at + 1], false, repaired);
}

void EncodePwmSelector(PwmRecord& p, int selector, const OperandRef& o)
{
    const std::size_t at = selectorOffset(clampSelector(selector));
    const OperandRef sound = SoundOperand(o.Letter, o.Number);
    p[at] = static_cast<std::uint8_t>(sound.Letter);
    p[at + 1] = static_cast<std::uint8_t>(sound.Number);
}

int LinkPointMax(char letter)
{
    switch (letter) {
    case 'Q': return 8;
    case 'M': return 15;
    default: return 12;
    }
}

LinkParams DecodeLinkRecord(const BlockRecord& r, bool& repaired)
{
    LinkParams p;
    p.Count = InRangeOr(r[1] >> 4, 1, 8, 1, repaired);
    const int mode = r[1] & 0x0F;
    if (mode != 1 && mode != 2) repaired = true;
    p.Mode = mode == 1 ? 1 : 2;
    if (r[2] != 0 && LinkPointLetters.find(static_cast<char>(r[2])) != std::string_view::npos) {
        p.Letter = static_cast<char>(r[2]);
    } else {
        p.Letter = 'I';
        repaired = true;
    }
    // The order matters from here: the letter sets the highest point, that limits the first point,
    // and both limit the count.
    const int max = LinkPointMax(p.Letter);
    const auto first = hexDigitValue(r[3]);
    if (first && *first >= 1 && *first <= max) {
        p.FirstPoint = *first;
    } else {
        p.FirstPoint = 1;
        repaired = true;
    }
    // The first point is kept and the count gives way: with 'I', first point 10 and count 8, the
    // points would run to 17, so the count becomes 12 - 10 + 1 = 3.
    if (p.FirstPoint + p.Count - 1 > max) {
        p.Count = std::min(8, max - p.FirstPoint + 1);
        repaired = true;
    }
    const int word = FromBcd(r[4], repaired);
    // Words 1 to 8 give group 0 and 9 to 16 group 1; word 0 gives -1, which is reported and
    // becomes group 0. Encoding writes the first word of the group, so 12 comes back as 9.
    const int group = (word + 7) / 8 - 1;
    if (group < 0 || group > 7) repaired = true;
    p.WordGroup = std::clamp(group, 0, 7);
    return p;
}

void EncodeLinkRecord(const LinkParams& p, BlockRecord& r)
{
    r[1] = static_cast<std::uint8_t>(std::clamp(p.Count, 1, 8) << 4 | (p.Mode == 2 ? 2 : 1));
    r[2] = static_cast<std::uint8_t>(p.Letter);
    r[3] = static_cast<std::uint8_t>(numberCharacter(std::clamp(p.FirstPoint, 1, 15)));
    r[4] = ToBcd(8 * std::clamp(p.WordGroup, 0, 7) + 1);
}

int StationWordGroup(const std::array<char, 2>& stationId)
{
    auto digit = [](char c) { return (c >= '0' && c <= '9') ? c - '0' : 0; };
    // A character that is no digit counts as 0, and the number wraps at eight groups: station "10"
    // gets group 2.
    return (digit(stationId[0]) * 10 + digit(stationId[1])) % 8;
}

int DecodeTextDisplayMode(const BlockRecord& r, bool& repaired)
{
    const int mode = r[1] >> 4;
    if (mode == 1 || mode == 2) return mode;
    repaired = true;
    return 2;
}

void EncodeTextDisplayMode(int mode, BlockRecord& r)
{
    // Only the high four bits carry the mode; the low four are kept as they were in the record.
    r[1] = static_cast<std::uint8_t>((mode == 1 ? 1 : 2) << 4 | (r[1] & 0x0F));
}

} // namespace selvan

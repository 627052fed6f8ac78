/*
 * Converts PWM steps and selectors, data-link records and text-display modes between their stored
 * bytes and plain values. The decoders do not refuse a record: a bad value is replaced or clamped
 * into range and `repaired` is set. The code here never clears that flag, so the caller starts it
 * at false and can gather several calls in it. The encoders report nothing.
 */
#include "ladder/program/PwmLinkTextRecords.h"

#include "ladder/program/ParamCodes.h"
#include "ladder/program/Operands.h"

#include <algorithm>

namespace selvan {

namespace {
// An out-of-range step is moved to the nearest end rather than refused, so step 0 reads or writes
// step 1, and `repaired` does not record it.
int clampStep(int step) { return std::clamp(step, 1, PwmStepCount); }
int clampSelector(int selector) { return std::clamp(selector, 1, PwmSelectorCount); }

int decodeTime(std::uint8_t tenThousandsByte, const RecordValue& digits, int lo, bool& repaired)
{
    int tenThousands = tenThousandsByte;
    if (tenThousands > 9) {
        tenThousands = 9;
        repaired = true;
    }
    // Each digit byte carries two decimal digits: 3, 27 and 67 give 30000 + 2700 + 67 = 32767, the
    // largest time allowed.
    const int v = tenThousands * 10000 + FromBcd(digits[0], repaired) * 100 + FromBcd(digits[1], repaired);
    if (v < lo || v > PwmMaxTime) repaired = true;
    return std::clamp(v, lo, PwmMaxTime);
}

struct TimeBytes {
    std::uint8_t tenThousands, hi, lo;
};
TimeBytes encodeTime(int v)
{
    // 99999 is the most that one digit and two BCD pairs can hold; 12345 splits into 1, 23 and 45.
    v = std::clamp(v, 0, 99999);
    return {static_cast<std::uint8_t>(v / 10000), ToBcd(v / 100 % 100), ToBcd(v % 100)};
}
} // namespace

int DecodePwmShownStep(const PwmRecord& p, bool& repaired)
{
    const std::uint8_t shown = PwmView{p}.shownStep();
    if (shown >= 1 && shown <= PwmStepCount) return shown;
    repaired = true;
    return 1;
}

PwmStep DecodePwmStep(const PwmRecord& p, int step, bool& repaired)
{
    const PwmView v{p};
    const int k = clampStep(step);
    return {decodeTime(v.periodTenThousands(k), v.periodDigits(k), 1, repaired),
            decodeTime(v.pulseTenThousands(k), v.pulseDigits(k), 0, repaired)};
}

void EncodePwmStep(PwmRecord& p, int step, const PwmStep& s)
{
    const MutablePwmView v{p};
    const int k = clampStep(step);
    const TimeBytes period = encodeTime(s.Period);
    const TimeBytes pulse = encodeTime(s.PulseWidth);
    v.setPeriod(k, period.tenThousands, period.hi, period.lo);
    v.setPulse(k, pulse.tenThousands, pulse.hi, pulse.lo);
}

OperandRef DecodePwmSelector(const PwmRecord& p, int selector, bool& repaired)
{
    const PwmView v{p};
    const int k = clampSelector(selector);
    return DecodeOperand(v.selectorLetter(k), v.selectorNumber(k), false, repaired);
}

void EncodePwmSelector(PwmRecord& p, int selector, const OperandRef& o)
{
    const OperandRef sound = SoundOperand(o.Letter, o.Number);
    MutablePwmView{p}.setSelector(clampSelector(selector), static_cast<std::uint8_t>(sound.Letter),
                                  static_cast<std::uint8_t>(sound.Number));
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
    const LinkView v{r};
    LinkParams p;
    p.Count = InRangeOr(v.count(), 1, 8, 1, repaired);
    const int mode = v.direction();
    if (mode != 1 && mode != 2) repaired = true;
    // Anything but 1 reads as 2, whereas EncodeLinkRecord writes anything but 2 as 1.
    p.Mode = mode == 1 ? 1 : 2;
    if (v.letter() != 0 && LinkPointLetters.find(static_cast<char>(v.letter())) != std::string_view::npos) {
        p.Letter = static_cast<char>(v.letter());
    } else {
        p.Letter = 'I';
        repaired = true;
    }
    const int max = LinkPointMax(p.Letter);
    const auto first = hexDigitValue(v.firstNumber());
    if (first && *first >= 1 && *first <= max) {
        p.FirstPoint = *first;
    } else {
        p.FirstPoint = 1;
        repaired = true;
    }
    // Needs the final letter and first point, hence its place after both. Q from point 6 with
    // Count 5 would end at 10, past 8, so Count becomes 8 - 6 + 1 = 3.
    if (p.FirstPoint + p.Count - 1 > max) {
        p.Count = std::min(8, max - p.FirstPoint + 1);
        repaired = true;
    }
    const int word = FromBcd(v.firstWord(), repaired);
    // Rounds a word up to its group of eight: 17..24 all give group 2, though the encoder writes
    // only 17. Word 0 gives -1, which is flagged and clamped to 0.
    const int group = (word + 7) / 8 - 1;
    if (group < 0 || group > 7) repaired = true;
    p.WordGroup = std::clamp(group, 0, 7);
    return p;
}

void EncodeLinkRecord(const LinkParams& p, BlockRecord& r)
{
    const MutableLinkView v{r};
    v.setMode(std::clamp(p.Count, 1, 8), p.Mode == 2 ? 2 : 1);
    v.setPoints(static_cast<std::uint8_t>(p.Letter),
                static_cast<std::uint8_t>(numberCharacter(std::clamp(p.FirstPoint, 1, 15))));
    v.setFirstWord(ToBcd(8 * std::clamp(p.WordGroup, 0, 7) + 1));
}

int StationWordGroup(const std::array<char, 2>& stationId)
{
    auto digit = [](char c) { return (c >= '0' && c <= '9') ? c - '0' : 0; };
    // Stations "00" and "08" share group 0; "10" gives 10 % 8 = 2.
    return (digit(stationId[0]) * 10 + digit(stationId[1])) % 8;
}

int DecodeTextDisplayMode(const BlockRecord& r, bool& repaired)
{
    const int mode = TextDisplayView{r}.mode();
    if (mode == 1 || mode == 2) return mode;
    repaired = true;
    return 2;
}

void EncodeTextDisplayMode(int mode, BlockRecord& r)
{
    MutableTextDisplayView{r}.setModeKeepingSub(mode == 1 ? 1 : 2);
}

} // namespace selvan

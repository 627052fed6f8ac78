/*
 * Converts comparator and clock switch records to parameter structs and back. Decoding brings
 * fields into range and reports through the caller's repaired flag that something was changed, so
 * one flag can cover a whole record. Encoding writes into the caller's record in place and does no
 * range checks of its own, so the parameters must already be valid.
 */
#include "ladder/program/ComparatorClockRecords.h"

#include <algorithm>

namespace selvan {

namespace {
int clampTo(int v, int lo, int hi, bool& repaired)
{
    // The flag is only ever set here, so an earlier repair stays reported.
    if (v < lo || v > hi) repaired = true;
    return std::clamp(v, lo, hi);
}
} // namespace

ComparatorParams DecodeComparatorRecord(const BlockRecord& r, bool& repaired)
{
    const ComparatorView v{r};
    ComparatorParams p;
    p.Mode = InRangeOr(v.mode(), 1, 5, 1, repaired);
    p.Reference = DecodeBcdValue(v.reference(), repaired);
    p.Ax = CompareOperandIndexOf(v.operandNumber(0), v.operandLetter(0), 1, repaired);
    p.Ay = CompareOperandIndexOf(v.operandNumber(1), v.operandLetter(1), 2, repaired);
    return p;
}

void EncodeComparatorRecord(const ComparatorParams& p, BlockRecord& r)
{
    const MutableComparatorView v{r};
    v.setMode(p.Mode, 0);
    EncodeBcdValue(p.Reference, v.referenceRef());
    const auto ax = CompareOperandBytesOf(p.Ax);
    const auto ay = CompareOperandBytesOf(p.Ay);
    v.setOperand(0, static_cast<std::uint8_t>(ax.Letter), static_cast<std::uint8_t>(ax.Number));
    v.setOperand(1, static_cast<std::uint8_t>(ay.Letter), static_cast<std::uint8_t>(ay.Number));
}

ClockParams DecodeClockRecord(const BlockRecord& r, bool& repaired)
{
    const ClockView v{r};
    ClockParams p;
    p.Mode = InRangeOr(v.mode(), 1, 3, 1, repaired);
    p.First = FromBcd(v.first(), repaired);
    p.Last = FromBcd(v.last(), repaired);
    for (std::size_t i = 0; i < 4; ++i) p.Fields[i] = FromBcd(v.timeField(static_cast<int>(i)), repaired);
    // The repaired mode decides how the remaining fields are read: as dates for mode 3, otherwise
    // as weekdays and times.
    if (p.Mode == 3) {
        for (const std::size_t at : {std::size_t{0}, std::size_t{2}}) {
            const int year = at == 0 ? p.First : p.Last;
            // The month is clamped before the day because the day's limit depends on it. Month 2,
            // day 31 in year 23 becomes day 28, and month 13 becomes 12 with a limit of 31.
            p.Fields[at] = clampTo(p.Fields[at], 1, 12, repaired);
            p.Fields[at + 1] = clampTo(p.Fields[at + 1], 1, LastDayOfMonth(p.Fields[at], year), repaired);
        }
    } else {
        // 0 and 7 both mean Sunday; other codes above 7 are no weekday.
        if (p.First > 7) p.First = clampTo(p.First, 0, 7, repaired);
        if (p.Last > 7) p.Last = clampTo(p.Last, 0, 7, repaired);
        for (const std::size_t at : {std::size_t{0}, std::size_t{2}}) {
            p.Fields[at] = clampTo(p.Fields[at], 0, 23, repaired);
            p.Fields[at + 1] = clampTo(p.Fields[at + 1], 0, 59, repaired);
        }
    }
    return p;
}

void EncodeClockRecord(const ClockParams& p, BlockRecord& r)
{
    const MutableClockView v{r};
    v.setMode(p.Mode, 0);
    v.setField(0, ToBcd(p.First));
    v.setField(1, ToBcd(p.Last));
    // Fields 0 and 1 hold First and Last, so the four date or time values start at field 2.
    for (std::size_t i = 0; i < 4; ++i) v.setField(2 + static_cast<int>(i), ToBcd(p.Fields[i]));
}

int LastDayOfMonth(int month, int year)
{
    switch (month) {
    case 4: case 6: case 9: case 11: return 30;
    case 2: return year % 4 == 0 ? 29 : 28;
    default: return 31;
    }
}

} // namespace selvan

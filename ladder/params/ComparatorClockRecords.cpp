/*
 * Converts comparator and clock block records between their stored bytes and parameter structs.
 * The decoders bring bad values into range and report that through repaired, which clampTo sets
 * but does not clear, so one flag can gather the result of several reads. The encoders write the
 * same byte positions back without range checks and leave byte 0 as it was.
 */
#include "ladder/params/ComparatorClockRecords.h"

#include <algorithm>

namespace selvan {

namespace {
int clampTo(int v, int lo, int hi, bool& repaired)
{
    if (v < lo || v > hi) repaired = true;
    return std::clamp(v, lo, hi);
}
} // namespace

ComparatorParams DecodeComparatorRecord(const BlockRecord& r, bool& repaired)
{
    ComparatorParams p;
    p.Mode = InRangeOr(r[1] >> 4, 1, 5, 1, repaired);
    p.Reference = DecodeBcdValue({r[2], r[3]}, repaired);
    p.Ax = CompareOperandIndexOf(r[4], r[6], 1, repaired);
    p.Ay = CompareOperandIndexOf(r[5], r[7], 2, repaired);
    return p;
}

void EncodeComparatorRecord(const ComparatorParams& p, BlockRecord& r)
{
    // The mode fills the high half of the byte, so mode 3 is stored as 0x30 and the low half
    // becomes 0.
    r[1] = static_cast<std::uint8_t>(p.Mode << 4);
    EncodeBcdValue(p.Reference, {&r[2], &r[3]});
    const auto ax = CompareOperandBytesOf(p.Ax);
    const auto ay = CompareOperandBytesOf(p.Ay);
    r[4] = static_cast<std::uint8_t>(ax.Number);
    r[5] = static_cast<std::uint8_t>(ay.Number);
    r[6] = static_cast<std::uint8_t>(ax.Letter);
    r[7] = static_cast<std::uint8_t>(ay.Letter);
}

ClockParams DecodeClockRecord(const BlockRecord& r, bool& repaired)
{
    ClockParams p;
    p.Mode = InRangeOr(r[1] >> 4, 1, 3, 1, repaired);
    p.First = FromBcd(r[2], repaired);
    p.Last = FromBcd(r[3], repaired);
    for (std::size_t i = 0; i < 4; ++i) p.Fields[i] = FromBcd(r[4 + i], repaired);
    if (p.Mode == 3) {
        for (const std::size_t at : {std::size_t{0}, std::size_t{2}}) {
            const int year = at == 0 ? p.First : p.Last;
            p.Fields[at] = clampTo(p.Fields[at], 1, 12, repaired);
            // The month is clamped first because the day's limit depends on it: day 31 of month 2
            // in year 23 becomes 28.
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
    r[1] = static_cast<std::uint8_t>(p.Mode << 4);
    r[2] = ToBcd(p.First);
    r[3] = ToBcd(p.Last);
    for (std::size_t i = 0; i < 4; ++i) r[4 + i] = ToBcd(p.Fields[i]);
}

// Divisibility by 4 alone decides, with no century rule: years 0 and 24 give February 29 days,
// year 23 gives 28.
int LastDayOfMonth(int month, int year)
{
    switch (month) {
    case 4: case 6: case 9: case 11: return 30;
    case 2: return year % 4 == 0 ? 29 : 28;
    default: return 31;
    }
}

} // namespace selvan

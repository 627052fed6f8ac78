#pragma once
// The parameter records of analog comparators and clock switches.
#include "ladder/program/ParamCodes.h"
#include "ladder/program/ProgramTables.h"

#include <array>

namespace selvan {

// Comparator Gn: byte 1 = Mode << 4; bytes 2, 3 = the reference d1 d2 . d3 d4 as 4 BCD
// digits, or a RefByte and 0; bytes 4, 5 = the number characters of Ax and Ay, bytes 6,
// 7 their kind letters ('A', 'T', 'C'). Bytes 8, 9 are left alone.
struct ComparatorParams {
    int Mode = 1;              // 1..5
    ParamValue Reference;      // hundredths 0..9999
    int Ax = 1;                // compare operand index 1..38
    int Ay = 2;
    bool operator==(const ComparatorParams&) const = default;
};
ComparatorParams DecodeComparatorRecord(const BlockRecord& r, bool& repaired);
void EncodeComparatorRecord(const ComparatorParams& p, BlockRecord& r);

// Clock switch Rn: byte 1 = Mode << 4; modes 1 and 2: bytes 2, 3 = the first and last
// weekday (1 Monday .. 6 Saturday, 7 Sunday), bytes 4..7 = on hour, on minute, off hour,
// off minute; mode 3: bytes 2, 3 = the first and last year (00..99), bytes 4..7 = first
// month, first day, last month, last day. Every byte is two BCD digits; bytes 8, 9 are
// left alone.
struct ClockParams {
    int Mode = 1;                        // 1..3
    int First = 7;                       // weekday code or year
    int Last = 7;
    std::array<int, 4> Fields{};         // hh mm hh mm, or MM DD MM DD
    bool operator==(const ClockParams&) const = default;
};
ClockParams DecodeClockRecord(const BlockRecord& r, bool& repaired);
void EncodeClockRecord(const ClockParams& p, BlockRecord& r);

// Days of `month` (1..12) in the two-digit `year`: February has 29 days when the year
// is divisible by 4 (00 included).
int LastDayOfMonth(int month, int year);

} // namespace selvan

/*
 * Fixed table that turns an op number into the byte counts of its frame and its reply, read
 * through one bounds-checked lookup. An entry's position is its op number, so rows must keep their
 * order; a dropped row still compiles, moves each later op down by one and leaves the last entry
 * zeroed.
 */
#include "relaylink/ExchangeOp.h"

#include <array>

namespace relaylink {

namespace {

// {frame, reply} by op; {frame, reply, false} for the ops that are never passed.
constexpr std::array<ExchangeOpLengths, ExchangeOpCount> Table = {{
    {10, 14, true}, {12, 10, true}, {9, 15, false}, {10, 16, true},             // 0..3
    {10, 10, true}, {10, 10, true}, {10, 10, true}, {14, 11, true},             // 4..7
    {13, 24, true}, {13, 31, true}, {13, 33, true}, {13, 33, true},             // 8..11
    {13, 33, true}, {13, 41, true}, {13, 33, true}, {13, 31, true},             // 12..15
    {13, 16, true}, {13, 16, true}, {13, 16, true}, {13, 16, true},             // 16..19
    {13, 65, true}, {13, 23, true}, {13, 106, true},                            // 20..22
    {24, 13, true}, {30, 13, true}, {35, 13, true}, {33, 13, true},             // 23..26
    {33, 13, true}, {41, 13, true}, {33, 13, true}, {31, 13, true},             // 27..30
    {16, 13, true}, {16, 13, false}, {16, 13, false}, {16, 13, false},          // 31..34
    {65, 13, true}, {23, 13, true}, {106, 13, true},                            // 35..37
    {13, 15, true}, {13, 15, true}, {13, 16, true}, {13, 20, true},             // 38..41
    {13, 24, true}, {13, 42, true}, {27, 13, true},                             // 42..44
    {13, 35, true}, {13, 11, true}, {13, 25, true}, {13, 18, true}, {13, 22, true}, // 45..49
    {14, 10, true},                                                             // 50
    {18, 13, true}, {18, 13, true}, {19, 13, true}, {19, 13, true},             // 51..54
    {30, 13, true}, {23, 13, true}, {25, 13, true}, {23, 13, true},             // 55..58
    {10, 16, true}, {16, 10, true}, {11, 16, true}, {17, 10, true},             // 59..62
    {13, 21, true}, {12, 76, true}, {76, 10, true}, {13, 21, true}, {21, 13, true}, // 63..67
    {10, 12, true}, {12, 10, true}, {10, 12, false},                            // 68..70
}};

} // namespace

// Callers must test the used flag, not a zero length: op 2 comes back as 9 and 15 with used false.
ExchangeOpLengths exchangeOpLengths(int op)
{
    // The array's operator[] checks no bounds, so -1 or 71 must stop here; both get lengths 0 and
    // 0, used false.
    if (op < 0 || op >= ExchangeOpCount) return {};
    // For example, op 13 gives a 13-byte frame and a 41-byte reply, the longest of the block reads
    // 8 to 15.
    return Table[static_cast<std::size_t>(op)];
}

} // namespace relaylink

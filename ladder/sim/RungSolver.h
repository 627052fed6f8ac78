#pragma once
// The rung power-flow solver: which cells of the ladder carry power at this scan and
// what the coils do with it.
//
// The 200 lines form 50 groups of 4. Within a group power is a 4-bit mask (bit 3 the
// first line .. bit 0 the fourth). A contact cell whose junction glyph is 13 or 5 is
// joined by a vertical link to the line above, on the right of that cell; on the first
// line of a group the link reaches the last line of the group above.
#include "ladder/sim/ScanSteps.h"

#include <array>
#include <cstdint>

namespace selvan {

// Merge flags of a group's lines 2, 3 and 4 (each joined to the line above).
constexpr std::uint8_t MergeFlagLine2 = 0x40;
constexpr std::uint8_t MergeFlagLine3 = 0x20;
constexpr std::uint8_t MergeFlagLine4 = 0x10;

// The mask after power has spread through the joined lines, indexed by (flags OR
// mask), 0..127: a line has power when it, or a line joined to it through a chain of
// set flags, had power. Outside 0..127: 0.
std::uint8_t SimMergeVerticalLinks(int flagsOrMask);

// The state of a contact operand: C G I M Q R T X Y give true when the operand's state
// is exactly 1, c g i m q r t x y when it is 0; any other letter, and a number
// character that is not a valid number of that operand, give false.
bool SimContactState(const RunTimeTables& run, unsigned char letter, unsigned char number);

// Rebuilds CoilPresence from the C coils of the grid and switches off every counter
// that no coil drives.
void SimClearUndrivenCounters(ScanContext& ctx);

// SimSolveRungs is declared with the scan steps. Contact columns are solved one after
// the other, each in a downward pass over the groups (a link carries power from a
// group into the one below) and an upward pass (into the one above); the junction
// bytes of PowerFlowPlane are written. Then, unless monitoring, the coils act in line
// order (the last coil on an operand decides) and undriven counters are switched off.
// While monitoring only the power flow is computed and every coil is left alone.
//
// A number character that is not a valid number of its operand passes no power and
// its coil does nothing: grids come from files and from the relay.

} // namespace selvan

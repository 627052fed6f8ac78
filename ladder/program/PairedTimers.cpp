/*
 * Brings the timer records in line with the paired coils in two passes: the grid is read first to
 * mark the timers that start a pair, then the records are rewritten in number order. The marks
 * must be complete before any record changes.
 */
#include "ladder/program/PairedTimers.h"

#include "ladder/program/Operands.h"

#include <array>

namespace selvan {

void ApplyPairedTimerMode(ProgramTables& t)
{
    std::array<bool, BlockRecordsPerKind + 1> paired{};
    for (int line = 0; line < LadderLineCount; ++line) {
        const std::uint8_t* cell = &t.LadderGrid[static_cast<std::size_t>(line * LadderLineBytes + CoilColumn)];
        if (cell[0] != CoilPulse || cell[1] != 'T') continue;
        const auto n = operandNumber('T', cell[2]);
        if (n && *n < BlockRecordsPerKind) paired[static_cast<std::size_t>(*n)] = true;
    }

    constexpr std::uint8_t PairedMode = 0x70;
    // With 'P' coils on T3 and T4, T3 and T4 become the pair and T4's own mark is skipped, so T5
    // is treated as unpaired.
    for (int n = 1; n <= BlockRecordsPerKind; ++n) {
        if (paired[static_cast<std::size_t>(n)]) {
            for (int m : {n, n + 1}) {
                BlockRecord& r = t.block(BlockKind::T, m);
                // 0x12 becomes 0x72: only the mode nibble changes, so each record keeps its own
                // time base.
                r[1] = static_cast<std::uint8_t>(PairedMode | (r[1] & 0x0F));
                r[4] = 'T';
                r[5] = static_cast<std::uint8_t>(numberCharacter(n + 1));
            }
            ++n; // the partner is not looked at on its own
            continue;
        }
        BlockRecord& r = t.block(BlockKind::T, n);
        if ((r[1] & 0xF0) == PairedMode) {
            r[1] = 0x11;
            r[2] = 0;
            r[3] = 0;
            r[4] = ' ';
            r[5] = ' ';
        }
    }
}

} // namespace selvan

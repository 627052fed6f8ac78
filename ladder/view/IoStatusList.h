#pragma once
// The I/O status list at the left edge of the ladder view and the free-element count of
// the header. While a program runs each row marks with '*' the operands that are on;
// otherwise it marks the operands the program uses, and a last row counts the one-shot
// contacts. One counting pass over the 200 lines yields all of it.
#include "ladder/program/ProgramTables.h"
#include "ladder/sim/RunTimeTables.h"

#include <array>
#include <string>
#include <string_view>

namespace selvan {

// Rows of the list, top to bottom.
enum class StatusRow : int { I = 0, X, Q, Y, M, T, C, R, G, H, L };
constexpr int StatusRowCount = 11;
// The fixed label of each row; its digits stand above the marks of the state text.
constexpr std::array<std::string_view, StatusRowCount> StatusRowLabel = {
    "I:123456789ABC",    "X:123456789ABC",    "Q:12345678 P:1",    "Y:123456789ABC",
    "M:123456789ABCDEF", "T:123456789ABCDEF", "C:123456789ABCDEF", "R:123456789ABCDEF",
    "G:123456789ABCDEF", "H:123456789ABCDEF", "L:12345678"};
constexpr std::string_view OneShotLabel = "D:";

// Uses per kind and number 1..15 (index 0 unused), counted from the program.
enum class UseKind : int { I = 0, X, Q, Y, M, T, C, R, G, H, P, L };
constexpr int UseKindCount = 12;
using UseCounts = std::array<std::array<int, 16>, UseKindCount>;

struct IoStatusList {
    bool running = false;                            // marks are states, not uses
    std::array<std::string, StatusRowCount> states;  // two blanks, then one mark per number
    std::string oneShot;                             // "%d  " of the one-shot contacts (not running)
    std::string freeCount;                           // "%d" of 800 - the occupied element cells
    UseCounts uses{};
    int oneShotContacts = 0;
    int occupiedCells = 0;
    bool operator==(const IoStatusList&) const = default;
};

// The list for the program in `t`; the marks follow the run-time states while
// ModeFlags::RunState is set. Only reads its inputs.
IoStatusList CountUsedOperands(const ProgramTables& t, const RunTimeTables& run);

} // namespace selvan

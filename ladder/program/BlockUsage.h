#pragma once
// Which function blocks the coils of a program drive. A block (timer T, counter C,
// clock switch R, comparator G, text display H, PWM output P, data link L) is driven by
// one coil whose number character names it; a T coil with CoilCode 'P' drives the
// paired timers n and n + 1 (T15 has no partner: there is no record 16).
#include "ladder/program/ProgramTables.h"

#include <array>
#include <cstdint>
#include <optional>

namespace selvan {

// Block kinds in the order of the used marks and the row clipboard.
enum class UsageKind : int { T = 0, C, R, G, H, P, L };
constexpr int UsageKindCount = 7;
constexpr char UsageKindLetter[UsageKindCount] = {'T', 'C', 'R', 'G', 'H', 'P', 'L'};

// The kind of a coil letter, or nullopt for a letter that drives no block.
std::optional<UsageKind> UsageKindOfLetter(std::uint8_t letter);
// Highest block number of a kind: P 1, L 8, the others 15.
int UsageKindMaxNumber(UsageKind kind);

// The block a coil cell drives: its kind and its number, when the number character is
// valid for the kind.
struct CoilBlock {
    UsageKind Kind;
    int Number;
    bool Paired;        // a T coil with CoilCode 'P' and a partner n + 1 (n below 15)
};
std::optional<CoilBlock> CoilBlockOf(std::uint8_t code, std::uint8_t letter, std::uint8_t numberChar);
// The same for the coil cell of a 12-byte ladder line.
std::optional<CoilBlock> CoilBlockOfLine(const std::uint8_t* line);

// One mark per kind and number. Numbers outside the kind's range are never marked and
// never index the table.
class BlockUsageMarks {
public:
    bool IsMarked(UsageKind kind, int number) const;
    void Mark(UsageKind kind, int number);
    void Unmark(UsageKind kind, int number);
    // Marks the block of a coil (and the partner of a paired timer).
    void MarkCoil(const CoilBlock& block);
    void Clear() { marks_ = {}; }

private:
    static bool inRange(UsageKind kind, int number);
    std::array<std::array<bool, BlockRecordsPerKind + 1>, UsageKindCount> marks_{};
};

// The blocks that the coils of lines 0..199 use.
BlockUsageMarks MarkProgramBlocks(const ProgramTables& t);

// Whether a coil operand may not be replaced: the new operand's block is already driven
// by another coil once the old operand's marks are withdrawn. `function` is the coil's
// CoilCode; numbers are values 0..15. Equal operands are always allowed; letters other
// than T, C, R, G, H, P, L and numbers outside their kind's range give false.
bool ReplaceWouldDuplicate(const ProgramTables& t, std::uint8_t function, char oldLetter, int oldNumber,
                           char newLetter, int newNumber);

} // namespace selvan

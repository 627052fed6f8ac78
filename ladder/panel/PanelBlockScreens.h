#pragma once
// The block parameter screens of the emulated panel: a block's record shown on its
// kind's screen template (mode, inputs, presets, block name), the screen read back into
// the record, and the reset of a block to its defaults. Kinds in screen order: 0 T,
// 1 C, 2 G, 3 R, 4 H, 5 P, 6 L (panel states 6..12).
#include "ladder/program/ProgramTables.h"
#include "ladder/sim/PanelState.h"

#include <cstdint>
#include <optional>

namespace selvan {

constexpr int BlockScreenKinds = 7;
constexpr char BlockScreenLetters[BlockScreenKinds + 1] = "TCGRHPL";

// The screen kind of a block letter, or nullopt.
std::optional<int> BlockScreenKindOf(std::uint8_t letter);
// Highest block number of a screen kind: P 1, L 8, the others 15.
int BlockScreenMaxNumber(int kind);

// The R day code (1 Monday .. 6 Saturday, 7 Sunday) of a weekday letter pair in a
// language; a pair that names no day gives 7.
int RDayCode(int language, std::uint8_t first, std::uint8_t second);

// Block `number` of `kind` on `screen`, which holds the kind's template. A number
// outside the kind's range shows block 1.
void ComposeBlockParamScreen(const ProgramTables& t, int kind, int number, LcdScreenBuffer& screen);

// The screen read back into the record of the block it names (row 2, column 11). A
// screen that names no block of the kind writes nothing and returns false.
bool WriteBackBlockParamScreen(ProgramTables& t, int kind, const LcdScreenBuffer& screen);

// Block `number` of `kind` back to its defaults (a text display also blanks its text
// screen). A paired timer keeps mode 7 and its partner when `keepPaired`.
void ClearBlockRecord(ProgramTables& t, int kind, int number, bool keepPaired);

} // namespace selvan

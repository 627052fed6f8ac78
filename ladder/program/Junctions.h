#pragma once
// Junction glyphs between the contact cells, recomputed from LinkPlane.
//
// LinkPlane holds, at the junction columns 2, 5 and 8 of each line, the stored
// vertical link (3: joined to the same junction of the line above, 0: none), and at
// the cell columns 0, 1, 3, 4, 6, 7, 9, 10 an occupancy mark (1 when the grid byte is
// not a blank). The glyphs in LadderGrid follow from those, one 4-line group at a time.
#include "ladder/program/ProgramTables.h"

namespace selvan {

// The glyph for a junction from its own link byte, the link byte of the same junction
// one line below, and the occupancy mark of the number byte on its left.
std::uint8_t ChooseConnectorCode(std::uint8_t own, std::uint8_t below, std::uint8_t left);

// Recompute the occupancy marks of the 4 lines from byte offset `windowLine` (a
// multiple of 12, at most LastGroupOffsetValue). The first group also clears line 0's
// link bytes: line 0 cannot link upward.
void MarkLcdWindowCells(ProgramTables& t, int windowLine);
// Recompute the 12 junction glyphs of the 4 lines from `windowLine`.
void UpdateLcdWindowConnectors(ProgramTables& t, int windowLine);
// Every group in turn: after it every glyph of the 200 lines agrees with LinkPlane.
void RebuildJunctions(ProgramTables& t);

// Per display row and junction (0..2): 1 when a vertical link passes that comment row.
using CommentLinkFlagArrays = std::array<std::array<std::uint8_t, DisplayRowCount>, 3>;
void MarkLinksAcrossComments(const ProgramTables& t, CommentLinkFlagArrays& flags);

} // namespace selvan

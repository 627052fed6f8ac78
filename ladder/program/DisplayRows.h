#pragma once
// Display rows of the ladder view: the 200 ladder lines with the comment rows between
// them, rows 0 .. CommentRowCount + 199.
#include "ladder/program/ProgramTables.h"

namespace selvan {

// CommentRowCount clamped to 0..600, so that a damaged count never reaches an index.
int ClampedCommentRowCount(const ProgramTables& t);
// The last display row: CommentRowCount + 199.
int LastDisplayRow(const ProgramTables& t);
// Ladder line shown on display row r: r minus the comment rows at or above it. For a
// comment row this is the line above it (-1 above the first line). Rows outside
// 0..799 give -1.
int LadderLineOfRow(const ProgramTables& t, int row);
// The display row that shows ladder line `line` (0..199), or -1.
int RowOfLadderLine(const ProgramTables& t, int line);
// True when display row r is a comment row.
bool IsCommentRow(const ProgramTables& t, int row);

} // namespace selvan

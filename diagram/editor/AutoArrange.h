#pragma once
// Automatic arrangement: the whole diagram laid out on a grid of 8 columns and 50 rows
// so that signals flow from left to right. Blocks that feed nothing go to the rightmost
// column, their drivers one column to the left, and so on; a chain longer than eight
// columns continues in a new band below everything placed. Every wire is then made new.
#include "diagram/model/Diagram.h"
#include "diagram/model/StringIds.h"
#include "diagram/model/ViewGeometry.h"
#include "platform/Messages.h"

#include <array>
#include <vector>

namespace dorvik::editor {

inline constexpr int ArrangeColumns = 8;
inline constexpr int ArrangeRows = 50;

// The grid point of a row and column: x = 65 + 128 x column, y = 40 + 124 x row.
LogicalPoint ArrangeGridPoint(int row, int column);

// Places every block reached from a sink, recounts the page count (the arranged blocks
// and the comments, which stay where they are) and makes every wire new (no routes). When the result needs more than eight pages (or a column more
// than the grid's 50 rows) it shows message 62246 and the diagram is exactly as it was;
// the result is then false. No undo step: the caller records the arranged diagram.
bool AutoArrange(Diagram& d, platform::MessageSink& messages);

// Gives the wires into blocks with more than two pins (and shift registers) staggered
// routes, so that the wires into one block do not overlap; the routes stay on the
// canvas (CWire::Route).
void AdjustMultiInputWires(Diagram& d);

} // namespace dorvik::editor

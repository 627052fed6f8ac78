/*
 * Turns a pointer position into an LCD or palette cell, and supplies the normal and large layouts
 * that this arithmetic runs on.
 */
#include "ladder/params/TextScreenEditorGrids.h"

#include "ladder/params/CharPalette.h"
#include "ladder/program/ProgramTables.h"

namespace selvan {

std::optional<GridCell> CellGrid::cellAt(int x, int y) const
{
    const int dx = x - originX, dy = y - originY;
    // The span may end before the last pitch does: the large LCD takes 12 * 16 = 192 across, but
    // its span stops at 188.
    if (dx < 0 || dy < 0 || dx > spanX || dy > spanY) return std::nullopt;
    const int inX = dx % pitchX, inY = dy % pitchY;
    // With pitch 12 and hit width 10, x offsets 1 to 10 are on the cell, while 0 and 11 fall in
    // the gap.
    if (inX < 1 || inX > hitWidth || inY < 1 || inY > hitHeight) return std::nullopt;
    const GridCell cell{dx / pitchX, dy / pitchY};
    if (cell.column >= columns || cell.row >= rows) return std::nullopt;
    return cell;
}

CellGrid CellGrid::movedTo(int x, int y) const
{
    CellGrid grid = *this;
    grid.originX = x;
    grid.originY = y;
    return grid;
}

TextScreenEditorGrids TextScreenEditorGridsFor(bool largeFonts)
{
    constexpr int lcdColumns = TextScreenColumns, lcdRows = TextScreenRows;
    constexpr int paletteColumns = CharPaletteColumns, paletteRows = CharPaletteRows;
    if (largeFonts)
        return TextScreenEditorGrids{
            CellGrid{40, 60, 16, 25, 13, 23, lcdColumns, lcdRows, 188, 95},
            CellGrid{40, 307, 16, 25, 13, 20, paletteColumns, paletteRows, 428, 195},
            13, 20, 3};
    return TextScreenEditorGrids{
        CellGrid{30, 50, 12, 20, 10, 18, lcdColumns, lcdRows, 144, 80},
        CellGrid{30, 250, 12, 20, 10, 16, paletteColumns, paletteRows, 324, 160},
        10, 16, 2};
}

} // namespace selvan

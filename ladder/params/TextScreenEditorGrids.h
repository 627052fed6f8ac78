#pragma once
// Where the text-screen editor draws its LCD preview (12 x 4 cells) and its character
// palette (27 x 8 cells), and which cell the mouse pointer is over. The normal layout
// and the larger one used when LargeFonts is set differ in origin, pitch and glyph size.
#include <optional>

namespace selvan {

struct GridCell {
    int column = 0;
    int row = 0;
    friend bool operator==(const GridCell&, const GridCell&) = default;
};

struct CellGrid {
    int originX = 0, originY = 0;       // top left of cell (0, 0)
    int pitchX = 0, pitchY = 0;         // distance between cells
    int hitWidth = 0, hitHeight = 0;    // pointer offsets 1..hit within a cell count as on it
    int columns = 0, rows = 0;
    int spanX = 0, spanY = 0;           // the pointer counts up to origin + span

    // The cell under the pointer at (x, y): x and y at or right of and below the origin,
    // within the span, and (x - originX) mod pitchX in 1..hitWidth, likewise for y.
    std::optional<GridCell> cellAt(int x, int y) const;
    int cellX(int column) const { return originX + column * pitchX; }
    int cellY(int row) const { return originY + row * pitchY; }
    // The same grid with its cell (0, 0) at (x, y).
    CellGrid movedTo(int x, int y) const;
};

struct TextScreenEditorGrids {
    CellGrid lcd;
    CellGrid palette;
    int glyphWidth = 0, glyphHeight = 0;   // a glyph as drawn (10 x 16, stretched with LargeFonts)
    int stripHeight = 0;                   // the cursor strip drawn under an LCD glyph
};

TextScreenEditorGrids TextScreenEditorGridsFor(bool largeFonts);

} // namespace selvan

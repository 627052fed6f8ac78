#pragma once
// A glyph picture of the LCD: 10 pixels wide, ink or paper only. A character cell is
// 16 rows high; the cursor strips drawn under a cell are 2 rows high.
#include "lcd/StrokeGlyph.h"

#include <array>
#include <cstdint>

namespace lcd {

struct LcdGlyphBitmap {
    static constexpr int Width = 10;
    static constexpr int CellHeight = 16;
    static constexpr int StripHeight = 2;

    int height = CellHeight;
    // Row y, pixel x is bit (Width - 1 - x): a row reads left to right as a binary number.
    std::array<std::uint16_t, CellHeight> rows{};

    // Ink at (x, y); false outside the picture.
    bool ink(int x, int y) const;
    // Sets ink at (x, y); points outside the picture are ignored.
    void setInk(int x, int y);
    int inkCount() const;

    friend bool operator==(const LcdGlyphBitmap&, const LcdGlyphBitmap&) = default;
};

// The pixel of grid point (x, y) of the stroke font: one pixel a glyph unit, two a dot;
// the glyph box x 7..16, y 3..16 fills columns 0..9 and rows 2..15 of the cell.
constexpr int GlyphPixelColumn(int x) { return x - GlyphBoxLeft; }
constexpr int GlyphPixelRow(int y) { return y - 1; }

// The cell picture of a stroke glyph: each segment drawn one pixel wide, both ends
// included.
LcdGlyphBitmap RasteriseStrokeGlyph(StrokeGlyph glyph);

} // namespace lcd

/*
 * Stores glyph pixels as one bit mask per row and turns stroke glyphs into such pictures. Drawing
 * goes through setInk, whose bounds check clips strokes that leave the cell.
 */
#include "lcd/LcdGlyphBitmap.h"

#include <bit>
#include <cstdlib>

namespace lcd {

namespace {
// Column 0 is the highest of the ten bits (512) and column 9 the lowest (1).
constexpr std::uint16_t bitOf(int x) { return static_cast<std::uint16_t>(1u << (LcdGlyphBitmap::Width - 1 - x)); }
} // namespace

bool LcdGlyphBitmap::ink(int x, int y) const
{
    if (x < 0 || x >= Width || y < 0 || y >= height) return false;
    return (rows[static_cast<std::size_t>(y)] & bitOf(x)) != 0;
}

void LcdGlyphBitmap::setInk(int x, int y)
{
    if (x < 0 || x >= Width || y < 0 || y >= height) return;
    rows[static_cast<std::size_t>(y)] = static_cast<std::uint16_t>(rows[static_cast<std::size_t>(y)] | bitOf(x));
}

int LcdGlyphBitmap::inkCount() const
{
    int n = 0;
    for (std::uint16_t r : rows) n += std::popcount(r);
    return n;
}

LcdGlyphBitmap RasteriseStrokeGlyph(StrokeGlyph glyph)
{
    LcdGlyphBitmap bitmap;
    for (const StrokeSegment& s : glyph) {
        // Bresenham's line, both ends inclusive; exact for the horizontal, vertical and
        // 45-degree strokes that make up almost every glyph.
        int x = GlyphPixelColumn(s.x1), y = GlyphPixelRow(s.y1);
        const int x2 = GlyphPixelColumn(s.x2), y2 = GlyphPixelRow(s.y2);
        const int dx = std::abs(x2 - x), dy = -std::abs(y2 - y);
        const int sx = x < x2 ? 1 : -1, sy = y < y2 ? 1 : -1;
        // The error term decides whether x, y or both step. From (0,0) to (2,1) it starts at 2 - 1
        // = 1, both step to (1,1), then x alone to (2,1).
        int err = dx + dy;
        for (;;) {
            bitmap.setInk(x, y);
            // Tested after drawing, so a segment of zero length still leaves one pixel.
            if (x == x2 && y == y2) break;
            const int e2 = 2 * err;
            if (e2 >= dy) { err += dy; x += sx; }
            if (e2 <= dx) { err += dx; y += sy; }
        }
    }
    return bitmap;
}

} // namespace lcd

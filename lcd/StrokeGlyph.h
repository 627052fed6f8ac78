#pragma once
// One LCD character as straight pen strokes on the glyph grid.
//
// Grid: x grows to the right, y downwards, in glyph units. A character cell is 16
// units wide and a row step 12 units; the glyph box is x 7..16 by y 3..16, the 5 by 7
// dots of the LCD at two units a dot (dot column i on x 7 + 2i and 8 + 2i, dot row j
// on y 3 + 2j and 4 + 2j).
#include <cstdint>
#include <span>

namespace lcd {

// One stroke: the pen moves to (x1, y1) and draws a line to (x2, y2).
struct StrokeSegment {
    std::uint8_t x1 = 0;
    std::uint8_t y1 = 0;
    std::uint8_t x2 = 0;
    std::uint8_t y2 = 0;

    friend bool operator==(const StrokeSegment&, const StrokeSegment&) = default;
};

// The strokes of one code in drawing order; empty for a code that prints blank.
using StrokeGlyph = std::span<const StrokeSegment>;

// The glyph box on the grid.
constexpr int GlyphBoxLeft = 7;
constexpr int GlyphBoxRight = 16;
constexpr int GlyphBoxTop = 3;
constexpr int GlyphBoxBottom = 16;
constexpr int CellWidthUnits = 16;
constexpr int RowStepUnits = 12;

// Mirror images about the glyph box's vertical and horizontal centre lines.
constexpr StrokeSegment MirrorLeftRight(StrokeSegment s)
{
    return {static_cast<std::uint8_t>(23 - s.x1), s.y1, static_cast<std::uint8_t>(23 - s.x2), s.y2};
}
constexpr StrokeSegment MirrorUpDown(StrokeSegment s)
{
    return {s.x1, static_cast<std::uint8_t>(19 - s.y1), s.x2, static_cast<std::uint8_t>(19 - s.y2)};
}

} // namespace lcd

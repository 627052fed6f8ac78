#pragma once
// Layout of the generated stroke table (LcdStrokeFontData.cpp): every segment of the
// font in one array, and per code 16..253 the first segment and the count.
// Read it through LcdStrokeFont.h.
#include "lcd/StrokeGlyph.h"

#include <array>

namespace lcd::strokefont_data {

struct StrokeGlyphIndex {
    std::uint16_t first = 0;
    std::uint8_t count = 0;
};

extern const std::array<StrokeSegment, 2108> Segments;
extern const std::array<StrokeGlyphIndex, 238> Glyphs;

} // namespace lcd::strokefont_data

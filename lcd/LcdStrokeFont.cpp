/*
 * Cuts a code's strokes out of one shared segment array; codes outside 16..253 are turned away
 * before they index the 238 entries.
 */
#include "lcd/LcdStrokeFont.h"

#include "lcd/LcdStrokeFontData.h"

namespace lcd::LcdStrokeFont {

StrokeGlyph Glyph(int code)
{
    if (!HasEntry(code)) return {};
    const auto& entry = strokefont_data::Glyphs[static_cast<std::size_t>(code - FirstCode)];
    return StrokeGlyph(strokefont_data::Segments).subspan(entry.first, entry.count);
}

std::span<const StrokeSegment> AllSegments() { return strokefont_data::Segments; }

} // namespace lcd::LcdStrokeFont

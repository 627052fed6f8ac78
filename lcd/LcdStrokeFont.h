#pragma once
// LcdStrokeFont: the constant pen-stroke form of every LCD character code 16..253,
// used to print text screens. Codes 0..15, 254 and 255 have no entry; 24 codes of the
// range have an empty glyph and print blank.
#include "lcd/StrokeGlyph.h"

namespace lcd::LcdStrokeFont {

constexpr int FirstCode = 16;
constexpr int LastCode = 253;
constexpr int EntryCount = LastCode - FirstCode + 1;

// True for the codes that have an entry (16..253), empty or not.
constexpr bool HasEntry(int code) { return code >= FirstCode && code <= LastCode; }

// The strokes of a code in drawing order; empty for a blank code or a code without
// an entry.
StrokeGlyph Glyph(int code);

// Every segment of the table, the glyphs one after another in code order.
std::span<const StrokeSegment> AllSegments();

} // namespace lcd::LcdStrokeFont

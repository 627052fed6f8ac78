#pragma once
// A glyph picture as a QImage for painting: 8 bits a pixel over the standard 16-colour
// palette, ink palette index 0 (black), paper index 15 (white), nothing else.
#include "lcd/LcdGlyphBitmap.h"

#include <QImage>

namespace lcd {

constexpr int GlyphInkIndex = 0;
constexpr int GlyphPaperIndex = 15;

QImage LcdGlyphImage(const LcdGlyphBitmap& bitmap);

} // namespace lcd

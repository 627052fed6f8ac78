/*
 * Turns a glyph bitmap into a palette image of the same height, writing a colour index for each
 * pixel.
 */
#include "lcd/LcdGlyphImage.h"

namespace lcd {

namespace {
// The 16 colours of a 4-bit bitmap's standard palette.
const QList<QRgb>& standardPalette()
{
    // The position is the colour index: black must stay first and white last to match the ink
    // index 0 and the paper index 15.
    static const QList<QRgb> palette = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
    };
    return palette;
}
} // namespace

QImage LcdGlyphImage(const LcdGlyphBitmap& bitmap)
{
    QImage image(LcdGlyphBitmap::Width, bitmap.height, QImage::Format_Indexed8);
    // Set before the pixels, since setPixel rejects an index outside the colour table.
    image.setColorTable(standardPalette());
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < LcdGlyphBitmap::Width; ++x)
            image.setPixel(x, y, bitmap.ink(x, y) ? GlyphInkIndex : GlyphPaperIndex);
    return image;
}

} // namespace lcd

/*
 * Makes coloured glyph images on demand and keeps them by picture id. An id is looked up among the
 * ordinary pictures first, then among the wide ones, and falls back to the blank picture.
 */
#include "lcd/LcdGlyphImages.h"

#include "lcd/LcdGlyphImage.h"

namespace lcd {

LcdGlyphImages::LcdGlyphImages(QColor ink, QColor paper) : ink_(ink), paper_(paper) {}

const QImage& LcdGlyphImages::forCode(std::uint8_t code) const
{
    return picture(LcdGlyphPicture(LcdGlyphTableKind::Preview, code));
}

const QImage& LcdGlyphImages::picture(int id) const
{
    const LcdGlyphBitmap* bitmap = pictures_.find(id);
    if (!bitmap) {
        if (const LcdWideGlyphBitmap* wide = wide_.forPicture(id)) {
            auto it = images_.find(id);
            if (it == images_.end()) {
                QImage image(LcdWideGlyphBitmap::Width, LcdWideGlyphBitmap::Height, QImage::Format_RGB32);
                for (int y = 0; y < LcdWideGlyphBitmap::Height; ++y)
                    for (int x = 0; x < LcdWideGlyphBitmap::Width; ++x)
                        image.setPixel(x, y, wide->ink(x, y) ? ink_.rgb() : paper_.rgb());
                // Inserting into a std::map leaves its other elements in place, so references
                // returned earlier stay valid.
                it = images_.emplace(id, std::move(image)).first;
            }
            return it->second;
        }
        // Changing the id before the cache lookup lets all unknown ids share one blank image.
        id = BlankGlyphPicture;
        bitmap = pictures_.find(id);
    }
    auto it = images_.find(id);
    if (it == images_.end()) {
        QImage image = bitmap ? LcdGlyphImage(*bitmap) : QImage();
        if (!image.isNull()) {
            // Recolours through the two palette entries the glyph uses, leaving the pixels alone.
            image.setColor(GlyphInkIndex, ink_.rgb());
            image.setColor(GlyphPaperIndex, paper_.rgb());
        }
        it = images_.emplace(id, std::move(image)).first;
    }
    return it->second;
}

} // namespace lcd

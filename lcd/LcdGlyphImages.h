#pragma once
// The LCD glyph pictures as images for painting, in the colours of a screen: ink and
// paper replace the pictures' black and white. Built once per window that draws LCD
// cells; the images are made on first use.
#include "lcd/LcdGlyphPictures.h"
#include "lcd/LcdWideGlyphs.h"

#include <QColor>
#include <QImage>

#include <cstdint>
#include <map>

namespace lcd {

class LcdGlyphImages {
public:
    LcdGlyphImages(QColor ink, QColor paper);

    // The glyph that the preview table shows for `code` (the blank glyph for a code
    // without one).
    const QImage& forCode(std::uint8_t code) const;
    // Picture `id` (the cursor strips, the 20-pixel double-width glyphs); the blank
    // glyph for an unknown id.
    const QImage& picture(int id) const;

private:
    LcdGlyphPictures pictures_;
    LcdWideGlyphs wide_;
    QColor ink_, paper_;
    mutable std::map<int, QImage> images_;
};

} // namespace lcd

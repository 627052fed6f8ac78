/*
 * Checks that each picture becomes an image of the same size whose pixels hold only the ink index,
 * shown black, or the paper index, shown white.
 */
#include "lcd/LcdGlyphImage.h"
#include "lcd/LcdGlyphPictures.h"

#include <gtest/gtest.h>

using namespace lcd;

TEST(LcdGlyphImage, EveryPictureIsInkAndPaperOnly)
{
    const LcdGlyphPictures pictures;
    for (int id : pictures.ids()) {
        const LcdGlyphBitmap& b = *pictures.find(id);
        const QImage image = LcdGlyphImage(b);
        // The sizes must match before the loops run, because they use image coordinates to read
        // the bitmap.
        ASSERT_EQ(image.width(), 10) << id;
        ASSERT_EQ(image.height(), b.height) << id;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int index = image.pixelIndex(x, y);
                EXPECT_EQ(index, b.ink(x, y) ? GlyphInkIndex : GlyphPaperIndex) << id;
                EXPECT_EQ(image.pixel(x, y), b.ink(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255)) << id;
            }
    }
}

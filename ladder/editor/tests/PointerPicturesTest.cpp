/*
 * Checks the pictures and hot spots that the pointer functions return for a shape id, without
 * opening a window. The ids from 1 to Pointer::Count - 1 must yield pictures of one fixed size
 * that differ from each other. Colours are judged by counting pixels, so a small change in the
 * drawing does not break the test. The last test is a viewing aid that is skipped unless its
 * environment variable is set.
 */
#include "ladder/editor/PointerPictures.h"
#include "ladder/editor/PointerShapes.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <set>

using namespace selvan;

TEST(PointerPictures, EveryShapeHasItsOwnPictureAndHotSpot)
{
    std::set<QByteArray> seen;
    for (int id = 1; id < Pointer::Count; ++id) {
        SCOPED_TRACE(id);
        const QImage picture = PointerPicture(id);
        // A null image ends the test here, because the size, the bytes and the hot spot pixel read
        // below need a real one.
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(PointerPictureSize, PointerPictureSize));
        // The raw pixels are the key of the set, so two shapes with equal pictures collide and
        // `insert` reports false. QByteArray copies the bytes, so the key outlives `picture`.
        const QByteArray bytes(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes());
        EXPECT_TRUE(seen.insert(bytes).second) << "shape " << id << " looks like another one";
        const QPoint hot = PointerHotSpot(id);
        // The hot spot is on the picture's ink: the fingertip or the arrow's tip.
        EXPECT_GT(qAlpha(picture.pixel(hot)), 0);
    }
    EXPECT_EQ(PointerHotSpot(Pointer::Hand), QPoint(12, 10));
    EXPECT_EQ(PointerHotSpot(Pointer::HandSelect), QPoint(6, 10));
    EXPECT_EQ(PointerHotSpot(7), QPoint(3, 4));
    EXPECT_TRUE(PointerPicture(0).isNull());
    EXPECT_TRUE(PointerPicture(36).isNull());
}

TEST(PointerPictures, ElementsAreBlueAndRefusedPlacesShowTheRedSign)
{
    auto countColour = [](const QImage& image, auto test) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (test(QColor::fromRgba(image.pixel(x, y)))) ++n;
        return n;
    };
    // The limits count solid colour only: a half transparent edge pixel has an alpha near 128 and
    // is left out.
    auto blue = [](const QColor& c) { return c.alpha() > 200 && c.blue() > 200 && c.red() < 80 && c.green() < 80; };
    auto red = [](const QColor& c) { return c.alpha() > 200 && c.red() > 200 && c.blue() < 80 && c.green() < 80; };
    const QImage contact = PointerPicture(3);
    const QImage refused = PointerPicture(Pointer::ContactRefused);
    EXPECT_GT(countColour(contact, blue), 20);
    EXPECT_EQ(countColour(contact, red), 0);
    EXPECT_GT(countColour(refused, red), 20);
    EXPECT_GT(countColour(PointerPicture(Pointer::EraserOk), red), 20);
}

// With LRT_POINTER_SHEET set to a file name, writes every shape, four times enlarged,
// into one picture to look at.
TEST(PointerPictures, ContactSheetOnRequest)
{
    const QByteArray file = qgetenv("LRT_POINTER_SHEET");
    if (file.isEmpty()) GTEST_SKIP() << "set LRT_POINTER_SHEET to write the sheet";
    constexpr int Scale = 4, Columns = 9;
    // Nine columns and four rows of 36 unit cells, enlarged four times, make 1296 by 576 pixels. A
    // picture fills 32 units, which leaves a gap of 4. Shape 10 is cell 9, so it starts the second
    // row at x 0, y 144.
    QImage sheet(Columns * 36 * Scale, 4 * 36 * Scale, QImage::Format_ARGB32);
    sheet.fill(QColor(235, 235, 235));
    QPainter p(&sheet);
    for (int id = 1; id < Pointer::Count; ++id) {
        const int cell = id - 1;
        const QRect target((cell % Columns) * 36 * Scale, (cell / Columns) * 36 * Scale, 32 * Scale, 32 * Scale);
        p.fillRect(target, Qt::white);
        p.drawImage(target, PointerPicture(id));
        p.drawText(target.adjusted(2, 2, 0, 0), QString::number(id));
    }
    p.end();
    EXPECT_TRUE(sheet.save(QString::fromLocal8Bit(file)));
}

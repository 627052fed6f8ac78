// Window-sized images in large pages: the same image QImage would make (size, format, row
// length, pixels), whose pixels stay as long as any copy of it does.
#include "platform/LargeImage.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

void paintSample(QImage& image)
{
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::blue, 3));
    p.drawLine(0, 0, image.width() - 1, image.height() - 1);
    p.fillRect(QRect(image.width() / 3, image.height() / 4, 50, 40), QColor(200, 30, 40));
}

struct Case {
    QSize size;
    QImage::Format format;
};

class LargeImageTest : public ::testing::TestWithParam<Case> {};

TEST_P(LargeImageTest, IsTheImageQImageMakesAndPaintsTheSame)
{
    const Case c = GetParam();
    QImage large = platform::LargeImage(c.size, c.format);
    QImage plain(c.size, c.format);
    ASSERT_FALSE(large.isNull());
    EXPECT_EQ(large.size(), plain.size());
    EXPECT_EQ(large.format(), plain.format());
    EXPECT_EQ(large.bytesPerLine(), plain.bytesPerLine());
    paintSample(large);
    paintSample(plain);
    EXPECT_EQ(large, plain);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LargeImageTest,
                         ::testing::Values(Case{QSize(1600, 850), QImage::Format_RGB32},        // a screen-sized view
                                           Case{QSize(1601, 901), QImage::Format_ARGB32_Premultiplied},
                                           Case{QSize(2001, 1400), QImage::Format_RGB888},     // rows not word-sized
                                           Case{QSize(640, 480), QImage::Format_RGB32}));      // below one large page

TEST(LargeImage, PixelsStayWithTheLastCopy)
{
    QImage copy;
    {
        QImage large = platform::LargeImage(QSize(1600, 1000), QImage::Format_RGB32);
        large.fill(QColor(10, 20, 30));
        copy = large;
    }
    EXPECT_EQ(copy.pixelColor(1599, 999), QColor(10, 20, 30));
    copy.setPixelColor(0, 0, Qt::red);   // the copy is the only owner: written in place
    EXPECT_EQ(copy.pixelColor(0, 0), QColor(Qt::red));
}

TEST(LargeImage, AnEmptySizeIsANullImage)
{
    EXPECT_TRUE(platform::LargeImage(QSize(), QImage::Format_RGB32).isNull());
    EXPECT_TRUE(platform::LargeImage(QSize(0, 500), QImage::Format_RGB32).isNull());
}

} // namespace

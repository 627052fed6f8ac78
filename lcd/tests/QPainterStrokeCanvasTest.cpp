/*
 * Draws characters through a real QPainter onto an image and checks both the pixels and the
 * painter's state. PrintLcdChar must leave the page's own pen selected and no stroke pen held,
 * since the page goes on drawing with the same painter. The last test drives the canvas directly
 * to check its rules for handles.
 */
#include "lcd/PrintLcdChar.h"
#include "lcd/QPainterStrokeCanvas.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace lcd;

namespace {

class PrinterPage : public ::testing::Test {
protected:
    PrinterPage() : image(400, 300, QImage::Format_RGB32)
    {
        // The fill gives the new image defined pixels before any comparison reads them.
        image.fill(Qt::white);
        painter.begin(&image);
        painter.setPen(pagePen);
    }
    ~PrinterPage() override
    {
        if (painter.isActive()) painter.end();
    }

    QImage image;
    // Declared after the image, the painter is destroyed before it, as QPainter needs its device
    // to outlive it.
    QPainter painter;
    const QPen pagePen{QColor(200, 0, 0), 3};
};

} // namespace

TEST_F(PrinterPage, GlyphIsDrawnBlackAndThePagePenComesBack)
{
    QPainterStrokeCanvas canvas(painter);
    // Capital A at unit scale: its top stroke 9,3-14,3 from (14, 123) to (19, 123), pen 2 wide.
    PrintLcdChar(canvas, 65, 0.0f, 0.0f, 0, StrokeScales{1.0f, 1.0f});
    EXPECT_EQ(painter.pen(), pagePen);
    EXPECT_EQ(canvas.heldPenCount(), 0u);

    // The print job's separator line right after the call, with no pen of its own chosen.
    painter.drawLine(QPoint(100, 200), QPoint(300, 200));
    painter.end();

    EXPECT_EQ(image.pixelColor(16, 123), QColor(Qt::black));
    // At unit scale the glyph ends by x 21, so 30 is bare page.
    EXPECT_EQ(image.pixelColor(30, 123), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(200, 200), QColor(200, 0, 0));
}

TEST_F(PrinterPage, BlankCodesLeaveThePageAndPenAlone)
{
    QPainterStrokeCanvas canvas(painter);
    // Taken after the painter has begun, so the comparison covers just what the blank codes do.
    const QImage before = image.copy();
    for (int code : {0, 32, 241, 247, 255}) {
        PrintLcdChar(canvas, static_cast<std::uint8_t>(code), 1.0f, 1.0f, 0, StrokeScales{});
        EXPECT_EQ(painter.pen(), pagePen) << code;
    }
    EXPECT_EQ(canvas.heldPenCount(), 0u);
    painter.end();
    EXPECT_EQ(image, before);
}

TEST_F(PrinterPage, PensOfACallAreReleased)
{
    QPainterStrokeCanvas canvas(painter);
    for (int code = 0; code < 256; ++code) PrintLcdChar(canvas, static_cast<std::uint8_t>(code), 2.0f, 0.0f, 0, StrokeScales{});
    EXPECT_EQ(canvas.heldPenCount(), 0u);
    EXPECT_EQ(painter.pen(), pagePen);

    // A pen still selected is not released; an unknown handle selects nothing.
    const PenHandle pen = canvas.makeSolidPen(PenColour{0, 0, 255}, 4);
    // selectPen returns the handle of the pen it replaces, here the page's, which is needed to
    // select that pen again.
    const PenHandle page = canvas.selectPen(pen);
    canvas.releasePen(pen);
    EXPECT_EQ(painter.pen().color(), QColor(0, 0, 255));
    EXPECT_EQ(canvas.selectPen(12345), 0);
    EXPECT_EQ(painter.pen().color(), QColor(0, 0, 255));
    canvas.selectPen(page);
    // This second release takes effect because the pen is no longer selected; the count drops to
    // zero only now.
    canvas.releasePen(pen);
    EXPECT_EQ(painter.pen(), pagePen);
    EXPECT_EQ(canvas.heldPenCount(), 0u);
}

/*
 * Paints prepared models into a QImage and checks the colour of single pixels or small areas.
 * PainterFixture adds a painter and one image to PaintFixture: paint() whitens the image first,
 * while paintOver() keeps the old picture so that the painter's own erasing can be tested.
 * Positions come from ladder_geometry plus offsets within a cell. The live tests set operand
 * states or power flags by hand and run no scan.
 */
#include "PaintFixture.h"

#include "ladder/editor/LadderGeometry.h"
#include "ladder/view/LadderViewPainter.h"

#include <QImage>
#include <QPainter>

#include <utility>
#include <gtest/gtest.h>

using namespace selvan;
using selvan::test::PaintFixture;
namespace g = selvan::ladder_geometry;

namespace {

constexpr int X = PaintFixture::OriginX;
constexpr int Rows = PaintFixture::Rows;

struct PainterFixture : PaintFixture {
    LadderViewPainter painter;

    // paint() and paintOver() return references to this one image, so the next call changes what
    // an earlier reference shows. Finish reading a picture before painting again, or copy it.
    QImage image{1009, 640, QImage::Format_RGB32};

    // A QImage made from a size starts with undefined pixels, so it is filled in case a test calls
    // paintOver() first.
    PainterFixture() { image.fill(Qt::white); }

    // The view painted over what the image shows (a window that is not erased first).
    const QImage& paintOver()
    {
        QPainter p(&image);
        painter.paint(p, prepare());
        return image;
    }
    // The view painted onto a white image of a 1024 x 768 screen's editor.
    const QImage& paint()
    {
        image.fill(Qt::white);
        return paintOver();
    }
    // `text` as the painter writes it at (0, 0), opaque.
    QImage textImage(const QString& text) const
    {
        // Each character is taken as eight pixels wide, so "001" gives an image of 24 pixels.
        QImage t(8 * static_cast<int>(text.size()), g::CharHeight, QImage::Format_RGB32);
        t.fill(Qt::white);
        QPainter p(&t);
        p.setFont(painter.font());
        // Font, antialiasing and pen have to agree with the painter's, because the images are
        // compared pixel by pixel.
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setPen(Qt::black);
        // drawText is given the baseline, so the ascent puts the top of the text at y = 0.
        p.drawText(0, QFontMetrics(painter.font()).ascent(), text);
        return t;
    }
    bool allWhite(const QRect& r) const
    {
        // right() and bottom() of a QRect are the last pixels inside it, hence <=. An empty or
        // never painted area also counts as white, so callers first check that something was drawn
        // there.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
        return true;
    }
};

const QRgb Blue = qRgb(0, 0, 255);
const QRgb White = qRgb(255, 255, 255);
const QRgb Black = qRgb(0, 0, 0);

// Columns count as for the cursor: contact cell n is column 2 * n and the coil is column 6.
int cellX(int column) { return g::CellLeft(X, column); }

} // namespace

TEST(LadderViewPainter, ContactAndCoilWhereTheGridPutsThem)
{
    PainterFixture f;
    f.contact(0, 1, "I1");
    f.contact(1, 0, "q2");
    f.coil(0, CoilPlain, "Q1");
    f.cursor(1, 5);                              // out of the way
    const QImage img = f.paint();
    // Contact cell 1 is column 2. Offsets 25 and 35 hit the two bars, 30 the gap between them, and
    // 10 and 60 the leads on the centre line.
    const int x = cellX(2);
    const int ym = g::RowCentre(0);
    EXPECT_EQ(img.pixel(x + 25, ym - 10), Blue) << "left bar";
    EXPECT_EQ(img.pixel(x + 35, ym + 10), Blue) << "right bar";
    EXPECT_EQ(img.pixel(x + 30, ym - 10), White) << "open between the bars";
    EXPECT_EQ(img.pixel(x + 10, ym), Blue) << "lead-in";
    EXPECT_EQ(img.pixel(x + 60, ym), Blue) << "lead-out";
    EXPECT_EQ(img.pixel(x - 25, ym), Blue) << "from the link position on its left";

    // The normally closed contact on the row below carries its diagonal.
    const int ym1 = g::RowCentre(1);
    // Halfway between the bars the diagonal crosses the centre line, so that point is blue while
    // the one ten pixels higher is still white.
    EXPECT_EQ(img.pixel(cellX(0) + 30, ym1), Blue);
    EXPECT_EQ(img.pixel(cellX(0) + 30, ym1 - 10), White);

    // The coil: lines to the ellipse, the ellipse itself, to the right rail.
    const int c = cellX(6);
    EXPECT_EQ(img.pixel(c, ym), Blue);
    EXPECT_EQ(img.pixel(c + 21, ym), Blue);
    EXPECT_EQ(img.pixel(c + 33, ym - 12), Blue);
    EXPECT_EQ(img.pixel(c + 33, ym), White);
    EXPECT_EQ(img.pixel(c + 60, ym), Blue);

    // Rails, black and three pixels wide.
    EXPECT_EQ(img.pixel(g::LeftRailX(X), 100), Black);
    EXPECT_EQ(img.pixel(g::RightRailX(X) + 1, 100), Black);
}

TEST(LadderViewPainter, LineNumbersCountCommentRows)
{
    PainterFixture f;
    f.comment(0, "Start-up");
    f.contact(0, 0, "I1");
    f.cursor(1, 5);
    const QImage& img = f.paint();
    // The area is 24 pixels wide, three digits of eight pixels, to match the size of textImage's
    // result; images of different sizes would never be equal.
    const auto number = [&](int k) { return img.copy(g::LineNumberX(X), g::LineNumberY(k), 24, g::CharHeight); };
    EXPECT_EQ(number(0), f.textImage("001"));
    EXPECT_EQ(number(1), f.textImage("002")) << "the first ladder line is display row 2";
    EXPECT_EQ(number(7), f.textImage("008"));
    // Shows that the comparison can tell one digit from another, so the equalities above mean
    // something.
    EXPECT_NE(number(1), f.textImage("001"));
    // The comment row holds its text, not a rung.
    EXPECT_EQ(img.pixel(cellX(0) + 30, g::RowCentre(0)), White);
    EXPECT_EQ(img.pixel(cellX(0) + 25, g::RowCentre(1)), Blue);
}

TEST(LadderViewPainter, LiveColoursWhileRunning)
{
    PainterFixture f;
    f.contact(0, 0, "I1");
    f.contact(0, 1, "I2");
    f.contact(0, 2, "i3");
    f.coil(0, CoilPlain, "Q1");
    f.contact(1, 0, "--");
    f.link(1, 0);
    f.cursor(1, 5);
    const int ym = g::RowCentre(0);
    const auto bar = [&](const QImage& img, int cell) { return img.pixel(cellX(2 * cell) + 25, ym - 10); };
    const auto coilTop = [&](const QImage& img) { return img.pixel(cellX(6) + 33, ym - 12); };
    // Twenty pixels below the centre of row 0 lies the vertical link between rows 0 and 1, clear
    // of the horizontal lines.
    const auto link = [&](const QImage& img) { return img.pixel(g::LinkX(X, 0), ym + 20); };

    f.t->Mode.SimulationMode = true;             // stopped: everything thin blue
    // I1 is already on here, so the blue bar below shows that a state alone gives no live colour
    // until the simulation runs.
    f.state(StateRow::I, 1) = 1;
    const QImage& stopped = f.paint();
    EXPECT_EQ(bar(stopped, 0), Blue);
    EXPECT_EQ(link(stopped), Blue);

    f.simulateRunning();
    f.state(StateRow::Q, 1) = 1;
    // Power as the scan leaves it: through the link, along line 1 and into Q1.
    for (const auto& [line, cell] : {std::pair{0, 0}, {1, 0}, {0, 2}})
        f.run.PowerFlowPlane[static_cast<std::size_t>(ProgramTables::cellOffset(line, JunctionColumn[cell]))] = 1;
    const QImage& running = f.paint();
    const QRgb Green = qRgb(0, 250, 0);
    EXPECT_EQ(bar(running, 0), Green) << "I1 on";
    EXPECT_EQ(running.pixel(cellX(0) + 24, ym - 10), Green) << "two pixels wide";
    EXPECT_EQ(bar(running, 1), Blue) << "I2 off";
    EXPECT_EQ(running.pixel(cellX(2) + 24, ym - 10), White) << "an inactive element stays thin";
    EXPECT_EQ(bar(running, 2), Green) << "i3: normally closed on an operand that is off";
    EXPECT_EQ(coilTop(running), Green);
    EXPECT_EQ(link(running), Green) << "a vertical link with power";
    EXPECT_EQ(running.pixel(cellX(0) + 60, g::RowCentre(1)), Green) << "a straight connection with power";

    // Without power the link, the line and the coil stay thin blue.
    f.run.PowerFlowPlane.fill(0);
    const QImage& unpowered = f.paint();
    EXPECT_EQ(link(unpowered), Blue);
    EXPECT_EQ(unpowered.pixel(cellX(0) + 60, g::RowCentre(1)), Blue);
    // Q1's state is still 1, so the coil's colour follows the power into it and not the state of
    // the output.
    EXPECT_EQ(coilTop(unpowered), Blue);
    EXPECT_EQ(bar(unpowered, 0), Green) << "I1 still conducts";

    f.t->Mode.SimulationMode = false;
    f.t->Mode.MonitorMode = true;
    const QImage& monitored = f.paint();
    EXPECT_EQ(bar(monitored, 0), qRgb(255, 0, 255));
}

TEST(LadderViewPainter, CursorAndSelectionMaskTheCells)
{
    PainterFixture f;
    f.contact(2, 0, "I1");
    f.cursor(0, 2);
    f.editor.SelectionFirstRow = 5;
    f.editor.SelectionLastRow = 5;
    const QImage& img = f.paint();
    // White 255, 255, 255 ANDed with the mask 0, 128, 128 gives this teal, and blue 0, 0, 255
    // gives 0, 0, 128.
    const QRgb Teal = qRgb(0, 128, 128);
    EXPECT_EQ(img.pixel(cellX(0) + 5, g::RowTop(2) + 5), Teal);
    EXPECT_EQ(img.pixel(cellX(0) + 25, g::RowCentre(2) - 10), qRgb(0, 0, 128)) << "blue ANDed with the mask";
    EXPECT_EQ(img.pixel(cellX(1) + 5, g::RowTop(2) + 5), White);
    for (int c = 0; c < 7; ++c) EXPECT_EQ(img.pixel(cellX(c) + 5, g::RowTop(4) + 5), Teal) << "row 5 selected";
    // Selection numbers start at 1 and page rows at 0, so selected row 5 is page row 4 and page
    // row 5 stays white.
    EXPECT_EQ(img.pixel(cellX(3) + 5, g::RowTop(5) + 5), White);
}

TEST(LadderViewPainter, EndOfProgramLine)
{
    PainterFixture f;
    // Eight rows of 60 pixels plus 36 put the line at y = 516.
    const int y = 60 * Rows + 36;
    EXPECT_NE(f.paint().pixel(X + 200, y), Black);
    // The page now runs from display row 193 to 200, the program's last. At offset 0 above the
    // line was absent.
    f.editor.ScrollOffset = (200 - Rows) * Rows;
    const QImage& img = f.paint();
    EXPECT_EQ(img.pixel(X + 200, y), Black);
    EXPECT_EQ(img.pixel(X + 200, y + 3), White);
}

TEST(LadderViewPainter, BalloonIsFramedAndLeavesNoTraceWhenItGoes)
{
    PainterFixture f;
    f.coil(1, CoilPulse, "T3");
    f.cursor(6, 1);
    const QImage& drawn = f.paint();
    // A balloon starts 60 pixels lower for each page row, so row 1 gives 60.
    const int y0 = 60;
    EXPECT_EQ(drawn.pixel(X + 476, y0 + 60), Black) << "frame";
    EXPECT_EQ(drawn.pixel(X + 470, 125), Black) << "stub to the coil's row";
    EXPECT_EQ(drawn.pixel(X + 504, y0 + 80), Black) << "separator";
    EXPECT_EQ(drawn.pixel(X + 476, y0 + 200), Black) << "a pair is twice as high";
    // The strip reaches down to the bottom of the image, so it also covers the lower half of a
    // pair.
    const QRect balloon(X + 468, g::GridTop, 130, 640 - g::GridTop);
    EXPECT_FALSE(f.allWhite(balloon));

    f.cursor(0, 1);                              // leave the coil
    // paint() would whiten the image and the check would pass without any erasing. The cursor went
    // to column 0 so that its mask falls outside the strip.
    f.paintOver();
    EXPECT_TRUE(f.allWhite(balloon));
}

TEST(LadderViewPainter, SwitchedOffListsLeaveNoTrace)
{
    PainterFixture f;
    f.contact(0, 0, "I1");
    f.paint();
    // The list is 18 characters of eight pixels wide and reaches from its heading to 17 pixels
    // below the top of the one-shot line.
    const QRect list(g::StatusX, g::StatusHeadingY, 18 * 8, g::StatusOneShotY + 17 - g::StatusHeadingY);
    const QRect freeCount(X + 100, 1, 28 * 8, 17);
    EXPECT_FALSE(f.allWhite(list));
    EXPECT_FALSE(f.allWhite(freeCount));
    f.t->Mode.ViewOption401 = false;
    f.t->Mode.ViewOption403 = false;
    // The first paint() put both texts on the image and left them remembered as shown, so this
    // call has to blank them itself.
    f.paintOver();
    EXPECT_TRUE(f.allWhite(list));
    EXPECT_TRUE(f.allWhite(freeCount));
}

// A whole page as the editor shows it while a program is simulated. With
// LRT_PICTURE_DIR set, the picture is saved there to be looked at.
TEST(LadderViewPainter, APageWhileSimulating)
{
    PainterFixture f;
    f.comment(0, "Pump control: start, stop and dry-run guard");
    f.contact(0, 0, "I1");
    f.contact(0, 1, "i2");
    f.contact(0, 2, "--");
    f.coil(0, CoilPlain, "Q1");
    f.contact(1, 0, "Q1");
    f.link(1, 0);
    f.contact(2, 0, "D ");
    f.contact(2, 1, "M3");
    f.coil(2, CoilPulse, "T3");
    f.contact(3, 0, "T3");
    f.coil(3, CoilSet, "M4");
    f.contact(4, 0, "X1");
    f.contact(4, 1, "g2");
    f.coil(4, CoilReset, "M4");
    f.symbol(SymbolKind::I, 1, "Start");
    f.symbol(SymbolKind::I, 2, "Stop button");
    f.symbol(SymbolKind::Q, 1, "Pump");
    f.symbol(SymbolKind::T, 3, "Dry run");
    f.cursor(6, 3);
    f.simulateRunning();
    f.state(StateRow::I, 1) = 1;
    f.state(StateRow::Q, 1) = 1;
    f.run.Blocks.TimerCurrent[3] = 1234;
    const QImage& img = f.paint();
    // save() creates no directory, so the one named has to exist. The pixel checks below run with
    // or without the variable.
    if (qEnvironmentVariableIsSet("LRT_PICTURE_DIR"))
        img.save(qEnvironmentVariable("LRT_PICTURE_DIR") + "/ladder-view.png");
    EXPECT_EQ(img.pixel(cellX(0) + 25, g::RowCentre(1) - 10), qRgb(0, 250, 0)) << "I1 on";
    // No power flag is set for this coil, so it is painted plain blue and the mask turns 0, 0, 255
    // into 0, 0, 128.
    EXPECT_EQ(img.pixel(cellX(6) + 33, g::RowCentre(3) - 12), qRgb(0, 0, 128)) << "the cursor's coil, masked";
}

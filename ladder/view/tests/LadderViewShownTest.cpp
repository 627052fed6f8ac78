// The region a change of the run-time tables, the cursor or the modes repaints in the
// ladder view's window: it holds every pixel that changes, so that the window painted
// there alone shows what a whole paint shows, and it leaves what did not change.
#include "PaintFixture.h"

#include "ladder/editor/LadderGeometry.h"
#include "ladder/view/LadderViewPainter.h"
#include "ladder/view/LadderViewShown.h"

#include <QImage>
#include <QPainter>

#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace selvan;
using selvan::test::PaintFixture;
namespace g = selvan::ladder_geometry;

namespace {

constexpr int X = PaintFixture::OriginX;

// A page that runs: I1 and i2 drive Q1 on the first line; two comment rows below it, which
// the link from the line after them carries power through; a timer's coil under the
// cursor, whose balloon is shown. The window as the editor window paints it: filled white
// where it paints, then the view.
struct ShownFixture : PaintFixture {
    LadderViewPainter painter;
    LadderViewShown shown;
    const QRect window{0, 0, 1009, 640};
    QImage screen{window.size(), QImage::Format_RGB32};

    ShownFixture()
    {
        contact(0, 0, "I1");
        contact(0, 1, "i2");
        coil(0, CoilPlain, "Q1");
        comment(1, "first note");
        comment(2, "second note");
        contact(1, 0, "M1");
        link(1, 0);
        coil(2, CoilPlain, "T1");
        cursor(6, 4);
        simulateRunning();
        const LadderPaintModel first = prepare();
        paint(screen, first, window);
        shown.Painted(first, window, window);
    }

    void paint(QImage& image, const LadderPaintModel& model, const QRegion& region) const
    {
        QPainter p(&image);
        p.setClipRegion(region);
        p.fillRect(region.boundingRect(), Qt::white);
        painter.paint(p, model);
    }
    QRegion changes() const { return shown.Changes(PreviewLadderPaint(*t, editor, run, env), window); }
};

// Where things are on the page: a cell's centre, a point on the link through the comment
// rows, the mark of M5 in the status list, the balloon's value column.
QPoint cellCentre(int column, int row) { return {g::CellLeft(X, column) + 30, g::RowCentre(row)}; }
const QPoint LinkInComment(g::LinkX(X, 0), g::RowCentre(2));
const QPoint MarkM5(g::StatusX + 6 * g::CharWidth + 4, g::StatusStateY(4) + 8);
const QPoint BalloonValue(g::BalloonValueX(X) + 10, 60 * 4 + 69 + 8);

TEST(LadderViewShown, APaintOfTheChangedRegionAloneShowsWhatAWholePaintShows)
{
    struct Case {
        const char* what;
        std::function<void(ShownFixture&)> change;
        std::vector<QPoint> changed;    // inside the region
        std::vector<QPoint> kept;       // outside it
        bool whole = false;             // the whole window
    };
    const Case cases[] = {
        {"nothing changes", [](ShownFixture&) {}, {}, {cellCentre(0, 0), LinkInComment, MarkM5, BalloonValue}},
        {"I1 switches on", [](ShownFixture& f) { f.state(StateRow::I, 1) = 1; }, {cellCentre(0, 0)},
         {cellCentre(0, 6), LinkInComment, BalloonValue}},
        {"power flows down the link through the comment rows",
         [](ShownFixture& f) {
             f.run.PowerFlowPlane[static_cast<std::size_t>(ProgramTables::cellOffset(0, JunctionColumn[0]))] = 1;
             f.run.PowerFlowPlane[static_cast<std::size_t>(ProgramTables::cellOffset(1, JunctionColumn[0]))] = 1;
         },
         {LinkInComment, cellCentre(1, 3)}, {cellCentre(0, 6), BalloonValue, MarkM5}},
        {"power on the second line's link alone (carried up through the comment rows)",
         [](ShownFixture& f) {
             f.run.PowerFlowPlane[static_cast<std::size_t>(ProgramTables::cellOffset(1, JunctionColumn[0]))] = 1;
         },
         {LinkInComment}, {cellCentre(0, 6), BalloonValue, MarkM5}},
        {"a marker no row shows switches on", [](ShownFixture& f) { f.state(StateRow::M, 5) = 1; }, {MarkM5},
         {cellCentre(0, 0), LinkInComment, BalloonValue}},
        {"the timer of the balloon counts", [](ShownFixture& f) { f.run.Blocks.TimerCurrent[1] += 7; }, {BalloonValue},
         {cellCentre(0, 0), LinkInComment, MarkM5}},
        {"the cursor leaves the timer's coil", [](ShownFixture& f) { f.cursor(0, 0); },
         {cellCentre(0, 0), cellCentre(6, 4), BalloonValue, QPoint(g::ElementTextX + 4, 8)}, {LinkInComment, MarkM5}},
        {"the simulation stops", [](ShownFixture& f) { f.t->Mode.RunState = false; }, {}, {}, true},
        {"monitoring shows the states instead",
         [](ShownFixture& f) {
             f.t->Mode.SimulationMode = false;
             f.t->Mode.MonitorMode = true;
         },
         {}, {}, true},
    };
    for (const Case& c : cases) {
        ShownFixture f;
        c.change(f);
        const QRegion region = f.changes();
        for (const QPoint& p : c.changed) EXPECT_TRUE(region.contains(p)) << c.what << ": " << p.x() << "," << p.y();
        for (const QPoint& p : c.kept) EXPECT_FALSE(region.contains(p)) << c.what << ": " << p.x() << "," << p.y();
        EXPECT_EQ(region == QRegion(f.window), c.whole) << c.what;

        const LadderPaintModel model = f.prepare();
        f.paint(f.screen, model, region);
        f.shown.Painted(model, region, f.window);
        QImage whole(f.window.size(), QImage::Format_RGB32);
        f.paint(whole, model, f.window);
        EXPECT_TRUE(f.screen == whole) << c.what << ": the window differs from a whole paint";
        EXPECT_TRUE(f.changes().isEmpty()) << c.what << ": the window is up to date";
    }
}

// A paint of part of the window (one that another window uncovered) leaves what it
// covered in part unknown when it changed meanwhile: the next change repaints it whole.
TEST(LadderViewShown, APartPaintedInPartWithANewStateIsRepaintedWhole)
{
    ShownFixture f;
    f.state(StateRow::I, 1) = 1;
    const QRect half(0, 0, cellCentre(0, 0).x(), f.window.height());   // the left half of I1's cell
    const LadderPaintModel model = f.prepare();
    f.paint(f.screen, model, half);
    f.shown.Painted(model, half, f.window);
    const QRegion region = f.changes();
    EXPECT_TRUE(region.contains(cellCentre(0, 0) + QPoint(10, 0))) << "the rest of the row";
    EXPECT_FALSE(region.contains(cellCentre(0, 6)));
    const LadderPaintModel again = f.prepare();
    f.paint(f.screen, again, region);
    f.shown.Painted(again, region, f.window);
    QImage whole(f.window.size(), QImage::Format_RGB32);
    f.paint(whole, again, f.window);
    EXPECT_TRUE(f.screen == whole);
    EXPECT_TRUE(f.changes().isEmpty());
}

} // namespace

#include "EditorFixture.h"

#include "diagram/editor/DiagramEditor.h"
#include "diagram/editor/EditorSupport.h"
#include "diagram/editor/MoveAlign.h"
#include "diagram/editor/SplitBlocks.h"

#include <gtest/gtest.h>

using namespace dorvik;
using namespace dorvik::editor;
using namespace dorvik::editor::test;

namespace {

void Shift(Diagram& d, const std::string& label, int dx, int dy)
{
    const int index = d.m_blockList.FindLabel(label);
    d.m_blockList.At(index)->m_x += dx;
    d.m_blockList.At(index)->m_y += dy;
    MoveBlock(d, dx, dy, index, false);
}

} // namespace

TEST(MoveAlign, WiresFollowAMovedSource)
{
    Diagram d = MakeDiagram();
    Place(d, 8, "M01", 0, 0);    // output at (60, 30)
    Place(d, 5, "Q01", 400, 100); // input at (400, 130)
    Wire(d, "M01", "0", "Q01", "1");
    CWire& w = *d.m_wireList.At(0);
    w.m_route = {{230, 30}, {230, 130}};
    Shift(d, "M01", 0, 20); // only down: the first segment follows, the jog stays
    EXPECT_EQ(w.m_route, (std::vector<LogicalPoint>{{230, 50}, {230, 130}}));
    Shift(d, "M01", 200, 0); // past the jog: it moves with the pin
    EXPECT_EQ(w.m_route, (std::vector<LogicalPoint>{{260, 50}, {260, 130}}));
    Shift(d, "M01", 200, 0); // past the target: backward, halfway between the pins
    EXPECT_EQ(w.m_route, (std::vector<LogicalPoint>{{460, 90}, {400, 90}}));
    Shift(d, "M01", -400, 0); // back left of the target: forward again, jog halfway
    EXPECT_EQ(w.m_route, (std::vector<LogicalPoint>{{230, 50}, {230, 130}}));
}

TEST(MoveAlign, AlignClampsToThePages)
{
    CMirelPCDoc doc;
    doc.m_diagram = MakeDiagram();
    Diagram& d = doc.m_diagram;
    Place(d, 8, "M01", 1060, 650);
    Place(d, 8, "M02", 100, 100);
    Selection sel;
    platform::RecordingMessageSink sink;
    DiagramEditor editor(doc, sel, sink);
    SelectWire(d, sel, 0);
    EXPECT_FALSE(editor.CanAlign());
    ClearSelection(d, sel);
    SelectBlock(d, sel, 0);
    SelectBlock(d, sel, 1);
    ASSERT_TRUE(editor.CanAlign());
    // Right and bottom keep the whole block on the page: its square, and its output pin
    // on the square's right edge on the last unit of the page.
    ASSERT_TRUE(editor.Align(AlignEdge::Right));
    EXPECT_EQ(d.m_blockList.At(0)->m_x, 1029);
    EXPECT_EQ(d.m_blockList.At(1)->m_x, 1029);
    EXPECT_EQ(Out(d, "M02").m_x, 1089) << "the pins move with the block";
    ASSERT_TRUE(editor.Align(AlignEdge::Bottom));
    EXPECT_EQ(d.m_blockList.At(0)->m_y, 620);
    EXPECT_EQ(d.m_blockList.At(1)->m_y, 620);
    const std::size_t steps = doc.History().Last();
    EXPECT_FALSE(editor.Align(AlignEdge::Top)) << "already aligned";
    EXPECT_EQ(doc.History().Last(), steps);

    // A block and a comment align left together.
    CTextLabel c;
    c.m_x = 40;
    c.m_y = 300;
    d.m_commentList.Append(c);
    ClearSelection(d, sel);
    SelectBlock(d, sel, 1);
    SelectComment(d, sel, 0);
    ASSERT_TRUE(editor.Align(AlignEdge::Left));
    EXPECT_EQ(d.m_blockList.At(1)->m_x, 40);
    EXPECT_EQ(d.m_commentList.At(0)->m_x, 40);
}

// A route point that the canvas's right edge held short of its pin (the block aligned
// right, its output past the edge) goes with the pin when the block moves back: the
// wire runs straight down from the output again.
TEST(MoveAlign, ARoutePointHeldAtTheEdgeGoesBackWithItsPin)
{
    CMirelPCDoc doc;
    doc.m_diagram = MakeDiagram();
    Diagram& d = doc.m_diagram;
    Place(d, 8, "M01", 1060, 100); // output at (1120, 130), past the right edge
    Place(d, 5, "Q01", 100, 300);  // input at (100, 330)
    Wire(d, "M01", "0", "Q01", "1");
    Selection sel;
    platform::RecordingMessageSink sink;
    DiagramEditor editor(doc, sel, sink);
    SelectBlock(d, sel, 0);
    SelectBlock(d, sel, 1);
    ASSERT_TRUE(editor.Align(AlignEdge::Top));
    const CWire& w = *d.m_wireList.At(0);
    EXPECT_EQ(w.m_route, (std::vector<LogicalPoint>{{1089, 130}, {100, 130}})) << "held at the edge";
    Shift(d, "M01", -400, 0);
    d.Settle();
    EXPECT_EQ(Out(d, "M01").m_x, 720);
    EXPECT_EQ(w.m_route, (std::vector<LogicalPoint>{{720, 130}, {100, 130}}));
}

// A page count lowered under some blocks (the user agreed) leaves them where they are,
// and the routes of their wires too, whatever is edited meanwhile.
TEST(MoveAlign, WiresOnPagesBeyondALoweredPageCountKeepTheirRoutes)
{
    Diagram d = MakeDiagram();
    Place(d, 8, "M01", 100, 1500);
    Place(d, 5, "Q01", 500, 1800);
    Wire(d, "M01", "0", "Q01", "1");
    d.m_nPages = 3;
    d.Settle();
    const std::vector<LogicalPoint> route = d.m_wireList.At(0)->m_route;
    ASSERT_EQ(route, (std::vector<LogicalPoint>{{330, 1530}, {330, 1830}}));
    d.m_nPages = 1;
    d.Settle();
    EXPECT_EQ(d.m_wireList.At(0)->m_route, route);
}

TEST(MoveAlign, DragIsRecordedOnlyWhenSomethingMoved)
{
    CMirelPCDoc doc;
    doc.m_diagram = MakeDiagram();
    Place(doc.m_diagram, 8, "M01", 100, 100);
    Selection sel;
    platform::RecordingMessageSink sink;
    DiagramEditor editor(doc, sel, sink);
    editor.FinishMove(MoveSelection(doc.m_diagram, sel, 30, 0));
    EXPECT_FALSE(doc.CanUndo()) << "nothing selected moved";
    SelectBlock(doc.m_diagram, sel, 0);
    editor.FinishMove(MoveSelection(doc.m_diagram, sel, 0, 0));
    EXPECT_FALSE(doc.CanUndo());
    editor.FinishMove(MoveSelection(doc.m_diagram, sel, 30, 0));
    EXPECT_TRUE(doc.CanUndo());
    EXPECT_EQ(doc.m_diagram.m_blockList.At(0)->m_x, 130);
}

// Five AND blocks B01..B05, with wires among them (one a block feeding itself), every
// wire routed as an edit stores it.
Diagram DragSample()
{
    Diagram d = MakeDiagram();
    Place(d, 24, "B01", 100, 100);
    Place(d, 24, "B02", 300, 140);
    Place(d, 24, "B03", 500, 60);
    Place(d, 24, "B04", 700, 300);
    Place(d, 24, "B05", 300, 400);
    Wire(d, "B01", "0", "B02", "1"); // between two dragged blocks: moves whole
    Wire(d, "B01", "0", "B03", "1"); // dragged to fixed
    Wire(d, "B04", "0", "B02", "2"); // fixed to dragged
    Wire(d, "B05", "0", "B05", "1"); // a dragged block feeding itself
    Wire(d, "B03", "0", "B04", "1"); // between two fixed blocks
    Wire(d, "B02", "0", "B05", "2"); // between dragged blocks, the wire not selected
    RouteWires(d.m_wireList, d.m_linkList, d.Canvas());
    return d;
}

void SelectForDrag(Diagram& d, Selection& sel)
{
    for (const char* label : {"B01", "B02", "B05"}) SelectBlock(d, sel, d.m_blockList.FindLabel(label));
    for (int wire : {0, 1, 2, 3}) SelectWire(d, sel, wire);
}

TEST(MoveAlign, ADragStepMovesWhatMovingEachBlockInTurnMoves)
{
    // The drag finds the pins and wires once; moving each selected block in turn finds
    // them anew every time. Both must leave every pin and route alike, over steps that
    // cross the fixed blocks in both directions.
    const std::vector<LogicalPoint> steps{{20, 0}, {0, -35}, {450, 10}, {-700, 200}, {0, 0}, {5, 5}};
    Diagram dragged = DragSample();
    Diagram stepped = DragSample();
    Selection dragSel;
    Selection stepSel;
    SelectForDrag(dragged, dragSel);
    SelectForDrag(stepped, stepSel);
    SelectionDrag drag(dragged, dragSel, {0, 0});
    LogicalPoint at{};
    for (const LogicalPoint step : steps) {
        at = {at.x + step.x, at.y + step.y};
        drag.MoveTo(at);
        for (int index : stepSel.m_selBlocks) {
            CItemBase& b = *stepped.m_blockList.At(index);
            b.m_x += step.x;
            b.m_y += step.y;
            MoveBlock(stepped, step.x, step.y, index, true);
        }
        for (int wire : {0, 3}) // the selected wires between two selected blocks
            for (LogicalPoint& r : stepped.m_wireList.At(wire)->m_route) {
                if (&r - stepped.m_wireList.At(wire)->m_route.data() >= 2) break;
                r = {r.x + step.x, r.y + step.y};
            }
        for (std::size_t k = 0; k < dragged.m_linkList.Count(); ++k) {
            const CPin& a = *dragged.m_linkList.At(static_cast<std::ptrdiff_t>(k));
            const CPin& b = *stepped.m_linkList.At(static_cast<std::ptrdiff_t>(k));
            EXPECT_EQ((LogicalPoint{a.m_x, a.m_y}), (LogicalPoint{b.m_x, b.m_y})) << "pin " << k << " at " << at.x << "," << at.y;
        }
        for (std::size_t i = 0; i < dragged.m_wireList.Count(); ++i)
            EXPECT_EQ(dragged.m_wireList.At(static_cast<std::ptrdiff_t>(i))->m_route,
                      stepped.m_wireList.At(static_cast<std::ptrdiff_t>(i))->m_route)
                << "wire " << i << " at " << at.x << "," << at.y;
    }
    EXPECT_EQ(dragged.m_blockList.At(0)->m_x, 100 + at.x);
    EXPECT_EQ(dragged.m_blockList.At(2)->m_x, 500) << "an unselected block stays";
    EXPECT_TRUE(drag.Moved());
    drag.MoveTo({0, 0});
    EXPECT_FALSE(drag.Moved()) << "back at the press";
}

TEST(MoveAlign, ADragOfManyStepsIsOneEdit)
{
    CMirelPCDoc doc;
    doc.m_diagram = DragSample();
    doc.ResetUndoHistory();
    Selection sel;
    SelectForDrag(doc.m_diagram, sel);
    platform::RecordingMessageSink sink;
    DiagramEditor editor(doc, sel, sink);
    SelectionDrag back(doc.m_diagram, sel, {50, 50});
    back.MoveTo({90, 60});
    back.MoveTo({50, 50});
    editor.FinishDrag(back);
    EXPECT_FALSE(doc.CanUndo()) << "ended where it began";
    SelectionDrag drag(doc.m_diagram, sel, {50, 50});
    for (int x = 51; x <= 80; ++x) drag.MoveTo({x, 50});
    editor.FinishDrag(drag);
    EXPECT_EQ(doc.m_diagram.m_blockList.At(0)->m_x, 130);
    ASSERT_TRUE(doc.OnEditUndo());
    EXPECT_EQ(doc.m_diagram.m_blockList.At(0)->m_x, 100) << "one undo takes the whole drag back";
    EXPECT_FALSE(doc.CanUndo());
}

// The selection changed since the press (a block more or less selected): the drag moves
// nothing more, neither the blocks it began with nor their pins and wires.
TEST(MoveAlign, ADragMovesNothingOnceTheSelectedBlockCountDiffers)
{
    for (const bool more : {true, false}) {
        SCOPED_TRACE(more ? "a block more" : "a block less");
        Diagram d = DragSample();
        Selection sel;
        SelectForDrag(d, sel);
        SelectionDrag drag(d, sel, {0, 0});
        drag.MoveTo({10, 10});
        const DiagramSnapshot before = d.TakeSnapshot();
        if (more) {
            SelectBlock(d, sel, d.m_blockList.FindLabel("B03"));
        } else {
            d.m_blockList.At(sel.m_selBlocks.back())->m_bSelected = 0;
            sel.m_selBlocks.pop_back();
        }
        drag.MoveTo({40, 30});
        for (std::size_t i = 0; i < d.m_blockList.Count(); ++i) {
            const CItemBase& now = *d.m_blockList.At(static_cast<std::ptrdiff_t>(i));
            const CItemBase& was = *before.blocks.At(static_cast<std::ptrdiff_t>(i));
            EXPECT_EQ((LogicalPoint{now.m_x, now.m_y}), (LogicalPoint{was.m_x, was.m_y})) << now.m_strLabel;
        }
        for (std::size_t k = 0; k < d.m_linkList.Count(); ++k) {
            const CPin& now = *d.m_linkList.At(static_cast<std::ptrdiff_t>(k));
            const CPin& was = *before.links.At(static_cast<std::ptrdiff_t>(k));
            EXPECT_EQ((LogicalPoint{now.m_x, now.m_y}), (LogicalPoint{was.m_x, was.m_y})) << "pin " << k;
        }
        for (std::size_t i = 0; i < d.m_wireList.Count(); ++i)
            EXPECT_EQ(d.m_wireList.At(static_cast<std::ptrdiff_t>(i))->m_route,
                      before.wires.At(static_cast<std::ptrdiff_t>(i))->m_route) << "wire " << i;
    }
}

TEST(MoveAlign, RenameRewritesEveryReference)
{
    Diagram d = MakeDiagram();
    Place(d, 8, "M01", 0, 0);
    Place(d, 31, "B03", 300, 0);
    Place(d, 5, "Q01", 600, 0);
    Place(d, 5, "Q02", 600, 300);
    Wire(d, "M01", "0", "B03", "1");
    Wire(d, "B03", "0", "Q01", "1");
    Wire(d, "B03", "0", "Q02", "1");
    ASSERT_TRUE(SplitWire(d, 2)); // 101 names Q02/1, 102 names B03
    RenameBlockReferences(d, "B03", "B05");
    FindBlock(d.m_blockList, "B03")->SetLabel("B05");
    EXPECT_EQ(Out(d, "B05").m_strLabel, "B05");
    EXPECT_EQ(In(d, "Q01").DriverLabel, "B05");
    EXPECT_EQ(In(d, "101").DriverLabel, "B05");
    EXPECT_EQ(d.m_wireList.At(0)->m_strTo, "B05");
    EXPECT_EQ(d.m_wireList.At(1)->m_strFrom, "B05");
    EXPECT_EQ(FindBlock(d.m_blockList, "102")->m_strComment, "B05");
    RenameBlockReferences(d, "Q02", "Q04");
    EXPECT_EQ(FindBlock(d.m_blockList, "101")->m_strComment, "Q04/1");
    EXPECT_EQ(CheckLinkInvariants(d), "");
}

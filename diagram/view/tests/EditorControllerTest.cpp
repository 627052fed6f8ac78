// The editor's mouse handling on a document without a window: placing, selecting,
// dragging, the rubber band, connecting, deleting and the find order.
#include "diagram/view/BlockSearch.h"
#include "EditorFixture.h"
#include "diagram/editor/SplitBlocks.h"
#include "diagram/link/MonitorClicks.h"
#include "diagram/model/ItemType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <tuple>

namespace dorvik {
namespace {

using test::EditorFixture;

TEST(EditorPlacement, OperandBlocksTakeTheFirstFreeName)
{
    EditorFixture f;
    for (int i = 0; i < 4; ++i) f.Place(2, 100 + 80 * i, 100);
    ASSERT_EQ(f.d().m_blockList.Count(), 4u);
    EXPECT_EQ(f.d().m_blockList.At(3)->m_strLabel, "I04");
    // Free I02: the next input takes it, not I05.
    f.editor.OnToolSelect();
    f.Click(210, 130); // selects I02 (second block)
    f.editor.DeleteSelection();
    EXPECT_EQ(f.d().m_blockList.FindLabel("I02"), -1);
    f.Place(2, 100, 300);
    EXPECT_EQ(f.d().m_blockList.At(static_cast<std::ptrdiff_t>(f.d().m_blockList.Count() - 1))->m_strLabel, "I02");
    // A placed block has its pins, the undo history one step per edit.
    const CItemBase& last = *f.d().m_blockList.At(static_cast<std::ptrdiff_t>(f.d().m_blockList.Count() - 1));
    EXPECT_EQ(last.m_x, 100);
    EXPECT_EQ(last.m_y, 300);
    const CPin* out = f.d().m_linkList.FindLastById(f.d().m_linkList.GetMaxId());
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->m_strLabel, "I02");
    EXPECT_EQ(out->m_x, 160);
    EXPECT_EQ(f.doc.History().Current(), 6u); // 4 places, 1 delete, 1 place
    EXPECT_TRUE(f.doc.m_bModified);
}

TEST(EditorPlacement, RefusalsPlaceNothingAndRecordNothing)
{
    EditorFixture f;
    // Every name of a kind in use.
    for (int i = 0; i < 4; ++i) f.Place(3, 100 + 80 * i, 100);
    const std::size_t blocks = f.d().m_blockList.Count();
    const std::size_t steps = f.doc.History().Current();
    f.Place(3, 100, 300);
    EXPECT_EQ(f.d().m_blockList.Count(), blocks);
    EXPECT_EQ(f.doc.History().Current(), steps);
    EXPECT_TRUE(f.host.messages.empty());
    // Outside the placing area nothing is placed either.
    f.Place(24, 1080, 300);
    EXPECT_EQ(f.d().m_blockList.Count(), blocks);
}

TEST(EditorPlacement, NinetyNineFunctionBlocksAreTheLimit)
{
    EditorFixture f;
    for (int i = 0; i < 98; ++i) {
        auto gate = std::make_unique<CAnd>();
        gate->SetLabel(editor::NextFreeLabel(f.d(), "B"));
        f.d().m_blockList.Append(std::move(gate));
    }
    f.Place(24, 500, 300);
    ASSERT_EQ(f.d().m_blockList.Count(), 99u);
    EXPECT_EQ(f.d().m_blockList.At(98)->m_strLabel, "B99");
    f.Place(31, 600, 300);
    EXPECT_EQ(f.d().m_blockList.Count(), 99u);
}

TEST(EditorPlacement, TwoTimeTimerNeedsTwoFreeTimers)
{
    EditorFixture f;
    f.Place(20, 100, 100); // mode 0 takes timer 1
    ASSERT_EQ(f.d().m_blockList.Count(), 1u);
    const auto& first = dynamic_cast<const CTimer&>(*f.d().m_blockList.At(0));
    EXPECT_EQ(first.m_nTimerNo1, 1);
    EXPECT_EQ(first.m_nPins, 4);
    EXPECT_EQ(f.d().m_blockList.At(0)->m_strLabel, "B01");
    f.host.placementMode = 6;
    f.Place(20, 300, 100);
    EXPECT_EQ(f.d().m_blockList.Count(), 1u);
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0], MsgTwoTimersNeeded);
    EXPECT_EQ(f.doc.NamePool()->FreeCount(NumberKind::T), 1);
    // A cancelled dialog places nothing.
    f.host.placementMode = 0;
    f.host.placementOk = false;
    f.Place(20, 300, 100);
    EXPECT_EQ(f.d().m_blockList.Count(), 1u);
    // A high-speed counter raises the count and has seven pins.
    f.host.placementOk = true;
    f.host.placementMode = 7;
    f.Place(21, 300, 300);
    ASSERT_EQ(f.d().m_blockList.Count(), 2u);
    EXPECT_EQ(f.d().m_blockList.At(1)->m_nPins, 7);
    EXPECT_EQ(f.d().m_nHsCounters, 1);
}

TEST(EditorPlacement, APlacedFunctionBlockHasThePinsOfTheChosenMode)
{
    const struct {
        int type;
        int mode;
        int pins;
    } cases[] = {{20, 0, 4}, {20, 4, 4}, {20, 1, 5}, {20, 5, 5}, {20, 6, 6}, {21, 0, 6},
                 {21, 6, 6}, {21, 7, 7}, {22, 2, 2}, {23, 0, 5}, {23, 2, 5}, {23, 3, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " mode " << c.mode);
        EditorFixture f;
        f.host.placementMode = c.mode;
        f.Place(c.type, 100, 100);
        ASSERT_EQ(f.d().m_blockList.Count(), 1u);
        EXPECT_EQ(f.d().m_blockList.At(0)->m_nPins, c.pins);
    }
}

// Whether a tool places a block is its type's descriptor's word: every placeable type
// is placed by its tool with its prefix, and an armed code that names no placeable type
// (the other tools, the split block, a code no type has) places nothing.
TEST(EditorPlacement, TheToolOfEveryPlaceableTypePlacesItAndNoOtherCodePlacesAnything)
{
    for (const ItemTypeInfo& t : AllItemTypes()) {
        if (!InFamily(t.type, family::Placeable)) continue;
        SCOPED_TRACE(::testing::Message() << "type " << t.type);
        EditorFixture f;
        f.Place(t.type, 300, 300);
        ASSERT_EQ(f.d().m_blockList.Count(), 1u);
        const CItemBase& placed = *f.d().m_blockList.At(0);
        EXPECT_EQ(placed.m_nType, t.type);
        EXPECT_TRUE(placed.m_strLabel.starts_with(GetOperandPrefix(t.type))) << placed.m_strLabel;
        EXPECT_EQ(f.doc.History().Current(), 1u);
    }
    for (int code = 0; code < 64; ++code) {
        if (InFamily(code, family::Placeable)) continue;
        SCOPED_TRACE(::testing::Message() << "code " << code);
        EditorFixture f;
        f.Place(code, 300, 300);
        EXPECT_EQ(f.d().m_blockList.Count(), 0u);
        EXPECT_EQ(f.doc.History().Current(), 0u);
    }
}

TEST(EditorDrag, SelectionStopsAtTheCanvasEdges)
{
    EditorFixture f;
    f.Place(24, 100, 100);
    f.editor.OnToolSelect();
    f.editor.LButtonDown(f.vp, f.At(110, 110));
    EXPECT_EQ(f.editor.m_sel.m_selBlocks.size(), 1u);
    f.editor.MouseMove(f.vp, f.At(50, 110), true);
    EXPECT_EQ(f.d().m_blockList.At(0)->m_x, 40);
    f.editor.MouseMove(f.vp, f.At(5, 110), true); // past the left edge: stops at 0
    EXPECT_EQ(f.d().m_blockList.At(0)->m_x, 0);
    f.editor.MouseMove(f.vp, f.At(-20, -20), true); // two edges at once: no move
    EXPECT_EQ(f.d().m_blockList.At(0)->m_x, 0);
    EXPECT_EQ(f.d().m_blockList.At(0)->m_y, 100);
    const std::size_t steps = f.doc.History().Current();
    f.editor.LButtonUp(f.vp, f.At(5, 110));
    EXPECT_EQ(f.doc.History().Current(), steps + 1);
    // The pins moved with the block.
    const CPin* out = f.d().m_linkList.At(0);
    EXPECT_EQ(out->m_x, 60);
    // A drag that ends where it began records nothing.
    f.editor.LButtonDown(f.vp, f.At(10, 110));
    f.editor.MouseMove(f.vp, f.At(40, 110), true);
    f.editor.MouseMove(f.vp, f.At(10, 110), true);
    f.editor.LButtonUp(f.vp, f.At(10, 110));
    EXPECT_EQ(f.doc.History().Current(), steps + 1);
    // Nor does one that the edge held in place, wherever the pointer was let go.
    f.editor.LButtonDown(f.vp, f.At(10, 110));
    f.editor.MouseMove(f.vp, f.At(5, 110), true);
    f.editor.LButtonUp(f.vp, f.At(5, 110));
    EXPECT_EQ(f.d().m_blockList.At(0)->m_x, 0);
    EXPECT_EQ(f.doc.History().Current(), steps + 1);
    // Shift held: no move.
    f.editor.LButtonDown(f.vp, f.At(10, 110));
    f.editor.MouseMove(f.vp, f.At(200, 200), false);
    EXPECT_EQ(f.d().m_blockList.At(0)->m_x, 0);
}

// The selection keeps the area it takes on the canvas while dragged to the right, the
// bottom and the top edge, in diagram units: a block its square and its pins (the
// output on the square's right edge, one unit past it), a comment its measured text.
TEST(EditorDrag, TheSelectionsExtentAtThePressStaysOnTheCanvas)
{
    enum Object { A, B, C };
    struct Case {
        const char* what;
        std::vector<Object> selected; // empty: the press selects the object alone
        Object pressed;
    };
    const Case cases[] = {
        {"a block pressed alone", {}, A},
        {"two blocks pressed again", {A, B}, A},
        {"a comment pressed alone", {}, C},
        {"a block and a comment pressed again", {B, C}, B},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorFixture f;
        f.Place(24, 100, 100);
        f.Place(24, 200, 200);
        f.editor.OnToolText();
        f.host.textToEnter = "pump valve";
        f.editor.MouseMove(f.vp, f.At(300, 300), false);
        f.editor.LButtonDown(f.vp, f.At(300, 300));
        ASSERT_EQ(f.d().m_commentList.Count(), 1u);
        f.editor.OnToolSelect();
        for (Object o : c.selected) {
            if (o == C) f.editor.SelectComment(0);
            else f.editor.SelectBlock(o);
        }
        const std::vector<Object> moving = c.selected.empty() ? std::vector<Object>{c.pressed} : c.selected;
        const auto corner = [&f](Object o) {
            if (o == C) return LogicalPoint{f.d().m_commentList.At(0)->m_x, f.d().m_commentList.At(0)->m_y};
            return LogicalPoint{f.d().m_blockList.At(o)->m_x, f.d().m_blockList.At(o)->m_y};
        };
        // The far edges of what moves (diagram units): a block's output pin stands on
        // its square's right edge.
        const auto farCorner = [&] {
            LogicalPoint far{INT_MIN, INT_MIN};
            for (Object o : moving) {
                const LogicalPoint at = corner(o);
                LogicalPoint size{BlockSize + 1, BlockSize};
                if (o == C) {
                    const LogicalRect text = f.d().m_commentList.At(0)->HitRect();
                    size = {text.right - text.left, text.bottom - text.top};
                }
                far = {std::max(far.x, at.x + size.x), std::max(far.y, at.y + size.y)};
            }
            return far;
        };
        const auto top = [&] {
            int y = INT_MAX;
            for (Object o : moving) y = std::min(y, corner(o).y);
            return y;
        };
        const int into = c.pressed == C ? 3 : 10; // inside the text, inside the block's body
        const LogicalPoint press{corner(c.pressed).x + into, corner(c.pressed).y + into};
        f.editor.LButtonDown(f.vp, f.At(press.x, press.y));
        f.editor.MouseMove(f.vp, f.At(1085, press.y), true);
        EXPECT_EQ(farCorner().x, PageWidth);
        f.editor.MouseMove(f.vp, f.At(press.x, 675), true);
        EXPECT_EQ(farCorner().y, PageHeight);
        EXPECT_EQ(corner(c.pressed).x, press.x - into) << "along the bottom edge it follows the pointer";
        f.editor.MouseMove(f.vp, f.At(press.x, 2), true);
        EXPECT_EQ(top(), 0);
        f.editor.LButtonUp(f.vp, f.At(press.x, 2));
    }
}

// A wire that moves whole with the selection goes with it, its route unchanged, and
// holds the selection on the canvas as its blocks do: a route that runs above or below
// the blocks stops the drag where it reaches the canvas's edge.
TEST(EditorDrag, TheRouteOfAWireMovedWholeStaysOnTheCanvas)
{
    struct Case {
        const char* what;
        LogicalPoint segmentTo; // where the wire's middle segment is dragged first
        LogicalPoint dragTo;    // where the selection, pressed at (410, 410), is dragged
        LogicalPoint i01;       // where the input block stops
        LogicalPoint route0;    // and the first route point
    };
    const Case cases[] = {
        {"a route above the blocks, dragged to the top", {300, 50}, {410, 100}, {400, 350}, {460, 0}},
        {"a route below the blocks, dragged to the bottom", {300, 670}, {410, 600}, {400, 409}, {460, 679}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorFixture f;
        f.Place(2, 400, 400); // I01, output pin (460, 430)
        f.Place(5, 100, 500); // Q01, input pin (100, 530)
        f.editor.OnToolConnect();
        for (LogicalPoint pin : {LogicalPoint{460, 430}, LogicalPoint{100, 530}}) {
            f.editor.MouseMove(f.vp, f.At(pin.x, pin.y), false);
            f.editor.LButtonDown(f.vp, f.At(pin.x, pin.y));
        }
        ASSERT_EQ(f.d().m_wireList.Count(), 1u);
        f.editor.OnToolSelect();
        f.Click(800, 600); // the wire's route: (460, 480), (100, 480)
        f.Drag({300, 480}, c.segmentTo);
        const CWire& w = *f.d().m_wireList.At(0);
        ASSERT_EQ(w.m_route[0].y, c.segmentTo.y);
        f.Drag({20, 20}, {700, 675}); // both blocks and the wire
        ASSERT_EQ(f.editor.m_sel.m_selBlocks.size(), 2u);
        ASSERT_EQ(f.editor.m_sel.m_selWires.size(), 1u);
        f.Drag({410, 410}, c.dragTo);
        const CItemBase& i01 = *f.d().m_blockList.At(0);
        EXPECT_EQ((LogicalPoint{i01.m_x, i01.m_y}), c.i01);
        EXPECT_EQ(w.m_route[0], c.route0);
    }
}

// A selection that reaches below the last page (the page count was lowered under its
// blocks) is not pushed past the top edge by a drag: against both edges, it stays.
TEST(EditorDrag, ASelectionHigherThanTheCanvasStaysOnIt)
{
    EditorFixture f;
    f.vp.pages = 2;
    f.doc.m_diagram.m_nPages = 2;
    f.Place(24, 100, 100);
    f.Place(24, 300, 1200);
    f.doc.m_diagram.m_nPages = 1;
    f.vp.pages = 1;
    f.editor.OnToolSelect();
    f.editor.SelectBlock(0);
    f.editor.SelectBlock(1);
    const std::size_t steps = f.doc.History().Current();
    f.Drag({110, 110}, {130, 150});
    EXPECT_EQ(f.d().m_blockList.At(0)->m_y, 100);
    EXPECT_EQ(f.d().m_blockList.At(1)->m_y, 1200);
    EXPECT_EQ(f.doc.History().Current(), steps);
}

TEST(EditorDrag, ASelectionRemovedBehindTheEditorsBackIsDropped)
{
    EditorFixture f;
    f.Place(24, 100, 100);
    f.Place(24, 300, 100);
    f.editor.OnToolSelect();
    f.Drag({50, 50}, {400, 200});
    ASSERT_EQ(f.editor.m_sel.m_selBlocks.size(), 2u);
    f.d().m_blockList.Remove(1); // another part of the program takes a block away
    f.editor.LButtonDown(f.vp, f.At(110, 110));
    f.editor.MouseMove(f.vp, f.At(150, 150), true);
    f.editor.LButtonUp(f.vp, f.At(150, 150));
    EXPECT_EQ(f.editor.m_sel.m_selBlocks, (std::vector<int>{0}));
    EXPECT_EQ(f.d().m_blockList.At(0)->m_x, 140);
    f.d().m_blockList.Remove(0);
    f.editor.DeleteSelection();
    EXPECT_TRUE(f.editor.m_sel.Empty());
}

TEST(EditorRubberBand, SelectsWhatItTouchesAndNothingWhenReleasedAtItsStart)
{
    EditorFixture f;
    f.Place(24, 100, 100);
    f.Place(24, 300, 100);
    f.Place(24, 600, 400);
    f.editor.OnToolSelect();
    f.Drag({50, 50}, {320, 200});
    EXPECT_EQ(f.editor.m_sel.m_selBlocks, (std::vector<int>{0, 1}));
    EXPECT_EQ(f.d().m_blockList.At(2)->m_bSelected, 0);
    f.Click(20, 20);
    EXPECT_TRUE(f.editor.m_sel.Empty());
    EXPECT_EQ(f.d().m_blockList.At(0)->m_bSelected, 0);
}

TEST(EditorConnect, TwoPressesOnPinsLinkThem)
{
    EditorFixture f;
    f.Place(2, 100, 100);  // I01, output at (160, 130)
    f.Place(5, 300, 100);  // Q01, input at (300, 130)
    f.editor.OnToolConnect();
    f.editor.MouseMove(f.vp, f.At(160, 130), false);
    EXPECT_GT(f.editor.HoverState().pinId, 0);
    f.editor.LButtonDown(f.vp, f.At(160, 130));
    EXPECT_TRUE(std::holds_alternative<gesture::Connecting>(f.editor.CurrentGesture()));
    f.editor.MouseMove(f.vp, f.At(300, 130), false);
    f.editor.LButtonDown(f.vp, f.At(300, 130));
    EXPECT_FALSE(std::holds_alternative<gesture::Connecting>(f.editor.CurrentGesture()));
    ASSERT_EQ(f.d().m_wireList.Count(), 1u);
    const CWire& w = *f.d().m_wireList.At(0);
    EXPECT_EQ(w.m_strFrom, "I01");
    EXPECT_EQ(w.m_strTo, "Q01");
    // The connected input starts nothing.
    f.editor.MouseMove(f.vp, f.At(300, 130), false);
    f.editor.LButtonDown(f.vp, f.At(300, 130));
    EXPECT_FALSE(std::holds_alternative<gesture::Connecting>(f.editor.CurrentGesture()));
    // Deleting the output block takes its pins and the wire with it; undo brings them back.
    f.editor.OnToolSelect();
    f.Click(130, 130);
    f.editor.DeleteSelection();
    EXPECT_EQ(f.d().m_wireList.Count(), 0u);
    EXPECT_EQ(f.d().m_linkList.Count(), 2u);
    EXPECT_EQ(f.d().m_linkList.At(1)->m_bConnected, 0);
    ASSERT_TRUE(f.doc.OnEditUndo());
    EXPECT_EQ(f.d().m_wireList.Count(), 1u);
    EXPECT_EQ(f.d().m_blockList.Count(), 2u);
}

TEST(EditorSplit, PressOnAPairWithoutItsPartnerEndsThere)
{
    EditorFixture f;
    auto half = std::make_unique<CSplitBlock>();
    half->SetLabel("12");
    half->m_x = 200;
    half->m_y = 200;
    f.d().m_blockList.Append(std::move(half));
    f.editor.OnToolSplit();
    const std::size_t steps = f.doc.History().Current();
    f.editor.LButtonDown(f.vp, f.At(210, 210));
    ASSERT_EQ(f.host.errors.size(), 1u);
    EXPECT_EQ(f.host.errors[0], "error in onlbuttondown split!");
    EXPECT_EQ(f.d().m_blockList.Count(), 1u);
    EXPECT_EQ(f.doc.History().Current(), steps);
}

TEST(EditorRightButton, LeavesToolsAndOpensTheMenus)
{
    EditorFixture f;
    f.Place(24, 100, 100);
    f.editor.RButtonDown(f.vp, f.At(400, 400), true);
    EXPECT_EQ(f.host.pointerTool, 1);
    EXPECT_TRUE(f.host.menus.empty());
    f.editor.OnToolSelect();
    f.editor.RButtonDown(f.vp, f.At(110, 110), true);
    EXPECT_EQ(f.host.menus.back(), MenuOnSelection);
    EXPECT_EQ(f.editor.m_sel.m_selBlocks.size(), 1u);
    f.editor.RButtonDown(f.vp, f.At(400, 400), true);
    EXPECT_EQ(f.host.menus.back(), MenuOnCanvas);
    EXPECT_TRUE(f.editor.m_sel.Empty());
    f.editor.RButtonDown(f.vp, {10, 10}, true); // in the margin around the canvas
    f.editor.RButtonDown(f.vp, f.At(110, 110), false); // Shift held
    EXPECT_EQ(f.host.menus.size(), 2u);
    f.editor.LButtonDblClk(f.vp, f.At(110, 110));
    EXPECT_EQ(f.host.edited, (std::vector<int>{0}));
}

TEST(EditorComments, EmptyTextPlacesNothingAndSameTextRecordsNothing)
{
    EditorFixture f;
    f.editor.OnToolText();
    f.editor.MouseMove(f.vp, f.At(100, 100), false);
    f.host.textToEnter = "";
    f.editor.LButtonDown(f.vp, f.At(100, 100));
    EXPECT_EQ(f.d().m_commentList.Count(), 0u);
    f.host.textToEnter = "pump";
    f.editor.LButtonDown(f.vp, f.At(100, 100));
    ASSERT_EQ(f.d().m_commentList.Count(), 1u);
    const std::size_t steps = f.doc.History().Current();
    f.editor.OnToolSelect();
    f.editor.LButtonDblClk(f.vp, f.At(101, 101));
    EXPECT_EQ(f.doc.History().Current(), steps);
    f.host.textToEnter = "valve";
    f.editor.LButtonDblClk(f.vp, f.At(101, 101));
    EXPECT_EQ(f.d().m_commentList.At(0)->m_strText, "valve");
    EXPECT_EQ(f.doc.History().Current(), steps + 1);
}

// A comment the mouse places, re-texts or drags is measured by the edit itself, with
// the measure its window handed the editing operations: its size in diagram units, which
// hit tests and drags read, and its rectangle (the output corner and the size of its
// text at the zoom, which the file keeps) are right when the edit returns, with no
// measuring of every comment after it.
TEST(EditorComments, EditsMeasureTheCommentsTheyMakeOrChange)
{
    EditorFixture f;
    f.vp.zoom = 2.0f;
    const auto expectMeasured = [&](int x, int y, const std::string& text) {
        const CTextLabel& c = *f.d().m_commentList.At(0);
        EXPECT_EQ(c.m_strText, text);
        const LogicalPoint corner = CommentOutputCorner(f.vp, {x, y});
        const LogicalPoint size = f.host.MeasureText(text, f.vp.zoom);
        EXPECT_EQ(c.m_rcText, (LogicalRect{corner.x, corner.y, corner.x + size.x, corner.y + size.y})) << text;
        EXPECT_EQ(c.m_fZoom, 2.0f);
        const LogicalPoint units = f.host.MeasureUnits(text);
        EXPECT_EQ(c.HitRect(), (LogicalRect{x, y, x + units.x, y + units.y})) << text;
    };
    f.editor.OnToolText();
    f.editor.MouseMove(f.vp, f.At(100, 100), false);
    f.host.textToEnter = "pump";
    f.editor.LButtonDown(f.vp, f.At(100, 100));
    ASSERT_EQ(f.d().m_commentList.Count(), 1u);
    expectMeasured(100, 100, "pump");
    f.editor.OnToolSelect();
    f.host.textToEnter = "main pump";
    f.editor.LButtonDblClk(f.vp, f.At(101, 101));
    expectMeasured(100, 100, "main pump");
    f.Drag({102, 102}, {152, 122});
    expectMeasured(150, 120, "main pump");
}

struct RecordingSim : SimulationInput {
    std::vector<std::tuple<char, int, int>> switched;
    int opened = -1;
    int closed = 0;
    void OperandSwitched(char kind, int n, int value) override { switched.emplace_back(kind, n, value); }
    void OpenHsValueDialog(int index, LogicalPoint) override { opened = index; }
    void CloseValueDialog() override { ++closed; }
};

TEST(EditorSimulation, ReleasesOnInputBlocksSwitchThem)
{
    EditorFixture f;
    RecordingSim sim;
    f.editor.SimClicks().SetInput(&sim);
    for (int i = 0; i < 7; ++i) f.Place(2, 100 + 70 * (i % 7), 100); // I01..I07; I07 at (520, 100)
    f.Place(8, 100, 300);                                              // M01
    f.Place(4, 300, 300);                                              // HS-I01
    f.editor.OnToolSelect();
    f.modes.simulating = true;
    const std::size_t steps = f.doc.History().Current();
    // Without the expansion bit in the model code, I07 cannot be switched.
    f.doc.m_nModelCode = 0;
    f.Click(530, 110);
    EXPECT_EQ(f.run.Of(*f.d().m_blockList.At(6)).m_nValue, 0);
    f.doc.m_nModelCode = 0x10;
    f.Click(530, 110);
    EXPECT_EQ(f.run.Of(*f.d().m_blockList.At(6)).m_nValue, 1);
    EXPECT_EQ(f.run.Of(*f.d().m_blockList.At(6)).m_bUserSet, 1);
    f.Click(130, 310);
    EXPECT_EQ(f.run.Of(*f.d().m_blockList.At(7)).m_nValue, 1);
    f.run.Of(*f.d().m_blockList.At(7)).m_bHeld = 1;
    f.Click(130, 310);
    EXPECT_EQ(f.run.Of(*f.d().m_blockList.At(7)).m_nValue, 1);
    EXPECT_EQ(sim.switched, (std::vector<std::tuple<char, int, int>>{{'I', 7, 1}, {'M', 1, 1}}));
    f.Click(330, 310);
    EXPECT_EQ(sim.opened, 8);
    f.Click(700, 500);
    EXPECT_EQ(sim.closed, 1);
    // Nothing of this is an edit: no selection, no undo step.
    EXPECT_TRUE(f.editor.m_sel.Empty());
    EXPECT_EQ(f.doc.History().Current(), steps);
}

TEST(EditorMonitoring, ClicksOnInputsAndMarkersForceTheirBits)
{
    EditorFixture f;
    f.Place(2, 100, 100);   // I01
    f.Place(8, 100, 300);   // M01
    f.Place(5, 300, 300);   // Q01
    f.editor.OnToolSelect();
    f.modes.monitoring = true;
    f.run.Of(*f.d().m_blockList.At(1)).m_nValue = 1;
    std::vector<std::pair<std::string, int>> forced;
    MonitorClicks clicks(f.run, [&](const std::string& label, int state) { forced.emplace_back(label, state); });
    f.editor.SetMonitorClicks(&clicks);
    const std::size_t steps = f.doc.History().Current();
    f.Click(130, 110);
    f.Click(130, 310);
    f.Click(330, 310);   // an output is not forced
    f.Click(700, 500);
    EXPECT_EQ(forced, (std::vector<std::pair<std::string, int>>{{"I01", 1}, {"M01", 0}}));
    // The blocks show what the relay reports, not the click.
    EXPECT_EQ(f.run.Of(*f.d().m_blockList.At(0)).m_nValue, 0);
    EXPECT_TRUE(f.editor.m_sel.Empty());
    EXPECT_EQ(f.doc.History().Current(), steps);
}

TEST(EditorDrag, MiddleSegmentOfAWireMovesBetweenItsPins)
{
    EditorFixture f;
    f.Place(2, 100, 100); // output pin (160, 130)
    f.Place(5, 400, 200); // input pin (400, 230)
    f.editor.OnToolConnect();
    for (LogicalPoint pin : {LogicalPoint{160, 130}, LogicalPoint{400, 230}}) {
        f.editor.MouseMove(f.vp, f.At(pin.x, pin.y), false);
        f.editor.LButtonDown(f.vp, f.At(pin.x, pin.y));
    }
    ASSERT_EQ(f.d().m_wireList.Count(), 1u);
    f.editor.OnToolSelect();
    f.Click(500, 500); // draws: the wire gets its route (280, 130), (280, 230)
    const std::size_t steps = f.doc.History().Current();
    f.Drag({280, 180}, {330, 180});
    const CWire& w = *f.d().m_wireList.At(0);
    EXPECT_EQ(w.m_route[0].x, 330);
    EXPECT_EQ(w.m_route[1].x, 330);
    EXPECT_EQ(f.doc.History().Current(), steps + 1);
    // Not past the input pin.
    f.Drag({330, 180}, {450, 180});
    EXPECT_EQ(f.d().m_wireList.At(0)->m_route[0].x, 330);
}

TEST(EditorDrag, WireEndDragRecordsAStepOnlyOverAPin)
{
    EditorFixture f;
    f.Place(2, 100, 100); // output pin (160, 130)
    f.Place(5, 400, 200); // input pin (400, 230)
    f.Place(2, 100, 400); // I02, output pin (160, 430)
    f.editor.OnToolConnect();
    for (LogicalPoint pin : {LogicalPoint{160, 130}, LogicalPoint{400, 230}}) {
        f.editor.MouseMove(f.vp, f.At(pin.x, pin.y), false);
        f.editor.LButtonDown(f.vp, f.At(pin.x, pin.y));
    }
    f.editor.OnToolSelect();
    f.Click(220, 130); // selects the wire on its first segment
    ASSERT_EQ(f.editor.m_sel.m_selWires.size(), 1u);
    const std::size_t steps = f.doc.History().Current();
    // Released over no pin: nothing.
    f.editor.LButtonDown(f.vp, f.At(161, 130));
    const auto* endDrag = std::get_if<gesture::WireEndDrag>(&f.editor.CurrentGesture());
    ASSERT_NE(endDrag, nullptr);
    EXPECT_EQ(endDrag->end, 0);
    f.editor.MouseMove(f.vp, f.At(300, 400), true);
    f.editor.LButtonUp(f.vp, f.At(300, 400));
    EXPECT_TRUE(std::holds_alternative<gesture::Idle>(f.editor.CurrentGesture()));
    EXPECT_EQ(f.doc.History().Current(), steps);
    // Released over a pin: the editing operations decide, a step is recorded.
    f.editor.LButtonDown(f.vp, f.At(161, 130));
    f.editor.MouseMove(f.vp, f.At(160, 430), true);
    EXPECT_GT(f.editor.HoverState().pinId, 0);
    f.editor.LButtonUp(f.vp, f.At(160, 430));
    EXPECT_EQ(f.doc.History().Current(), steps + 1);
}

TEST(BlockSearch, FindsTopToBottomAndRestartsByDirection)
{
    CItemList blocks;
    for (int y : {300, 100, 200}) {
        auto b = std::make_unique<CAnd>();
        b->m_y = y;
        b->SetComment("pump");
        blocks.Append(std::move(b));
    }
    CBlockSearch search(blocks);
    search.SetField(1);
    EXPECT_EQ(search.FindNext("", "pump"), 1);
    EXPECT_EQ(search.FindNext("", "pump"), 2);
    EXPECT_EQ(search.FindNext("", "pump"), 0);
    EXPECT_FALSE(search.FindNext("", "pump").has_value());
    EXPECT_EQ(search.m_nPos, 2);
    search.SearchUp();
    EXPECT_EQ(search.FindNext("", "pump"), 0);
    // An empty comment text finds the first block without a comment.
    blocks.At(2)->SetComment("");
    CBlockSearch again(blocks);
    again.SetField(1);
    EXPECT_EQ(again.FindNext("", ""), 2);
}

} // namespace
} // namespace dorvik

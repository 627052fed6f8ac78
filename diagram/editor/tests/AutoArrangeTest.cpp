/*
 * Checks where the automatic arrangement puts blocks, what it resets and what it leaves alone when
 * it refuses. The tests build small diagrams with the fixture's helpers, arrange them, and compare
 * positions either with plain coordinates or with ArrangeGridPoint, called with the row and then
 * the column. Two tests go through a document and its editor, because undo steps, messages and the
 * modified mark can be seen only there. The last test calls the wire adjustment directly, without
 * moving blocks.
 */
#include "EditorFixture.h"

#include "diagram/editor/AutoArrange.h"
#include "diagram/editor/DiagramEditor.h"
#include "diagram/editor/EditorSupport.h"
#include "diagram/editor/SplitBlocks.h"

#include <gtest/gtest.h>

using namespace dorvik;
using namespace dorvik::editor;
using namespace dorvik::editor::test;

namespace {

// A missing block gives (-1, -1), so a wrong label shows up as a failed comparison instead of a
// null access.
LogicalPoint At(const Diagram& d, const std::string& label)
{
    const CItemBase* b = FindBlock(d.m_blockList, label);
    return b ? LogicalPoint{b->m_x, b->m_y} : LogicalPoint{-1, -1};
}

// The message sink is local and its content is dropped; a test that has to see the message goes
// through DiagramEditor with its own sink.
bool Arrange(Diagram& d)
{
    platform::RecordingMessageSink sink;
    return AutoArrange(d, sink);
}

} // namespace

TEST(AutoArrange, GateWithTwoInputs)
{
    Diagram d = MakeDiagram();
    Place(d, 2, "I01", 500, 500);
    Place(d, 2, "I02", 500, 600);
    Place(d, 24, "B01", 20, 20);
    Place(d, 5, "Q01", 100, 900);
    Wire(d, "I01", "0", "B01", "1");
    Wire(d, "I02", "0", "B01", "2");
    Wire(d, "B01", "0", "Q01", "1");
    // A made-up route and page count are set beforehand, so the checks below can tell that
    // arranging empties every route and sets the pages to 1.
    d.m_wireList.At(0)->m_route = {{1, 2}, {3, 4}};
    d.m_nPages = 3;
    ASSERT_TRUE(Arrange(d));
    // Columns are 128 apart, counted leftward from the output: 961, 833, 705. The gate's two
    // sources share a column, 124 apart: 40 and 164.
    EXPECT_EQ(At(d, "Q01"), (LogicalPoint{961, 40}));
    EXPECT_EQ(At(d, "B01"), (LogicalPoint{833, 40}));
    EXPECT_EQ(At(d, "I01"), (LogicalPoint{705, 40}));
    EXPECT_EQ(At(d, "I02"), (LogicalPoint{705, 164}));
    EXPECT_EQ(In(d, "B01", "2").m_x, 833);
    // Pins have to move with their block: the gate is at y 40 and its input "2" lies 30 lower.
    EXPECT_EQ(In(d, "B01", "2").m_y, 70);
    EXPECT_EQ(d.m_nPages, 1);
    ASSERT_EQ(d.m_wireList.Count(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(d.m_wireList.At(static_cast<std::ptrdiff_t>(i))->m_route.empty());
    EXPECT_EQ(CheckLinkInvariants(d), "");
}

TEST(AutoArrange, SinksStackAndLongChainsWrap)
{
    Diagram d = MakeDiagram();
    Place(d, 2, "I01", 0, 0);
    Place(d, 2, "I02", 0, 100);
    Place(d, 5, "Q01", 0, 200);
    Place(d, 5, "Q02", 0, 300);
    Wire(d, "I01", "0", "Q01", "1");
    Wire(d, "I02", "0", "Q02", "1");
    ASSERT_TRUE(Arrange(d));
    // Each output starts a row of its own in the last column, 7, with its source one column to the
    // left.
    EXPECT_EQ(At(d, "Q01"), ArrangeGridPoint(0, 7));
    EXPECT_EQ(At(d, "Q02"), ArrangeGridPoint(1, 7));
    EXPECT_EQ(At(d, "I01"), ArrangeGridPoint(0, 6));
    EXPECT_EQ(At(d, "I02"), ArrangeGridPoint(1, 6));

    Diagram display = MakeDiagram();
    Place(display, 10, "H01", 0, 400); // a text display without input
    ASSERT_TRUE(Arrange(display));
    EXPECT_EQ(At(display, "H01"), ArrangeGridPoint(0, 7));

    Diagram chain = MakeDiagram();
    Place(chain, 5, "Q01", 0, 0);
    std::string next = "Q01";
    // Builds the chain backward from the output, each new block feeding the one before. Q01 takes
    // column 7 and B01 to B07 take columns 6 down to 0, so B08 is the first without room in the
    // row.
    for (int k = 1; k <= 8; ++k) {
        const std::string label = "B0" + std::to_string(k);
        Place(chain, 31, label, 0, 0);
        Wire(chain, label, "0", next, "1");
        next = label;
    }
    ASSERT_TRUE(Arrange(chain));
    EXPECT_EQ(At(chain, "Q01"), ArrangeGridPoint(0, 7));
    EXPECT_EQ(At(chain, "B07"), ArrangeGridPoint(0, 0));
    EXPECT_EQ(At(chain, "B08"), ArrangeGridPoint(1, 7)) << "the ninth block wraps to a new band";
}

TEST(AutoArrange, SplitPairsTakeTheirOwnColumns)
{
    Diagram d = MakeDiagram();
    Place(d, 31, "B01", 0, 0);
    Place(d, 5, "Q01", 0, 100);
    Wire(d, "B01", "0", "Q01", "1");
    ASSERT_TRUE(SplitWire(d, 0));
    ASSERT_TRUE(Arrange(d));
    EXPECT_EQ(At(d, "Q01"), ArrangeGridPoint(0, 7));
    // No wire joins 102 to 101, yet the row goes on from the second block to the first and then to
    // the source B01, so the arrangement has to step across the gap in the pair.
    EXPECT_EQ(At(d, "102"), ArrangeGridPoint(0, 6));
    EXPECT_EQ(At(d, "101"), ArrangeGridPoint(0, 5));
    EXPECT_EQ(At(d, "B01"), ArrangeGridPoint(0, 4));
    EXPECT_EQ(CheckLinkInvariants(d), "");
}

TEST(AutoArrange, MoreThanEightPagesIsRefusedAndChangesNothing)
{
    CMirelPCDoc doc;
    Diagram& d = doc.m_diagram;
    d = MakeDiagram();
    // The labels run from M100 to M144, all with three digits; M100 also serves as the target of
    // the wire below.
    for (int k = 0; k < 45; ++k) Place(d, 8, "M" + std::to_string(100 + k), 10 * k, 20);
    Place(d, 2, "I01", 0, 0);
    Wire(d, "I01", "0", "M100", "1");
    d.m_wireList.At(0)->m_route = {{5, 5}, {6, 6}};
    Out(d, "I01").FanOut = 3; // whatever the arrangement would recount stays as it was
    // The history is reset after the diagram is built, so any undo step found at the end would
    // come from the refused arrangement.
    doc.ResetUndoHistory();
    const DiagramSnapshot before = d.TakeSnapshot();
    Selection sel;
    platform::RecordingMessageSink sink;
    DiagramEditor editor(doc, sel, sink);
    EXPECT_FALSE(editor.AutoArrange());
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].textId, 62246);
    ASSERT_EQ(d.m_blockList.Count(), before.blocks.Count());
    for (std::size_t i = 0; i < before.blocks.Count(); ++i) {
        EXPECT_EQ(d.m_blockList.At(static_cast<std::ptrdiff_t>(i))->m_x, before.blocks.At(static_cast<std::ptrdiff_t>(i))->m_x);
        EXPECT_EQ(d.m_blockList.At(static_cast<std::ptrdiff_t>(i))->m_y, before.blocks.At(static_cast<std::ptrdiff_t>(i))->m_y);
    }
    // Pins are compared as well as blocks, including the fan-out of 3 set above, which does not
    // match the single wire and would show a recount.
    for (std::size_t i = 0; i < before.links.Count(); ++i) {
        const CPin& a = *d.m_linkList.At(static_cast<std::ptrdiff_t>(i));
        const CPin& b = *before.links.At(static_cast<std::ptrdiff_t>(i));
        EXPECT_EQ(a.m_x, b.m_x);
        EXPECT_EQ(a.m_y, b.m_y);
        EXPECT_EQ(a.FanOut, b.FanOut);
    }
    ASSERT_EQ(d.m_wireList.Count(), 1u);
    EXPECT_EQ(d.m_wireList.At(0)->m_route, before.wires.At(0)->m_route);
    EXPECT_EQ(d.m_nPages, before.pages);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.CanRedo());
    EXPECT_FALSE(doc.m_bModified);
}

TEST(AutoArrange, ArrangementIsOneUndoStep)
{
    CMirelPCDoc doc;
    doc.m_diagram = MakeDiagram();
    Place(doc.m_diagram, 2, "I01", 500, 500);
    Place(doc.m_diagram, 5, "Q01", 100, 100);
    Wire(doc.m_diagram, "I01", "0", "Q01", "1");
    doc.ResetUndoHistory();
    Selection sel;
    platform::RecordingMessageSink sink;
    DiagramEditor editor(doc, sel, sink);
    ASSERT_TRUE(editor.AutoArrange());
    EXPECT_EQ(At(doc.m_diagram, "Q01"), ArrangeGridPoint(0, 7));
    EXPECT_TRUE(doc.m_bModified);
    // Both blocks move, but only one step may be recorded; the single undo below has to bring both
    // back to where they were placed.
    EXPECT_EQ(doc.History().Last(), 1u);
    ASSERT_TRUE(doc.OnEditUndo());
    EXPECT_EQ(At(doc.m_diagram, "Q01"), (LogicalPoint{100, 100}));
    EXPECT_EQ(At(doc.m_diagram, "I01"), (LogicalPoint{500, 500}));
}

TEST(AutoArrange, WiresIntoManyInputsAreStaggered)
{
    Diagram d = MakeDiagram();
    Place(d, 24, "B01", 600, 100); // input "2" at (600, 130)
    Place(d, 8, "M01", 284, 300);  // output "0" at (344, 330): 256 left of the input
    Place(d, 31, "B02", 900, 100);
    Wire(d, "M01", "0", "B01", "2");
    Wire(d, "B02", "0", "B01", "3"); // from the right
    Wire(d, "B01", "0", "B01", "1"); // feeding itself
    AdjustMultiInputWires(d);
    // The gap between x 344 and x 600 is 256, so the vertical part runs halfway, at 344 + 128 =
    // 472, from the output's height 330 to the input's 130.
    EXPECT_EQ(d.m_wireList.At(0)->m_route, (std::vector<LogicalPoint>{{344 + 128, 330}, {344 + 128, 130}}));
    // With the source on the right, the wire runs back at one height, 137, from the output's x to
    // the input's. The output lies 60 right of its block, so 900 gives 960.
    EXPECT_EQ(d.m_wireList.At(1)->m_route, (std::vector<LogicalPoint>{{960, 137}, {600, 137}}));
    // The block's own output is at 600 + 60 = 660; the way back to its input side at 600 runs at y
    // 175, 75 below the block's top.
    EXPECT_EQ(d.m_wireList.At(2)->m_route, (std::vector<LogicalPoint>{{660, 175}, {600, 175}}));
}

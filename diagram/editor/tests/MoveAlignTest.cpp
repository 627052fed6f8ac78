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
    ASSERT_TRUE(editor.Align(AlignEdge::Right));
    EXPECT_EQ(d.m_blockList.At(0)->m_x, 1038);
    EXPECT_EQ(d.m_blockList.At(1)->m_x, 1038);
    EXPECT_EQ(Out(d, "M02").m_x, 1098) << "the pins move with the block";
    ASSERT_TRUE(editor.Align(AlignEdge::Bottom));
    EXPECT_EQ(d.m_blockList.At(0)->m_y, 628);
    EXPECT_EQ(d.m_blockList.At(1)->m_y, 628);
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

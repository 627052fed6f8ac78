/*
 * Checks what a deletion takes with it and what it must leave in order. Most tests build a small
 * diagram, select blocks or wires, call DeleteSelection and then look at the remaining lists, pin
 * states and name pool. Others go through DiagramEditor, where undo, the modified flag and the
 * surviving selection matter too. Selections hold list indices, so several tests remove entries
 * that shift the ones behind them.
 */
#include "EditorFixture.h"

#include "diagram/editor/DiagramEditor.h"
#include "diagram/editor/EditorSupport.h"
#include "diagram/editor/SplitBlocks.h"
#include "diagram/model/BlockClasses.h"

#include <gtest/gtest.h>

using namespace dorvik;
using namespace dorvik::editor;
using namespace dorvik::editor::test;

namespace {

// Finds the first wire between two blocks by their labels, whatever pins it uses, and gives -1 if
// there is none. Splitting changes the wire list, so the tests look wires up afterwards instead of
// keeping an index.
int WireIndex(const Diagram& d, const std::string& from, const std::string& to)
{
    for (std::size_t i = 0; i < d.m_wireList.Count(); ++i) {
        const CWire* w = d.m_wireList.At(static_cast<std::ptrdiff_t>(i));
        if (w->m_strFrom == from && w->m_strTo == to) return static_cast<int>(i);
    }
    return -1;
}

// I01 -> B01 (AND) -> Q01, I02 -> B01.
Diagram Small()
{
    Diagram d = MakeDiagram();
    Place(d, 2, "I01", 0, 0);
    Place(d, 2, "I02", 0, 100);
    Place(d, 24, "B01", 300, 0);
    Place(d, 5, "Q01", 600, 0);
    Wire(d, "I01", "0", "B01", "1");
    Wire(d, "I02", "0", "B01", "2");
    Wire(d, "B01", "0", "Q01", "1");
    // Marks the labels as taken, so that a test can see a deletion give one back.
    d.MarkNamesInUse(*d.m_pNamePool);
    return d;
}

} // namespace

// Each of the three wires touches I01 or B01, so none may remain. The blocks at their other ends,
// I02 and Q01, stay and must be told that they are no longer connected.
TEST(Deletion, BlockTakesItsPinsWiresLinksAndName)
{
    Diagram d = Small();
    Selection sel;
    SelectBlock(d, sel, d.m_blockList.FindLabel("I01"));
    SelectBlock(d, sel, d.m_blockList.FindLabel("B01"));
    DeleteSelection(d, sel);
    EXPECT_EQ(d.m_blockList.Count(), 2u);
    EXPECT_EQ(d.m_linkList.Count(), 3u);
    EXPECT_EQ(d.m_wireList.Count(), 0u);
    EXPECT_EQ(Out(d, "I02").FanOut, 0);
    EXPECT_EQ(In(d, "Q01").m_bConnected, 0);
    EXPECT_TRUE(sel.Empty());
    EXPECT_EQ(CheckLinkInvariants(d), "");
    // I02 is still in use, so I01 can be the first free name only if the deletion returned it.
    EXPECT_EQ(d.m_pNamePool->TakeFirstFree(NameKind::I), "I01");
}

TEST(Deletion, ResourcesAreReleased)
{
    // The numbers are set before MarkNamesInUse, which takes them from the blocks. The timer holds
    // two of the four T numbers, leaving 2 free; after the deletion all 4 must be free again, the
    // second number included.
    Diagram d = MakeDiagram();
    auto& timer = static_cast<CTimer&>(Place(d, 20, "B01", 0, 0, 6));
    timer.m_nTimerNo1 = 1;
    timer.m_nTimerNo2 = 2;
    auto& counter = static_cast<CCounter&>(Place(d, 21, "B02", 0, 100, 7));
    counter.m_nCounterNo = 1;
    d.MarkNamesInUse(*d.m_pNamePool);
    EXPECT_EQ(d.m_pNamePool->FreeCount(NumberKind::T), 2);
    EXPECT_EQ(d.m_nHsCounters, 1);
    Selection sel;
    SelectAll(d, sel);
    DeleteSelection(d, sel);
    EXPECT_EQ(d.m_pNamePool->FreeCount(NumberKind::T), 4);
    EXPECT_FALSE(d.m_pNamePool->IsNumberInUse(NumberKind::T, 2));
    EXPECT_EQ(d.m_pNamePool->FreeCount(NumberKind::C), 4);
    EXPECT_EQ(d.m_nHsCounters, 0);
}

// A split pair stands for one connection, so losing either half, either outer wire or either end
// block must remove both halves.
TEST(Deletion, SplitPairsGoWhole)
{
    struct Case {
        const char* what;
        const char* from;
        const char* to;
        const char* block;
    };
    // A row gives either a block to select or the two ends of a wire; a null block means the wire
    // is used.
    const Case cases[] = {
        {"the wire out of the second block", "102", "Q01", nullptr},
        {"the wire into the first block", "B01", "101", nullptr},
        {"the target block", nullptr, nullptr, "Q01"},
        {"the source block", nullptr, nullptr, "B01"},
        {"one half", nullptr, nullptr, "101"},
    };
    for (const Case& c : cases) {
        Diagram d = Small();
        ASSERT_TRUE(SplitWire(d, WireIndex(d, "B01", "Q01")));
        Selection sel;
        if (c.block) SelectBlock(d, sel, d.m_blockList.FindLabel(c.block));
        else SelectWire(d, sel, WireIndex(d, c.from, c.to));
        DeleteSelection(d, sel);
        EXPECT_EQ(FindBlock(d.m_blockList, "101"), nullptr) << c.what;
        EXPECT_EQ(FindBlock(d.m_blockList, "102"), nullptr) << c.what;
        EXPECT_EQ(CheckLinkInvariants(d), "") << c.what;
        // Q01 is gone only in the row that deletes it; in the others its input must be free again.
        if (FindBlock(d.m_blockList, "Q01")) {
            EXPECT_EQ(In(d, "Q01").m_bConnected, 0) << c.what;
        }
        for (const CPin& p : d.m_linkList.Pins()) EXPECT_FALSE(IsSplitLabel(p.m_strLabel)) << c.what;
    }
}

// Wire 0 runs from I01 to B01 and goes with block 0 in any case, so it is marked twice over.
// Removing block 0 also shifts block 3. Neither may change the outcome when the same things are
// selected in reverse.
TEST(Deletion, SelectionOrderDoesNotMatter)
{
    Diagram a = Small();
    Diagram b = Small();
    Selection sa;
    Selection sb;
    SelectWire(a, sa, 0);
    SelectBlock(a, sa, 3);
    SelectBlock(a, sa, 0);
    SelectBlock(b, sb, 0);
    SelectBlock(b, sb, 3);
    SelectWire(b, sb, 0);
    DeleteSelection(a, sa);
    DeleteSelection(b, sb);
    // Must hold before the loop, which uses the indices of one list on both.
    ASSERT_EQ(a.m_blockList.Count(), b.m_blockList.Count());
    for (std::size_t i = 0; i < a.m_blockList.Count(); ++i)
        EXPECT_EQ(a.m_blockList.At(static_cast<std::ptrdiff_t>(i))->m_strLabel, b.m_blockList.At(static_cast<std::ptrdiff_t>(i))->m_strLabel);
    EXPECT_EQ(a.m_wireList.Count(), b.m_wireList.Count());
    EXPECT_EQ(a.m_linkList.Count(), b.m_linkList.Count());
}

TEST(Deletion, Commands)
{
    CMirelPCDoc doc;
    Selection sel;
    platform::RecordingMessageSink sink;
    DiagramEditor editor(doc, sel, sink);
    editor.SelectAll();
    EXPECT_FALSE(editor.CanDelete()) << "nothing to select";
    editor.Delete();
    EXPECT_TRUE(doc.CanUndo()) << "a delete of nothing is still an edit";
    EXPECT_TRUE(doc.m_bModified);

    doc.m_diagram = Small();
    doc.m_diagram.m_nPages = 3;
    doc.m_diagram.m_glyphs[1][2] = 7;
    doc.m_diagram.m_commentList.Append(CTextLabel{});
    doc.m_diagram.m_commentList.Append(CTextLabel{});
    // Makes the diagram just filled in the state that the undo below returns to.
    doc.ResetUndoHistory();
    SelectBlock(doc.m_diagram, sel, 0);
    SelectComment(doc.m_diagram, sel, 1);
    ASSERT_TRUE(editor.CanDeleteAllTextLabels());
    editor.DeleteAllTextLabels();
    EXPECT_EQ(doc.m_diagram.m_commentList.Count(), 0u);
    // Deleting the comments takes the selected comment out of the selection but keeps the selected
    // block.
    EXPECT_EQ(sel.m_selBlocks, (std::vector<int>{0}));
    EXPECT_TRUE(sel.m_bHasSelection);
    ASSERT_TRUE(doc.OnEditUndo());
    EXPECT_EQ(doc.m_diagram.m_commentList.Count(), 2u);
    sel = Selection{};
    editor.SelectAll();
    editor.Delete();
    EXPECT_EQ(doc.m_diagram.m_blockList.Count(), 0u);
    // The page count and the glyphs are no part of the selection, so deleting everything leaves
    // them.
    EXPECT_EQ(doc.m_diagram.m_nPages, 3);
    EXPECT_EQ(doc.m_diagram.m_glyphs[1][2], 7);
}

// Before the change the list is M01, B01, the two split halves and Q01, so Q01 has index 4.
// Dropping the pair moves it to index 2, and the selection must follow it there instead of keeping
// the old number.
TEST(Deletion, SelectionIsResolvedAfterAModeChangeDropsAPair)
{
    CMirelPCDoc doc;
    doc.m_diagram = MakeDiagram();
    Diagram& d = doc.m_diagram;
    Place(d, 8, "M01", 0, 0);
    auto& timer = Place(d, 20, "B01", 600, 0, 2);
    Wire(d, "M01", "0", "B01", "2");
    ASSERT_TRUE(SplitWire(d, 0));
    Place(d, 5, "Q01", 800, 0); // after the pair in the list
    Selection sel;
    SelectBlock(d, sel, d.m_blockList.FindLabel("Q01"));
    platform::RecordingMessageSink sink;
    DiagramEditor editor(doc, sel, sink);
    ASSERT_TRUE(editor.ChangeMode(timer, 0)); // input "2" goes with its pair
    EXPECT_EQ(d.m_blockList.Count(), 3u);
    ASSERT_EQ(sel.m_selBlocks.size(), 1u);
    EXPECT_EQ(d.m_blockList.At(sel.m_selBlocks[0])->m_strLabel, "Q01");
    EXPECT_EQ(CheckLinkInvariants(d), "");
}

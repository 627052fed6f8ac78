#include "EditorFixture.h"
#include "RandomEdits.h"

#include "diagram/editor/DiagramEditor.h"
#include "diagram/editor/EditorSupport.h"
#include "diagram/editor/SplitBlocks.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/ItemType.h"
#include "diagram/model/VfxFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <string>
#include <utility>

using namespace dorvik;
using namespace dorvik::editor;
using namespace dorvik::editor::test;

namespace {

// A document with a name pool whose names the diagram's blocks hold.
struct Desk {
    CMirelPCDoc doc;
    Selection sel;
    platform::RecordingMessageSink sink;
    DiagramEditor editor{doc, sel, sink};
    Diagram& d = doc.m_diagram;

    Desk() { d = MakeDiagram(); }
    void Ready()
    {
        d.m_pNamePool->Reset();
        d.MarkNamesInUse(*d.m_pNamePool);
        doc.ResetUndoHistory();
    }
    void Select(std::initializer_list<const char*> labels, std::initializer_list<int> wires = {})
    {
        ClearSelection(d, sel);
        for (const char* l : labels) SelectBlock(d, sel, d.m_blockList.FindLabel(l));
        for (int w : wires) SelectWire(d, sel, w);
    }
};

} // namespace

TEST(Clipboard, PasteGivesNewNamesIdsAndPlaces)
{
    Desk desk;
    Place(desk.d, 2, "I01", 100, 100);
    desk.Ready();
    DiagramClipboard clip;
    desk.Select({"I01"});
    desk.editor.Copy(clip);
    const int maxId = desk.d.m_linkList.GetMaxId();
    ASSERT_EQ(desk.editor.Paste(clip), PasteResult::Pasted);
    const CItemBase* pasted = FindBlock(desk.d.m_blockList, "I02");
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->m_x, 150);
    EXPECT_EQ(pasted->m_y, 150);
    EXPECT_GT(Out(desk.d, "I02").m_nId, maxId);
    EXPECT_EQ(Out(desk.d, "I02").m_x, 210);
    EXPECT_EQ(desk.sel.m_selBlocks, (std::vector<int>{1}));
    EXPECT_TRUE(pasted->m_bSelected);
    EXPECT_TRUE(desk.doc.m_bModified);
    EXPECT_TRUE(desk.doc.CanUndo());
    ASSERT_EQ(desk.editor.Paste(clip), PasteResult::Pasted);
    EXPECT_EQ(FindBlock(desk.d.m_blockList, "I03")->m_x, 200);
    EXPECT_EQ(desk.d.m_pNamePool->FreeCount(NameKind::I), 1);
}

TEST(Clipboard, WiresComeOnlyWithBothTheirBlocks)
{
    Desk desk;
    Place(desk.d, 2, "I01", 0, 0);
    Place(desk.d, 5, "Q01", 300, 0);
    Wire(desk.d, "I01", "0", "Q01", "1");
    desk.Ready();
    DiagramClipboard clip;
    desk.Select({"I01", "Q01"}, {0});
    desk.editor.Copy(clip);
    ASSERT_EQ(desk.editor.Paste(clip), PasteResult::Pasted);
    EXPECT_EQ(In(desk.d, "Q02").DriverLabel, "I02");
    EXPECT_EQ(Out(desk.d, "I02").FanOut, 1);
    EXPECT_EQ(desk.sel.m_selWires, (std::vector<int>{1}));
    EXPECT_EQ(CheckLinkInvariants(desk.d), "");

    // One block with the wire, and a driven block alone: pasted unconnected.
    desk.Select({"Q01"}, {0});
    desk.editor.Copy(clip);
    ASSERT_EQ(desk.editor.Paste(clip), PasteResult::Pasted);
    EXPECT_EQ(In(desk.d, "Q03").m_bConnected, 0);
    EXPECT_EQ(desk.d.m_wireList.Count(), 2u);
    EXPECT_EQ(CheckLinkInvariants(desk.d), "");

    // Wires alone paste nothing; comments alone paste.
    desk.Select({}, {0});
    desk.editor.Copy(clip);
    EXPECT_EQ(desk.editor.Paste(clip), PasteResult::Nothing);
    desk.d.m_commentList.Append(CTextLabel{});
    ClearSelection(desk.d, desk.sel);
    SelectComment(desk.d, desk.sel, 0);
    desk.editor.Copy(clip);
    EXPECT_EQ(desk.editor.Paste(clip), PasteResult::Pasted);
    EXPECT_EQ(desk.d.m_commentList.Count(), 2u);
}

TEST(Clipboard, SplitPairsAreRemappedExactlyOnce)
{
    Desk desk;
    Diagram& d = desk.d;
    Place(d, 3, "Ai01", 0, 0);
    Place(d, 23, "B01", 600, 0, 0);
    Place(d, 2, "I01", 0, 300);
    Place(d, 2, "I02", 0, 400);
    Place(d, 5, "Q01", 600, 300);
    Wire(d, "Ai01", "0", "B01", "2");
    Wire(d, "I01", "0", "Q01", "1");
    ASSERT_TRUE(SplitWire(d, 0)); // 101/102: Ai01 -> B01 input 2
    ASSERT_TRUE(SplitWire(d, 1)); // 103/104: I01 -> Q01
    desk.Ready();
    SelectAll(d, desk.sel);
    DiagramClipboard clip;
    desk.editor.Copy(clip);
    EXPECT_EQ(clip.m_copyableSplits.size(), 4u);
    EXPECT_EQ(clip.m_copyableWires.size(), 4u);
    // I02 leaves: the paste gives I01's copy the name I02, and I02's copy I03; the
    // pair fed by I01 must name I02, not I03.
    desk.Select({"I02"});
    desk.editor.Delete();
    ASSERT_EQ(desk.editor.Paste(clip), PasteResult::Pasted);
    EXPECT_EQ(FindBlock(d.m_blockList, "105")->m_strComment, "B02/2");
    EXPECT_EQ(FindBlock(d.m_blockList, "106")->m_strComment, "Ai02");
    EXPECT_EQ(FindBlock(d.m_blockList, "107")->m_strComment, "Q02/1");
    EXPECT_EQ(FindBlock(d.m_blockList, "108")->m_strComment, "I02");
    EXPECT_EQ(In(d, "B02", "2").DriverLabel, "106");
    EXPECT_EQ(In(d, "105").DriverLabel, "Ai02");
    EXPECT_EQ(In(d, "107").DriverLabel, "I02");
    EXPECT_NE(FindBlock(d.m_blockList, "I03"), nullptr);
    EXPECT_EQ(CheckLinkInvariants(d), "");

    // Without its target the pair stays behind.
    desk.Select({"Ai01", "101", "102"}, {});
    desk.editor.Copy(clip);
    EXPECT_TRUE(clip.m_copyableSplits.empty());
}

TEST(Clipboard, RefusedPasteChangesNothing)
{
    Desk desk;
    for (int k = 1; k <= 98; ++k) Place(desk.d, 31, "B" + std::to_string(100 + k), 0, 0);
    Place(desk.d, 21, "C", 0, 0, 6);
    desk.Ready();
    DiagramClipboard clip;
    desk.Select({"B101", "B102"});
    desk.editor.Copy(clip);
    const std::size_t blocks = desk.d.m_blockList.Count();
    EXPECT_EQ(desk.editor.Paste(clip), PasteResult::Refused);
    ASSERT_EQ(desk.sink.shown.size(), 1u);
    EXPECT_EQ(desk.sink.shown[0].textId, 61564);
    EXPECT_EQ(desk.d.m_blockList.Count(), blocks);
    EXPECT_FALSE(desk.doc.CanUndo());
    EXPECT_FALSE(desk.doc.m_bModified);
    EXPECT_FALSE(desk.sel.m_bHasSelection);

    // A high-speed counter into a model that takes none.
    Desk other;
    other.doc.m_nModelCode = 8;
    other.Ready();
    desk.Select({"C"});
    desk.editor.Copy(clip);
    EXPECT_EQ(other.editor.Paste(clip), PasteResult::Refused);
    other.doc.m_nModelCode = 0;
    EXPECT_EQ(other.editor.Paste(clip), PasteResult::Pasted);
    EXPECT_EQ(other.d.m_nHsCounters, 1);
}

TEST(Clipboard, OffsetsClampAndPagesFollow)
{
    Desk desk;
    Place(desk.d, 31, "B01", 1000, 100);
    desk.d.m_nPages = 5;
    desk.d.m_glyphs[0][0] = 0x0F;
    desk.Ready();
    DiagramClipboard clip;
    desk.Select({"B01"});
    desk.editor.Copy(clip);
    ASSERT_EQ(desk.editor.Paste(clip), PasteResult::Pasted);
    EXPECT_EQ(FindBlock(desk.d.m_blockList, "B02")->m_x + 64, 1090);
    EXPECT_EQ(FindBlock(desk.d.m_blockList, "B02")->m_y, 150);
    EXPECT_EQ(desk.d.m_nPages, 1);
    ASSERT_EQ(desk.editor.Paste(clip), PasteResult::Pasted);
    EXPECT_EQ(FindBlock(desk.d.m_blockList, "B03")->m_x + 64, 1090);
    EXPECT_EQ(FindBlock(desk.d.m_blockList, "B03")->m_y, 200);

    // Glyphs: a paste fills only the zero bytes; Cut keeps the glyphs of the last Copy;
    // a paste at a point merges none.
    Desk other;
    other.d.m_glyphs[0][0] = 0xF0;
    other.Ready();
    ASSERT_EQ(other.editor.Paste(clip), PasteResult::Pasted);
    EXPECT_EQ(other.d.m_glyphs[0][0], 0xF0);
    other.d.m_glyphs[0][1] = 0x33;
    other.Select({"B01"});
    other.editor.Cut(clip);
    EXPECT_EQ(clip.m_glyphs[0][1], 0);
    Desk third;
    third.Ready();
    ASSERT_EQ(third.editor.PasteAtPoint(clip, {300, 700}), PasteResult::Pasted);
    EXPECT_EQ(FindBlock(third.d.m_blockList, "B01")->m_x, 300);
    EXPECT_EQ(FindBlock(third.d.m_blockList, "B01")->m_y, 700);
    EXPECT_EQ(third.d.m_glyphs[0][0], 0);
    EXPECT_EQ(third.d.m_nPages, 2);
}

// Where a paste puts things: Paste Here puts the top-left corner of the pasted blocks
// and comments on the point (a point near the right edge corrected by the clamp),
// wherever the routes of the pasted wires run; each Paste goes 50 units on. The page
// count covers every block, comment and route point (a route on page 8 keeps 8 pages),
// a route point that would lie off the canvas is brought onto it, and the diagram saves.
TEST(Clipboard, PasteLandsTheBlocksWhereItShouldAndKeepsTheRoutesOnTheCanvas)
{
    struct Case {
        const char* what;
        std::array<LogicalPoint, 2> route; // of the wire I01 -> Q01, blocks at (500, 300) and (100, 400)
        int pages;                         // before the paste
        std::optional<LogicalPoint> here;  // Paste Here at this point; nothing: Paste, three times
        LogicalPoint corner;               // Paste Here: the top-left corner of the pasted blocks
        int pagesAfter;
    };
    const Case cases[] = {
        {"a route above the blocks, pasted here at the top-left", {{{560, 100}, {100, 100}}}, 2, LogicalPoint{0, 0}, {0, 0}, 1},
        {"a route left of the blocks, pasted here at the top-left", {{{20, 330}, {20, 430}}}, 1, LogicalPoint{0, 0}, {0, 0}, 1},
        {"a route above the blocks, pasted here on page 3", {{{560, 100}, {100, 100}}}, 1, LogicalPoint{300, 1400}, {300, 1400}, 3},
        {"pasted here near the right edge", {{{560, 100}, {100, 100}}}, 1, LogicalPoint{1000, 640}, {626, 640}, 2},
        {"a route on page 8, pasted", {{{560, 5420}, {100, 5420}}}, 8, std::nullopt, {}, 8},
        {"a route right of the blocks, pasted", {{{1080, 330}, {1080, 430}}}, 1, std::nullopt, {}, 1},
    };
    const auto offCanvas = [](const Diagram& d) {
        const int bottom = d.m_nPages * PageHeight;
        for (const CWire& w : d.m_wireList)
            for (const LogicalPoint& pt : w.m_route)
                if (pt.x < 0 || pt.x >= PageWidth || pt.y < 0 || pt.y >= bottom)
                    return "(" + std::to_string(pt.x) + ", " + std::to_string(pt.y) + ") of " + w.m_strFrom + ">" + w.m_strTo;
        return std::string();
    };
    const auto savable = [](const Diagram& d) {
        VfxContent read;
        const VfxStatus st = ReadVfx(WriteVfx(d, 0), {SmallModel()}, read);
        return st.error;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Desk desk;
        Place(desk.d, 2, "I01", 500, 300);
        Place(desk.d, 5, "Q01", 100, 400);
        Wire(desk.d, "I01", "0", "Q01", "1");
        desk.d.m_wireList.At(0)->m_route = {c.route[0], c.route[1]};
        desk.d.m_nPages = c.pages;
        desk.Ready();
        DiagramClipboard clip;
        desk.Select({"I01", "Q01"}, {0});
        desk.editor.Copy(clip);
        for (int paste = 0; paste < (c.here ? 1 : 3); ++paste) {
            SCOPED_TRACE(paste);
            ASSERT_EQ(c.here ? desk.editor.PasteAtPoint(clip, *c.here) : desk.editor.Paste(clip), PasteResult::Pasted);
            ASSERT_EQ(desk.d.m_wireList.Count(), static_cast<std::size_t>(paste + 2));
            EXPECT_EQ(desk.d.m_nPages, c.pagesAfter);
            EXPECT_EQ(offCanvas(desk.d), "");
            EXPECT_EQ(savable(desk.d), "");
        }
        if (!c.here) continue;
        LogicalPoint corner{INT_MAX, INT_MAX};
        for (int b : desk.sel.m_selBlocks)
            corner = {std::min(corner.x, desk.d.m_blockList.At(b)->m_x), std::min(corner.y, desk.d.m_blockList.At(b)->m_y)};
        EXPECT_EQ(corner, c.corner);
    }
}

// A pasted pair takes a free odd number and the next one, also when a lone block holds
// the next odd number: the partner rule finds the pasted halves.
TEST(Clipboard, PastedPairsKeepThePartnerRule)
{
    Desk desk;
    Diagram& d = desk.d;
    Place(d, 3, "Ai01", 0, 0);
    Place(d, 23, "B01", 600, 0, 0);
    Wire(d, "Ai01", "0", "B01", "2");
    ASSERT_TRUE(SplitWire(d, 0)); // 101/102
    Place(d, SplitBlockType, "103", 300, 300);
    desk.Ready();
    SelectAll(d, desk.sel); // the lone block is not copied: it has no partner
    DiagramClipboard clip;
    desk.editor.Copy(clip);
    ASSERT_EQ(clip.m_copyableSplits.size(), 2u);
    ASSERT_EQ(desk.editor.Paste(clip), PasteResult::Pasted);
    EXPECT_EQ(FindBlock(d.m_blockList, "104"), nullptr);
    ASSERT_NE(FindBlock(d.m_blockList, "105"), nullptr);
    EXPECT_EQ(FindBlock(d.m_blockList, "105")->m_strComment, "B02/2");
    EXPECT_EQ(In(d, "B02", "2").DriverLabel, "106");
    EXPECT_EQ(CheckLinkInvariants(d), "");
}

// Every comment an edit makes, gives a new text or moves is measured by the edit, with
// the measure the window handed the editor, before the edit's undo step: the step and
// the diagram hold the same rectangle. The comments an edit leaves as they were are not
// measured again.
TEST(CommentEdits, WhatAnEditMakesChangesOrMovesIsMeasuredBeforeItsStep)
{
    CMirelPCDoc doc;
    doc.m_diagram = MakeDiagram();
    Diagram& d = doc.m_diagram;
    Selection sel;
    platform::RecordingMessageSink sink;
    std::vector<std::string> measured;
    DiagramEditor editor(doc, sel, sink, [&measured](CTextLabel& c) {
        measured.push_back(c.m_strText + "@" + std::to_string(c.m_x) + "," + std::to_string(c.m_y));
        c.SetMeasured({c.m_x, c.m_y}, {8 * static_cast<int>(c.m_strText.size()), 16}, 1.0f);
    });
    const auto steppedRect = [&](int index) {
        Diagram stepped;
        stepped.Restore(doc.History().Entry(doc.History().Current()));
        return stepped.m_commentList.At(index)->m_rcText;
    };
    const auto take = [&] { return std::exchange(measured, {}); };

    ASSERT_TRUE(editor.PlaceComment({100, 100}, "pump"));
    EXPECT_EQ(take(), (std::vector<std::string>{"pump@100,100"}));
    EXPECT_EQ(d.m_commentList.At(0)->m_rcText, (LogicalRect{100, 100, 132, 116}));
    EXPECT_EQ(steppedRect(0), d.m_commentList.At(0)->m_rcText);
    ASSERT_TRUE(editor.PlaceComment({300, 200}, "valve"));
    EXPECT_EQ(take(), (std::vector<std::string>{"valve@300,200"}));
    ASSERT_TRUE(editor.EditComment(0, "main pump"));
    EXPECT_EQ(take(), (std::vector<std::string>{"main pump@100,100"}));
    EXPECT_EQ(steppedRect(0), (LogicalRect{100, 100, 172, 116}));
    EXPECT_FALSE(editor.EditComment(0, "main pump"));
    EXPECT_TRUE(take().empty());

    // A drag of the selection, Align, Paste and Paste here.
    SelectComment(d, sel, 1);
    SelectionDrag drag(d, sel, {300, 200});
    drag.MoveTo({320, 230});
    editor.FinishDrag(drag);
    EXPECT_EQ(take(), (std::vector<std::string>{"valve@320,230"}));
    EXPECT_EQ(steppedRect(1), (LogicalRect{320, 230, 360, 246}));
    SelectComment(d, sel, 0);
    ASSERT_TRUE(editor.Align(AlignEdge::Top));
    const std::vector<std::string> aligned = take();
    EXPECT_NE(std::find(aligned.begin(), aligned.end(), "valve@320,100"), aligned.end());
    DiagramClipboard clip;
    ClearSelection(d, sel);
    SelectComment(d, sel, 0);
    editor.Copy(clip);
    EXPECT_TRUE(take().empty());
    ASSERT_EQ(editor.Paste(clip), PasteResult::Pasted);
    EXPECT_EQ(take(), (std::vector<std::string>{"main pump@150,150"}));
    ASSERT_EQ(editor.PasteAtPoint(clip, {600, 400}), PasteResult::Pasted);
    EXPECT_EQ(take(), (std::vector<std::string>{"main pump@600,400"}));
    EXPECT_EQ(steppedRect(3), (LogicalRect{600, 400, 672, 416}));
}

// A comment placed near the right or the bottom edge, or given a longer text there,
// stands with its whole text on the pages: it goes left or up as far as it needs, and
// is measured where it stands.
TEST(CommentEdits, ACommentsWholeTextStaysOnThePages)
{
    struct Case {
        const char* what;
        LogicalPoint at;
        const char* text;       // placed
        const char* longer;     // then given, or null
        LogicalPoint expected;  // where it stands then
    };
    const Case cases[] = {
        {"placed near the right edge", {1080, 300}, "pump", nullptr, {1090 - 32, 300}},
        {"placed near the bottom edge", {500, 675}, "pump", nullptr, {500, 680 - 16}},
        {"placed in the corner", {1089, 679}, "pump", nullptr, {1090 - 32, 680 - 16}},
        {"given a longer text near the right edge", {1040, 300}, "pump", "main pump", {1090 - 72, 300}},
        {"placed where it fits", {1000, 600}, "pump", nullptr, {1000, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMirelPCDoc doc;
        doc.m_diagram = MakeDiagram();
        Diagram& d = doc.m_diagram;
        Selection sel;
        platform::RecordingMessageSink sink;
        DiagramEditor editor(doc, sel, sink, [](CTextLabel& t) {
            t.SetMeasured({t.m_x, t.m_y}, {8 * static_cast<int>(t.m_strText.size()), 16}, 1.0f);
        });
        ASSERT_TRUE(editor.PlaceComment(c.at, c.text));
        if (c.longer) {
            ASSERT_TRUE(editor.EditComment(0, c.longer));
        }
        const CTextLabel& t = *d.m_commentList.At(0);
        EXPECT_EQ((LogicalPoint{t.m_x, t.m_y}), c.expected);
        EXPECT_EQ((LogicalPoint{t.m_rcText.left, t.m_rcText.top}), c.expected) << "measured where it stands";
        EXPECT_EQ(Misplaced(d), "");
    }
}

// The page count is the editor's to set, held to 1..8; it is no undo step and leaves the
// document unmarked, and blocks beyond a smaller count keep their places.
TEST(PageCountEdit, HeldToOneToEightWithNoStepAndBlocksKeptInPlace)
{
    CMirelPCDoc doc;
    doc.m_diagram = MakeDiagram();
    doc.m_bModified = false;
    Selection sel;
    platform::RecordingMessageSink sink;
    DiagramEditor editor(doc, sel, sink);
    const int pages = doc.m_diagram.m_nPages;
    const std::vector<std::uint8_t> before = WriteVfx(doc.m_diagram, 0);
    const int steps = doc.History().Current();
    struct Case { int asked, kept; };
    for (const Case c : {Case{3, 3}, Case{0, 1}, Case{-5, 1}, Case{9, 8}, Case{8, 8}, Case{1, 1}}) {
        editor.SetPageCount(c.asked);
        EXPECT_EQ(doc.m_diagram.m_nPages, c.kept) << c.asked;
    }
    EXPECT_EQ(doc.History().Current(), steps);
    EXPECT_FALSE(doc.m_bModified);
    editor.SetPageCount(pages);
    EXPECT_EQ(WriteVfx(doc.m_diagram, 0), before); // blocks, wires and comments as they were
}

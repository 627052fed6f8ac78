#include "EditorFixture.h"

#include "diagram/editor/DiagramEditor.h"
#include "diagram/editor/EditorSupport.h"
#include "diagram/editor/Linking.h"
#include "diagram/editor/SplitBlocks.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/ItemType.h"

#include <gtest/gtest.h>

using namespace dorvik;
using namespace dorvik::editor;
using namespace dorvik::editor::test;

namespace {

// B01 output "0" feeds B03 input "2".
Diagram TwoGates()
{
    Diagram d = MakeDiagram();
    Place(d, 31, "B01", 100, 100);
    Place(d, 24, "B03", 700, 300);
    Wire(d, "B01", "0", "B03", "2");
    return d;
}

int WireIndex(const Diagram& d, const std::string& from, const std::string& to)
{
    for (std::size_t i = 0; i < d.m_wireList.Count(); ++i) {
        const CWire* w = d.m_wireList.At(static_cast<std::ptrdiff_t>(i));
        if (w->m_strFrom == from && w->m_strTo == to) return static_cast<int>(i);
    }
    return -1;
}

} // namespace

TEST(SplitBlocks, SplitGeometryAndLabels)
{
    Diagram d = TwoGates();
    ASSERT_TRUE(SplitWire(d, 0));
    const CItemBase* first = FindBlock(d.m_blockList, "101");
    const CItemBase* second = FindBlock(d.m_blockList, "102");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->m_strComment, "B03/2");
    EXPECT_EQ(second->m_strComment, "B01");
    EXPECT_EQ(first->m_x, 160 + 12);
    EXPECT_EQ(first->m_y, 130 - 48);
    EXPECT_EQ(second->m_x, 700 - 48);
    EXPECT_EQ(second->m_y, 330 - 12);
    EXPECT_EQ(In(d, "101").m_x, first->m_x);
    EXPECT_EQ(In(d, "101").m_y, first->m_y + 12);
    EXPECT_EQ(PinOf(d, "102", "", PinOutput).m_x, second->m_x + 48);
    EXPECT_EQ(Out(d, "B01").FanOut, 1);
    EXPECT_EQ(In(d, "B03", "2").DriverLabel, "102");
    EXPECT_EQ(In(d, "101").DriverLabel, "B01");
    EXPECT_EQ(CheckLinkInvariants(d), "");

    // A second split of a wire from B01 stacks 48 lower and takes 103/104.
    Place(d, 5, "Q01", 900, 500);
    Wire(d, "B01", "0", "Q01", "1");
    ASSERT_TRUE(SplitWire(d, WireIndex(d, "B01", "Q01")));
    EXPECT_EQ(FindBlock(d.m_blockList, "103")->m_y, first->m_y + 48);
    EXPECT_NE(FindBlock(d.m_blockList, "104"), nullptr);

    // With 101/102 gone and 103/104 kept, the next split takes 101 and 102 again.
    UnlinkInput(d, *FindBlock(d.m_blockList, "B03"), 2, PinInput);
    EXPECT_EQ(FindBlock(d.m_blockList, "101"), nullptr);
    EXPECT_EQ(In(d, "B03", "2").m_bConnected, 0);
    Wire(d, "B01", "0", "B03", "2");
    ASSERT_TRUE(SplitWire(d, WireIndex(d, "B01", "B03")));
    EXPECT_NE(FindBlock(d.m_blockList, "101"), nullptr);
    EXPECT_NE(FindBlock(d.m_blockList, "102"), nullptr);
    EXPECT_EQ(CheckLinkInvariants(d), "");
}

// Split blocks stand beside their pins but on the canvas: beside an output near the top
// edge or past the right one, or an input near the left or the bottom edge, each is held
// with its whole body on the canvas, its pin with it (an output on the canvas's last
// unit at most, so that its wire meets it).
TEST(SplitBlocks, ThePairStaysOnTheCanvas)
{
    struct Case {
        const char* what;
        LogicalPoint source, target; // corners of NOT B01 and AND B03 (input "2" at +30)
        LogicalPoint first, second;
    };
    const Case cases[] = {
        {"an output near the top edge", {100, 0}, {700, 300}, {172, 0}, {652, 318}},
        {"an output past the right edge", {1050, 200}, {700, 300}, {1041, 182}, {652, 318}},
        {"an input near the left edge", {600, 100}, {20, 300}, {672, 82}, {0, 318}},
        {"an input near the bottom edge", {100, 100}, {700, 640}, {172, 82}, {652, 656}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Diagram d = MakeDiagram();
        Place(d, 31, "B01", c.source.x, c.source.y);
        Place(d, 24, "B03", c.target.x, c.target.y);
        Wire(d, "B01", "0", "B03", "2");
        ASSERT_TRUE(SplitWire(d, 0));
        const CItemBase& first = *FindBlock(d.m_blockList, "101");
        const CItemBase& second = *FindBlock(d.m_blockList, "102");
        EXPECT_EQ((LogicalPoint{first.m_x, first.m_y}), c.first) << first.m_x << "," << first.m_y;
        EXPECT_EQ((LogicalPoint{second.m_x, second.m_y}), c.second) << second.m_x << "," << second.m_y;
        EXPECT_EQ(In(d, "101").m_y, first.m_y + 12);
        EXPECT_EQ(PinOf(d, "102", "", PinOutput).m_x, second.m_x + 48);
        EXPECT_EQ(CheckLinkInvariants(d), "");
    }
}

TEST(SplitBlocks, NextFreeLabel)
{
    Diagram d = MakeDiagram();
    EXPECT_EQ(NextFreeLabel(d, "B"), "B01");
    for (const char* l : {"B01", "B02", "B04"}) Place(d, 31, l, 0, 0);
    EXPECT_EQ(NextFreeLabel(d, "B"), "B03");
    for (const char* l : {"B03", "B05", "B06", "B07", "B08", "B09"}) Place(d, 31, l, 0, 0);
    EXPECT_EQ(NextFreeLabel(d, "B"), "B10");
    EXPECT_EQ(NextFreeLabel(d, "High"), "High01");
}

// Beyond the 49th pair (101/102 to 197/198) the numbering goes on with four digits, so
// that every first label stays odd, its partner is the next number and both begin with
// "1": the partner rule finds every pair, and removing one takes both halves.
TEST(SplitBlocks, PairsBeyondTheFortyNinthKeepThePartnerRule)
{
    Diagram d = MakeDiagram();
    constexpr int Pairs = 60;
    for (int i = 1; i <= Pairs; ++i) {
        Place(d, 31, "B" + std::to_string(100 + i), 100, 100);
        Place(d, 24, "B" + std::to_string(300 + i), 700, 300);
        Wire(d, "B" + std::to_string(100 + i), "0", "B" + std::to_string(300 + i), "1");
    }
    for (int i = 0; i < Pairs; ++i) ASSERT_TRUE(SplitWire(d, i));
    std::vector<std::string> firsts;
    for (const CItemBase& b : d.m_blockList) {
        if (b.m_nType != SplitBlockType) continue;
        SCOPED_TRACE(b.m_strLabel);
        ASSERT_TRUE(IsSplitLabel(b.m_strLabel));
        const auto partner = PartnerLabel(b.m_strLabel);
        ASSERT_TRUE(partner && IsSplitLabel(*partner));
        const CItemBase* other = FindBlock(d.m_blockList, *partner);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(PartnerLabel(*partner), b.m_strLabel);
        EXPECT_NE(static_cast<const CSplitBlock*>(&b)->m_bSecond, static_cast<const CSplitBlock*>(other)->m_bSecond);
        if (static_cast<const CSplitBlock*>(&b)->m_bSecond == 0) firsts.push_back(b.m_strLabel);
    }
    ASSERT_EQ(firsts.size(), static_cast<std::size_t>(Pairs));
    EXPECT_EQ(firsts[48], "197");
    EXPECT_EQ(firsts[49], "1001");
    EXPECT_EQ(firsts[59], "1021");

    // Unlinking the target of the 55th pair removes both of its halves.
    UnlinkInput(d, *FindBlock(d.m_blockList, "B355"), 1, PinInput);
    EXPECT_EQ(FindBlock(d.m_blockList, "1011"), nullptr);
    EXPECT_EQ(FindBlock(d.m_blockList, "1012"), nullptr);
    EXPECT_NE(FindBlock(d.m_blockList, "1013"), nullptr);
    EXPECT_EQ(CheckLinkInvariants(d), "");

    // A lone block on an odd number does not shift the parity of later pairs.
    Diagram lone = TwoGates();
    Place(lone, SplitBlockType, "101", 0, 0);
    ASSERT_TRUE(SplitWire(lone, 0));
    EXPECT_NE(FindBlock(lone.m_blockList, "103"), nullptr);
    EXPECT_NE(FindBlock(lone.m_blockList, "104"), nullptr);
}

// The four click targets of the split tool that re-join a pair.
class RejoinTarget : public ::testing::TestWithParam<int> {};

TEST_P(RejoinTarget, RejoinsThePairAndUndoBringsItBack)
{
    CMirelPCDoc doc;
    doc.m_diagram = TwoGates();
    doc.ResetUndoHistory();
    Diagram& d = doc.m_diagram;
    ASSERT_TRUE(SplitWire(d, 0));
    doc.PushUndo();
    Selection sel;
    platform::RecordingMessageSink sink;
    DiagramEditor editor(doc, sel, sink);
    int block = -1;
    int wire = -1;
    switch (GetParam()) {
    case 0: block = d.m_blockList.FindLabel("101"); break;
    case 1: block = d.m_blockList.FindLabel("102"); break;
    case 2: wire = WireIndex(d, "B01", "101"); break;
    default: wire = WireIndex(d, "102", "B03"); break;
    }
    ASSERT_EQ(editor.SplitToolClick(block, wire), SplitClickResult::Joined);
    EXPECT_EQ(d.m_blockList.Count(), 2u);
    ASSERT_EQ(d.m_wireList.Count(), 1u);
    EXPECT_EQ(d.m_wireList.At(0)->m_strFrom, "B01");
    EXPECT_EQ(In(d, "B03", "2").DriverLabel, "B01");
    EXPECT_EQ(d.m_linkList.Count(), 6u);
    EXPECT_EQ(CheckLinkInvariants(d), "");
    EXPECT_TRUE(doc.m_bModified);
    ASSERT_TRUE(doc.OnEditUndo());
    EXPECT_NE(FindBlock(d.m_blockList, "101"), nullptr);
    EXPECT_EQ(In(d, "B03", "2").DriverLabel, "102");
}

INSTANTIATE_TEST_SUITE_P(FourTargets, RejoinTarget, ::testing::Values(0, 1, 2, 3));

TEST(SplitBlocks, SplitToolOnAPlainWireSplitsAndBrokenPairsSaySo)
{
    CMirelPCDoc doc;
    doc.m_diagram = TwoGates();
    Selection sel;
    platform::RecordingMessageSink sink;
    DiagramEditor editor(doc, sel, sink);
    EXPECT_EQ(editor.SplitToolClick(-1, 0), SplitClickResult::Split);
    EXPECT_EQ(doc.m_diagram.m_blockList.Count(), 4u);
    EXPECT_EQ(editor.SplitToolClick(doc.m_diagram.m_blockList.FindLabel("B01"), -1), SplitClickResult::Nothing);
    // A half whose partner's wire is gone.
    doc.m_diagram.m_wireList.Remove(WireIndex(doc.m_diagram, "102", "B03"));
    const std::size_t before = doc.History().Last();
    EXPECT_EQ(editor.SplitToolClick(doc.m_diagram.m_blockList.FindLabel("101"), -1), SplitClickResult::PairBroken);
    EXPECT_EQ(SplitClickMessage(SplitClickResult::PairBroken), "error in onlbuttondown split!");
    EXPECT_EQ(doc.History().Last(), before);
    EXPECT_EQ(sel.m_selBlocks.size(), 1u);
}

TEST(SplitBlocks, UnusedPairsAndUnlinkedInputsTakeTheirPairs)
{
    Diagram d = TwoGates();
    ASSERT_TRUE(SplitWire(d, 0));
    // Unlinking the input fed through the pair removes the pair.
    UnlinkInput(d, *FindBlock(d.m_blockList, "B03"), 2, PinInput);
    EXPECT_EQ(d.m_blockList.Count(), 2u);
    EXPECT_EQ(d.m_wireList.Count(), 0u);
    EXPECT_EQ(Out(d, "B01").FanOut, 0);
    EXPECT_EQ(CheckLinkInvariants(d), "");

    // A pair whose second block feeds nothing goes when the panel is left.
    Wire(d, "B01", "0", "B03", "2");
    ASSERT_TRUE(SplitWire(d, 0));
    In(d, "B03", "2").DriverLabel.clear(); // the panel editing dropped the link
    In(d, "B03", "2").m_bConnected = 0;
    RemoveUnusedSplitBlocks(d);
    EXPECT_EQ(d.m_blockList.Count(), 2u);
    EXPECT_EQ(d.m_linkList.Count(), 6u);
}

TEST(SplitBlocks, ReturningFromThePanelDropsUnusedPairsAndKeepsTheSelection)
{
    CMirelPCDoc doc;
    doc.m_diagram = TwoGates();
    Diagram& d = doc.m_diagram;
    ASSERT_TRUE(SplitWire(d, 0));
    Place(d, 5, "Q01", 900, 0);
    Selection sel;
    SelectBlock(d, sel, d.m_blockList.FindLabel("Q01"));
    In(d, "B03", "2").DriverLabel.clear(); // the panel editing dropped the link
    In(d, "B03", "2").m_bConnected = 0;
    platform::RecordingMessageSink sink;
    DiagramEditor(doc, sel, sink).ReturnFromPanel();
    EXPECT_EQ(d.m_blockList.Count(), 3u);
    ASSERT_EQ(sel.m_selBlocks.size(), 1u);
    EXPECT_EQ(d.m_blockList.At(sel.m_selBlocks[0])->m_strLabel, "Q01");
    EXPECT_EQ(CheckLinkInvariants(d), "");
}

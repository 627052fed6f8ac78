/*
 * Checks the panel's program browser by pressing keys and reading back what it draws. A test fills
 * a diagram with blocks and links, then either enters screen 1 through the main menu and walks
 * from there, or hands a block straight to ShowBlockEditPage. The results are read from the panel
 * state: the current label, the cursor, and the LCD cells, which are numbered through rows of
 * twelve, so that cell 28 is row 2, column 4. The page tests go through block modes and types and
 * compare the cells that tell one from another.
 */
#include "diagram/model/BlockFactory.h"
#include "diagram/panel/PanelMachine.h"
#include "diagram/panel/tests/PanelTestHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace dorvik {
namespace {

using test::Cells;
using test::GlyphsOf;

// The panel is built from the diagram and the host, so it must stay declared after them.
// GoogleTest makes a new fixture for each test, so nothing drawn or linked carries over.
struct ProgramBrowser : ::testing::Test {
    Diagram diagram;
    test::TestPanelHost host;
    PanelMachine panel{diagram, host};

    void Keys(std::initializer_list<PanelKey> keys)
    {
        for (PanelKey k : keys) panel.keys().Press(k);
    }
    // Appends a link without checking that either label belongs to a block, so a test can name a
    // driver that does not exist. The owner is the consuming block and the pin is its input
    // number.
    void Link(const std::string& owner, const std::string& pin, const std::string& driver)
    {
        CPin p;
        p.m_strLabel = owner;
        p.PinNumber = pin;
        p.DriverLabel = driver;
        diagram.m_linkList.Append(p);
    }
    // Model code, blocks and links that the first page should show must be set before this call. A
    // failed ASSERT here leaves just this helper, and the calling test runs on.
    void Open()
    {
        panel.menu().OpenMainMenu();
        panel.keys().Press(PanelKey::Ok);
        ASSERT_EQ(panel.state().Screen(), 1);
    }
};

TEST_F(ProgramBrowser, AnUnusedOutputShowsNopAndLeavesTheDiagramAlone)
{
    Open();
    EXPECT_EQ(Cells(panel.state(), 24, 3), GlyphsOf("Nop"));
    EXPECT_EQ(Cells(panel.state(), 28, 3), GlyphsOf("Q01"));
    EXPECT_EQ(panel.state().m_nLcdCursor, 28);
    // Looking at an output that the diagram lacks must not create it.
    EXPECT_EQ(diagram.m_blockList.Count(), 0u);
}

TEST_F(ProgramBrowser, OutputKindsAndNumbersWrap)
{
    host.modelCode = 16;   // neither data links nor PWM
    Open();
    std::vector<std::string> kinds;
    // Seven readings but six presses: the seventh reading proves the wrap and leaves the browser
    // on Q01 for the steps below.
    for (int i = 0; i < 7; ++i) {
        kinds.push_back(panel.state().m_strPanelLabel);
        if (i < 6) Keys({PanelKey::Up});
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"Q01", "Y01", "M01", "N01", "H01", "S01", "Q01"}));
    // The model code changes while the page is open, and the next key already follows it: three
    // steps down from Q01 reach L01, a kind the first round did not offer.
    host.modelCode = 0x24;  // both
    Keys({PanelKey::Down, PanelKey::Down, PanelKey::Down});
    EXPECT_EQ(panel.state().m_strPanelLabel, "L01");
    // Q08 wraps to Q01 on a model with 8 outputs.
    Keys({PanelKey::Up, PanelKey::Up, PanelKey::Up, PanelKey::Right});
    // Right moves the cursor from the kind (28) to the number (30), so Up now counts 01, 02 and so
    // on instead of changing the letter.
    EXPECT_EQ(panel.state().m_nLcdCursor, 30);
    for (int i = 0; i < 7; ++i) Keys({PanelKey::Up});
    EXPECT_EQ(panel.state().m_strPanelLabel, "Q08");
    Keys({PanelKey::Up});
    EXPECT_EQ(panel.state().m_strPanelLabel, "Q01");
}

TEST_F(ProgramBrowser, WalkingToASourceAndBackAndIntoTheParameters)
{
    test::AddBlock<COutput>(diagram, "Q01");
    auto& t = test::AddBlock<CTimer>(diagram, "B01");
    t.m_fPreset1 = 3.5f;
    Link("Q01", "1", "B01");
    Link("B01", "1", "B02");   // through a split: B02 is no block, shown by label
    Open();
    EXPECT_EQ(Cells(panel.state(), 24, 3), GlyphsOf("B01"));
    // The first Left moves the cursor from the output name to its source on the same page. The
    // second one enters that source.
    Keys({PanelKey::Left});
    EXPECT_EQ(panel.state().m_nLcdCursor, 24);
    Keys({PanelKey::Left});
    EXPECT_EQ(panel.state().m_strPanelLabel, "B01");
    EXPECT_EQ(panel.state().m_nLcdCursor, 9);
    EXPECT_EQ(Cells(panel.state(), 9, 3), GlyphsOf("B01"));
    // The page of B01 also names the block it feeds, here Q01, from which the walk came.
    EXPECT_EQ(Cells(panel.state(), 33, 3), GlyphsOf("Q01"));
    EXPECT_EQ(Cells(panel.state(), 36, 3), GlyphsOf("Par"));
    // UP from line 1 of a mode-0 timer visits the Par line.
    Keys({PanelKey::Left, PanelKey::Up});
    EXPECT_EQ(panel.state().m_nLcdCursor, 36);
    Keys({PanelKey::Ok});
    ASSERT_EQ(panel.state().Screen(), 2);
    // Cell 28 is row 2, column 4, the first digit of 03.50 in the row checked next.
    EXPECT_EQ(panel.state().m_nLcdCursor, 28);
    EXPECT_EQ(Cells(panel.state(), 24, 12), GlyphsOf(" T =03.50s  "));
    // Esc returns to the block page with the cursor on the block name (9), not on the Par line it
    // was opened from.
    Keys({PanelKey::Esc});
    EXPECT_EQ(panel.state().Screen(), 1);
    EXPECT_EQ(panel.state().m_nLcdCursor, 9);
    // Right walks back to the consumer, and the cursor lands on the output name again.
    Keys({PanelKey::Right});
    EXPECT_EQ(panel.state().m_strPanelLabel, "Q01");
    EXPECT_EQ(panel.state().m_nLcdCursor, 28);
    Keys({PanelKey::Esc});
    EXPECT_EQ(panel.state().Screen(), 0);
    EXPECT_EQ(panel.state().m_nLcdCursor, 0);
}

TEST_F(ProgramBrowser, SplitSourcesShowTheCommentAndCountersTheirPictures)
{
    auto& split = test::AddBlock<CSplitBlock>(diagram, "101");
    split.m_strComment = "B03/0";
    test::AddBlock<COutput>(diagram, "Q01");
    Link("Q01", "1", "101");
    Open();
    // The source is drawn from the split's comment, not from its label 101: "B03/0" appears as B0
    // and a blank.
    EXPECT_EQ(Cells(panel.state(), 24, 3), GlyphsOf("B0 "));
    auto& c = test::AddBlock<CCounter>(diagram, "B04");
    c.m_nMode = 6;
    panel.browser().ShowBlockEditPage(c);
    EXPECT_EQ(Cells(panel.state(), 0, 3), GlyphsOf("I01"));
    EXPECT_EQ(Cells(panel.state(), 40, 4), (std::vector<int>{DigitGlyph(1), 294, LcdGlyphFromChar('H'), LcdGlyphFromChar('Z')}));
}

// A fast counter whose count input is not linked names on line 0 the fast input it would
// take: HS-I01's "I01" while that is free, "I02" once a block holds HS-I01.
TEST_F(ProgramBrowser, AFastCounterWithoutACountInputNamesTheFastInputStillFree)
{
    CModelInfo model;
    model.m_nHsInputs = 2;
    for (const int mode : {6, 7}) {
        // Both modes must start without a pool and with B01 as the sole block, or the first check
        // would see what the previous round left.
        diagram.m_blockList.Clear();
        diagram.m_pNamePool.reset();
        auto& c = test::AddBlock<CCounter>(diagram, "B01");
        c.m_nMode = mode;
        panel.browser().ShowBlockEditPage(c);
        EXPECT_EQ(Cells(panel.state(), 0, 3), GlyphsOf("I01")) << "no pool, mode " << mode;
        diagram.m_pNamePool = std::make_unique<CNamePool>(model);
        panel.browser().ShowBlockEditPage(c);
        EXPECT_EQ(Cells(panel.state(), 0, 3), GlyphsOf("I01")) << "HS-I01 free, mode " << mode;
        // Marking the name stands in for a block that holds HS-I01. The page has to be drawn again
        // after each such change.
        diagram.m_pNamePool->MarkUsed(NameKind::HsI, "HS-I01");
        panel.browser().ShowBlockEditPage(c);
        EXPECT_EQ(Cells(panel.state(), 0, 3), GlyphsOf("I02")) << "HS-I01 in use, mode " << mode;
        // A linked count input is shown whatever the pool says.
        Link("B01", "1", "HS-I01");
        panel.browser().ShowBlockEditPage(c);
        EXPECT_EQ(Cells(panel.state(), 0, 3), GlyphsOf("I01")) << "linked, mode " << mode;
        // Unlinks the count input again, so that the next mode starts from the unlinked case.
        diagram.m_linkList.Clear();
    }
}

// The block page of each parameterised class draws its mode.
TEST_F(ProgramBrowser, BlockPagesShowTheModeOfTheirClass)
{
    struct Case {
        std::string what;
        std::function<CItemBase&(Diagram&)> add;
        int cell;
        std::string text;
    };
    // These helpers take a mode and return a function that adds the block later, once the loop has
    // cleared the diagram. The return type must be spelled out: a deduced one would return a copy,
    // not the block in the diagram.
    const auto clock = [](int mode) {
        return [mode](Diagram& d) -> CItemBase& { auto& r = test::AddBlock<CRTC>(d, "B01"); r.m_nMode = mode; return r; };
    };
    const auto comparator = [](int mode) {
        return [mode](Diagram& d) -> CItemBase& { auto& g = test::AddBlock<CComparator>(d, "B01"); g.m_nMode = mode; return g; };
    };
    const auto counter = [](int mode) {
        return [mode](Diagram& d) -> CItemBase& { auto& c = test::AddBlock<CCounter>(d, "B01"); c.m_nMode = mode; return c; };
    };
    const std::vector<Case> cases = {
        {"daily clock switch", clock(0), 41, "DD"},
        {"weekly clock switch", clock(1), 41, "WW"},
        {"yearly clock switch", clock(2), 41, "MD"},
        {"comparator of two inputs", comparator(1), 16, "Ax"},
        {"comparator with a reference", comparator(3), 16, "Ref"},
        {"counter counting down", counter(2), 42, "PD"},
        {"frequency counter", counter(7), 40, "2"},
    };
    for (const Case& c : cases) {
        diagram.m_blockList.Clear();
        panel.browser().ShowBlockEditPage(c.add(diagram));
        // The length of the text sets how many cells are compared: "DD" at 41 covers cells 41 and
        // 42.
        EXPECT_EQ(Cells(panel.state(), c.cell, static_cast<int>(c.text.size())), GlyphsOf(c.text)) << c.what;
    }
}


// The block page of every logic block without settings, unlinked: its frame, its inputs and
// the face that names it, cell by cell.
TEST_F(ProgramBrowser, EveryLogicBlockDrawsItsOwnFace)
{
    // Keyed by block type, 48 glyph numbers each, row by row. Cells 9 to 11 are the same
    // throughout because the label is B01 each time. Neighbouring types can differ in very little:
    // 24 and 25 differ just in cells 30 and 31.
    const std::map<int, std::vector<int>> pages{
        {16, {279,279,279,477,327,279,279,279,476,313,295,296,325,358,359,407,265,342,265,342,371,279,279,279,279,279,279,371,266,486,267,342,374,279,279,279,279,279,279,472,279,279,279,279,474,279,279,279}},
        {17, {279,279,279,477,279,279,279,279,476,313,295,296,325,358,359,407,279,330,279,279,371,279,279,279,325,358,359,407,279,329,279,279,374,279,279,279,279,279,279,472,279,279,279,279,474,279,279,279}},
        {18, {279,279,279,477,279,279,279,279,476,313,295,296,325,358,359,407,279,315,279,279,371,279,279,279,279,279,279,371,279,279,279,279,374,279,279,279,279,279,279,472,279,279,279,279,474,279,279,279}},
        {19, {279,279,279,477,279,279,279,279,476,313,295,296,325,358,359,407,279,347,279,279,371,279,279,279,279,279,279,371,279,279,279,279,374,279,279,279,279,279,279,472,279,279,279,279,474,279,279,279}},
        {24, {279,279,279,477,279,279,279,279,476,313,295,296,325,358,359,407,279,312,325,315,371,279,279,279,325,358,359,407,279,279,279,279,374,279,279,279,325,358,359,372,279,279,279,279,474,279,279,279}},
        {25, {279,279,279,477,279,279,279,279,476,313,295,296,325,358,359,407,279,312,325,315,371,279,279,279,325,358,359,407,279,279,496,265,374,279,279,279,325,358,359,372,279,279,279,279,474,279,279,279}},
        {26, {279,279,279,477,279,279,279,279,476,313,295,296,325,358,359,407,325,312,325,315,371,279,279,279,325,358,359,407,279,279,279,279,374,279,279,279,325,358,359,372,279,279,279,279,474,279,279,279}},
        {27, {279,279,279,477,279,279,279,279,476,313,295,296,325,358,359,407,325,312,325,315,371,279,279,279,325,358,359,407,279,279,497,265,374,279,279,279,325,358,359,372,279,279,279,279,474,279,279,279}},
        {28, {279,279,279,477,279,279,279,279,476,313,295,296,325,358,359,407,279,326,329,279,371,279,279,279,325,358,359,407,279,279,279,279,374,279,279,279,325,358,359,372,279,279,279,279,474,279,279,279}},
        {29, {279,279,279,477,279,279,279,279,476,313,295,296,325,358,359,407,325,326,329,279,371,279,279,279,325,358,359,407,279,279,279,279,374,279,279,279,325,358,359,372,279,279,279,279,474,279,279,279}},
        {30, {279,279,279,477,279,279,279,279,476,313,295,296,325,358,359,407,279,335,326,329,371,279,279,279,325,358,359,407,279,279,279,279,374,279,279,279,279,279,279,472,279,279,279,279,474,279,279,279}},
        {31, {279,279,279,477,279,279,279,279,476,313,295,296,325,358,359,407,279,325,326,331,371,279,279,279,279,279,279,371,279,279,279,279,374,279,279,279,279,279,279,472,279,279,279,279,474,279,279,279}},
    };
    int drawn = 0;
    for (const ItemTypeInfo& info : AllItemTypes()) {
        if (!InFamily(info.type, family::FunctionBlock) || InFamily(info.type, family::SettingsBlock)) continue;
        auto block = CreateBlock(info.type);
        block->m_strLabel = "B01";
        // The reference is taken before the move, which empties the pointer but leaves the block
        // itself in place.
        const CItemBase& b = *block;
        diagram.m_blockList.Append(std::move(block));
        panel.browser().ShowBlockEditPage(b);
        // Stops at a type that has no expected page, before at() would throw for it.
        ASSERT_TRUE(pages.contains(info.type)) << info.type;
        EXPECT_EQ(Cells(panel.state(), 0, 48), pages.at(info.type)) << info.type;
        ++drawn;
    }
    // The other direction: an expected page whose type was never drawn makes the counts differ.
    EXPECT_EQ(drawn, static_cast<int>(pages.size()));
}

} // namespace
} // namespace dorvik

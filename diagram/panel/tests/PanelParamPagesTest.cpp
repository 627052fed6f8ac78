#include "diagram/panel/PanelMachine.h"
#include "diagram/panel/tests/PanelTestHost.h"

#include <gtest/gtest.h>

#include <functional>

namespace dorvik {
namespace {

using test::Cells;
using test::GlyphsOf;

// GoogleTest builds a new fixture per test, so no block or cursor carries over from one test to
// the next. The panel works on this diagram and host while the test changes them, so both must be
// declared before it and outlive it.
struct ParamPagesBase : ::testing::Test {
    Diagram diagram;
    test::TestPanelHost host;
    PanelMachine panel{diagram, host};

    // The keys are handled in order and at once, so the state can be checked as soon as the call
    // returns.
    void Keys(std::initializer_list<PanelKey> keys)
    {
        for (PanelKey k : keys) panel.keys().Press(k);
    }
    void Open()
    {
        panel.menu().OpenMainMenu();
        Keys({PanelKey::Down, PanelKey::Ok});
        ASSERT_EQ(panel.state().Screen(), 2);
    }
};

// Adds nothing to the base: TEST_F takes the suite name from the class name, so a separate type
// gives these tests their own suite.
struct ParamPages : ParamPagesBase {};

TEST(ParamFormats, FixedDigitsAndTimeBases)
{
    // The second argument is the least number of integer digits and the third the number of
    // decimals. Short numbers get leading zeros, and longer ones keep all their digits. Decimals
    // are cut, not rounded: 123.456 with one decimal gives 123.4, where rounding would give 123.5.
    EXPECT_EQ(FormatFixedDigits(1.5, 2, 2), "01.50");
    EXPECT_EQ(FormatFixedDigits(123.456, 2, 1), "123.4");
    EXPECT_EQ(FormatFixedDigits(7, 4, 0), "0007");
    // A change of base keeps the four digits and moves the point, so the number itself changes.
    // From base 0, 12.34 becomes 123.4 in base 1 and 1234 in base 2; going from base 3 to base 0
    // turns 1234 back into 12.34.
    EXPECT_EQ(ConvertTimePreset(12.34f, 0, 0), "12.34");
    EXPECT_EQ(ConvertTimePreset(12.34f, 0, 1), "123.4");
    EXPECT_EQ(ConvertTimePreset(12.34f, 0, 2), "1234");
    EXPECT_EQ(ConvertTimePreset(1234, 3, 0), "12.34");
}

TEST_F(ParamPages, TimerBaseChangeMovesThePointAndCommitsBaseAndPreset)
{
    auto& t = test::AddBlock<CTimer>(diagram, "B01");
    // Mode 6 gives the page two preset lines, T1 and T2, each with a time base of its own.
    t.m_nMode = 6;
    t.m_fPreset1 = 12.34f;
    t.m_fPreset2 = 5.0f;
    // Base 1 has one decimal, so 5.0 fills the four digits as 005.0, while T1 in base 0 shows two
    // decimals.
    t.m_nTimeBase2 = 1;
    Open();
    const PanelState& s = panel.state();
    EXPECT_EQ(Cells(s, 0, 5), GlyphsOf("B01:T"));
    EXPECT_EQ(Cells(s, 24, 12), GlyphsOf(" T1=12.34s  "));
    EXPECT_EQ(Cells(s, 36, 12), GlyphsOf(" T2=005.0s  "));
    EXPECT_EQ(s.m_nLcdCursor, 0);
    // The stops: 0, 28, 40, and round again.
    Keys({PanelKey::Down});
    EXPECT_EQ(s.m_nLcdCursor, 28);
    Keys({PanelKey::Down});
    EXPECT_EQ(s.m_nLcdCursor, 40);
    // DOWN from the last stop wraps to cell 0, and UP from there wraps back to 40.
    Keys({PanelKey::Down, PanelKey::Up});
    EXPECT_EQ(s.m_nLcdCursor, 40);
    Keys({PanelKey::Up});
    // Along the digits to the unit cell, the point skipped.
    Keys({PanelKey::Right, PanelKey::Right});
    // Cells 28 and 29 hold "12" and cell 30 the point, so the second RIGHT lands on the 3 in cell
    // 31.
    EXPECT_EQ(s.m_nLcdCursor, 31);
    Keys({PanelKey::Right, PanelKey::Right});
    EXPECT_EQ(s.m_nLcdCursor, 33);
    // On the unit cell UP steps the time base, not a digit: 0 to 1 to 2. The shown preset goes
    // from 12.34 through 123.4 to 1234, and the unit stays in cell 33 with a blank before it.
    Keys({PanelKey::Sel, PanelKey::Up, PanelKey::Up});
    EXPECT_EQ(s.m_nPanelPwState, PwFieldEdit);
    EXPECT_EQ(Cells(s, 24, 12), GlyphsOf(" T1=1234 s  "));
    EXPECT_EQ(t.m_nTimeBase1, 0);   // nothing stored before OK
    Keys({PanelKey::Ok});
    EXPECT_EQ(t.m_nTimeBase1, 2);
    // The preset is stored as the number shown in the new base, so the field changes together with
    // the base. Storing one without the other would change the time the timer stands for.
    EXPECT_FLOAT_EQ(t.m_fPreset1, 1234.0f);
    EXPECT_EQ(s.m_nPanelPwState, PwBrowsing);
    EXPECT_GT(host.modified, 0);
    // ESC while editing cancels and redraws the stored page.
    Keys({PanelKey::Sel, PanelKey::Up, PanelKey::Esc});
    EXPECT_EQ(Cells(s, 24, 12), GlyphsOf(" T1=1234 s  "));
    EXPECT_EQ(t.m_nTimeBase1, 2);
}

TEST_F(ParamPages, DigitsCommitAndBlocksPageAtCellZero)
{
    // B02 is appended before B01, so the order on the page cannot come from the order in the list.
    auto& c = test::AddBlock<CCounter>(diagram, "B02");
    c.m_nPreset = 123;
    auto& g = test::AddBlock<CComparator>(diagram, "B01");
    g.m_fReference = 2.5f;
    Open();
    const PanelState& s = panel.state();
    // B01 first (by number), then B02.
    EXPECT_EQ(Cells(s, 36, 10), GlyphsOf(" G =02.50V"));
    // With the cursor on cell 0, RIGHT and LEFT page through the blocks and wrap at both ends:
    // RIGHT from B02 gives B01, and LEFT from B01 gives B02.
    Keys({PanelKey::Right});
    EXPECT_EQ(Cells(s, 24, 10), GlyphsOf(" C =000123"));
    Keys({PanelKey::Right});
    EXPECT_EQ(Cells(s, 0, 5), GlyphsOf("B01:G"));
    Keys({PanelKey::Left});
    EXPECT_EQ(Cells(s, 0, 5), GlyphsOf("B02:C"));
    // The fourth digit 0 stepped down to 9: 009123.
    Keys({PanelKey::Down, PanelKey::Right, PanelKey::Right, PanelKey::Sel, PanelKey::Down, PanelKey::Ok});
    EXPECT_EQ(c.m_nPreset, 9123);
    // Under the key lock UP and DOWN page the blocks at cell 0.
    Keys({PanelKey::Up});
    // The paging depends on the cursor being at cell 0, so this is checked before the lock is set.
    // Without the lock, UP from cell 0 would go to the last field of the same block.
    ASSERT_EQ(s.m_nLcdCursor, 0);
    panel.mouse().RightButton();
    ASSERT_EQ(s.m_bPanelKeyLock, 1);
    Keys({PanelKey::Up});
    EXPECT_EQ(Cells(s, 0, 5), GlyphsOf("B01:G"));
    // Editing does not start while the simulation runs.
    panel.mouse().RightButton();
    // The machine asks the host for the run state when a key comes, so setting the flag on an open
    // page is enough to keep SEL from starting an edit.
    host.simulating = true;
    Keys({PanelKey::Down, PanelKey::Sel});
    EXPECT_EQ(s.m_nPanelPwState, PwBrowsing);
}

// Stepping one part of a date can make the whole date impossible, so the day has to follow the
// month: 03.31 stepped to April becomes 04.30, both on the page and in the block.
TEST_F(ParamPages, ClockSwitchDateDayIsClampedToTheMonth)
{
    auto& r = test::AddBlock<CRTC>(diagram, "B01");
    r.m_nMode = 2;
    r.m_strOnYear = "23";
    r.m_nOnMonth = 3;
    r.m_nOnDay = 31;
    Open();
    EXPECT_EQ(Cells(panel.state(), 24, 12), GlyphsOf("ON  23 03.31"));
    Keys({PanelKey::Down, PanelKey::Right, PanelKey::Right});
    // "ON  23 03.31" starts at cell 24, so cell 32 is the second digit of the month.
    EXPECT_EQ(panel.state().m_nLcdCursor, 32);
    Keys({PanelKey::Sel, PanelKey::Up, PanelKey::Ok});
    EXPECT_EQ(r.m_nOnMonth, 4);
    EXPECT_EQ(r.m_nOnDay, 30);
    EXPECT_EQ(Cells(panel.state(), 24, 12), GlyphsOf("ON  23 04.30"));
}

TEST_F(ParamPages, ClockSwitchWeekdaysAreTheSameLettersInEveryMenuLanguage)
{
    // The weekday is read back from its letters when it is committed, in French and in
    // Chinese as in English; Tuesday's 'T' is no timer reference.
    for (const int language : {1, 2, 7}) {
        // Diagram and panel are shared by all rounds, so the old block goes first and the page has
        // a single B01 to show. Clearing also ends the life of the block that the previous round's
        // reference named.
        diagram.m_blockList.Clear();
        auto& r = test::AddBlock<CRTC>(diagram, "B01");
        r.m_nMode = 0;
        r.m_nDayFrom = 1;
        r.m_nDayTo = 5;
        // The language is set before the page is opened, so the page is built with it.
        diagram.m_settings.m_nLanguage = language;
        Open();
        EXPECT_EQ(Cells(panel.state(), 28, 2), GlyphsOf("MO")) << language;
        EXPECT_EQ(Cells(panel.state(), 40, 2), GlyphsOf("FR")) << language;
        Keys({PanelKey::Down});
        // The weekday takes two cells, 28 and 29, and the cursor rests on the second. UP changes
        // both letters together, MO to TU, and OK stores day 2.
        ASSERT_EQ(panel.state().m_nLcdCursor, 29) << language;
        Keys({PanelKey::Sel, PanelKey::Up, PanelKey::Ok});
        EXPECT_EQ(r.m_nDayFrom, 2) << language;
        EXPECT_EQ(Cells(panel.state(), 28, 2), GlyphsOf("TU")) << language;
    }
}

// Without a block the block index is -1, and no key may use it to reach into the block list.
TEST_F(ParamPages, NoBlockGivesABlankPage)
{
    Open();
    EXPECT_EQ(panel.state().m_nPanelBlock, -1);
    EXPECT_EQ(Cells(panel.state(), 0, 48), std::vector<int>(48, Glyph::Blank));
    // Moving, editing and committing are all tried on the empty page. ESC then leads back to the
    // main menu, with the cursor on cell 12, the line the page was opened from.
    Keys({PanelKey::Down, PanelKey::Right, PanelKey::Sel, PanelKey::Up, PanelKey::Ok, PanelKey::Esc});
    EXPECT_EQ(panel.state().Screen(), 0);
    EXPECT_EQ(panel.state().m_nLcdCursor, 12);
}

} // namespace
} // namespace dorvik

namespace dorvik {
namespace {

using test::Cells;
using test::GlyphsOf;

// The same fixture under a second suite name. These tests open pages from the program browser,
// where ESC leads back to the browser and not to the main menu.
struct IoPages : ParamPagesBase {};

TEST_F(IoPages, OutputBlockPagesFromTheProgramBrowser)
{
    auto& pwm = test::AddBlock<CPWM>(diagram, "P01");
    pwm.m_nSetting = 0;
    pwm.m_nWidth[0] = 29999;
    auto& shift = test::AddBlock<CShift>(diagram, "S01");
    shift.m_nOutputKind = 1;
    shift.m_nOutputs = 5;
    auto& link = test::AddBlock<CLink>(diagram, "L01");
    // The data link at the end of the test works out its slot from this station number, so it is
    // set before that page opens.
    diagram.m_nIdNumber = 11;
    auto& h = test::AddBlock<CHMI>(diagram, "H02");

    panel.browser().ShowBlockEditPage(h);   // the browser on H02
    // m_lcd holds control words such as the level and the submenu as well as glyph cells. These
    // four lines put the panel where a user would have brought it, in the browser at cell 28, so
    // that OK opens the block's page.
    panel.state().m_lcd[LcdLevel] = LevelMenu;
    panel.state().m_lcd[LcdSubmenu] = 1;
    panel.state().m_nPanelPwState = PwBrowsing;
    panel.state().m_nLcdCursor = 28;
    Keys({PanelKey::Ok});
    ASSERT_EQ(panel.state().Screen(), 2);
    EXPECT_EQ(panel.state().m_nLcdCursor, 18);
    EXPECT_EQ(Cells(panel.state(), 13, 6), GlyphsOf("Mode:1"));
    Keys({PanelKey::Sel, PanelKey::Up});
    EXPECT_EQ(Cells(panel.state(), 24, 2), GlyphsOf("No"));
    Keys({PanelKey::Ok});
    EXPECT_EQ(h.m_bHidden, 1);
    // ESC restores the browser's own cursor cell, 28, which the page had replaced with 18.
    Keys({PanelKey::Esc});
    EXPECT_EQ(panel.state().Screen(), 1);
    EXPECT_EQ(panel.state().m_nLcdCursor, 28);

    // PWM: 29999 may not become 39999; 19999 may become 29999.
    panel.browser().OpenParamPageFromBlock(pwm);
    Keys({PanelKey::Down});
    ASSERT_EQ(panel.state().m_nLcdCursor, 29);
    // The limit is checked against the whole number, not the single digit. A refused step leaves
    // the five cells as they are and the edit open, so the DOWN that follows still works.
    Keys({PanelKey::Sel, PanelKey::Up});
    EXPECT_EQ(Cells(panel.state(), 29, 5), GlyphsOf("29999"));
    Keys({PanelKey::Down});
    EXPECT_EQ(Cells(panel.state(), 29, 5), GlyphsOf("19999"));
    Keys({PanelKey::Up, PanelKey::Ok});
    EXPECT_EQ(pwm.m_nWidth[0], 29999);

    // Shift showing Y: SEL starts from 2, the first UP shows Q; SEL and OK on 5 keep 5.
    panel.browser().OpenParamPageFromBlock(shift);
    Keys({PanelKey::Sel, PanelKey::Up});
    EXPECT_EQ(panel.state().m_lcd[18], LcdGlyphFromChar('Q'));
    Keys({PanelKey::Ok});
    EXPECT_EQ(shift.m_nOutputKind, 0);
    // Committing without a step must write back the value that was there, so opening and closing
    // the edit is harmless to the 5.
    Keys({PanelKey::Down, PanelKey::Sel, PanelKey::Ok});
    EXPECT_EQ(shift.m_nOutputs, 5);

    // A data link shown in mode 1 with station 11 takes slot 3: first link word 25.
    panel.browser().OpenParamPageFromBlock(link);
    // The slot is in the block as soon as the page has been opened, before any key is pressed.
    EXPECT_EQ(link.m_nStationSlot, 3);
    EXPECT_EQ(Cells(panel.state(), 31, 2), GlyphsOf("25"));
}

// Per class, opened from the program browser's block page: the page's title, the field
// the cursor starts on, and the fields DOWN walks round from there.
TEST_F(IoPages, EachClassOpensOnItsFirstFieldAndWalksItsOwnFields)
{
    // One row per block class and mode. A walk that ends with its first cell shows that DOWN wraps
    // there.
    struct Case {
        std::string what;
        std::function<CItemBase&(Diagram&)> add;
        int titleCell;
        std::string title;
        std::vector<int> walk;   // the first field, then each DOWN
    };
    // The return type is written out because a deduced one would drop the reference and return a
    // copy, while the test needs the block that is in the list.
    const auto timer = [](int mode) {
        return [mode](Diagram& d) -> CItemBase& { auto& t = test::AddBlock<CTimer>(d, "B01"); t.m_nMode = mode; return t; };
    };
    const auto counter = [](int mode) {
        return [mode](Diagram& d) -> CItemBase& { auto& c = test::AddBlock<CCounter>(d, "B01"); c.m_nMode = mode; return c; };
    };
    const auto clock = [](int mode) {
        return [mode](Diagram& d) -> CItemBase& { auto& r = test::AddBlock<CRTC>(d, "B01"); r.m_nMode = mode; return r; };
    };
    const auto comparator = [](int mode) {
        return [mode](Diagram& d) -> CItemBase& { auto& g = test::AddBlock<CComparator>(d, "B01"); g.m_nMode = mode; return g; };
    };
    const std::vector<Case> cases = {
        {"timer", timer(0), 0, "B01:T", {28, 28}},
        {"paired timer", timer(6), 0, "B01:T", {28, 40, 28}},
        {"counter", counter(0), 0, "B01:C", {28, 28}},
        {"frequency counter", counter(7), 0, "B01:C", {16, 28, 40, 16}},
        {"weekly clock switch", clock(0), 0, "B01:R", {29, 41, 29}},
        {"yearly clock switch", clock(2), 0, "B01:R", {28, 40, 28}},
        {"comparator of two inputs", comparator(0), 0, "B01:G", {40, 16, 28, 40}},
        {"comparator with a reference", comparator(3), 0, "B01:G", {40, 16, 40}},
        {"text display", [](Diagram& d) -> CItemBase& { return test::AddBlock<CHMI>(d, "H02"); }, 0, "HMI02", {18, 18}},
        {"PWM", [](Diagram& d) -> CItemBase& { return test::AddBlock<CPWM>(d, "P01"); }, 0, "PWM01", {17, 29, 41, 17}},
        {"shift", [](Diagram& d) -> CItemBase& { return test::AddBlock<CShift>(d, "S01"); }, 0, "Shift01", {18, 30, 18}},
        {"data link", [](Diagram& d) -> CItemBase& { return test::AddBlock<CLink>(d, "L01"); }, 4, "Link01", {17, 26, 17}},
    };
    for (const Case& c : cases) {
        diagram.m_blockList.Clear();
        CItemBase& block = c.add(diagram);
        // The browser is called directly, without the menu in between, so the level it works under
        // is set by hand.
        panel.state().m_lcd[LcdLevel] = LevelMenu;
        panel.browser().OpenParamPageFromBlock(block);
        const PanelState& s = panel.state();
        ASSERT_EQ(s.Screen(), 2) << c.what;
        EXPECT_EQ(Cells(s, c.titleCell, static_cast<int>(c.title.size())), GlyphsOf(c.title)) << c.what;
        std::vector<int> walk{s.m_nLcdCursor};
        // Starts at 1 because the opening cell is already in the walk; each further entry costs
        // one DOWN.
        for (std::size_t i = 1; i < c.walk.size(); ++i) {
            Keys({PanelKey::Down});
            walk.push_back(s.m_nLcdCursor);
        }
        EXPECT_EQ(walk, c.walk) << c.what;
    }
}

// Per output block class: one field stepped up once from its shown value and committed
// lands in that class's own word.
TEST_F(IoPages, AFieldSteppedAndCommittedLandsInItsClasssWord)
{
    // The word function reads the member that the field should have changed, so a value stored in
    // another member or class fails the row.
    struct Case {
        std::string what;
        std::function<CItemBase&(Diagram&)> add;
        int downs;   // DOWN presses from the first field
        int cell;
        std::function<int(const CItemBase&)> word;
        int expected;
    };
    const auto hmi = [](Diagram& d) -> CItemBase& { return test::AddBlock<CHMI>(d, "H01"); };
    const auto pwm = [](Diagram& d) -> CItemBase& { return test::AddBlock<CPWM>(d, "P01"); };
    const auto shift = [](Diagram& d) -> CItemBase& {
        auto& sh = test::AddBlock<CShift>(d, "S01");
        sh.m_nOutputs = 4;
        return sh;
    };
    const auto link = [](Diagram& d) -> CItemBase& {
        auto& l = test::AddBlock<CLink>(d, "L01");
        l.m_nItemKind = 2;   // Q
        return l;
    };
    const std::vector<Case> cases = {
        {"text display hidden", hmi, 0, 18, [](const CItemBase& b) { return BlockAs<CHMI>(&b)->m_bHidden; }, 1},
        {"PWM setting", pwm, 0, 17, [](const CItemBase& b) { return BlockAs<CPWM>(&b)->m_nSetting; }, 1},
        {"shift outputs", shift, 1, 30, [](const CItemBase& b) { return BlockAs<CShift>(&b)->m_nOutputs; }, 5},
        {"data link mode", link, 0, 17, [](const CItemBase& b) { return BlockAs<CLink>(&b)->m_nMode; }, 1},
        {"data link kind", link, 1, 26, [](const CItemBase& b) { return BlockAs<CLink>(&b)->m_nItemKind; }, 3},
    };
    for (const Case& c : cases) {
        diagram.m_blockList.Clear();
        CItemBase& block = c.add(diagram);
        panel.state().m_lcd[LcdLevel] = LevelMenu;
        panel.browser().OpenParamPageFromBlock(block);
        for (int i = 0; i < c.downs; ++i) Keys({PanelKey::Down});
        // Checked before SEL, so that a wrong cursor cell stops the test here and does not edit
        // some other field.
        ASSERT_EQ(panel.state().m_nLcdCursor, c.cell) << c.what;
        Keys({PanelKey::Sel, PanelKey::Up, PanelKey::Ok});
        EXPECT_EQ(panel.state().m_nPanelPwState, PwBrowsing) << c.what;
        EXPECT_EQ(c.word(block), c.expected) << c.what;
    }
}

// Appends a copy, so the fields are filled in before Append, and returns the list's own pin, the
// one at index Count() - 1. Pins keep the order of the calls, and a test can fetch them by index.
CPin& AddPin(Diagram& d, const std::string& owner, const std::string& number, int direction, int id)
{
    CPin p;
    p.m_strLabel = owner;
    p.PinNumber = number;
    p.PinDirection = direction;
    p.m_nId = id;
    d.m_linkList.Append(p);
    return *d.m_linkList.At(static_cast<std::ptrdiff_t>(d.m_linkList.Count() - 1));
}

TEST_F(ParamPages, SelWalksThePresetThroughTheReferenceLettersAndOkLinksTheReference)
{
    auto& t = test::AddBlock<CTimer>(diagram, "B01");
    // A reference such as T4 is matched against m_nTimerNo1 of the timers, not against the block
    // label. B01 has number 1 and B02 number 4, so T3 finds nothing at first.
    t.m_nTimerNo1 = 1;
    t.m_fPreset1 = 12.34f;
    // This input pin is entry 0 of the link list and receives the reference when it is committed.
    AddPin(diagram, "B01", "2", PinInput, 1);
    auto& source = test::AddBlock<CTimer>(diagram, "B02");
    source.m_nTimerNo1 = 4;
    AddPin(diagram, "B02", "1", PinOutput, 7);
    Open();
    // The first SEL opens the edit on the constant; the SELs in the loop below then change its
    // kind.
    Keys({PanelKey::Down, PanelKey::Sel});
    const PanelState& s = panel.state();
    ASSERT_EQ(s.m_nLcdCursor, 28);
    ASSERT_EQ(s.m_nPanelPwState, PwFieldEdit);
    // Constant, A1, T1, C1, constant again; the unit stays.
    const std::vector<std::pair<std::string, int>> walk = {
        {" T =A1   s  ", 29}, {" T =T1   s  ", 29}, {" T =C1   s  ", 29}, {" T =00.00s  ", 28}, {" T =A1   s  ", 29}};
    for (const auto& [line, cursor] : walk) {
        Keys({PanelKey::Sel});
        EXPECT_EQ(Cells(s, 24, 12), GlyphsOf(line)) << line;
        EXPECT_EQ(s.m_nLcdCursor, cursor) << line;
        // The remembered glyph has to follow both the new text and the moved cursor after each
        // step.
        EXPECT_EQ(s.m_nGlyphUnderCursor, s.m_lcd[static_cast<std::size_t>(cursor)]);
    }
    // T3: no timer has number 3, so the edit stays open with the mark.
    Keys({PanelKey::Sel, PanelKey::Up, PanelKey::Up, PanelKey::Ok});
    EXPECT_EQ(Cells(s, 28, 3), GlyphsOf("T3x"));
    EXPECT_EQ(s.m_nPanelPwState, PwFieldEdit);
    EXPECT_EQ(host.modified, 0);
    // The number is looked up again at each OK. Once B02 is number 3, the same open edit commits,
    // and the mark goes away.
    source.m_nTimerNo1 = 3;
    Keys({PanelKey::Ok});
    EXPECT_EQ(s.m_nPanelPwState, PwBrowsing);
    EXPECT_EQ(Cells(s, 28, 3), GlyphsOf("T3 "));
    const CPin* preset = diagram.m_linkList.At(0);
    // The link names the driving block by its label and the output pin by its id, 7, not by its
    // pin number "1".
    EXPECT_EQ(preset->DriverLabel, "B02");
    EXPECT_EQ(preset->m_nDriverPin, 7);
    EXPECT_EQ(host.modified, 1);
    EXPECT_EQ(host.workingRefreshes, 1) << "the simulation takes the new preset at once";
}

TEST_F(ParamPages, ReferenceLettersByBlockAndLine)
{
    // A comparator's Ax has no constant: C goes back to A. A mode-7 counter's time window
    // becomes dd.dd. Analog references stop at the model's channel count.
    auto& g = test::AddBlock<CComparator>(diagram, "G01");
    // Both labels carry number 01; the comparator was added first and comes first on the page.
    g.m_nMode = 0;
    auto& c = test::AddBlock<CCounter>(diagram, "C01");
    c.m_nMode = 7;
    host.analogInputs = 2;
    Open();
    const PanelState& s = panel.state();
    Keys({PanelKey::Down});
    ASSERT_EQ(s.m_nLcdCursor, 16);
    Keys({PanelKey::Sel, PanelKey::Sel});
    EXPECT_EQ(Cells(s, 16, 2), GlyphsOf("A1"));
    // With two analog inputs, UP goes from A1 to A2 and back to A1.
    Keys({PanelKey::Up, PanelKey::Up});
    EXPECT_EQ(Cells(s, 16, 2), GlyphsOf("A1"));
    // Three steps go through T and C and end on A again, with no constant in between.
    Keys({PanelKey::Sel, PanelKey::Sel, PanelKey::Sel});
    EXPECT_EQ(Cells(s, 16, 2), GlyphsOf("A1"));
    EXPECT_EQ(s.m_nLcdCursor, 17);

    Keys({PanelKey::Esc, PanelKey::Up, PanelKey::Right});
    ASSERT_EQ(s.m_nLcdCursor, 0);
    ASSERT_EQ(s.m_nPanelBlock, 1);
    Keys({PanelKey::Down});
    ASSERT_EQ(s.m_nLcdCursor, 16);
    // The first SEL opens the edit, and the other four go through A, T and C to the constant.
    Keys({PanelKey::Sel, PanelKey::Sel, PanelKey::Sel, PanelKey::Sel, PanelKey::Sel});
    EXPECT_EQ(Cells(s, 12, 10), GlyphsOf(" T =00.00s"));
    EXPECT_EQ(s.m_nLcdCursor, 16);
}

} // namespace
} // namespace dorvik

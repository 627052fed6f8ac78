// Shown text displays: browsing the start-up displays, leaving them, committing values.
#include "PanelKeysFixture.h"

namespace selvan::test {
namespace {

using K = PanelKeyCode;
namespace S = PanelStates;

// showValue puts the panel in the middle of an edit on a hand-built screen, so OK can be tested
// without walking through the selection keys. Text screens are numbered from 1 but stored from 0:
// screen 4 is TextScreens[3], and its four rows are the first 48 cells.
class TextDisplayTest : public PanelKeysTest {
protected:
    // Text screen 4 shown in state 30 with the value line of block `letter` `number` on
    // `row` (stored marker line; sub-field digit `sub`), rendered as `value` from column 4.
    void showValue(int row, char letter, char number, char sub, std::string_view value)
    {
        auto& stored = t.TextScreens[3];
        std::fill_n(stored.begin(), 48, ' ');
        // The first cell of a value line is the marker byte 0xF0; the block name and the sub-field
        // digit follow it. The display shows the rendered text instead of these bytes, which is
        // why both forms are built here.
        stored[static_cast<std::size_t>(row * 12)] = 0xF0;
        stored[static_cast<std::size_t>(row * 12 + 1)] = static_cast<std::uint8_t>(letter);
        stored[static_cast<std::size_t>(row * 12 + 2)] = static_cast<std::uint8_t>(number);
        stored[static_cast<std::size_t>(row * 12 + 4)] = static_cast<std::uint8_t>(sub);
        run.ActiveTextScreen = 4;
        p.PanelMenuState = S::CoilText;
        p.PanelWorkScreen.fill(' ');
        PutText(p.PanelWorkScreen, row * 12 + 1, std::string{letter, number, '='});
        PutText(p.PanelWorkScreen, row * 12 + 4, value);
        t.TextScreenImage[3] = p.PanelWorkScreen;
        p.PanelFieldCursor = {row, 5};
        p.PanelEditActive = true;
    }
};

TEST_F(TextDisplayTest, TimerPresetChangedWhileMonitoringIsSentToTheRelay)
{
    t.block(BlockKind::T, 2) = {0x82, 0x11, 0, 0, ' ', ' '};
    t.Mode.Linked = true;
    t.Mode.MonitorMode = true;
    showValue(1, 'T', '2', ' ', "12.34");
    // OK packs the shown digits two to a byte, so 12.34 becomes 0x12 and 0x34 in bytes 2 and 3 of
    // the record.
    press({K::Ok});
    EXPECT_EQ(t.block(BlockKind::T, 2)[2], 0x12);
    EXPECT_EQ(t.block(BlockKind::T, 2)[3], 0x34);
    EXPECT_TRUE(t.Mode.Modified);
    // Setting 232 tells the kind of the changed value and 233 its number: 232 is 1 for a timer
    // here, 3 for the R block and 8 for markers in the tests below.
    EXPECT_EQ(t.setting(232), 1);
    EXPECT_EQ(t.setting(233), 2);
    EXPECT_EQ(codes.codes, std::vector<EditorCode>{EditorCode::ecReqPanelTransfer});
    EXPECT_EQ(routines.calls, std::vector<std::string>{"render 4"});
    EXPECT_FALSE(p.PanelEditActive);

    // In the offline simulation no request is made.
    codes.codes.clear();
    t.Mode.MonitorMode = false;
    // Linked is still true from the first half, so it is the change of mode that keeps the request
    // back; the preset itself is stored as before.
    t.Mode.SimulationMode = true;
    showValue(1, 'T', '2', ' ', "56.78");
    press({K::Ok});
    EXPECT_EQ(t.block(BlockKind::T, 2)[2], 0x56);
    EXPECT_TRUE(codes.codes.empty());
}

TEST_F(TextDisplayTest, AForcedMarkerIsMarkedForTransferButNotAsAProgramChange)
{
    t.Mode.Linked = true;
    showValue(2, 'T', '1', ' ', "00.00");
    auto& stored = t.TextScreens[3];
    // 0xF2 starts a marker field inside a row of text, with its name in the two cells after it.
    stored[5] = 0xF2;
    stored[6] = 'M';
    stored[7] = '3';
    p.PanelFieldCursor = {0, 5};
    // The panel edits a working copy in the PanelMarkerEdit row, and OK carries it over to the M
    // row. That is a run-time state and not part of the program, so Modified stays false while the
    // transfer is still requested.
    run.ElementStates[static_cast<std::size_t>(StateRow::PanelMarkerEdit)][3] = 1;
    press({K::Ok});
    EXPECT_EQ(run.ElementStates[static_cast<std::size_t>(StateRow::M)][3], 1);
    EXPECT_EQ(t.setting(232), 8);
    EXPECT_EQ(t.setting(233), 3);
    EXPECT_FALSE(t.Mode.Modified);
    EXPECT_EQ(codes.codes, std::vector<EditorCode>{EditorCode::ecReqPanelTransfer});
}

TEST_F(TextDisplayTest, AClockSwitchValueIsReadFromItsFirstRow)
{
    // Both weekdays start as 7 and the times as 0, so every byte checked below has to come from
    // the screen.
    t.block(BlockKind::R, 6) = {0x86, 0x10, 7, 7, 0, 0, 0, 0};
    showValue(1, 'R', '6', '1', "MO-FR");
    PutText(p.PanelWorkScreen, 2 * 12 + 4, "08:30");
    PutText(p.PanelWorkScreen, 3 * 12 + 4, "17:45");
    auto& stored = t.TextScreens[3];
    stored[2 * 12 + 1] = 'R';
    stored[2 * 12 + 2] = '6';
    stored[2 * 12 + 4] = '2';
    // The digit 2 stored in row 2 says that this is the second row of the value, so OK starts
    // reading one row higher: MO-FR gives 1 and 5, 08:30 gives 0x08 and 0x30, and 17:45 from row 3
    // gives 0x17 and 0x45.
    p.PanelFieldCursor = {2, 5};          // on the value's second row
    press({K::Ok});
    const BlockRecord& r = t.block(BlockKind::R, 6);
    EXPECT_EQ(r[2], 1);
    EXPECT_EQ(r[3], 5);
    EXPECT_EQ(r[4], 0x08);
    EXPECT_EQ(r[5], 0x30);
    EXPECT_EQ(r[6], 0x17);
    EXPECT_EQ(r[7], 0x45);
    EXPECT_EQ(t.setting(232), 3);
}

TEST_F(TextDisplayTest, WithoutAnEditOkOnlyRestoresTheCursorCell)
{
    showValue(1, 'T', '2', ' ', "12.34");
    p.PanelEditActive = false;
    const auto before = t.BlockParamTable;
    press({K::Ok});
    EXPECT_EQ(t.BlockParamTable, before);
    EXPECT_TRUE(routines.calls.empty());
}

TEST_F(TextDisplayTest, StartupDisplaysBrowseOnlyTheModeOneBlocks)
{
    // Mode 1 is the upper half of byte 1. Screens 2 and 5 are given it here, so DOWN goes from 2
    // to 5 directly and stays at 5.
    for (int n : {2, 5}) t.block(BlockKind::H, n)[1] = 0x10;
    p.PanelMenuState = S::StartupText;
    run.StartupTextScreen = 2;
    press({K::Down});
    EXPECT_EQ(run.StartupTextScreen, 5);
    press({K::Down});
    EXPECT_EQ(run.StartupTextScreen, 5);
    press({K::Up});
    EXPECT_EQ(run.StartupTextScreen, 2);
    // Two entries for three presses: DOWN at the last display finds no further one and renders
    // nothing.
    EXPECT_EQ(routines.calls, (std::vector<std::string>{"render 5", "render 2"}));
    // A damaged screen number does not index outside the blocks.
    run.StartupTextScreen = 99;
    press({K::Up});
    EXPECT_EQ(run.StartupTextScreen, 5);
}

TEST_F(TextDisplayTest, EscLeavesTheDisplaysByTheirRules)
{
    p.PanelMenuState = S::StartupText;
    run.StartupTextScreen = 1;
    press({K::Esc});
    EXPECT_EQ(p.PanelMenuState, S::Home);

    p.PanelMenuState = S::CoilText;
    run.ActiveTextScreen = 1;
    t.Mode.ProgramPasswordSet = true;
    // With a program password set, ESC leads to the password prompt instead of the menu, and ESC
    // at the prompt goes to Home.
    press({K::Esc});
    EXPECT_EQ(p.PanelMenuState, S::TextPassword);
    EXPECT_EQ(lcd(2).substr(4, 4), "****");
    press({K::Esc});
    EXPECT_EQ(p.PanelMenuState, S::Home);

    t.Mode.ProgramPasswordSet = false;
    p.PanelMenuState = S::CoilText;
    p.TextFieldSelected = true;
    // A selected field takes the first ESC for itself; the second one leaves the display.
    press({K::Esc});
    EXPECT_EQ(p.PanelMenuState, S::CoilText);
    EXPECT_FALSE(p.TextFieldSelected);
    press({K::Esc});
    EXPECT_EQ(p.PanelMenuState, S::MainMenu);
}

TEST_F(TextDisplayTest, TheProgramPasswordLeavesAProtectedDisplay)
{
    t.Mode.ProgramPasswordSet = true;
    t.ProgramPassword = 7;
    p.PanelMenuState = S::CoilText;
    run.ActiveTextScreen = 1;
    press({K::Esc});
    press({K::Sel, K::Up, K::Ok});        // 0001: wrong
    EXPECT_EQ(p.PanelMenuState, S::TextPassword);
    // A wrong entry starts again from 0000: seven UP presses make 0007, while a kept 0001 would
    // have ended at 0008.
    press({K::Sel});
    for (int i = 0; i < 7; ++i) press({K::Up});
    press({K::Ok});
    EXPECT_EQ(p.PanelMenuState, S::MainMenu);
}


TEST_F(TextDisplayTest, WeekdaysAboveATimerPresetStepAsWeekdays)
{
    // A preset's '.' below a weekday pair does not make the pair a year row.
    showValue(1, 'T', '3', ' ', "12.34");
    PutText(p.PanelWorkScreen, 1, "R2=MO-FR");
    p.PanelFieldCursor = {0, 5};
    press({K::Up});
    EXPECT_EQ(lcd(0).substr(4, 5), "TU-FR");
    EXPECT_EQ(RowText(p.PanelWorkScreen, 1).substr(4, 5), "12.34");
}


class TextFieldTest : public PanelKeysTest {
protected:
    // Screen 2 shown in state 30: row 0 plain text, row 1 the preset of T3, row 3 an
    // inline marker field M4 at column 6.
    TextFieldTest()
    {
        auto& stored = t.TextScreens[1];
        std::fill_n(stored.begin(), 48, ' ');
        PutText(stored, 0, "HELLO");
        stored[12] = 0xF0;
        stored[13] = 'T';
        stored[14] = '3';
        // The marker byte and the name M4 take up three stored cells, the same three that show OFF
        // on the display.
        stored[36 + 6] = 0xF2;
        stored[36 + 7] = 'M';
        stored[36 + 8] = '4';
        t.block(BlockKind::T, 3) = {0x83, 0x22, 0x01, 0x20, ' ', ' '};
        p.PanelWorkScreen.fill(' ');
        PutText(p.PanelWorkScreen, 0, "HELLO");
        PutText(p.PanelWorkScreen, 13, "T3=012.0");
        PutText(p.PanelWorkScreen, 36 + 6, "OFF");
        t.TextScreenImage[1] = p.PanelWorkScreen;
        run.ActiveTextScreen = 2;
        p.PanelMenuState = S::CoilText;
    }
    std::pair<int, int> at() const { return {p.PanelFieldCursor.Row, p.PanelFieldCursor.Column}; }
};

TEST_F(TextFieldTest, SelSelectsTheFirstValueThenStartsItsEdit)
{
    press({K::Up});                       // nothing selected: nothing moves
    EXPECT_EQ(at(), std::make_pair(0, 0));
    // SEL works in two stages: the first press selects the topmost value and lets UP and DOWN move
    // between fields, the second opens the edit, after which the same keys change the digit under
    // the cursor.
    press({K::Sel});
    EXPECT_TRUE(p.TextFieldSelected);
    EXPECT_FALSE(p.PanelEditActive);
    EXPECT_EQ(at(), std::make_pair(1, 4));
    press({K::Down});                     // the marker field below
    EXPECT_EQ(at(), std::make_pair(3, 6));
    press({K::Up});
    EXPECT_EQ(at(), std::make_pair(1, 4));
    press({K::Sel});
    EXPECT_TRUE(p.PanelEditActive);
    press({K::Up});                       // 012.0 -> 112.0
    EXPECT_EQ(lcd(1).substr(4, 5), "112.0");
    press({K::Ok});
    EXPECT_EQ(t.block(BlockKind::T, 3)[2], 0x11);
    EXPECT_EQ(t.block(BlockKind::T, 3)[3], 0x20);
}

TEST_F(TextFieldTest, AnInlineMarkerFieldTogglesItsWorkingCopyAndOkForcesIt)
{
    press({K::Sel, K::Down, K::Sel});
    EXPECT_EQ(at(), std::make_pair(3, 6));
    press({K::Up});
    EXPECT_EQ(run.ElementStates[static_cast<std::size_t>(StateRow::PanelMarkerEdit)][4], 1);
    press({K::Ok});
    EXPECT_EQ(run.ElementStates[static_cast<std::size_t>(StateRow::M)][4], 1);
    EXPECT_EQ(t.setting(232), 8);
}

TEST_F(TextFieldTest, AMarkerRowTogglesItsOwnMarkerAndOkForcesIt)
{
    auto& stored = t.TextScreens[1];
    // 0xF1 makes the whole row a marker value, unlike the inline field of 0xF2, so the cursor
    // stops at column 4 behind the name, as it does for a block value.
    stored[24] = 0xF1;                    // row 2: the value of M5, shown " M5=OFF"
    stored[25] = 'M';
    stored[26] = '5';
    PutText(p.PanelWorkScreen, 24, " M5=OFF");
    t.TextScreenImage[1] = p.PanelWorkScreen;
    press({K::Sel, K::Down});
    EXPECT_EQ(at(), std::make_pair(2, 4));
    press({K::Sel, K::Up});
    const auto& edits = run.ElementStates[static_cast<std::size_t>(StateRow::PanelMarkerEdit)];
    EXPECT_EQ(edits[5], 1);
    // A marker has two states and both keys toggle it, so DOWN takes it to 0 and UP back to 1.
    press({K::Down, K::Up});
    EXPECT_EQ(edits[5], 1);
    press({K::Ok});
    EXPECT_EQ(run.ElementStates[static_cast<std::size_t>(StateRow::M)][5], 1);
    EXPECT_EQ(t.setting(232), 8);
    EXPECT_EQ(t.setting(233), 5);
}

TEST_F(TextFieldTest, OnTheStartupDisplayMarkersAreEditableOnlyWhileRunning)
{
    run.StartupTextScreen = 2;
    p.PanelMenuState = S::StartupText;
    p.TextFieldSelected = true;
    p.PanelFieldCursor = {1, 4};
    // The only field below is the marker, and without a run it is passed over, so the cursor stays
    // on the preset.
    press({K::Down});
    EXPECT_EQ(at(), std::make_pair(1, 4));
    t.Mode.SimulationMode = true;
    t.Mode.RunState = true;
    press({K::Down});
    EXPECT_EQ(at(), std::make_pair(3, 6));
}


TEST_F(TextFieldTest, SelDuringAnEditCyclesTheTimerPresetThroughReferences)
{
    press({K::Sel, K::Sel});
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        press({K::Sel});
        seen.push_back(lcd(1).substr(4, 5));
    }
    // The preset's turn comes back as 000.0 and not as the 012.0 it had, so a full cycle discards
    // the old digits. References are padded to the five cells of the value, so that nothing of the
    // longer text is left.
    EXPECT_EQ(seen, (std::vector<std::string>{"A1   ", "T1   ", "C1   ", "000.0"}));
    EXPECT_EQ(at(), std::make_pair(1, 4));
}

TEST_F(TextFieldTest, SelHeldOnTheStartupDisplaySelectsNothing)
{
    run.StartupTextScreen = 2;
    p.PanelMenuState = PanelStates::StartupText;
    // The two presses differ only in the second argument: with 3 the key selects nothing on this
    // display, with 0 it selects a value.
    keys.Press(static_cast<int>(K::Sel), 3);
    EXPECT_FALSE(p.TextFieldSelected);
    keys.Press(static_cast<int>(K::Sel), 0);
    EXPECT_TRUE(p.TextFieldSelected);
}


// A date-mode clock switch on text screen 5: its years on `yearRow` (on year, '-', off
// year from column 4), the on date below and the off date below that (mm.dd from column 4,
// column 3 blank), edited with the cursor at (row, column).
struct DateCase {
    const char* what;
    PanelKeyCode key;
    // The display ends at row 3: with the years on row 2 the on date is in row 3 and the off date
    // is not shown at all.
    int yearRow;
    PanelCursor cursor;
    const char* years;
    const char* on;
    const char* off;
    const char* yearsAfter;
    const char* onAfter;
    const char* offAfter;
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay beside
// DateCase; without it a failing case would be printed as raw bytes instead of its words.
void PrintTo(const DateCase& d, std::ostream* os) { *os << d.what; }

class TextDateTest : public PanelKeysTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(TextDateTest, YearsMonthsAndDaysKeepToTheCalendar)
{
    const DateCase& d = GetParam();
    auto& stored = t.TextScreens[4];
    // Only blanks are stored, without marker lines, so the kind of field under the cursor has to
    // be told from the rendered text.
    std::fill_n(stored.begin(), 48, ' ');
    p.PanelWorkScreen.fill(' ');
    const std::array<const char*, 3> rows{d.years, d.on, d.off};
    for (int i = 0; i < 3 && d.yearRow + i <= 3; ++i) PutText(p.PanelWorkScreen, (d.yearRow + i) * 12 + 4, rows[static_cast<std::size_t>(i)]);
    p.LcdScreen = p.PanelWorkScreen;
    run.ActiveTextScreen = 5;
    p.PanelMenuState = PanelStates::CoilText;
    p.TextFieldSelected = true;
    p.PanelEditActive = true;
    p.PanelFieldCursor = d.cursor;
    press({d.key});
    const std::array<const char*, 3> after{d.yearsAfter, d.onAfter, d.offAfter};
    for (int i = 0; i < 3 && d.yearRow + i <= 3; ++i) {
        const std::string_view want = after[static_cast<std::size_t>(i)];
        EXPECT_EQ(RowText(p.PanelWorkScreen, d.yearRow + i).substr(4, want.size()), want) << d.what << " row " << i;
        EXPECT_EQ(lcd(d.yearRow + i).substr(4, want.size()), want) << d.what << " row " << i;
    }
}

using K2 = PanelKeyCode;
// The on date follows the first year and the off date the second, and a day is cut when its month
// gets shorter. In the first case the on year goes from 01 to 02, so its 02.29 becomes 02.28,
// while the off date, under 04, keeps 29; year 00 counts as a leap year too. A month step cuts the
// same way: 01.31 up gives 02.28 in year 01 and 02.29 in year 00. Year digits and months wrap
// without a carry, 09 to 00 and 12 to 01.
INSTANTIATE_TEST_SUITE_P(
    TextDisplay, TextDateTest,
    ::testing::Values(
        DateCase{"on year units up cuts the on date", K2::Up, 1, {1, 5}, "01-04", "02.29", "02.29", "02-04", "02.28", "02.29"},
        DateCase{"on year tens up", K2::Up, 0, {0, 4}, "00-00", "02.29", "02.29", "10-00", "02.28", "02.29"},
        DateCase{"off year down cuts the off date", K2::Down, 1, {1, 8}, "03-04", "02.29", "02.29", "03-03", "02.29", "02.28"},
        DateCase{"a leap year keeps the day", K2::Up, 1, {1, 8}, "00-03", "02.29", "02.29", "00-04", "02.29", "02.29"},
        DateCase{"year units wrap", K2::Up, 0, {0, 5}, "09-00", "01.31", "02.29", "00-00", "01.31", "02.29"},
        DateCase{"on month up cut in a plain year", K2::Up, 0, {1, 5}, "01-00", "01.31", "12.31", "01-00", "02.28", "12.31"},
        DateCase{"on month up cut in year 00", K2::Up, 0, {1, 5}, "00-01", "01.31", "12.31", "00-01", "02.29", "12.31"},
        DateCase{"off month takes the off year", K2::Down, 0, {2, 5}, "00-01", "01.31", "03.30", "00-01", "01.31", "02.28"},
        DateCase{"month 12 up wraps to 01", K2::Up, 0, {2, 5}, "00-01", "01.31", "12.31", "00-01", "01.31", "01.31"},
        DateCase{"month 01 down wraps to 12", K2::Down, 0, {1, 5}, "00-01", "01.15", "12.31", "00-01", "12.15", "12.31"},
        DateCase{"a 30-day month cuts 31", K2::Up, 0, {1, 5}, "00-01", "03.31", "12.31", "00-01", "04.30", "12.31"},
        DateCase{"February day up in year 00", K2::Up, 0, {1, 8}, "00-01", "02.28", "12.31", "00-01", "02.29", "12.31"},
        DateCase{"February 29 up wraps to 01", K2::Up, 0, {1, 8}, "00-01", "02.29", "12.31", "00-01", "02.01", "12.31"},
        DateCase{"day 01 down in year 04", K2::Down, 0, {2, 8}, "00-04", "01.31", "02.01", "00-04", "01.31", "02.29"},
        DateCase{"day 31 up wraps", K2::Up, 0, {2, 8}, "00-01", "01.31", "12.31", "00-01", "01.31", "12.01"},
        DateCase{"years on row 2: no off date to cut", K2::Up, 2, {2, 8}, "00-01", "02.29", "", "00-02", "02.29", ""},
        DateCase{"a date without a year row stays", K2::Up, 0, {0, 5}, "02.28", "", "", "02.28", "", ""}));


// LEFT and RIGHT on text screen 6: each row a value line (stored marker line naming
// block `letter` `number` with sub-field `sub`; `sub` 0 leaves the row plain) and its
// rendered text; the cursor's walk is recorded.
struct TextRow { char letter; char number; char sub; const char* shown; };
struct WalkCase {
    const char* what;
    std::vector<TextRow> rows;
    bool edit;
    PanelKeyCode key;
    PanelCursor from;
    // The cursor after each press; its length also sets how often the key is pressed.
    std::vector<std::pair<int, int>> walk;
};

void PrintTo(const WalkCase& w, std::ostream* os) { *os << w.what; }

class TextWalkTest : public PanelKeysTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(TextWalkTest, TheCursorVisitsTheValueCells)
{
    const WalkCase& w = GetParam();
    // These records agree with the texts of dateSwitch and weekSwitch below: years 00 and 01 with
    // 02.29 and 12.31, days 1 and 5 with 08:00 and 17:30.
    t.block(BlockKind::R, 6) = {0x86, 0x30, 0, 1, 0x02, 0x29, 0x12, 0x31};   // date mode
    t.block(BlockKind::R, 2) = {0x82, 0x10, 1, 5, 0x08, 0x00, 0x17, 0x30};   // weekday mode
    auto& stored = t.TextScreens[5];
    std::fill_n(stored.begin(), 48, ' ');
    p.PanelWorkScreen.fill(' ');
    int first = -1;
    for (int row = 0; row < static_cast<int>(w.rows.size()); ++row) {
        const TextRow& r = w.rows[static_cast<std::size_t>(row)];
        PutText(p.PanelWorkScreen, row * 12, r.shown);
        // The blank used as sub-field digit of a timer is not 0, so timer rows are still value
        // lines.
        if (r.sub == 0) continue;
        stored[static_cast<std::size_t>(row * 12)] = 0xF0;
        stored[static_cast<std::size_t>(row * 12 + 1)] = static_cast<std::uint8_t>(r.letter);
        stored[static_cast<std::size_t>(row * 12 + 2)] = static_cast<std::uint8_t>(r.number);
        stored[static_cast<std::size_t>(row * 12 + 4)] = static_cast<std::uint8_t>(r.sub);
        if (first < 0) first = row;
    }
    p.LcdScreen = p.PanelWorkScreen;
    run.ActiveTextScreen = 6;
    p.PanelMenuState = PanelStates::CoilText;
    p.TextFieldSelected = true;
    // The selection is set by hand, so the value's first row has to be given as well; first is -1
    // if no row holds a value, and max turns that into row 0.
    p.TextFieldFirstRow = std::max(first, 0);
    p.PanelEditActive = w.edit;
    p.PanelFieldCursor = w.from;
    std::vector<std::pair<int, int>> seen;
    for (std::size_t i = 0; i < w.walk.size(); ++i) {
        press({w.key});
        seen.emplace_back(p.PanelFieldCursor.Row, p.PanelFieldCursor.Column);
    }
    EXPECT_EQ(seen, w.walk) << w.what;
    EXPECT_EQ(p.LcdScreen, p.PanelWorkScreen) << w.what;   // the cursor cells restored
}

const std::vector<TextRow> dateSwitch{{' ', ' ', 0, "HELLO"}, {'R', '6', '1', " R6=00-01"},
                                      {'R', '6', '2', "    02.29"}, {'R', '6', '3', "    12.31"}};
const std::vector<TextRow> weekSwitch{{'R', '2', '1', " R2=MO-FR"}, {'R', '2', '2', "    08:00"},
                                      {'R', '2', '3', "    17:30"}};
const std::vector<TextRow> timerPreset{{' ', ' ', 0, ""}, {'T', '3', ' ', " T3=12.34"}};
// A reference in place of digits leaves one cell to stop at, the number in column 5.
const std::vector<TextRow> timerReference{{' ', ' ', 0, ""}, {'T', '3', ' ', " T3=A3"}};

using K3 = PanelKeyCode;
// In an edit the cursor runs through all rows of the value and wraps, so RIGHT from (3, 8) returns
// to (1, 4); without one it stays in its row and stops at the last cell. Years, times and presets
// are visited digit by digit at columns 4, 5, 7 and 8, with the separator at 6 left out. Weekdays,
// months and days step as pairs and have a single stop each, column 5 or 8.
INSTANTIATE_TEST_SUITE_P(
    TextDisplay, TextWalkTest,
    ::testing::Values(
        WalkCase{"date switch, edit, RIGHT", dateSwitch, true, K3::Right, {1, 4},
                 {{1, 5}, {1, 7}, {1, 8}, {2, 5}, {2, 8}, {3, 5}, {3, 8}, {1, 4}}},
        WalkCase{"date switch, edit, LEFT", dateSwitch, true, K3::Left, {1, 4},
                 {{3, 8}, {3, 5}, {2, 8}, {2, 5}, {1, 8}, {1, 7}, {1, 5}, {1, 4}}},
        WalkCase{"weekday switch, edit, RIGHT", weekSwitch, true, K3::Right, {0, 5},
                 {{0, 8}, {1, 4}, {1, 5}, {1, 7}, {1, 8}, {2, 4}, {2, 5}, {2, 7}, {2, 8}, {0, 5}}},
        WalkCase{"weekday switch, edit, LEFT", weekSwitch, true, K3::Left, {0, 5},
                 {{2, 8}, {2, 7}, {2, 5}, {2, 4}, {1, 8}, {1, 7}, {1, 5}, {1, 4}, {0, 8}, {0, 5}}},
        WalkCase{"timer preset, edit, RIGHT wraps", timerPreset, true, K3::Right, {1, 4}, {{1, 5}, {1, 7}, {1, 8}, {1, 4}}},
        WalkCase{"timer preset, edit, LEFT wraps", timerPreset, true, K3::Left, {1, 4}, {{1, 8}, {1, 7}, {1, 5}, {1, 4}}},
        WalkCase{"reference, edit, RIGHT stays on its number", timerReference, true, K3::Right, {1, 5}, {{1, 5}}},
        WalkCase{"timer preset, RIGHT without edit stops", timerPreset, false, K3::Right, {1, 4}, {{1, 5}, {1, 7}, {1, 8}, {1, 8}}},
        WalkCase{"timer preset, LEFT without edit stops", timerPreset, false, K3::Left, {1, 8}, {{1, 7}, {1, 5}, {1, 4}, {1, 4}}},
        WalkCase{"date years, RIGHT without edit", dateSwitch, false, K3::Right, {1, 4}, {{1, 5}, {1, 7}, {1, 8}, {1, 8}}},
        WalkCase{"date years, LEFT without edit", dateSwitch, false, K3::Left, {1, 8}, {{1, 7}, {1, 5}, {1, 4}, {1, 4}}},
        WalkCase{"date row, LEFT without edit goes to the month", dateSwitch, false, K3::Left, {2, 8}, {{2, 5}}},
        WalkCase{"weekdays, RIGHT and LEFT without edit", weekSwitch, false, K3::Right, {0, 5}, {{0, 8}}},
        WalkCase{"weekdays, LEFT without edit", weekSwitch, false, K3::Left, {0, 8}, {{0, 5}}},
        WalkCase{"time, RIGHT without edit", weekSwitch, false, K3::Right, {1, 4}, {{1, 5}, {1, 7}, {1, 8}, {1, 8}}},
        WalkCase{"left of column 4 nothing moves", timerPreset, true, K3::Right, {1, 2}, {{1, 2}}}));

TEST_F(TextFieldTest, LeftAndRightLeaveMarkersAndUnselectedScreensAlone)
{
    press({K::Right});                    // nothing selected
    EXPECT_EQ(at(), std::make_pair(0, 0));
    press({K::Sel, K::Down, K::Sel});     // the inline marker field at (3, 6)
    // A marker has no digits to walk through, so both keys leave the cursor at the field's first
    // cell.
    press({K::Right, K::Left});
    EXPECT_EQ(at(), std::make_pair(3, 6));
}
} // namespace
} // namespace selvan::test

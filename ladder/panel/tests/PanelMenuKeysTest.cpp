// The panel keys on the home pages, the main menu and the settings screens.
#include "PanelKeysFixture.h"

namespace selvan::test {
namespace {

using K = PanelKeyCode;
namespace S = PanelStates;

TEST_F(PanelKeysTest, HomePagesSkipTheAnalogPagesOnModelsWithoutThem)
{
    // Pages 0 to 8 form a ring. Model 8 has no pages 6 and 7, so UP goes from 5 straight to 8 and
    // DOWN goes back the same way, while model 0 stops at both.
    struct Case { int model; bool up; int from; int to; };
    const Case cases[] = {
        {8, true, 5, 8}, {8, false, 8, 5}, {8, true, 8, 0}, {8, false, 0, 8},
        {0, true, 5, 6}, {0, true, 6, 7}, {0, false, 8, 7}, {0, true, 8, 0}, {0, false, 0, 8},
    };
    for (const Case& c : cases) {
        t.setting(Setting::ModelCode) = c.model;
        p.PanelMenuState = S::Home;
        p.PanelHomePage = c.from;
        // Cleared for each case, so the check below proves exactly one redraw per key press.
        routines.calls.clear();
        keys.Press(static_cast<int>(c.up ? K::Up : K::Down));
        EXPECT_EQ(p.PanelHomePage, c.to) << "model " << c.model << " from " << c.from;
        EXPECT_EQ(routines.calls, std::vector<std::string>{"home"});
    }
}

// The top offset is 12 * (item - row): item 11 on row 3 gives 96, and item 7 on row 0 gives 84.
// The pointer moves within the four rows first, and the list scrolls when it is already at the
// edge.
TEST_F(PanelKeysTest, MainMenuScrollsWithoutWrapAndEscReturnsHome)
{
    press({K::Esc});
    EXPECT_EQ(p.PanelMenuState, S::MainMenu);
    EXPECT_EQ(lcd(0), " ITEM0      ");
    press({K::Up});
    EXPECT_EQ(p.PanelMenuItem, 0);
    EXPECT_EQ(p.PanelMenuTop, 0);
    press({K::Down, K::Down, K::Down});
    EXPECT_EQ(p.PanelMenuRow, 3);
    EXPECT_EQ(p.PanelMenuTop, 0);
    press({K::Down});                     // item 4: the list scrolls one item
    EXPECT_EQ(p.PanelMenuItem, 4);
    EXPECT_EQ(p.PanelMenuRow, 3);
    EXPECT_EQ(lcd(0), " ITEM1      ");
    EXPECT_EQ(lcd(3), " ITEM4      ");
    // Seven of the ten presses reach item 11 from item 4, and the other three must change nothing.
    for (int i = 0; i < 10; ++i) press({K::Down});
    EXPECT_EQ(p.PanelMenuItem, 11);
    EXPECT_EQ(p.PanelMenuTop, 96);
    EXPECT_EQ(lcd(3), " ITEM11     ");
    // Three presses bring the pointer from row 3 to row 0, at item 8; the fourth scrolls the list
    // to item 7.
    press({K::Up, K::Up, K::Up, K::Up});
    EXPECT_EQ(p.PanelMenuItem, 7);
    EXPECT_EQ(p.PanelMenuRow, 0);
    EXPECT_EQ(p.PanelMenuTop, 84);
    routines.calls.clear();
    press({K::Esc});
    EXPECT_EQ(p.PanelMenuState, S::Home);
    EXPECT_EQ(routines.calls, std::vector<std::string>{"home"});
    // SEL held at the home screen: ESC does not open the menu.
    pressSel(K::Esc);
    EXPECT_EQ(p.PanelMenuState, S::Home);
}

TEST_F(PanelKeysTest, WriteAndReadAskTheEditorAndStayInTheMenu)
{
    // Opening an item starts again from the home screen, so both requests go through the menu, and
    // the list must hold one code for each in that order.
    openItem(4);
    openItem(5);
    EXPECT_EQ(codes.codes, (std::vector<EditorCode>{EditorCode::ecReqWrite, EditorCode::ecReqRead}));
    EXPECT_EQ(p.PanelMenuState, S::MainMenu);
}

TEST_F(PanelKeysTest, LadderOpensTheProgramViewUnlessAPasswordProtectsIt)
{
    p.LcdWindowLine = 120;
    p.LcdProgramCursor = {2, 5};
    t.Mode.ProgramPasswordSet = true;
    openItem(0);
    EXPECT_EQ(p.PanelMenuState, S::ProtectionNotice);
    EXPECT_EQ(p.PanelOverlayTicks, 0);   // the painter shows the notice for three blinks
    press({K::Ok});
    EXPECT_EQ(p.PanelMenuState, S::ProtectionNotice);
    // Item 1 is held back by the password as well, not just the ladder.
    openItem(1);
    EXPECT_EQ(p.PanelMenuState, S::ProtectionNotice);
    t.Mode.ProgramPasswordSet = false;
    setLine(10, "I1-        ");
    openItem(0);
    EXPECT_EQ(p.PanelMenuState, S::LcdProgram);
    // Opening the view also asks for the mode notice, and the count of 0 lets it run its full
    // length.
    EXPECT_TRUE(p.ModeNoticePending);
    EXPECT_EQ(p.PanelOverlayTicks, 0);
    EXPECT_EQ(p.LcdWindowLine, 120);
    EXPECT_EQ(p.LcdProgramCursor.Row, 0);
    EXPECT_EQ(p.LcdProgramCursor.Column, 0);
    EXPECT_EQ(lcd(0), line(10));
}

// One row of the answer table: the mode and run state before, the answer given, then the editor
// codes, flags and mode text expected. The mode text goes with the device-running flag after the
// answer, not with the code sent.
struct RunCase {
    bool simulation, monitor, running;
    bool answerNo;
    std::vector<EditorCode> codes;
    bool runStateAfter, deviceRunningAfter;
    int modeText;
};

TEST_F(PanelKeysTest, RunScreenAnswersByModeAndRunState)
{
    const RunCase cases[] = {
        // Offline: YES to RUN asks the relay to run; YES to STOP only clears the run flag.
        {false, false, false, false, {EditorCode::ecReqRun}, false, false, ModeTextStopped},
        {false, false, true, false, {}, false, false, ModeTextStopped},
        {false, false, true, true, {EditorCode::ecReqRun}, false, true, ModeTextRunning},
        // Simulation: YES to RUN runs; NO to RUN stops.
        {true, false, false, false, {}, true, true, ModeTextRunning},
        {true, false, false, true, {EditorCode::ecReqStop}, false, false, ModeTextStopped},
        // Monitoring: the relay is asked.
        {false, true, false, false, {EditorCode::ecReqRun2}, false, false, ModeTextStopped},
        {false, true, true, false, {EditorCode::ecReqStop2}, true, true, ModeTextRunning},
    };
    for (const RunCase& c : cases) {
        t.Mode.SimulationMode = c.simulation;
        t.Mode.MonitorMode = c.monitor;
        // Offline the program's run flag stays false even when the device flag says running; in
        // the other two modes both flags start equal.
        t.Mode.RunState = c.simulation ? c.running : c.monitor && c.running;
        t.Mode.DeviceRunning = c.running;
        codes.codes.clear();
        modeTexts.clear();
        openItem(2);
        // An ASSERT leaves the whole test, so the remaining cases don't run if the prompt fails to
        // open.
        ASSERT_EQ(p.PanelMenuState, S::RunPrompt);
        EXPECT_EQ(lcd(0), c.running ? "STOP PROG.  " : "RUN PROG.   ");
        // The prompt offers the opposite of the present state, so NO to RUN means stopped and NO
        // to STOP means running.
        EXPECT_EQ(p.RunPromptOffersRun, !c.running);
        // The prompt opens on YES, and one DOWN moves to NO.
        if (c.answerNo) press({K::Down});
        press({K::Ok});
        EXPECT_EQ(codes.codes, c.codes);
        // While monitoring, YES leaves both flags alone: the key only sends the request.
        EXPECT_EQ(t.Mode.RunState, c.runStateAfter);
        EXPECT_EQ(t.Mode.DeviceRunning, c.deviceRunningAfter);
        EXPECT_EQ(modeTexts, std::vector<int>{c.modeText});
        EXPECT_EQ(p.PanelMenuState, S::MainMenu);
    }
}

TEST_F(PanelKeysTest, ClearProgramErasesEverythingOnYesOnly)
{
    // The escape is the single byte 7, the coil function in front of Q1, and it brings the text to
    // exactly 12 cells.
    setLine(0, "I1-i2-   \aQ1");
    t.LinkPlane[12 + 2] = LinkStored;
    t.block(BlockKind::T, 3)[2] = 0x55;
    t.TextScreens[4][7] = 'X';
    t.Mode.ProgramPasswordSet = true;
    t.ProgramPassword = 4321;
    t.Mode.Linked = true;
    // A full copy, so the answer NO can be checked against the grid as it was.
    const ProgramTables before = t;

    openItem(3);
    EXPECT_EQ(p.PanelMenuState, S::ClearProg);
    // The prompt opens on row 3, NO, so an OK pressed by mistake erases nothing.
    EXPECT_EQ(p.ClearChoiceRow, 3);
    press({K::Ok});                      // NO
    EXPECT_EQ(t.LadderGrid, before.LadderGrid);
    EXPECT_EQ(p.PanelMenuState, S::MainMenu);

    openItem(3);
    // The second UP must stay on YES. If the choice wrapped, it would be back on NO and nothing
    // would be erased.
    press({K::Up, K::Up, K::Ok});        // YES
    EXPECT_TRUE(std::all_of(t.LadderGrid.begin(), t.LadderGrid.end(), [](auto c) { return c == ' '; }));
    EXPECT_TRUE(std::all_of(t.LinkPlane.begin(), t.LinkPlane.end(), [](auto c) { return c == 0; }));
    EXPECT_EQ(t.block(BlockKind::T, 3), DefaultBlockRecord(BlockKind::T, 3));
    EXPECT_EQ(t.TextScreens[4][7], ' ');
    EXPECT_FALSE(t.Mode.ProgramPasswordSet);
    EXPECT_EQ(t.ProgramPassword, 0);
    EXPECT_TRUE(t.Mode.Modified);
    // The list covers both visits to the prompt, so a single code also proves that NO sent
    // nothing.
    EXPECT_EQ(codes.codes, std::vector<EditorCode>{EditorCode::ecReqClear});

    // Refused while the program runs: CLEAR PROG., SET and INITIAL stay closed.
    t.Mode.RunState = true;
    for (int item : {3, 6, 11}) {
        openItem(item);
        EXPECT_EQ(p.PanelMenuState, S::MainMenu) << item;
    }
}

TEST_F(PanelKeysTest, InitialChoiceIsShownTickedAndTakenOnOk)
{
    p.InitialSetting = 1;
    openItem(11);
    EXPECT_EQ(p.PanelMenuState, S::Initial);
    // The choice row is the setting plus 2, because the two choices stand in rows 2 and 3.
    EXPECT_EQ(p.InitialChoiceRow, 3);
    EXPECT_EQ(p.LcdScreen[3 * 12 + 11], LcdTickMark);
    EXPECT_EQ(p.LcdScreen[2 * 12 + 11], ' ');
    // One press too many on purpose: the choice stops at row 2 and doesn't wrap.
    press({K::Up, K::Up});
    EXPECT_EQ(p.InitialChoiceRow, 2);
    press({K::Ok});
    EXPECT_EQ(p.InitialSetting, 0);
    EXPECT_EQ(p.PanelMenuState, S::MainMenu);
}

TEST_F(PanelKeysTest, PasswordIsSetEnteredAndRemovedWithTheRightDigits)
{
    // "0000" with no password leaves the program unprotected.
    openItem(9);
    EXPECT_EQ(p.LcdScreen[11], LcdCrossMark);
    EXPECT_EQ(lcd(2).substr(4, 4), "0000");
    // SEL starts the entry and OK ends it. The four digits stand in cells 4 to 7 of row 2.
    press({K::Sel, K::Ok});
    EXPECT_FALSE(t.Mode.ProgramPasswordSet);

    // 1203: digits stepped with UP/DOWN, the cursor moved with LEFT (7 wraps from 4).
    press({K::Sel, K::Up, K::Up, K::Up, K::Left, K::Left, K::Down, K::Down, K::Down, K::Down, K::Down, K::Down,
           K::Down, K::Down, K::Left, K::Up, K::Ok});
    EXPECT_TRUE(t.Mode.ProgramPasswordSet);
    EXPECT_EQ(t.ProgramPassword, 1203);
    // Once set, the number is hidden behind stars, and the mark in the corner changes from cross
    // to tick.
    EXPECT_EQ(lcd(2).substr(4, 4), "****");
    EXPECT_EQ(p.LcdScreen[11], LcdTickMark);
    EXPECT_TRUE(t.Mode.Modified);

    // A wrong number keeps the protection.
    t.Mode.Modified = false;
    // Entry starts from 0000 again, so one UP can't give 1203. The cleared flag shows that a wrong
    // number doesn't count as a change to the program.
    press({K::Sel, K::Up, K::Ok});
    EXPECT_TRUE(t.Mode.ProgramPasswordSet);
    EXPECT_EQ(lcd(2).substr(4, 4), "****");
    EXPECT_FALSE(t.Mode.Modified);

    // The right one removes it.
    p.PasswordDigitCursor = 4;
    press({K::Sel, K::Up, K::Right, K::Up, K::Up, K::Right, K::Right, K::Up, K::Up, K::Up, K::Ok});
    EXPECT_FALSE(t.Mode.ProgramPasswordSet);
    EXPECT_EQ(lcd(2).substr(4, 4), "0000");
    EXPECT_EQ(p.LcdScreen[11], LcdCrossMark);

    // ESC during entry restores the screen, then leaves.
    press({K::Sel, K::Up});
    press({K::Esc});
    EXPECT_FALSE(p.PanelEditActive);
    EXPECT_EQ(lcd(2).substr(4, 4), "0000");
    press({K::Esc});
    EXPECT_EQ(p.PanelMenuState, S::MainMenu);
}

TEST_F(PanelKeysTest, SetScreenShowsTheOptionsAndOkWritesThem)
{
    t.setting(Setting::ModelCode) = 48;   // a link model with the option digit
    t.StationId = {'0', '7'};
    t.DeviceOptions = {2, 1, 0, 1, 0, 3};
    openItem(6);
    ASSERT_EQ(p.PanelMenuState, S::Set);
    const auto& s = p.PanelSettingsScreen;
    EXPECT_EQ(RowText(s, 0).substr(10), "07");
    EXPECT_EQ(s[1 * 12 + 11], 'M');
    EXPECT_EQ(s[2 * 12 + 11], LcdTickMark);
    EXPECT_EQ(s[3 * 12 + 11], LcdCrossMark);
    EXPECT_EQ(s[4 * 12 + 11], '3');
    EXPECT_EQ(s[5 * 12 + 11], LcdTickMark);
    EXPECT_EQ(s[6 * 12 + 11], LcdCrossMark);
    EXPECT_EQ(lcd(0).substr(0, 4), "SET0");

    // Station 07 -> 06; role M -> S; line 2 crossed; line 4 digit 3 -> 0 (wraps).
    press({K::Sel, K::Down, K::Ok});
    press({K::Down, K::Sel, K::Up, K::Ok});
    press({K::Down, K::Sel, K::Down, K::Ok});
    press({K::Down, K::Down});            // lines 4..7 shown, row 0 = line 4
    // The offset counts cells, 4 * 12 = 48: moving past the fourth row turns to the next group of
    // lines.
    EXPECT_EQ(p.SetScreenCursor.Top, 48);
    EXPECT_EQ(lcd(0).substr(0, 4), "SET4");
    press({K::Sel, K::Up, K::Ok});
    EXPECT_EQ(t.StationId[0], '0');
    EXPECT_EQ(t.StationId[1], '6');
    EXPECT_EQ(t.DeviceOptions[0], 3);
    EXPECT_EQ(t.DeviceOptions[3], 0);
    EXPECT_EQ(t.DeviceOptions[5], 0);
    EXPECT_EQ(t.DeviceOptions[1], 1);
    EXPECT_TRUE(t.Mode.Modified);
    // The last OK also asks the editor to show the station number again.
    EXPECT_EQ(codes.codes.back(), EditorCode::ecReqShowId);
}

TEST_F(PanelKeysTest, SetScreenReachesTheTensOfTheStationNumberWithLeft)
{
    t.StationId = {'0', '7'};
    openItem(6);
    // The cursor starts on the units in cell 11, and the station number is the line with a second
    // cell, at 10.
    press({K::Sel, K::Left});
    EXPECT_EQ(p.SetScreenCursor.Column, 10);
    press({K::Up, K::Up, K::Right, K::Up, K::Ok});   // tens 0 -> 2, then units 7 -> 8
    EXPECT_EQ(t.StationId[0], '2');
    EXPECT_EQ(t.StationId[1], '8');
    // The other lines have one cell: LEFT keeps the cursor on it.
    press({K::Down, K::Left});
    EXPECT_EQ(p.SetScreenCursor.Column, 11);
    EXPECT_NE(p.SetScreenCursor.Row, 0);
}

TEST_F(PanelKeysTest, SetScreenSkipsTheLinkRoleAndKeepsTheDigitOnPlainModels)
{
    t.setting(Setting::ModelCode) = 3;
    t.DeviceOptions[5] = 2;
    openItem(6);
    press({K::Down});
    EXPECT_EQ(p.SetScreenCursor.Row, 2);
    press({K::Up});
    EXPECT_EQ(p.SetScreenCursor.Row, 0);
    // One UP and two DOWNs don't cancel out: if the digit could step, 2 would end as 1.
    press({K::Down, K::Down, K::Down, K::Sel, K::Up, K::Down, K::Down});   // line 4: no digit steps
    EXPECT_EQ(p.PanelSettingsScreen[4 * 12 + 11], '2');
}

// The cursor's Row is the language number and its Column is the cell offset of the top line. The
// LCD row is Row - Column / 12, so language 4 at offset 12 stands on row 3.
TEST_F(PanelKeysTest, LanguageListScrollsAndOkLoadsTheChosenLanguage)
{
    openItem(10);
    ASSERT_EQ(p.PanelMenuState, S::Language);
    EXPECT_EQ(p.LcdScreen[11], LcdTickMark);
    press({K::Down, K::Down, K::Down});
    EXPECT_EQ(keys.LanguageRow(), 3);
    press({K::Down});                     // language 4 on row 3: lines 1..4 shown
    EXPECT_EQ(p.LanguageCursor.Column, 12);
    EXPECT_EQ(keys.LanguageRow(), 3);
    // The third press has no effect: language 6 is the last and the list doesn't wrap.
    press({K::Down, K::Down, K::Down});
    EXPECT_EQ(p.LanguageCursor.Row, 6);
    EXPECT_EQ(p.LanguageCursor.Column, 36);
    routines.calls.clear();
    // UP goes back to language 5 without scrolling, so it stands on row 5 - 3 = 2, where the tick
    // is checked.
    press({K::Up, K::Ok});
    EXPECT_EQ(t.DeviceLanguage, 5);
    EXPECT_EQ(routines.calls, std::vector<std::string>{"language"});
    EXPECT_TRUE(t.Mode.Modified);
    EXPECT_EQ(p.LcdScreen[2 * 12 + 11], LcdTickMark);   // line 5 of the lines 3..6 shown
    EXPECT_EQ(p.PanelMenuState, S::Language);
}

TEST(PanelWeekday, ComputedFromTwoDigitYears)
{
    struct Case { int y, m, d, weekday; };
    // Sunday is 0, and the two digits mean 2000 to 2099. The last case tells the centuries apart:
    // 31.12.2099 is a Thursday, 4, while in 1999 that day was a Friday. The leap year 2000 is
    // tried on 29 February itself.
    const Case cases[] = {{0, 1, 1, 6}, {1, 1, 1, 1}, {0, 2, 29, 2}, {26, 12, 14, 1}, {24, 3, 1, 5}, {99, 12, 31, 4}};
    for (const Case& c : cases) EXPECT_EQ(PanelKeys::ComputeWeekday(c.y, c.m, c.d), c.weekday) << c.y << '-' << c.m << '-' << c.d;
}

TEST_F(PanelKeysTest, RtcSetEditsTheDateWithinTheCalendarAndOkSetsTheClock)
{
    // A leap day just before a full hour, so one step of the year or the minute meets a limit. The
    // 12 seconds are there to show that OK sets them to 0.
    run.Clock = {12.0f, 2, 9, 5, 9, 29, 2, 0};   // Tue 29.02.00 09:59
    openItem(7);
    ASSERT_EQ(p.PanelMenuState, S::RtcSet);
    EXPECT_EQ(lcd(0), "RTC SET Vx.x");
    EXPECT_EQ(lcd(1), " 00.02.29   ");
    EXPECT_EQ(lcd(2), " TU 09:59   ");
    press({K::Up});                       // no edit: nothing
    EXPECT_EQ(p.RtcEditFields.Year, 0);

    p.PanelEditActive = true;             // SEL starts an edit only when linked
    // Row 1, cell 2 is the units digit of the year.
    p.RtcCursor = {1, 2};
    press({K::Up});                       // year 01: the day is cut to 28
    EXPECT_EQ(lcd(1), " 01.02.28   ");
    // The weekday follows the changed date: 28.02.2001 was a Wednesday.
    EXPECT_EQ(lcd(2).substr(1, 2), "WE");
    p.RtcCursor = {1, 1};
    for (int i = 0; i < 10; ++i) press({K::Up});
    EXPECT_EQ(p.RtcEditFields.Year, 1);   // 91 + 10 wraps to 01
    // The units of the minute. Stepping up from 59 gives 00 without a carry, so the hour stays at
    // 09, and stepping down gives 59 again.
    p.RtcCursor = {2, 8};
    press({K::Up});
    EXPECT_EQ(lcd(2).substr(4, 5), "09:00");
    press({K::Down});
    EXPECT_EQ(lcd(2).substr(4, 5), "09:59");
    press({K::Right, K::Right});          // minute -> year tens -> year units
    EXPECT_EQ(p.RtcCursor.Column, 2);
    press({K::Ok});
    EXPECT_EQ(run.Clock.Year, 1);
    EXPECT_EQ(run.Clock.Day, 28);
    EXPECT_EQ(run.Clock.Seconds, 0.0f);
    EXPECT_FALSE(p.PanelEditActive);
    EXPECT_TRUE(codes.codes.empty());     // not linked: no clock write
}

TEST_F(PanelKeysTest, RtcDayWrapsAtTheMonthEnd)
{
    // April has 30 days, so one step down from day 1 must give 30, not 31.
    run.Clock = {0.0f, 0, 0, 0, 0, 1, 4, 26};
    openItem(7);
    p.PanelEditActive = true;
    p.RtcCursor = {1, 8};
    press({K::Down});
    EXPECT_EQ(p.RtcEditFields.Day, 30);
    p.RtcCursor = {1, 1};
    // The tens digit adds 10 years: 95 becomes 105, which wraps to 05 and keeps the units digit.
    p.RtcEditFields.Year = 95;
    press({K::Up});
    EXPECT_EQ(p.RtcEditFields.Year, 5);
}

TEST_F(PanelKeysTest, AnalogSetShowsGainAndOffsetOnAnalogModelsOnly)
{
    // Gain and offset are stored as decimal digits in hex: 0x01 0x23 is 123, and 0x45 with 0x10 in
    // the byte before it is -45. Rows 2 and 3 show channel 2 with its default gain 010 and offset
    // +00.
    t.block(BlockKind::A, 1) = {0x81, 0x01, 0x23, 0x10, 0x45};
    openItem(8);
    EXPECT_EQ(p.PanelMenuState, S::AnalogSet);
    EXPECT_EQ(lcd(0).substr(9), "123");
    EXPECT_EQ(lcd(1).substr(9), "-45");
    EXPECT_EQ(lcd(2).substr(9), "010");
    EXPECT_EQ(lcd(3).substr(9), "+00");
    press({K::Esc});
    t.setting(Setting::ModelCode) = 8;
    openItem(8);
    // The menu stays open because model 8 has no analog channels to set.
    EXPECT_EQ(p.PanelMenuState, S::MainMenu);
}


class AnalogSetTest : public PanelKeysTest {
protected:
    // The offset of channel 1 shown as `offset`, the cursor on its tens or units digit.
    std::string stepOffset(const char* offset, int column, bool up)
    {
        openItem(8);
        // Writes the offset straight into the work screen, in cells 9 to 11 of row 1. The cursor
        // and the edit flag are set by hand too, so the single key press is the only step under
        // test. This must come after opening the item, which fills the screen anew.
        PutText(p.PanelWorkScreen, 12 + 9, offset);
        p.AnalogSetCursor = {column, 1, 1};
        p.PanelEditActive = true;
        press({up ? K::Up : K::Down});
        return lcd(1).substr(9);
    }
};

TEST_F(AnalogSetTest, OffsetStaysWithinFiftyAndTurnsThroughZero)
{
    // The units count on across tens and zero, so +19 gives +20 and -01 gives +00. The tens act on
    // the digit and keep the units: from -05, where the tens are 0, UP changes the sign and makes
    // the tens 1, which gives +15. A step that would pass 50 is refused, so +45 stays.
    struct Case { const char* from; int column; bool up; const char* to; };
    const Case cases[] = {
        {"-01", 11, true, "+00"}, {"+00", 11, false, "-01"}, {"+50", 11, true, "+50"}, {"-50", 11, false, "-50"},
        {"-05", 10, true, "+15"}, {"+05", 10, false, "-15"}, {"+49", 11, true, "+50"}, {"-10", 11, true, "-09"},
        {"+45", 10, true, "+45"}, {"+40", 10, true, "+50"}, {"-10", 10, true, "+00"}, {"+19", 11, true, "+20"},
    };
    for (const Case& c : cases) EXPECT_EQ(stepOffset(c.from, c.column, c.up), c.to) << c.from << ' ' << c.column << (c.up ? " up" : " down");
}

TEST_F(AnalogSetTest, PagesAndOkWriteTheShownChannels)
{
    t.block(BlockKind::A, 3) = {0x83, 0x00, 0x55, 0, 0x07};
    openItem(8);
    // A channel takes two rows, gain and offset, so the first page holds channels 1 and 2, and the
    // fourth DOWN moves to page 2 with channel 3 on top.
    press({K::Down, K::Down, K::Down, K::Down});
    EXPECT_EQ(p.AnalogSetCursor.Page, 2);
    EXPECT_EQ(lcd(0)[1], '3');
    EXPECT_EQ(lcd(0).substr(9), "055");
    EXPECT_EQ(lcd(1).substr(9), "+07");
    // A gain entered as 000 is stored and shown as 001.
    press({K::Sel});
    p.AnalogSetCursor.Column = 10;
    // Five steps down on the tens and five on the units bring 055 to 000, which the screen accepts
    // during the entry.
    for (int i = 0; i < 5; ++i) press({K::Down});
    p.AnalogSetCursor.Column = 11;
    for (int i = 0; i < 5; ++i) press({K::Down});
    EXPECT_EQ(lcd(0).substr(9), "000");
    // Cell 9 of row 1 is the sign of the offset; UP changes it from plus to minus.
    p.AnalogSetCursor = {9, 1, 2};
    press({K::Up});                       // the sign: -07
    press({K::Ok});
    EXPECT_EQ(lcd(0).substr(9), "001");
    EXPECT_EQ(t.block(BlockKind::A, 3)[1], 0);
    EXPECT_EQ(t.block(BlockKind::A, 3)[2], 0x01);
    // The sign has its own byte, 0x10 for minus, and the digits 07 stay unchanged in the next one.
    EXPECT_EQ(t.block(BlockKind::A, 3)[3], 0x10);
    EXPECT_EQ(t.block(BlockKind::A, 3)[4], 0x07);
    EXPECT_TRUE(t.Mode.Modified);
    // Cells 9, 10 and 11 form a ring, so three presses come back to 9, and one LEFT from there
    // goes to 11.
    press({K::Right, K::Right, K::Right});
    EXPECT_EQ(p.AnalogSetCursor.Column, 9);
    press({K::Left});
    EXPECT_EQ(p.AnalogSetCursor.Column, 11);
    // A minus zero is stored and shown as plus zero.
    press({K::Sel});
    PutText(p.PanelWorkScreen, 12 + 9, "-00");
    press({K::Ok});
    EXPECT_EQ(lcd(1).substr(9), "+00");
    // The sign byte is cleared as well as the sign on the screen, so a zero offset has one stored
    // form.
    EXPECT_EQ(t.block(BlockKind::A, 3)[3], 0);
}

} // namespace
} // namespace selvan::test

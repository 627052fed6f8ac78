// The emulated LCD's refresh before each paint of the device-panel view, and the SET
// and RTC SET screen fillers.
#include "ladder/panel/PanelLcdRefresh.h"
#include "ladder/panel/PanelScreenFill.h"
#include "ladder/panel/PanelTexts.h"
#include "ladder/program/DefaultParams.h"

#include "ladder/panel/tests/PanelTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace selvan {
namespace {

using test::FixedDigits;
using test::Row;
using test::Text;

// The fields are weekday, hour, minute, day, month and year. Tests change `now` between paints to
// see whether the PC clock is read again.
class FixedClock : public LocalClock {
public:
    LocalDateTime now{3, 14, 5, 16, 12, 2026};   // Wednesday 14:05, 16.12.2026
    LocalDateTime Now() const override { return now; }
};

// The refresh and the panel routines work on the same tables and panel state, so a screen opened
// by the routines is what the next paint updates. The callback passed last counts the requests for
// the relay's clock.
struct RefreshFixture : ::testing::Test {
    ProgramTables t;
    RunTimeTables run;
    PanelState panel;
    EditorState editor;
    FixedDigits digits;
    FixedClock clock;
    EmulatedPanel routines{t, run, panel, digits};
    int clockRequests = 0;
    PanelLcdRefresh refresh{t, run, panel, editor, routines, clock, digits, [this] { ++clockRequests; }};

    void SetUp() override
    {
        InitStartValues(t);
        LoadDefaultParams(t, &routines);
    }
    void Paint(bool blink)
    {
        // The blink phase is set by hand, so a test decides which half of the blink a paint shows
        // and no timer is involved.
        panel.PanelBlinkPhase = blink;
        refresh.Refresh();
    }
    void Simulate()
    {
        t.Mode.SimulationMode = true;
        t.Mode.RunState = true;
    }
    void ShowBlock(int kindIndex, char number)
    {
        // Copies the blank form of the block kind into the work screen and puts the number in cell
        // 35, the last of row 2. Index 0 is the timer, 1 the counter and 2 the comparator. Cells
        // that a test wants changed must be set after this call, since the copy overwrites them.
        // The tick count of 3 keeps a mode notice from covering row 3.
        panel.PanelWorkScreen = panel.PanelBlockScreens[static_cast<std::size_t>(kindIndex)];
        panel.PanelWorkScreen[35] = static_cast<std::uint8_t>(number);
        panel.PanelMenuState = PanelStates::ParamFirst + kindIndex;
        panel.PanelOverlayTicks = 3;
    }
};

TEST_F(RefreshFixture, HomePageZeroFollowsThePcClockInputsAndOutputsAndBlinksTheColon)
{
    // Inputs fill row 0 and outputs row 2, one cell per number: I1 is cell 0, I12 is cell 11, and
    // Q2 is cell 24 + 1 = 25.
    run.state(StateRow::I, 1)[0] = 1;
    run.state(StateRow::I, 12)[0] = 1;
    run.state(StateRow::Q, 2)[0] = 1;
    Paint(true);
    EXPECT_EQ(run.Clock.Hour, 14);
    // The clock table keeps two-digit years, so 2026 becomes 26.
    EXPECT_EQ(run.Clock.Year, 26);
    EXPECT_EQ(Row(panel.LcdScreen, 3), "STOP WE14:05");
    EXPECT_EQ(panel.LcdScreen[0], LcdFullBlock);
    EXPECT_EQ(panel.LcdScreen[1], ' ');
    EXPECT_EQ(panel.LcdScreen[11], LcdFullBlock);
    EXPECT_EQ(panel.LcdScreen[25], LcdFullBlock);
    Paint(false);
    EXPECT_EQ(Row(panel.LcdScreen, 3), "STOP WE14 05");
    EXPECT_EQ(clockRequests, 0);

    // Linked, the relay is asked for its clock instead.
    t.Mode.Linked = true;
    clock.now.Hour = 9;
    Paint(true);
    EXPECT_EQ(clockRequests, 1);
    // The PC's hour 9 must not get through: the table keeps 14 until the relay answers.
    EXPECT_EQ(run.Clock.Hour, 14);
}

TEST_F(RefreshFixture, HomePagesOneToEight)
{
    t.DeviceOptions[5] = 2;
    // X3 takes the third cell of row 0, and the date in row 3 reads year, month, day.
    run.state(StateRow::X, 3)[0] = 1;
    panel.PanelHomePage = 1;
    routines.ShowPanelHomeScreen();
    Paint(true);
    EXPECT_EQ(panel.LcdScreen[2], LcdFullBlock);
    EXPECT_EQ(Row(panel.LcdScreen, 3), Text("{239}{239}  26.12.16"));

    run.state(StateRow::M, 13)[0] = 1;
    panel.PanelHomePage = 2;
    routines.ShowPanelHomeScreen();
    Paint(true);
    EXPECT_EQ(Row(panel.LcdScreen, 3), Text("{239}           "));

    t.setting(Setting::SimA2) = 490;
    panel.PanelHomePage = 7;
    routines.ShowPanelHomeScreen();
    // The value changes after the page is drawn, so 9.87V can come only from the paint. The
    // setting counts hundredths of a volt: 987 is 9.87.
    t.setting(Setting::SimA2) = 987;
    Paint(true);
    EXPECT_EQ(Row(panel.LcdScreen, 1), "A2=9.87V    ");
}

TEST_F(RefreshFixture, PasswordResultReturnsToTheMainMenuOnTheThirdBlink)
{
    panel.PanelMenuState = PanelTextPasswordResult;
    // The notice outlasts the paints true, false, true, and the next true paint opens the main
    // menu with the pointer on row 0. In the false phase a full block then covers the pointer.
    Paint(true);
    Paint(false);
    Paint(true);
    EXPECT_EQ(panel.PanelMenuState, PanelTextPasswordResult);
    Paint(true);
    EXPECT_EQ(panel.PanelMenuState, PanelStates::MainMenu);
    EXPECT_EQ(Row(panel.LcdScreen, 0), ">LADDER     ");
    Paint(false);
    EXPECT_EQ(panel.LcdScreen[0], LcdFullBlock);
}

TEST_F(RefreshFixture, TimerScreenShowsTheRunningDigitWhileSimulatingAndTheRealOneWhileMonitoring)
{
    Simulate();
    t.block(BlockKind::T, 2)[1] = 0x11;   // mode 1, 0.01 s
    // 1234 steps of 0.01 s are 12.34. While simulating, the last digit shown is not the stored
    // one, hence 12.33; while monitoring, the stored value appears unchanged.
    run.Blocks.TimerCurrent[2] = 1234;
    t.setting(22) = 5000;
    ShowBlock(0, '2');
    Paint(false);
    EXPECT_EQ(Row(panel.LcdScreen, 1).substr(3, 5), "12.33");
    t.Mode.SimulationMode = false;
    t.Mode.MonitorMode = true;
    Paint(false);
    EXPECT_EQ(Row(panel.LcdScreen, 1).substr(3, 5), "12.34");
}

TEST_F(RefreshFixture, CounterOfModeEightShowsOnAndOff)
{
    Simulate();
    ShowBlock(1, '1');
    // Cell 3 of row 0 holds the mode digit. In mode 8 the paint takes cells 6 to 8 from the state
    // of C1 and writes ON or OFF there, with a blank after ON to wipe the last F.
    panel.PanelWorkScreen[3] = '8';
    run.state(StateRow::C, 1)[0] = 1;
    Paint(false);
    EXPECT_EQ(Row(panel.LcdScreen, 0).substr(6, 3), "ON ");
    run.state(StateRow::C, 1)[0] = 0;
    Paint(false);
    EXPECT_EQ(Row(panel.LcdScreen, 0).substr(6, 3), "OFF");
}

TEST_F(RefreshFixture, ComparatorShowsItsAnalogOperandsInVolts)
{
    Simulate();
    // Hundredths of a volt again, now with two places before the point: 490 gives 04.90V in row 1
    // and 321 gives 03.21V in row 2.
    t.setting(Setting::SimA1) = 490;
    t.setting(Setting::SimA2) = 321;
    ShowBlock(2, '1');
    Paint(false);
    EXPECT_EQ(Row(panel.LcdScreen, 1).substr(3, 6), "04.90V");
    EXPECT_EQ(Row(panel.LcdScreen, 2).substr(3, 6), "03.21V");
}

TEST_F(RefreshFixture, StoppedCounterShowsItsReferencesAsOperands)
{
    t.block(BlockKind::C, 1)[2] = 0xB3;   // preset from T3
    ShowBlock(1, '1');
    // Starts as true to prove that a paint while stopped clears it. The live value in row 1 is
    // blanked too, and the preset in row 2 is shown by its source, T3, instead of a number.
    panel.PanelLiveValues = true;
    Paint(false);
    EXPECT_EQ(Row(panel.LcdScreen, 2), Text("  |T3    {14}C1"));
    EXPECT_EQ(Row(panel.LcdScreen, 1).substr(3, 6), "      ");
    EXPECT_FALSE(panel.PanelLiveValues);
}

TEST_F(RefreshFixture, ParameterScreenShowsTheModeNoticeForTwoBlinks)
{
    ShowBlock(3, '1');
    panel.ModeNoticePending = true;
    // Starts the notice count from the beginning. The notice still holds row 3 on the third paint;
    // the fourth clears the pending flag and brings back row 3 of the work screen.
    panel.PanelOverlayTicks = 0;
    t.DeviceLanguage = 5;
    Paint(true);
    EXPECT_EQ(Row(panel.LcdScreen, 3), "MODO STOP   ");
    Paint(true);
    Paint(true);
    EXPECT_EQ(Row(panel.LcdScreen, 3), "MODO STOP   ");
    Paint(true);
    EXPECT_FALSE(panel.ModeNoticePending);
    EXPECT_EQ(Row(panel.LcdScreen, 3), Row(panel.PanelWorkScreen, 3));
    // The cursor cell blinks as a full block while stopped.
    EXPECT_EQ(panel.LcdScreen[0], LcdFullBlock);
}

TEST_F(RefreshFixture, RtcSetWithoutAClockShowsTheNoClockNotice)
{
    // A model without a clock gets the notice in the device language, and the clock table stays at
    // 0 because the PC clock isn't copied.
    t.setting(Setting::ModelCode) = 12;
    panel.PanelMenuState = PanelStates::RtcSet;
    panel.LcdScreen = panel.PanelWorkScreen;
    Paint(true);
    EXPECT_EQ(Row(panel.LcdScreen, 2), "   NO RTC   ");
    EXPECT_EQ(run.Clock.Hour, 0);   // no clock read
    t.DeviceLanguage = 4;
    Paint(true);
    EXPECT_EQ(Row(panel.LcdScreen, 2), "  NEIN RTC  ");

    t.setting(Setting::ModelCode) = 0;
    t.DeviceLanguage = 5;
    clock.now.Weekday = 6;
    // The false phase is used on purpose: here the colon stays, whereas the home page drops it in
    // the same phase.
    Paint(false);
    EXPECT_EQ(Row(panel.LcdScreen, 2), Text(" S{128} 14:05   "));
    EXPECT_EQ(Row(panel.LcdScreen, 1), " 26.12.16   ");
}

TEST_F(RefreshFixture, ProgramViewShowsPowerFlowAsThickLines)
{
    Simulate();
    panel.PanelMenuState = PanelStates::LcdProgram;
    panel.PanelOverlayTicks = 3;
    // Puts the cursor in the last cell, because the blinking block would otherwise cover a cell
    // that is checked.
    panel.LcdProgramCursor = {3, 11};
    t.LadderGrid[0] = '-';
    t.LadderGrid[1] = '-';
    t.LadderGrid[2] = '-';
    t.LadderGrid[5] = GlyphLinkDown;
    // Power is marked at cell 2 alone, yet cells 0 and 1 must turn thick as well: the paint
    // carries the flow back along the dashes. The link glyph in cell 5 lies outside that run and
    // keeps its own shape.
    run.PowerFlowPlane[2] = 1;
    Paint(false);
    EXPECT_EQ(panel.LcdScreen[0], 6);
    EXPECT_EQ(panel.LcdScreen[1], 6);
    EXPECT_EQ(panel.LcdScreen[2], 6);
    EXPECT_EQ(panel.LcdScreen[5], GlyphLinkDown);
    EXPECT_TRUE(panel.PanelLiveValues);
}

TEST_F(RefreshFixture, ProgramViewNoticesAndTheLineNumber)
{
    panel.PanelMenuState = PanelStates::LcdProgram;
    panel.LcdWindowLine = 24;
    panel.LcdProgramCursor = {1, 0};
    panel.ModeNoticePending = true;
    panel.PairedTimerError = true;
    Paint(true);
    EXPECT_EQ(Row(panel.LcdScreen, 0), "NO PTF!     ");
    EXPECT_EQ(Row(panel.LcdScreen, 3), "STOP LINE004");
    // An error text is shown once: the paint that shows it also clears its flag. The next one, for
    // a duplicate coil, takes the same row in the language then set.
    EXPECT_FALSE(panel.PairedTimerError);
    t.DeviceLanguage = 6;
    panel.DuplicateCoilError = true;
    Paint(true);
    EXPECT_EQ(Row(panel.LcdScreen, 0), Text("[104][105][106][107]!"));
}

TEST_F(RefreshFixture, HomeSwitchesToTheTextDisplayWhoseCoilIsOnAndBack)
{
    Simulate();
    // The home page gives way while the coil of a text screen is on, and the paint notes the
    // number of the screen shown. With the coil off, the next paint goes back to the home page,
    // whose row 1 numbers the 12 cells from 1 to C.
    run.Blocks.TextCoilWord[4] = 1;
    run.ActiveTextScreen = 4;
    run.ActiveTextImage.fill('H');
    Paint(true);
    EXPECT_EQ(panel.PanelMenuState, PanelStates::CoilText);
    EXPECT_EQ(editor.LastShownTextScreen, 4);
    EXPECT_EQ(Row(panel.LcdScreen, 0), "HHHHHHHHHHHH");
    run.Blocks.TextCoilWord[4] = 0;
    Paint(true);
    EXPECT_EQ(panel.PanelMenuState, PanelStates::Home);
    EXPECT_EQ(Row(panel.LcdScreen, 1), "123456789ABC");
}

TEST_F(RefreshFixture, MenuPointerBlinksOnTheChoiceRow)
{
    panel.PanelMenuState = PanelStates::RunPrompt;
    // The choice row is an LCD row, so the pointer sits in cell 3 * 12 = 36.
    panel.RunChoiceRow = 3;
    Paint(true);
    EXPECT_EQ(panel.LcdScreen[36], '>');
    Paint(false);
    EXPECT_EQ(panel.LcdScreen[36], LcdFullBlock);
}

TEST(PanelScreenFill, SettingsScreenValues)
{
    ProgramTables t;
    InitStartValues(t);
    PanelState p;
    p.PanelSettingsScreen = PanelSettingsTexts(0);
    t.StationId = {'0', '7'};
    t.DeviceOptions = {1, 0, 1, 1, 0, 2};
    // Both flags start as true to show that building the screen ends an edit and marks the screen
    // as up to date.
    p.PanelEditActive = true;
    p.SettingsScreenStale = true;
    BuildSettingsScreen(t, p);
    EXPECT_EQ(Row(p.LcdScreen, 0), "ID SET    07");
    EXPECT_EQ(Row(p.LcdScreen, 1), "REMOTE I/O N");
    EXPECT_EQ(p.LcdScreen[23], 'N');
    EXPECT_EQ(p.LcdScreen[35], LcdTickMark);
    EXPECT_EQ(p.LcdScreen[47], LcdTickMark);
    EXPECT_FALSE(p.PanelEditActive);
    EXPECT_FALSE(p.SettingsScreenStale);

    t.StationId = {'9', 'x'};   // a damaged digit counts as 0
    // The 9 for the I/O number is beyond its range and is shown as 3, the highest digit.
    t.DeviceOptions = {3, 1, 0, 0, 1, 9};
    p.SetScreenCursor.Top = 36;
    BuildSettingsScreen(t, p);
    EXPECT_EQ(Row(p.PanelSettingsScreen, 0), "ID SET    90");
    EXPECT_EQ(Row(p.LcdScreen, 0), Text("M KEEP     {241}"));
    EXPECT_EQ(Row(p.LcdScreen, 1), "I/O NUMBER:3");
    EXPECT_EQ(p.PanelSettingsScreen[23], 'S');
}

} // namespace
} // namespace selvan

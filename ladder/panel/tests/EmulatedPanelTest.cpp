// The emulated panel's texts and screen routines.
#include "ladder/panel/EmulatedPanel.h"
#include "ladder/panel/PanelTexts.h"
#include "ladder/program/DefaultParams.h"
#include "lcd/LcdWideGlyphs.h"

#include "ladder/panel/tests/PanelTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace selvan {
namespace {

using test::FixedDigits;
using test::Row;
using test::Text;

// The panel routines are built on the fixture's own tables, run-time data and panel state, so a
// test changes t, run or panel and calls a routine to see the effect. The routines member must
// stay declared after the four members its initializer names, because members are constructed in
// the order of declaration.
struct PanelFixture : ::testing::Test {
    ProgramTables t;
    RunTimeTables run;
    PanelState panel;
    FixedDigits digits;
    EmulatedPanel routines{t, run, panel, digits};

    void SetUp() override { InitStartValues(t); }
    // The language is set first because the default load also fills the panel's texts through the
    // routines pointer and picks them by DeviceLanguage. Each call runs the whole set-up again, so
    // a test can load several languages in turn.
    void Load(int language)
    {
        t.DeviceLanguage = language;
        LoadDefaultParams(t, &routines);
    }
};

TEST(PanelTexts, RowSpecsGiveCellsAndWideGlyphPairs)
{
    // The argument 1 starts the text at column 1. {150} is one cell of code 150, while [66] takes
    // two cells, the lead 255 and the glyph number 66. The text fills columns 1 to 6 less one,
    // that is 1 to 5, and blanks fill the row up to 12 cells.
    const LcdRow r = MakeLcdRow("L{150}[66]x", 1);
    const std::vector<int> expected{32, 'L', 150, 255, 66, 'x', 32, 32, 32, 32, 32, 32};
    EXPECT_EQ(std::vector<int>(r.begin(), r.end()), expected);
    // A text longer than the row stops at its end.
    EXPECT_EQ(Text("ABCDEFGHIJKLMNOP"), "ABCDEFGHIJKL");
}

TEST(PanelTexts, EveryMenuRowKeepsColumnZeroBlankAndChineseEndsBlankWithWholePairs)
{
    for (int lang = 0; lang < PanelLanguageCount; ++lang) {
        const auto menu = PanelMenuTexts(lang);
        for (int k = 0; k < PanelMenuItemCount; ++k) {
            const std::string row = Row(menu, k);
            EXPECT_EQ(row[0], ' ') << lang << " " << k;
            // The checks below apply to the Chinese menu. Column 11 has to be blank there, since a
            // lead 255 in the last column would have its glyph number in the next row.
            if (lang != 6) continue;
            EXPECT_EQ(row[11], ' ') << k;
            for (int c = 1; c < 12; ++c)
                if (static_cast<std::uint8_t>(row[static_cast<std::size_t>(c)]) == 255) ++c;   // a pair never ends the row
        }
    }
    const auto chinese = PanelMenuTexts(6);
    // At 12 cells a row, cells 24 to 35 are row 2 of the menu: a blank, the pairs 255 66 and 255
    // 102, and seven blanks.
    const std::vector<int> run(chinese.begin() + 24, chinese.begin() + 36);
    EXPECT_EQ(run, (std::vector<int>{32, 255, 66, 255, 102, 32, 32, 32, 32, 32, 32, 32}));
    EXPECT_EQ(Row(PanelMenuTexts(4), 3), Text(" L{150}ESC.PROG."));
    EXPECT_EQ(Row(PanelMenuTexts(2), 9), Text(" CONTRASE{145}A"));
}

TEST(PanelTexts, SettingsRowsKeepTheirValueCellsInEveryLanguage)
{
    for (int lang = 0; lang < PanelLanguageCount; ++lang) {
        const auto s = PanelSettingsTexts(lang);
        EXPECT_EQ(Row(s, 0).substr(10), "00") << lang;
        // Cell numbers count on through the rows: 23 is the last column of row 1 (12 + 11) and 59
        // that of row 4, while 35, 47, 71 and 83 end rows 2, 3, 5 and 6. A translation that moves
        // a value cell fails here.
        EXPECT_EQ(s[23], 'N') << lang;
        EXPECT_EQ(s[59], '0') << lang;
        for (int cell : {35, 47, 71, 83}) EXPECT_EQ(s[static_cast<std::size_t>(cell)], LcdCrossMark) << lang << " " << cell;
        EXPECT_EQ(Row(s, 7), std::string(12, ' '));
    }
    EXPECT_EQ(Row(PanelSettingsTexts(1), 2), Text("CONTRE-jour{241}"));
    EXPECT_EQ(Row(PanelSettingsTexts(5), 5), Text("ALARME I/O:{241}"));
}

TEST(PanelTexts, WeekdayLettersOfTheSettingsClockAndOfTheHomeScreen)
{
    // The language comes first, then the weekday, with 1 for Monday. In language 5 the settings
    // clock writes Saturday with the special cell 128, where the home screen has a plain A. A
    // weekday of 7 or -1 gives no value.
    EXPECT_EQ(WeekdayLetterCells(6, 3), (std::array<std::uint8_t, 2>{'W', 'E'}));
    EXPECT_EQ(WeekdayLetterCells(5, 6), (std::array<std::uint8_t, 2>{'S', 128}));
    EXPECT_EQ(HomeWeekdayCells(5, 6), (std::array<std::uint8_t, 2>{'S', 'A'}));
    EXPECT_EQ(WeekdayLetterCells(1, 1), (std::array<std::uint8_t, 2>{'L', 'U'}));
    EXPECT_FALSE(WeekdayLetterCells(0, 7).has_value());
    EXPECT_FALSE(WeekdayLetterCells(0, -1).has_value());
}

TEST_F(PanelFixture, ProgramSetUpWritesTheTemplatesAndShowsTheHomeScreen)
{
    Load(0);
    EXPECT_EQ(Row(panel.LcdScreen, 1), "123456789ABC");
    EXPECT_EQ(Row(panel.LcdScreen, 3), "STOP MO00:00");
    EXPECT_EQ(Row(panel.PanelWorkScreen, 0), "RTC SET Vx.x");
    EXPECT_EQ(Row(panel.PanelWorkScreen, 2), " MO 00:00   ");
    EXPECT_EQ(Row(panel.PanelLineStatus, 3), "STOP LINE   ");
    // The index is the screen kind, the same number that is added to the parameter state: 3 is the
    // screen with weekdays, 0 the timer and 6 the data link.
    EXPECT_EQ(Row(panel.PanelBlockScreens[3], 0), Text("  {8}SU-SU {9}  "));
    EXPECT_EQ(Row(panel.PanelBlockScreens[0], 2), Text("  |000.0 {14}T1"));
    EXPECT_EQ(Row(panel.PanelBlockScreens[6], 2), Text("  | {227}  {227} {14}L1"));
    EXPECT_EQ(Row(panel.PanelRunStopRows, 1), "STOP PROG.  ");
    EXPECT_EQ(Row(panel.PanelAnalogSetScreen, 1), "  OFFSET:+00");
    EXPECT_EQ(Row(panel.PanelClearProgScreen, 0), "CLEAR PROG. ");
    EXPECT_EQ(Row(panel.PanelClearBlockScreen, 2), "CLEAR BLOCK ");
    EXPECT_EQ(Row(panel.PanelMenuBuffer, 2), " RUN        ");

    // Whatever the panel wrote into a template is replaced by the next set-up.
    panel.PanelWorkScreen.fill('x');
    panel.PanelPasswordScreen.fill('x');
    panel.PanelBlockScreens[2].fill('x');
    // The templates are written again even for a program marked as loaded from a file. The
    // password row changes to language 4, while the clock screen's title row is the same in both
    // languages.
    t.Mode.LoadedFromFile = true;
    Load(4);
    EXPECT_EQ(Row(panel.PanelWorkScreen, 0), "RTC SET Vx.x");
    EXPECT_EQ(Row(panel.PanelPasswordScreen, 0), Text("KENNWORT   {241}"));
    EXPECT_EQ(Row(panel.PanelBlockScreens[2], 3), Text("  {10}00.00V{11}  "));
}

TEST_F(PanelFixture, HomeScreenShowsMondayOfTheLanguage)
{
    const std::vector<std::pair<int, std::string>> cases{{0, "MO"}, {1, "LU"}, {2, "LU"}, {3, "LU"},
                                                         {4, "MO"}, {5, "SG"}, {6, "MO"}};
    for (const auto& [lang, monday] : cases) {
        Load(lang);
        // The weekday's two letters stand between the five cells of the run word and the five of
        // the clock, which fills the row exactly: 5 + 2 + 5 = 12.
        EXPECT_EQ(Row(panel.LcdScreen, 3), "STOP " + monday + "00:00") << lang;
    }
}

TEST_F(PanelFixture, LanguageLoadSelectsEveryBufferOfTheLanguage)
{
    Load(3);
    EXPECT_EQ(Row(panel.PanelYesNoScreen, 2), " SI         ");
    EXPECT_EQ(Row(panel.PanelYesNoScreen, 3), " NO         ");
    EXPECT_EQ(Row(panel.PanelClearProgScreen, 0), "CANC. PROG. ");
    EXPECT_EQ(Row(panel.PanelClearProgScreen, 2), " SI         ");
    EXPECT_EQ(Row(panel.PanelClearBlockScreen, 2), "CANC. BLOCCO");
    EXPECT_EQ(Row(panel.PanelDeleteLinePrompt, 2), "CANC. Ln    ");
    EXPECT_EQ(Row(panel.PanelAnalogSetScreen, 0), "A1=GUAD :010");
    EXPECT_EQ(Row(panel.PanelSettingsScreen, 3), Text("M RITENTIVA{241}"));
    EXPECT_EQ(Row(panel.InitialScreenText, 0), " INIZIALE   ");
    EXPECT_EQ(Row(panel.InitialScreenText, 2), Text(" LADDER    {228}"));

    Load(5);
    EXPECT_EQ(Row(panel.PanelClearBlockScreen, 2), "LIMPAR BLOCO");
    EXPECT_EQ(Row(panel.PanelYesNoScreen, 3), Text(" N{244}O"));
    EXPECT_EQ(Row(panel.PanelAnalogSetScreen, 3), "  OFFSET:+00");
    Load(1);
    EXPECT_EQ(Row(panel.PanelClearBlockScreen, 2), "EFFAC.BLOC  ");
    EXPECT_EQ(Row(panel.PanelAnalogSetScreen, 1), "  EXCENT:+00");
    Load(6);
    EXPECT_EQ(Row(panel.PanelClearBlockScreen, 2), Text("[70][71][63][64][65]"));
    // The blank and one glyph pair make three cells, so only the start of this row is compared.
    EXPECT_EQ(Row(panel.InitialScreenText, 3).substr(0, 3), Text(" [63]").substr(0, 3));
    EXPECT_EQ(Row(panel.PanelSettingsScreen, 0), Text("ID[81][82]    00"));
}

TEST_F(PanelFixture, AnUnknownLanguageIsResetToEnglish)
{
    // The highest language used in these tests is 6. The load writes 0 back into DeviceLanguage,
    // so later calls that read the setting get English too.
    Load(7);
    EXPECT_EQ(t.DeviceLanguage, 0);
    EXPECT_EQ(Row(panel.PanelMenuBuffer, 0), " LADDER     ");
    EXPECT_EQ(Row(panel.PanelPasswordScreen, 0), Text("PASSWORD   {241}"));
}

TEST_F(PanelFixture, TheShownScreenFollowsALanguageChange)
{
    Load(0);
    // PanelMenuState tells the language load which screen is on the LCD. For the clear prompt the
    // new text is copied to the LCD whole.
    panel.PanelMenuState = PanelStates::ClearProg;
    t.DeviceLanguage = 4;
    routines.LoadDeviceLanguageTexts();
    EXPECT_EQ(panel.LcdScreen, panel.PanelClearProgScreen);
    EXPECT_EQ(Row(panel.LcdScreen, 2), " JA         ");

    panel.PanelMenuState = PanelStates::AnalogSet;
    // The fill marks each cell the language load leaves alone. In the analog state only the labels
    // are replaced: columns 3 to 8 of rows 0 and 2, and columns 0 to 8 of row 1. The channel names
    // and the values on screen survive.
    panel.LcdScreen.fill('x');
    t.DeviceLanguage = 1;
    routines.LoadDeviceLanguageTexts();
    EXPECT_EQ(Row(panel.LcdScreen, 0), "xxxGAIN :xxx");
    EXPECT_EQ(Row(panel.LcdScreen, 1), "  EXCENT:xxx");
    EXPECT_EQ(Row(panel.LcdScreen, 2), "xxxGAIN :xxx");
}

TEST_F(PanelFixture, RunItemShowsTheStopWordWhileTheProgramRuns)
{
    Load(0);
    t.Mode.SimulationMode = true;
    t.Mode.RunState = true;
    routines.SetPanelRunStopWord();
    EXPECT_EQ(Row(panel.PanelMenuBuffer, 2), " STOP       ");
    // Without a simulation the relay's own run state counts.
    t.Mode.SimulationMode = false;
    // RunState is still true from above, so the RUN word shows that it is ignored outside a
    // simulation.
    t.Mode.DeviceRunning = false;
    routines.SetPanelRunStopWord();
    EXPECT_EQ(Row(panel.PanelMenuBuffer, 2), " RUN        ");
    t.DeviceLanguage = 6;
    t.Mode.DeviceRunning = true;
    routines.SetPanelRunStopWord();
    EXPECT_EQ(Row(panel.PanelMenuBuffer, 2), Text(" [67][68]"));
}

TEST_F(PanelFixture, InitialScreenTicksTheChoiceAndShowsInItsState)
{
    Load(0);
    // A setting of 1 puts the tick, cell 228, at the end of the second choice in row 3 and leaves
    // none in row 2. The screen reaches the LCD because the menu state is Initial.
    panel.InitialSetting = 1;
    panel.PanelMenuState = PanelStates::Initial;
    routines.ShowInitialScreen();
    EXPECT_EQ(Row(panel.LcdScreen, 2), " LADDER     ");
    EXPECT_EQ(Row(panel.LcdScreen, 3), Text(" ZIR       {228}"));
}

TEST_F(PanelFixture, HomePages)
{
    Load(0);
    // The simulated inputs are kept in hundredths of a volt, so 512 shows as 5.12V and 999 as
    // 9.99V. Page 7 begins with A1, and page 8 ends with A8 in row 3.
    t.setting(Setting::SimA1) = 0;
    t.setting(Setting::SimA2) = 999;
    t.setting(Setting::SimA3) = 512;
    panel.PanelHomePage = 7;
    routines.ShowPanelHomeScreen();
    EXPECT_EQ(Row(panel.LcdScreen, 0), "A1=0.00V    ");
    EXPECT_EQ(Row(panel.LcdScreen, 1), "A2=9.99V    ");
    EXPECT_EQ(Row(panel.LcdScreen, 2), "A3=5.12V    ");
    panel.PanelHomePage = 8;
    routines.ShowPanelHomeScreen();
    EXPECT_EQ(Row(panel.LcdScreen, 3), "A8=0.00V    ");
    panel.PanelHomePage = 4;
    routines.ShowPanelHomeScreen();
    EXPECT_EQ(Row(panel.LcdScreen, 0), "123456789ABC");
    EXPECT_EQ(Row(panel.LcdScreen, 2), "DEF        C");
    panel.PanelHomePage = 1;
    routines.ShowPanelHomeScreen();
    EXPECT_EQ(Row(panel.LcdScreen, 3), "    00.00.00");
    // Page 9 shows four blank rows, so nothing of the page before it stays on the LCD.
    panel.PanelHomePage = 9;
    routines.ShowPanelHomeScreen();
    for (int r = 0; r < 4; ++r) EXPECT_EQ(Row(panel.LcdScreen, r), std::string(12, ' '));
}

TEST_F(PanelFixture, AnalogSetValuesComeFromTheScalingRecords)
{
    Load(0);
    // The values are packed two decimal digits to a byte: 0x01 0x23 is the gain 123, and 0x10 0x45
    // is the offset -45.
    t.block(BlockKind::A, 3) = BlockRecord{0x83, 0x01, 0x23, 0x10, 0x45};
    panel.PanelWorkScreen = panel.PanelAnalogSetScreen;
    // Cells 1 and 25 hold the channel digits of rows 0 and 2. The routine reads them to find the
    // scaling record, so the screen itself chooses the channel.
    panel.PanelWorkScreen[1] = '3';
    panel.PanelWorkScreen[25] = '9';   // no such channel: left as it is
    panel.AnalogSetRefreshPending = true;
    routines.ShowAnalogSetValues();
    EXPECT_EQ(Row(panel.PanelWorkScreen, 0), "A3=GAIN :123");
    EXPECT_EQ(Row(panel.PanelWorkScreen, 1), "  OFFSET:-45");
    EXPECT_EQ(Row(panel.PanelWorkScreen, 2), "A9=GAIN :010");
    EXPECT_EQ(Row(panel.LcdScreen, 0).substr(9), "123");
    EXPECT_FALSE(panel.AnalogSetRefreshPending);
}

TEST_F(PanelFixture, TextScreensGoThroughTheRendererAndTheLiveFill)
{
    Load(0);
    // Text screens are numbered from 1 here, while TextScreenImage counts from 0, so screen 2 has
    // its image at index 1. The 48 cells are four rows of 12.
    auto& stored = t.textScreen(2);
    std::fill(stored.begin(), stored.begin() + 48, ' ');
    const std::string hello = "HELLO";
    std::copy(hello.begin(), hello.end(), stored.begin());
    routines.RenderTextScreen(2);
    EXPECT_EQ(Row(panel.RenderedTextScreen, 0), "HELLO       ");
    EXPECT_EQ(t.TextScreenImage[1], panel.RenderedTextScreen);

    // A current-value row of timer 1 shows the run-time value.
    stored[12] = 0xF1;
    // Cell 12 begins row 1. The marker byte there turns the row into a value row, and the two
    // cells after it name the block, here T1.
    stored[13] = 'T';
    stored[14] = '1';
    routines.RenderTextScreen(2);
    // The live fill works on the work screen, so the rendered text has to be copied there first.
    panel.PanelWorkScreen = panel.RenderedTextScreen;
    run.Blocks.TimerCurrent[1] = 1234;
    routines.FillTextScreenLiveValues(2);
    // Only the digits 12 are looked for, which holds for 12.34, 123.4 and 1234 alike, so the test
    // does not depend on the time base.
    EXPECT_NE(Row(panel.PanelWorkScreen, 1).find("12"), std::string::npos) << Row(panel.PanelWorkScreen, 1);
}

} // namespace
} // namespace selvan

namespace selvan {
namespace {

// Every double-width glyph that a Chinese text uses has its picture.
TEST(PanelTexts, EveryWideGlyphOfTheChineseTextsIsDrawn)
{
    const lcd::LcdWideGlyphs glyphs;
    std::vector<std::uint8_t> cells;
    // The lambda is generic because the texts come in containers of different types. They are
    // joined into one run of cells, which is then searched for glyph pairs.
    const auto add = [&](const auto& texts) { cells.insert(cells.end(), texts.begin(), texts.end()); };
    add(PanelMenuTexts(6));
    add(PanelSettingsTexts(6));
    add(PanelYesNoTexts(6));
    add(PanelLanguageList());
    for (const LcdRow& row : {DeleteLinePromptRow(6), PasswordWordRow(6), InitialTitleRow(6), InitialFirstChoiceRow(6),
                              InitialSecondChoiceRow(6), AnalogGainLabel(6), AnalogOffsetLabel(6)})
        add(row);
    add(RunStopWord(6, true));
    add(RunStopWord(6, false));
    for (const char* notice : {"[103] PTF!", "[104][105][106][107]!"}) add(MakeLcdRow(notice));
    int wide = 0;
    // The limit i + 1 keeps the read of the glyph number inside the vector. After a pair the extra
    // step passes over the number, so it is not taken for a lead itself.
    for (std::size_t i = 0; i + 1 < cells.size(); ++i)
        if (cells[i] == LcdWideGlyphLead) {
            EXPECT_NE(glyphs.forNumber(cells[i + 1]), nullptr) << int(cells[i + 1]);
            ++wide;
            ++i;
        }
    // Without this count the test would pass if the texts held no glyph pairs at all.
    EXPECT_GT(wide, 50);
}

} // namespace
} // namespace selvan

#include "diagram/panel/PanelMachine.h"
#include "diagram/panel/tests/PanelTestHost.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

namespace dorvik {
namespace {

// Keys as letters: d DEL, s SEL, e ESC, o OK, u UP, n DOWN, l LEFT, r RIGHT; a number
// after a letter repeats it ("n10" is ten DOWNs).
void Play(PanelMachine& panel, const std::string& keys)
{
    for (std::size_t i = 0; i < keys.size();) {
        const char k = keys[i++];
        int times = 0;
        while (i < keys.size() && keys[i] >= '0' && keys[i] <= '9') times = times * 10 + (keys[i++] - '0');
        for (int t = 0; t < std::max(times, 1); ++t) {
            switch (k) {
            case 'd': panel.keys().Press(PanelKey::Del); break;
            case 's': panel.keys().Press(PanelKey::Sel); break;
            case 'e': panel.keys().Press(PanelKey::Esc); break;
            case 'o': panel.keys().Press(PanelKey::Ok); break;
            case 'u': panel.keys().Press(PanelKey::Up); break;
            case 'n': panel.keys().Press(PanelKey::Down); break;
            case 'l': panel.keys().Press(PanelKey::Left); break;
            case 'r': panel.keys().Press(PanelKey::Right); break;
            default: FAIL() << "unknown key " << k;
            }
        }
    }
}

struct Expect {
    const char* keys;
    bool running;
    int level;
    int screen;
    int cursor;
    int subState;
};

struct PanelKeys : ::testing::Test {
    Diagram diagram;
    test::TestPanelHost host;
    PanelMachine panel{diagram, host};
};

TEST_F(PanelKeys, ScriptedSequencesReachTheirStates)
{
    const Expect table[] = {
        {"", false, 1, 0, 0, -1},
        {"d", false, 1, 0, 0, -1},
        {"e", false, 2, 0, 0, 0},           // ESC at home opens the main menu
        {"ee", false, 1, 0, 45, -1},        // and back to home page 0
        {"en14", false, 2, 0, 132, 0},      // the menu stops at line 11
        {"en14d", false, 2, 0, 132, 0},     // DEL changes nothing
        {"eo", false, 2, 1, 28, 0},         // the program browser on Q01
        {"eoe", false, 2, 0, 0, 0},         // and back to line 0
        {"eno", false, 2, 2, 0, 0},         // parameter pages
        {"enoe", false, 2, 0, 12, 0},       // ESC back to line 1
        {"en2o", false, 2, 3, 24, 0},       // run/stop question
        {"en2on", false, 2, 3, 36, 0},
        {"en2onu", false, 2, 3, 24, 0},
        {"en2ono", false, 2, 0, 24, 0},     // "no": back to the menu
        {"en3o", false, 2, 4, 24, 0},       // clear question
        {"en3oe", false, 2, 0, 36, 0},
        {"en4o", false, 2, 0, 48, 0},       // write without a relay: message, menu
        {"en6oe", false, 2, 0, 72, 0},      // the system settings back to line 6
        {"en7o", false, 2, 8, 13, 0},       // clock screen
        {"en8oe", false, 2, 0, 96, 0},      // the analog settings back to line 8
        {"en7os", false, 2, 8, 13, 0},      // the clock is edited only while monitoring
        {"en9o", false, 2, 10, 31, 0},      // password screen
        {"en9os", false, 2, 10, 31, 10},
        {"en9ose", false, 2, 10, 31, 0},    // the first ESC ends the editing
        {"en9osee", false, 2, 0, 108, 0},   // the second returns to line 9
        {"en10o", false, 2, 11, 0, 0},      // language list on the current language
        {"en10on9", false, 2, 11, 72, 0},   // the list stops at line 6
        {"en11o", false, 2, 12, 36, 0},     // initial mode: function blocks chosen
        {"en11ou", false, 2, 12, 24, 0},
        {"en11ouo", false, 2, 0, 132, 0},
        // While the relay runs.
        {"en10", true, 2, 0, 72, 0},        // the short menu stops at line 6
        {"en3o", true, 2, 0, 36, 0},        // line 3 writes at once
        {"en4o", true, 2, 5, 13, 0},        // line 4 the clock
        {"en5o", true, 2, 6, 31, 0},        // line 5 the password
        {"en6o", true, 2, 7, 0, 0},         // line 6 the language list
        {"en6oe", true, 2, 0, 72, 0},
    };
    for (const Expect& e : table) {
        Diagram d;
        test::TestPanelHost h;
        h.deviceRun = e.running;
        h.simulating = e.running;
        PanelMachine p(d, h);
        Play(p, e.keys);
        const PanelState& s = p.state();
        EXPECT_EQ(s.Level(), e.level) << e.keys;
        EXPECT_EQ(s.Screen(), e.screen) << e.keys;
        EXPECT_EQ(s.m_nLcdCursor, e.cursor) << e.keys;
        EXPECT_EQ(s.m_nPanelPwState, e.subState) << e.keys;
    }
}

TEST_F(PanelKeys, MenuScrollsAndTheRunWordFollowsTheRunState)
{
    Play(panel, "e" + std::string(13, 'n'));
    EXPECT_EQ(panel.state().m_nMenuTopLine, 8);
    EXPECT_EQ(panel.lcd().FirstShownLine(), 8);
    EXPECT_EQ(test::Cells(panel.state(), 25, 3), test::GlyphsOf("RUN"));
    host.deviceRun = true;
    Play(panel, "u");
    EXPECT_EQ(test::Cells(panel.state(), 25, 4), test::GlyphsOf("STOP"));
}

TEST_F(PanelKeys, QuestionsAndDeviceActions)
{
    Play(panel, "ennoo");   // run chosen
    EXPECT_EQ(host.actions, std::vector<std::string>{"run/stop"});
    diagram.m_settings.m_nPassword = 77;
    Play(panel, "noo");      // clear: yes
    EXPECT_EQ(host.actions.back(), "clear");
    EXPECT_EQ(diagram.m_settings.m_nPassword, 0);
    EXPECT_EQ(panel.state().m_nLcdCursor, 36);
    Play(panel, "no");       // write without a relay
    EXPECT_EQ(host.messages, std::vector<int>{62117});
    host.connected = true;
    Play(panel, "o");
    EXPECT_EQ(host.actions.back(), "write");
    Play(panel, "no");
    EXPECT_EQ(host.actions.back(), "read");
    EXPECT_EQ(panel.state().m_nLcdCursor, 60);
}

TEST_F(PanelKeys, PasswordEntryAndRemovalOnThePasswordScreen)
{
    Play(panel, "e" + std::string(9, 'n') + "o");
    ASSERT_EQ(panel.state().Screen(), 10);
    EXPECT_EQ(test::Cells(panel.state(), 28, 4), test::GlyphsOf("0000"));
    // Type 1234: the cursor starts on the last digit.
    Play(panel, "s" "lll" "u" "r" "uu" "r" "uuu" "r" "uuuu");
    EXPECT_EQ(test::Cells(panel.state(), 28, 4), test::GlyphsOf("1234"));
    Play(panel, "o");
    EXPECT_EQ(diagram.m_settings.m_nPassword, 1234);
    EXPECT_EQ(panel.state().m_nPanelPwState, 0);
    EXPECT_EQ(test::Cells(panel.state(), 28, 4), test::GlyphsOf("****"));
    EXPECT_EQ(panel.state().m_lcd[11], Glyph::Mark);
    // A wrong current password changes nothing but marks the document modified.
    const int modified = host.modified;
    Play(panel, "s" "u" "o");   // 0001
    EXPECT_EQ(diagram.m_settings.m_nPassword, 1234);
    EXPECT_EQ(host.modified, modified + 1);
    // The current password removes it.
    Play(panel, "s" "lll" "u" "r" "uu" "r" "uuu" "r" "uuuu" "o");
    EXPECT_EQ(diagram.m_settings.m_nPassword, 0);
    EXPECT_EQ(test::Cells(panel.state(), 28, 4), test::GlyphsOf("0000"));
    EXPECT_EQ(panel.state().m_lcd[11], Glyph::Placeholder);
    // Digits wrap both ways.
    Play(panel, "sd" "n");
    EXPECT_EQ(panel.state().m_editCells[7], 9);
    Play(panel, "u");
    EXPECT_EQ(panel.state().m_editCells[7], 0);
}

TEST_F(PanelKeys, HomePasswordEntryGuardsTheMenuWhileDisplaysAreActive)
{
    diagram.m_settings.m_nPassword = 42;
    host.simulating = true;
    host.deviceRun = true;
    panel.state().m_nActiveDisplays = 1;
    Play(panel, "e");
    EXPECT_EQ(panel.state().m_bPanelPwEntry, 1);
    EXPECT_EQ(panel.state().m_nLcdCursor, 31);
    EXPECT_EQ(panel.state().m_nGlyphUnderCursor, Glyph::Star);
    // A wrong number: stars again, sub-state -1, still at home.
    Play(panel, "s" "u" "o");
    EXPECT_EQ(panel.state().Level(), LevelHome);
    EXPECT_EQ(panel.state().m_nPanelPwState, PwAfterHome);
    EXPECT_EQ(test::Cells(panel.state(), 28, 4), test::GlyphsOf("****"));
    // 0042 opens the menu.
    Play(panel, "s" "l" "uuuu" "r" "uu" "o");
    EXPECT_EQ(panel.state().m_bPanelPwEntry, 0);
    EXPECT_EQ(panel.state().Level(), LevelMenu);
    EXPECT_EQ(panel.state().Screen(), 0);
}

TEST_F(PanelKeys, PasswordNoticeLastsOneTickOrOneClick)
{
    diagram.m_settings.m_nPassword = 5;
    Play(panel, "eno");
    EXPECT_EQ(panel.state().m_bPanelPwNotice, 1);
    EXPECT_EQ(panel.state().Screen(), 0);
    EXPECT_EQ(host.timers.at(PanelTimer::PasswordNotice), 1000);
    Play(panel, "n");   // only dismisses
    EXPECT_EQ(panel.state().m_bPanelPwNotice, 0);
    EXPECT_EQ(panel.state().m_nLcdCursor, 12);
    EXPECT_EQ(host.timers.count(PanelTimer::PasswordNotice), 0u);
    Play(panel, "o");
    panel.OnPasswordNoticeTick();
    EXPECT_EQ(panel.state().m_bPanelPwNotice, 0);
    EXPECT_EQ(test::Cells(panel.state(), 1, 7), test::GlyphsOf("PROGRAM"));
}

TEST_F(PanelKeys, HomePagesCycleAndTheLockKeepsOnlyPaging)
{
    std::vector<int> up, down;
    for (int i = 0; i < 7; ++i) {
        up.push_back(panel.state().m_lcd[LcdHomePage]);
        Play(panel, "u");
    }
    EXPECT_EQ(up, (std::vector<int>{0, 1, 2, 3, 4, 5, 0}));
    panel.state().m_lcd[LcdHomePage] = 0;
    for (int i = 0; i < 3; ++i) {
        down.push_back(panel.state().m_lcd[LcdHomePage]);
        Play(panel, "n");
    }
    EXPECT_EQ(down, (std::vector<int>{0, 5, 4}));
    panel.mouse().RightButton();
    ASSERT_EQ(panel.state().m_bPanelKeyLock, 1);
    Play(panel, "eolr");
    EXPECT_EQ(panel.state().Level(), LevelHome);
    Play(panel, "u");
    EXPECT_EQ(panel.state().m_lcd[LcdHomePage], 4);
    // Pages do not change while a display is active.
    panel.state().m_nActiveDisplays = 1;
    Play(panel, "u");
    EXPECT_EQ(panel.state().m_lcd[LcdHomePage], 4);
}

TEST_F(PanelKeys, ClockEditingWhileMonitoringWritesTheRelayClock)
{
    host.monitoring = true;
    host.connected = true;
    host.device = {24, 1, 31, 3, 10, 20};
    Play(panel, "e" + std::string(7, 'n') + "o" "s");
    ASSERT_EQ(panel.state().m_nPanelPwState, PwEditing);
    // The cursor visits 13, 14, 17, 20, 29, 32 and never the weekday.
    std::vector<int> stops;
    for (int i = 0; i < 7; ++i) {
        stops.push_back(panel.state().m_nLcdCursor);
        Play(panel, "r");
    }
    EXPECT_EQ(stops, (std::vector<int>{13, 14, 17, 20, 29, 32, 13}));
    Play(panel, "ll");
    EXPECT_EQ(panel.state().m_nLcdCursor, 32);
    // The month up from January 31 to February in year 24: day 29, a Thursday.
    Play(panel, "lll" "u");
    Play(panel, "o");
    ASSERT_EQ(host.clocksWritten.size(), 1u);
    EXPECT_EQ(host.clocksWritten[0], (PanelClock{24, 2, 29, 4, 10, 20}));
    EXPECT_EQ(panel.state().m_nPanelPwState, 0);
}

TEST_F(PanelKeys, LanguageListFollowsTheLanguage)
{
    diagram.m_settings.m_nLanguage = 6;
    Play(panel, "e" + std::string(10, 'n') + "o");
    EXPECT_EQ(panel.state().m_nLcdCursor, 60);
    EXPECT_EQ(panel.state().m_nListTopLine, 2);
    for (int line = 0; line < 7; ++line)
        EXPECT_EQ(panel.state().m_lcd[static_cast<std::size_t>(line * 12 + 11)] == Glyph::Mark, line == 5) << line;
    Play(panel, "uo");
    EXPECT_EQ(diagram.m_settings.m_nLanguage, 5);
    // A language only a relay reply could bring: no mark, the cursor stays in the list.
    diagram.m_settings.m_nLanguage = 40;
    Play(panel, "e" "o");
    EXPECT_EQ(panel.state().m_nLcdCursor, 0);
    for (int line = 0; line < 12; ++line)
        EXPECT_NE(panel.state().m_lcd[static_cast<std::size_t>(line * 12 + 11)], Glyph::Mark);
}

TEST_F(PanelKeys, HomePageStatesShowOnlyWhileLive)
{
    host.io['I'][1] = 1;
    host.io['Q'][2] = 1;
    panel.menu().ShowHomeScreen();
    EXPECT_EQ(panel.state().m_lcd[0], Glyph::Blank);
    EXPECT_EQ(test::Cells(panel.state(), 36, 4), test::GlyphsOf("STOP"));
    EXPECT_EQ(test::Cells(panel.state(), 43, 5), test::GlyphsOf("13:45"));
    host.simulating = true;
    panel.menu().ShowHomeScreen();
    EXPECT_EQ(panel.state().m_lcd[0], Glyph::FullBlock);
    EXPECT_EQ(panel.state().m_lcd[1], Glyph::Blank);
    EXPECT_EQ(panel.state().m_lcd[25], Glyph::FullBlock);
    EXPECT_EQ(test::Cells(panel.state(), 36, 3), test::GlyphsOf("RUN"));
    // Page 4 shows A3 and A4 only on models with the wide panel.
    host.modelCode = 4;
    panel.state().m_lcd[LcdHomePage] = 4;
    diagram.m_fAnalog[0] = 5.0f;
    panel.menu().ShowHomeScreen();
    EXPECT_EQ(test::Cells(panel.state(), 0, 8), test::GlyphsOf("A1=5.00V"));
    EXPECT_EQ(panel.state().m_lcd[24], Glyph::Blank);
}

TEST_F(PanelKeys, ParameterPagesListTimersCountersClocksAndComparatorsByNumber)
{
    test::AddBlock<CCounter>(diagram, "B12");
    test::AddBlock<CTimer>(diagram, "B03");
    test::AddBlock<CMarker>(diagram, "M01");
    test::AddBlock<CComparator>(diagram, "B07");
    panel.menu().StartParameterPages();
    EXPECT_EQ(panel.state().m_paramList, (std::vector<std::size_t>{1, 3, 0}));
    EXPECT_EQ(panel.state().m_nPanelBlock, 1);
    EXPECT_EQ(panel.state().Screen(), 2);
}

TEST_F(PanelKeys, AnalogButtonsStepWithinTheRange)
{
    struct Case { float start; int cell; int button; float result; };
    const Case cases[] = {
        {9.95f, 3, 2, 9.96f}, {0.05f, 2, 1, 0.05f}, {9.90f, 2, 2, 9.90f}, {9.99f, 3, 2, 9.99f},
        {0.5f, 0, 1, 0.5f},   {9.5f, 0, 2, 9.5f},   {8.5f, 0, 2, 9.5f},   {1.25f, 2, 1, 1.15f},
    };
    auto& ai = test::AddBlock<CAinput>(diagram, "Ai01");
    for (const Case& c : cases) {
        diagram.m_fAnalog[0] = c.start;
        panel.state().m_nAnaStepCell[0] = c.cell;
        panel.mouse().AnalogButton(0, c.button);
        EXPECT_NEAR(diagram.m_fAnalog[0], c.result, 1e-4) << c.start << " cell " << c.cell;
        EXPECT_FLOAT_EQ(ai.m_fValue, diagram.m_fAnalog[0]);
    }
    panel.state().m_nAnaStepCell[1] = 0;
    for (int expected : {2, 3, 0}) {
        panel.mouse().AnalogButton(1, 0);
        EXPECT_EQ(panel.state().m_nAnaStepCell[1], expected);
    }
}

TEST_F(PanelKeys, SimulationStartAndStopResetTheMenuAndTheTextDisplays)
{
    const PanelState& s = panel.state();
    // At the menu level the main menu comes back, with the items of the new run state.
    Play(panel, "en5");
    host.simulating = host.deviceRun = true;
    panel.OnSimulationToggled(true, true);
    EXPECT_EQ(s.Screen(), 0);
    EXPECT_EQ(s.m_nLcdCursor, 0);
    EXPECT_EQ(s.m_nMenuTopLine, 0);
    EXPECT_EQ(s.m_nGlyphUnderCursor, Glyph::MenuCursor);
    EXPECT_EQ(test::Cells(s, 25, 4), test::GlyphsOf("STOP"));

    // The parameter pages stay open through a stop; the page is drawn again and the
    // relay poll restarts.
    auto& t = test::AddBlock<CTimer>(diagram, "B01");
    t.m_fPreset1 = 1.5f;
    Play(panel, "no");
    ASSERT_EQ(s.Screen(), 2);
    host.simulating = host.deviceRun = false;
    host.timers.clear();
    panel.state().m_lcd[28] = Glyph::Blank;
    panel.OnSimulationToggled(false, true);
    EXPECT_EQ(s.Screen(), 2);
    EXPECT_EQ(test::Cells(s, 28, 5), test::GlyphsOf("01.50"));
    EXPECT_EQ(host.timers[PanelTimer::OnlinePoll], 400);

    // A stop ends the text displays at the home level and shows the home page again.
    Play(panel, "e");
    panel.OnSimulationToggled(true, false);
    Play(panel, "e");
    ASSERT_EQ(s.Level(), LevelHome);
    PanelState& w = panel.state();
    w.m_nActiveDisplays = 2;
    w.m_bTextDisplayMode = w.m_bFieldSelect = w.m_bFieldEdit = 1;
    w.m_lcd.fill(Glyph::FullBlock);
    w.m_lcd[LcdLevel] = LevelHome;
    panel.OnSimulationToggled(false, true);
    EXPECT_EQ(std::vector<int>({s.m_nActiveDisplays, s.m_bTextDisplayMode, s.m_bFieldSelect, s.m_bFieldEdit}),
              std::vector<int>(4, 0));
    EXPECT_EQ(std::count(s.m_lcd.begin(), s.m_lcd.begin() + 48, Glyph::FullBlock), 0);
}

TEST_F(PanelKeys, AProgramReadFromTheRelayTakesAnOpenMenuBackToItsFirstLine)
{
    PanelState& s = panel.state();
    const auto home = s.m_lcd;
    panel.OnProgramRead();   // the home level stays as it is
    EXPECT_EQ(s.m_lcd, home);

    Play(panel, "en4");
    ASSERT_EQ(s.Level(), LevelMenu);
    ASSERT_NE(std::vector<int>({s.Screen(), s.m_nLcdCursor, s.m_nMenuTopLine}), std::vector<int>(3, 0));
    panel.OnProgramRead();
    EXPECT_EQ(std::vector<int>({s.Screen(), s.m_nLcdCursor, s.m_nMenuTopLine, s.m_nPanelPwState}), std::vector<int>(4, 0));
    EXPECT_EQ(s.m_nGlyphUnderCursor, Glyph::MenuCursor);
    EXPECT_EQ(s.Level(), LevelMenu);
}

TEST_F(PanelKeys, MonitoringStartAndEndResetTheMenuAndTheDisplayWords)
{
    PanelState& s = panel.state();
    Play(panel, "en4");
    s.m_bTextDisplayMode = s.m_bFieldSelect = s.m_bFieldEdit = 1;
    host.monitoring = true;
    panel.OnMonitoringToggled(true, true);
    EXPECT_EQ(std::vector<int>({s.Screen(), s.m_nLcdCursor, s.m_nMenuTopLine, s.m_nPanelPwState}), std::vector<int>(4, 0));
    EXPECT_EQ(s.m_nGlyphUnderCursor, Glyph::MenuCursor);
    EXPECT_EQ(std::vector<int>({s.m_bTextDisplayMode, s.m_bFieldSelect, s.m_bFieldEdit}), std::vector<int>(3, 0));
    EXPECT_EQ(host.timers[PanelTimer::Blink], 700);

    // The end: the parameter page is drawn again and the relay poll restarts.
    auto& t = test::AddBlock<CTimer>(diagram, "B01");
    t.m_fPreset1 = 2.5f;
    host.monitoring = false;
    Play(panel, "no");
    ASSERT_EQ(s.Screen(), 2);
    s.m_lcd[28] = Glyph::Blank;
    host.timers.clear();
    panel.OnMonitoringToggled(false, true);
    EXPECT_EQ(s.Screen(), 2);
    EXPECT_EQ(test::Cells(s, 28, 5), test::GlyphsOf("02.50"));
    EXPECT_EQ(host.timers[PanelTimer::OnlinePoll], 400);
}

} // namespace
} // namespace dorvik

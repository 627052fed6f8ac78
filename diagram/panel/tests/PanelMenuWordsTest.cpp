// The menu words of the emulated panel in Chinese: pairs of 1216 and a built-in glyph
// number, at the cells each screen gives its words.
#include "diagram/model/GlyphFont.h"
#include "diagram/panel/PanelMachine.h"
#include "diagram/panel/tests/PanelTestHost.h"

#include <functional>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

namespace dorvik {
namespace {

// The cells of a word of built-in glyphs followed by one blank cell.
std::vector<int> PairsThenBlank(std::initializer_list<int> slots)
{
    // Each glyph takes two cells, the pair marker and then its number, so {28, 29} becomes five
    // cells: marker, 28, marker, 29, blank. The closing blank is compared too, so a word that runs
    // on past its last glyph fails.
    std::vector<int> cells;
    for (int n : slots) {
        cells.push_back(Glyph::BuiltinPair);
        cells.push_back(n);
    }
    cells.push_back(Glyph::Blank);
    return cells;
}

// The panel works on the diagram and host declared before it, so they must be constructed first.
// Language 7 is set once the panel exists, so the tests rely on the screens looking the language
// up when they are drawn.
struct PanelMenuWords : ::testing::Test {
    Diagram diagram;
    test::TestPanelHost host;
    PanelMachine panel{diagram, host};
    PanelMenuWords() { diagram.m_settings.m_nLanguage = 7; }
};

// Each case calls a screen's draw method directly, without keys, and compares a run of cells from
// its first cell on. Only as many cells are checked as the case lists, so the rest of the screen
// may hold anything.
TEST_F(PanelMenuWords, EveryScreenWritesItsChineseWordsAsPairsAtTheirCells)
{
    struct Case {
        const char* what;
        bool running;
        std::function<void(PanelMachine&)> show;
        int cell;
        std::vector<int> cells;
    };
    const auto menu = [](PanelMachine& p) { p.menu().ShowMainMenu(); };
    const Case cases[] = {
        {"program", false, menu, 1, PairsThenBlank({28, 29})},          // 程序
        {"parameters", false, menu, 13, PairsThenBlank({79, 80})},      // 参数
        {"run", false, menu, 25, PairsThenBlank({22, 23})},             // 运行 in cells 25..28
        {"clear program", false, menu, 37, PairsThenBlank({26, 27, 28, 29})}, // 清除程序
        {"write", false, menu, 49, PairsThenBlank({81, 31})},           // 写入
        {"read", false, menu, 61, PairsThenBlank({30, 31})},            // 读入
        {"settings", false, menu, 73, PairsThenBlank({82, 83, 35, 0})}, // 系统设置
        {"clock", false, menu, 85, PairsThenBlank({37, 59})},           // 时钟
        {"analog", false, menu, 97, PairsThenBlank({71, 72, 73})},      // 模拟量
        {"password", false, menu, 109, PairsThenBlank({39, 40})},       // 密码
        {"language", false, menu, 121, PairsThenBlank({43, 44})},       // 语言
        {"initial mode", false, menu, 133, {Glyph::BuiltinPair, 28, Glyph::BuiltinPair, 29, Glyph::BuiltinPair, 41,
                                            Glyph::BuiltinPair, 42}},  // 程序选择
        {"stop", true, menu, 25, PairsThenBlank({24, 25})},             // 停止 in cells 25..28
        {"running: write", true, menu, 37, PairsThenBlank({81, 31})},
        {"running: clock", true, menu, 49, PairsThenBlank({37, 59})},
        {"running: password", true, menu, 61, PairsThenBlank({39, 40})},
        {"running: language", true, menu, 73, PairsThenBlank({43, 44})},
        {"running: language again", true, menu, 85, PairsThenBlank({43, 44})},
        {"running: blank line 8", true, menu, 96, std::vector<int>(12, Glyph::Blank)},
        {"question: run program", false, [](PanelMachine& p) { p.menu().ShowRunStopScreen(); }, 0,
         {Glyph::BuiltinPair, 22, Glyph::BuiltinPair, 23, Glyph::Blank, Glyph::BuiltinPair, 28, Glyph::BuiltinPair, 29,
          Glyph::Blank}},
        {"question: stop program", true, [](PanelMachine& p) { p.menu().ShowRunStopScreen(); }, 0,
         {Glyph::BuiltinPair, 24, Glyph::BuiltinPair, 25, Glyph::Blank, Glyph::BuiltinPair, 28}},
        {"question: yes", false, [](PanelMachine& p) { p.menu().ShowRunStopScreen(); }, 25, PairsThenBlank({51})},  // 是
        {"question: no", false, [](PanelMachine& p) { p.menu().ShowRunStopScreen(); }, 37, PairsThenBlank({52})},   // 否
        {"clear: title", false, [](PanelMachine& p) { p.menu().ShowClearScreen(); }, 0, PairsThenBlank({26, 27, 28, 29})},
        {"clear: yes", false, [](PanelMachine& p) { p.menu().ShowClearScreen(); }, 25, PairsThenBlank({51})},
        {"clear: no", false, [](PanelMachine& p) { p.menu().ShowClearScreen(); }, 37, PairsThenBlank({52})},
        {"password title", false, [](PanelMachine& p) { p.menu().ShowPasswordScreen(); }, 0, PairsThenBlank({39, 40})},
        {"initial mode title", false, [](PanelMachine& p) { p.menu().ShowYesNoScreen(); }, 1, PairsThenBlank({28, 29, 41, 42})},
        {"ladder choice", false, [](PanelMachine& p) { p.menu().ShowYesNoScreen(); }, 25, PairsThenBlank({16, 17, 18})}, // 梯形图
        {"block choice", false, [](PanelMachine& p) { p.menu().ShowYesNoScreen(); }, 37, PairsThenBlank({28, 29})},
        {"language list: Chinese", false, [](PanelMachine& p) { p.menu().ShowLanguageScreen(); }, 73,
         PairsThenBlank({49, 50, 36, 46})},                               // 简体中文
        // The clock title, one character each side of the gap in cell 3; the weekday
        // (Friday, 五) in cells 25, 26.
        {"clock title", false, [](PanelMachine& p) { p.menu().ShowClockScreen(); }, 0,
         {Glyph::Blank, Glyph::BuiltinPair, 37, Glyph::Blank, Glyph::BuiltinPair, 59, Glyph::Blank}},
        {"clock weekday", false, [](PanelMachine& p) { p.menu().ShowClockScreen(); }, 24,
         {Glyph::Blank, Glyph::BuiltinPair, 10, Glyph::Blank, DigitGlyph(1), DigitGlyph(3)}},
        // The analog screen: 'A', the channel digit, gain 增益; offset 偏置 below.
        {"analog: gain", false, [](PanelMachine& p) { p.settings().ShowAnalogGainOffsetScreen(); }, 0,
         {LcdGlyphFromChar('A'), DigitGlyph(1), Glyph::BuiltinPair, 62, Glyph::BuiltinPair, 63, Glyph::Blank}},
        {"analog: offset", false, [](PanelMachine& p) { p.settings().ShowAnalogGainOffsetScreen(); }, 12,
         {Glyph::Blank, Glyph::BuiltinPair, 54, Glyph::BuiltinPair, 0, Glyph::Blank}},
        {"analog: second channel", false, [](PanelMachine& p) { p.settings().ShowAnalogGainOffsetScreen(); }, 24,
         {LcdGlyphFromChar('A'), DigitGlyph(2), Glyph::BuiltinPair, 62, Glyph::BuiltinPair, 63, Glyph::Blank}},
        // Home page 0: the stop word in cells 36..39, the weekday in 41, 42.
        {"home: stop", false, [](PanelMachine& p) { p.menu().ShowHomeScreen(); }, 36,
         {Glyph::BuiltinPair, 24, Glyph::BuiltinPair, 25, Glyph::Blank, Glyph::BuiltinPair, 10, DigitGlyph(1)}},
    };
    for (const Case& c : cases) {
        host.deviceRun = c.running;
        // The cases share one panel, so the previous words are wiped or they could satisfy this
        // case. The level and the home page number live in the same array, so this also selects
        // home page 0, which the last case needs.
        panel.state().m_lcd.fill(0);
        panel.state().m_nLcdCursor = 24; // a question's cursor on the yes line
        c.show(panel);
        EXPECT_EQ(test::Cells(panel.state(), c.cell, static_cast<int>(c.cells.size())), c.cells) << c.what;
    }
}

TEST_F(PanelMenuWords, RunWordOnTheHomePageTakesTwoPairsWhileLive)
{
    // Simulating is what makes the page live here. The run word fills cells 36..39 like the stop
    // word and leaves 40 blank, so the weekday that starts in 41 keeps its place.
    host.simulating = true;
    panel.menu().ShowHomeScreen();
    EXPECT_EQ(test::Cells(panel.state(), 36, 5), PairsThenBlank({22, 23}));
}

TEST_F(PanelMenuWords, WeekdaysArePairsAndNeverCutAtALinesEnd)
{
    // Weekdays count from Sunday as 0 and their glyphs follow one another from slot 5, so Friday,
    // 5, gives slot 10 as on the clock screen.
    for (int weekday = 0; weekday <= 6; ++weekday) {
        panel.state().m_lcd.fill(Glyph::Blank);
        panel.WriteWeekdayLetters(weekday, 41, 42);
        EXPECT_EQ(test::Cells(panel.state(), 41, 2), (std::vector<int>{Glyph::BuiltinPair, 5 + weekday})) << weekday; // 日一..六
    }
    // Cells that are not side by side on one line get no half pair.
    panel.state().m_lcd.fill(Glyph::Blank);
    panel.WriteWeekdayLetters(1, 11, 12);
    panel.WriteWeekdayLetters(1, 143, 144);
    panel.WriteWeekdayLetters(7, 20, 21);
    for (int cell = 0; cell < LcdCells; ++cell) EXPECT_EQ(panel.state().m_lcd[static_cast<std::size_t>(cell)], Glyph::Blank) << cell;
}

TEST_F(PanelMenuWords, LanguageListShowsChineseInPairsInEveryLanguageAndMarksIt)
{
    for (const int language : {1, 7}) {
        diagram.m_settings.m_nLanguage = language;
        panel.menu().ShowLanguageScreen();
        EXPECT_EQ(test::Cells(panel.state(), 1, 8), test::GlyphsOf("ENGLISH ")) << language;
        EXPECT_EQ(test::Cells(panel.state(), 73, 9), PairsThenBlank({49, 50, 36, 46})) << language;
        EXPECT_EQ(panel.state().m_lcd[83] == Glyph::Mark, language == 7);
    }
}

TEST_F(PanelMenuWords, PasswordNoticeTitlesWithThePasswordWord)
{
    // A nonzero password makes OK on the menu's first line raise the notice instead of opening the
    // program browser.
    diagram.m_settings.m_nPassword = 12;
    panel.menu().OpenMainMenu();
    panel.keys().Press(PanelKey::Ok);
    ASSERT_EQ(panel.state().m_bPanelPwNotice, 1);
    EXPECT_EQ(test::Cells(panel.state(), 0, 5), PairsThenBlank({39, 40}));
    EXPECT_EQ(panel.state().m_lcd[11], Glyph::Notice);
}

TEST_F(PanelMenuWords, LanguagesOutsideTheListWriteTheEnglishWords)
{
    // The list ends at language 7, so 8 has no words of its own to show.
    diagram.m_settings.m_nLanguage = 8;
    panel.menu().ShowMainMenu();
    EXPECT_EQ(test::Cells(panel.state(), 1, 8), test::GlyphsOf("PROGRAM "));
    EXPECT_EQ(test::Cells(panel.state(), 25, 4), test::GlyphsOf("RUN "));
    // Language 6 is on the list, and its question mixes the two: the title is RUN PRG. while the
    // yes line has its own word, SIM.
    diagram.m_settings.m_nLanguage = 6;
    panel.state().m_nLcdCursor = 24;
    panel.menu().ShowRunStopScreen();
    EXPECT_EQ(test::Cells(panel.state(), 0, 9), test::GlyphsOf("RUN PRG. "));
    EXPECT_EQ(test::Cells(panel.state(), 25, 4), test::GlyphsOf("SIM "));
}

TEST(BuiltinGlyphSlot, FindsEveryCharacterOfTheTableByItsSlot)
{
    // The whole string must be one character of the table: 程序 yields -1 although 程 and 序 are slots
    // 28 and 29. Slot 0 is a valid answer, so a caller must test for -1 and not for zero.
    const struct {
        const char* character;
        int slot;
    } cases[] = {{"置", 0}, {"十", 15}, {"梯", 16}, {"背", 47}, {"体", 50}, {"参", 79}, {"警", 88},
                 {"A", -1}, {"", -1}, {"站", -1}, {"程序", -1}};
    for (const auto& c : cases) EXPECT_EQ(BuiltinGlyphSlot(c.character), c.slot) << c.character;
}

} // namespace
} // namespace dorvik

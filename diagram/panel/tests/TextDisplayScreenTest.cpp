/*
 * Checks how the 48 bytes of a text display become LCD glyphs and field stops. A test writes rows
 * into a CHMI block, sets presets, run values or analog volts, calls BuildTextDisplayScreen and
 * reads the panel state, which holds the last screen built, so each change needs another build.
 * Many fields look different while stopped and while running, so several tests build once, call
 * Run and build again. Others call the number formatting and the choice of display directly, and
 * the last one feeds random bytes.
 */
#include "diagram/model/CPin.h"
#include "diagram/model/GlyphFont.h"
#include "diagram/panel/PanelMachine.h"
#include "diagram/panel/tests/PanelTestHost.h"

#include <random>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace dorvik {
namespace {

using test::Cells;
using test::GlyphsOf;

// A screen row of twelve bytes: the text, padded with spaces; `marker` replaces
// column `at` when given.
void SetRow(CHMI& h, int row, const std::string& text)
{
    // Writes the full row each time: longer text is cut at twelve bytes and shorter text is
    // padded, so nothing of an earlier row remains. Row 2 fills bytes 24 to 35.
    for (int c = 0; c < 12; ++c)
        h.m_chCells[static_cast<std::size_t>(row * 12 + c)] = c < static_cast<int>(text.size()) ? static_cast<std::uint8_t>(text[static_cast<std::size_t>(c)]) : ' ';
}

struct TextDisplay : ::testing::Test {
    Diagram diagram;
    test::TestPanelHost host;
    PanelMachine panel{diagram, host};

    CHMI& Display(const std::string& label) { return test::AddBlock<CHMI>(diagram, label); }
    // Sets both host flags and never resets them, so checks of the stopped screen must come before
    // this call.
    void Run()
    {
        host.simulating = true;
        host.deviceRun = true;
    }
};

TEST_F(TextDisplay, TextPresetRowAndInlineField)
{
    auto& timer = test::AddBlock<CTimer>(diagram, "B01");
    timer.m_nTimerNo1 = 1;
    timer.m_fPreset1 = 12.34f;
    // Differs from the preset on purpose: the row must go on showing 12.34 while running, not 3.5.
    host.run.Of(timer).m_fCurrent1 = 3.5f;
    auto& counter = test::AddBlock<CCounter>(diagram, "B02");
    counter.m_nCounterNo = 2;
    host.run.Of(counter).m_nCount = 1234;
    CHMI& h = Display("H01");
    SetRow(h, 0, "HELLO WORLD!");
    SetRow(h, 1, "\xF0T1 1");
    // The literal is split because A is a hex digit and would otherwise be read as part of the
    // escape. The same goes for the C in the next row.
    SetRow(h, 2, "V=\xF2" "A1xZ");
    SetRow(h, 3, "\xF1" "C2 1");
    diagram.m_fAnalog[0] = 5.0f;

    panel.textDisplays().BuildTextDisplayScreen(1);
    const PanelState& s = panel.state();
    EXPECT_EQ(Cells(s, 0, 12), GlyphsOf("HELLO WORLD!"));
    EXPECT_EQ(Cells(s, 12, 12), GlyphsOf(" T1=12.34Sec"));
    // The field spans four bytes, the marker and "A1x", and fills four cells in both states: #A1#
    // while stopped, 50.0 while running. Z therefore stays in column 6.
    EXPECT_EQ(Cells(s, 24, 12), GlyphsOf("V=#A1#Z     "));
    EXPECT_EQ(Cells(s, 36, 12), GlyphsOf(" C2=######  "));
    // Cell 16 is row 1, column 4, the first digit of the preset. The count below shows that the
    // analog value and the counter's count get no stop here.
    EXPECT_EQ(s.m_lcdFieldStops[16], 1);
    EXPECT_EQ(std::count(s.m_lcdFieldStops.begin(), s.m_lcdFieldStops.end(), 1), 1);

    Run();
    panel.textDisplays().BuildTextDisplayScreen(1);
    EXPECT_EQ(Cells(s, 12, 12), GlyphsOf(" T1=12.34Sec"));
    EXPECT_EQ(Cells(s, 24, 12), GlyphsOf("V=50.0Z     "));   // gain 10: the scaled value
    EXPECT_EQ(Cells(s, 36, 12), GlyphsOf(" C2=001234  "));
}

TEST_F(TextDisplay, TimeBasesLinkedPresetsAndColumnStops)
{
    struct Case { int base; const char* row; };
    // One preset in four time bases: the base moves or drops the decimal point and picks the unit,
    // while the digits still start in column 4.
    const Case cases[] = {{0, " T1=12.34Sec"}, {1, " T1=012.3Sec"}, {2, " T1=0012 Sec"}, {3, " T1=0012 Min"}};
    auto& timer = test::AddBlock<CTimer>(diagram, "B01");
    timer.m_nTimerNo1 = 1;
    timer.m_fPreset1 = 12.34f;
    CHMI& h = Display("H01");
    SetRow(h, 0, "\xF0T1 1");
    for (const Case& c : cases) {
        timer.m_nTimeBase1 = c.base;
        panel.textDisplays().BuildTextDisplayScreen(1);
        EXPECT_EQ(Cells(panel.state(), 0, 12), GlyphsOf(c.row)) << c.base;
        EXPECT_EQ(panel.state().m_lcdFieldStops[4], 1);
    }
    // Preset linked to analog input 1: the source while stopped, digits while running,
    // the stop one column further.
    timer.m_nTimeBase1 = 0;
    // Input 2 of the timer carries its preset. No block Ai01 is added, so the source name has to
    // come from the link itself.
    CPin pin;
    pin.m_strLabel = "B01";
    pin.PinNumber = "2";
    pin.DriverLabel = "Ai01";
    diagram.m_linkList.Append(pin);
    panel.textDisplays().BuildTextDisplayScreen(1);
    EXPECT_EQ(Cells(panel.state(), 4, 2), GlyphsOf("A1"));
    EXPECT_EQ(panel.state().m_lcdFieldStops[4], 0);
    EXPECT_EQ(panel.state().m_lcdFieldStops[5], 1);
    Run();
    panel.textDisplays().BuildTextDisplayScreen(1);
    // The digits are still the timer's own preset of 12.34, as this test sets no analog voltage.
    EXPECT_EQ(Cells(panel.state(), 4, 5), GlyphsOf("12.34"));
}

TEST_F(TextDisplay, MarkerFieldsAreStopsWhileRunning)
{
    auto& m = test::AddBlock<CMarker>(diagram, "M03");
    host.run.Of(m).m_nValue = 1;
    CHMI& h = Display("H01");
    // The first M3 has no marker byte before it and stays plain text in both states. The second is
    // a field of three cells, #M3 while stopped and "ON " while running.
    SetRow(h, 0, "M3 \xF2M3");
    SetRow(h, 1, "\xF0M3 1");
    SetRow(h, 2, "\xF2Q1");        // an unknown kind: the letters show as text
    panel.textDisplays().BuildTextDisplayScreen(1);
    EXPECT_EQ(Cells(panel.state(), 0, 12), GlyphsOf("M3 #M3      "));
    EXPECT_EQ(Cells(panel.state(), 12, 7), GlyphsOf(" M3=###"));
    EXPECT_EQ(Cells(panel.state(), 24, 3), GlyphsOf(" Q1"));
    Run();
    panel.textDisplays().BuildTextDisplayScreen(1);
    EXPECT_EQ(Cells(panel.state(), 0, 6), GlyphsOf("M3 ON "));
    EXPECT_EQ(Cells(panel.state(), 12, 7), GlyphsOf(" M3=ON "));
    EXPECT_EQ(panel.state().m_lcdFieldStops[3], 1);
    EXPECT_EQ(panel.state().m_lcdFieldStops[16], 1);
}

TEST_F(TextDisplay, AnalogFieldValues)
{
    struct Case { float volts; int gain; int offset; int plus; const char* shown; };
    // The shown value is volts times gain, plus the offset when the sign flag is 1 and minus it
    // when it is 0: 5.0 x 10 gives 50.0, and 0 x 1 - 5 gives -5.0. Four cells hold two decimals
    // below 10, one below 100 and none from there on, and 50000 is held at 9999.
    const Case cases[] = {
        {10.0f, 1, 0, 1, "10.0"}, {100.0f, 1, 0, 1, "0100"}, {1000.0f, 1, 0, 1, "1000"},
        {5.0f, 10, 0, 1, "50.0"}, {2.5f, 1, 0, 1, "2.50"},    {0.0f, 1, 5, 0, "-5.0"},
        {0.0f, 1, 50, 0, "-050"}, {0.0f, 1, 500, 0, "-000"},  {50000.0f, 1, 0, 1, "9999"},
        {250.0f, 1, 0, 1, "0250"},
    };
    for (const Case& c : cases) {
        diagram.m_fAnalog[0] = c.volts;
        diagram.m_settings.m_nAnaGain[0] = c.gain;
        diagram.m_settings.m_nAnaOffset[0] = c.offset;
        diagram.m_settings.m_nAnaOffsetSign[0] = c.plus;
        std::array<int, 4> out{};
        panel.textDisplays().ReadFieldValue("A", 1, out);
        EXPECT_EQ(std::vector<int>(out.begin(), out.end()), GlyphsOf(c.shown)) << c.volts << " x" << c.gain;
    }
}

// The scaled values next to a change of format, with inputs as the panels set them: the
// sliders and spin boxes give position x 0.01 in single precision, the knobs of the
// panel view step there with their own arithmetic (0.08 V is 0.0799999982 either way).
// Gains are whole numbers 0..999 and offsets -50..50. A value is rounded to the
// precision of its format first, so a value that rounds up to 10, 100 or 1000 shows in
// the next format with its leading digit.
TEST_F(TextDisplay, AnalogFieldFormatBoundariesWithPanelVolts)
{
    // Sets the voltage the way a user would, by single steps of the knob. Position 245 takes 2
    // unit steps, 4 tenths and 5 hundredths, so the float is a sum of steps and may differ in its
    // last bits from 245 x 0.01.
    const auto knobVolts = [&](int position) {
        // Units, tenths, hundredths: the step cell cycles 0 -> 2 -> 3 with button 0.
        diagram.m_fAnalog[0] = 0.0f;
        panel.state().m_nAnaStepCell[0] = 0;
        for (int i = 0; i < position / 100; ++i) panel.mouse().AnalogButton(0, 2);
        panel.mouse().AnalogButton(0, 0);
        for (int i = 0; i < position / 10 % 10; ++i) panel.mouse().AnalogButton(0, 2);
        panel.mouse().AnalogButton(0, 0);
        for (int i = 0; i < position % 10; ++i) panel.mouse().AnalogButton(0, 2);
        return diagram.m_fAnalog[0];
    };
    // Splits the signed offset into the size and sign flag that the settings store, with 0 counted
    // as plus. Each call sets all the inputs of the calculation, so the order of calls does not
    // matter.
    const auto shown = [&](float volts, int gain, int offset) {
        diagram.m_fAnalog[0] = volts;
        diagram.m_settings.m_nAnaGain[0] = gain;
        diagram.m_settings.m_nAnaOffset[0] = offset < 0 ? -offset : offset;
        diagram.m_settings.m_nAnaOffsetSign[0] = offset >= 0 ? 1 : 0;
        std::array<int, 4> out{};
        panel.textDisplays().ReadFieldValue("A", 1, out);
        return std::vector<int>(out.begin(), out.end());
    };
    // The scaled value in hundredths and what the field shows for it.
    struct Case { int hundredths; const char* text; };
    // 9994 is 99.94 and shows 99.9, but 9995 rounds to 100.0 and so moves to the next format,
    // 0100. With a minus sign one cell less is left for digits: -9.91 shows -9.9, and -9.95 rounds
    // to -10 and shows -010.
    const Case cases[] = {
        {999, "9.99"},      {1000, "10.0"},     {1004, "10.0"},    {1005, "10.1"},
        {9994, "99.9"},     {9995, "0100"},     {9999, "0100"},    {10000, "0100"},   {10049, "0100"},
        {10050, "0101"},    {99949, "0999"},    {99950, "1000"},   {99999, "1000"},   {100000, "1000"},
        {100049, "1000"},   {100050, "1001"},   {-991, "-9.9"},    {-995, "-010"},    {-1000, "-010"},
        {-1049, "-010"},    {-1050, "-011"},
    };
    for (const Case& c : cases) {
        int pairs = 0;
        for (const int offset : {0, 5, -5, 50, -50}) {
            // An offset unit is 100 hundredths. For 1005 with offset 5 the product is 505, which
            // gives the pairs 1 x 505, 5 x 101, 101 x 5 and 505 x 1.
            const int product = c.hundredths - offset * 100;   // gain x position
            // Gain and position are both at least 1 here, so their product cannot be zero or less.
            // The negative cases are therefore reached through offset -50 alone.
            if (product <= 0) continue;
            for (int gain = 1; gain <= 999; ++gain) {
                // Keeps whole positions up to 999, the 9.99 V that three decimal digits can give.
                if (product % gain != 0 || product / gain > 999) continue;
                const int position = product / gain;
                ++pairs;
                const float slider = static_cast<float>(position) * 0.01f;
                EXPECT_EQ(shown(slider, gain, offset), GlyphsOf(c.text))
                    << "slider " << position << " x" << gain << " offset " << offset;
                const float knob = knobVolts(position);
                EXPECT_EQ(shown(knob, gain, offset), GlyphsOf(c.text))
                    << "knob " << position << " x" << gain << " offset " << offset;
            }
        }
        // Without this, a case that no gain and position can produce would pass without a single
        // comparison.
        EXPECT_GT(pairs, 0) << c.text << ": no gain and position give " << c.hundredths;
    }
}

TEST_F(TextDisplay, FormatLcdNumber)
{
    std::array<int, 6> out{};
    // Kind 20 yields the digits of 12.34 without a point, in the first four cells. Kind 21 pads to
    // six digits.
    panel.textDisplays().FormatLcdNumber(20, 0, 0, out, 12.34);
    EXPECT_EQ(std::vector<int>(out.begin(), out.begin() + 4), GlyphsOf("1234"));
    panel.textDisplays().FormatLcdNumber(21, 0, 0, out, 1234);
    EXPECT_EQ(std::vector<int>(out.begin(), out.end()), GlyphsOf("001234"));
    // With the third argument at 1 the number is hidden behind hashes while the host is idle.
    // Monitoring alone is enough to show it.
    panel.textDisplays().FormatLcdNumber(21, 0, 1, out, 1234);
    EXPECT_EQ(std::vector<int>(out.begin(), out.end()), GlyphsOf("######"));
    host.monitoring = true;
    panel.textDisplays().FormatLcdNumber(21, 0, 1, out, 1234);
    EXPECT_EQ(std::vector<int>(out.begin(), out.end()), GlyphsOf("001234"));
}

TEST_F(TextDisplay, ChoosingAndPagingDisplays)
{
    Display("H02");
    Display("H05").m_bHidden = 1;
    Display("H09");
    auto& h3 = Display("H03");
    h3.m_bHidden = 1;
    panel.state().m_bTextDisplayMode = 1;
    panel.textDisplays().ShowTextDisplay(1, true);
    EXPECT_EQ(panel.state().m_nTextDisplay, 2);
    // Upwards from 4 the search passes H05, which is hidden, and stops at H09. Downwards from 8 it
    // passes the hidden H05 and H03 and stops at H02.
    panel.textDisplays().ShowTextDisplay(4, true);
    EXPECT_EQ(panel.state().m_nTextDisplay, 9);
    panel.textDisplays().ShowTextDisplay(8, false);
    EXPECT_EQ(panel.state().m_nTextDisplay, 2);
    panel.textDisplays().ShowTextDisplay(1, false);   // 1, then 15 downwards
    EXPECT_EQ(panel.state().m_nTextDisplay, 9);
    EXPECT_EQ(panel.state().m_bTextDisplayMode, 1);

    // The highest display whose input is on wins, hidden or not.
    host.run.Of(h3).m_nValue = 1;
    // Block 0 is H02, the first one added. With H02 and the hidden H03 both on, two displays are
    // active and 3 wins.
    host.run.Of(*diagram.m_blockList.At(0)).m_nValue = 1;
    panel.textDisplays().PickTextDisplay();
    EXPECT_EQ(panel.state().m_nActiveDisplays, 2);
    EXPECT_EQ(panel.state().m_nTextDisplay, 3);
    host.run.Of(h3).m_nValue = 0;
    panel.textDisplays().PickTextDisplay();
    EXPECT_EQ(panel.state().m_nTextDisplay, 2);

    // With no display to find, the search must end and switch the display mode off. Building a
    // display that does not exist gives a blank screen.
    Diagram empty;
    PanelMachine none(empty, host);
    none.state().m_bTextDisplayMode = 1;
    none.textDisplays().ShowTextDisplay(1, true);
    EXPECT_EQ(none.state().m_bTextDisplayMode, 0);
    none.textDisplays().BuildTextDisplayScreen(4);
    EXPECT_EQ(Cells(none.state(), 0, 48), std::vector<int>(48, Glyph::Blank));
}

TEST_F(TextDisplay, GlyphPairsAndBadSlotsRenderBlank)
{
    CHMI& h = Display("H01");
    // A pair byte takes the next byte as its slot. After FE the slot is that byte minus 5, so 05
    // is slot 0 and F0 is slot 235, which is out of range and blanks both cells. The final FF sits
    // in column 11 and has no second byte.
    SetRow(h, 0, "A\xFE\x05" "B\xFF\x03" "C\xFE\xF0" "D \xFF");   // slot 0, built-in 3, slot 235, cut pair
    panel.textDisplays().BuildTextDisplayScreen(1);
    EXPECT_EQ(Cells(panel.state(), 0, 12),
              (std::vector<int>{LcdGlyphFromChar('A'), Glyph::UserPair, 0, LcdGlyphFromChar('B'), Glyph::BuiltinPair, 3,
                                LcdGlyphFromChar('C'), Glyph::Blank, Glyph::Blank, LcdGlyphFromChar('D'), Glyph::Blank, Glyph::Blank}));
    // A phone row's bytes outside the character ranges show blank.
    SetRow(h, 1, "");
    SetRow(h, 0, "\xF3" "12\xEF");
    panel.textDisplays().BuildTextDisplayScreen(1);
    EXPECT_EQ(Cells(panel.state(), 0, 4), GlyphsOf(" 12 "));
    // The last character is read as a hex digit, so A gives 10. A label that does not parse gives
    // 0.
    EXPECT_EQ(TextDisplayNumber("H0A"), 10);
    EXPECT_EQ(TextDisplayNumber("H07"), 7);
    EXPECT_EQ(TextDisplayNumber("H0x"), 0);
    EXPECT_EQ(TextDisplayNumber(""), 0);
}

TEST_F(TextDisplay, HostileScreensRenderSafely)
{
    // A glyph may be one of these symbols or whatever the character table maps some byte to.
    // Anything else on the screen is a failure.
    std::set<int> allowed{Glyph::Blank, Glyph::Hash, Glyph::Minus, Glyph::Point, Glyph::Colon, Glyph::Equals,
                          Glyph::CounterUpper, Glyph::CounterLower, Glyph::FullBlock};
    for (int c = 0; c < 256; ++c)
        if (auto g = LcdGlyphOfCharCode(static_cast<std::uint8_t>(c))) allowed.insert(*g);
    auto& timer = test::AddBlock<CTimer>(diagram, "B01");
    timer.m_nTimerNo1 = 1;
    // Far too large for the digits of a time field, so formatting has to cope with the overflow
    // too.
    timer.m_fPreset1 = 1e12f;
    test::AddBlock<CCounter>(diagram, "B02").m_nCounterNo = 2;
    test::AddBlock<CRTC>(diagram, "B03").m_nRtcNo = 3;
    test::AddBlock<CComparator>(diagram, "B04").m_nComparatorNo = 4;
    test::AddBlock<CMarker>(diagram, "M01");
    CHMI& h = Display("H01");
    // The fixed seed gives the same bytes on each run, so a round number in a failure message can
    // be reproduced.
    std::mt19937 rng(26);
    // Bytes biased towards the markers and the letters and digits they read.
    const std::string bias = "\xF0\xF1\xF2\xF3\xFE\xFF" "TCAIXMNRGQ0123456789ABCDEF";
    for (int round = 0; round < 3000; ++round) {
        // About a third of the bytes come from the bias list. With purely random bytes, complete
        // fields would be rare.
        for (auto& b : h.m_chCells)
            b = static_cast<std::uint8_t>(rng() % 3 == 0 ? static_cast<unsigned char>(bias[rng() % bias.size()]) : rng() % 256);
        const bool running = round % 2 == 1;
        host.simulating = running;
        host.deviceRun = running;
        panel.state().m_nLcdCursor = static_cast<int>(rng() % 48);
        // Cell 50 lies past the 48 visible ones and acts as a sentinel: a build that writes too
        // far would change it.
        panel.state().m_lcd[50] = 12345;   // lines beyond the screen are left alone
        panel.textDisplays().BuildTextDisplayScreen(1);
        const PanelState& s = panel.state();
        ASSERT_EQ(s.m_lcd[50], 12345);
        for (int i = 0; i < 48; ++i) {
            const int g = s.m_lcd[static_cast<std::size_t>(i)];
            // The cell after a pair glyph holds a slot number, not a glyph, so it is checked
            // against the slot range and then skipped. The column check comes first because a pair
            // in column 11 would take its number from the next row.
            if (g == Glyph::UserPair || g == Glyph::BuiltinPair) {
                ASSERT_LT(i % 12, 11) << "pair cut at the row end, round " << round;
                const int n = s.m_lcd[static_cast<std::size_t>(i + 1)];
                ASSERT_GE(n, 0);
                ASSERT_LT(n, g == Glyph::UserPair ? 40 : BuiltinGlyphCount);
                ++i;
                continue;
            }
            ASSERT_TRUE(allowed.count(g)) << "glyph " << g << " at " << i << ", round " << round;
        }
        for (int stop : s.m_lcdFieldStops) ASSERT_TRUE(stop == 0 || stop == 1);
    }
}

} // namespace
} // namespace dorvik

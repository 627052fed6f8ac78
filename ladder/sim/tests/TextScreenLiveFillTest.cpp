/*
 * Checks how live values get into a text screen that is already rendered. A test writes rows of
 * twelve cells and block records into fresh program tables, sets the live values and calls Fill,
 * which renders the screen into the work cells and then fills them. Results are read back as the
 * text of a work row and as the pair of settings per row that names the source shown there. Two
 * tests in the middle check analog scaling and formatting without the fixture.
 */
#include "ladder/sim/TextScreenLiveFill.h"

#include "ladder/program/tests/TextScreenRows.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace selvan;
using namespace selvan::test;

namespace {

// Running digits from a script, counting the draws.
struct ScriptedDigits : RunningDigitSource {
    std::vector<int> values{3};
    int draws = 0;
    // The script starts again when it runs out, so one value can serve a whole test; it must hold
    // at least one, because the index is taken modulo its size.
    int Draw() override { return values[static_cast<std::size_t>(draws++) % values.size()]; }
};

class TextScreenLiveFill : public ::testing::Test {
protected:
    // Builds new tables, so calling it again inside a test drops the records, rows and source
    // settings written before; the live values, the panel and the digit script keep theirs.
    void SetUp() override
    {
        t = std::make_unique<ProgramTables>();
        for (auto& s : t->TextScreens) s.fill(' ');
        t->Mode.RunState = true;
        t->Mode.SimulationMode = true;
    }

    void SetRow(int r, const std::string& row, int n = 1)
    {
        ASSERT_EQ(row.size(), static_cast<std::size_t>(TextScreenColumns));
        for (int c = 0; c < TextScreenColumns; ++c)
            t->textScreen(n)[static_cast<std::size_t>(r * TextScreenColumns + c)] =
                static_cast<std::uint8_t>(row[static_cast<std::size_t>(c)]);
    }

    void Set(BlockKind kind, int n, std::vector<std::pair<int, std::uint8_t>> bytes)
    {
        for (const auto& [i, v] : bytes) t->block(kind, n)[static_cast<std::size_t>(i)] = v;
    }

    // Renders screen n into the work screen, then fills its live values.
    void Fill(int n = 1)
    {
        // Rendering again first replaces the values of the previous fill with the screen's own
        // text, so repeated calls do not build on each other.
        ASSERT_TRUE(RenderTextScreen(*t, n, work));
        FillTextScreenLiveValues(*t, n, work, live, panel, digits);
    }

    std::string WorkRow(int r) const
    {
        return std::string(work.begin() + r * TextScreenColumns, work.begin() + (r + 1) * TextScreenColumns);
    }
    int Kind(int r) const { return t->setting(Setting::TextRowSourceKind0 + r); }
    int Number(int r) const { return t->setting(Setting::TextRowSourceNumber0 + r); }

    std::unique_ptr<ProgramTables> t;
    TextScreenLiveValues live;
    TextScreenPanelView panel;
    ScriptedDigits digits;
    TextScreenCellsArray work{};
};

} // namespace

TEST_F(TextScreenLiveFill, TimerCurrentRowByTimeBaseAndLastDigit)
{
    struct Case {
        const char* what;
        int mode, timeBase, current, preset;
        bool monitor;
        const char* shown;
        int draws;
    };
    // In this table only the first case draws a digit: mode 1 at the 0.01 s base, the value above
    // zero and below the preset, not monitoring. There 1234 becomes 1233 with the scripted 3; the
    // other cases keep the true digit and count no draw.
    const Case cases[] = {
        {"0.01 s running", 1, 1, 1234, 5000, false, " T1=12.33Sec", 1},
        {"0.01 s at zero", 1, 1, 0, 5000, false, " T1=00.00Sec", 0},
        {"0.01 s at the preset", 1, 1, 1234, 1234, false, " T1=12.34Sec", 0},
        {"0.01 s in mode 2", 2, 1, 1234, 5000, false, " T1=12.34Sec", 0},
        {"0.01 s while monitoring", 1, 1, 1234, 5000, true, " T1=12.34Sec", 0},
        {"0.1 s", 1, 2, 1234, 5000, false, " T1=123.4Sec", 0},
        {"1 s", 1, 3, 1234, 5000, false, " T1=1234 Sec", 0},
        {"1 min", 1, 4, 42, 5000, false, " T1=0042 Min", 0},
        {"other time base", 1, 6, 1234, 5000, false, " T1=12      ", 0},
        {"value past four digits", 1, 3, 123456, 5000, false, " T1=9999 Sec", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own tables, or a source kind recorded by an earlier case could
        // satisfy the checks below.
        SetUp();
        Set(BlockKind::T, 1, {{1, static_cast<std::uint8_t>(c.mode << 4 | c.timeBase)}});
        live.TimerCurrent[1] = c.current;
        live.TimerPreset[1] = c.preset;
        t->Mode.MonitorMode = c.monitor;
        SetRow(0, Row(F1, "T1 1"));
        digits = ScriptedDigits{};
        Fill();
        EXPECT_EQ(WorkRow(0), c.shown);
        EXPECT_EQ(digits.draws, c.draws);
        EXPECT_EQ(Kind(0), TextRowSource::Timer);
        EXPECT_EQ(Number(0), 1);
    }
}

TEST_F(TextScreenLiveFill, RunningDigitIsDrawnOncePerTimerAndFill)
{
    Set(BlockKind::T, 1, {{1, 0x11}});
    Set(BlockKind::T, 2, {{1, 0x11}});
    live.TimerCurrent = {0, 1230, 5670};
    live.TimerPreset = {0, 9000, 9000};
    SetRow(0, Row(F1, "T1 1"));
    SetRow(1, Plain(std::string{F2, 'T', '1', '#', '#', ' ', 'a'}));
    SetRow(2, Plain(std::string{'x', 'y', 'z', F2, 'T', '2', '#', '#'}));
    // T1 takes the 4 and shows it in both of its rows, 1230 giving 12.34; T2 takes the 9, which
    // counts as 5, so 5670 gives 56.75. Three fields use two draws.
    digits.values = {4, 9};
    Fill();
    EXPECT_EQ(WorkRow(0), " T1=12.34Sec");
    EXPECT_EQ(WorkRow(1), Plain("12.34 a"));
    EXPECT_EQ(WorkRow(2), Plain("xyz56.75"));   // a draw above 5 counts as 5
    EXPECT_EQ(digits.draws, 2);
    EXPECT_EQ(Kind(1), TextRowSource::Timer);
    EXPECT_EQ(Number(2), 2);

    // The draw count runs on from the first fill. A new fill does not reuse the digits of the old
    // one, so the total rises from 2 to 4.
    digits.values = {1};
    Fill();
    EXPECT_EQ(WorkRow(0), " T1=12.31Sec");
    EXPECT_EQ(WorkRow(1), Plain("12.31 a"));
    EXPECT_EQ(digits.draws, 4);
}

TEST_F(TextScreenLiveFill, CounterRowsAndInlineFields)
{
    Set(BlockKind::C, 1, {{1, 0x10}});
    // The high nibble 8 makes C2 a frequency counter, so its rows show the ON or OFF of its state
    // and the count of 777 must not appear.
    Set(BlockKind::C, 2, {{1, 0x81}});
    live.CounterCurrent = {0, 4321, 777};
    live.CounterState[2] = 1;
    SetRow(0, Row(F1, "C1 1"));
    SetRow(1, Row(F1, "C2 1"));
    SetRow(2, Plain(std::string{'N', '=', ' ', ' ', ' ', ' ', F2, 'C', '1', '#', '#', '#'}));
    SetRow(3, Plain(std::string{'c', F2, 'C', '2', '#', '#', '#'}));
    Fill();
    EXPECT_EQ(WorkRow(0), " C1=004321  ");
    EXPECT_EQ(WorkRow(1), " C2=ON      ");
    EXPECT_EQ(WorkRow(2), "N=    004321");
    EXPECT_EQ(WorkRow(3), Plain("cON    "));
    for (int r = 0; r < 4; ++r) EXPECT_EQ(Kind(r), TextRowSource::Counter) << r;
    EXPECT_EQ(Number(3), 2);
}

TEST_F(TextScreenLiveFill, InlineFieldThatWouldNotFitIsNotFilled)
{
    live.CounterCurrent[1] = 123456;
    live.TimerCurrent[1] = 1234;
    Set(BlockKind::T, 1, {{1, 0x13}});
    Set(BlockKind::A, 1, {{2, 0x10}});
    t->setting(Setting::SimA1) = 500;
    // A field is measured from its marker: a counter needs six cells, a timer five and an analog
    // value four. Starting at columns 7, 8, 8 and 9 they would end at 13, 14, 13 and 13, past the
    // twelve cells of the row.
    const std::string rows[] = {
        std::string("1234567") + F2 + "C1##",
        std::string("12345678") + F2 + "C1#",
        std::string("12345678") + F2 + "T1#",
        std::string("123456789") + F2 + "A1",
    };
    for (const std::string& row : rows) {
        SCOPED_TRACE(row);
        SetRow(0, row);
        work.fill('?');
        Fill();
        std::string expected = row;
        for (char& c : expected)
            if (c == F2) c = '#';
        EXPECT_EQ(WorkRow(0), expected);
        EXPECT_EQ(Kind(0), TextRowSource::None);
        EXPECT_EQ(WorkRow(1), Plain(""));   // nothing spills into the next row
    }
}

TEST_F(TextScreenLiveFill, OnlyTheFirstInlineFieldsKindIsFilled)
{
    Set(BlockKind::T, 1, {{1, 0x13}});
    live.TimerCurrent[1] = 42;
    live.CounterCurrent[1] = 99;
    live.MarkerState = {0, 1, 0};
    // T1 fills its five cells with "0042 "; the counter behind it is another kind and keeps its
    // text, although it would fit.
    SetRow(0, std::string{F2, 'T', '1', '#', '#', F2, 'C', '1', '#', '#', '#', ' '});
    // Bit fields take three cells each, so four fields make up the row: M1 gives "ON ", M2 and X1
    // give OFF, and T1 is left alone. The recorded source is the first field, M1.
    SetRow(1, Plain(std::string{F2, 'M', '1', F2, 'M', '2', F2, 'X', '1', F2, 'T', '1'}));
    Fill();
    EXPECT_EQ(WorkRow(0), "0042 #C1### ");
    EXPECT_EQ(WorkRow(1), "ON OFFOFF#T1");   // the bit fields I, M and X fill together
    EXPECT_EQ(Kind(1), TextRowSource::Marker);
    EXPECT_EQ(Number(1), 1);
}

TEST_F(TextScreenLiveFill, ClockRowInBothForms)
{
    t->DeviceLanguage = 1;
    // Read in order: weekday 3, hour 7, minute tens 4 and units 5, then day 15, month 3 and year
    // 24. Mode 1 shows the weekday and time, mode 3 the date with the year first.
    live.Clock = {3, 7, 4, 5, 15, 3, 24};
    Set(BlockKind::R, 1, {{1, 0x10}});
    Set(BlockKind::R, 2, {{1, 0x30}});
    SetRow(0, Row(F1, "R1 1"));
    SetRow(1, Row(F1, "R2 1"));
    panel.BlinkPhase = true;
    Fill();
    EXPECT_EQ(WorkRow(0), " R1=ME 07:45");
    EXPECT_EQ(WorkRow(1), " R2=24.03.15");
    EXPECT_EQ(Kind(0), TextRowSource::Clock);
    EXPECT_EQ(Number(1), 2);

    panel.BlinkPhase = false;
    t->DeviceLanguage = 6;
    live.Clock.Weekday = 0;
    Fill();
    EXPECT_EQ(WorkRow(0), " R1=SU 07 45");
}

TEST_F(TextScreenLiveFill, AnalogRowShowsTheRawInput)
{
    t->setting(Setting::SimA1) = 999;
    t->setting(Setting::SimA8) = 5;
    SetRow(0, Row(F1, "A1"));
    SetRow(1, Row(F1, "A8"));
    SetRow(2, Row(F1, "A9"));
    Fill();
    EXPECT_EQ(WorkRow(0), " A1=9.99V   ");
    EXPECT_EQ(WorkRow(1), " A8=0.05V   ");
    EXPECT_EQ(WorkRow(2), " A9=#.##V   ");
    EXPECT_EQ(Kind(0), TextRowSource::Analog);
    EXPECT_EQ(Number(1), 8);
    EXPECT_EQ(Kind(2), TextRowSource::None);
}

TEST_F(TextScreenLiveFill, AnalogInlineFieldIsScaledByGainAndOffset)
{
    // A3: gain 123, offset -45: 100 x 123 - 4500 = 7800 hundredths.
    Set(BlockKind::A, 3, {{1, 0x01}, {2, 0x23}, {3, 0x10}, {4, 0x45}});
    t->setting(Setting::SimA3) = 100;
    // A2: gain 10, offset +0 (the defaults): 0.5 V x 10.
    Set(BlockKind::A, 2, {{2, 0x10}});
    t->setting(Setting::SimA2) = 50;
    // The field is four cells wide, marker included, so the V right behind it survives the fill.
    // 7800 hundredths lose one decimal to fit: 78.0.
    SetRow(0, Plain(std::string("U=") + F2 + "A3#V"));
    SetRow(1, Plain(std::string{F2, 'A', '2', '#'}));
    Fill();
    EXPECT_EQ(WorkRow(0), Plain("U=78.0V"));
    EXPECT_EQ(WorkRow(1), Plain("5.00"));
    EXPECT_EQ(Kind(0), TextRowSource::Analog);
    EXPECT_EQ(Number(0), 1);   // the monitor reads every analog input at once
}

TEST(TextScreenAnalogFormat, ScaledValues)
{
    struct Case { int x; const char* shown; };
    // Values are in hundredths and must fit four cells, so decimals go as the number grows: 1235
    // is 12.35 and rounds to 12.4. A minus sign takes one cell, so -995, or -9.95, already becomes
    // -010. Beyond the range the text stops at 9999 and -999.
    const Case cases[] = {
        {0, "0.00"}, {5, "0.05"}, {123, "1.23"}, {999, "9.99"},
        {1000, "10.0"}, {1234, "12.3"}, {1235, "12.4"}, {9994, "99.9"},
        {9995, "0100"}, {9999, "0100"},   // rounding up to 100 takes the whole-unit form
        {10000, "0100"}, {12300, "0123"}, {999900, "9999"}, {1003001, "9999"},
        {-1, "-0.0"}, {-5, "-0.1"}, {-100, "-1.0"}, {-994, "-9.9"},
        {-995, "-010"}, {-1000, "-010"}, {-4949, "-049"}, {-5000, "-050"},
        {-5001, "-050"}, {-12345, "-123"}, {-99999, "-999"}, {-166500, "-999"},
    };
    for (const Case& c : cases) {
        const auto cells = FormatScaledAnalog(c.x);
        EXPECT_EQ(std::string(cells.begin(), cells.end()), c.shown) << c.x;
    }
}

TEST(TextScreenAnalogFormat, ScaledValueOfARecord)
{
    BlockRecord scale{};
    scale[2] = 0x10;
    EXPECT_EQ(ScaledAnalogValue(scale, 123), 1230);
    // Gain 999 and offset 50 give 998001 + 5000 = 1003001, the value that the format test above
    // expects to be limited to 9999.
    scale = {0x81, 0x09, 0x99, 0x00, 0x50};
    EXPECT_EQ(ScaledAnalogValue(scale, 999), 999 * 999 + 5000);
    scale[3] = 0x10;
    EXPECT_EQ(ScaledAnalogValue(scale, 0), -5000);
}

TEST_F(TextScreenLiveFill, BitStatesAndTheMarkerBeingEdited)
{
    live.InputState[12] = 1;
    live.ExpansionInputState[1] = 0;
    live.MarkerState[3] = 0;
    live.PanelMarkerEdit[3] = 1;
    SetRow(0, Row(F1, "IC"));
    SetRow(1, Row(F1, "X1"));
    SetRow(2, Row(F1, "M3"));
    SetRow(3, Plain(std::string("M3:") + F2 + "M3"));
    Fill();
    EXPECT_EQ(WorkRow(0), " IC=ON      ");
    EXPECT_EQ(WorkRow(1), " X1=OFF     ");
    EXPECT_EQ(WorkRow(2), " M3=OFF     ");
    EXPECT_EQ(WorkRow(3), Plain("M3:OFF"));
    EXPECT_EQ(Kind(0), TextRowSource::Input);
    EXPECT_EQ(Number(0), 12);
    EXPECT_EQ(Kind(1), TextRowSource::ExpansionInput);
    EXPECT_EQ(Kind(2), TextRowSource::Marker);

    // While the marker is being changed on the panel, its field shows the working copy.
    panel = {true, 3, 3, false};
    Fill();
    EXPECT_EQ(WorkRow(3), Plain("M3:ON"));
    // The panel position is the first cell of the value: row 2 starts its value at column 4, the
    // inline field of row 3 at column 3. The field at that position shows the working copy, the
    // other one the real state.
    panel = {true, 2, 4, false};
    Fill();
    EXPECT_EQ(WorkRow(2), " M3=ON      ");
    EXPECT_EQ(WorkRow(3), Plain("M3:OFF"));
    t->Mode.RunState = false;
    Fill();
    EXPECT_EQ(WorkRow(2), " M3=OFF     ");
}

TEST_F(TextScreenLiveFill, PresetReferencesShowTheReferencedValue)
{
    // In byte 2 the high nibble names the kind, A for analog, B for timer and C for counter, and
    // the low nibble the number: 0xB2 is T2.
    Set(BlockKind::T, 1, {{1, 0x11}, {2, 0xB2}});
    Set(BlockKind::G, 1, {{2, 0xA3}});
    Set(BlockKind::C, 1, {{1, 0x10}, {2, 0xC4}});
    // For this frequency counter the bytes refer to T1 as the upper value, C4 as the other limit
    // and A1 as the gate time; row selectors 2, 3 and 1 show them.
    Set(BlockKind::C, 2, {{1, 0x81}, {2, 0xB1}, {4, 0xC4}, {8, 0xA1}});
    live.TimerCurrent = {0, 5, 12345};
    live.CounterCurrent[4] = 654321;
    t->setting(Setting::SimA3) = 456;
    SetRow(0, Row(F0, "T1 1"));
    SetRow(1, Row(F0, "G1"));
    SetRow(2, Row(F0, "C1 1"));
    SetRow(3, Row(F0, "C2 3"));
    Fill();
    EXPECT_EQ(WorkRow(0), " T1=99.99Sec");   // limited to 9999, the true last digit
    EXPECT_EQ(WorkRow(1), " G1=04.56 V ");
    EXPECT_EQ(WorkRow(2), " C1=654321  ");
    EXPECT_EQ(WorkRow(3), " C2=654321\xE3 ");
    EXPECT_EQ(digits.draws, 0);
    // The recorded source is the block referred to, not the block named in the row: the row of T1
    // records timer 2.
    const int expected[4][2] = {{TextRowSource::Timer, 2}, {TextRowSource::Analog, 3}, {TextRowSource::Counter, 4},
                                {TextRowSource::Counter, 4}};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(Kind(r), expected[r][0]) << r;
        EXPECT_EQ(Number(r), expected[r][1]) << r;
    }

    // The upper value refers to T1; the gate time is never live.
    SetRow(2, Row(F0, "C2 2"));
    SetRow(3, Row(F0, "C2 1"));
    Fill();
    EXPECT_EQ(WorkRow(2), " C2=000005\xE2 ");
    EXPECT_EQ(WorkRow(3), " C2=A1   Sec");
    EXPECT_EQ(Kind(3), TextRowSource::None);
}

TEST_F(TextScreenLiveFill, ConstantsAndEditedRowsKeepTheirRenderedText)
{
    Set(BlockKind::T, 1, {{1, 0x11}, {2, 0x12}, {3, 0x34}});
    Set(BlockKind::G, 1, {{2, 0xA9}});   // a RefByte outside the analog inputs
    live.TimerCurrent[1] = 777;
    SetRow(0, Row(F0, "T1 1"));
    SetRow(1, Row(F0, "G1"));
    SetRow(2, Row(F1, "G1"));
    SetRow(3, Row(F0, "R1 2"));
    Fill();
    EXPECT_EQ(WorkRow(0), " T1=12.34Sec");
    EXPECT_EQ(WorkRow(1), " G1=A9   V  ");
    for (int r = 0; r < 4; ++r) EXPECT_EQ(Kind(r), TextRowSource::None) << r;

    // While a row is being edited on the panel, a preset reference on it keeps what
    // the edit shows; a current row is filled all the same.
    Set(BlockKind::G, 2, {{2, 0xA1}});
    t->setting(Setting::SimA1) = 321;
    SetRow(0, Row(F1, "T1 1"));
    SetRow(1, Row(F0, "G2"));
    panel = {true, 1, 5, false};
    Fill();
    EXPECT_EQ(WorkRow(0).substr(0, 6), " T1=07");
    EXPECT_EQ(WorkRow(1), " G2=A1   V  ");
    EXPECT_EQ(Kind(1), TextRowSource::None);
    panel.EditActive = false;
    Fill();
    EXPECT_EQ(WorkRow(1), " G2=03.21 V ");
    EXPECT_EQ(Kind(1), TextRowSource::Analog);
}

TEST_F(TextScreenLiveFill, NumbersOutsideTheirKindsRangeShowNothing)
{
    live.InputState.fill(1);
    live.MarkerState.fill(1);
    const std::string rows[] = {
        Row(F1, "ID"), Row(F1, "XF"), Row(F1, "T0 1"), Row(F1, "Cg 1"),
        Plain(std::string{F2, 'I', 'D'}), Plain(std::string{F2, 'X', '0', F2, 'X', '1'}),
        Plain(std::string{F2, 'A', '9', '#'}), Plain(std::string{F2, 'M', 'G'}),
    };
    // The row with X0 and X1 also shows that a first field with a bad number stops the row: the
    // valid X1 behind it is not filled either.
    for (const std::string& row : rows) {
        SetRow(0, row);
        Fill();
        TextScreenCellsArray rendered{};
        ASSERT_TRUE(RenderTextScreen(*t, 1, rendered));
        EXPECT_TRUE(std::equal(work.begin(), work.begin() + 12, rendered.begin())) << WorkRow(0);
        EXPECT_EQ(Kind(0), TextRowSource::None) << WorkRow(0);
    }
}

TEST_F(TextScreenLiveFill, FixedFirstRowShowsPhone)
{
    SetRow(0, Row(F3, "CALL 123"));
    SetRow(1, Row(F3, "CALL 456"));
    // A leftover source kind, which the fill has to clear even though the row shows fixed text.
    t->setting(Setting::TextRowSourceKind0) = 9;
    Fill();
    EXPECT_EQ(WorkRow(0), " phone      ");
    EXPECT_EQ(WorkRow(1), " CALL 456   ");
    EXPECT_EQ(Kind(0), TextRowSource::None);
}

TEST_F(TextScreenLiveFill, ScreenNumberOutsideTheScreensChangesNothing)
{
    work.fill('w');
    // The settings are compared whole, because a refused screen number must not clear the row
    // sources either.
    const auto settings = t->SettingsTable;
    for (int n : {0, 16}) FillTextScreenLiveValues(*t, n, work, live, panel, digits);
    EXPECT_EQ(work[0], 'w');
    EXPECT_EQ(t->SettingsTable, settings);
}

TEST_F(TextScreenLiveFill, DamagedScreensFillInsideTheirRows)
{
    std::mt19937 random(5);
    // Markers, kind letters and digits come up far more often than in plain random bytes, so many
    // rows hold nearly valid fields.
    const std::uint8_t interesting[] = {F0, F1, static_cast<std::uint8_t>(F2), F3, 'T', 'C', 'R', 'G', 'A', 'I',
                                        'M', 'X', '1', '2', '3', '9', 'C', 'F', '0', ' '};
    SeededRunningDigits seeded(1);
    for (int round = 0; round < 300; ++round) {
        for (auto& kind : t->BlockParamTable)
            for (auto& rec : kind)
                for (auto& b : rec) b = static_cast<std::uint8_t>(random());
        for (auto& b : t->textScreen(1)) b = interesting[random() % std::size(interesting)];
        for (auto* a : {&live.TimerCurrent, &live.TimerPreset, &live.CounterCurrent})
            for (auto& v : *a) v = static_cast<std::int32_t>(random());
        // The weekday runs from -1 to 7 and the other parts can be far out of range, to try name
        // lookups and number widths with values no clock gives.
        live.Clock = {static_cast<int>(random() % 9) - 1, static_cast<int>(random() % 200), 77, -3, 1000, 13, 100};
        t->setting(Setting::SimA1) = static_cast<std::int32_t>(random());
        t->Mode.MonitorMode = random() % 2;
        ASSERT_TRUE(RenderTextScreen(*t, 1, work));
        FillTextScreenLiveValues(*t, 1, work, live, panel, seeded);
        for (int r = 0; r < 4; ++r) {
            const int kind = Kind(r);
            EXPECT_TRUE(kind == 0 || kind == 1 || kind == 2 || kind == 3 || kind == 4 || kind == 7 || kind == 8 ||
                        kind == 9);
        }
    }
}

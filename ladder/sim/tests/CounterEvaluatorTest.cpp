#include "BlockFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace selvan;
using selvan::test::BlockFixture;

namespace {

// One scan: three inputs, then C1's value and state.
struct Scan {
    int a;
    int b;
    int c;
    int value;
    int state;
};

// C1 with its record bytes 1..9; `coil` drives its coil.
struct CounterFixture : BlockFixture {
    CounterFixture(std::uint8_t byte1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b8, const char* coil = "I1")
    {
        drive(0, coil, "C1");
        BlockRecord& r = record(BlockKind::C, 1);
        r = {0x81, byte1, b2, b3, 'I', '2', 'I', '3', b8, 0};
    }

    int value() const { return run.Blocks.CounterCurrent[1]; }

    // Inputs a, b, c are I1, I2, I3 unless given.
    void play(const std::vector<Scan>& scans, const char* what, int ia = 1, int ib = 2, int ic = 3)
    {
        int i = 0;
        for (const Scan& s : scans) {
            ++i;
            setInput(ia, s.a != 0);
            setInput(ib, s.b != 0);
            setInput(ic, s.c != 0);
            fullScan();
            EXPECT_EQ(value(), s.value) << what << ", scan " << i;
            EXPECT_EQ(state(StateRow::C, 1), s.state) << what << ", scan " << i;
        }
    }
};

} // namespace

// Up and down counting: a = coil I1, b = direction I2 (on = down), c = reset I3.
TEST(CounterEvaluator, UpAndDownCountingAsTablesOfScans)
{
    struct Case {
        const char* what;
        std::uint8_t byte1;
        std::uint8_t b3, b8;
        std::vector<Scan> scans;
    };
    const std::vector<Case> cases = {
        {"mode 1 up, preset 3: one count per off-to-on edge, stops at the preset; after the reset the coil "
         "must be off once",
         0x10, 0x00, 0x03,
         {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {1, 0, 0, 1, 0}, {0, 0, 0, 1, 0}, {1, 0, 0, 2, 0}, {0, 0, 0, 2, 0},
          {1, 0, 0, 3, 1}, {0, 0, 0, 3, 1}, {1, 0, 0, 3, 1}, {0, 0, 1, 0, 0}, {1, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
          {1, 0, 0, 1, 0}}},
        {"the coil on at the first scan does not count", 0x10, 0x00, 0x03, {{1, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}}},
        {"mode 2 up counts past the preset", 0x20, 0x00, 0x03,
         {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 0, 0, 1, 0}, {1, 0, 0, 2, 0}, {0, 0, 0, 2, 0}, {1, 0, 0, 3, 1},
          {0, 0, 0, 3, 1}, {1, 0, 0, 4, 1}, {0, 0, 1, 0, 0}}},
        {"mode 1 down with the direction on from the start: begins at the preset, on at 0, the reset reloads",
         0x10, 0x00, 0x02,
         {{0, 1, 0, 2, 0}, {1, 1, 0, 1, 0}, {0, 1, 0, 1, 0}, {1, 1, 0, 0, 1}, {0, 1, 0, 0, 1}, {1, 1, 0, 0, 1},
          {0, 1, 1, 2, 0}}},
        {"mode 3 counts like mode 1", 0x30, 0x00, 0x02, {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 0, 0, 1, 0}, {1, 0, 0, 2, 1}}},
        {"mode 4 down like mode 2", 0x40, 0x00, 0x01, {{0, 1, 0, 1, 0}, {1, 1, 0, 0, 1}, {0, 0, 1, 0, 0}}},
        {"mode 5: up past the preset, down while on at or above it, the reset goes to 0", 0x50, 0x00, 0x02,
         {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 0, 0, 1, 0}, {1, 0, 0, 2, 1}, {0, 0, 0, 2, 1}, {1, 0, 0, 3, 1},
          {0, 1, 0, 3, 1}, {1, 1, 0, 2, 1}, {0, 1, 0, 2, 1}, {1, 1, 0, 1, 0}, {0, 1, 1, 0, 0}}},
        {"mode 5 down from 0 stays at 0, off with preset 2", 0x50, 0x00, 0x02,
         {{0, 1, 0, 0, 0}, {1, 1, 0, 0, 0}, {0, 1, 0, 0, 0}, {1, 1, 0, 0, 0}}},
        {"mode 6 down from 0 with preset 0 turns on", 0x60, 0x00, 0x00, {{0, 1, 0, 0, 0}, {1, 1, 0, 0, 1}}},
        {"mode 9 does nothing", 0x90, 0x00, 0x01, {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        CounterFixture f(c.byte1, 0x00, c.b3, c.b8);
        f.play(c.scans, c.what);
    }
}

TEST(CounterEvaluator, SixDigitPresetsAndTheTopOfTheCount)
{
    {
        CounterFixture f(0x10, 0x12, 0x34, 0x56);          // mode 1, preset 123456
        f.run.Blocks.CounterCurrent[1] = 123454;
        f.play({{0, 0, 0, 123454, 0}, {1, 0, 0, 123455, 0}, {0, 0, 0, 123455, 0}, {1, 0, 0, 123456, 1},
                {0, 0, 0, 123456, 1}, {1, 0, 0, 123456, 1}},
               "mode 1 stops at the 6-digit preset");
    }
    {
        CounterFixture f(0x20, 0x00, 0x00, 0x03);          // mode 2, preset 3
        f.run.Blocks.CounterCurrent[1] = 999998;
        f.play({{0, 0, 0, 999998, 0}, {1, 0, 0, 999999, 1}, {0, 0, 0, 999999, 1}, {1, 0, 0, 999999, 1}},
               "mode 2 holds at 999999");
    }
    {
        CounterFixture f(0x10, 0x99, 0x99, 0x99);          // down from 999999
        f.play({{0, 1, 0, 999999, 0}, {1, 1, 0, 999998, 0}}, "mode 1 down from the largest preset");
    }
}

TEST(CounterEvaluator, PresetByReferenceFollowsTheValue)
{
    CounterFixture f(0x10, 0xB4, 0x00, 0x00);              // preset = T4's value
    f.record(BlockKind::T, 4)[1] = 0;                        // T4 not in use: its value stays
    f.run.Blocks.TimerCurrent[4] = 2;
    f.play({{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 0, 0, 1, 0}, {1, 0, 0, 2, 1}}, "T4 = 2");
    f.run.Blocks.TimerCurrent[4] = 5;
    f.play({{0, 0, 0, 2, 1}, {1, 0, 0, 3, 0}}, "T4 = 5");

    CounterFixture down(0x10, 0xA1, 0x00, 0x00);           // preset = A1, down counting loads it
    down.t->setting(Setting::SimA1) = 345;
    down.play({{0, 1, 0, 345, 0}, {1, 1, 0, 344, 0}}, "A1 = 345");
}

// a = coil I4, b = high-speed input I1, c = reset I3; the input's value is 250.
TEST(CounterEvaluator, HighSpeedModeAddsTheInputValuePerRisingEdge)
{
    CounterFixture f(0x71, 0x00, 0x06, 0x00, "I4");        // input 1, preset 600
    f.t->setting(Setting::HighSpeedValue1) = 250;
    f.t->setting(Setting::HighSpeedValue2) = 7;
    f.play({{1, 0, 0, 0, 0}, {1, 1, 0, 250, 0}, {1, 1, 0, 250, 0}, {1, 0, 0, 250, 0}, {1, 1, 0, 500, 0},
            {1, 0, 0, 500, 0}, {1, 1, 0, 750, 1},
            {0, 1, 0, 0, 0},                                 // the coil off clears
            {1, 1, 0, 0, 0},                                 // the input must be seen off first
            {1, 0, 0, 0, 0}, {1, 1, 0, 250, 0},
            {1, 0, 1, 0, 0}},                                // the reset clears
           "input 1", 4, 1, 3);

    CounterFixture second(0x72, 0x00, 0x00, 0x01, "I4");   // input 2, preset 1
    second.t->setting(Setting::HighSpeedValue1) = 250;
    second.t->setting(Setting::HighSpeedValue2) = 999999;
    second.play({{1, 0, 0, 0, 0}, {1, 1, 0, 999999, 1}, {1, 0, 0, 999999, 1}, {1, 1, 0, 999999, 1}},
                "input 2 adds its own value and holds at 999999", 4, 2, 3);
}

// a = coil I4, b = input I1 worth 100; gate 1.00 s = 100 hundredths, 40 per scan.
TEST(CounterEvaluator, FrequencyModeDecidesAtTheEndOfEachGate)
{
    CounterFixture f(0x81, 0x00, 0x01, 0x01, "I4");
    BlockRecord& r = f.record(BlockKind::C, 1);
    r[2] = 0x00; r[3] = 0x01; r[6] = 0x50;                   // on threshold 150
    r[4] = 0x00; r[5] = 0x01; r[7] = 0x50;                   // off threshold 150
    r[8] = 0x01; r[9] = 0x00;                                // gate 1.00 s
    f.t->setting(Setting::HighSpeedValue1) = 100;
    f.play({{1, 1, 0, 100, 0},                               // the gate starts: elapsed 0
            {1, 0, 0, 100, 0},                               // 40
            {1, 1, 0, 200, 0},                               // 80
            {1, 0, 0, 0, 1},                                 // 120: 200 > 150, the sum starts again
            {1, 1, 0, 100, 1}, {1, 1, 0, 100, 1}, {1, 0, 0, 100, 1},
            {1, 0, 0, 0, 0},                                 // 100 is not above 150
            {0, 1, 0, 0, 0},                                 // the coil off clears; the input level is kept
            {1, 1, 0, 0, 0}},                                // an input already on adds nothing
           "H = L", 4, 1, 3);
}

TEST(CounterEvaluator, FrequencyModeComparisonOutcomes)
{
    // Each gate is four scans; its sum is 150 per rising edge of I1. Thresholds H and L
    // in BCD (bytes 2, 3, 6 and 4, 5, 7).
    struct Case {
        const char* what;
        std::uint8_t h3, h6, l5, l7;
        std::vector<int> edges;      // rising edges per gate
        std::vector<int> latch;      // state after each gate
    };
    const std::vector<Case> cases = {
        {"H = L = 150: on when more than H", 0x01, 0x50, 0x01, 0x50, {2, 1, 0, 2}, {1, 0, 0, 1}},
        {"H 250 > L 100: at or below L off, at or above H on, between holds", 0x02, 0x50, 0x01, 0x00,
         {2, 1, 0, 1, 2}, {1, 1, 0, 0, 1}},
        {"H 100 < L 200: on when more than L", 0x01, 0x00, 0x02, 0x00, {2, 1, 2, 0}, {1, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        CounterFixture f(0x81, 0x00, 0x01, 0x01, "I4");
        BlockRecord& r = f.record(BlockKind::C, 1);
        r[2] = 0x00; r[3] = c.h3; r[6] = c.h6;
        r[4] = 0x00; r[5] = c.l5; r[7] = c.l7;
        r[8] = 0x01; r[9] = 0x00;
        f.t->setting(Setting::HighSpeedValue1) = 150;
        f.setInput(4, true);
        for (std::size_t g = 0; g < c.edges.size(); ++g) {
            const int e = c.edges[g];
            const bool inputs[4] = {e >= 1, false, e >= 2, false};
            for (bool on : inputs) {
                f.setInput(1, on);
                f.fullScan();
            }
            EXPECT_EQ(f.state(StateRow::C, 1), c.latch[g]) << c.what << ", gate " << g + 1;
            EXPECT_EQ(f.value(), 0) << "the sum starts again with each gate";
        }
    }
}

TEST(CounterEvaluator, ACounterWithoutACoilReadsOff)
{
    CounterFixture f(0x10, 0x00, 0x00, 0x01);              // mode 1, preset 1
    f.play({{0, 0, 0, 0, 0}, {1, 0, 0, 1, 1}}, "counted");
    f.line(0, "I1", "--", "--", ' ', "  ");                  // the coil is deleted
    f.play({{1, 0, 0, 1, 0}}, "deleted");
    EXPECT_EQ(f.run.CoilPresence[1], 0);
}

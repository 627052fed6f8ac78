#include "BlockFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace selvan;
using selvan::test::BlockFixture;

namespace {

// One scan: the coil input I1 and the reset input I2, then T1's value and state.
struct Scan {
    int coil;
    int reset;
    int value;
    int state;
};

// T1 driven by I1, reset by I2; base 2 = 0.1 s (4 per scan) unless given.
struct TimerFixture : BlockFixture {
    TimerFixture(int mode, std::uint8_t presetHi, std::uint8_t presetLo, int base = 2)
    {
        drive(0, "I1", "T1");
        BlockRecord& r = record(BlockKind::T, 1);
        r[1] = static_cast<std::uint8_t>(mode << 4 | base);
        r[2] = presetHi;
        r[3] = presetLo;
        r[4] = 'I';
        r[5] = '2';
    }

    void play(const std::vector<Scan>& scans, const char* what)
    {
        int i = 0;
        for (const Scan& s : scans) {
            ++i;
            setInput(1, s.coil != 0);
            setInput(2, s.reset != 0);
            fullScan();
            EXPECT_EQ(value(), s.value) << what << ", scan " << i;
            EXPECT_EQ(state(StateRow::T, 1), s.state) << what << ", scan " << i;
        }
    }
    int value() const { return run.Blocks.TimerCurrent[1]; }
};

} // namespace

TEST(TimerEvaluator, EachModeAsATableOfScans)
{
    struct Case {
        const char* what;
        int mode;
        std::uint8_t hi, lo;
        std::vector<Scan> scans;
    };
    const std::vector<Case> cases = {
        {"1 on-delay, preset 1.0 s: the first scan takes the base, the value stops at the preset", 1, 0x00, 0x10,
         {{1, 0, 0, 0}, {1, 0, 4, 0}, {1, 0, 8, 0}, {1, 0, 10, 1}, {1, 0, 10, 1}, {0, 0, 0, 0}, {1, 0, 0, 0}}},
        {"1 on-delay, preset 0: on at the first scan", 1, 0x00, 0x00, {{0, 0, 0, 0}, {1, 0, 0, 1}}},
        {"2 accumulating: holds while off, the reset clears", 2, 0x00, 0x10,
         {{1, 0, 0, 0}, {1, 0, 4, 0}, {0, 0, 4, 0}, {1, 0, 4, 0}, {1, 0, 8, 0}, {1, 0, 10, 1}, {0, 0, 10, 1},
          {0, 1, 0, 0}, {1, 1, 0, 0}}},
        {"3 off-delay: on with the coil, off the preset after it went off", 3, 0x00, 0x08,
         {{1, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 4, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"3 off-delay: a new power-on restarts the delay; the reset clears", 3, 0x00, 0x08,
         {{1, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 4, 1}, {1, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 4, 1}, {0, 1, 0, 0},
          {0, 0, 0, 0}}},
        {"4 pulse after the coil goes off", 4, 0x00, 0x08,
         {{1, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 4, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"5 flicker while on; power-off clears", 5, 0x00, 0x08,
         {{1, 0, 0, 1}, {1, 0, 4, 1}, {1, 0, 0, 0}, {1, 0, 4, 0}, {1, 0, 0, 1}, {0, 0, 0, 0}, {1, 0, 0, 1}}},
        {"6 flicker goes on after power-off until the reset", 6, 0x00, 0x08,
         {{1, 0, 0, 1}, {1, 0, 4, 1}, {0, 0, 0, 0}, {0, 0, 4, 0}, {0, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 0, 0}}},
        {"mode 0: the block is not in use", 0, 0x00, 0x08, {{1, 0, 0, 0}, {1, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        TimerFixture f(c.mode, c.hi, c.lo);
        f.play(c.scans, c.what);
    }
}

TEST(TimerEvaluator, EveryTimeBaseAdvancesByItsOwnCounter)
{
    // base, then the value after each of three scans; seconds and minutes are counted by
    // the hub's own timers, here two seconds and one minute per scan.
    struct Case { int base; int values[3]; };
    const Case cases[] = {
        {1, {0, 40, 80}},      // 0.01 s: 40 per 400 ms scan
        {2, {0, 4, 8}},        // 0.1 s
        {3, {0, 2, 4}},        // 1 s
        {4, {0, 1, 2}},        // 1 min
        {0, {0, 0, 0}},        // no base: nothing advances
        {5, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        TimerFixture f(1, 0x99, 0x99, c.base);
        f.editor.SimSeconds = 100;
        f.editor.SimMinutes = 7;
        f.setInput(1, true);
        for (int v : c.values) {
            f.fullScan();
            EXPECT_EQ(f.value(), v) << "base " << c.base;
            f.editor.SimSeconds += 2;
            f.editor.SimMinutes += 1;
        }
    }
}

TEST(TimerEvaluator, FirstSimulationAfterStartLosesNoSecondOrMinute)
{
    // A fresh editor state, as in the first simulation after the program starts: a
    // 1 s timer with preset 2 is on after two second ticks, a 1 min timer with
    // preset 1 after one minute tick.
    struct Case { int base; std::uint8_t presetLo; int ticksNeeded; };
    for (const Case c : {Case{3, 0x02, 2}, Case{4, 0x01, 1}}) {
        TimerFixture f(1, 0x00, c.presetLo, c.base);
        f.setInput(1, true);
        f.fullScan();
        for (int k = 1; k <= c.ticksNeeded; ++k) {
            EXPECT_EQ(f.state(StateRow::T, 1), 0) << "base " << c.base << " before tick " << k;
            ++(c.base == 3 ? f.editor.SimSeconds : f.editor.SimMinutes);
            f.fullScan();
        }
        EXPECT_EQ(f.state(StateRow::T, 1), 1) << "base " << c.base;
    }
}

TEST(TimerEvaluator, HundredthsBaseAcrossTheSignChangeOfTheTickCounter)
{
    TimerFixture f(1, 0x01, 0x00, 1);                          // 1.00 s at 0.01 s
    f.editor.SimTicks = 53687090;                              // 40 x ticks passes 2^31 at the second scan
    f.play({{1, 0, 0, 0}, {1, 0, 40, 0}, {1, 0, 80, 0}, {1, 0, 100, 1}}, "0.01 s over the wrap");
    EXPECT_LT(f.editor.SimHundredths, 0);
}

TEST(TimerEvaluator, PairedTimersAlternateWhileTheCoilIsOn)
{
    // T1 on for 0.8 s, then off while T2 times 0.4 s; T2's state is on for one scan.
    BlockFixture f;
    f.drive(0, "I1", "T1");
    BlockRecord& t1 = f.record(BlockKind::T, 1);
    t1 = {0x81, 0x72, 0x00, 0x08, 'T', '2'};
    BlockRecord& t2 = f.record(BlockKind::T, 2);
    t2 = {0x82, 0x72, 0x00, 0x04, 'T', '2'};                 // as the parameter editor writes the partner
    struct Row { int coil; int v1, s1, v2, s2; };
    const Row rows[] = {
        {1, 0, 1, 0, 0}, {1, 4, 1, 0, 0}, {1, 8, 0, 0, 0}, {1, 8, 0, 4, 1},
        {1, 0, 0, 0, 0}, {1, 0, 1, 0, 0}, {1, 4, 1, 0, 0}, {0, 0, 0, 0, 0},
    };
    int i = 0;
    for (const Row& r : rows) {
        ++i;
        f.setInput(1, r.coil != 0);
        f.fullScan();
        EXPECT_EQ(f.run.Blocks.TimerCurrent[1], r.v1) << "scan " << i;
        EXPECT_EQ(f.state(StateRow::T, 1), r.s1) << "scan " << i;
        EXPECT_EQ(f.run.Blocks.TimerCurrent[2], r.v2) << "scan " << i;
        EXPECT_EQ(f.state(StateRow::T, 2), r.s2) << "scan " << i;
    }
    EXPECT_EQ(f.run.Blocks.TimerPreset[2], 4) << "the partner resolves its own preset";
}

TEST(TimerEvaluator, PairedModeWithoutAValidPartnerDoesNothing)
{
    struct Case { const char* what; int n; char partner; };
    const Case cases[] = {
        {"T15 has no successor", 15, 'F'},
        {"bytes 4-5 name another timer", 1, '3'},
        {"bytes 4-5 name the timer itself", 1, '1'},
    };
    for (const Case& c : cases) {
        BlockFixture f;
        const std::string coil = std::string("T") + numberCharacter(c.n);
        f.drive(0, "I1", coil.c_str());
        f.record(BlockKind::T, c.n) = {static_cast<std::uint8_t>(0x80 | c.n), 0x72, 0x00, 0x04, 'T',
                                       static_cast<std::uint8_t>(c.partner)};
        f.setInput(1, true);
        for (int scan = 0; scan < 4; ++scan) f.fullScan();
        EXPECT_EQ(f.state(StateRow::T, c.n), 0) << c.what;
        EXPECT_EQ(f.run.Blocks.TimerCurrent[static_cast<std::size_t>(c.n)], 0) << c.what;
        EXPECT_EQ(f.run.Blocks.TimerPreset[static_cast<std::size_t>(c.n)], 4) << c.what;
    }
}

TEST(TimerEvaluator, PresetFromAReferenceFollowsTheValueAndIsCappedAt9999)
{
    struct Case { std::uint8_t ref; int live; int preset; };
    const Case cases[] = {
        {0xC3, 7, 7},          // counter C3
        {0xC3, 12345, 9999},   // a counter value above 9999 is used as 9999
        {0xB2, 250, 250},      // timer T2
        {0xA3, 999, 999},      // analog input A3
        {0xA9, 500, 0},        // no analog input 9
        {0xD1, 500, 0},        // no such kind
    };
    for (const Case& c : cases) {
        TimerFixture f(1, c.ref, 0x00);
        f.record(BlockKind::C, 3)[1] = 0;                      // C3 and T2 not in use: their values stay
        f.record(BlockKind::T, 2)[1] = 0;
        f.run.Blocks.CounterCurrent[3] = c.live;
        f.run.Blocks.TimerCurrent[2] = c.live;
        f.t->setting(Setting::SimA3) = c.live;
        f.fullScan();
        EXPECT_EQ(f.run.Blocks.TimerPreset[1], c.preset) << std::hex << int(c.ref);
    }
    TimerFixture f(1, 0xC3, 0x00);
    f.record(BlockKind::C, 3)[1] = 0;
    f.setInput(1, true);
    f.run.Blocks.CounterCurrent[3] = 100;
    f.fullScan();
    f.run.Blocks.CounterCurrent[3] = 4;
    f.fullScan();
    EXPECT_EQ(f.run.Blocks.TimerPreset[1], 4) << "resolved again at every scan";
    EXPECT_EQ(f.state(StateRow::T, 1), 1);
}

TEST(TimerEvaluator, ScanIndexOutsideTheTimersDoesNothing)
{
    for (int n : {0, 16, -1, 1000}) {
        BlockFixture f;
        f.run.Blocks.TimerCurrent.fill(3);
        f.evaluate(Setting::ScanIndexT, n, &ScanSteps::SimEvalTimer);
        for (auto v : f.run.Blocks.TimerCurrent) EXPECT_EQ(v, 3) << n;
    }
}

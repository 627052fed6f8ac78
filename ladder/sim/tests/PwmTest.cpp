/*
 * Checks the simulated P1 output scan by scan against times worked out by hand. The fixture wires
 * I1 to the coil and writes the selector operands; a test then stores period and width in the
 * parameter bytes, sets the inputs and runs whole scans. A scan advances time by 400 ms and the
 * first one with the coil on counts as 0, so scan n reads (n - 1) * 400 until the period wraps.
 */
#include "BlockFixture.h"

#include <gtest/gtest.h>

using namespace selvan;
using selvan::test::BlockFixture;

namespace {

// P1 driven by I1; selectors I2, I3, I4.
struct PwmFixture : BlockFixture {
    PwmFixture()
    {
        drive(0, "I1", "P1");
        const std::uint8_t selectors[6] = {'I', '2', 'I', '3', 'I', '4'};
        for (int i = 0; i < 6; ++i) t->PwmParams[static_cast<std::size_t>(50 + i)] = selectors[i];
    }

    // Step k (1..8): period and width in ms, five digits each.
    void step(int k, int period, int width)
    {
        // Six bytes per step from index 2: step 1 fills 2 to 7 and step 8 fills 44 to 49, ending
        // just before the selectors at 50.
        auto* p = &t->PwmParams[static_cast<std::size_t>(2 + 6 * (k - 1))];
        auto put = [](std::uint8_t* at, int v) {
            // 12000 is stored as 01 20 00: the leading digit alone, then two digits packed in each
            // byte.
            at[0] = static_cast<std::uint8_t>(v / 10000);
            at[1] = static_cast<std::uint8_t>((v / 1000 % 10) << 4 | (v / 100 % 10));
            at[2] = static_cast<std::uint8_t>((v / 10 % 10) << 4 | (v % 10));
        };
        put(p, period);
        put(p + 3, width);
    }

    void selectors(int s1, int s2, int s3)
    {
        setInput(2, s1 != 0);
        setInput(3, s2 != 0);
        setInput(4, s3 != 0);
    }

    int elapsed() const { return t->setting(Setting::PwmElapsed); }
    int phase() const { return t->setting(Setting::PwmPhase); }
    int pattern() const { return t->setting(Setting::PwmPattern); }
    int output() { return state(StateRow::P, 1); }
};

} // namespace

TEST(Pwm, OutputAndElapsedTimeOverSixScans)
{
    PwmFixture f;
    f.step(1, 2000, 1000);
    f.setInput(1, true);
    struct Row { int elapsed, phase, output; };
    // The output is on while elapsed is below the width, and phase follows elapsed just for that
    // time. The sixth scan would reach 2000, the full period, and so reads 0 again.
    const Row rows[] = {{0, 0, 1}, {400, 400, 1}, {800, 800, 1}, {1200, 0, 0}, {1600, 0, 0}, {0, 0, 1}};
    int i = 0;
    for (const Row& r : rows) {
        ++i;
        f.fullScan();
        EXPECT_EQ(f.elapsed(), r.elapsed) << "scan " << i;
        EXPECT_EQ(f.phase(), r.phase) << "scan " << i;
        EXPECT_EQ(f.output(), r.output) << "scan " << i;
        EXPECT_EQ(f.pattern(), 1);
    }

    f.setInput(1, false);
    f.fullScan();
    EXPECT_EQ(f.output(), 0);
    EXPECT_EQ(f.elapsed() + f.phase() + f.pattern() + f.t->setting(Setting::PwmLastMs), 0) << "coil off clears";
}

TEST(Pwm, TheSelectorsChooseThePatternAndAChangeRestartsThePeriod)
{
    struct Case { int s1, s2, s3, pattern; };
    const Case cases[] = {
        {0, 0, 0, 1}, {1, 0, 0, 2}, {0, 1, 0, 3}, {1, 1, 0, 4},
        {0, 0, 1, 5}, {1, 0, 1, 6}, {0, 1, 1, 7}, {1, 1, 1, 8},
    };
    for (const Case& c : cases) {
        PwmFixture f;
        // The pattern is 1 + s1 + 2 * s2 + 4 * s3, so {1, 0, 1} gives 6. Reading a wrong step
        // would find width 0 and leave the output off.
        for (int k = 1; k <= 8; ++k) f.step(k, 2000, k == c.pattern ? 1000 : 0);
        f.setInput(1, true);
        f.selectors(c.s1, c.s2, c.s3);
        f.fullScan();
        EXPECT_EQ(f.pattern(), c.pattern);
        EXPECT_EQ(f.output(), 1) << "the chosen step's width, not another's 0, pattern " << c.pattern;
    }

    PwmFixture f;
    f.step(1, 2000, 1000);
    f.step(2, 3000, 2000);
    f.setInput(1, true);
    for (int i = 0; i < 4; ++i) f.fullScan();
    EXPECT_EQ(f.elapsed(), 1200);
    EXPECT_EQ(f.output(), 0);
    // Without a restart the next scan would read 1600, which is also on under width 2000, so the
    // elapsed check is the one that proves the restart.
    f.selectors(1, 0, 0);
    f.fullScan();
    EXPECT_EQ(f.pattern(), 2);
    EXPECT_EQ(f.elapsed(), 0) << "the new pattern starts its period";
    EXPECT_EQ(f.output(), 1);
    f.fullScan();
    EXPECT_EQ(f.elapsed(), 400);
}

TEST(Pwm, FiveDigitTimesAndAZeroWidth)
{
    PwmFixture f;
    f.step(1, 12000, 11000);
    f.setInput(1, true);
    // Scan 28 reads 27 * 400 = 10800, still below the width of 11000. The next one passes it.
    for (int i = 0; i < 28; ++i) f.fullScan();
    EXPECT_EQ(f.elapsed(), 10800);
    EXPECT_EQ(f.output(), 1);
    f.fullScan();
    EXPECT_EQ(f.elapsed(), 11200);
    EXPECT_EQ(f.output(), 0);

    PwmFixture zero;
    zero.step(1, 2000, 0);
    zero.setInput(1, true);
    for (int i = 0; i < 3; ++i) {
        zero.fullScan();
        EXPECT_EQ(zero.output(), 0);
    }
}

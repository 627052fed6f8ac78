/*
 * Runs one comparator block, G1, against fixed analog, timer and counter values and checks the
 * state and the reference it resolves. The fixture writes the record, the coil and the operand
 * values. Its evaluate() then runs the comparator step once and returns G1's state, and
 * reference() reads the setting filled by that same step, so it must be called after evaluate().
 */
#include "BlockFixture.h"

#include <gtest/gtest.h>

using namespace selvan;
using selvan::test::BlockFixture;

namespace {

// G1 with its coil on: mode, reference bytes, Ax and Ay as number and kind.
struct ComparatorFixture : BlockFixture {
    ComparatorFixture(int mode, std::uint8_t ref2, std::uint8_t ref3, const char* ax, const char* ay)
    {
        // Bytes 4 and 5 take the operand numbers and bytes 6 and 7 their letters, so "A1" is split
        // into '1' in byte 4 and 'A' in byte 6.
        record(BlockKind::G, 1) = {0x81, static_cast<std::uint8_t>(mode << 4), ref2, ref3,
                                   static_cast<std::uint8_t>(ax[1]), static_cast<std::uint8_t>(ay[1]),
                                   static_cast<std::uint8_t>(ax[0]), static_cast<std::uint8_t>(ay[0]), 0, 0};
        run.Blocks.ComparatorCoilWord[1] = 1;
        // A1..A8 = 505, 500, 300, 4, 5, 6, 7, 8; T1 = 10, T2 = 9999; C1 = 10, C2 = 12345.
        const int analog[8] = {Setting::SimA1, Setting::SimA2, Setting::SimA3, Setting::SimA4,
                               Setting::SimA5, Setting::SimA6, Setting::SimA7, Setting::SimA8};
        const int values[8] = {505, 500, 300, 4, 5, 6, 7, 8};
        for (int i = 0; i < 8; ++i) t->setting(analog[i]) = values[i];
        run.Blocks.TimerCurrent[1] = 10;
        run.Blocks.TimerCurrent[2] = 9999;
        run.Blocks.CounterCurrent[1] = 10;
        run.Blocks.CounterCurrent[2] = 12345;
    }

    int evaluate()
    {
        // The qualified name is needed because this evaluate() hides the one in BlockFixture.
        BlockFixture::evaluate(Setting::ScanIndexG, 1, &ScanSteps::SimEvalComparator);
        return state(StateRow::G, 1);
    }
    int reference() const { return t->setting(Setting::ComparatorReference0 + 1); }
};

} // namespace

TEST(Comparator, ModesAgainstConstantAndReferencedValues)
{
    struct Case {
        const char* what;
        int mode;
        std::uint8_t ref2, ref3;
        const char* ax;
        const char* ay;
        int reference;
        int state;
    };
    // Reference bytes are BCD digits, 0x50 0x05 giving 5005, unless the high digit is A, B or C:
    // 0xA4 is A4 = 4, 0xB1 is T1 = 10.
    const Case cases[] = {
        {"1: A1 505 within 5 of A2 500", 1, 0x00, 0x05, "A1", "A2", 5, 1},
        {"1: not within 4", 1, 0x00, 0x04, "A1", "A2", 4, 0},
        {"1: A2 500 within 5 of A1 505, from below", 1, 0x00, 0x05, "A2", "A1", 5, 1},
        {"1: reference from A4 = 4", 1, 0xA4, 0x00, "A1", "A2", 4, 0},
        {"1: reference from A5 = 5", 1, 0xA5, 0x00, "A1", "A2", 5, 1},
        {"2: T1 10 <= C1 10", 2, 0x00, 0x00, "T1", "C1", 0, 1},
        {"2: A1 505 <= A2 500 fails", 2, 0x00, 0x00, "A1", "A2", 0, 0},
        {"3: A1 >= A2", 3, 0x00, 0x00, "A1", "A2", 0, 1},
        {"3: C1 10 >= T2 9999 fails", 3, 0x00, 0x00, "C1", "T2", 0, 0},
        {"4: A3 300 <= 3.00", 4, 0x03, 0x00, "A3", "A2", 300, 1},
        {"4: A3 300 <= 2.99 fails", 4, 0x02, 0x99, "A3", "A2", 299, 0},
        {"5: T2 9999 >= reference C2 12345 used as 9999", 5, 0xC2, 0x00, "T2", "A1", 9999, 1},
        {"5: A1 505 >= reference T1 10", 5, 0xB1, 0x00, "A1", "A2", 10, 1},
        {"5: C1 10 >= 50.05 fails", 5, 0x50, 0x05, "C1", "A1", 5005, 0},
        {"an analog number outside 1..8 reads A1 for Ax, A2 for Ay", 2, 0x00, 0x00, "A9", "A0", 0, 0},
        {"a timer number that is no timer reads 0", 4, 0x00, 0x00, "Tz", "A1", 0, 1},
    };
    for (const Case& c : cases) {
        ComparatorFixture f(c.mode, c.ref2, c.ref3, c.ax, c.ay);
        EXPECT_EQ(f.evaluate(), c.state) << c.what;
        EXPECT_EQ(f.reference(), c.reference) << c.what;
    }
}

TEST(Comparator, CoilOffReadsOffButTheReferenceIsResolved)
{
    ComparatorFixture f(5, 0xC2, 0x00, "A1", "A2");
    // Starts on, so the 0 expected below must be written by the evaluation.
    f.state(StateRow::G, 1) = 1;
    f.run.Blocks.ComparatorCoilWord[1] = 0;
    EXPECT_EQ(f.evaluate(), 0);
    EXPECT_EQ(f.reference(), 9999);

    ComparatorFixture other(6, 0x00, 0x00, "A1", "A2");     // no such mode: the state stays
    other.state(StateRow::G, 1) = 1;
    EXPECT_EQ(other.evaluate(), 1);
}

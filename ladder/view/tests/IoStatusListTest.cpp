/*
 * Checks the texts that CountUsedOperands builds from the program tables and the run-time state.
 * PaintFixture supplies both; a test places contacts and coils in it, counts, and compares rows of
 * the list with strings made by marks. While the program is stopped a row marks the operands that
 * the cells name, and once simulateRunning has been called it marks the operands that are on. The
 * one-shot and free-cell totals come back as text in the same list.
 */
#include "PaintFixture.h"

#include "ladder/view/IoStatusList.h"

#include <gtest/gtest.h>

using namespace selvan;
using selvan::test::PaintFixture;

namespace {

std::string row(const IoStatusList& list, StatusRow r) { return list.states[static_cast<std::size_t>(r)]; }

// Two blanks, then '*' at the given numbers among `count` marks.
std::string marks(int count, std::initializer_list<int> on, std::string tail = "")
{
    // Number n sits at index n + 1, as two blanks lead and numbering starts at 1. marks(15, {3})
    // is 17 characters long with '*' at index 4; a number of 0 would overwrite the second leading
    // blank.
    std::string s = "  " + std::string(static_cast<std::size_t>(count), ' ');
    for (int n : on) s[static_cast<std::size_t>(n + 1)] = '*';
    return s + tail;
}

} // namespace

TEST(IoStatusList, MarksTheOperandsAProgramUses)
{
    PaintFixture f;
    f.contact(0, 0, "I1");
    f.coil(0, CoilPlain, "Q1");
    IoStatusList list = CountUsedOperands(*f.t, f.run);
    EXPECT_EQ(row(list, StatusRow::I), marks(15, {1}));
    EXPECT_EQ(row(list, StatusRow::Q), marks(8, {1}, "  "));
    for (StatusRow r : {StatusRow::X, StatusRow::Y, StatusRow::M, StatusRow::T, StatusRow::C, StatusRow::R,
                        StatusRow::G, StatusRow::H, StatusRow::L})
        EXPECT_EQ(row(list, r), marks(15, {})) << static_cast<int>(r);
    EXPECT_EQ(list.oneShot, "0  ");

    // Normally closed contacts count for their kind; coils of every block kind too.
    f.contact(1, 0, "x3");
    // The character after the letter is a hexadecimal digit, so "mF" marks M15 and "HC" below
    // marks H12.
    f.contact(1, 1, "mF");
    f.coil(1, CoilSet, "HC");
    f.coil(2, CoilPlain, "P1");
    f.coil(3, CoilPlain, "L8");
    list = CountUsedOperands(*f.t, f.run);
    EXPECT_EQ(row(list, StatusRow::X), marks(15, {3}));
    EXPECT_EQ(row(list, StatusRow::M), marks(15, {15}));
    EXPECT_EQ(row(list, StatusRow::H), marks(15, {12}));
    EXPECT_EQ(row(list, StatusRow::L), marks(15, {8}));
    // P1 is marked at the end of the Q row, one blank after the eight outputs.
    EXPECT_EQ(row(list, StatusRow::Q), marks(8, {1}, " *"));
}

TEST(IoStatusList, APairedTimerUsesItsPartnerExceptT15)
{
    PaintFixture f;
    f.coil(0, CoilPulse, "T3");
    f.coil(1, CoilPulse, "TF");
    f.coil(2, CoilPulse, "M5");                  // a toggling marker has no partner
    const IoStatusList list = CountUsedOperands(*f.t, f.run);
    // T3 brings in T4 as its partner. TF is T15, the last number in the row, so it marks itself
    // alone.
    EXPECT_EQ(row(list, StatusRow::T), marks(15, {3, 4, 15}));
    EXPECT_EQ(row(list, StatusRow::M), marks(15, {5}));
}

TEST(IoStatusList, CountsOneShotsAndFreeCells)
{
    PaintFixture f;
    EXPECT_EQ(CountUsedOperands(*f.t, f.run).freeCount, "800");

    f.contact(0, 0, "D ");
    f.contact(0, 1, "--");
    f.contact(0, 2, "d ");
    f.contact(5, 1, "D ");
    f.contact(9, 2, "I2");
    f.coil(0, CoilPlain, "Q1");
    f.coil(9, CoilPlain, "M1");
    const IoStatusList list = CountUsedOperands(*f.t, f.run);
    EXPECT_EQ(list.oneShot, "3  ");
    // Five contacts and two coils are occupied, "--" among them: 800 - 7 = 793.
    EXPECT_EQ(list.freeCount, "793");
}

TEST(IoStatusList, WhileRunningMarksTheStatesThatAreOn)
{
    PaintFixture f;
    f.contact(0, 0, "I1");                       // used, but off: blank
    f.coil(0, CoilPlain, "Q2");
    f.simulateRunning();
    f.state(StateRow::I, 12) = 1;
    f.state(StateRow::Q, 2) = 1;
    f.state(StateRow::P, 1) = 1;
    f.state(StateRow::T, 15) = 1;
    f.state(StateRow::Y, 1) = 1;
    f.run.Blocks.TextCoilWord[4] = 1;
    f.run.Blocks.TextCoilWord[5] = 0x81;         // on, but with the evaluator's memory bit
    f.run.Blocks.LinkCoilWord[3] = 1;            // data link L3 on
    const IoStatusList list = CountUsedOperands(*f.t, f.run);
    EXPECT_TRUE(list.running);
    EXPECT_EQ(row(list, StatusRow::I), marks(12, {12}));
    EXPECT_EQ(row(list, StatusRow::Q), marks(8, {2}, " *"));
    EXPECT_EQ(row(list, StatusRow::Y), marks(12, {1}));
    EXPECT_EQ(row(list, StatusRow::T), marks(15, {15}));
    // Text 5 leaves no mark: its word 0x81 has the low bit set but is not equal to 1.
    EXPECT_EQ(row(list, StatusRow::H), marks(15, {4}));
    EXPECT_EQ(row(list, StatusRow::L), marks(8, {3}));
}

TEST(IoStatusList, NumbersThatNameNoOperandAreNotCounted)
{
    PaintFixture f;
    f.contact(0, 0, "I0");
    // The second byte has the value 1, which is not the digit '1', so M1 stays unmarked.
    f.contact(0, 1, "M\x01");
    f.contact(0, 2, "X?");
    f.coil(0, CoilPulse, "T\xff");
    f.coil(1, CoilPlain, "ZZ");
    f.contact(2, 0, "IF");                       // beyond I12, but a stored number: counted
    const IoStatusList list = CountUsedOperands(*f.t, f.run);
    EXPECT_EQ(row(list, StatusRow::I), marks(15, {15}));
    EXPECT_EQ(row(list, StatusRow::M), marks(15, {}));
    EXPECT_EQ(row(list, StatusRow::X), marks(15, {}));
    EXPECT_EQ(row(list, StatusRow::T), marks(15, {}));
    // The four contacts and two coils count as occupied even where they name no operand: 800 - 6 =
    // 794.
    EXPECT_EQ(list.freeCount, "794") << "every non-blank cell is occupied";
}

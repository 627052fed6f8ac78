/*
 * Runs the rung solver on small hand-drawn ladder programs and checks junction power, element
 * states and block coil words after a scan. A test draws lines through the fixture, writes input
 * states straight into the state table, calls scan and reads the run tables. Contacts pass power
 * from left to right over three cells, vertical links spread it between lines, and coils act in
 * line order. Several tests scan repeatedly, because edges, latches and counter arming depend on
 * what the previous scan left behind. Block evaluation is not part of these scans, so a timer or
 * counter coil shows up as a coil word and not as elapsed time or a count.
 */
#include "SolverFixture.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace selvan;
using selvan::test::SolverFixture;

namespace {

// Which lines of a 4-line group are powered once power has spread through the joined
// pairs: computed as a transitive closure, independently of the solver's table.
std::uint8_t closureReference(int flagsOrMask)
{
    const int mask = flagsOrMask & 0x0F;
    bool joined[3] = {(flagsOrMask & 0x40) != 0, (flagsOrMask & 0x20) != 0, (flagsOrMask & 0x10) != 0};
    bool on[4];
    for (int i = 0; i < 4; ++i) on[i] = (mask & (8 >> i)) != 0;
    for (bool changed = true; changed;) {
        changed = false;
        for (int j = 0; j < 3; ++j) {
            if (joined[j] && on[j] != on[j + 1]) {
                on[j] = on[j + 1] = true;
                changed = true;
            }
        }
    }
    std::uint8_t r = 0;
    for (int i = 0; i < 4; ++i)
        if (on[i]) r = static_cast<std::uint8_t>(r | (8 >> i));
    return r;
}

} // namespace

TEST(RungSolver, MergeTableIsTheClosureOfEveryInput)
{
    // Three join flags and four line bits make 128 inputs, so the table is compared in full. The
    // two checks after the loop pin the result outside that range to 0.
    for (int i = 0; i < 128; ++i) EXPECT_EQ(SimMergeVerticalLinks(i), closureReference(i)) << "input " << i;
    EXPECT_EQ(SimMergeVerticalLinks(128), 0);
    EXPECT_EQ(SimMergeVerticalLinks(-1), 0);
}

TEST(RungSolver, EmptyProgramPowersNothing)
{
    SolverFixture f;
    f.state(StateRow::Q, 1) = 1;
    f.scan();
    for (int line = 0; line < LadderLineCount; ++line)
        for (int cell = 0; cell < 3; ++cell) EXPECT_FALSE(f.powered(line, cell));
    EXPECT_EQ(f.state(StateRow::Q, 1), 1) << "no coil, no change";
}

TEST(RungSolver, SeriesContactsAndTheirPowerFlow)
{
    struct Case { int i1, i2, i3; bool p1, p2, p3; };
    // Power stops at the first open contact: {1, 0, 1} powers the first junction alone, and the
    // closed I3 behind the gap gets nothing to pass on.
    const Case cases[] = {
        {0, 0, 0, false, false, false}, {1, 0, 0, true, false, false}, {1, 1, 0, true, true, false},
        {1, 1, 1, true, true, true},    {0, 1, 1, false, false, false}, {1, 0, 1, true, false, false},
    };
    for (const Case& k : cases) {
        SolverFixture f;
        f.line(9, "I1", "I2", "I3", CoilPlain, "Q1");
        f.state(StateRow::I, 1) = static_cast<std::uint8_t>(k.i1);
        f.state(StateRow::I, 2) = static_cast<std::uint8_t>(k.i2);
        f.state(StateRow::I, 3) = static_cast<std::uint8_t>(k.i3);
        f.scan();
        EXPECT_EQ(f.powered(9, 0), k.p1);
        EXPECT_EQ(f.powered(9, 1), k.p2);
        EXPECT_EQ(f.powered(9, 2), k.p3);
        EXPECT_EQ(f.state(StateRow::Q, 1), k.p3 ? 1 : 0) << k.i1 << k.i2 << k.i3;
    }
}

TEST(RungSolver, InvertedContactAndEveryOperandKind)
{
    struct Case { const char* op; StateRow row; int number; std::uint8_t state; bool power; };
    // The number character runs from 1 to 9 and then A for 10 up to F for 15, within the limit of
    // the operand kind. QA fails although Q8 is on, so a number above the limit is not pulled down
    // to it. A normal contact needs state 1 exactly and an inverted one state 0, so state 2 passes
    // through neither. P1 and H1 are not accepted as contacts.
    const Case cases[] = {
        {"i1", StateRow::I, 1, 0, true},  {"i1", StateRow::I, 1, 1, false}, {"I1", StateRow::I, 1, 1, true},
        {"QA", StateRow::Q, 8, 1, false}, {"Q8", StateRow::Q, 8, 1, true},  {"q8", StateRow::Q, 8, 0, true},
        {"MF", StateRow::M, 15, 1, true}, {"RF", StateRow::R, 15, 1, true}, {"CF", StateRow::C, 15, 1, true},
        {"TF", StateRow::T, 15, 1, true}, {"GF", StateRow::G, 15, 1, true}, {"XC", StateRow::X, 12, 1, true},
        {"yC", StateRow::Y, 12, 1, false}, {"I1", StateRow::I, 1, 2, false}, {"i1", StateRow::I, 1, 2, false},
        {"P1", StateRow::P, 1, 1, false}, {"H1", StateRow::I, 1, 1, false},
    };
    for (const Case& k : cases) {
        SolverFixture f;
        f.line(0, k.op, "--", "--", CoilPlain, "M1");
        f.state(k.row, k.number) = k.state;
        f.scan();
        EXPECT_EQ(f.powered(0, 0), k.power) << k.op << " state " << int(k.state);
        EXPECT_EQ(f.state(StateRow::M, 1) == 1, k.power) << k.op;
    }
}

TEST(RungSolver, BadNumberCharacterPassesNoPowerAndItsCoilDoesNothing)
{
    SolverFixture f;
    const char* bad[] = {"I0", "i0", "IG", "iD", "Q9", "q9", "Ia", "X\xff", "MZ"};
    for (int l = 0; l < 9; ++l) f.line(l, bad[l], "--", "--", CoilPlain, "M1");
    // These lines are powered right up to the coil, so what stops a write is the operand alone: a
    // number out of range, or the lowercase q, which a coil does not accept.
    f.line(20, "--", "--", "--", CoilPlain, "Q9");
    f.line(21, "--", "--", "--", CoilPlain, "T0");
    f.line(22, "--", "--", "--", CoilPlain, "HG");
    f.line(23, "--", "--", "--", CoilPlain, "q1");
    f.line(24, "--", "--", "--", CoilPlain, "L9");
    f.line(25, "--", "--", "--", CoilPlain, "P2");
    f.state(StateRow::I, 1) = 1;
    // Copied after I1 is set, so the comparison shows just what the scan itself changes.
    const ElementStateTable before = f.run.ElementStates;
    f.scan();
    for (int l = 0; l < 9; ++l) EXPECT_FALSE(f.powered(l, 0)) << bad[l];
    EXPECT_TRUE(f.powered(20, 2));
    EXPECT_EQ(f.run.ElementStates, before) << "no state written";
    EXPECT_EQ(f.run.Blocks.TimerCoilWord[0], 0);
    EXPECT_EQ(f.run.ActiveTextScreen, 0);
    EXPECT_EQ(f.run.Blocks.LinkCoilWord, BlockIntArray{});
    EXPECT_EQ(f.run.Blocks.PwmCoilWord, 0);
}

TEST(RungSolver, LinkWithinAGroupJoinsBothLines)
{
    // The link sits after the first contact. Trying both sources shows that power goes up as well
    // as down through it.
    for (int source : {0, 1}) {
        SolverFixture f;
        f.line(0, "I1", "--", "--", CoilPlain, "Q1");
        f.line(1, "I2", "--", "--", CoilPlain, "Q2");
        f.link(1, 0);
        f.state(StateRow::I, source + 1) = 1;
        f.scan();
        EXPECT_EQ(f.state(StateRow::Q, 1), 1) << "source line " << source;
        EXPECT_EQ(f.state(StateRow::Q, 2), 1) << "source line " << source;
    }
}

TEST(RungSolver, LinkAcrossAGroupBorderCarriesPowerBothWays)
{
    // Line 3 is the last line of group 0, line 4 the first of group 1; the link on
    // line 4 joins them after the first contact column.
    struct Case { const char* what; int powered; int expectQ1, expectQ2; };
    const Case cases[] = {
        {"down: from line 3 into line 4", 3, 1, 1},
        {"up: from line 4 into line 3", 4, 1, 1},
        {"neither", -1, 0, 0},
    };
    for (const Case& k : cases) {
        SolverFixture f;
        // A blank first cell passes no power, so the unpowered line can get its power through the
        // link alone. The third case shows that the link is no source by itself.
        f.line(3, k.powered == 3 ? "--" : "  ", "--", "--", CoilPlain, "Q1");
        f.line(4, k.powered == 4 ? "--" : "  ", "--", "--", CoilPlain, "Q2");
        f.link(4, 0);
        f.scan();
        EXPECT_EQ(f.state(StateRow::Q, 1), k.expectQ1) << k.what;
        EXPECT_EQ(f.state(StateRow::Q, 2), k.expectQ2) << k.what;
        EXPECT_EQ(f.powered(3, 0), k.expectQ1 == 1) << k.what;
        EXPECT_EQ(f.powered(4, 0), k.expectQ2 == 1) << k.what;
    }
}

TEST(RungSolver, LinkChainOverSeveralGroupsInOneColumn)
{
    // Power enters at line 10 and reaches line 2 upward and line 17 downward through
    // links on every line between them.
    SolverFixture f;
    for (int l = 2; l <= 17; ++l) {
        f.line(l, l == 10 ? "--" : "  ", "--", "--", CoilPlain, "M1");
        f.grid(l, CoilColumn + 2) = static_cast<std::uint8_t>(l < 10 ? '1' + (l - 2) : 'A' + (l - 10) % 6);
        if (l > 2) f.link(l, 1);
    }
    f.scan();
    for (int l = 2; l <= 17; ++l) EXPECT_TRUE(f.powered(l, 1)) << "line " << l;
    EXPECT_FALSE(f.powered(1, 1));
    EXPECT_FALSE(f.powered(18, 1));
}

TEST(RungSolver, SetThenResetInLaterLinesLastOneDecides)
{
    SolverFixture f;
    f.line(5, "I1", "--", "--", CoilSet, "Q1");
    f.line(7, "I2", "--", "--", CoilReset, "Q1");
    struct Step { int i1, i2, q1; };
    const Step steps[] = {{0, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 1, 0}, {0, 0, 0}, {1, 1, 0}, {1, 0, 1}};
    int n = 0;
    for (const Step& s : steps) {
        f.state(StateRow::I, 1) = static_cast<std::uint8_t>(s.i1);
        f.state(StateRow::I, 2) = static_cast<std::uint8_t>(s.i2);
        f.scan();
        EXPECT_EQ(f.state(StateRow::Q, 1), s.q1) << "scan " << n++;
    }
}

TEST(RungSolver, PulseCoilTogglesOnRisingEdgesOnly)
{
    for (const char* op : {"Q3", "M3", "Y3"}) {
        SolverFixture f;
        f.line(0, "I1", "--", "--", CoilPulse, op);
        const StateRow row = op[0] == 'Q' ? StateRow::Q : op[0] == 'M' ? StateRow::M : StateRow::Y;
        // The input rises at scans 1, 4 and 7, which turns the output on, off and on again.
        // Holding the input at scan 2 or dropping it at scan 3 changes nothing.
        const int input[] = {0, 1, 1, 0, 1, 0, 0, 1};
        const int output[] = {0, 1, 1, 1, 0, 0, 0, 1};
        for (int i = 0; i < 8; ++i) {
            f.state(StateRow::I, 1) = static_cast<std::uint8_t>(input[i]);
            f.scan();
            EXPECT_EQ(f.state(row, 3), output[i]) << op << " scan " << i;
        }
    }
}

TEST(RungSolver, OneShotContactsPassForExactlyOneScan)
{
    SolverFixture f;
    f.line(0, "I1", "D-", "--", CoilPlain, "Q1");
    f.line(1, "I1", "d-", "--", CoilPlain, "Q2");
    f.line(2, "D-", "--", "--", CoilPlain, "Q3");   // a one-shot in the first column passes nothing
    f.line(3, "I1", "--", "D-", CoilPlain, "Q4");
    // Starting with the input on separates a real rise from a contact that was on from the
    // beginning. The fall at scan 1 still counts, because scan 0 saw the power on.
    const int input[] = {1, 0, 1, 1, 1, 0, 0, 1};
    const int rising[] = {0, 0, 1, 0, 0, 0, 0, 1};   // already on at the first scan: no pulse
    const int falling[] = {0, 1, 0, 0, 0, 1, 0, 0};
    for (int i = 0; i < 8; ++i) {
        f.state(StateRow::I, 1) = static_cast<std::uint8_t>(input[i]);
        f.scan();
        EXPECT_EQ(f.state(StateRow::Q, 1), rising[i]) << "D, scan " << i;
        EXPECT_EQ(f.state(StateRow::Q, 2), falling[i]) << "d, scan " << i;
        EXPECT_EQ(f.state(StateRow::Q, 3), 0) << "scan " << i;
        EXPECT_EQ(f.state(StateRow::Q, 4), rising[i]) << "D in column 3, scan " << i;
        // The falling pulse appears behind the d cell while the junction before it is already off,
        // so power here does not come from the left.
        EXPECT_EQ(f.powered(1, 1), falling[i] == 1) << "the falling pulse shows as power";
    }
}

TEST(RungSolver, BlockCoilWordsKeepTheirMemoryBits)
{
    SolverFixture f;
    f.line(0, "I1", "--", "--", CoilPlain, "T2");
    f.line(1, "I1", "--", "--", CoilSet, "T3");      // a timer takes only plain and 'P' coils
    f.line(2, "I1", "--", "--", CoilReset, "C4");
    f.line(3, "I1", "--", "--", CoilPlain, "R5");
    f.line(4, "I1", "--", "--", CoilPlain, "G6");
    f.line(5, "I1", "--", "--", CoilPlain, "P1");
    f.line(6, "I1", "--", "--", CoilPlain, "L8");
    f.line(7, "I1", "--", "--", CoilPulse, "T7");
    auto& b = f.run.Blocks;
    // Set beforehand to show that the solver changes just the power bit: 0x80 becomes 0x81 with
    // power, and returns to 0x80 without it.
    b.TimerCoilWord[2] = CoilMemoryBit;
    b.CounterCoilWord[4] = CoilMemoryBit | CoilPowerBit;
    f.state(StateRow::I, 1) = 1;
    f.scan();
    EXPECT_EQ(b.TimerCoilWord[2], 0x81);
    // T3 stays 0 although its line is powered, whereas the pulse coil on T7 below does write its
    // word.
    EXPECT_EQ(b.TimerCoilWord[3], 0);
    EXPECT_EQ(b.TimerCoilWord[7], 1);
    EXPECT_EQ(b.CounterCoilWord[4], 0x81);
    EXPECT_EQ(b.ClockCoilWord[5], 1);
    EXPECT_EQ(b.ComparatorCoilWord[6], 1);
    EXPECT_EQ(b.PwmCoilWord, 1);
    EXPECT_EQ(b.LinkCoilWord[8], 1);
    EXPECT_EQ(f.run.CounterArmed[4], 0);

    f.state(StateRow::I, 1) = 0;
    f.scan();
    EXPECT_EQ(b.TimerCoilWord[2], 0x80);
    EXPECT_EQ(b.CounterCoilWord[4], 0x80);
    // Arming needs a scan with the coil present but unpowered. The powered scan before it left
    // CounterArmed at 0.
    EXPECT_EQ(f.run.CounterArmed[4], 1) << "an unpowered counter coil arms the counter";
    EXPECT_EQ(b.PwmCoilWord, 0);
}

TEST(RungSolver, HighestTextDisplayWinsAndTheNextRequestedReturns)
{
    SolverFixture f;
    // Each image is filled with its own letter, D for screen 3 and H for screen 7, so the first
    // byte of the active image tells which screen was copied.
    for (int n = 1; n <= TextScreenCount; ++n) f.t->TextScreenImage[static_cast<std::size_t>(n - 1)].fill(static_cast<std::uint8_t>('A' + n));
    f.line(0, "I3", "--", "--", CoilPlain, "H3");
    f.line(1, "I7", "--", "--", CoilPlain, "H7");
    f.state(StateRow::I, 3) = 1;
    f.state(StateRow::I, 7) = 1;
    f.scan();
    // The second scan starts with screen 7 already active and runs the H3 line again, which must
    // not take the display back.
    f.scan();
    EXPECT_EQ(f.run.ActiveTextScreen, 7);
    EXPECT_EQ(f.run.ActiveTextImage[0], 'A' + 7);
    EXPECT_EQ(f.run.Blocks.TextCoilWord[3], 0);
    f.state(StateRow::I, 7) = 0;
    f.scan();
    EXPECT_EQ(f.run.ActiveTextScreen, 3) << "H3 is still requested";
    EXPECT_EQ(f.run.ActiveTextImage[0], 'A' + 3);
    EXPECT_EQ(f.run.Blocks.TextCoilWord[3], 1);
    EXPECT_EQ(f.run.Blocks.TextRequest[7], 0);
}

TEST(RungSolver, CounterWithoutACoilReadsOff)
{
    SolverFixture f;
    f.line(0, "I1", "--", "--", CoilPlain, "C2");
    f.state(StateRow::C, 2) = 1;
    f.state(StateRow::C, 3) = 1;
    f.scan();
    // C2 keeps its state although I1 is off, because having a coil is enough here. C3 has none and
    // is cleared.
    EXPECT_EQ(f.state(StateRow::C, 2), 1);
    EXPECT_EQ(f.state(StateRow::C, 3), 0);
    EXPECT_EQ(f.run.CoilPresence[2], 1);
    // Blanking the line takes the coil away. The next scan must notice this, so coil presence
    // cannot be carried over from the scan before.
    f.line(0, "  ", "  ", "  ", ' ', "  ");
    f.scan();
    EXPECT_EQ(f.state(StateRow::C, 2), 0) << "its coil was deleted";
}

TEST(RungSolver, MonitoringComputesPowerAndLeavesEveryCoilAlone)
{
    SolverFixture f;
    f.t->Mode.MonitorMode = true;
    f.line(0, "I1", "--", "--", CoilPlain, "Q1");
    f.line(1, "I1", "--", "--", CoilPlain, "T1");
    f.line(2, "i1", "--", "--", CoilPlain, "M1");
    f.state(StateRow::I, 1) = 1;
    f.state(StateRow::Q, 1) = 0;       // as the relay reported it
    f.state(StateRow::M, 1) = 1;
    f.state(StateRow::C, 5) = 1;
    f.scan();
    EXPECT_TRUE(f.powered(0, 2));
    EXPECT_FALSE(f.powered(2, 2));
    EXPECT_EQ(f.state(StateRow::Q, 1), 0);
    EXPECT_EQ(f.state(StateRow::M, 1), 1);
    EXPECT_EQ(f.run.Blocks.TimerCoilWord[1], 0);
    EXPECT_EQ(f.state(StateRow::C, 5), 1) << "undriven counters are not cleared while monitoring";
}

TEST(RungSolver, GarbageGridAndStatesRunClean)
{
    // The fixed seed repeats the same sequence on each run, so a failing round can be reproduced.
    std::mt19937 random(20240607u);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 40; ++round) {
        SolverFixture f;
        for (auto& b : f.t->LadderGrid) b = static_cast<std::uint8_t>(byte(random));
        for (auto& row : f.run.ElementStates)
            for (auto& s : row) s = static_cast<std::uint8_t>(byte(random));
        for (auto* plane : {&f.run.OneShotMemoryPlane, &f.run.OneShotRisePlane, &f.run.OneShotFallPlane})
            for (auto& b : *plane) b = static_cast<std::uint8_t>(byte(random));
        // Rounds 3, 7, 11 and so on run in monitor mode, which makes 10 of the 40.
        f.t->Mode.MonitorMode = round % 4 == 3;
        // Later scans start from the tables the earlier ones wrote, so garbage also passes through
        // the edge memory.
        for (int s = 0; s < 5; ++s) {
            auto c = f.ctx();
            SimSolveRungs(c);
        }
        for (int line = 0; line < LadderLineCount; ++line)
            for (int cell = 0; cell < 3; ++cell) {
                const auto p = f.run.PowerFlowPlane[static_cast<std::size_t>(ProgramTables::cellOffset(line, JunctionColumn[cell]))];
                // Whatever the input bytes were, a junction must end as 0 or 1, since other code
                // reads it as a flag.
                EXPECT_LE(p, 1);
            }
        EXPECT_GE(f.run.ActiveTextScreen, 0);
        EXPECT_LE(f.run.ActiveTextScreen, 15);
    }
}

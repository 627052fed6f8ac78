#include "diagram/editor/SplitBlocks.h"
#include "diagram/sim/tests/SimFixture.h"

#include <vector>

namespace dorvik::test {
namespace {

// Input sources of a truth-table row: -1 unlinked, 0 linked to a Low block, 1 to High.
struct LogicRow {
    int type;
    std::vector<int> inputs;
    int expected;
};

class LogicTruthTable : public ::testing::TestWithParam<LogicRow> {};

TEST_P(LogicTruthTable, FirstScanGivesTheRuleWithUnlinkedDefaults)
{
    const LogicRow& row = GetParam();
    SimFixture f;
    f.Add(14, "High01");
    f.Add(15, "Low01");
    f.Add(row.type, "B01");
    for (std::size_t i = 0; i < row.inputs.size(); ++i)
        if (row.inputs[i] >= 0) f.Link(row.inputs[i] ? "High01" : "Low01", "B01", static_cast<int>(i) + 1);
    f.Start();
    f.Scan();
    EXPECT_EQ(f.Value("B01"), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, LogicTruthTable,
    ::testing::Values(
        // AND: unlinked inputs count as on.
        LogicRow{24, {-1, -1, -1}, 1}, LogicRow{24, {1, -1, -1}, 1}, LogicRow{24, {0, -1, -1}, 0},
        LogicRow{24, {1, 1, 1}, 1}, LogicRow{24, {1, 0, 1}, 0},
        // NAND.
        LogicRow{26, {-1, -1, -1}, 0}, LogicRow{26, {0, -1, -1}, 1}, LogicRow{26, {1, 1, 1}, 0},
        // OR and NOR: unlinked inputs count as off.
        LogicRow{28, {-1, -1, -1}, 0}, LogicRow{28, {-1, 1, -1}, 1}, LogicRow{28, {0, 0, 0}, 0},
        LogicRow{29, {-1, -1, -1}, 1}, LogicRow{29, {0, 1, -1}, 0}, LogicRow{29, {0, 0, 0}, 1},
        // XOR.
        LogicRow{30, {-1, -1}, 0}, LogicRow{30, {1, 0}, 1}, LogicRow{30, {1, 1}, 0}, LogicRow{30, {-1, 1}, 1},
        // NOT: without input 0.
        LogicRow{31, {-1}, 0}, LogicRow{31, {0}, 1}, LogicRow{31, {1}, 0},
        // Set/reset: reset wins; neither keeps the previous state.
        LogicRow{17, {1, 1}, 0}, LogicRow{17, {1, -1}, 1}, LogicRow{17, {-1, -1}, 0},
        // Constants and an output without input.
        LogicRow{14, {}, 1}, LogicRow{15, {}, 0}, LogicRow{5, {-1}, 0}, LogicRow{5, {1}, 1},
        // Edges in the first scan: the edge AND is primed, the pulse and rising edge are not.
        LogicRow{25, {1, 1, 1}, 0}, LogicRow{25, {-1, -1, -1}, 0}, LogicRow{27, {-1, -1, -1}, 0},
        LogicRow{16, {1}, 1}, LogicRow{18, {1}, 1}, LogicRow{19, {1}, 0}));

// A pulse block, a set/reset block and an edge AND fed from one input.
class Sequences : public ::testing::Test, public SimFixture {
protected:
    void SetUp() override
    {
        Add(2, "I01");
        Add(2, "I02");
        Add(16, "B01");
        Add(17, "B02");
        Add(25, "B03");
        Link("I01", "B01", 1);
        Link("I01", "B02", 1);
        Link("I02", "B02", 2);
        Link("I01", "B03", 1);
        Start();
    }
    std::vector<int> Run(const std::string& block, const std::vector<int>& i1, const std::vector<int>& i2 = {})
    {
        std::vector<int> out;
        for (std::size_t k = 0; k < i1.size(); ++k) {
            SetInput("I01", i1[k]);
            SetInput("I02", k < i2.size() ? i2[k] : 0);
            Scan();
            out.push_back(Value(block));
        }
        return out;
    }
};

TEST_F(Sequences, PulseTogglesOnEveryRisingEdge)
{
    EXPECT_EQ(Run("B01", {0, 1, 1, 0, 1, 0, 0, 1}), (std::vector<int>{0, 1, 1, 1, 0, 0, 0, 1}));
}

TEST_F(Sequences, SetResetHoldsUntilResetAndResetWins)
{
    EXPECT_EQ(Run("B02", {1, 0, 0, 1, 0}, {0, 0, 1, 1, 0}), (std::vector<int>{1, 1, 0, 0, 0}));
}

TEST_F(Sequences, EdgeAndGivesOnePulsePerRisingEdgeAfterPriming)
{
    // An input on at the start gives no pulse; the next rising edge does, for one scan.
    EXPECT_EQ(Run("B03", {1, 1, 0, 1, 1}), (std::vector<int>{0, 0, 0, 1, 0}));
}

TEST(Evaluation, ShiftRegisterLightsOutputsInTurnAndWraps)
{
    SimFixture f;
    f.Add(2, "I01");
    f.Add(2, "I02");
    f.Add(12, "S01");
    for (int k = 1; k <= 8; ++k) f.Add(5, "Q0" + std::to_string(k));
    f.Link("I01", "S01", 1);
    f.Link("I02", "S01", 2);
    f.Start();
    f.SetInput("I01", 1);
    std::vector<int> lit;
    for (int scan = 1; scan <= 19; ++scan) {
        f.SetInput("I02", scan % 2 == 0 ? 1 : 0);
        f.Scan();
        if (scan >= 3 && scan % 2 == 1) {
            int on = 0, count = 0;
            for (int k = 1; k <= 8; ++k)
                if (f.sim.m_io.Q[static_cast<std::size_t>(k)]) on = k, ++count;
            EXPECT_EQ(count, 1);
            lit.push_back(on);
        }
    }
    EXPECT_EQ(lit, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 1, 2}));
    // Enable off: back to the first step, the outputs keep their last state.
    f.SetInput("I01", 0);
    f.Scan(2);
    EXPECT_EQ(f.sim.m_nShiftStep, 1);
    EXPECT_EQ(f.Value("Q02"), 1);
}

TEST(Evaluation, MarkersSeeEarlierMarkersOfTheSameScanAndLaterOnesOfThePrevious)
{
    SimFixture f;
    f.Add(2, "I01");
    f.Add(8, "M02");
    f.Add(8, "M01");
    f.Add(28, "B01");
    f.Add(28, "B02");
    f.Link("I01", "B01", 1);
    f.Link("M02", "B01", 2);
    f.Link("B01", "M01", 1);
    f.Link("M01", "B02", 1);
    f.Link("B02", "M02", 1);
    f.Start();
    f.SetInput("I01", 1);
    f.Scan();
    // M01 first (ascending number), then M02 reads M01 of this scan.
    EXPECT_EQ(f.Value("M01"), 1);
    EXPECT_EQ(f.Value("M02"), 1);
    EXPECT_EQ(f.sim.m_io.M[1], 1);
    f.SetInput("I01", 0);
    f.Scan();
    // The loop through the markers holds itself on.
    EXPECT_EQ(f.Value("M01"), 1);
}

TEST(Evaluation, LoopsAndDanglingLinksEndWithoutCrashOrHang)
{
    SimFixture f;
    f.Add(2, "I01");
    f.Add(24, "B01");
    f.Add(28, "B02");
    f.Add(28, "B03");
    f.Add(24, "B04");
    f.Add(5, "Q01");
    f.Add(5, "Q02");
    // B01 and B02 feed each other; B03 feeds itself.
    f.Link("I01", "B01", 1);
    f.Link("B02", "B01", 2);
    f.Link("B01", "B02", 1);
    f.Link("B03", "B03", 1);
    f.Link("B01", "Q01", 1);
    f.Link("B03", "Q02", 1);
    // B04's first input names a block the diagram lacks: it counts as unlinked (on).
    CPin* in = f.FindPin("B04", PinInput, "1");
    in->m_bConnected = 1;
    in->DriverLabel = "B99";
    in->m_nDriverPin = 999;
    CWire dangling;
    dangling.m_strFrom = "B98";
    dangling.m_nStartPin = 998;
    f.diagram.m_wireList.Append(dangling);
    f.Start();
    f.SetInput("I01", 1);
    f.Scan(3);
    EXPECT_EQ(f.Value("B04"), 1);
    EXPECT_EQ(f.WireValue(f.diagram.m_wireList.Count() - 1), 0);
    EXPECT_EQ(f.sim.EvaluateBlock("B99"), 0.0f);
    EXPECT_EQ(f.sim.GetValueInput("B04", 1, 4), -1);
    // The loop settles: B01 = I01 AND B02, B02 = B01 of the previous pass.
    EXPECT_EQ(f.Value("Q02"), 0);
    EXPECT_EQ(f.sim.m_io.Q[1], f.Value("B01"));
}

TEST(Evaluation, WiresShowStatesButNotNumbers)
{
    SimFixture f;
    auto& ai = f.Add<CAinput>(3, "Ai01");
    ai.m_fValue = 5.0f;
    f.Add(14, "High01");
    auto& c = f.Add<CCounter>(21, "B01", 1);
    c.m_nPreset = 0;
    f.Add(28, "B02");
    f.Add(28, "B03");
    f.Add(28, "B04");
    f.Link("Ai01", "B02", 1);
    f.Link("High01", "B03", 1);
    f.Link("B01", "B04", 1, "1");
    f.Start();
    f.Scan();
    EXPECT_EQ(f.WireValue(0), 0); // analog source
    EXPECT_EQ(f.WireValue(1), 1); // a state
    EXPECT_EQ(f.WireValue(2), 0); // the counter's value output
    // A logic block reads an analog input as whole volts.
    EXPECT_EQ(f.Value("B02"), 1);
    ai.m_fValue = 0.5f;
    f.Scan();
    EXPECT_EQ(f.Value("B02"), 0);
}

TEST(Evaluation, AWireLeavingASplitPairShowsTheWireThatFeedsThePair)
{
    SimFixture f;
    auto& ai = f.Add<CAinput>(3, "Ai01");
    ai.m_fValue = 5.0f;
    f.Add(2, "I01");
    f.Add(14, "High01");
    f.Add<CCounter>(21, "B01", 1);
    for (const char* target : {"B02", "B03", "B04", "B05"}) f.Add(28, target);
    f.Link("Ai01", "B02", 1);
    f.Link("I01", "B03", 1);
    f.Link("High01", "B04", 1);
    f.Link("B01", "B05", 1, "1");
    const auto wireOf = [&f](const std::string CWire::*end, const std::string& label) {
        for (std::size_t w = 0; w < f.diagram.m_wireList.Count(); ++w)
            if (f.diagram.m_wireList.At(static_cast<std::ptrdiff_t>(w))->*end == label) return w;
        ADD_FAILURE() << "no wire at " << label;
        return std::size_t{0};
    };
    // Every wire cut into a split pair by the editor.
    for (const char* target : {"B02", "B03", "B04", "B05"})
        ASSERT_TRUE(editor::SplitWire(f.diagram, static_cast<int>(wireOf(&CWire::m_strTo, target))));
    struct Row {
        const char* source;
        const char* target;
        int shown; // what both wires show with I01 on
    };
    const Row rows[] = {{"Ai01", "B02", 0}, {"I01", "B03", 1}, {"High01", "B04", 1}, {"B01", "B05", 0}};
    f.Start();
    f.SetInput("I01", 1);
    f.Scan();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.source);
        EXPECT_EQ(f.WireValue(wireOf(&CWire::m_strFrom, row.source)), row.shown);
        EXPECT_EQ(f.WireValue(wireOf(&CWire::m_strTo, row.target)), row.shown);
    }
    f.SetInput("I01", 0);
    f.Scan();
    EXPECT_EQ(f.WireValue(wireOf(&CWire::m_strTo, "B03")), 0);
}

TEST(Evaluation, ValueInputsGiveNumbersInTheirSourcesUnits)
{
    SimFixture f;
    auto& c = f.Add<CCounter>(21, "B01", 1);
    auto& t = f.Add<CTimer>(20, "B02", 0);
    auto& ai = f.Add<CAinput>(3, "Ai01");
    auto& t2 = f.Add<CTimer>(20, "B03", 0);
    auto& cmp = f.Add<CComparator>(23, "B04", 0);
    auto& c2 = f.Add<CCounter>(21, "B05", 0);
    f.Link("B01", "B02", 2, "1");  // counter value -> timer preset
    f.Link("Ai01", "B04", 4);      // analog -> comparator reference
    f.Link("B03", "B05", 4, "1");  // timer value -> counter preset
    t.m_nTimeBase1 = 1;
    t2.m_nTimeBase1 = 1;
    ai.m_fValue = 1.23f;
    f.RunOf(c).m_nCount = 12345;
    f.Start();
    EXPECT_EQ(f.sim.GetValueInput("B02", 2, 4), 9999);
    EXPECT_EQ(f.sim.GetValueInput("B02", 2, 6), 12345);
    f.RunOf(c).m_nCount = 25;
    f.RunOf(t2).m_nTicks1 = 15;
    f.RunOf(t2).m_fRunPreset1 = 9.0f;
    t2.m_fPreset1 = 9.0f;
    f.Scan();
    // 25 units of 0.1 s; 1.23 V in hundredths; the timer's 1.5 s in tenths.
    EXPECT_FLOAT_EQ(t.m_fPreset1, 2.5f);
    EXPECT_NEAR(cmp.m_fReference, 1.23f, 1e-5);
    f.RunOf(c).m_nCount = 25; // its first evaluation started the count afresh
    f.Scan();
    EXPECT_EQ(c2.m_nPreset, 15);
    f.sim.OnSimulation();
    EXPECT_FLOAT_EQ(t.m_fPreset1, 2.5f); // kept after the stop
}

// Every scan starts from the working copies of the blocks' words: the frequency, the
// PWM setting and the shift register's outputs as they are, a gate counter's time and
// limits from their value links. A two-time timer gives its second current value on
// its second output; the stop clears a gate counter's elapsed time.
TEST(Evaluation, EachScanTakesTheWorkingWordsOfTheParameterisedBlocks)
{
    SimFixture f;
    auto& hs = f.Add<CHSInput>(4, "HS-I01");
    hs.m_nFrequency = 300;
    auto& pwm = f.Add<CPWM>(11, "P01");
    pwm.m_nSetting = 5;
    auto& shift = f.Add<CShift>(12, "S01");
    shift.m_nOutputKind = 1;
    shift.m_nOutputs = 4;
    auto& source = f.Add<CCounter>(21, "B01", 1);
    auto& gate = f.Add<CCounter>(21, "B02", 7);
    auto& pair = f.Add<CTimer>(20, "B03", 6);
    f.Add<CCounter>(21, "B04", 0);
    for (int pin : {3, 4, 5}) f.Link("B01", "B02", pin, "1");
    f.Link("B03", "B04", 4, "2");
    pair.m_nTimeBase2 = 1;
    f.Start();
    f.RunOf(source).m_nCount = 25;
    f.Scan();
    EXPECT_EQ(f.RunOf(hs).m_nFrequencyCopy, 300);
    EXPECT_EQ(f.RunOf(pwm).m_nWorkSetting, 5);
    EXPECT_EQ(f.RunOf(shift).m_nWorkOutputKind, 1);
    EXPECT_EQ(f.RunOf(shift).m_nWorkOutputs, 4);
    EXPECT_FLOAT_EQ(f.RunOf(gate).m_fRunFixedTime, 0.25f);
    EXPECT_EQ(f.RunOf(gate).m_nRunUpper, 25);
    EXPECT_EQ(f.RunOf(gate).m_nRunLower, 25);
    f.RunOf(pair).m_fCurrent2 = 1.5f;
    EXPECT_EQ(f.sim.GetValueInput("B04", 4, 6), 15); // tenths of a second
    f.RunOf(gate).m_fCurFixedTime = 1.0f;
    f.sim.OnSimulation();
    EXPECT_EQ(f.RunOf(gate).m_fCurFixedTime, 0.0f);
}

TEST(Evaluation, WorkingParametersFollowAPresetLinkedOutsideTheScan)
{
    SimFixture f;
    auto& c = f.Add<CCounter>(21, "B01", 1);
    auto& t = f.Add<CTimer>(20, "B02", 0);
    f.Start();
    f.Scan();
    // The panel links the preset without a wire and without changing any count.
    CPin* out = f.FindPin("B01", PinOutput, "1");
    CPin* in = f.FindPin("B02", PinInput, "2");
    ASSERT_TRUE(out && in);
    in->m_bConnected = 1;
    in->DriverLabel = "B01";
    in->m_nDriverPin = out->m_nId;
    f.RunOf(c).m_nCount = 40;
    f.sim.RefreshWorkingParameters();
    EXPECT_FLOAT_EQ(t.m_fPreset1, 0.4f);
    EXPECT_FLOAT_EQ(f.RunOf(t).m_fRunPreset1, 0.4f);
}

} // namespace
} // namespace dorvik::test

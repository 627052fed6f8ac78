/*
 * Drives the panel models directly, without a window, against a small diagram that is already
 * being simulated. A click or a slider move is checked where it has to arrive: in the simulation's
 * I/O arrays, in the run-time state of the block with the matching label, and for analog channels
 * also in the diagram's channel values and the block itself. Start begins the run; a later
 * sim.OnSimulation() ends it, which some tests use to see what a panel still does when stopped.
 */
#include "diagram/sim/SimPanelModels.h"
#include "diagram/sim/tests/SimFixture.h"

namespace dorvik::test {
namespace {

class Panels : public ::testing::Test, public SimFixture {
protected:
    void SetUp() override
    {
        Add(2, "I01");
        Add(2, "I07");
        Add(2, "I09");
        Add<CAinput>(3, "Ai01");
        Add<CAinput>(3, "Ai05");
        Add(8, "M03");
        Start();
    }
    // Adding 0.1 keeps the cast from losing a hundredth: a product that comes out as 996.9999
    // would be cut to 996, but with the addition it gives 997. This holds for voltages from zero
    // upwards.
    int Hundredths(float v) { return static_cast<int>(v * 100.0f + 0.1f); }
};

TEST_F(Panels, ClickOnAnInputSwitchesTheBlockButLeavesAHeldBlockAlone)
{
    SimIoPanelModel io(sim, 0);
    io.ClickInput(1);
    EXPECT_EQ(sim.m_io.I[1], 1);
    EXPECT_EQ(Value("I01"), 1);
    // The previous value still shows the state before the click.
    EXPECT_EQ(RunOf("I01").m_nPrevValue, 0);
    EXPECT_EQ(RunOf("I01").m_bUserSet, 1);
    // The next scan keeps the user's state.
    Scan();
    EXPECT_EQ(Value("I01"), 1);
    // With the block held, the click still flips the panel's own input from 1 to 0, so the array
    // and the block differ from here on.
    RunOf("I01").m_bHeld = 1;
    io.ClickInput(1);
    EXPECT_EQ(sim.m_io.I[1], 0);
    EXPECT_EQ(Value("I01"), 1);
    // Markers switch at any time; inputs only while simulating.
    sim.OnSimulation();
    // I[1] is 0 before this click, so a click that wrongly took effect would show as 1.
    io.ClickInput(1);
    EXPECT_EQ(sim.m_io.I[1], 0);
    io.ClickMarker(3);
    EXPECT_EQ(Value("M03"), 1);
}

TEST_F(Panels, NarrowModelsLackSomeInputsAndAnalogInputsActAsDigitalOnes)
{
    SimIoPanelModel narrow(sim, 0);
    // Model 0 has none of these four inputs; comparing the whole array also catches a write to a
    // wrong index.
    for (int n : {7, 8, 11, 12}) narrow.ClickInput(n);
    EXPECT_EQ(sim.m_io.I, (SimIoArrays{}.I));
    AnalogSliderModel sliders(sim);
    narrow.m_pSliders = &sliders;
    // Input 9 belongs to analog channel 0, so the click moves the slider: to 9.98, where the input
    // switches on, and with the second click to 4.99, where it switches off.
    narrow.ClickInput(9);
    EXPECT_EQ(sim.m_io.I[9], 1);
    EXPECT_FLOAT_EQ(diagram.m_fAnalog[0], 9.98f);
    EXPECT_EQ(sliders.State(0), 1);
    EXPECT_EQ(Value("I09"), 1);
    EXPECT_FLOAT_EQ(dynamic_cast<CAinput&>(Block("Ai01")).m_fValue, 9.98f);
    narrow.ClickInput(9);
    EXPECT_EQ(sliders.State(0), 0);
    EXPECT_FLOAT_EQ(diagram.m_fAnalog[0], 4.99f);
    // A model without base analog inputs and without the wide panel has no I9.
    SimIoPanelModel noAnalog(sim, 8);
    EXPECT_FALSE(noAnalog.InputExists(9));
    EXPECT_TRUE(SimIoPanelModel(sim, 24).InputExists(12));
}

TEST_F(Panels, AnalogChannelSwitchesItsInputWithHysteresis)
{
    AnalogSliderModel sliders(sim);
    struct Step {
        float volts;
        int state;
    };
    // The steps share one slider, so their order matters: 5.00 reads 1 only because 9.98 came
    // before it, and 9.97 reads 0 because the input was off. On needs 9.98, off needs 4.99, and
    // between them the state stays.
    for (const Step s : {Step{9.97f, 0}, Step{9.98f, 1}, Step{5.00f, 1}, Step{4.99f, 0}, Step{9.97f, 0}}) {
        sliders.Slider(0, AnalogSliderModel::SliderAction::Track, Hundredths(s.volts));
        EXPECT_EQ(sliders.State(0), s.state) << s.volts;
        EXPECT_EQ(sim.m_io.I[9], s.state);
        EXPECT_EQ(Value("I09"), s.state);
    }
    sliders.OnButton(0);
    EXPECT_FLOAT_EQ(sliders.Value(0), 9.98f);
    EXPECT_EQ(sliders.State(0), 1);
    sliders.OffButton(0);
    EXPECT_FLOAT_EQ(dynamic_cast<CAinput&>(Block("Ai01")).m_fValue, 4.99f);
    sliders.Slider(0, AnalogSliderModel::SliderAction::PageDown, 0);
    EXPECT_NEAR(sliders.Value(0), 3.99f, 1e-5);
    // Six pages of 1.00 lead from 3.99 to 9.99; the last two must not go beyond that top value.
    for (int i = 0; i < 8; ++i) sliders.Slider(0, AnalogSliderModel::SliderAction::PageUp, 0);
    EXPECT_FLOAT_EQ(sliders.Value(0), 9.99f);
    // Channels 5..8 write their value and the analog block.
    AnalogPanelModel upper(sim);
    // The upper panel counts from 0 as well: its index 0 is channel index 4 of the diagram and
    // block Ai05.
    upper.EditChange(0, 2.5f);
    EXPECT_FLOAT_EQ(diagram.m_fAnalog[4], 2.5f);
    EXPECT_FLOAT_EQ(dynamic_cast<CAinput&>(Block("Ai05")).m_fValue, 2.5f);
}

TEST_F(Panels, SecondRunKeepsTheAnalogSetValues)
{
    // The set value lives in the block, which outlasts the stop, while the diagram's channel value
    // is cleared. Loading must therefore bring 3.5 back to the slider and not write the cleared 0
    // into the block.
    dynamic_cast<CAinput&>(Block("Ai01")).m_fValue = 3.5f;
    sim.OnSimulation();
    EXPECT_FLOAT_EQ(diagram.m_fAnalog[0], 0.0f); // cleared by the stop
    Start();
    AnalogSliderModel sliders(sim);
    sliders.LoadFromState();
    EXPECT_FLOAT_EQ(sliders.Value(0), 3.5f);
    EXPECT_FLOAT_EQ(dynamic_cast<CAinput&>(Block("Ai01")).m_fValue, 3.5f);
}

TEST_F(Panels, FrequencyLinkBitAndValueDialogs)
{
    auto& hs1 = Add<CHSInput>(4, "HS-I01");
    auto& hs2 = Add<CHSInput>(4, "HS-I02");
    HsFreqPanelModel freq(sim);
    EXPECT_FALSE(freq.Apply(0, 5));
    EXPECT_TRUE(freq.Apply(7, 1000));
    EXPECT_EQ(hs1.m_nFrequency, 7);
    EXPECT_EQ(hs2.m_nFrequency, 1000);

    LinkBitPanelModel bits(sim);
    EXPECT_TRUE(bits.Toggle(64));
    EXPECT_EQ(sim.m_linkBits.Get(64), 1);
    modes.monitoring = true;
    // While monitoring, the toggle is refused and the bit keeps its 1.
    EXPECT_FALSE(bits.Toggle(64));
    EXPECT_EQ(sim.m_linkBits.Get(64), 1);

    InputValueModel value(sim, diagram.m_blockList.FindLabel("HS-I02"), 950);
    value.SetupRange();
    value.Slider(InputValueModel::SliderAction::PageUp, 0);
    EXPECT_EQ(value.Position(), 1000);
    // EditChange returns the text it accepted: 2500 loses its last digit, and the 250 goes both to
    // the block and to the diagram's frequency at index 1, the place of HS-I02.
    EXPECT_EQ(value.EditChange("2500"), "250");
    EXPECT_EQ(hs2.m_nFrequency, 250);
    EXPECT_EQ(diagram.m_nHsFreq[1], 250);
}

TEST(PanelCommands, EnableRulesFollowStateAndModel)
{
    // The codes are matched one by one, not as a range: 48 and 116 open the panel, 49 and 117 do
    // not.
    for (int code : {0, 4, 8, 16, 20, 24, 49, 116 + 1}) EXPECT_FALSE(CanOpenLinkPanel({code})) << code;
    for (int code : {48, 52, 112, 116}) EXPECT_TRUE(CanOpenLinkPanel({code})) << code;
    EXPECT_FALSE(CanOpenIoPanel({0, {}}));
    EXPECT_TRUE(CanOpenIoPanel({0, {.simulating = true}}));
    EXPECT_TRUE(CanOpenIoPanel({0, {.monitoring = true}}));
    EXPECT_FALSE(CanOpenIoPanel({0, {.simulating = true, .panelView = true}}));
    EXPECT_TRUE(CanOpenAnalogSliders({0, {.simulating = true}}));
    EXPECT_FALSE(CanOpenAnalogSliders({8, {.simulating = true}}));
    EXPECT_FALSE(CanOpenHsFreqPanel({24}));
    EXPECT_TRUE(CanOpenHsFreqPanel({16}));
    EXPECT_FALSE(CanToggleSimulation({0, {.monitoring = true}}));
    EXPECT_FALSE(CanToggleSimulation({0, {.uploading = true}}));
    EXPECT_FALSE(CanToggleSimulation({0, {.downloading = true}}));
    // A running simulation must not block the command, since the same command stops it.
    EXPECT_TRUE(CanToggleSimulation({0, {.simulating = true}}));
}

} // namespace
} // namespace dorvik::test

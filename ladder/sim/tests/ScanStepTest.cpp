#include "ladder/sim/PanelState.h"
#include "ladder/sim/SimSettings.h"
#include "SolverFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace selvan;
using selvan::test::SolverFixture;

namespace {

// Records every step with the block number it reads from its scan index.
class RecordingSteps : public ScanSteps {
public:
    std::vector<std::string> calls;
    // Negative means no timer has run yet. The first timer call replaces it with the tick count,
    // and later calls leave it alone as long as the count is not negative.
    int ticksSeenByFirstTimer = -1;

    void SimEvalComparator(ScanContext& c) override { note("G", c, Setting::ScanIndexG); }
    void SimEvalRtc(ScanContext& c) override { note("R", c, Setting::ScanIndexR); }
    void SimEvalTimer(ScanContext& c) override
    {
        if (ticksSeenByFirstTimer < 0) ticksSeenByFirstTimer = c.editor.SimTicks;
        note("T", c, Setting::ScanIndexT);
    }
    void SimEvalCounter(ScanContext& c) override { note("C", c, Setting::ScanIndexC); }
    void SimEvalPwm(ScanContext&) override { calls.emplace_back("PWM"); }
    void SimEvalTextDisplay(ScanContext& c) override { note("H", c, Setting::ScanIndexH); }
    void SimEvalDataLink(ScanContext& c) override { note("L", c, Setting::ScanIndexL); }
    void SimSolveRungs(ScanContext&) override { calls.emplace_back("rungs"); }

private:
    void note(const char* kind, ScanContext& c, int index)
    {
        // The number comes from the settings table at the moment of the call, so an entry such as
        // G3 shows that the index was set before the step ran. An index updated too late would
        // shift the whole list.
        calls.push_back(kind + std::to_string(c.tables.setting(index)));
    }
};

std::vector<std::string> expectedScan(bool withLinks)
{
    std::vector<std::string> v;
    auto blocks = [&](const char* k, int last) {
        for (int n = 1; n <= last; ++n) v.push_back(k + std::to_string(n));
    };
    // Comparators and clocks come before the rungs, while timers, counters, PWM and text displays
    // follow them. This gives 77 entries, or 85 with the eight links.
    blocks("G", 15);
    blocks("R", 15);
    v.emplace_back("rungs");
    blocks("T", 15);
    blocks("C", 15);
    v.emplace_back("PWM");
    blocks("H", 15);
    if (withLinks) blocks("L", 8);
    return v;
}

} // namespace

TEST(ScanStep, OrderOfTheStepsWithAndWithoutTheDataLinkGate)
{
    struct Case { const char* what; int option0; int model; bool links; };
    // The gate needs both conditions: first option 1 and model 48 or 52. The last three cases each
    // break one of them.
    const Case cases[] = {
        {"data-link model 48, role 1", 1, 48, true},
        {"data-link model 52, role 1", 1, 52, true},
        {"role 2", 2, 48, false},
        {"role 0", 0, 52, false},
        {"model without data links", 1, 0, false},
    };
    for (const Case& k : cases) {
        SolverFixture f;
        f.t->DeviceOptions[0] = k.option0;
        f.t->setting(Setting::ModelCode) = k.model;
        // Starting at 41 gives 42 after the scan, hence 168 tenths and 1680 hundredths, as a tick
        // is worth 400 ms.
        f.editor.SimTicks = 41;
        RecordingSteps steps;
        auto c = f.ctx();
        RunSimulationScan(c, steps);
        EXPECT_EQ(steps.calls, expectedScan(k.links)) << k.what;
        EXPECT_EQ(steps.ticksSeenByFirstTimer, 42) << "tick counters advance between rungs and timers";
        EXPECT_EQ(f.editor.SimTenths, 42 * 4);
        EXPECT_EQ(f.editor.SimHundredths, 42 * 40);
        for (int index : {Setting::ScanIndexG, Setting::ScanIndexR, Setting::ScanIndexT, Setting::ScanIndexC,
                          Setting::ScanIndexH})
            EXPECT_EQ(f.t->setting(index), 16) << "left one past the last block";
        // With the gate closed the loop does not start, so the index keeps its initial 0 instead
        // of ending at 9.
        EXPECT_EQ(f.t->setting(Setting::ScanIndexL), k.links ? 9 : 0) << k.what;
    }
}

TEST(ScanStep, TickCountersWrapInsteadOfOverflowing)
{
    SolverFixture f;
    f.editor.SimTicks = 2147483647;
    RecordingSteps steps;
    auto c = f.ctx();
    RunSimulationScan(c, steps);
    // One past the largest int becomes the smallest one. The hundredths are compared as unsigned
    // because the product wraps as well: 0x80000000 * 40 is a multiple of 2^32 and leaves 0.
    EXPECT_EQ(f.editor.SimTicks, -2147483647 - 1);
    EXPECT_EQ(static_cast<std::uint32_t>(f.editor.SimHundredths), 0x80000000u * 40u);
}

TEST(RunTimeTables, ResetClearsTheRunStateAndKeepsRetainedCounters)
{
    for (ResetForm form : {ResetForm::Start, ResetForm::Stop}) {
        SolverFixture f;
        RunTimeTables& r = f.run;
        for (auto& row : r.ElementStates) row.fill(1);
        r.Blocks.TimerCurrent[3] = 5;
        r.Blocks.CounterRetained[4] = 77;
        r.Blocks.CounterLoadedPreset[4] = 88;
        r.Blocks.LinkCoilWord[8] = 1;
        r.Blocks.TimerPreset[15] = 9999;
        r.Blocks.PwmCoilWord = 129;
        r.CounterArmed[1] = r.HighSpeedArmed[2] = r.CounterPresetLoaded[3] = 1;
        r.LinkWordTable[64] = 1;
        r.PulseCoilMemory[2][199] = 1;
        // Seeded with 0 where the other two planes get 1, since the reset value of this plane is 1
        // and a seed of 1 would prove nothing.
        r.OneShotFallPlane[14] = 0;
        r.OneShotRisePlane[14] = 1;
        r.OneShotMemoryPlane[14] = 1;
        r.PowerFlowPlane[2] = r.PowerFlowPlane[2396] = 1;
        r.PowerFlowPlane[0] = 1;               // not a junction byte
        // The value 3 matches neither reset value, 0 or 1, so an entry that still reads 3 was left
        // alone. The checks below find 176 to 179 and 186 to 205 cleared, but 180 to 185 and 208
        // untouched.
        for (int i = 176; i <= 215; ++i) f.t->setting(i) = 3;

        ResetRunTimeTables(r, *f.t, form);

        for (const auto& row : r.ElementStates)
            for (auto s : row) EXPECT_EQ(s, 0);
        EXPECT_EQ(r.Blocks.TimerCurrent[3], 0);
        // The retained count and its loaded preset survive both forms of reset, unlike the timer
        // values next to them.
        EXPECT_EQ(r.Blocks.CounterRetained[4], 77);
        EXPECT_EQ(r.Blocks.CounterLoadedPreset[4], 88);
        EXPECT_EQ(r.Blocks.LinkCoilWord[8], 0);
        EXPECT_EQ(r.Blocks.TimerPreset[15], 0);
        EXPECT_EQ(r.Blocks.PwmCoilWord, 0);
        EXPECT_EQ(r.CounterArmed[1] + r.HighSpeedArmed[2] + r.CounterPresetLoaded[3], 0);
        EXPECT_EQ(r.LinkWordTable[64], 0);
        EXPECT_EQ(r.PulseCoilMemory[2][199], 0);
        EXPECT_EQ(r.OneShotFallPlane[14], 1);
        EXPECT_EQ(r.OneShotRisePlane[14], 0);
        EXPECT_EQ(r.OneShotMemoryPlane[14], 0);
        for (int i = 176; i <= 179; ++i) EXPECT_EQ(f.t->setting(i), 0) << "PWM value " << i;
        for (int i = 180; i <= 185; ++i) EXPECT_EQ(f.t->setting(i), 3) << "entry " << i << " is not run-time state";
        for (int i = 186; i <= 205; ++i) EXPECT_EQ(f.t->setting(i), 0) << i;
        EXPECT_EQ(f.t->setting(Setting::HighSpeedValue1), 1);
        EXPECT_EQ(f.t->setting(Setting::HighSpeedValue2), 1);
        EXPECT_EQ(f.t->setting(208), 3) << "simulated analog inputs are kept";
        const bool stop = form == ResetForm::Stop;
        // This is where the two forms differ: Stop clears the junction bytes, while Start leaves
        // them as they were. Byte 0 is not a junction and keeps its 1 in both.
        EXPECT_EQ(r.PowerFlowPlane[2], stop ? 0 : 1);
        EXPECT_EQ(r.PowerFlowPlane[2396], stop ? 0 : 1);
        EXPECT_EQ(r.PowerFlowPlane[0], 1);
    }
}

TEST(PanelState, ModelLayoutResetKeepsTheScreensAndStartsTheChoices)
{
    PanelState p;
    RunTimeTables run;
    // The screen buffers get letters so that the last checks can tell kept contents from cleared
    // ones.
    p.LcdScreen.fill('x');
    p.HomeScreenTemplate.fill('h');
    p.PanelMenuState = PanelStates::Set;
    p.PanelHomePage = 4;
    p.RunChoiceRow = 3;
    p.AnalogSetCursor.Page = 2;
    p.TextFieldSelected = p.PanelEditActive = true;
    p.LcdWindowLine = 120;
    run.ActiveTextScreen = 7;
    run.StartupTextScreen = 3;
    ResetPanelState(p, run);
    EXPECT_EQ(p.PanelMenuState, PanelStates::Home);
    EXPECT_EQ(p.PanelHomePage, 0);
    // Not every field returns to 0: the run choice starts on row 2 and the analog cursor on page
    // 1. The seeds 3 and 2 differ from both 0 and these values.
    EXPECT_EQ(p.RunChoiceRow, 2);
    EXPECT_EQ(p.AnalogSetCursor.Page, 1);
    EXPECT_FALSE(p.TextFieldSelected || p.PanelEditActive);
    EXPECT_EQ(p.LcdWindowLine, 0);
    // The text screen numbers live in the run tables and not in the panel state, which is why the
    // reset takes both objects.
    EXPECT_EQ(run.ActiveTextScreen + run.StartupTextScreen, 0);
    EXPECT_EQ(p.LcdScreen[47], 'x');
    EXPECT_EQ(p.HomeScreenTemplate[0], 'h');
}

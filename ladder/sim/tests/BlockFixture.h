#pragma once
// A program under simulation with every function block evaluated: whole scans of the
// tick's scan step, a clock the test sets and a panel that records what it renders.
#include "ladder/program/Operands.h"
#include "ladder/sim/BlockEvaluators.h"
#include "ladder/sim/BlockScanSteps.h"
#include "ladder/sim/SimSettings.h"
#include "SolverFixture.h"

#include <string>
#include <vector>

namespace selvan::test {

class SetClock : public LocalClock {
public:
    LocalDateTime now;
    LocalDateTime Now() const override { return now; }
};

// Rendering screen n writes n + 100 x (renders so far) into each of its 48 cells, so a
// test sees that the image it finds is the one rendered in this scan.
class RenderingPanel : public PanelRoutines {
public:
    explicit RenderingPanel(ProgramTables& t) : t_(t) {}
    std::vector<std::string> calls;

    void ShowPanelHomeScreen() override { calls.emplace_back("ShowPanelHomeScreen"); }
    void ShowInitialScreen() override { calls.emplace_back("ShowInitialScreen"); }
    void SetPanelRunStopWord() override { calls.emplace_back("SetPanelRunStopWord"); }
    void LoadDeviceLanguageTexts() override { calls.emplace_back("LoadDeviceLanguageTexts"); }
    void RenderTextScreen(int n) override
    {
        calls.push_back("RenderTextScreen(" + std::to_string(n) + ")");
        t_.TextScreenImage[static_cast<std::size_t>(n - 1)].fill(static_cast<std::uint8_t>(n + 100 * calls.size()));
    }
    void FillTextScreenLiveValues(int n) override { calls.push_back("FillTextScreenLiveValues(" + std::to_string(n) + ")"); }

private:
    ProgramTables& t_;
};

struct BlockFixture : SolverFixture {
    SetClock clock;
    RenderingPanel panel{*t};
    BlockScanSteps steps{panel, clock};

    BlockFixture()
    {
        t->StationId = {'0', '0'};
        t->DeviceOptions[0] = 1;
        t->Mode.SimulationMode = t->Mode.RunState = true;
    }

    BlockRecord& record(BlockKind kind, int n) { return t->block(kind, n); }

    // Line `l`: contact `input` in the first cell, straight connections, then a plain
    // coil on `coil` (e.g. "T1", "C1", "P1").
    void drive(int l, const char* input, const char* coil) { line(l, input, "--", "--", CoilPlain, coil); }

    void setInput(int n, bool on) { state(StateRow::I, n) = on ? 1 : 0; }

    // One scan of the tick: comparators, clock switches, rungs, tick counters, timers,
    // counters, PWM, text displays and data links.
    void fullScan()
    {
        RebuildJunctions(*t);
        auto c = ctx();
        RunSimulationScan(c, steps);
    }

    // One evaluator on block n.
    template <typename Step>
    void evaluate(int scanIndex, int n, Step step)
    {
        t->setting(scanIndex) = n;
        auto c = ctx();
        (steps.*step)(c);
    }
};

} // namespace selvan::test

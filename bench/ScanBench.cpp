// One simulation scan of a full 200-line program that uses every kind of contact,
// coil and function block, with vertical links and one-shot contacts. The function
// blocks are evaluated by whatever ScanSteps is wired; here the rung-only steps, so
// the figure is the rung solver plus the scan's own bookkeeping.
#include "ladder/app/Operands.h"
#include "ladder/editor/DefaultParams.h"
#include "ladder/editor/Junctions.h"
#include "ladder/sim/RungSolver.h"
#include "ladder/sim/ScanSteps.h"
#include "ladder/sim/SimSettings.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace selvan;

struct FullProgram {
    std::unique_ptr<ProgramTables> t = std::make_unique<ProgramTables>();
    RunTimeTables run;
    EditorState editor;

    FullProgram()
    {
        LoadDefaultParams(*t);
        t->setting(Setting::ModelCode) = 52;       // PWM and data links
        t->DeviceOptions[0] = 1;
        const char contacts[] = "IiXxQqYyMmRrCcTtGg";
        const char coilKinds[] = "QMYTCRGHPL";
        const std::uint8_t codes[] = {CoilPlain, CoilSet, CoilReset, CoilPulse};
        for (int line = 0; line < LadderLineCount; ++line) {
            auto cell = [&](int column) -> std::uint8_t& {
                return t->LadderGrid[static_cast<std::size_t>(ProgramTables::cellOffset(line, column))];
            };
            for (int c = 0; c < 3; ++c) {
                const char letter = contacts[(line * 3 + c) % 18];
                cell(ContactColumn[c]) = static_cast<std::uint8_t>(letter);
                cell(ContactColumn[c] + 1) = static_cast<std::uint8_t>(numberCharacter(1 + (line + c) % 8));
            }
            if (line % 7 == 3) {
                cell(ContactColumn[1]) = 'D';
                cell(ContactColumn[1] + 1) = '-';
            }
            if (line % 11 == 5) {
                cell(ContactColumn[2]) = 'd';
                cell(ContactColumn[2] + 1) = '-';
            }
            const char kind = coilKinds[line % 10];
            cell(CoilColumn) = codes[line % 4];
            cell(CoilColumn + 1) = static_cast<std::uint8_t>(kind);
            cell(CoilColumn + 2) = static_cast<std::uint8_t>(numberCharacter(kind == 'P' ? 1 : 1 + line % 8));
            if (line % 3 != 0) t->LinkPlane[static_cast<std::size_t>(ProgramTables::cellOffset(line, JunctionColumn[line % 3]))] = LinkStored;
        }
        RebuildJunctions(*t);
        ResetRunTimeTables(run, *t, ResetForm::Start);
        for (int n = 1; n <= 12; n += 2) *run.state(StateRow::I, n) = 1;
        t->Mode.SimulationMode = t->Mode.RunState = true;
    }
};

void BM_FullScan(benchmark::State& state)
{
    FullProgram p;
    RungsOnlyScanSteps steps;
    ScanContext ctx{*p.t, p.run, p.editor};
    int flip = 0;
    for (auto _ : state) {
        *p.run.state(StateRow::I, 2) = static_cast<std::uint8_t>(flip ^= 1);   // edges for D, d and P
        RunSimulationScan(ctx, steps);
        benchmark::DoNotOptimize(p.run.PowerFlowPlane.data());
    }
}
BENCHMARK(BM_FullScan);

void BM_MonitorPowerFlow(benchmark::State& state)
{
    FullProgram p;
    p.t->Mode.MonitorMode = true;
    ScanContext ctx{*p.t, p.run, p.editor};
    for (auto _ : state) {
        SimSolveRungs(ctx);
        benchmark::DoNotOptimize(p.run.PowerFlowPlane.data());
    }
}
BENCHMARK(BM_MonitorPowerFlow);

} // namespace

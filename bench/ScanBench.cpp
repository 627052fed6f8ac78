// One simulation scan of a full 200-line program that uses every kind of contact,
// coil and function block, with vertical links and one-shot contacts, every block in
// a mode that works (timers 1..7, counters 1..8, clock switches, comparators, the PWM,
// text displays, data links). The text displays render through the inert panel
// routines, so the figure is the rung solver and the block evaluators.
#include "ladder/editor/EditorState.h"
#include "ladder/program/DefaultParams.h"
#include "ladder/program/Junctions.h"
#include "ladder/program/Operands.h"
#include "ladder/sim/BlockScanSteps.h"
#include "ladder/sim/RungSolver.h"
#include "ladder/sim/SimSettings.h"
#include "tests/support/InertEditorParts.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace selvan;

// Every call returns the same moment, so steps that ask for the time get the same answer on each
// run, whatever the machine's clock says.
class FixedClock : public LocalClock {
public:
    LocalDateTime Now() const override { return LocalDateTime{3, 12, 30, 15, 6, 2024}; }
};

// Block records in working modes: a spread of modes, time bases and presets.
void UseEveryBlock(ProgramTables& t)
{
    for (int n = 1; n <= BlockRecordsPerKind; ++n) {
        BlockRecord& timer = t.block(BlockKind::T, n);
        const int timerMode = 1 + (n - 1) % 7;
        // The high four bits hold the mode, which cycles through 1..7, and the low four run
        // through 1..4: for n = 5 the byte is 0x52.
        timer[1] = static_cast<std::uint8_t>(timerMode << 4 | (1 + n % 4));
        timer[2] = 0x00;
        timer[3] = static_cast<std::uint8_t>(0x10 + n);
        timer[4] = timerMode == 7 ? 'T' : 'M';
        // A mode 7 timer names the timer after it, so n = 7 points at 8. The n < 15 test keeps
        // that number from passing 15; other timers name an M from 1 to 8.
        timer[5] = static_cast<std::uint8_t>(numberCharacter(timerMode == 7 && n < 15 ? n + 1 : 1 + n % 8));

        BlockRecord& counter = t.block(BlockKind::C, n);
        const int counterMode = 1 + (n - 1) % 8;
        counter[1] = static_cast<std::uint8_t>(counterMode << 4 | (counterMode >= 7 ? 1 : 0));
        counter[2] = 0x00;
        counter[3] = 0x00;
        counter[8] = static_cast<std::uint8_t>(0x05 + n);
        counter[4] = 'M';
        counter[5] = static_cast<std::uint8_t>(numberCharacter(1 + n % 8));
        counter[6] = 'M';
        // These numbers run from 9 to 14 and those in byte 5 from 1 to 8, so a counter's two M
        // references never coincide.
        counter[7] = static_cast<std::uint8_t>(numberCharacter(9 + n % 6));
        // This has to follow the general assignments, since it replaces the M references they
        // wrote with plain values.
        if (counterMode == 8) {
            counter[4] = counter[5] = counter[7] = 0;
            counter[6] = 0x10;
            counter[9] = 0x50;
        }

        BlockRecord& clock = t.block(BlockKind::R, n);
        clock[1] = static_cast<std::uint8_t>((1 + n % 3) << 4);
        clock[2] = 0x01;
        clock[3] = 0x05;
        clock[4] = 0x08;
        clock[6] = 0x17;

        BlockRecord& comparator = t.block(BlockKind::G, n);
        comparator[1] = static_cast<std::uint8_t>((1 + n % 5) << 4);
        comparator[2] = n % 2 == 0 ? 0xC1 : 0x01;
        // The index stays within 0..2, so the string's terminator is never picked: n = 1 gives
        // 'T', 2 gives 'C' and 3 gives 'A'.
        comparator[6] = "ATC"[n % 3];

        t.block(BlockKind::H, n)[1] = 0x10;
    }
    for (int n = 1; n <= 8; ++n) {
        BlockRecord& link = t.block(BlockKind::L, n);
        link[1] = static_cast<std::uint8_t>(8 << 4 | (n % 2 == 0 ? 1 : 2));
        link[2] = "IMQXY"[n % 5];
        link[3] = '1';
        link[4] = 0x09;
    }
    for (int k = 0; k < 8; ++k) {
        // The entries lie six bytes apart from offset 2, so the last starts at 44 and has its
        // bytes 45 and 48 written.
        auto* step = &t.PwmParams[static_cast<std::size_t>(2 + 6 * k)];
        step[1] = 0x10;                          // period 1000 ms
        step[4] = 0x04;                          // width 400 ms
    }
}

// Builds the program and its run-time state in the constructor, so each benchmark starts from the
// same contents and pays for the set-up outside its timed loop.
struct FullProgram {
    std::unique_ptr<ProgramTables> t = std::make_unique<ProgramTables>();
    RunTimeTables run;
    EditorState editor;

    FullProgram()
    {
        // The defaults come first because the code below overwrites only chosen bytes.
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
        UseEveryBlock(*t);
        // The links must be stored before this call, which works on the finished grid.
        RebuildJunctions(*t);
        ResetRunTimeTables(run, *t, ResetForm::Start);
        // Turns on the odd inputs 1 to 11, after the reset so that it cannot undo them.
        for (int n = 1; n <= 12; n += 2) *run.state(StateRow::I, n) = 1;
        t->Mode.SimulationMode = t->Mode.RunState = true;
    }
};

// Run-time state carries over from one iteration to the next, so the scans form one continuous run
// rather than repeats of a first scan.
void BM_FullScan(benchmark::State& state)
{
    FullProgram p;
    InertPanelRoutines panel;
    FixedClock clock;
    BlockScanSteps steps(panel, clock);
    ScanContext ctx{*p.t, p.run, p.editor};
    // Input 2 is on in the first scan, off in the second and so on, so it changes on each scan
    // after the first.
    int flip = 0;
    for (auto _ : state) {
        *p.run.state(StateRow::I, 2) = static_cast<std::uint8_t>(flip ^= 1);   // edges for D, d and P
        RunSimulationScan(ctx, steps);
        benchmark::DoNotOptimize(p.run.PowerFlowPlane.data());
    }
}
BENCHMARK(BM_FullScan);

// Times the rung solver alone, without the block steps. No input changes between iterations.
void BM_MonitorPowerFlow(benchmark::State& state)
{
    FullProgram p;
    // Set on top of the simulation and run flags that FullProgram leaves on.
    p.t->Mode.MonitorMode = true;
    ScanContext ctx{*p.t, p.run, p.editor};
    for (auto _ : state) {
        SimSolveRungs(ctx);
        benchmark::DoNotOptimize(p.run.PowerFlowPlane.data());
    }
}
BENCHMARK(BM_MonitorPowerFlow);

} // namespace

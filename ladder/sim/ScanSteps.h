#pragma once
// The steps of one simulation scan and what each is given.
//
// The function-block evaluators read the number of the block they evaluate from the
// scan index in SettingsTable (ScanIndexG, ScanIndexR, ScanIndexT, ScanIndexC,
// ScanIndexH, ScanIndexL), never from an argument. The tick counters they use for
// their time bases are the editor's SimTicks, SimTenths, SimHundredths, SimSeconds
// and SimMinutes.
#include "ladder/program/ProgramTables.h"
#include "ladder/sim/RunTimeTables.h"
#include "ladder/sim/SimTime.h"

namespace selvan {

struct ScanContext {
    ProgramTables& tables;
    RunTimeTables& run;
    SimTimeCounters& editor;    // the editor window's time counters
};

// One rung solution of the whole program (the real solver).
void SimSolveRungs(ScanContext& ctx);

// The program's scan is BlockScanSteps (BlockScanSteps.h), which evaluates every
// function block; tests give the hub their own steps.
class ScanSteps {
public:
    virtual ~ScanSteps() = default;

    virtual void SimEvalComparator(ScanContext& ctx) = 0;
    virtual void SimEvalRtc(ScanContext& ctx) = 0;
    virtual void SimEvalTimer(ScanContext& ctx) = 0;
    virtual void SimEvalCounter(ScanContext& ctx) = 0;
    virtual void SimEvalPwm(ScanContext& ctx) = 0;
    virtual void SimEvalTextDisplay(ScanContext& ctx) = 0;
    virtual void SimEvalDataLink(ScanContext& ctx) = 0;

    // The rungs; the block evaluators leave this one alone.
    virtual void SimSolveRungs(ScanContext& ctx) { selvan::SimSolveRungs(ctx); }
};

// Step 3 of the tick while a simulation runs: comparators G1..GF, clock switches
// R1..RF, the rungs, the tick counters (SimTicks + 1, tenths and hundredths), timers
// T1..TF, counters C1..CF, the PWM, text displays H1..HF, and, only when the first
// device option is 1 on a data-link model, data links L1..L8. Each scan index is left
// one past its last block.
void RunSimulationScan(ScanContext& ctx, ScanSteps& steps);

// Text displays H1..HF alone, so that a monitored relay's active display is shown.
void RunTextDisplays(ScanContext& ctx, ScanSteps& steps);

// Whether the data-link blocks take part in the scan.
bool DataLinksEnabled(const ProgramTables& tables);

} // namespace selvan

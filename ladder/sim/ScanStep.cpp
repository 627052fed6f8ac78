/*
 * Runs one simulation scan as a fixed chain of steps. Comparators and clock switches come before
 * the rungs, while timers and counters follow the rungs and the tick advance, so what they compute
 * can reach the rungs only in the next scan. Block numbers travel through the settings table
 * instead of arguments, so the evaluators share that state and must run one at a time.
 */
#include "ladder/program/ModelGroups.h"
#include "ladder/sim/ScanSteps.h"
#include "ladder/sim/SimSettings.h"

#include <cstdint>

namespace selvan {

namespace {

constexpr int LastBlock = BlockRecordsPerKind;   // 15
constexpr int LastDataLink = 8;

template <typename Step>
void forEachBlock(ScanContext& ctx, int scanIndex, int last, Step step)
{
    // A reference, not a copy: the evaluator reads this very cell, and a change to it there would
    // also move the loop.
    auto& index = ctx.tables.setting(scanIndex);
    for (index = 1; index <= last; ++index) step();
}

} // namespace

bool DataLinksEnabled(const ProgramTables& tables)
{
    return tables.DeviceOptions[0] == 1 && isDataLinkModel(tables.ModelCode());
}

void RunSimulationScan(ScanContext& ctx, ScanSteps& steps)
{
    forEachBlock(ctx, Setting::ScanIndexG, LastBlock, [&] { steps.SimEvalComparator(ctx); });
    forEachBlock(ctx, Setting::ScanIndexR, LastBlock, [&] { steps.SimEvalRtc(ctx); });
    steps.SimSolveRungs(ctx);

    // The counters wrap around instead of overflowing: evaluators use differences only.
    SimTimeCounters& e = ctx.editor;
    // All three counters derive from one tick count, so they cannot drift apart: tick 10 gives 40
    // tenths and 400 hundredths. The sum is unsigned because signed overflow is undefined.
    const std::uint32_t ticks = static_cast<std::uint32_t>(e.SimTicks) + 1u;
    e.SimTicks = static_cast<int>(ticks);
    e.SimTenths = static_cast<int>(ticks * 4u);
    e.SimHundredths = static_cast<int>(ticks * 40u);

    forEachBlock(ctx, Setting::ScanIndexT, LastBlock, [&] { steps.SimEvalTimer(ctx); });
    forEachBlock(ctx, Setting::ScanIndexC, LastBlock, [&] { steps.SimEvalCounter(ctx); });
    steps.SimEvalPwm(ctx);
    RunTextDisplays(ctx, steps);
    if (DataLinksEnabled(ctx.tables))
        forEachBlock(ctx, Setting::ScanIndexL, LastDataLink, [&] { steps.SimEvalDataLink(ctx); });
}

void RunTextDisplays(ScanContext& ctx, ScanSteps& steps)
{
    forEachBlock(ctx, Setting::ScanIndexH, LastBlock, [&] { steps.SimEvalTextDisplay(ctx); });
}

} // namespace selvan

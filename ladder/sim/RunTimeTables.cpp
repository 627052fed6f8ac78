/*
 * Brings the run-time tables and the run-time entries of the settings table to the state in which
 * a run starts or ends. Fields are cleared one by one, so what is not named here, such as the
 * emulated clock, the forced-input flags and the chosen text displays, keeps its value.
 */
#include "ladder/sim/RunTimeTables.h"

#include "ladder/sim/SimSettings.h"

namespace selvan {

void ResetRunTimeTables(RunTimeTables& run, ProgramTables& tables, ResetForm form)
{
    for (auto& row : run.ElementStates) row.fill(0);
    for (int i = Setting::RunTimeClearFirst; i <= Setting::RunTimeClearLast; ++i) tables.setting(i) = 0;
    run.LinkWordTable.fill(0);
    for (auto& m : run.PulseCoilMemory) m.fill(0);

    BlockStateArrays& b = run.Blocks;
    for (BlockIntArray* a : {&b.TimerCurrent, &b.TimerBaseMemory, &b.TimerCoilWord, &b.CounterCoilWord,
                             &b.CounterCurrent, &b.ClockCoilWord, &b.ComparatorCoilWord, &b.TextCoilWord,
                             &b.TextRequest, &b.HighSpeedWord, &b.LinkCoilWord, &b.TimerPreset,
                             &b.FreqGateStart, &b.FreqGateElapsed, &b.FreqInputLevel, &b.FreqLatch,
                             &b.FreqAccumulator})
        a->fill(0);
    b.PwmCoilWord = 0;

    run.CounterArmed.fill(0);
    run.HighSpeedArmed.fill(0);
    run.CounterPresetLoaded.fill(0);
    for (int i : {Setting::PwmPhase, Setting::PwmElapsed, Setting::PwmPattern, Setting::PwmLastMs})
        tables.setting(i) = 0;
    tables.setting(Setting::HighSpeedValue1) = 1;
    tables.setting(Setting::HighSpeedValue2) = 1;

    // With memory 0 a 'D' contact that has power from the first scan gives no pulse until that
    // power has dropped once.
    run.OneShotRisePlane.fill(0);
    run.OneShotFallPlane.fill(1);
    run.OneShotMemoryPlane.fill(0);

    if (form == ResetForm::Stop) {
        // A start can skip this, because solveColumn rewrites these bytes whenever it runs.
        for (int line = 0; line < LadderLineCount; ++line)
            for (int j : JunctionColumn)
                run.PowerFlowPlane[static_cast<std::size_t>(ProgramTables::cellOffset(line, j))] = 0;
    }
}

} // namespace selvan

#include "ladder/sim/RunTimeTables.h"

#include "ladder/sim/SimSettings.h"

namespace selvan {

std::optional<StateRow> stateRowOfLetter(char letter)
{
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    switch (letter) {
    case 'I': return StateRow::I;
    case 'Q': return StateRow::Q;
    case 'M': return StateRow::M;
    case 'R': return StateRow::R;
    case 'C': return StateRow::C;
    case 'T': return StateRow::T;
    case 'G': return StateRow::G;
    case 'X': return StateRow::X;
    case 'Y': return StateRow::Y;
    case 'P': return StateRow::P;
    default: return std::nullopt;
    }
}

std::uint8_t* RunTimeTables::state(StateRow row, int number)
{
    const int r = static_cast<int>(row);
    if (r < 0 || r >= StateRowCount || number < 1 || number >= StateRowBytes) return nullptr;
    return &ElementStates[static_cast<std::size_t>(r)][static_cast<std::size_t>(number)];
}

const std::uint8_t* RunTimeTables::state(StateRow row, int number) const
{
    return const_cast<RunTimeTables*>(this)->state(row, number);
}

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

    run.OneShotRisePlane.fill(0);
    run.OneShotFallPlane.fill(1);
    run.OneShotMemoryPlane.fill(0);

    if (form == ResetForm::Stop) {
        for (int line = 0; line < LadderLineCount; ++line)
            for (int j : JunctionColumn)
                run.PowerFlowPlane[static_cast<std::size_t>(ProgramTables::cellOffset(line, j))] = 0;
    }
}

} // namespace selvan

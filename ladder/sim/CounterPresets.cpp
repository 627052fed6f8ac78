/*
 * Walks the counter records and writes start values through the SimulatedCounters interface; the
 * direction and reset operands decide whether a preset is loaded.
 */
#include "ladder/sim/CounterPresets.h"

#include "ladder/program/Operands.h"

#include <algorithm>

namespace selvan {

namespace {
bool operandOn(const SimulatedCounters& sim, std::uint8_t letter, std::uint8_t numberChar)
{
    // Checked first because SimContactState may only be asked about valid operand numbers.
    if (!operandNumber(static_cast<char>(letter), numberChar)) return false;
    return sim.SimContactState(static_cast<char>(letter), numberChar);
}
} // namespace

std::optional<std::int32_t> CounterPresetDigits(const CounterView& r)
{
    const RecordValue preset = r.preset();
    if (preset.isRef()) return std::nullopt;
    return std::min(preset.lenient(), CounterPresetMax);     // a damaged digit above 9 stays in range
}

void PresetCounters(const ProgramTables& t, SimulatedCounters& sim)
{
    for (int n = 1; n <= BlockRecordsPerKind; ++n) {
        const CounterView r{t.block(BlockKind::C, n)};
        const int mode = r.mode();
        if (mode < 1 || mode > 6) continue;
        if (operandOn(sim, r.directionLetter(), r.directionNumber()) && !operandOn(sim, r.resetLetter(), r.resetNumber())) {
            const auto digits = CounterPresetDigits(r);
            // A live value can be negative or exceed six digits, so it is clamped here; record
            // digits arrive already limited.
            const std::int32_t preset =
                digits ? *digits : std::clamp(sim.ReferencedValue(r.preset().first()), std::int32_t{0}, CounterPresetMax);
            sim.SetCounterCurrent(n, preset);
            sim.SetCounterLoadedPreset(n, preset);
        }
        // Must follow the preset load: with preset 50 and 20 retained, the counter starts at 20
        // while 50 stays as its loaded preset.
        if (mode == 3 || mode == 4) sim.SetCounterCurrent(n, sim.CounterRetained(n));
    }
}

} // namespace selvan

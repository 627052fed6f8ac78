#include "ladder/sim/CounterPresets.h"

#include "ladder/program/Operands.h"

#include <algorithm>

namespace selvan {

namespace {
int bcd(std::uint8_t b) { return (b >> 4) * 10 + (b & 0x0F); }

bool operandOn(const SimulatedCounters& sim, std::uint8_t letter, std::uint8_t numberChar)
{
    if (!operandNumber(static_cast<char>(letter), numberChar)) return false;
    return sim.SimContactState(static_cast<char>(letter), numberChar);
}
} // namespace

std::optional<std::int32_t> CounterPresetDigits(const BlockRecord& r)
{
    if (isRefByte(r[2])) return std::nullopt;
    const std::int32_t value = bcd(r[2]) * 10000 + bcd(r[3]) * 100 + bcd(r[8]);
    return std::min(value, CounterPresetMax);     // a damaged digit above 9 stays in range
}

void PresetCounters(const ProgramTables& t, SimulatedCounters& sim)
{
    for (int n = 1; n <= BlockRecordsPerKind; ++n) {
        const BlockRecord& r = t.block(BlockKind::C, n);
        const int mode = r[1] >> 4;
        if (mode < 1 || mode > 6) continue;
        if (operandOn(sim, r[4], r[5]) && !operandOn(sim, r[6], r[7])) {
            const auto digits = CounterPresetDigits(r);
            const std::int32_t preset =
                digits ? *digits : std::clamp(sim.ReferencedValue(r[2]), std::int32_t{0}, CounterPresetMax);
            sim.SetCounterCurrent(n, preset);
            sim.SetCounterLoadedPreset(n, preset);
        }
        if (mode == 3 || mode == 4) sim.SetCounterCurrent(n, sim.CounterRetained(n));
    }
}

} // namespace selvan

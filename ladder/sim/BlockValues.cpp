/*
 * Stateless helpers that turn record values, live values and tick counters into bounded integers
 * for the block evaluators.
 */
#include "ladder/sim/BlockValues.h"

#include "ladder/sim/TextScreenLiveFill.h"

#include <algorithm>
#include <limits>

namespace selvan {

std::int32_t ReferencedValue(const ProgramTables& t, const RunTimeTables& run, std::uint8_t ref)
{
    // The low nibble is the channel or block number: 0xB3 gives n = 3 and reads the current value
    // of timer 3.
    const int n = ref & 0x0F;
    if (isAnalogRef(ref)) return SimulatedAnalogInput(t, n);
    if (isTimerRef(ref)) return blockAt(run.Blocks.TimerCurrent, n);
    if (isCounterRef(ref)) return blockAt(run.Blocks.CounterCurrent, n);
    return 0;
}

std::int32_t PresetValue(const ProgramTables& t, const RunTimeTables& run, std::uint8_t first,
                         std::int32_t digits, std::int32_t cap)
{
    const std::int32_t v = isRefByte(first) ? ReferencedValue(t, run, first) : digits;
    return std::clamp(v, 0, cap);
}

std::int32_t TickDistance(std::int32_t now, std::int32_t then)
{
    // The difference modulo 2^32, read as a signed number.
    const auto d = static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(then));
    // The most negative difference has no positive int32 counterpart, so negating it would
    // overflow; it reads as 2147483647 instead.
    if (d == std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::max();
    return d < 0 ? -d : d;
}

std::int32_t AddSaturated(std::int32_t a, std::int32_t b)
{
    // Summed in 64 bits because signed 32-bit overflow is undefined; 2147483647 + 1 stays
    // 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

int ScanBlockNumber(const ProgramTables& t, int scanIndex, int last)
{
    const int n = t.setting(scanIndex);
    // 0 is never a valid block, so evaluators can take it as "nothing to do".
    return n >= 1 && n <= last ? n : 0;
}

} // namespace selvan

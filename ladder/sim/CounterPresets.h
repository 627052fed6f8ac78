#pragma once
// Counter start values loaded when a simulation starts.
#include "ladder/program/BlockRecords.h"
#include "ladder/program/ProgramTables.h"

#include <cstdint>
#include <optional>

namespace selvan {

// The simulation's run-time view that the counter start needs. The simulation
// implements it over its run-time tables; tests fake it.
class SimulatedCounters {
public:
    virtual ~SimulatedCounters() = default;
    // State 0/1 of a contact operand (letter, number character), as the scan sees it.
    // Only called with an operand whose number is valid for its letter.
    virtual bool SimContactState(char letter, std::uint8_t numberChar) const = 0;
    // The live value that a RefByte (0xA1..0xA8, 0xB1..0xBF, 0xC1..0xCF) names.
    virtual std::int32_t ReferencedValue(std::uint8_t refByte) const = 0;
    virtual std::int32_t CounterRetained(int number) const = 0;
    virtual void SetCounterCurrent(int number, std::int32_t value) = 0;
    virtual void SetCounterLoadedPreset(int number, std::int32_t value) = 0;
};

constexpr std::int32_t CounterPresetMax = 999999;

// The six BCD digits of a counter preset (modes 1..7), 0..999999; nullopt when its
// first byte is a RefByte.
std::optional<std::int32_t> CounterPresetDigits(const CounterView& record);
inline std::optional<std::int32_t> CounterPresetDigits(const BlockRecord& record)
{
    return CounterPresetDigits(CounterView{record});
}

// For every counter 1..15 in modes 1..6: when its first (direction) operand is on and
// its second (reset) operand is off, its current value and its loaded-preset memory take
// the full preset (a referenced value at most 999999); counters in modes 3 and 4 then
// start from their retained value. An operand whose number is not valid for its letter
// counts as off. Counters in modes 0, 7 and 8 are left alone.
void PresetCounters(const ProgramTables& t, SimulatedCounters& sim);

} // namespace selvan

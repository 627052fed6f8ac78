#pragma once
// The counter start values' view of the simulation's run-time tables.
#include "ladder/sim/CounterPresets.h"
#include "ladder/sim/RunTimeTables.h"

namespace selvan {

class RunTimeCounters : public SimulatedCounters {
public:
    RunTimeCounters(const ProgramTables& tables, RunTimeTables& run) : t_(tables), run_(run) {}

    bool SimContactState(char letter, std::uint8_t numberChar) const override;
    // A1..A8 from the simulated analog inputs, T and C from their current values; a
    // RefByte that names nothing gives 0.
    std::int32_t ReferencedValue(std::uint8_t refByte) const override;
    std::int32_t CounterRetained(int number) const override;
    void SetCounterCurrent(int number, std::int32_t value) override;
    void SetCounterLoadedPreset(int number, std::int32_t value) override;

private:
    const ProgramTables& t_;
    RunTimeTables& run_;
};

} // namespace selvan

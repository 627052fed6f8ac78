/*
 * Turns the simulated analog settings into digital input states with hysteresis: a value of 700
 * lies between the two levels and leaves the input as it was.
 */
#include "ladder/sim/AnalogDerivedInputs.h"

#include "ladder/program/ModelGroups.h"

namespace selvan {

namespace {

void follow(std::uint8_t* input, int value)
{
    // A null input is skipped, so callers pass the result of state() on unchecked.
    if (input == nullptr) return;
    if (value >= AnalogInputOnLevel) *input = 1;
    else if (value <= AnalogInputOffLevel) *input = 0;
}

} // namespace

void ApplyAnalogDerivedInputs(const ProgramTables& t, RunTimeTables& run)
{
    const int model = t.ModelCode();
    if (!t.Mode.SimulationMode || !isAnalogModel(model)) return;
    if (isFourAnalogModel(model)) {
        follow(run.state(StateRow::I, 11), t.setting(Setting::SimA3));
        follow(run.state(StateRow::I, 12), t.setting(Setting::SimA4));
    }
    follow(run.state(StateRow::I, 9), t.setting(Setting::SimA1));
    follow(run.state(StateRow::I, 10), t.setting(Setting::SimA2));
}

} // namespace selvan

#pragma once
// The digital inputs that a simulated analog input drives: on analog models I9 follows
// A1 and IA follows A2, on the four-input models also IB follows A3 and IC follows A4.
// 980 (9.80 V) or more switches the input on, 490 or less off; in between it keeps its
// state.
#include "ladder/program/ProgramTables.h"
#include "ladder/sim/RunTimeTables.h"

namespace selvan {

constexpr int AnalogInputOnLevel = 980;
constexpr int AnalogInputOffLevel = 490;

// Applies the rule while a simulation is set up (SimulationMode), whether it runs or
// not; does nothing otherwise or on a model without analog inputs.
void ApplyAnalogDerivedInputs(const ProgramTables& t, RunTimeTables& run);

} // namespace selvan

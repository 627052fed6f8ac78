#pragma once
// SettingsTable entries that the simulation scan and its evaluators use.
#include "ladder/program/ProgramTables.h"

namespace selvan::Setting {

// The block number that the scan step evaluates: evaluators read it from here.
constexpr int ScanIndexT = 180;
constexpr int ScanIndexC = 181;
constexpr int ScanIndexR = 182;
constexpr int ScanIndexG = 183;
constexpr int ScanIndexH = 206;
constexpr int ScanIndexL = 207;

// PWM run-time values.
constexpr int PwmPhase = 176;
constexpr int PwmElapsed = 177;
constexpr int PwmPattern = 178;
constexpr int PwmLastMs = 179;

// Resolved comparator reference of Gn at ComparatorReference0 + n (n = 1..15); the
// run-time reset clears 186..205.
constexpr int ComparatorReference0 = 186;
constexpr int RunTimeClearFirst = 186;
constexpr int RunTimeClearLast = 205;

// The two simulated high-speed input values, 1..999999.
constexpr int HighSpeedValue1 = 210;
constexpr int HighSpeedValue2 = 211;

// What a panel transfer request sends (1 timer preset, 2 counter preset, 3 clock
// switch, 4 comparator reference, 8 marker) and the block number.
constexpr int PanelTransferKind = 232;
constexpr int PanelTransferNumber = 233;

} // namespace selvan::Setting

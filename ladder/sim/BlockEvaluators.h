#pragma once
// The function-block evaluators of the simulation scan. Each evaluates the block whose
// number stands in its scan index entry of SettingsTable (a number outside the kind's
// range does nothing), from its BlockRecord and the coil word the rung solver wrote,
// and writes the block's row of ElementStateTable and its run-time values.
//
// Coil words carry the evaluator's memory of the previous scan in bit 7: 0 off, 1 on
// (rising edge), 128 off (falling edge), 129 on.
#include "ladder/sim/LocalClock.h"
#include "ladder/sim/ScanSteps.h"
#include "ladder/sim/SimInterfaces.h"

namespace selvan {

// ---- timers T1..TF ------------------------------------------------------------------
// Advances timer n (1..15) by the time passed in its base since the last call: the
// tick counter of the base (1 = 0.01 s, 2 = 0.1 s, 3 = 1 s, 4 = 1 min) is taken on the
// first call (TimerBaseMemory 0) and its distance added on each later one. Another
// base does nothing.
void SimAdvanceTimer(ScanContext& ctx, int n);

// Modes 1 on-delay, 2 accumulating on-delay, 3 off-delay, 4 pulse after the coil goes
// off, 5 flicker while on, 6 flicker until reset, 7 paired with the next timer. The
// preset (four BCD digits or a RefByte, at most 9999) is left in TimerPreset.
void SimEvalTimer(ScanContext& ctx);

// ---- counters C1..CF ----------------------------------------------------------------
// Modes 1..6 up and down counting (a count needs a rising coil edge while the counter
// is armed), 7 the high-speed input's value per rising edge of the input, 8 the
// frequency comparison over a gate time. Presets: six BCD digits or a RefByte, at most
// 999999. A counter that no coil drives reads off.
void SimEvalCounter(ScanContext& ctx);

// ---- clock switches R1..RF ----------------------------------------------------------
// Mode 1 a daily window on a range of weekdays, 2 one interval from a weekday and time
// to another, 3 one interval from a date to another. Offline the computer's time is
// first copied into the emulated clock; linked to a relay the relay's clock is used.
void SimEvalRtc(ScanContext& ctx, const LocalClock& localClock);

// ---- comparators G1..GF -------------------------------------------------------------
// The reference (four BCD digits or a RefByte, at most 9999) goes to
// ComparatorReference on every scan. Modes 1 |Ax - Ay| within the reference,
// 2 Ax <= Ay, 3 Ax >= Ay, 4 Ax <= reference, 5 Ax >= reference; Ax and Ay are analog
// inputs, timer values or counter values.
void SimEvalComparator(ScanContext& ctx);

// ---- PWM P1 -------------------------------------------------------------------------
// Runs the pattern (period and pulse width in ms) chosen by the three selector
// operands on a millisecond clock of 10 x SimHundredths.
void SimEvalPwm(ScanContext& ctx);

// ---- text displays H1..HF -----------------------------------------------------------
// A display whose coil is on (word exactly 1) is rendered with the current values and
// its image becomes ActiveTextImage; while a relay is monitored it also becomes
// ActiveTextScreen.
void SimEvalTextDisplay(ScanContext& ctx, PanelRoutines& panel);

// ---- data links L1..L8 --------------------------------------------------------------
// Send (mode 1): the states of up to 8 operands into this station's word group.
// Receive: words into the states of up to 8 operands. Counts, operand ranges and
// words are bounded to what exists.
void SimEvalDataLink(ScanContext& ctx);

// StationId read as a decimal number 0..99 (a character that is no digit reads 0).
int StationNumber(const ProgramTables& t);

// The first word a sending data link writes: 8 x (station mod 8) + 1, so stations 0..7
// (8..15, ...) own W01-W08 .. W57-W64.
int LinkSendFirstWord(const ProgramTables& t);

} // namespace selvan

#pragma once
// The parameter records of timers and counters: what the dialog edits, and how it is
// laid out in bytes 1..9 of a BlockRecord.
#include "ladder/program/OperandRef.h"
#include "ladder/program/ParamCodes.h"
#include "ladder/program/ProgramTables.h"

namespace selvan {

// Timer Tn. Byte 1 = Mode << 4 | Base; bytes 2, 3 = the preset as 4 BCD digits, or a
// RefByte and 0; bytes 4, 5 = the reset operand (blanks in modes 1 and 5; in mode 7 'T'
// and the digit of the partner n + 1). Bytes 6..9 are left alone.
struct TimerParams {
    int Mode = 1;            // 1..7
    int Base = 1;            // 1 = 0.01 s, 2 = 0.1 s, 3 = 1 s, 4 = 1 min
    ParamValue Preset;       // 0..9999
    OperandRef Reset = BlankOperand;
    bool operator==(const TimerParams&) const = default;
};
constexpr bool TimerModeHasReset(int mode) { return mode == 2 || mode == 3 || mode == 4 || mode == 6; }
TimerParams DecodeTimerRecord(const BlockRecord& r, bool& repaired);
void EncodeTimerRecord(const TimerParams& p, BlockRecord& r);

// Counter Cn, by mode:
//   byte 1: Mode << 4, plus the high-speed input 1 or 2 in modes 7 and 8;
//   modes 1..7: the preset (6 digits) in bytes 2, 3, 8 or a RefByte in byte 2 (3, 8 = 0);
//     bytes 4, 5 = the direction operand (modes 1..6) or blanks (mode 7);
//     bytes 6, 7 = the reset operand;
//   mode 8: the on threshold in bytes 2, 3, 6, the off threshold in bytes 4, 5, 7 (each
//     6 digits, or a RefByte in its first byte and 0 in the others), the gate time in
//     bytes 8, 9 (seconds and hundredths, or a RefByte and 0).
struct CounterParams {
    int Mode = 1;                    // 1..8
    int HighSpeedInput = 1;          // 1 or 2 (modes 7, 8)
    ParamValue Preset;               // 0..999999; mode 8: the on threshold
    ParamValue OffThreshold;         // mode 8, 0..999999
    ParamValue GateTime;             // mode 8, hundredths 0..9999
    OperandRef Direction = FirstInput;
    OperandRef Reset = FirstInput;
    bool operator==(const CounterParams&) const = default;
};
constexpr bool CounterModeIsHighSpeed(int mode) { return mode == 7 || mode == 8; }
CounterParams DecodeCounterRecord(const BlockRecord& r, bool& repaired);
void EncodeCounterRecord(const CounterParams& p, BlockRecord& r);

} // namespace selvan

/*
 * Converts timer and counter parameters to and from their BlockRecord bytes through the record
 * views. Both directions settle the mode first, because it decides what the other bytes mean. The
 * decoders pass the caller's `repaired` flag to their checks and do not reset it themselves, so it
 * has to be initialised before the call.
 */
#include "ladder/program/TimerCounterRecords.h"

namespace selvan {

namespace {
std::uint8_t letterByte(const OperandRef& o) { return static_cast<std::uint8_t>(o.Letter); }
std::uint8_t numberByte(const OperandRef& o) { return static_cast<std::uint8_t>(o.Number); }
} // namespace

TimerParams DecodeTimerRecord(const BlockRecord& r, bool& repaired)
{
    const TimerView v{r};
    TimerParams p;
    p.Mode = InRangeOr(v.mode(), 1, 7, 1, repaired);
    p.Base = InRangeOr(v.timeBase(), 1, 4, 1, repaired);
    p.Preset = DecodeBcdValue(v.preset(), repaired);
    // The reset operand matters in modes 2, 3, 4, 6 (and names the partner in mode 7).
    const bool needed = TimerModeHasReset(p.Mode) || p.Mode == 7;
    // The third argument is true only in modes 1 and 5, the modes for which EncodeTimerRecord
    // writes blanks.
    p.Reset = DecodeOperand(v.operandLetter(), v.operandNumber(), !needed, repaired);
    return p;
}

void EncodeTimerRecord(const TimerParams& p, BlockRecord& r)
{
    const MutableTimerView v{r};
    v.setMode(p.Mode, p.Base);
    EncodeBcdValue(p.Preset, v.presetRef());
    // In modes 1 and 5 an operand held in p.Reset is not stored, so it does not survive encoding
    // and decoding.
    const OperandRef reset = (p.Mode == 1 || p.Mode == 5) ? BlankOperand : SoundOperand(p.Reset.Letter, p.Reset.Number);
    v.setOperand(letterByte(reset), numberByte(reset));
}

CounterParams DecodeCounterRecord(const BlockRecord& r, bool& repaired)
{
    const CounterView v{r};
    CounterParams p;
    p.Mode = InRangeOr(v.mode(), 1, 8, 1, repaired);
    if (CounterModeIsHighSpeed(p.Mode)) p.HighSpeedInput = InRangeOr(v.highSpeedInput(), 1, 2, 1, repaired);
    if (p.Mode == 8) {
        p.Preset = DecodeBcdValue(v.onThreshold(), repaired);
        p.OffThreshold = DecodeBcdValue(v.offThreshold(), repaired);
        p.GateTime = DecodeBcdValue(v.gateTime(), repaired);
        p.Direction = {'I', static_cast<char>('0' + p.HighSpeedInput)};
        // In mode 8 bytes 4..7 hold threshold digits, not operands; Reset keeps its default
        // FirstInput.
        return p;
    }
    p.Preset = DecodeBcdValue(v.preset(), repaired);
    if (p.Mode == 7)
        p.Direction = {'I', static_cast<char>('0' + p.HighSpeedInput)};
    else
        p.Direction = DecodeOperand(v.directionLetter(), v.directionNumber(), false, repaired);
    p.Reset = DecodeOperand(v.resetLetter(), v.resetNumber(), false, repaired);
    return p;
}

void EncodeCounterRecord(const CounterParams& p, BlockRecord& r)
{
    const MutableCounterView v{r};
    const bool highSpeed = CounterModeIsHighSpeed(p.Mode);
    // Any input other than 2 is stored as 1; mode 8 with input 2 makes byte 1 0x82.
    const int input = (p.HighSpeedInput == 2) ? 2 : 1;
    v.setMode(p.Mode, highSpeed ? input : 0);
    if (p.Mode == 8) {
        EncodeBcdValue(p.Preset, v.onThresholdRef());
        EncodeBcdValue(p.OffThreshold, v.offThresholdRef());
        EncodeBcdValue(p.GateTime, v.gateTimeRef());
        // Going on would write the operands over bytes 4..7, which now hold threshold digits.
        return;
    }
    EncodeBcdValue(p.Preset, v.presetRef());
    const OperandRef direction = highSpeed ? BlankOperand : SoundOperand(p.Direction.Letter, p.Direction.Number);
    v.setDirection(letterByte(direction), numberByte(direction));
    const OperandRef reset = SoundOperand(p.Reset.Letter, p.Reset.Number);
    v.setReset(letterByte(reset), numberByte(reset));
}

} // namespace selvan

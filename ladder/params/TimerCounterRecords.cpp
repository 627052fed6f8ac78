/*
 * Converts timer and counter parameters to and from block records. The mode is read first because
 * it decides what the later bytes mean: BCD values, or operands kept as a letter and a number
 * byte. The encoders use the same byte order as the decoders and leave byte 0 as the caller had
 * it.
 */
#include "ladder/params/TimerCounterRecords.h"

namespace selvan {

namespace {
std::uint8_t letterByte(const OperandRef& o) { return static_cast<std::uint8_t>(o.Letter); }
std::uint8_t numberByte(const OperandRef& o) { return static_cast<std::uint8_t>(o.Number); }
} // namespace

TimerParams DecodeTimerRecord(const BlockRecord& r, bool& repaired)
{
    TimerParams p;
    // The high nibble is the mode and the low nibble the time base: 0x23 gives mode 2, base 3.
    p.Mode = InRangeOr(r[1] >> 4, 1, 7, 1, repaired);
    p.Base = InRangeOr(r[1] & 0x0F, 1, 4, 1, repaired);
    p.Preset = DecodeBcdValue({r[2], r[3]}, repaired);
    // The reset operand matters in modes 2, 3, 4, 6 (and names the partner in mode 7).
    const bool needed = TimerModeHasReset(p.Mode) || p.Mode == 7;
    p.Reset = DecodeOperand(r[4], r[5], !needed, repaired);
    return p;
}

void EncodeTimerRecord(const TimerParams& p, BlockRecord& r)
{
    r[1] = static_cast<std::uint8_t>(p.Mode << 4 | p.Base);
    EncodeBcdValue(p.Preset, {&r[2], &r[3]});
    // Modes 1 and 5 use no reset operand, so one left over in `p` is not stored.
    const OperandRef reset = (p.Mode == 1 || p.Mode == 5) ? BlankOperand : SoundOperand(p.Reset.Letter, p.Reset.Number);
    r[4] = letterByte(reset);
    r[5] = numberByte(reset);
}

CounterParams DecodeCounterRecord(const BlockRecord& r, bool& repaired)
{
    CounterParams p;
    p.Mode = InRangeOr(r[1] >> 4, 1, 8, 1, repaired);
    if (CounterModeIsHighSpeed(p.Mode)) p.HighSpeedInput = InRangeOr(r[1] & 0x0F, 1, 2, 1, repaired);
    if (p.Mode == 8) {
        // In mode 8 bytes 4 to 7 hold no operands, so the third preset byte sits at 6; the other
        // modes keep it at 8.
        p.Preset = DecodeBcdValue({r[2], r[3], r[6]}, repaired);
        p.OffThreshold = DecodeBcdValue({r[4], r[5], r[7]}, repaired);
        p.GateTime = DecodeBcdValue({r[8], r[9]}, repaired);
        // The direction is not stored in this mode but follows from the input: 2 gives I2.
        p.Direction = {'I', static_cast<char>('0' + p.HighSpeedInput)};
        return p;
    }
    p.Preset = DecodeBcdValue({r[2], r[3], r[8]}, repaired);
    if (p.Mode == 7)
        p.Direction = {'I', static_cast<char>('0' + p.HighSpeedInput)};
    else
        p.Direction = DecodeOperand(r[4], r[5], false, repaired);
    p.Reset = DecodeOperand(r[6], r[7], false, repaired);
    return p;
}

void EncodeCounterRecord(const CounterParams& p, BlockRecord& r)
{
    const bool highSpeed = CounterModeIsHighSpeed(p.Mode);
    const int input = (p.HighSpeedInput == 2) ? 2 : 1;
    // Mode 8 on input 2 becomes 0x82; modes that are not high-speed store 0 in the low nibble.
    r[1] = static_cast<std::uint8_t>(p.Mode << 4 | (highSpeed ? input : 0));
    if (p.Mode == 8) {
        EncodeBcdValue(p.Preset, {&r[2], &r[3], &r[6]});
        EncodeBcdValue(p.OffThreshold, {&r[4], &r[5], &r[7]});
        EncodeBcdValue(p.GateTime, {&r[8], &r[9]});
        return;
    }
    EncodeBcdValue(p.Preset, {&r[2], &r[3], &r[8]});
    // Blank in a high-speed mode, since the input nibble already tells the decoder which operand
    // to rebuild.
    const OperandRef direction = highSpeed ? BlankOperand : SoundOperand(p.Direction.Letter, p.Direction.Number);
    r[4] = letterByte(direction);
    r[5] = numberByte(direction);
    const OperandRef reset = SoundOperand(p.Reset.Letter, p.Reset.Number);
    r[6] = letterByte(reset);
    r[7] = numberByte(reset);
}

} // namespace selvan

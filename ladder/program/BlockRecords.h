#pragma once
// The layout of the function-block parameter records, in one place.
//
// A BlockRecord is 10 bytes: byte 0 is 0x80 plus the record number, byte 1 the mode
// (high nibble) and a sub-field (low nibble), the rest packed BCD digits, operand
// letters with their number characters, or RefBytes in place of a value's first BCD
// byte. The PWM record is 56 bytes of its own layout. Each kind has a small view here
// that names every byte it uses; the views hold a span and nothing else, read and write
// the bytes exactly as stored, and leave the judging of values to their readers: the
// typed records (TimerParams, ...) check and repair, the scan reads leniently, the
// transfers and printouts copy digits as they stand.
//
// A view is a template over the byte type: `TimerView` (const bytes) reads,
// `MutableTimerView` also writes. Both are made from a record:
//     const TimerView t{tables.block(BlockKind::T, n)};
#include "ladder/program/ProgramTables.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <type_traits>

namespace selvan {

// ---- packed BCD ----------------------------------------------------------------------
// The two digits of a byte read leniently: a nibble above 9 counts with its value
// (0x1F reads 25); the reader caps the whole value.
constexpr std::int32_t bcdByte(std::uint8_t b) { return (b >> 4) * 10 + (b & 0x0F); }
constexpr std::int32_t bcd4(std::uint8_t hi, std::uint8_t lo) { return bcdByte(hi) * 100 + bcdByte(lo); }
constexpr std::int32_t bcd6(std::uint8_t hi, std::uint8_t mid, std::uint8_t lo)
{
    return bcdByte(hi) * 10000 + bcdByte(mid) * 100 + bcdByte(lo);
}

// Two decimal digits, high nibble first; values outside 0..99 are cut into it.
constexpr std::uint8_t ToBcd(int value)
{
    value = std::clamp(value, 0, 99);
    return static_cast<std::uint8_t>((value / 10) << 4 | (value % 10));
}

// The value 0..99 of a BCD byte read strictly: a nibble above 9 reads as 9 and sets
// `repaired`.
constexpr int FromBcd(std::uint8_t b, bool& repaired)
{
    const int high = b >> 4;
    const int low = b & 0x0F;
    if (high > 9 || low > 9) repaired = true;
    return std::min(high, 9) * 10 + std::min(low, 9);
}

// ---- a value of a record -------------------------------------------------------------
// A value held in 2 (four digits) or 3 (six digits) BCD bytes of a record, most
// significant first, whose first byte may be a RefByte in its place (the others then
// 0). Read as a copy of its bytes, so it can be passed on as a span.
struct RecordValue {
    std::array<std::uint8_t, 3> Bytes{};
    std::size_t Count = 0;

    constexpr const std::uint8_t* data() const { return Bytes.data(); }
    constexpr std::size_t size() const { return Count; }
    constexpr const std::uint8_t* begin() const { return Bytes.data(); }
    constexpr const std::uint8_t* end() const { return Bytes.data() + Count; }
    constexpr std::uint8_t operator[](std::size_t i) const { return Bytes[i]; }
    // The first byte: a RefByte when the value names a live value.
    constexpr std::uint8_t first() const { return Bytes[0]; }
    constexpr bool isRef() const { return isRefByte(Bytes[0]); }
    // The digits read leniently (bcdByte of each byte).
    constexpr std::int32_t lenient() const
    {
        std::int32_t v = 0;
        for (std::size_t i = 0; i < Count; ++i) v = v * 100 + bcdByte(Bytes[i]);
        return v;
    }
};

// The same value for writing: where its bytes stand in the record.
class RecordValueRef {
public:
    constexpr RecordValueRef(std::uint8_t& a, std::uint8_t& b) : p_{&a, &b, nullptr}, count_(2) {}
    constexpr RecordValueRef(std::uint8_t& a, std::uint8_t& b, std::uint8_t& c) : p_{&a, &b, &c}, count_(3) {}
    constexpr std::size_t size() const { return count_; }
    constexpr std::uint8_t operator[](std::size_t i) const { return *p_[i]; }
    constexpr void set(std::size_t i, std::uint8_t v) const { *p_[i] = v; }
    // Writes the value's bytes, most significant first; bytes beyond `bytes` become 0.
    constexpr void assign(std::span<const std::uint8_t> bytes) const
    {
        for (std::size_t i = 0; i < count_; ++i) *p_[i] = i < bytes.size() ? bytes[i] : 0;
    }
    constexpr void assign(std::initializer_list<std::uint8_t> bytes) const
    {
        assign(std::span<const std::uint8_t>(bytes.begin(), bytes.size()));
    }

private:
    std::array<std::uint8_t*, 3> p_;
    std::size_t count_;
};

// ---- the common part of a 10-byte record ---------------------------------------------
template <class Byte>
class RecordViewBase {
public:
    static constexpr bool Writable = !std::is_const_v<Byte>;
    constexpr explicit RecordViewBase(std::span<Byte, BlockRecordBytes> r) : r_(r) {}

    // Byte 1 whole, its high nibble (the mode of T, C, G, R and H; the point count of
    // L) and its low nibble (the time base of T, the high-speed input of C, the
    // direction of L).
    constexpr std::uint8_t modeByte() const { return r_[1]; }
    constexpr int mode() const { return r_[1] >> 4; }
    constexpr int subField() const { return r_[1] & 0x0F; }
    constexpr void setModeByte(std::uint8_t b) const requires Writable { r_[1] = b; }
    // Mode and sub-field together.
    constexpr void setMode(int mode, int sub) const requires Writable
    {
        r_[1] = static_cast<std::uint8_t>(mode << 4 | sub);
    }
    // The mode alone; the sub-field is kept.
    constexpr void setModeKeepingSub(int mode) const requires Writable
    {
        r_[1] = static_cast<std::uint8_t>(mode << 4 | (r_[1] & 0x0F));
    }

protected:
    constexpr std::uint8_t byte(std::size_t i) const { return r_[i]; }
    constexpr Byte& ref(std::size_t i) const { return r_[i]; }
    constexpr RecordValue value(std::size_t a, std::size_t b) const { return {{r_[a], r_[b], 0}, 2}; }
    constexpr RecordValue value(std::size_t a, std::size_t b, std::size_t c) const
    {
        return {{r_[a], r_[b], r_[c]}, 3};
    }
    constexpr RecordValueRef valueRef(std::size_t a, std::size_t b) const requires Writable
    {
        return {r_[a], r_[b]};
    }
    constexpr RecordValueRef valueRef(std::size_t a, std::size_t b, std::size_t c) const requires Writable
    {
        return {r_[a], r_[b], r_[c]};
    }
    constexpr void put(std::size_t i, std::uint8_t v) const requires Writable { r_[i] = v; }

private:
    std::span<Byte, BlockRecordBytes> r_;
};

// Any record read for its mode alone.
using RecordView = RecordViewBase<const std::uint8_t>;

// ---- timers T ------------------------------------------------------------------------
// Byte 1 = mode 1..7 << 4 | time base (1 = 0.01 s, 2 = 0.1 s, 3 = 1 s, 4 = 1 min);
// bytes 2, 3 = the preset, 4 BCD digits or a RefByte and 0; bytes 4, 5 = the second
// operand (the reset contact; in mode 7 'T' and the partner's number; blanks in modes
// 1 and 5). Bytes 6..9 are 0.
template <class Byte>
class TimerViewT : public RecordViewBase<Byte> {
    using Base = RecordViewBase<Byte>;

public:
    using Base::Base;
    constexpr int timeBase() const { return this->subField(); }
    constexpr RecordValue preset() const { return this->value(2, 3); }
    constexpr std::uint8_t operandLetter() const { return this->byte(4); }
    constexpr std::uint8_t operandNumber() const { return this->byte(5); }

    constexpr RecordValueRef presetRef() const requires Base::Writable { return this->valueRef(2, 3); }
    constexpr void setOperand(std::uint8_t letter, std::uint8_t number) const requires Base::Writable
    {
        this->put(4, letter);
        this->put(5, number);
    }
};
using TimerView = TimerViewT<const std::uint8_t>;
using MutableTimerView = TimerViewT<std::uint8_t>;

// ---- counters C ----------------------------------------------------------------------
// Byte 1 = mode 1..8 << 4, plus the high-speed input 1 or 2 in modes 7 and 8.
// Modes 1..7: bytes 2, 3, 8 = the preset (6 digits, or a RefByte in byte 2 and 0 in
// 3 and 8); bytes 4, 5 = the direction operand (blanks in mode 7); bytes 6, 7 = the
// reset operand. Mode 8: bytes 2, 3, 6 = the on threshold, bytes 4, 5, 7 = the off
// threshold (each 6 digits or a RefByte first), bytes 8, 9 = the gate time in seconds
// and hundredths (or a RefByte in byte 8).
template <class Byte>
class CounterViewT : public RecordViewBase<Byte> {
    using Base = RecordViewBase<Byte>;

public:
    using Base::Base;
    static constexpr int FrequencyMode = 8;
    constexpr int highSpeedInput() const { return this->subField(); }
    constexpr bool isFrequency() const { return this->mode() == FrequencyMode; }
    // Modes 1..7.
    constexpr RecordValue preset() const { return this->value(2, 3, 8); }
    constexpr std::uint8_t directionLetter() const { return this->byte(4); }
    constexpr std::uint8_t directionNumber() const { return this->byte(5); }
    constexpr std::uint8_t resetLetter() const { return this->byte(6); }
    constexpr std::uint8_t resetNumber() const { return this->byte(7); }
    // Mode 8.
    constexpr RecordValue onThreshold() const { return this->value(2, 3, 6); }
    constexpr RecordValue offThreshold() const { return this->value(4, 5, 7); }
    constexpr RecordValue gateTime() const { return this->value(8, 9); }

    constexpr RecordValueRef presetRef() const requires Base::Writable { return this->valueRef(2, 3, 8); }
    constexpr RecordValueRef onThresholdRef() const requires Base::Writable { return this->valueRef(2, 3, 6); }
    constexpr RecordValueRef offThresholdRef() const requires Base::Writable { return this->valueRef(4, 5, 7); }
    constexpr RecordValueRef gateTimeRef() const requires Base::Writable { return this->valueRef(8, 9); }
    constexpr void setDirection(std::uint8_t letter, std::uint8_t number) const requires Base::Writable
    {
        this->put(4, letter);
        this->put(5, number);
    }
    constexpr void setReset(std::uint8_t letter, std::uint8_t number) const requires Base::Writable
    {
        this->put(6, letter);
        this->put(7, number);
    }
    // Byte 9, which only mode 8 uses (the hundredths of the gate time).
    constexpr void clearLastByte() const requires Base::Writable { this->put(9, 0); }
    static constexpr bool isDirectionByte(std::size_t i) { return i == 4 || i == 5; }
    static constexpr bool isLastByte(std::size_t i) { return i == 9; }
};
using CounterView = CounterViewT<const std::uint8_t>;
using MutableCounterView = CounterViewT<std::uint8_t>;

// ---- analog comparators G ------------------------------------------------------------
// Byte 1 = mode 1..5 << 4; bytes 2, 3 = the reference d1 d2 . d3 d4 (4 BCD digits, or a
// RefByte and 0); bytes 4, 5 = the number characters of Ax and Ay; bytes 6, 7 their
// kind letters ('A' analog input, 'T' timer, 'C' counter). Bytes 8, 9 are not used.
template <class Byte>
class ComparatorViewT : public RecordViewBase<Byte> {
    using Base = RecordViewBase<Byte>;

public:
    using Base::Base;
    constexpr RecordValue reference() const { return this->value(2, 3); }
    // Operand 0 is Ax, 1 is Ay.
    constexpr std::uint8_t operandNumber(int which) const { return this->byte(which == 0 ? 4 : 5); }
    constexpr std::uint8_t operandLetter(int which) const { return this->byte(which == 0 ? 6 : 7); }

    constexpr RecordValueRef referenceRef() const requires Base::Writable { return this->valueRef(2, 3); }
    constexpr void setOperand(int which, std::uint8_t letter, std::uint8_t number) const requires Base::Writable
    {
        this->put(which == 0 ? 6 : 7, letter);
        this->put(which == 0 ? 4 : 5, number);
    }
};
using ComparatorView = ComparatorViewT<const std::uint8_t>;
using MutableComparatorView = ComparatorViewT<std::uint8_t>;

// ---- clock switches R ----------------------------------------------------------------
// Byte 1 = mode 1..3 << 4. Six two-digit BCD fields in bytes 2..7. Modes 1 and 2: the
// first and last weekday (1 Monday .. 6 Saturday, 7 Sunday; 0 reads as Sunday), the on
// hour and minute, the off hour and minute. Mode 3: the first and last year, the first
// month and day, the last month and day. Bytes 8, 9 are not used.
template <class Byte>
class ClockViewT : public RecordViewBase<Byte> {
    using Base = RecordViewBase<Byte>;

public:
    using Base::Base;
    static constexpr int DateMode = 3;
    static constexpr int FieldCount = 6;
    constexpr bool isDate() const { return this->mode() == DateMode; }
    // Field 0..5 in the order above.
    constexpr std::uint8_t field(int i) const { return this->byte(static_cast<std::size_t>(2 + i)); }
    // The first and last weekday or year (fields 0, 1).
    constexpr std::uint8_t first() const { return field(0); }
    constexpr std::uint8_t last() const { return field(1); }
    // Time field 0..3 (fields 2..5): on hour, on minute, off hour, off minute; or first
    // month, first day, last month, last day.
    constexpr std::uint8_t timeField(int i) const { return field(2 + i); }
    // The on and off times (or the first and last dates) as 4 BCD digits each.
    constexpr RecordValue onTime() const { return this->value(4, 5); }
    constexpr RecordValue offTime() const { return this->value(6, 7); }

    constexpr void setField(int i, std::uint8_t b) const requires Base::Writable
    {
        this->put(static_cast<std::size_t>(2 + i), b);
    }
    // Whether record byte i holds the first or last weekday (modes 1 and 2).
    static constexpr bool isWeekdayByte(std::size_t i) { return i == 2 || i == 3; }
};
using ClockView = ClockViewT<const std::uint8_t>;
using MutableClockView = ClockViewT<std::uint8_t>;

// ---- text displays H -----------------------------------------------------------------
// Byte 1 = mode 1 (the screen may become the panel's start-up display) or 2 (it may
// not) in the high nibble; every writer keeps the low nibble.
template <class Byte>
class TextDisplayViewT : public RecordViewBase<Byte> {
    using Base = RecordViewBase<Byte>;

public:
    using Base::Base;
    static constexpr int StartupMode = 1;
    constexpr bool mayStartUp() const { return this->mode() == StartupMode; }
};
using TextDisplayView = TextDisplayViewT<const std::uint8_t>;
using MutableTextDisplayView = TextDisplayViewT<std::uint8_t>;

// ---- data links L --------------------------------------------------------------------
// Byte 1 = point count 1..8 << 4 | direction (1 points to network words, 2 words to
// points); byte 2 = the point letter; byte 3 = the first point's number character;
// byte 4 = the first network word as 2 BCD digits. Bytes 5..9 are not used.
template <class Byte>
class LinkViewT : public RecordViewBase<Byte> {
    using Base = RecordViewBase<Byte>;

public:
    using Base::Base;
    constexpr int count() const { return this->mode(); }
    constexpr int direction() const { return this->subField(); }
    constexpr std::uint8_t letter() const { return this->byte(2); }
    constexpr std::uint8_t firstNumber() const { return this->byte(3); }
    constexpr std::uint8_t firstWord() const { return this->byte(4); }

    constexpr void setPoints(std::uint8_t letter, std::uint8_t firstNumber) const requires Base::Writable
    {
        this->put(2, letter);
        this->put(3, firstNumber);
    }
    constexpr void setFirstWord(std::uint8_t bcd) const requires Base::Writable { this->put(4, bcd); }
};
using LinkView = LinkViewT<const std::uint8_t>;
using MutableLinkView = LinkViewT<std::uint8_t>;

// ---- analog display scaling A --------------------------------------------------------
// Byte 1 low nibble = the hundreds digit of the gain (high nibble 0); byte 2 = its tens
// and units (BCD); byte 3 = the offset's sign in the high nibble (1 negative, 0
// positive) and its hundreds digit in the low nibble (0); byte 4 = its tens and units
// (BCD). Bytes 5..9 are not used.
template <class Byte>
class ScalingViewT : public RecordViewBase<Byte> {
    using Base = RecordViewBase<Byte>;

public:
    using Base::Base;
    static constexpr std::uint8_t NegativeSign = 0x10;   // byte 3 of a negative offset of hundreds 0
    constexpr std::uint8_t gainHighByte() const { return this->byte(1); }
    constexpr int gainHundreds() const { return this->subField(); }
    constexpr std::uint8_t gainTensUnits() const { return this->byte(2); }
    constexpr std::uint8_t offsetSignByte() const { return this->byte(3); }
    constexpr int offsetSign() const { return this->byte(3) >> 4; }
    constexpr int offsetHundreds() const { return this->byte(3) & 0x0F; }
    constexpr std::uint8_t offsetTensUnits() const { return this->byte(4); }
    // The four bytes that hold the scaling, from FirstParamByte on.
    static constexpr std::size_t ScalingBytes = 4;
    constexpr std::array<std::uint8_t, ScalingBytes> scalingBytes() const
    {
        return {this->byte(1), this->byte(2), this->byte(3), this->byte(4)};
    }

    constexpr void setGain(std::uint8_t hundredsByte, std::uint8_t tensUnits) const requires Base::Writable
    {
        this->put(1, hundredsByte);
        this->put(2, tensUnits);
    }
    constexpr void setOffset(std::uint8_t signAndHundreds, std::uint8_t tensUnits) const requires Base::Writable
    {
        this->put(3, signAndHundreds);
        this->put(4, tensUnits);
    }
};
using ScalingView = ScalingViewT<const std::uint8_t>;
using MutableScalingView = ScalingViewT<std::uint8_t>;

// ---- the PWM record P ----------------------------------------------------------------
// 56 bytes: byte 0 = 0x81; byte 1 = the step 1..8 last shown by the coil editor; step k
// (1..8) at bytes 2 + 6(k - 1): the period and then the pulse width in ms, each as a
// plain ten-thousands digit 0..3 and four BCD digits; bytes 50/51, 52/53, 54/55 =
// selectors 1, 2, 3 (letter, number character).
using PwmRecord = std::array<std::uint8_t, PwmParamsBytes>;
constexpr int PwmStepCount = 8;
constexpr int PwmSelectorCount = 3;

template <class Byte>
class PwmViewT {
public:
    static constexpr bool Writable = !std::is_const_v<Byte>;
    constexpr explicit PwmViewT(std::span<Byte, PwmParamsBytes> p) : p_(p) {}

    // Byte 1 as stored.
    constexpr std::uint8_t shownStep() const { return p_[1]; }
    // A time of step 1..8: the ten-thousands digit and the four BCD digits after it.
    constexpr std::uint8_t periodTenThousands(int step) const { return p_[stepAt(step)]; }
    constexpr RecordValue periodDigits(int step) const { return {{p_[stepAt(step) + 1], p_[stepAt(step) + 2], 0}, 2}; }
    constexpr std::uint8_t pulseTenThousands(int step) const { return p_[stepAt(step) + 3]; }
    constexpr RecordValue pulseDigits(int step) const { return {{p_[stepAt(step) + 4], p_[stepAt(step) + 5], 0}, 2}; }
    // Selector 1..3.
    constexpr std::uint8_t selectorLetter(int selector) const { return p_[selectorAt(selector)]; }
    constexpr std::uint8_t selectorNumber(int selector) const { return p_[selectorAt(selector) + 1]; }

    constexpr void setShownStep(std::uint8_t step) const requires Writable { p_[1] = step; }
    constexpr void setPeriod(int step, std::uint8_t tenThousands, std::uint8_t hi, std::uint8_t lo) const
        requires Writable
    {
        setTime(stepAt(step), tenThousands, hi, lo);
    }
    constexpr void setPulse(int step, std::uint8_t tenThousands, std::uint8_t hi, std::uint8_t lo) const
        requires Writable
    {
        setTime(stepAt(step) + 3, tenThousands, hi, lo);
    }
    constexpr void setSelector(int selector, std::uint8_t letter, std::uint8_t number) const requires Writable
    {
        p_[selectorAt(selector)] = letter;
        p_[selectorAt(selector) + 1] = number;
    }

private:
    static constexpr std::size_t stepAt(int step) { return static_cast<std::size_t>(2 + 6 * (step - 1)); }
    static constexpr std::size_t selectorAt(int selector) { return static_cast<std::size_t>(50 + 2 * (selector - 1)); }
    constexpr void setTime(std::size_t at, std::uint8_t tenThousands, std::uint8_t hi, std::uint8_t lo) const
    {
        p_[at] = tenThousands;
        p_[at + 1] = hi;
        p_[at + 2] = lo;
    }
    std::span<Byte, PwmParamsBytes> p_;
};
using PwmView = PwmViewT<const std::uint8_t>;
using MutablePwmView = PwmViewT<std::uint8_t>;

// The byte 0 of record n: 0x80 plus the number. Bytes from FirstParamByte on hold the
// parameters; byte 0 never travels.
constexpr std::uint8_t RecordNumberByte(int n) { return static_cast<std::uint8_t>(0x80 | n); }
constexpr std::size_t FirstParamByte = 1;

// The parameter bytes of a record: all but byte 0. Copies of a block's parameters (the
// row clipboard) hold these.
constexpr std::span<const std::uint8_t, BlockRecordBytes - 1> ParamBytes(const BlockRecord& r)
{
    return std::span<const std::uint8_t, BlockRecordBytes>(r).subspan<FirstParamByte>();
}
constexpr std::span<std::uint8_t, BlockRecordBytes - 1> ParamBytes(BlockRecord& r)
{
    return std::span<std::uint8_t, BlockRecordBytes>(r).subspan<FirstParamByte>();
}
constexpr std::span<const std::uint8_t, PwmParamsBytes - 1> ParamBytes(const PwmRecord& p)
{
    return std::span<const std::uint8_t, PwmParamsBytes>(p).subspan<FirstParamByte>();
}
constexpr std::span<std::uint8_t, PwmParamsBytes - 1> ParamBytes(PwmRecord& p)
{
    return std::span<std::uint8_t, PwmParamsBytes>(p).subspan<FirstParamByte>();
}

// A parameter byte that differs between a record as written and as read back: its
// number in the record and its two values.
struct ChangedParamByte {
    std::size_t Index;
    std::uint8_t Written;
    std::uint8_t Read;
};
// The first parameter byte of two records (block or PWM) for which
// `same(index, written, read)` is false, or nullopt.
template <std::size_t N, class Same>
constexpr std::optional<ChangedParamByte> FirstChangedParamByte(const std::array<std::uint8_t, N>& written,
                                                                const std::array<std::uint8_t, N>& read, Same same)
{
    for (std::size_t i = FirstParamByte; i < N; ++i)
        if (!same(i, written[i], read[i])) return ChangedParamByte{i, written[i], read[i]};
    return std::nullopt;
}

} // namespace selvan

/*
 * Overwrites the live parts of a text screen's work cells with current values and records for each
 * row which operand they came from. The stored screen supplies the field codes and the work cells
 * receive the text, so cells without a live value keep what they held. For each row FillRow tries
 * inline fields first and then a field that owns the whole row. Values come from the live tables,
 * the simulated analog settings or, for a preset that refers to another operand, from Resolve. One
 * LiveFill serves all rows of a call, which lets them share the running timer digits.
 */
#include "ladder/sim/TextScreenLiveFill.h"

#include "ladder/program/BlockRecords.h"
#include "ladder/program/Operands.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>

namespace selvan {

namespace {

// The decimal digits of `value` limited to 0..10^width - 1, zero-padded to `width`.
template <int Width>
std::array<std::uint8_t, Width> Digits(long long value)
{
    long long limit = 1;
    for (int i = 0; i < Width; ++i) limit *= 10;
    // Clamping keeps the text at its fixed width: with width 4, 37 gives "0037", 12345 gives
    // "9999" and a negative value gives "0000".
    value = std::clamp(value, 0LL, limit - 1);
    std::array<std::uint8_t, Width> d{};
    for (int i = Width - 1; i >= 0; --i, value /= 10) d[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>('0' + value % 10);
    return d;
}

template <int Width>
void PutDigits(TextScreenRow row, int column, long long value)
{
    for (std::uint8_t d : Digits<Width>(value)) PutCell(row, column++, d);
}

// Both texts are three cells wide, so "ON " wipes out the last letter of an earlier "OFF".
std::string_view OnOff(std::uint8_t state) { return state == 1 ? "ON " : "OFF"; }

// The number of a field's operand when it lies in its kind's range: analog channels
// 1..8, inputs and expansion inputs 1..12, markers and blocks 1..15.
std::optional<int> FieldNumber(std::uint8_t letter, std::uint8_t numberChar)
{
    if (letter == 'A') {
        const auto v = hexDigitValue(numberChar);
        if (v && *v >= 1 && *v <= 8) return v;
        return std::nullopt;
    }
    return operandNumber(static_cast<char>(letter), numberChar);
}

// The operand a row takes its live value from. The default, None with number 0, says that the row
// has none.
struct Source {
    int kind = TextRowSource::None;
    int number = 0;
};

// Fills the rows of one screen. It keeps references to the caller's tables, so it must not outlive
// the call that made it.
class LiveFill {
public:
    LiveFill(const ProgramTables& t, const TextScreenLiveValues& live, const TextScreenPanelView& panel,
             RunningDigitSource& digits)
        : t_(t), live_(live), panel_(panel), digits_(digits)
    {
        // -1 marks a timer whose running digit has not been drawn yet.
        running_.fill(-1);
    }

    Source FillRow(int r, std::span<const std::uint8_t> s, TextScreenRow w);

private:
    struct InlineField { int at; std::uint8_t letter; int number; };
    // The operand that a RefByte names, with its value at this moment.
    struct RefValue { int kind; int number; long long value; };

    std::optional<InlineField> FirstInlineField(std::span<const std::uint8_t> s) const;
    void FillInlineFields(int r, std::span<const std::uint8_t> s, TextScreenRow w, std::uint8_t kindLetter);
    void FillInlineField(int r, const InlineField& f, TextScreenRow w);
    Source FillRowField(int r, std::span<const std::uint8_t> s, TextScreenRow w);
    Source FillPresetReference(std::uint8_t letter, int n, std::uint8_t selector, TextScreenRow w);
    void FillClock(const ClockView& rec, TextScreenRow w) const;

    std::array<std::uint8_t, 4> TimerDigits(int n);
    std::uint8_t LastTimerDigit(int n, std::uint8_t trueDigit);
    std::uint8_t MarkerState(int r, int n, bool onCursor) const;
    std::optional<RefValue> Resolve(std::uint8_t ref) const;

    // The arrays have 16 entries so that operand numbers 1..15 index them directly.
    long long Current(const std::array<std::int32_t, 16>& a, int n) const { return a[static_cast<std::size_t>(n)]; }
    TimerView Timer(int n) const { return TimerView{t_.block(BlockKind::T, n)}; }
    CounterView Counter(int n) const { return CounterView{t_.block(BlockKind::C, n)}; }
    int TimeBase(int n) const { return Timer(n).timeBase(); }
    bool FrequencyCounter(int n) const { return Counter(n).isFrequency(); }

    const ProgramTables& t_;
    const TextScreenLiveValues& live_;
    const TextScreenPanelView& panel_;
    RunningDigitSource& digits_;
    std::array<int, 16> running_{};   // running digit drawn for each timer in this fill
};

std::optional<LiveFill::InlineField> LiveFill::FirstInlineField(std::span<const std::uint8_t> s) const
{
    // A field code takes three cells: marker, letter and number. Stopping at column 9 keeps the
    // last read at column 11.
    for (int c = 0; c < 10; ++c) {
        if (s[static_cast<std::size_t>(c)] != TextFieldMarker::Inline) continue;
        // Only the first inline marker of a row counts. Its field must name an operand
        // of its kind and fit into the row.
        const std::uint8_t letter = s[static_cast<std::size_t>(c + 1)];
        const int width = InlineFieldWidth(letter);
        const auto n = FieldNumber(letter, s[static_cast<std::size_t>(c + 2)]);
        if (width == 0 || !n || c + width > TextScreenColumns) return std::nullopt;
        return InlineField{c, letter, *n};
    }
    return std::nullopt;
}

// Fills every inline field of the first field's kind (the bit fields I, M and X count
// as one kind) that names a valid operand and fits into the row.
void LiveFill::FillInlineFields(int r, std::span<const std::uint8_t> s, TextScreenRow w, std::uint8_t kindLetter)
{
    const auto sameKind = [kindLetter](std::uint8_t letter) {
        if (InlineFieldWidth(kindLetter) == 3) return InlineFieldWidth(letter) == 3;
        return letter == kindLetter;
    };
    for (int c = 0; c < 10; ++c) {
        if (s[static_cast<std::size_t>(c)] != TextFieldMarker::Inline) continue;
        const std::uint8_t letter = s[static_cast<std::size_t>(c + 1)];
        if (!sameKind(letter) || c + InlineFieldWidth(letter) > TextScreenColumns) continue;
        if (const auto n = FieldNumber(letter, s[static_cast<std::size_t>(c + 2)])) FillInlineField(r, {c, letter, *n}, w);
    }
}

void LiveFill::FillInlineField(int r, const InlineField& f, TextScreenRow w)
{
    const int at = f.at;
    const int n = f.number;
    switch (f.letter) {
    case 'T': WriteTimerLayout(w, at, TimerDigits(n), TimeBase(n), false); break;
    case 'C':
        // A frequency counter shows its state instead of a count. The three blanks after it clear
        // the rest of the six cells that a count takes.
        if (FrequencyCounter(n)) {
            PutCells(w, at, OnOff(live_.CounterState[static_cast<std::size_t>(n)]));
            PutCells(w, at + 3, "   ");
        } else {
            PutDigits<6>(w, at, Current(live_.CounterCurrent, n));
        }
        break;
    case 'A': {
        const int x = ScaledAnalogValue(t_.block(BlockKind::A, n), SimulatedAnalogInput(t_, n));
        const auto cells = FormatScaledAnalog(x);
        for (int i = 0; i < 4; ++i) PutCell(w, at + i, cells[static_cast<std::size_t>(i)]);
        break;
    }
    case 'I': PutCells(w, at, OnOff(live_.InputState[static_cast<std::size_t>(n)])); break;
    case 'X': PutCells(w, at, OnOff(live_.ExpansionInputState[static_cast<std::size_t>(n)])); break;
    case 'M': {
        // The field covers three cells, so a field at column 4 holds the cursor in columns 4..6.
        // This keeps an edit from showing in the row's other marker fields.
        const bool onCursor = panel_.CursorRow == r && panel_.CursorColumn >= at && panel_.CursorColumn < at + 3;
        PutCells(w, at, OnOff(MarkerState(r, n, onCursor)));
        break;
    }
    default: break;
    }
}

// A marker being changed on the shown display shows its working copy.
std::uint8_t LiveFill::MarkerState(int r, int n, bool onCursor) const
{
    const auto i = static_cast<std::size_t>(n);
    if (t_.Mode.RunState && panel_.EditActive && panel_.CursorRow == r && onCursor) return live_.PanelMarkerEdit[i];
    return live_.MarkerState[i];
}

std::array<std::uint8_t, 4> LiveFill::TimerDigits(int n)
{
    auto d = Digits<4>(Current(live_.TimerCurrent, n));
    // With time base 1 the last digit may be replaced by a running one; with the others all four
    // digits are true.
    if (TimeBase(n) == 1) d[3] = LastTimerDigit(n, d[3]);
    return d;
}

// The last digit of a timer shown at 0.01 s: the true digit while monitoring, in mode
// 2 and when the timer has reached its preset; '0' at 0; otherwise a running digit,
// drawn once per timer and fill so that every field of the timer shows the same one.
std::uint8_t LiveFill::LastTimerDigit(int n, std::uint8_t trueDigit)
{
    const auto i = static_cast<std::size_t>(n);
    const bool modeTwo = Timer(n).mode() == 2;
    if (t_.Mode.MonitorMode || modeTwo || live_.TimerCurrent[i] == live_.TimerPreset[i]) return trueDigit;
    if (live_.TimerCurrent[i] == 0) return '0';
    // The first field of a timer draws the digit and later ones reuse it. With current 1234,
    // preset 2000 and a draw of 3, every field shows the digits 1233. The clamp keeps the result
    // one character.
    if (running_[i] < 0) running_[i] = std::clamp(digits_.Draw(), 0, 5);
    return static_cast<std::uint8_t>('0' + running_[i]);
}

std::optional<LiveFill::RefValue> LiveFill::Resolve(std::uint8_t ref) const
{
    // The low four bits are the operand number; the tests below tell the kind from the whole byte.
    const int m = ref & 0x0F;
    if (isAnalogRef(ref)) return RefValue{TextRowSource::Analog, m, SimulatedAnalogInput(t_, m)};
    if (isTimerRef(ref)) return RefValue{TextRowSource::Timer, m, Current(live_.TimerCurrent, m)};
    if (isCounterRef(ref)) return RefValue{TextRowSource::Counter, m, Current(live_.CounterCurrent, m)};
    return std::nullopt;   // a RefByte that names nothing shows as rendered
}

// A preset row of T, C or G whose value is a RefByte shows the referenced value.
Source LiveFill::FillPresetReference(std::uint8_t letter, int n, std::uint8_t selector, TextScreenRow w)
{
    std::uint8_t ref = 0;
    if (letter == 'T') ref = Timer(n).preset().first();
    else if (letter == 'G') ref = ComparatorView{t_.block(BlockKind::G, n)}.reference().first();
    else {
        // A frequency counter has several presets, and the selector cell tells which one the row
        // shows: '2' is the on threshold, and anything other than '1' or '2' the off threshold.
        const CounterView rec = Counter(n);
        if (!rec.isFrequency()) ref = rec.preset().first();
        else if (selector == '1') return {};          // the gate time is never live
        else ref = selector == '2' ? rec.onThreshold().first() : rec.offThreshold().first();
    }
    // A preset that is a plain number needs no live value, so the row stays as it is and reports
    // no source.
    if (!isRefByte(ref)) return {};
    const auto value = Resolve(ref);
    if (!value) return {};
    switch (letter) {
    case 'T': WriteTimerLayout(w, 4, Digits<4>(std::min(value->value, 9999LL)), TimeBase(n), true); break;
    // The value counts hundredths: 250 becomes 0250 and shows as "02.50 V" in cells 4..10.
    case 'G': {
        const auto d = Digits<4>(std::min(value->value, 9999LL));
        PutCell(w, 4, d[0]);
        PutCell(w, 5, d[1]);
        PutCell(w, 6, '.');
        PutCell(w, 7, d[2]);
        PutCell(w, 8, d[3]);
        PutCell(w, 9, LcdBlank);
        PutCell(w, 10, 'V');
        break;
    }
    default: PutDigits<6>(w, 4, value->value); break;
    }
    // The source is the operand referred to, not the block that owns the preset: a preset of T3
    // that refers to C5 reports counter 5.
    return {value->kind, value->number};
}

void LiveFill::FillClock(const ClockView& rec, TextScreenRow w) const
{
    const TextScreenClock& c = live_.Clock;
    if (rec.isDate()) {   // date form: year, month, day
        // Two digits are written for each part, so a year above 99 would show as 99. Cells 6 and 9
        // between the parts are left alone.
        PutDigits<2>(w, 4, c.Year);
        PutDigits<2>(w, 7, c.Month);
        PutDigits<2>(w, 10, c.Day);
        return;
    }
    // A weekday outside 0..6, or one without a name in the device language, leaves the name cells
    // untouched.
    if (c.Weekday >= 0 && c.Weekday <= 6)
        if (const auto name = WeekdayName(t_.DeviceLanguage, c.Weekday)) PutCells(w, 4, *name);
    PutDigits<2>(w, 7, c.Hour);
    PutCell(w, 9, panel_.BlinkPhase ? ':' : LcdBlank);
    PutDigits<1>(w, 10, c.MinuteTens);
    PutDigits<1>(w, 11, c.MinuteUnits);
}

Source LiveFill::FillRowField(int r, std::span<const std::uint8_t> s, TextScreenRow w)
{
    const std::uint8_t first = s[0];
    const std::uint8_t letter = s[1];
    // Two row forms pass: a current value of any kind, and a preset of T, C or G. The edit test
    // applies to presets alone, because an edited marker in a current row is handled by
    // MarkerState.
    if (first != TextFieldMarker::Current) {
        // A value being edited on this row keeps what the edit shows.
        if (panel_.EditActive && r == panel_.CursorRow) return {};
        if (first != TextFieldMarker::Preset || (letter != 'T' && letter != 'C' && letter != 'G')) return {};
    }
    const auto k = FieldNumber(letter, s[2]);
    if (!k) return {};
    const int n = *k;
    // Cell 4 of the stored row is the selector that tells a frequency counter's presets apart.
    if (first == TextFieldMarker::Preset) return FillPresetReference(letter, n, s[4], w);

    switch (letter) {
    case 'T': WriteTimerLayout(w, 4, TimerDigits(n), TimeBase(n), true); return {TextRowSource::Timer, n};
    case 'C':
        if (FrequencyCounter(n)) {
            PutCells(w, 4, OnOff(live_.CounterState[static_cast<std::size_t>(n)]));
            PutCells(w, 7, "   ");
        } else {
            PutDigits<6>(w, 4, Current(live_.CounterCurrent, n));
        }
        return {TextRowSource::Counter, n};
    case 'R': FillClock(ClockView{t_.block(BlockKind::R, n)}, w); return {TextRowSource::Clock, n};
    case 'A': {
        // The input is at most 999, so d[0] is always '0' and is skipped: 512 shows as "5.12V".
        const auto d = Digits<4>(SimulatedAnalogInput(t_, n));
        PutCell(w, 4, d[1]);
        PutCell(w, 5, '.');
        PutCell(w, 6, d[2]);
        PutCell(w, 7, d[3]);
        PutCell(w, 8, 'V');
        return {TextRowSource::Analog, n};
    }
    case 'I': PutCells(w, 4, OnOff(live_.InputState[static_cast<std::size_t>(n)])); return {TextRowSource::Input, n};
    case 'X':
        PutCells(w, 4, OnOff(live_.ExpansionInputState[static_cast<std::size_t>(n)]));
        return {TextRowSource::ExpansionInput, n};
    // The field owns the whole row, so the cursor column does not matter; MarkerState still
    // compares the row.
    case 'M': PutCells(w, 4, OnOff(MarkerState(r, n, true))); return {TextRowSource::Marker, n};
    default: return {};   // a comparator's current row shows no value
    }
}

Source LiveFill::FillRow(int r, std::span<const std::uint8_t> s, TextScreenRow w)
{
    // The fixed text has no operand behind it and counts only in the top row.
    if (r == 0 && s[0] == TextFieldMarker::FixedRow) {
        PutCells(w, 0, " phone      ");
        return {};
    }
    // A row can report just one source, so the first field gives it: with T3 and T5 in a row both
    // are filled, but timer 3 is reported. If the first marker's field is invalid, the row is
    // tried as a whole-row field instead.
    if (const auto field = FirstInlineField(s)) {
        FillInlineFields(r, s, w, field->letter);
        switch (field->letter) {
        case 'T': return {TextRowSource::Timer, field->number};
        case 'C': return {TextRowSource::Counter, field->number};
        case 'A': return {TextRowSource::Analog, 1};   // the monitor reads all analog inputs at once
        case 'I': return {TextRowSource::Input, field->number};
        case 'M': return {TextRowSource::Marker, field->number};
        default: return {TextRowSource::ExpansionInput, field->number};
        }
    }
    return FillRowField(r, s, w);
}

} // namespace

int SimulatedAnalogInput(const ProgramTables& t, int channel)
{
    static constexpr std::array<int, 8> entries = {Setting::SimA1, Setting::SimA2, Setting::SimA3, Setting::SimA4,
                                                   Setting::SimA5, Setting::SimA6, Setting::SimA7, Setting::SimA8};
    if (channel < 1 || channel > 8) return 0;
    // The range matches the three digits shown, 0.00 to 9.99 V. An unknown channel reads as 0.
    return std::clamp(t.setting(entries[static_cast<std::size_t>(channel - 1)]), 0, 999);
}

int ScaledAnalogValue(const BlockRecord& scale, int input)
{
    const ScalingView a{scale};
    const int gain = a.gainHundreds() * 100 + bcdByte(a.gainTensUnits());
    int offset = a.offsetHundreds() * 100 + bcdByte(a.offsetTensUnits());
    if (a.offsetSign() == 1) offset = -offset;
    // The input and the result count hundredths while gain and offset are whole numbers, hence the
    // factor 100. Input 500 (5.00) with gain 2 and offset 10 gives 500 * 2 + 10 * 100 = 2000,
    // which FormatScaledAnalog shows as "20.0".
    return input * gain + offset * 100;
}

std::array<std::uint8_t, 4> FormatScaledAnalog(int x)
{
    char text[16];
    const auto printed = [&](const char* format, long long v) {
        std::snprintf(text, sizeof text, format, v);
        return std::string_view(text);
    };
    const auto cells = [](char a, char b, char c, char d) {
        return std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b),
                                           static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(d)};
    };
    if (x >= 0 && x < 1000) {                    // d.dd
        // Padding to three digits supplies the leading zero: 37 gives "037" and shows as "0.37".
        const auto s = printed("%03lld", x);
        return cells(s[0], '.', s[1], s[2]);
    }
    if (x >= 1000 && x < 9995) {                 // dd.d, rounded
        // Adding 5 rounds to tenths before the last digit is dropped: 1236 becomes 1241 and shows
        // as "12.4". The range ends at 9994 because 9995 + 5 would need a fifth digit.
        const auto s = printed("%04lld", x + 5LL);
        return cells(s[0], s[1], '.', s[2]);
    }
    if (x >= 9995) {                             // dddd, rounded, at most 9999
        // Adding 50 rounds to whole units and the last two digits are dropped: 12345 becomes
        // "012395" and shows as "0123". The cap at 999900 keeps the text at six digits.
        const auto s = printed("%06lld", std::min(x + 50LL, 999900LL));
        return cells(s[0], s[1], s[2], s[3]);
    }
    if (x > -995) {                              // -d.d, rounded
        // The sign takes one of the four characters: -123 becomes "-128" and shows as "-1.2". At
        // -995 the rounded number would need another digit.
        const auto s = printed("%04lld", x - 5LL);
        return cells(s[0], s[1], '.', s[2]);
    }
    if (x >= -5000) {                            // -0dd, rounded
        // -1234 becomes "-1284" and shows as "-012"; the zero is put in by hand to fill the four
        // cells.
        const auto s = printed("%05lld", x - 50LL);
        return cells('-', '0', s[1], s[2]);
    }
    // Here the last two digits are dropped without rounding: -12345 shows as "-123". The lower
    // limit keeps the text at six characters, so the lowest display is "-999".
    const auto s = printed("%06lld", std::max(static_cast<long long>(x), -99999LL));   // -ddd
    return cells(s[0], s[1], s[2], s[3]);
}

void FillTextScreenLiveValues(ProgramTables& t, int n, TextScreenCellsArray& work, const TextScreenLiveValues& live,
                              const TextScreenPanelView& panel, RunningDigitSource& digits)
{
    // A number outside the stored screens changes neither the work cells nor the row sources.
    if (n < 1 || n > TextScreenCount) return;
    const TextScreen& stored = t.textScreen(n);
    // A new object for each call forgets the running digits of the last fill, so they are drawn
    // afresh.
    LiveFill fill(t, live, panel, digits);
    for (int r = 0; r < TextScreenRows; ++r) {
        const std::span<const std::uint8_t> s(stored.data() + r * TextScreenColumns, TextScreenColumns);
        const TextScreenRow w(work.data() + r * TextScreenColumns, TextScreenColumns);
        const Source source = fill.FillRow(r, s, w);
        // Written for every row, also when there is no source, so that nothing stays behind from
        // the screen shown before.
        t.setting(Setting::TextRowSourceKind0 + r) = source.kind;
        t.setting(Setting::TextRowSourceNumber0 + r) = source.number;
    }
}

} // namespace selvan

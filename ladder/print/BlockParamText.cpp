/*
 * Turns the raw parameter records of function blocks into the texts of the printed parameter
 * table. Each function wraps its record in a view, picks the layout by mode or kind, and appends
 * pieces to a RowText, which also takes care of UTF-8. Values are stored as BCD digits or as a
 * reference to another block, and the value formats branch on that first. Fixed wording comes from
 * numbered labels, so the functions return finished strings and keep no state between calls.
 */
#include "ladder/print/BlockParamText.h"

#include "ladder/program/BlockRecords.h"
#include "ladder/program/TextScreenRender.h"

#include <cstdio>

namespace selvan {

namespace {

// Builds a row text as the C formatting of the relay's tools does: a character byte of 0
// ends the text, and everything written after it is lost.
class RowText {
public:
    // Takes text that is already UTF-8, such as labels, and adds it unchanged. Single record bytes
    // must go through ch() instead.
    RowText& text(std::string_view utf8)
    {
        if (!ended_) s_ += utf8;
        return *this;
    }
    RowText& ch(std::uint8_t c)
    {
        if (ended_) return *this;
        if (c == 0) {
            ended_ = true;
        } else if (c < 0x80) {
            s_.push_back(static_cast<char>(c));
        } else {
            // A byte from 0x80 up is taken as the code point of the same number and written as two
            // UTF-8 bytes: 0xE9 becomes 0xC3 0xA9.
            s_.push_back(static_cast<char>(0xC0 | (c >> 6)));
            s_.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        return *this;
    }
    // A byte as two BCD digit characters.
    RowText& bcd(std::uint8_t b) { return ch(static_cast<std::uint8_t>('0' + (b >> 4))).ch(static_cast<std::uint8_t>('0' + (b & 15))); }
    // '0' + the low nibble.
    RowText& low(std::uint8_t b) { return ch(static_cast<std::uint8_t>('0' + (b & 15))); }
    // A RefByte as its letter and low nibble ("T3").
    RowText& ref(std::uint8_t b)
    {
        // The letter goes through ch(), so a letter of 0 ends the text here and the number is
        // dropped as well.
        ch(static_cast<std::uint8_t>(RefByteLetter(b)));
        return text(hex(b & 15));
    }
    // `format` must take exactly one int, and a result longer than 15 characters is cut off by the
    // buffer.
    RowText& number(const char* format, int v)
    {
        char buf[16];
        std::snprintf(buf, sizeof buf, format, v);
        return text(buf);
    }
    static std::string hex(int v)
    {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(v));
        return buf;
    }
    std::string str() const { return s_; }

private:
    std::string s_;
    bool ended_ = false;
};

// A value of six BCD digits, or the reference when its first byte is a RefByte.
void sixDigits(RowText& out, const RecordValue& v)
{
    if (v.isRef()) {
        out.ref(v.first());
    } else {
        // Two digits a byte with the highest first: 0x12, 0x34, 0x56 prints as "123456".
        out.bcd(v[0]).bcd(v[1]).bcd(v[2]);
    }
}

// Reads digits and capital letters; any other byte counts as 0, so the callers need no error case.
int hexDigitValue(std::uint8_t c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

} // namespace

// Returns the label number of a mode's name, or 0 when the mode has none, which the caller must
// test for. Counter names lie in two separate ranges: modes 1 to 4 give 7031 to 7034, and modes 5
// to 8 give 7054 to 7057.
int ModeNameString(char kind, int mode)
{
    switch (kind) {
    case 'T': return mode >= 1 && mode <= 7 ? 7017 + mode : 0;
    case 'C':
        if (mode >= 1 && mode <= 4) return 7030 + mode;
        return mode >= 5 && mode <= 8 ? 7049 + mode : 0;
    case 'R':
        if (mode == 1 || mode == 2) return 7036 + mode;
        return mode == 3 ? 7058 : 0;
    case 'G': return mode >= 1 && mode <= 5 ? 7039 + mode : 0;
    case 'H': return mode == 1 || mode == 2 ? 7047 + mode : 0;
    default: return 0;
    }
}

std::string TimerParamText(const BlockRecord& r, const PrintLabels& labels)
{
    const TimerView timer{r};
    RowText out;
    const int mode = timer.mode();
    const int base = timer.timeBase();
    const std::string_view unit = labels(base == 4 ? 7026 : 7025);
    // A time base outside 1 to 4 leaves out the value and its unit together, and the text then
    // starts with the operand part, if there is one.
    if (base >= 1 && base <= 4) {
        const RecordValue preset = timer.preset();
        if (preset.isRef()) {
            out.ref(preset.first());
        } else {
            const std::uint8_t hi = preset[0], lo = preset[1];
            // Gives one nibble as a digit character. The digits are handled singly because the
            // point can fall inside a byte: 0x12 0x34 prints as "12.34" for base 1, "123.4" for
            // base 2 and "1234" for bases 3 and 4.
            const auto d = [](std::uint8_t v, bool high) { return static_cast<std::uint8_t>('0' + (high ? v >> 4 : v & 15)); };
            out.ch(d(hi, true));
            if (base == 1) {
                out.ch(d(hi, false)).ch('.').ch(d(lo, true)).ch(d(lo, false));
            } else if (base == 2) {
                out.ch(d(hi, false)).ch(d(lo, true)).ch('.').ch(d(lo, false));
            } else {
                out.ch(d(hi, false)).ch(d(lo, true)).ch(d(lo, false));
            }
        }
        out.text(" ").text(unit);
    }
    // Modes 1 and 5 show no operand. For the others it comes last, so a zero operand byte cuts off
    // nothing else.
    if (mode != 1 && mode != 5) out.text(" ").text(labels(7027)).ch(timer.operandLetter()).ch(timer.operandNumber());
    return out.str();
}

std::string CounterParamText(const BlockRecord& r, const PrintLabels& labels)
{
    const CounterView v{r};
    RowText out;
    const int mode = v.mode();
    // Mode 8 has a layout of its own: gate time, on threshold, off threshold and input. Each of
    // the three values may be a reference instead of digits.
    if (mode == 8) {
        const RecordValue gate = v.gateTime();
        if (gate.isRef()) {
            out.ref(gate.first());
        } else {
            const std::uint8_t a = gate[0], b = gate[1];
            // The gate time has two decimals: 0x12 0x34 prints as "12.34".
            out.ch(static_cast<std::uint8_t>('0' + (a >> 4))).ch(static_cast<std::uint8_t>('0' + (a & 15))).ch('.');
            out.bcd(b);
        }
        out.text(" ");
        sixDigits(out, v.onThreshold());
        out.text(" ");
        sixDigits(out, v.offThreshold());
        // The low nibble of the mode byte is the input number, so 0x81 prints as "I:I1". Mode 7
        // below takes its input from the same place.
        out.text(" I:I").low(v.modeByte());
        return out.str();
    }
    sixDigits(out, v.preset());
    out.text(" ");
    if (mode == 7) {
        out.text(labels(7027)).ch(v.resetLetter()).ch(v.resetNumber()).text(",").text(labels(7059)).text("I").low(v.modeByte());
    } else {
        // The direction operand comes before the reset operand here. If its letter or number is 0,
        // the text ends there and the reset part is not printed.
        out.text(labels(7035)).ch(v.directionLetter()).ch(v.directionNumber()).text(",").text(labels(7027));
        out.ch(v.resetLetter()).ch(v.resetNumber());
    }
    return out.str();
}

std::string ClockSwitchParamText(const BlockRecord& r, int language)
{
    const ClockView v{r};
    RowText out;
    // A date record uses the same fields as a weekly one but other separators: the first and last
    // bytes are printed as digits, and a point instead of a colon splits each pair of fields.
    if (v.isDate()) {
        out.bcd(v.first()).text("-").bcd(v.last());
        out.text(" ").bcd(v.timeField(0)).text(".").bcd(v.timeField(1));
        out.text(" ").bcd(v.timeField(2)).text(".").bcd(v.timeField(3));
        return out.str();
    }
    // Only the low nibble counts. A value outside 1 to 7 has no weekday, and nothing is printed
    // for it, so WeekdayName is never asked for a day out of range.
    const auto day = [language](std::uint8_t b) -> std::optional<std::string_view> {
        const int d = b & 15;
        if (d < 1 || d > 7) return std::nullopt;
        return WeekdayName(language, d);
    };
    if (const auto first = day(v.first())) out.text(*first);
    // The dash belongs to the last day, so a record without one prints the first day alone.
    if (const auto last = day(v.last())) out.text("-").text(*last);
    out.text(" ").bcd(v.timeField(0)).text(":").bcd(v.timeField(1));
    out.text(" ").bcd(v.timeField(2)).text(":").bcd(v.timeField(3));
    return out.str();
}

std::string ComparatorParamText(const BlockRecord& r)
{
    const ComparatorView v{r};
    const RecordValue reference = v.reference();
    RowText out;
    // A reference is set off from the unit by a space, as in "T3 V", while digits are not: 0x05
    // 0x67 prints as "05.67V".
    if (reference.isRef()) {
        out.ref(reference.first()).text(" V");
    } else {
        const std::uint8_t a = reference[0];
        out.ch(static_cast<std::uint8_t>('0' + (a >> 4))).ch(static_cast<std::uint8_t>('0' + (a & 15))).text(".");
        out.bcd(reference[1]).text("V");
    }
    out.text(" Ax:").ch(v.operandLetter(0)).ch(v.operandNumber(0));
    out.text(",Ay:").ch(v.operandLetter(1)).ch(v.operandNumber(1));
    return out.str();
}

std::string PwmModeText(const ProgramTables& t, const PrintLabels& labels)
{
    const PwmView p{t.PwmParams};
    RowText out;
    // The same masked step is used in PwmParamText, so the step named in the mode column and the
    // values beside it belong together.
    const int k = p.shownStep() & 15;
    out.text(labels(7063)).text(" ").ch(static_cast<std::uint8_t>('0' + k)).text(", ").text(labels(7064));
    // Selectors are numbered from 1. One with a zero letter or number ends the text, and those
    // after it are not shown.
    for (int i = 1; i <= PwmSelectorCount; ++i) {
        out.text(" ");
        out.ch(p.selectorLetter(i));
        out.ch(p.selectorNumber(i));
    }
    return out.str();
}

std::string PwmParamText(const ProgramTables& t)
{
    const PwmView p{t.PwmParams};
    const int k = p.shownStep() & 15;
    if (k < 1 || k > PwmStepCount) return {};   // a pattern the editor never writes: no values
    const RecordValue period = p.periodDigits(k);
    const RecordValue pulse = p.pulseDigits(k);
    RowText out;
    // Five digits: the ten-thousands from a low nibble of their own, then four BCD digits. A
    // nibble of 1 with 0x23 0x45 prints as "12345".
    out.low(p.periodTenThousands(k)).bcd(period[0]).bcd(period[1]).text(" ");
    out.low(p.pulseTenThousands(k)).bcd(pulse[0]).bcd(pulse[1]);
    return out.str();
}

std::string DataLinkModeText(const BlockRecord& r, const PrintLabels& labels)
{
    const LinkView v{r};
    const int count = v.count();
    const int sub = v.direction();
    RowText out;
    // Just direction 2 takes the second label; the others share the first.
    out.text(labels(sub == 2 ? 7066 : 7065)).text(", ").text(labels(7063)).text(" ");
    out.ch(static_cast<std::uint8_t>('0' + count));
    return out.str();
}

// Directions 0 and 1 print operands going to words, direction 2 prints words going to operands,
// and any other value gives an empty text. Both ranges hold `count` items, so their ends are start
// + count - 1.
std::string DataLinkParamText(const BlockRecord& r, const std::array<char, 2>& stationId)
{
    const LinkView v{r};
    const int count = v.count();
    const int sub = v.direction();
    const int start = hexDigitValue(v.firstNumber());
    // An ID character that is not a digit counts as 0, which keeps the word number in range.
    const auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : 0; };
    RowText out;
    if (sub == 0 || sub == 1) {
        // Each station has a group of 8 words, and the station number is taken modulo 8: "03"
        // starts at 8 * 3 + 1 = 25, and "08" starts at word 1 like "00".
        const int w = 8 * ((digit(stationId[0]) * 10 + digit(stationId[1])) % 8) + 1;
        // Operand numbers are hex: a first number of A with a count of 3 ends at 10 + 3 - 1 = 12
        // and prints as "A-C". Word numbers are decimal.
        out.text("From ").ch(v.letter()).ch(v.firstNumber()).text("-").text(RowText::hex(start + count - 1));
        out.number(" To W%02d", w).number("-%02d", w + count - 1);
    } else if (sub == 2) {
        const std::uint8_t b = v.firstWord();
        // The first word is stored as two BCD digits, so 0x17 means word 17, not 23.
        const int w = (b >> 4) * 10 + (b & 15);
        out.number("From W%02d", w).number("-%02d", w + count - 1);
        out.text(" To ").ch(v.letter()).ch(v.firstNumber()).text("-").text(RowText::hex(start + count - 1));
    }
    return out.str();
}

} // namespace selvan

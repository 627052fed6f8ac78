/*
 * Builds the texts and the layout figures for the balloon that describes the block at a coil.
 * DrawElementInfo clears the remembered block, checks that the given cell holds a coil naming a
 * block, and hands over to BalloonBuilder, which picks a routine by the coil's letter and fills
 * fixed-width rows from the program tables and the live values. Meanwhile the builder notes in the
 * editor's memory which timer, counter or analog values the balloon refers to. The functions at
 * the end work out positions from the row, kind, mode and pairing.
 */
#include "ladder/view/ElementInfo.h"

#include "ladder/program/BlockRecords.h"
#include "ladder/program/DisplayRows.h"
#include "ladder/program/Operands.h"
#include "ladder/program/TextScreenRender.h"
#include "ladder/sim/BlockEvaluators.h"
#include "ladder/sim/BlockValues.h"
#include "ladder/sim/SimSettings.h"
#include "ladder/view/ViewText.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace selvan {

namespace {

constexpr std::size_t at(int i) { return static_cast<std::size_t>(i); }

const std::string Blank2 = "  ";
const std::string Blank6 = "      ";

using ValueRef = EditorState::ElementInfoMemory::ValueRef;
using ValueRefs = std::array<ValueRef, 3>;
enum Pair { A = 0, B = 1, C = 2 };

int highNibble(std::uint8_t b) { return b >> 4; }
int lowNibble(std::uint8_t b) { return b & 0x0F; }
char ch(std::uint8_t b) { return static_cast<char>(b); }

// The BCD digits of `bytes`, two per byte, high nibble first. A damaged nibble above 9
// shows as its hex digit, so that every digit keeps its one character.
std::string bcdDigits(std::span<const std::uint8_t> bytes)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string d;
    for (std::uint8_t b : bytes) {
        d += hex[highNibble(b)];
        d += hex[lowNibble(b)];
    }
    return d;
}

// The value kind that a RefByte's source letter names.
int refValueKind(char letter)
{
    switch (letter) {
    case 'T': return InfoValue::TimerValue;
    case 'C': return InfoValue::CounterValue;
    case 'A': return InfoValue::AnalogInput;
    default: return InfoValue::None;
    }
}

// Serves one balloon. It keeps references to the program tables, the run-time tables and the
// caller's value references, so these must outlive it.
class BalloonBuilder {
public:
    BalloonBuilder(const BalloonSources& in, ValueRefs& refs) : t_(in.tables), run_(in.run), refs_(refs)
    {
        CopyLocalTimeIntoSimClock(in.pcNow, pcNow_);
    }

    BalloonTexts build(std::uint8_t code, char letter, int n);

private:
    bool running() const { return t_.Mode.RunState; }

    int refValue(std::uint8_t ref) const { return ReferencedValue(t_, run_, ref); }
    // Live value of source `letter` (A, T, C) number k; 0 for anything else.
    int sourceValue(char letter, int k) const
    {
        // Rebuilds the reference byte that ReferencedValue expects: letter C and number 4 give
        // 0xC4. The range test keeps the number inside the low nibble.
        const int source = letter == 'A' ? 0xA0 : letter == 'T' ? 0xB0 : letter == 'C' ? 0xC0 : 0;
        return (source != 0 && k >= 1 && k <= 15) ? refValue(static_cast<std::uint8_t>(source | k)) : 0;
    }

    void setPair(Pair p, std::uint8_t ref) { refs_[at(p)] = {refValueKind(RefByteLetter(ref)), lowNibble(ref)}; }

    // "A1    ": the reference itself while no program runs.
    static std::string refName(std::uint8_t ref, const char* tail = "    ")
    {
        return FormatText("%c%X%s", RefByteLetter(ref), lowNibble(ref), tail);
    }

    // The clamp guarantees four characters, which the layouts below index directly: 12345 becomes
    // 9999 and -5 becomes 0000.
    static std::string digits4(int v) { return FormatText("%04d", std::clamp(v, 0, 9999)); }

    // Four digits as two, a point and two, then `tail`.
    static std::string twoDecimals(const std::string& d, char tail)
    {
        return FormatText("%c%c.%c%c%c", d[0], d[1], d[2], d[3], tail);
    }

    // A timer value of four digits in the layout of its time base.
    static std::string timerLayout(const std::string& d, int timeBase)
    {
        // The digits stay the same and only the point moves: 1234 is "12.34 " at base 1, "123.4 "
        // at base 2 and "1234  " otherwise. Each form is six characters wide.
        if (timeBase == 1) return FormatText("%c%c.%c%c ", d[0], d[1], d[2], d[3]);
        if (timeBase == 2) return FormatText("%c%c%c.%c ", d[0], d[1], d[2], d[3]);
        return FormatText("%c%c%c%c  ", d[0], d[1], d[2], d[3]);
    }

    std::string timerParameter(const TimerView& r, int timeBase, Pair pair);
    void timer(BalloonTexts& b, const TimerView& r, int n, bool paired);
    void counter(BalloonTexts& b, const CounterView& r, int n);
    void clock(BalloonTexts& b, const ClockView& r);
    void comparator(BalloonTexts& b, const ComparatorView& r);
    void textDisplay(BalloonTexts& b);
    void pwm(BalloonTexts& b);
    void dataLink(BalloonTexts& b, const LinkView& r);

    std::string comparatorInput(std::uint8_t kindLetter, std::uint8_t numberChar, Pair pair);
    std::string comparatorValue(const std::string& input) const;

    const ProgramTables& t_;
    const RunTimeTables& run_;
    SimClock pcNow_;
    ValueRefs& refs_;
};

// A constant preset shows its BCD digits. A referenced one is noted in the given slot whether or
// not the program runs, and while running shows the live value in this timer's own time base: 250
// at base 1 is "02.50 ". While stopped it shows the name, such as T2.
std::string BalloonBuilder::timerParameter(const TimerView& r, int timeBase, Pair pair)
{
    const RecordValue preset = r.preset();
    if (!preset.isRef()) return timerLayout(bcdDigits(preset), timeBase);
    setPair(pair, preset.first());
    return running() ? timerLayout(digits4(refValue(preset.first())), timeBase) : refName(preset.first());
}

void BalloonBuilder::timer(BalloonTexts& b, const TimerView& r, int n, bool paired)
{
    const int timeBase = r.timeBase();
    b.left[1] = FormatText(" %d", timeBase);
    b.left[3] = FormatText("%c%c", ch(r.operandLetter()), ch(r.operandNumber()));
    b.value[0] = FormatText("%d     ", b.mode);
    b.value[1] = timerLayout(digits4(run_.Blocks.TimerCurrent[at(n)]), timeBase);
    b.value[2] = timerParameter(r, timeBase, Pair::A);
    b.value[3] = Blank6;
    if (!paired) return;

    // The partner is the next timer; build asks for a pair only below 15, so n + 1 is still a
    // valid number.
    const TimerView second{t_.block(BlockKind::T, n + 1)};
    const int secondBase = second.timeBase();
    b.paired = true;
    b.secondTitle = FormatText("T%X", n + 1);
    b.left6 = FormatText(" %d", secondBase);
    b.left8 = FormatText("%c%c", ch(second.operandLetter()), ch(second.operandNumber()));
    // The partner shows the mode of the first timer, not the one in its own record.
    b.secondValue[0] = b.value[0];
    b.secondValue[1] = timerLayout(digits4(run_.Blocks.TimerCurrent[at(n + 1)]), secondBase);
    b.secondValue[2] = timerParameter(second, secondBase, Pair::B);
    b.secondValue[3] = b.value[3];
}

// Row 1 holds the count, except in mode 8, a frequency counter, where it holds the gate time and
// the second limit is added in row 3. References use slot A for the preset or first limit, B for
// the gate time and C for the second limit.
void BalloonBuilder::counter(BalloonTexts& b, const CounterView& r, int n)
{
    const int mode = b.mode;
    const bool frequency = mode == 8;
    b.left[1] = (mode == 7 || mode == 8) ? FormatText("I%d", r.highSpeedInput())
                                         : FormatText("%c%c", ch(r.directionLetter()), ch(r.directionNumber()));
    b.left[3] = frequency ? Blank2 : FormatText("%c%c", ch(r.resetLetter()), ch(r.resetNumber()));
    b.value[0] = FormatText("%d     ", mode);

    if (frequency) {
        const std::uint8_t* state = run_.state(StateRow::C, n);
        b.extra = (state != nullptr && *state == 1) ? "ON " : "OFF";
        // The gate time: two digits, a point, two digits.
        const RecordValue gate = r.gateTime();
        if (!gate.isRef()) {
            b.value[1] = twoDecimals(bcdDigits(gate), ' ');
        } else {
            setPair(Pair::B, gate.first());
            b.value[1] = running() ? twoDecimals(digits4(refValue(gate.first())), ' ') : refName(gate.first());
        }
    } else {
        // The padding does not limit longer numbers, so the first six characters are kept: 1234567
        // shows as 123456.
        b.value[1] = FormatText("%06d", run_.Blocks.CounterCurrent[at(n)]).substr(0, 6);
    }

    // Six-digit values: the preset (or the first frequency limit), then the second limit.
    const auto sixDigits = [&](const RecordValue& v, Pair pair) {
        if (!v.isRef()) return bcdDigits(v);
        setPair(pair, v.first());
        return running() ? FormatText("%06d", std::clamp(refValue(v.first()), 0, 999999)) : refName(v.first());
    };
    b.value[2] = sixDigits(mode < 8 ? r.preset() : r.onThreshold(), Pair::A);
    b.value[3] = frequency ? sixDigits(r.offThreshold(), Pair::C) : Blank6;
}

// Mode 3 works with dates, the other modes with weekdays and times. A clock at year 24, month 3,
// day 15 gives "240315" in row 1; at 7:45 it gives "07:45". The record's four time fields follow
// two by two in rows 2 and 3.
void BalloonBuilder::clock(BalloonTexts& b, const ClockView& r)
{
    const bool yearly = b.mode == 3;
    b.left[1] = FormatText(" %d", b.mode);
    if (yearly) {
        b.value[0] = FormatText("%02d-%02d ", bcdByte(r.first()), bcdByte(r.last()));
    } else {
        // Record weekdays 1..6 are Monday..Saturday; 7 and anything else Sunday.
        const auto day = [&](std::uint8_t v) {
            const int d = (v >= 1 && v <= 6) ? v : 0;
            return std::string(WeekdayName(t_.DeviceLanguage, d).value_or("SU"));
        };
        b.value[0] = day(r.first()) + "-" + day(r.last());
    }
    // The clock: the relay's while linked, otherwise the PC's.
    const SimClock& c = t_.Mode.Linked ? run_.Clock : pcNow_;
    b.value[1] = yearly ? FormatText("%02d%02d%02d", c.Year, c.Month, c.Day)
                        : FormatText("%02d:%d%d", c.Hour, c.MinuteTens, c.MinuteUnits);
    const char* form = yearly ? "%02d.%02d " : "%02d:%02d ";
    b.value[2] = FormatText(form, bcdByte(r.timeField(0)), bcdByte(r.timeField(1)));
    b.value[3] = FormatText(form, bcdByte(r.timeField(2)), bcdByte(r.timeField(3)));
}

// Only T and C are noted as references; another letter shows as an analog input, and its slot
// stays as the caller cleared it. A number character that is no hex digit is noted as 0.
std::string BalloonBuilder::comparatorInput(std::uint8_t kindLetter, std::uint8_t numberChar, Pair pair)
{
    if (kindLetter == 'T' || kindLetter == 'C') {
        const auto k = hexDigitValue(numberChar);
        refs_[at(pair)] = {kindLetter == 'T' ? InfoValue::TimerValue : InfoValue::CounterValue, k.value_or(0)};
        return FormatText("%c%c", ch(kindLetter), ch(numberChar));
    }
    return FormatText("A%c", ch(numberChar));
}

// Works on the two-character text from comparatorInput: for "T2" it reads the current value of T2,
// so 250 gives "02.50V". An unreadable number becomes 0, for which sourceValue returns 0.
std::string BalloonBuilder::comparatorValue(const std::string& input) const
{
    const int k = hexDigitValue(static_cast<unsigned char>(input[1])).value_or(0);
    return twoDecimals(digits4(sourceValue(input[0], k)), 'V');
}

void BalloonBuilder::comparator(BalloonTexts& b, const ComparatorView& r)
{
    b.left[1] = comparatorInput(r.operandLetter(0), r.operandNumber(0), Pair::A);
    b.left[2] = comparatorInput(r.operandLetter(1), r.operandNumber(1), Pair::B);
    b.value[0] = FormatText("%d     ", b.mode);
    // The left texts must be set before this point, because the values are looked up from them.
    b.value[1] = comparatorValue(b.left[1]);
    b.value[2] = comparatorValue(b.left[2]);
    const RecordValue reference = r.reference();
    if (!reference.isRef()) {
        b.value[3] = twoDecimals(bcdDigits(reference), 'V');
        return;
    }
    // An analog reference is read with the inputs: it names no value of its own.
    const std::uint8_t ref = reference.first();
    const int kind = refValueKind(RefByteLetter(ref));
    refs_[Pair::C] = {kind == InfoValue::AnalogInput ? InfoValue::None : kind, lowNibble(ref)};
    b.value[3] = running() ? twoDecimals(digits4(refValue(ref)), 'V') : refName(ref, "   V");
}

void BalloonBuilder::textDisplay(BalloonTexts& b)
{
    b.value[0] = FormatText("%d     ", b.mode);
}

void BalloonBuilder::pwm(BalloonTexts& b)
{
    const PwmView p{t_.PwmParams};
    for (int i = 1; i <= PwmSelectorCount; ++i)
        b.left[at(i)] = FormatText("%c%c", ch(p.selectorLetter(i)), ch(p.selectorNumber(i)));
    const int pattern = lowNibble(p.shownStep());
    b.mode = pattern;
    b.value[0] = FormatText("%d     ", pattern);
    // A value of five BCD digits: the low nibble of the first byte, then two packed bytes.
    const auto fiveDigits = [](std::uint8_t tenThousands, const RecordValue& digits) {
        // For example, 0x02 with the digits 3456 gives 2 x 10000 + 3456 = 23456.
        return (tenThousands & 0x0F) * 10000 + digits.lenient();
    };
    if (pattern >= 1 && pattern <= PwmStepCount) {
        b.value[2] = FormatText("%05d ", fiveDigits(p.pulseTenThousands(pattern), p.pulseDigits(pattern)));
        b.value[3] = FormatText("%05d ", fiveDigits(p.periodTenThousands(pattern), p.periodDigits(pattern)));
    }
    b.extra = FormatText(" %d ", t_.setting(Setting::PwmPattern));
}

void BalloonBuilder::dataLink(BalloonTexts& b, const LinkView& r)
{
    const int count = r.count();
    const int mode = r.direction();
    b.mode = mode;
    b.left[1] = FormatText(" %d", count);
    b.value[0] = FormatText("%d     ", mode);
    const int first = hexDigitValue(r.firstNumber()).value_or(0);
    b.value[1] = FormatText("%c0%c-0%X", ch(r.letter()), ch(r.firstNumber()), std::max(first + count - 1, 0));
    // Mode 2 takes its first word from the record; for other modes it is derived from the program
    // tables. The range is inclusive, so start 1 and count 8 give "W01-08".
    int start = 0;
    if (mode == 2) {
        start = bcdByte(r.firstWord());
        b.value[2] = " \u2191  \u2191 ";
    } else {
        start = LinkSendFirstWord(t_);
        b.value[2] = " \u2193  \u2193 ";
    }
    b.value[3] = FormatText("W%02d-%02d", start, start + count - 1);
}

BalloonTexts BalloonBuilder::build(std::uint8_t code, char letter, int n)
{
    BalloonTexts b;
    b.number = n;
    b.title = FormatText("%c%X", letter, n);
    b.left.fill(Blank2);
    b.value.fill(Blank6);
    b.secondValue.fill(Blank6);
    const auto record = [&](BlockKind kind) -> const BlockRecord& { return t_.block(kind, n); };
    switch (letter) {
    case 'T': {
        b.kind = InfoKind::Timer;
        const TimerView r{record(BlockKind::T)};
        // The mode has to be stored before the call, since timer() prints it from the balloon; the
        // counter, clock, comparator and text routines rely on the same order.
        b.mode = r.mode();
        timer(b, r, n, code == CoilPulse && n < 15);
        break;
    }
    case 'C': {
        b.kind = InfoKind::Counter;
        const CounterView r{record(BlockKind::C)};
        b.mode = r.mode();
        counter(b, r, n);
        break;
    }
    case 'R': {
        b.kind = InfoKind::Clock;
        const ClockView r{record(BlockKind::R)};
        b.mode = r.mode();
        clock(b, r);
        break;
    }
    case 'G': {
        b.kind = InfoKind::Comparator;
        const ComparatorView r{record(BlockKind::G)};
        b.mode = r.mode();
        comparator(b, r);
        break;
    }
    case 'H':
        b.kind = InfoKind::Text;
        b.mode = TextDisplayView{record(BlockKind::H)}.mode();
        textDisplay(b);
        break;
    case 'P':
        b.kind = InfoKind::Pwm;
        pwm(b);
        break;
    case 'L':
        b.kind = InfoKind::DataLink;
        dataLink(b, LinkView{record(BlockKind::L)});
        break;
    default: break;
    }

    // Colours: the live value in magenta (not for P and L, whose row 2 is no live value;
    // not for a frequency counter, whose row 2 is its gate time); a comparator's second
    // input value in magenta too.
    const bool liveRow2 = letter != 'P' && letter != 'L' && !(letter == 'C' && b.mode == 8);
    b.valueColour = {ViewColour::Black, liveRow2 ? ViewColour::Magenta : ViewColour::Black,
                     letter == 'G' ? ViewColour::Magenta : ViewColour::Black, ViewColour::Black};
    b.secondValueColour = {ViewColour::Black, ViewColour::Magenta, ViewColour::Black, ViewColour::Black};
    return b;
}

} // namespace

// Returns no balloon unless the cell is in column 6 of a ladder row and its coil names a valid
// block. The option test comes before anything is cleared, so with the option off the memory stays
// as it was; after that, a refused cell leaves kind None and empty references.
std::optional<BalloonTexts> DrawElementInfo(const BalloonSources& in, const EditorState& editor,
                                            EditorState::ElementInfoMemory& info, int column, int row)
{
    const ProgramTables& t = in.tables;
    if (!t.Mode.ViewOption402) return std::nullopt;
    info.InfoKind = InfoKind::None;
    info.InfoPaired = false;
    info.InfoValueRefs = {};

    // The lower bound avoids a division by zero. With 8 rows per page, a scroll offset of 24 and
    // row 2, the display row is 24 / 8 + 2 = 5.
    const int rowsPerPage = std::max(t.RowsPerPage(), 1);
    const int displayRow = editor.ScrollOffset / rowsPerPage + row;
    if (column != 6 || displayRow < 0 || displayRow > LastDisplayRow(t) || IsCommentRow(t, displayRow))
        return std::nullopt;
    info.InfoRow = row;
    // The flag is set here but not cleared, and that happens even if the coil checks below still
    // refuse the cell.
    if (row != info.Row) info.RowChanged = true;

    const int line = LadderLineOfRow(t, displayRow);
    if (line < 0 || line >= LadderLineCount) return std::nullopt;
    const auto byte = [&](int c) { return t.LadderGrid[at(ProgramTables::cellOffset(line, c))]; };
    const std::uint8_t code = byte(CoilColumn);
    const char letter = static_cast<char>(byte(CoilColumn + 1));
    if (std::string_view("TCRGHPL").find(letter) == std::string_view::npos) return std::nullopt;
    // A number outside the kind's own range names no block: nothing is shown.
    const auto number = operandNumber(letter, byte(CoilColumn + 2));
    if (!number) return std::nullopt;

    // The builder fills the references in the memory directly; they were emptied above, so slots
    // it leaves alone hold nothing from the previous balloon.
    BalloonBuilder builder(in, info.InfoValueRefs);
    BalloonTexts texts = builder.build(code, letter, *number);
    info.InfoKind = texts.kind;
    info.InfoNumber = texts.number;
    info.InfoPaired = texts.paired;
    return texts;
}

// Shifts the balloon near the bottom of the page. With 8 rows per page, an unpaired balloon moves
// by -60 on row 7 only; a paired one moves by -43, -103 and -163 on rows 5, 6 and 7.
int BalloonShift(int row, bool paired, int rowsPerPage)
{
    if ((row >= rowsPerPage - 3 && paired) || row == rowsPerPage - 1)
        return paired ? 60 * (rowsPerPage - row) - 223 : -60;
    return 0;
}

// The offsets step by 17 from 78, matching left texts 1 to 3: a comparator sets texts 1 and 2 and
// gets 78 and 95.
std::vector<int> BalloonTickOffsets(int kind, int mode, bool paired)
{
    switch (kind) {
    case InfoKind::Timer: {
        std::vector<int> y{78};
        if (mode != 1 && mode != 5) y.push_back(112);
        if (paired) y.insert(y.end(), {180, 214});
        return y;
    }
    case InfoKind::Counter: return mode == 8 ? std::vector<int>{78} : std::vector<int>{78, 112};
    case InfoKind::Clock: return {78};
    case InfoKind::Comparator: return {78, 95};
    case InfoKind::Pwm: return {78, 95, 112};
    case InfoKind::DataLink: return {78};
    default: return {};
    }
}

std::vector<int> BalloonEraseTickOffsets(bool paired)
{
    // These cover the offsets that BalloonTickOffsets can return for any kind and mode, so old
    // ticks can be erased without knowing what was drawn. A new offset there must be added here
    // too.
    std::vector<int> y{78, 95, 112};
    if (paired) y.insert(y.end(), {180, 214});
    return y;
}

} // namespace selvan

/*
 * Translates between block records and the character cells of their parameter screens. Composing
 * fills in only the cells that vary, so the screen must already hold the template for that kind.
 * Writing back reads the same cell positions, and the two directions must change together. The
 * kind index selects the record kind, the screen layout and the highest block number alike.
 * Clearing puts default values back without going through a screen.
 */
#include "ladder/panel/PanelBlockScreens.h"

#include "ladder/panel/PanelElementSteps.h"
#include "ladder/panel/PanelTexts.h"
#include "ladder/program/BlockRecords.h"
#include "ladder/program/DefaultParams.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace selvan {

namespace {

constexpr std::uint8_t GlyphNoLowerInput = 10;
constexpr std::uint8_t GlyphLowerInput = 13;
constexpr std::uint8_t GlyphWordsToBits = 226;
constexpr std::uint8_t GlyphBitsToWords = 227;

// Indexed by screen kind. Index 5 keeps its values in PwmParams, so its T entry only gives the
// composer a valid record to fetch.
constexpr std::array<BlockKind, BlockScreenKinds> RecordKind{BlockKind::T, BlockKind::C, BlockKind::G, BlockKind::R,
                                                             BlockKind::H, BlockKind::T, BlockKind::L};

// The mask lets callers pass a whole byte to get its low digit: 0x3A gives 'A'.
std::uint8_t hexChar(int v) { return static_cast<std::uint8_t>("0123456789ABCDEF"[v & 15]); }

class Cells {
public:
    explicit Cells(LcdScreenBuffer& s) : s_(s) {}
    std::uint8_t& at(int row, int column) { return s_[static_cast<std::size_t>(row * LcdColumns + column)]; }
    void put(int row, int column, std::uint8_t c) { at(row, column) = c; }
    // The two BCD digits of a byte, high nibble first.
    void bcd(int row, int column, std::uint8_t b)
    {
        put(row, column, hexChar(b >> 4));
        put(row, column + 1, hexChar(b));
    }
    // A reference byte as its letter and digit, then blanks up to `last`.
    void reference(int row, int column, int last, std::uint8_t b)
    {
        // 0xB3 shows as T3 and 0xC3 as C3; any other high nibble shows as A.
        const int high = b >> 4;
        put(row, column, high == 0xB ? 'T' : high == 0xC ? 'C' : 'A');
        put(row, column + 1, hexChar(b));
        // The blanks remove digits of a longer value that the cells may still hold.
        for (int c = column + 2; c <= last; ++c) put(row, c, ' ');
    }

private:
    LcdScreenBuffer& s_;
};

class Reader {
public:
    explicit Reader(const LcdScreenBuffer& s) : s_(s) {}
    std::uint8_t at(int row, int column) const { return s_[static_cast<std::size_t>(row * LcdColumns + column)]; }
    // The value of a hex digit cell; 0 for anything else.
    int v(int row, int column) const { return std::max(HexDigitOf(at(row, column)), 0); }
    // The first cell of a preset: reference letters A, T, C read as 0xA, 0xB, 0xC.
    int first(int row, int column) const
    {
        switch (at(row, column)) {
        case 'A': return 0xA;
        case 'T': return 0xB;
        case 'C': return 0xC;
        default: return v(row, column);
        }
    }
    bool digit(int row, int column) const { return at(row, column) >= '0' && at(row, column) <= '9'; }
    std::uint8_t pair(int row, int column) const { return static_cast<std::uint8_t>(v(row, column) * 16 + v(row, column + 1)); }
    // Packs the first two preset cells into one byte, undoing Cells::reference: T3 becomes 0xB3,
    // while the plain digits 12 become 0x12.
    std::uint8_t leading(int row, int column) const
    {
        return static_cast<std::uint8_t>(first(row, column) * 16 + v(row, column + 1));
    }

private:
    const LcdScreenBuffer& s_;
};

// Fills the timer screen: mode and time base first, then the preset on row 2 as a reference or as
// digits, then the operand on row 3.
void composeTimer(Cells& s, const TimerView& r)
{
    const int mode = r.mode();
    const int base = r.timeBase();
    s.put(0, 3, hexChar(mode));
    s.put(1, 1, hexChar(base));
    const RecordValue preset = r.preset();
    if (preset.isRef()) {
        s.reference(2, 3, 7, preset.first());
    } else {
        const std::array<std::uint8_t, 4> d{hexChar(preset[0] >> 4), hexChar(preset[0]), hexChar(preset[1] >> 4),
                                            hexChar(preset[1])};
        // The time base decides where the point stands. Preset bytes 0x12 and 0x34 show as 12.34
        // for base 1, 123.4 for base 2, and 1234 with a trailing blank otherwise. Write-back has
        // to skip the point at the same column.
        const std::array<std::uint8_t, 5> shown = base == 1   ? std::array<std::uint8_t, 5>{d[0], d[1], '.', d[2], d[3]}
                                                  : base == 2 ? std::array<std::uint8_t, 5>{d[0], d[1], d[2], '.', d[3]}
                                                              : std::array<std::uint8_t, 5>{d[0], d[1], d[2], d[3], ' '};
        for (int i = 0; i < 5; ++i) s.put(2, 3 + i, shown[static_cast<std::size_t>(i)]);
    }
    s.put(3, 0, r.operandLetter());
    s.put(3, 1, r.operandNumber());
    s.put(3, 2, (mode == 1 || mode == 5) ? GlyphNoLowerInput : GlyphLowerInput);
}

// Shows a three-byte value in columns 3 to 8, so 0x12, 0x34, 0x56 reads 123456. A reference takes
// two cells and blanks the other four.
void sixDigits(Cells& s, int row, const RecordValue& v)
{
    if (v.isRef()) {
        s.reference(row, 3, 8, v.first());
        return;
    }
    s.bcd(row, 3, v[0]);
    s.bcd(row, 5, v[1]);
    s.bcd(row, 7, v[2]);
}

void composeCounter(Cells& s, const CounterView& r)
{
    const int mode = r.mode();
    s.put(0, 3, hexChar(mode));
    // Mode 8 lays the screen out differently: two thresholds on rows 2 and 3 and a gate time on
    // row 1. The reset cells are blanked because row 3 then belongs to the second threshold.
    if (mode == 8) {
        sixDigits(s, 2, r.onThreshold());
        sixDigits(s, 3, r.offThreshold());
        const RecordValue gate = r.gateTime();
        if (gate.isRef()) {
            s.reference(1, 3, 7, gate.first());
        } else {
            s.bcd(1, 3, gate[0]);
            s.put(1, 5, '.');
            s.bcd(1, 6, gate[1]);
        }
        s.put(3, 0, ' ');
        s.put(3, 1, ' ');
        s.put(3, 2, GlyphNoLowerInput);
    } else {
        sixDigits(s, 2, r.preset());
        s.put(1, 0, r.directionLetter());
        s.put(1, 1, r.directionNumber());
        s.put(3, 0, r.resetLetter());
        s.put(3, 1, r.resetNumber());
        s.put(3, 2, GlyphLowerInput);
    }
    // Must follow the branch above, since in mode 7 it replaces the direction cells just written
    // there. A stored input of 0 is shown as 1, and OK then passes that 1 back.
    if (mode == 7 || mode == 8) {
        s.put(1, 0, 'I');
        s.put(1, 1, r.highSpeedInput() == 0 ? '1' : hexChar(r.highSpeedInput()));
    }
}

void composeComparator(Cells& s, const ComparatorView& r)
{
    s.put(0, 3, hexChar(r.mode()));
    // Any letter other than T or C is shown as A.
    const auto kindLetter = [](std::uint8_t c) -> std::uint8_t { return (c == 'T' || c == 'C') ? c : 'A'; };
    s.put(1, 0, kindLetter(r.operandLetter(0)));
    s.put(1, 1, r.operandNumber(0));
    s.put(2, 0, kindLetter(r.operandLetter(1)));
    s.put(2, 1, r.operandNumber(1));
    const RecordValue reference = r.reference();
    if (reference.isRef()) {
        s.reference(3, 3, 7, reference.first());
    } else {
        s.bcd(3, 3, reference[0]);
        s.put(3, 5, '.');
        s.bcd(3, 6, reference[1]);
    }
}

void composeClockSwitch(Cells& s, const ClockView& r, int language)
{
    const int mode = r.mode();
    s.put(1, 1, hexChar(mode));
    // Mode 3 reads the two fields on row 0 as digit pairs; the other modes treat them as weekday
    // codes. The points on rows 2 and 3 are also written in mode 3 only, so other modes keep the
    // separators already on the screen.
    if (mode == 3) {
        s.bcd(0, 3, r.first());
        s.bcd(0, 6, r.last());
        s.put(2, 5, '.');
        s.put(3, 5, '.');
    } else {
        for (int i = 0; i < 2; ++i) {
            const int code = r.field(i);
            // A code outside 1 to 7 leaves its cells as they were. Taking the remainder by 7 turns
            // code 7 into index 0 and keeps 1 to 6.
            if (code < 1 || code > 7) continue;
            if (const auto letters = HomeWeekdayCells(language, code % 7)) {
                s.put(0, 3 + 3 * i, (*letters)[0]);
                s.put(0, 4 + 3 * i, (*letters)[1]);
            }
        }
    }
    s.bcd(2, 3, r.timeField(0));
    s.bcd(2, 6, r.timeField(1));
    s.bcd(3, 3, r.timeField(2));
    s.bcd(3, 6, r.timeField(3));
}

void composePwm(Cells& s, const PwmView& pwm)
{
    // The low nibble is clamped, so a stored 0 still shows step 1 and the accessors below get a
    // step within range.
    const int step = std::clamp(pwm.shownStep() & 15, 1, PwmStepCount);
    s.put(0, 3, hexChar(step));
    // Each value has five digits: one for the ten thousands and two BCD bytes. With 1, 0x23 and
    // 0x45 the row reads 12345 in columns 3 to 7.
    for (int row : {3, 2}) {
        // Row 3 the period, row 2 the pulse width.
        const std::uint8_t tenThousands = row == 3 ? pwm.periodTenThousands(step) : pwm.pulseTenThousands(step);
        const RecordValue digits = row == 3 ? pwm.periodDigits(step) : pwm.pulseDigits(step);
        s.put(row, 3, hexChar(tenThousands));
        s.bcd(row, 4, digits[0]);
        s.bcd(row, 6, digits[1]);
    }
    for (int i = 0; i < PwmSelectorCount; ++i) {
        s.put(1 + i, 0, pwm.selectorLetter(i + 1));
        s.put(1 + i, 1, pwm.selectorNumber(i + 1));
    }
}

// Reads the two-character station id as a decimal number; a character that is not a digit counts
// as 0.
int stationNumber(const ProgramTables& t)
{
    const auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : 0; };
    return digit(t.StationId[0]) * 10 + digit(t.StationId[1]);
}

void twoDecimals(Cells& s, int row, int column, int value)
{
    value = std::clamp(value, 0, 99);
    s.put(row, column, static_cast<std::uint8_t>('0' + value / 10));
    s.put(row, column + 1, static_cast<std::uint8_t>('0' + value % 10));
}

void composeDataLink(Cells& s, const LinkView& r, const ProgramTables& t)
{
    const int direction = r.direction();
    const int count = r.count();
    s.put(0, 3, hexChar(direction));
    s.put(1, 1, hexChar(count));
    s.put(1, 3, r.letter());
    s.put(1, 4, '0');
    s.put(1, 5, r.firstNumber());
    s.put(1, 6, '-');
    s.put(1, 7, '0');
    // The last point is inclusive: first number 5 with count 4 ends at 8.
    s.put(1, 8, hexChar(std::max(HexDigitOf(r.firstNumber()), 0) + count - 1));
    // Direction 2 shows the stored first word. Otherwise the words follow from the station, eight
    // for each: station 3 starts at 25, and station 9 wraps to 1 and starts at 9.
    const int first = direction == 2 ? bcdByte(r.firstWord()) : 8 * (stationNumber(t) % 8) + 1;
    s.put(3, 3, 'W');
    twoDecimals(s, 3, 4, first);
    s.put(3, 6, '-');
    twoDecimals(s, 3, 7, first + count - 1);
    const std::uint8_t mark = direction == 2 ? GlyphWordsToBits : GlyphBitsToWords;
    s.put(2, 4, mark);
    s.put(2, 7, mark);
}

} // namespace

// The position in BlockScreenLetters is the screen kind used throughout. Zero is refused
// separately, so an empty cell cannot match.
std::optional<int> BlockScreenKindOf(std::uint8_t letter)
{
    const auto i = std::string_view(BlockScreenLetters).find(static_cast<char>(letter));
    if (letter == 0 || i == std::string_view::npos) return std::nullopt;
    return static_cast<int>(i);
}

// Shared bound for showing, writing back and clearing: kind 5 has a single block and kind 6 has
// eight.
int BlockScreenMaxNumber(int kind) { return kind == 5 ? 1 : kind == 6 ? 8 : BlockRecordsPerKind; }

// Turns the first two letters of a weekday into a code from 1 to 7 for the given language. The
// second letter is consulted only where the first is ambiguous: by default T with U gives 2 and T
// with H gives 4. Letters that match nothing give 7, blanks included.
int RDayCode(int language, std::uint8_t a, std::uint8_t b)
{
    switch (language) {
    case 1: case 2: case 3:
        if (a == 'L') return 1;
        if (a == (language == 3 ? 'G' : 'J')) return 4;
        if (a == 'V') return 5;
        if (a == 'S') return 6;
        if (a == 'M') return b == 'A' ? 2 : 3;
        return 7;
    case 4:
        if (a == 'F') return 5;
        if (a == 'D') return b == 'I' ? 2 : b == 'O' ? 4 : 7;
        if (a == 'M') return b == 'O' ? 1 : b == 'I' ? 3 : 7;
        if (a == 'S') return b == 'O' ? 7 : b == 'A' ? 6 : 7;
        return 7;
    case 5:
        if (a == 'T') return 2;
        if (a == 'Q') return b == 'A' ? 3 : b == 'I' ? 4 : 7;
        if (a == 'S') return b == 'G' ? 1 : b == 'X' ? 5 : b == 'A' ? 6 : 7;
        return 7;
    default:
        if (a == 'M') return 1;
        if (a == 'W') return 3;
        if (a == 'F') return 5;
        if (a == 'T') return b == 'U' ? 2 : b == 'H' ? 4 : 7;
        if (a == 'S') return b == 'A' ? 6 : 7;
        return 7;
    }
}

// Draws one block over a prepared template. A kind out of range is clamped and a number out of
// range becomes 1, so something is always shown, whereas write-back refuses such input.
void ComposeBlockParamScreen(const ProgramTables& t, int kind, int number, LcdScreenBuffer& screen)
{
    kind = std::clamp(kind, 0, BlockScreenKinds - 1);
    if (number < 1 || number > BlockScreenMaxNumber(kind)) number = 1;
    Cells s(screen);
    const BlockRecord& r = t.block(RecordKind[static_cast<std::size_t>(kind)], number);
    switch (kind) {
    case 0: composeTimer(s, TimerView{r}); break;
    case 1: composeCounter(s, CounterView{r}); break;
    case 2: composeComparator(s, ComparatorView{r}); break;
    case 3: composeClockSwitch(s, ClockView{r}, t.DeviceLanguage); break;
    case 4: s.put(0, 3, hexChar(TextDisplayView{r}.mode())); break;
    case 5: composePwm(s, PwmView{t.PwmParams}); break;
    default: composeDataLink(s, LinkView{r}, t); break;
    }
    // The number cell is more than a label: write-back and the clear prompt read the block number
    // from row 2, column 11.
    s.put(2, 10, static_cast<std::uint8_t>(BlockScreenLetters[kind]));
    s.put(2, 11, hexChar(number));
}

// Parses the screen into the record named by its own number cell. Returns false, with nothing
// changed, when the kind or that number is out of range.
bool WriteBackBlockParamScreen(ProgramTables& t, int kind, const LcdScreenBuffer& screen)
{
    if (kind < 0 || kind >= BlockScreenKinds) return false;
    const Reader s(screen);
    const int number = HexDigitOf(s.at(2, 11));
    if (number < 1 || number > BlockScreenMaxNumber(kind)) return false;
    if (kind == 5) {
        const MutablePwmView pwm{t.PwmParams};
        // Only the step on the screen gets new period and pulse values. The step is clamped first,
        // so a 0 or a non-digit writes step 1.
        const int step = std::clamp(s.v(0, 3), 1, PwmStepCount);
        pwm.setShownStep(static_cast<std::uint8_t>(step));
        // Row 3 the period, row 2 the pulse width.
        pwm.setPeriod(step, static_cast<std::uint8_t>(s.v(3, 3)), s.pair(3, 4), s.pair(3, 6));
        pwm.setPulse(step, static_cast<std::uint8_t>(s.v(2, 3)), s.pair(2, 4), s.pair(2, 6));
        for (int i = 0; i < PwmSelectorCount; ++i) pwm.setSelector(i + 1, s.at(1 + i, 0), s.at(1 + i, 1));
        return true;
    }
    BlockRecord& r = t.block(RecordKind[static_cast<std::size_t>(kind)], number);
    // When a preset starts with a reference letter, the leading byte holds all of it and the
    // remaining bytes become 0. Column 3 of the row decides which case applies.
    const auto unlessReference = [&](int row, std::uint8_t value) -> std::uint8_t { return s.digit(row, 3) ? value : 0; };
    switch (kind) {
    case 0: {
        const MutableTimerView v{r};
        const int base = s.v(1, 1);
        v.setMode(s.v(0, 3), base);
        // Columns of the last two preset digits, stepping over the point: 12.34 has them at 6 and
        // 7, 123.4 at 5 and 7, and 1234 at 5 and 6.
        const int a = base == 1 ? 6 : 5;
        const int b = base == 1 || base == 2 ? 7 : 6;
        v.presetRef().assign({s.leading(2, 3), unlessReference(2, static_cast<std::uint8_t>(s.v(2, a) * 16 + s.v(2, b)))});
        v.setOperand(s.at(3, 0), s.at(3, 1));
        break;
    }
    case 1: {
        const MutableCounterView v{r};
        const int mode = s.v(0, 3);
        // The digit at row 1, column 1 is a high-speed input only in modes 7 and 8; other modes
        // pass 0.
        v.setMode(mode, (mode == 7 || mode == 8) ? s.v(1, 1) : 0);
        // The branches mirror composeCounter. In mode 8 row 3 holds a threshold, so reading reset
        // cells from it would be wrong.
        if (mode != 8) {
            v.presetRef().assign({s.leading(2, 3), unlessReference(2, s.pair(2, 5)), unlessReference(2, s.pair(2, 7))});
            v.setDirection(s.at(1, 0), s.at(1, 1));
            v.setReset(s.at(3, 0), s.at(3, 1));
        } else {
            v.onThresholdRef().assign(
                {s.leading(2, 3), unlessReference(2, s.pair(2, 5)), unlessReference(2, s.pair(2, 7))});
            v.offThresholdRef().assign(
                {s.leading(3, 3), unlessReference(3, s.pair(3, 5)), unlessReference(3, s.pair(3, 7))});
            v.gateTimeRef().assign({s.leading(1, 3), unlessReference(1, s.pair(1, 6))});
        }
        break;
    }
    case 2: {
        const MutableComparatorView v{r};
        v.setMode(s.v(0, 3), 0);
        v.referenceRef().assign({s.leading(3, 3), unlessReference(3, s.pair(3, 6))});
        v.setOperand(0, s.at(1, 0), s.at(1, 1));
        v.setOperand(1, s.at(2, 0), s.at(2, 1));
        break;
    }
    case 3: {
        const MutableClockView v{r};
        const int mode = s.v(1, 1);
        v.setMode(mode, 0);
        if (mode == 3) {
            v.setField(0, s.pair(0, 3));
            v.setField(1, s.pair(0, 6));
        } else {
            // The letters are decoded with the same DeviceLanguage that chose them when the screen
            // was composed.
            v.setField(0, static_cast<std::uint8_t>(RDayCode(t.DeviceLanguage, s.at(0, 3), s.at(0, 4))));
            v.setField(1, static_cast<std::uint8_t>(RDayCode(t.DeviceLanguage, s.at(0, 6), s.at(0, 7))));
        }
        v.setField(2, s.pair(2, 3));
        v.setField(3, s.pair(2, 6));
        v.setField(4, s.pair(3, 3));
        v.setField(5, s.pair(3, 6));
        break;
    }
    case 4: MutableTextDisplayView{r}.setMode(s.v(0, 3), 0); break;
    default: {
        const MutableLinkView v{r};
        const int direction = s.v(0, 3);
        v.setMode(s.v(1, 1), direction);
        v.setPoints(s.at(1, 3), s.at(1, 5));
        // In direction 2 the typed word number is stored as BCD, so W12 becomes 0x12. In direction
        // 1 it is computed again from the station, and the cells on row 3 are ignored. Any other
        // direction leaves the stored word alone.
        if (direction == 2) {
            v.setFirstWord(static_cast<std::uint8_t>(s.v(3, 4) * 16 + s.v(3, 5)));
        } else if (direction == 1) {
            v.setFirstWord(ToBcd(8 * (stationNumber(t) % 8) + 1));   // the station's words, as shown
        }
        break;
    }
    }
    return true;
}

// Restores one block's defaults; a kind or number out of range changes nothing. With keepPaired a
// timer stays in mode 7 and only its time base and preset are reset, so the pair is not broken up.
void ClearBlockRecord(ProgramTables& t, int kind, int number, bool keepPaired)
{
    if (kind < 0 || kind >= BlockScreenKinds || number < 1 || number > BlockScreenMaxNumber(kind)) return;
    if (kind == 5) {
        // These parameters form one block, so clearing resets every step and selector, not just
        // the step shown.
        const auto defaults = DefaultPwmParams();
        std::ranges::copy(ParamBytes(defaults), ParamBytes(t.PwmParams).begin());
        return;
    }
    const BlockKind recordKind = RecordKind[static_cast<std::size_t>(kind)];
    BlockRecord& r = t.block(recordKind, number);
    if (kind == 0 && keepPaired) {
        // Mode 7 and the partner stay; the preset and time base return to their defaults.
        const MutableTimerView v{r};
        v.setMode(7, TimerView{DefaultBlockRecord(BlockKind::T, number)}.timeBase());
        v.presetRef().assign({0, 0});
        return;
    }
    RestoreDefaultRecord(recordKind, number, r);
    // The text cells are stored outside the record and need blanking too; block 1 uses entry 0.
    if (kind == 4) std::fill_n(t.TextScreens[static_cast<std::size_t>(number - 1)].begin(), TextScreenCells, ' ');
}

} // namespace selvan

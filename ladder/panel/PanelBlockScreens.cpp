#include "ladder/panel/PanelBlockScreens.h"

#include "ladder/panel/PanelElementSteps.h"
#include "ladder/panel/PanelTexts.h"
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
constexpr int PwmStepBytes = 6;
constexpr int PwmSelectorOffset = 2 + 8 * PwmStepBytes;

constexpr std::array<BlockKind, BlockScreenKinds> RecordKind{BlockKind::T, BlockKind::C, BlockKind::G, BlockKind::R,
                                                             BlockKind::H, BlockKind::T, BlockKind::L};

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
        const int high = b >> 4;
        put(row, column, high == 0xB ? 'T' : high == 0xC ? 'C' : 'A');
        put(row, column + 1, hexChar(b));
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
    std::uint8_t leading(int row, int column) const
    {
        return static_cast<std::uint8_t>(first(row, column) * 16 + v(row, column + 1));
    }

private:
    const LcdScreenBuffer& s_;
};

void composeTimer(Cells& s, const BlockRecord& r)
{
    const int mode = r[1] >> 4;
    const int base = r[1] & 15;
    s.put(0, 3, hexChar(mode));
    s.put(1, 1, hexChar(base));
    if (isRefByte(r[2])) {
        s.reference(2, 3, 7, r[2]);
    } else {
        const std::array<std::uint8_t, 4> d{hexChar(r[2] >> 4), hexChar(r[2]), hexChar(r[3] >> 4), hexChar(r[3])};
        const std::array<std::uint8_t, 5> shown = base == 1   ? std::array<std::uint8_t, 5>{d[0], d[1], '.', d[2], d[3]}
                                                  : base == 2 ? std::array<std::uint8_t, 5>{d[0], d[1], d[2], '.', d[3]}
                                                              : std::array<std::uint8_t, 5>{d[0], d[1], d[2], d[3], ' '};
        for (int i = 0; i < 5; ++i) s.put(2, 3 + i, shown[static_cast<std::size_t>(i)]);
    }
    s.put(3, 0, r[4]);
    s.put(3, 1, r[5]);
    s.put(3, 2, (mode == 1 || mode == 5) ? GlyphNoLowerInput : GlyphLowerInput);
}

void sixDigits(Cells& s, int row, std::uint8_t a, std::uint8_t b, std::uint8_t c)
{
    if (isRefByte(a)) {
        s.reference(row, 3, 8, a);
        return;
    }
    s.bcd(row, 3, a);
    s.bcd(row, 5, b);
    s.bcd(row, 7, c);
}

void composeCounter(Cells& s, const BlockRecord& r)
{
    const int mode = r[1] >> 4;
    s.put(0, 3, hexChar(mode));
    if (mode == 8) {
        sixDigits(s, 2, r[2], r[3], r[6]);
        sixDigits(s, 3, r[4], r[5], r[7]);
        if (isRefByte(r[8])) {
            s.reference(1, 3, 7, r[8]);
        } else {
            s.bcd(1, 3, r[8]);
            s.put(1, 5, '.');
            s.bcd(1, 6, r[9]);
        }
        s.put(3, 0, ' ');
        s.put(3, 1, ' ');
        s.put(3, 2, GlyphNoLowerInput);
    } else {
        sixDigits(s, 2, r[2], r[3], r[8]);
        s.put(1, 0, r[4]);
        s.put(1, 1, r[5]);
        s.put(3, 0, r[6]);
        s.put(3, 1, r[7]);
        s.put(3, 2, GlyphLowerInput);
    }
    if (mode == 7 || mode == 8) {
        s.put(1, 0, 'I');
        s.put(1, 1, (r[1] & 15) == 0 ? '1' : hexChar(r[1]));
    }
}

void composeComparator(Cells& s, const BlockRecord& r)
{
    s.put(0, 3, hexChar(r[1] >> 4));
    const auto kindLetter = [](std::uint8_t c) -> std::uint8_t { return (c == 'T' || c == 'C') ? c : 'A'; };
    s.put(1, 0, kindLetter(r[6]));
    s.put(1, 1, r[4]);
    s.put(2, 0, kindLetter(r[7]));
    s.put(2, 1, r[5]);
    if (isRefByte(r[2])) {
        s.reference(3, 3, 7, r[2]);
    } else {
        s.bcd(3, 3, r[2]);
        s.put(3, 5, '.');
        s.bcd(3, 6, r[3]);
    }
}

void composeClockSwitch(Cells& s, const BlockRecord& r, int language)
{
    const int mode = r[1] >> 4;
    s.put(1, 1, hexChar(mode));
    if (mode == 3) {
        s.bcd(0, 3, r[2]);
        s.bcd(0, 6, r[3]);
        s.put(2, 5, '.');
        s.put(3, 5, '.');
    } else {
        for (int i = 0; i < 2; ++i) {
            const int code = r[static_cast<std::size_t>(2 + i)];
            if (code < 1 || code > 7) continue;
            if (const auto letters = HomeWeekdayCells(language, code % 7)) {
                s.put(0, 3 + 3 * i, (*letters)[0]);
                s.put(0, 4 + 3 * i, (*letters)[1]);
            }
        }
    }
    s.bcd(2, 3, r[4]);
    s.bcd(2, 6, r[5]);
    s.bcd(3, 3, r[6]);
    s.bcd(3, 6, r[7]);
}

void composePwm(Cells& s, const std::array<std::uint8_t, PwmParamsBytes>& pwm)
{
    const int step = std::clamp(pwm[1] & 15, 1, 8);
    s.put(0, 3, hexChar(step));
    const auto* b = pwm.data() + 2 + PwmStepBytes * (step - 1);
    for (int row : {3, 2}) {
        const auto* v = row == 3 ? b : b + 3;
        s.put(row, 3, hexChar(v[0]));
        s.bcd(row, 4, v[1]);
        s.bcd(row, 6, v[2]);
    }
    for (int i = 0; i < 3; ++i) {
        s.put(1 + i, 0, pwm[static_cast<std::size_t>(PwmSelectorOffset + 2 * i)]);
        s.put(1 + i, 1, pwm[static_cast<std::size_t>(PwmSelectorOffset + 2 * i + 1)]);
    }
}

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

void composeDataLink(Cells& s, const BlockRecord& r, const ProgramTables& t)
{
    const int direction = r[1] & 15;
    const int count = r[1] >> 4;
    s.put(0, 3, hexChar(direction));
    s.put(1, 1, hexChar(count));
    s.put(1, 3, r[2]);
    s.put(1, 4, '0');
    s.put(1, 5, r[3]);
    s.put(1, 6, '-');
    s.put(1, 7, '0');
    s.put(1, 8, hexChar(std::max(HexDigitOf(r[3]), 0) + count - 1));
    const int first = direction == 2 ? (r[4] >> 4) * 10 + (r[4] & 15) : 8 * (stationNumber(t) % 8) + 1;
    s.put(3, 3, 'W');
    twoDecimals(s, 3, 4, first);
    s.put(3, 6, '-');
    twoDecimals(s, 3, 7, first + count - 1);
    const std::uint8_t mark = direction == 2 ? GlyphWordsToBits : GlyphBitsToWords;
    s.put(2, 4, mark);
    s.put(2, 7, mark);
}

std::uint8_t bcdOf(int value) { return static_cast<std::uint8_t>((value / 10) * 16 + value % 10); }

} // namespace

std::optional<int> BlockScreenKindOf(std::uint8_t letter)
{
    const auto i = std::string_view(BlockScreenLetters).find(static_cast<char>(letter));
    if (letter == 0 || i == std::string_view::npos) return std::nullopt;
    return static_cast<int>(i);
}

int BlockScreenMaxNumber(int kind) { return kind == 5 ? 1 : kind == 6 ? 8 : BlockRecordsPerKind; }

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

void ComposeBlockParamScreen(const ProgramTables& t, int kind, int number, LcdScreenBuffer& screen)
{
    kind = std::clamp(kind, 0, BlockScreenKinds - 1);
    if (number < 1 || number > BlockScreenMaxNumber(kind)) number = 1;
    Cells s(screen);
    const BlockRecord& r = t.block(RecordKind[static_cast<std::size_t>(kind)], number);
    switch (kind) {
    case 0: composeTimer(s, r); break;
    case 1: composeCounter(s, r); break;
    case 2: composeComparator(s, r); break;
    case 3: composeClockSwitch(s, r, t.DeviceLanguage); break;
    case 4: s.put(0, 3, hexChar(r[1] >> 4)); break;
    case 5: composePwm(s, t.PwmParams); break;
    default: composeDataLink(s, r, t); break;
    }
    s.put(2, 10, static_cast<std::uint8_t>(BlockScreenLetters[kind]));
    s.put(2, 11, hexChar(number));
}

bool WriteBackBlockParamScreen(ProgramTables& t, int kind, const LcdScreenBuffer& screen)
{
    if (kind < 0 || kind >= BlockScreenKinds) return false;
    const Reader s(screen);
    const int number = HexDigitOf(s.at(2, 11));
    if (number < 1 || number > BlockScreenMaxNumber(kind)) return false;
    if (kind == 5) {
        auto& pwm = t.PwmParams;
        const int step = std::clamp(s.v(0, 3), 1, 8);
        pwm[1] = static_cast<std::uint8_t>(step);
        auto* b = pwm.data() + 2 + PwmStepBytes * (step - 1);
        for (int row : {3, 2}) {
            auto* v = row == 3 ? b : b + 3;
            v[0] = static_cast<std::uint8_t>(s.v(row, 3));
            v[1] = s.pair(row, 4);
            v[2] = s.pair(row, 6);
        }
        for (int i = 0; i < 3; ++i) {
            pwm[static_cast<std::size_t>(PwmSelectorOffset + 2 * i)] = s.at(1 + i, 0);
            pwm[static_cast<std::size_t>(PwmSelectorOffset + 2 * i + 1)] = s.at(1 + i, 1);
        }
        return true;
    }
    BlockRecord& r = t.block(RecordKind[static_cast<std::size_t>(kind)], number);
    const auto unlessReference = [&](int row, std::uint8_t value) -> std::uint8_t { return s.digit(row, 3) ? value : 0; };
    switch (kind) {
    case 0: {
        const int base = s.v(1, 1);
        r[1] = static_cast<std::uint8_t>(s.v(0, 3) * 16 + base);
        r[2] = s.leading(2, 3);
        const int a = base == 1 ? 6 : 5;
        const int b = base == 1 || base == 2 ? 7 : 6;
        r[3] = unlessReference(2, static_cast<std::uint8_t>(s.v(2, a) * 16 + s.v(2, b)));
        r[4] = s.at(3, 0);
        r[5] = s.at(3, 1);
        break;
    }
    case 1: {
        const int mode = s.v(0, 3);
        r[1] = static_cast<std::uint8_t>(mode * 16 + ((mode == 7 || mode == 8) ? s.v(1, 1) : 0));
        r[2] = s.leading(2, 3);
        r[3] = unlessReference(2, s.pair(2, 5));
        if (mode != 8) {
            r[8] = unlessReference(2, s.pair(2, 7));
            r[4] = s.at(1, 0);
            r[5] = s.at(1, 1);
            r[6] = s.at(3, 0);
            r[7] = s.at(3, 1);
        } else {
            r[6] = unlessReference(2, s.pair(2, 7));
            r[4] = s.leading(3, 3);
            r[5] = unlessReference(3, s.pair(3, 5));
            r[7] = unlessReference(3, s.pair(3, 7));
            r[8] = s.leading(1, 3);
            r[9] = unlessReference(1, s.pair(1, 6));
        }
        break;
    }
    case 2:
        r[1] = static_cast<std::uint8_t>(s.v(0, 3) * 16);
        r[2] = s.leading(3, 3);
        r[3] = unlessReference(3, s.pair(3, 6));
        r[4] = s.at(1, 1);
        r[5] = s.at(2, 1);
        r[6] = s.at(1, 0);
        r[7] = s.at(2, 0);
        break;
    case 3: {
        const int mode = s.v(1, 1);
        r[1] = static_cast<std::uint8_t>(mode * 16);
        if (mode == 3) {
            r[2] = s.pair(0, 3);
            r[3] = s.pair(0, 6);
        } else {
            r[2] = static_cast<std::uint8_t>(RDayCode(t.DeviceLanguage, s.at(0, 3), s.at(0, 4)));
            r[3] = static_cast<std::uint8_t>(RDayCode(t.DeviceLanguage, s.at(0, 6), s.at(0, 7)));
        }
        r[4] = s.pair(2, 3);
        r[5] = s.pair(2, 6);
        r[6] = s.pair(3, 3);
        r[7] = s.pair(3, 6);
        break;
    }
    case 4: r[1] = static_cast<std::uint8_t>(s.v(0, 3) * 16); break;
    default: {
        const int direction = s.v(0, 3);
        r[1] = static_cast<std::uint8_t>(s.v(1, 1) * 16 + direction);
        r[2] = s.at(1, 3);
        r[3] = s.at(1, 5);
        if (direction == 2) {
            r[4] = static_cast<std::uint8_t>(s.v(3, 4) * 16 + s.v(3, 5));
        } else if (direction == 1) {
            r[4] = bcdOf(8 * (stationNumber(t) % 8) + 1);   // the station's words, as shown
        }
        break;
    }
    }
    return true;
}

void ClearBlockRecord(ProgramTables& t, int kind, int number, bool keepPaired)
{
    if (kind < 0 || kind >= BlockScreenKinds || number < 1 || number > BlockScreenMaxNumber(kind)) return;
    if (kind == 5) {
        const auto defaults = DefaultPwmParams();
        std::copy(defaults.begin() + 1, defaults.end(), t.PwmParams.begin() + 1);
        return;
    }
    BlockRecord& r = t.block(RecordKind[static_cast<std::size_t>(kind)], number);
    const BlockRecord defaults = DefaultBlockRecord(RecordKind[static_cast<std::size_t>(kind)], number);
    switch (kind) {
    case 0:
        r[2] = r[3] = 0;
        if (keepPaired) {
            r[1] = 0x71;
        } else {
            r[1] = 0x11;
            r[4] = r[5] = ' ';
        }
        break;
    case 1: std::copy(defaults.begin() + 1, defaults.begin() + 10, r.begin() + 1); break;
    case 2:
    case 3: std::copy(defaults.begin() + 1, defaults.begin() + 8, r.begin() + 1); break;
    case 4:
        r[1] = ' ';
        std::fill_n(t.TextScreens[static_cast<std::size_t>(number - 1)].begin(), TextScreenCells, ' ');
        break;
    default: std::copy(defaults.begin() + 1, defaults.begin() + 5, r.begin() + 1); break;
    }
}

} // namespace selvan

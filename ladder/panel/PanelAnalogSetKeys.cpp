// The ANALOG SET screen of the emulated panel: the gain (000..999) and the offset
// (-50..+50) of the analog channels, two channels a page, stepped digit by digit and
// written into the analog scaling records by OK.
#include "ladder/panel/PanelElementSteps.h"
#include "ladder/panel/PanelKeys.h"
#include "ladder/program/BlockRecords.h"

#include <algorithm>

namespace selvan {

using namespace PanelStates;

namespace {

// Gain and sign share column 9 because they lie on different rows: gains on rows 0 and 2, offsets
// on rows 1 and 3.
constexpr int GainColumn = 9;
constexpr int SignColumn = 9;
constexpr int TensColumn = 10;
constexpr int UnitsColumn = 11;

std::uint8_t& cellOf(LcdScreenBuffer& s, int row, int column)
{
    return s[static_cast<std::size_t>(row * LcdColumns + column)];
}

std::uint8_t digitChar(int v) { return static_cast<std::uint8_t>('0' + std::clamp(v, 0, 9)); }
// A cell that holds no digit counts as 0.
int digitOf(std::uint8_t c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// One step of the offset (sign, tens, units cells) on its tens or units digit.
void stepOffset(std::uint8_t& sign, std::uint8_t& tens, std::uint8_t& units, bool onTens, bool up)
{
    const bool minus = sign == '-';
    int t = digitOf(tens);
    int u = digitOf(units);
    // Keeps the magnitude within 50: with units other than 0 the tens may not reach 5, so +43
    // stepped UP on the tens stays +43.
    const auto cap = [&] {
        if (t == 5 && u > 0) t = 4;
    };
    if (onTens) {
        if (up != minus) {              // away from zero: UP on '+', DOWN on '-'
            if (t < 5) ++t;
            cap();
        } else if (t == 0) {             // through zero: the sign turns, tens 1
            // The units are kept as the sign turns: +03 stepped DOWN on the tens becomes -13.
            sign = minus ? '+' : '-';
            t = 1;
            cap();
        } else {
            --t;
            // -10 stepped UP gives +00, so that no negative zero is left.
            if (minus && t == 0 && u == 0) sign = '+';
        }
    } else if (up != minus) {            // the magnitude grows, up to 50
        if (t < 5) {
            // Nine carries into the tens, +19 to +20, and +49 reaches +50, where the test above
            // stops further growth.
            if (++u > 9) {
                u = 0;
                ++t;
            }
        }
    } else if (t == 0 && u == 0) {       // +00 DOWN: -01 (and -00 UP: +00 by the rule below)
        sign = '-';
        u = 1;
    } else {
        // Borrows from the tens, +20 to +19. The tens are at least 1 when the units are 0, since
        // 00 took the branch above.
        if (--u < 0) {
            u = 9;
            --t;
        }
        if (minus && t == 0 && u == 0) sign = '+';
    }
    tens = digitChar(t);
    units = digitChar(u);
}

} // namespace

// Writes numbers and values over the labels, which must already be in PanelWorkScreen. Channel
// first takes rows 0 and 1, the next channel rows 2 and 3; with first = 3 these are channels 3 and
// 4.
void PanelKeys::FillAnalogChannels(int first)
{
    auto& s = p_.PanelWorkScreen;
    for (int i = 0; i < 2; ++i) {
        const int channel = first + i;
        const int row = 2 * i;
        const ScalingView a{t_.block(BlockKind::A, channel)};
        cellOf(s, row, 1) = HexDigitChar(channel);
        cellOf(s, row, GainColumn) = digitChar(a.gainHundreds());
        cellOf(s, row, GainColumn + 1) = digitChar(a.gainTensUnits() >> 4);
        cellOf(s, row, GainColumn + 2) = digitChar(a.gainTensUnits() & 0x0F);
        cellOf(s, row + 1, SignColumn) = a.offsetSign() != 0 ? '-' : '+';
        cellOf(s, row + 1, TensColumn) = digitChar(a.offsetTensUnits() >> 4);
        cellOf(s, row + 1, UnitsColumn) = digitChar(a.offsetTensUnits() & 0x0F);
    }
    p_.LcdScreen = s;
}

void PanelKeys::OpenAnalogSetScreen()
{
    p_.AnalogSetCursor = {11, 0, 1};
    // The label screen comes first, because copying it later would wipe the values that
    // FillAnalogChannels writes.
    p_.PanelWorkScreen = p_.PanelAnalogSetScreen;
    FillAnalogChannels(1);
    p_.PanelMenuState = AnalogSet;
}

void PanelKeys::AnalogSetStep(bool up)
{
    auto& c = p_.AnalogSetCursor;
    // The cursor is brought into range before it is used as an index by cellOf.
    c.Row = std::clamp(c.Row, 0, 3);
    c.Column = std::clamp(c.Column, GainColumn, UnitsColumn);
    c.Page = c.Page == 2 ? 2 : 1;
    p_.LcdScreen = p_.PanelWorkScreen;
    // The key is used up by ending the edit; no value is stepped.
    if ((Running() || p_.PanelSelModifier) && p_.PanelEditActive) {
        p_.PanelEditActive = false;
        return;
    }
    auto& s = p_.PanelWorkScreen;
    if (!p_.PanelEditActive) {
        // Outside an edit the keys move by rows. UP from row 0 of page 2 goes to row 3 of page 1;
        // on page 1 the cursor stays at row 0.
        if (up && --c.Row < 0) {
            c.Row = 0;
            if (c.Page == 2) {
                c.Page = 1;
                c.Row = 3;
                FillAnalogChannels(1);
            }
        } else if (!up && ++c.Row > 3) {
            c.Row = 3;
            if (c.Page == 1) {
                c.Page = 2;
                c.Row = 0;
                // DOWN from the last row of page 1 loads channels 3 and 4 from their records and
                // goes on at row 0.
                FillAnalogChannels(3);
            }
        }
        return;
    }
    if (c.Row % 2 == 0) {
        auto& d = cellOf(s, c.Row, c.Column);
        // Adding 9 modulo 10 is one step down. Gain digits wrap by themselves, 9 to 0, without a
        // carry.
        d = digitChar((digitOf(d) + (up ? 1 : 9)) % 10);
    } else if (c.Column == SignColumn) {
        auto& sign = cellOf(s, c.Row, SignColumn);
        // The sign turns whatever the digits are, so -00 can stand here until AnalogSetOk makes it
        // +00.
        sign = sign == '-' ? '+' : '-';
    } else {
        stepOffset(cellOf(s, c.Row, SignColumn), cellOf(s, c.Row, TensColumn), cellOf(s, c.Row, UnitsColumn),
                   c.Column == TensColumn, up);
    }
    p_.LcdScreen = s;
}

void PanelKeys::AnalogSetLeftRight(bool right)
{
    auto& c = p_.AnalogSetCursor;
    p_.LcdScreen = p_.PanelWorkScreen;
    if (Running()) {
        p_.PanelEditActive = false;
        return;
    }
    if (p_.PanelSelModifier) return;
    c.Column = std::clamp(c.Column, GainColumn, UnitsColumn);
    // The cursor wraps within the three value columns: RIGHT from 11 goes to 9.
    if (right) c.Column = c.Column == UnitsColumn ? GainColumn : c.Column + 1;
    else c.Column = c.Column == GainColumn ? UnitsColumn : c.Column - 1;
}

void PanelKeys::AnalogSetOk()
{
    p_.LcdScreen = p_.PanelWorkScreen;
    if (Running()) {
        p_.PanelEditActive = false;
        return;
    }
    auto& s = p_.PanelWorkScreen;
    // OK outside an edit keeps a copy of the screen and writes no record.
    if (!p_.PanelEditActive) {
        p_.LcdEditBackup = s;
        return;
    }
    // Both channels of the page are written, not just the one under the cursor.
    for (int row : {0, 2}) {
        const int channel = HexDigitOf(cellOf(s, row, 1));
        if (channel < 1 || channel > blockKindRecordCount(BlockKind::A)) continue;
        const MutableScalingView a{t_.block(BlockKind::A, channel)};
        // A gain of 000 is raised to 001 on the screen too, so that the screen and the record
        // agree.
        if (cellOf(s, row, 9) == '0' && cellOf(s, row, 10) == '0' && cellOf(s, row, 11) == '0') cellOf(s, row, 11) = '1';
        // Tens and units are packed into one byte: gain 125 is stored as 1 and 2 * 16 + 5, which
        // is 0x25.
        a.setGain(static_cast<std::uint8_t>(digitOf(cellOf(s, row, 9))),
                  static_cast<std::uint8_t>(digitOf(cellOf(s, row, 10)) * 16 + digitOf(cellOf(s, row, 11))));
        auto& sign = cellOf(s, row + 1, SignColumn);
        const int tens = digitOf(cellOf(s, row + 1, TensColumn));
        const int units = digitOf(cellOf(s, row + 1, UnitsColumn));
        // Has to come before setOffset, which takes the sign from this cell.
        if (sign != '+' && tens == 0 && units == 0) sign = '+';
        a.setOffset(sign == '+' ? 0 : ScalingView::NegativeSign, static_cast<std::uint8_t>(tens * 16 + units));
    }
    p_.LcdScreen = s;
    p_.PanelEditActive = false;
    // Set even when the values written equal the old ones.
    t_.Mode.Modified = true;
}

} // namespace selvan

// Text-display screens on the emulated LCD: the rows of a display block rendered into
// glyph cells with the live values of the blocks they name, the choice of the display
// shown, and paging through the displays.
#include "diagram/model/BlockClasses.h"
#include "diagram/model/GlyphFont.h"
#include "diagram/model/ItemType.h"
#include "diagram/panel/PanelBlocks.h"
#include "diagram/panel/PanelMachine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

namespace dorvik {

namespace {

// Draws a display block's four rows of twelve cells into glyphs, mixing plain text with live
// values, presets and clock settings of the blocks the rows name. PickTextDisplay and
// ShowTextDisplay decide which display is current, and BuildTextDisplayScreen sends each row to
// the whole-row or the text renderer by its first cell. Drawing also prepares editing: the
// renderers mark the field stops and copy clock settings into the edit values in s_, which the
// editor then uses. While m_bFieldEdit is set, the edited content is left on the screen so that a
// rebuild does not undo it.
constexpr std::uint8_t PresetRow = 0xF0;
constexpr std::uint8_t CurrentRow = 0xF1;
constexpr std::uint8_t InlineField = 0xF2;
constexpr std::uint8_t PhoneRow = 0xF3;
constexpr std::uint8_t UserGlyphMark = 0xFE;
constexpr std::uint8_t BuiltinGlyphMark = 0xFF;

// Digits up to 9, then letters, so 12 gives "H0C". The caller limits n to 1 to 15, which keeps the
// last character within 'F'.
std::string DisplayLabel(int n)
{
    std::string label = "H0";
    label += n <= 9 ? static_cast<char>('0' + n) : static_cast<char>('A' + n - 10);
    return label;
}

// The label ("I0" + digit) and block type of a bit operand I, X, M or N named in a field.
std::pair<std::string, int> BitOperand(char kind, char numberChar)
{
    // A kind other than I, X and M falls through to the type for N, so callers pass just these
    // four letters.
    const int type = kind == 'I' ? 2 : kind == 'X' ? 6 : kind == 'M' ? 8 : 9;
    return {std::string{kind, '0', numberChar}, type};
}

// The digits of n, most significant first, as many as `out` holds; a value that needs
// more digits keeps its lower ones.
void Digits(long long n, std::span<int> out)
{
    if (n < 0) n = 0;
    // Filled from the right, which gives leading zeros: 7 in four cells becomes 0007, and 12345
    // keeps 2345. The index is unsigned, so it is tested before it is decremented.
    for (std::size_t i = out.size(); i-- > 0;) {
        out[i] = DigitGlyph(static_cast<int>(n % 10));
        n /= 10;
    }
}

} // namespace

// Reads a letter A to F at the end as 10 to 15, otherwise the last two characters as a decimal
// number: "H0A" gives 10 and "H05" gives 5. Labels that fit neither form give 0, which no display
// uses as its number.
int TextDisplayNumber(std::string_view label)
{
    if (label.empty()) return 0;
    const char last = label.back();
    if (last >= 'A' && last <= 'F') return 10 + last - 'A';
    if (label.size() < 2) return 0;
    const char a = label[label.size() - 2];
    if (a < '0' || a > '9' || last < '0' || last > '9') return 0;
    return (a - '0') * 10 + (last - '0');
}


// Gives digits without a decimal point; the caller places the point where the scale needs it.
// Types other than counters fill the first four cells, and counters fill six unless mode is 8. For
// a timer, mode means the time base.
void PanelTextDisplays::FormatLcdNumber(int type, int mode, int liveValue, std::span<int, 6> out, double value) const
{
    const auto four = [&](long long n) { Digits(n, out.first(4)); };
    if (type == ItemType::Timer) {
        // Time base 0 keeps hundredths, so 12.34 becomes 1234; base 1 keeps tenths and the others
        // whole units. The added 0.1 keeps a value stored slightly too low from losing its last
        // digit in the cast.
        if (mode == 0) four(static_cast<long long>(value * 100 + 0.1));
        else if (mode == 1) four(static_cast<long long>(value * 10 + 0.1));
        else four(static_cast<long long>(value));
    } else if (type == ItemType::Counter) {
        // Mode 8 is how RenderWholeRow asks for a counter's fixed time in four digits of
        // hundredths; a count itself takes six digits.
        if (mode != 8) Digits(static_cast<long long>(value), out);
        else four(liveValue ? static_cast<long long>(value) : static_cast<long long>(value * 100 + 0.1));
    } else if (type == ItemType::Comparator) {
        four(static_cast<long long>(value * 100 + 0.1));
    } else {
        for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(i)] = DigitGlyph(0);
    }
    // A live value has no meaning while nothing runs, so its cells show hashes. Presets are passed
    // with liveValue 0 and stay readable.
    if (liveValue == 1 && !Live()) std::fill(out.begin(), out.end(), Glyph::Hash);
}

// Channels are counted from 1 and the array from 0; a channel outside the array reads as 0 V.
float PanelTextDisplays::AnalogVolts(int channel) const
{
    if (channel < 1 || channel > static_cast<int>(d_.m_fAnalog.size())) return 0.0f;
    return d_.m_fAnalog[static_cast<std::size_t>(channel - 1)];
}

// Has two kinds of result: for "A" four glyphs ready for the screen, for another name a plain 1 or
// 0 in out[0]. If that block does not exist, out is left alone, so callers clear it first.
void PanelTextDisplays::ReadFieldValue(std::string_view name, int channel, std::span<int, 4> out) const
{
    if (name == "A") {
        std::fill(out.begin(), out.end(), DigitGlyph(0));
        // Gain and offset exist for channels 1 to 4 only; the other channels show their
        // voltage unscaled.
        long long gain = 1, offset = 0;
        if (channel >= 1 && channel <= 4) {
            const auto k = static_cast<std::size_t>(channel - 1);
            gain = d_.m_settings.m_nAnaGain[k];
            // The offset is stored as a magnitude with a separate flag; a flag other than zero
            // means the offset is added.
            offset = d_.m_settings.m_nAnaOffsetSign[k] ? d_.m_settings.m_nAnaOffset[k] : -d_.m_settings.m_nAnaOffset[k];
        }
        // The value in hundredths, counted in whole numbers: an input is known to the
        // hundredth of a volt (as the panels set it and the A row shows it), and gain and
        // offset are whole numbers. In floats 0.08 V x 125 is 9.9999998, which would take
        // the format below 10 and then round to a number that format cannot show.
        double volts = AnalogVolts(channel);
        // A voltage that is not a finite number cannot be rounded to an integer, so it counts as
        // 0. The clamp further down keeps the rounded product in range for the same reason.
        if (!std::isfinite(volts)) volts = 0.0;
        // 0.08 V rounds to 8 hundredths, and a gain of 125 makes exactly 1000, shown as 10.0. The
        // offset is in whole units and is therefore multiplied by 100.
        const long long hundredths =
            gain * std::llround(std::clamp(volts, -1.0e6, 1.0e6) * 100.0) + offset * 100;
        // Each format rounds to its own precision first; a value that rounds up to the
        // next format's range shows in that format (9.996 as 10.0, 99.95 as 0100).
        const auto set = [&](std::size_t i, int g) { out[i] = g; };
        if (hundredths < 0) {
            const long long magnitude = -hundredths;
            set(0, Glyph::Minus);
            // One cell goes to the sign, so -3.27 shows as "-3.3". For -9.96 the tenths round up
            // to 100, the branch for whole units takes over, and the result is "-010".
            if (const long long tenths = (magnitude + 5) / 10; tenths < 100) {
                set(1, DigitGlyph(static_cast<int>(tenths / 10)));
                set(2, Glyph::Point);
                set(3, DigitGlyph(static_cast<int>(tenths % 10)));
            } else if (const long long units = (magnitude + 50) / 100; units < 100) {
                // Fills the last two cells; the one after the sign keeps the zero from the fill
                // above.
                Digits(units, out.last(2));
            }
            // Beyond -99.5: '-' and three zeros.
            return;
        }
        if (hundredths < 1000) {
            set(0, DigitGlyph(static_cast<int>(hundredths / 100)));
            set(1, Glyph::Point);
            // The remainder always takes two cells, so 305 hundredths show as 3.05 and not as 3.5.
            Digits(hundredths % 100, out.last(2));
        } else if (const long long tenths = (hundredths + 5) / 10; tenths < 1000) {
            // Here 1234 hundredths round to 123 tenths and show as 12.3.
            Digits(tenths / 10, out.first(2));
            set(2, Glyph::Point);
            set(3, DigitGlyph(static_cast<int>(tenths % 10)));
        } else if (const long long units = (hundredths + 50) / 100; units < 1000) {
            // The first cell keeps its zero from the fill above, so 100 units show as 0100.
            Digits(units, out.last(3));
        } else {
            // The largest number that four cells can show is 9999, and greater values stay at it.
            Digits(std::min(units, 9999LL), out);
        }
        return;
    }
    if (const CItemBase* b = FindBlock(name)) out[0] = ValueOf(*b) != 0 ? 1 : 0;
}

void PanelTextDisplays::PutDigits(int cell, std::span<const int> digits)
{
    for (int g : digits) Put(cell++, g);
}

// The width matters for ON alone: with 3 the cell after it is blanked to clear an earlier OFF,
// with 2 it is left untouched. OFF takes three cells in either case.
void PanelTextDisplays::PutOnOff(int cell, bool on, int width)
{
    Put(cell, LcdGlyphFromChar('O'));
    if (on) {
        Put(cell + 1, LcdGlyphFromChar('N'));
        if (width >= 3) Put(cell + 2, Glyph::Blank);
    } else {
        Put(cell + 1, LcdGlyphFromChar('F'));
        Put(cell + 2, LcdGlyphFromChar('F'));
    }
}

// The simulation uses the host's local time and monitoring the relay's own clock. With neither,
// the fields are zero, and RenderWholeRow shows hashes instead when the display is not running.
PanelClock PanelTextDisplays::ClockForRows() const
{
    if (host_.IsSimulating()) return host_.LocalTime();
    if (host_.IsMonitoring()) return host_.DeviceClock();
    return PanelClock{0, 0, 0, 0, 0, 0};
}

// Rebuilds the whole screen from the display's cells; a missing display or a number outside 1 to
// 15 draws no rows.
void PanelTextDisplays::BuildTextDisplayScreen(int n)
{
    // The stops are rebuilt with the screen, since the renderers below set them for the fields
    // they draw.
    s_.m_lcdFieldStops.fill(0);
    // During an edit the screen holds digits that are not in the block yet, and m_editCells holds
    // year digits, so neither may be cleared.
    if (!s_.m_bFieldEdit) {
        Blank(0, 47);
        s_.m_editCells.fill(0);
    }
    const CItemBase* block = (n >= 1 && n <= 15) ? FindBlock(DisplayLabel(n)) : nullptr;
    const auto* hmi = BlockAs<CHMI>(block);
    if (hmi) {
        const auto& cells = hmi->m_chCells;
        for (int row = 0; row < 4; ++row) {
            const std::uint8_t first = cells[static_cast<std::size_t>(row * 12)];
            // The first cell decides how the row is read: a preset or current mark claims all
            // twelve cells, while inline fields are found later, cell by cell.
            if (first == PresetRow || first == CurrentRow) {
                RenderWholeRow(cells, row);
            } else if (first == PhoneRow && row == 0) {
                // A running telephone display shows just the word, so the other rows are blanked
                // and the build ends here. The phone mark has this effect in the top row alone;
                // elsewhere the row is drawn as text.
                if (Running()) {
                    PutText(0, "PHONE");
                    Blank(12, 47);
                    return;
                }
                // The number's bytes go through the character table like any text, so
                // that a byte outside the character ranges shows blank instead of the
                // picture that happens to carry its number.
                for (int c = 1; c < 12; ++c) Put(c, LcdGlyphFromCharCode(cells[static_cast<std::size_t>(c)]));
            } else {
                RenderTextRow(cells, row);
            }
        }
    }
    RefreshGlyph();
}

// Walks the row by the width of what it draws: two cells for a picture pair, the field's width for
// an inline field and one for a character. Cells that yield no glyph keep what the screen already
// has.
void PanelTextDisplays::RenderTextRow(const std::array<std::uint8_t, 48>& cells, int row)
{
    const int base = row * 12;
    int c = 0;
    while (c < 12) {
        const std::uint8_t b = cells[static_cast<std::size_t>(base + c)];
        if (b == UserGlyphMark || b == BuiltinGlyphMark) {
            // A pair needs two cells of the row; a mark in the last column, a user slot
            // outside 0..39 or a built-in index outside the table leaves blank cells.
            if (c + 1 >= 12) {
                ++c;
                continue;
            }
            const int next = cells[static_cast<std::size_t>(base + c + 1)];
            if (b == UserGlyphMark) {
                // User slots are stored in the display with 5 added, so a byte of 5 means slot 0.
                const int slot = next - 5;
                if (slot >= 0 && slot < static_cast<int>(UserGlyphCount)) {
                    Put(base + c, Glyph::UserPair);
                    // The second cell of a pair holds the picture's index, not a glyph of its own,
                    // so the two cells must be written together.
                    Put(base + c + 1, slot);
                }
            } else if (next < BuiltinGlyphCount) {
                Put(base + c, Glyph::BuiltinPair);
                Put(base + c + 1, next);
            }
            // Both cells are skipped even when the index was refused; otherwise the index byte
            // would be drawn as a character.
            c += 2;
            continue;
        }
        // Mark, kind and number need three cells of the same row; a mark too near the end is
        // treated as an ordinary byte.
        if (b == InlineField && c + 2 < 12) {
            const char kind = static_cast<char>(cells[static_cast<std::size_t>(base + c + 1)]);
            const char number = static_cast<char>(cells[static_cast<std::size_t>(base + c + 2)]);
            int consumed = 1;
            // The field reports how many cells it takes, and the stored cells under it are
            // skipped. For an unknown kind that is 1, so the bytes after the mark appear as text.
            RenderInlineField(kind, number, base + c, base + 12, &consumed);
            c += consumed;
            continue;
        }
        if (const auto g = LcdGlyphOfCharCode(b)) Put(base + c, *g);
        ++c;
    }
}

// Draws one field at its mark's cell. The width in consumed is set before the checks for a missing
// block or a lack of room, so the text after the field keeps its place even if nothing is drawn.
void PanelTextDisplays::RenderInlineField(char kind, char numberChar, int cell, int rowEnd, int* consumed)
{
    const bool running = Running();
    const int n = HexDigitValue(numberChar);
    // A field wider than the rest of its row is cut at the row's end.
    const auto fits = [&](int width) { return cell + width <= rowEnd; };
    // Shows what the field refers to while no value is available: timer 1 stopped gives "#T1##".
    const auto placeholder = [&](int width) {
        if (!fits(width)) return;
        Put(cell, Glyph::Hash);
        Put(cell + 1, LcdGlyphFromChar(kind));
        Put(cell + 2, LcdGlyphFromChar(numberChar));
        for (int i = 3; i < width; ++i) Put(cell + i, Glyph::Hash);
    };
    switch (kind) {
    case 'T': {
        *consumed = 5;
        const auto found = FindNumberedBlock(std::as_const(d_), 'T', n);
        const auto* timer = BlockAs<CTimer>(found.block);
        const bool second = found.second;
        if (!timer || !fits(5)) return;
        if (!running) {
            placeholder(5);
            return;
        }
        const int base = second ? timer->m_nTimeBase2 : timer->m_nTimeBase1;
        std::array<int, 6> digits{};
        // Passed as not live because the stopped case has already returned above.
        FormatLcdNumber(20, base, 0, digits, second ? RunWords(*timer).m_fCurrent2 : RunWords(*timer).m_fCurrent1);
        if (base == 0) {
            Put(cell, digits[0]); Put(cell + 1, digits[1]); Put(cell + 2, Glyph::Point);
            Put(cell + 3, digits[2]); Put(cell + 4, digits[3]);
        } else if (base == 1) {
            Put(cell, digits[0]); Put(cell + 1, digits[1]); Put(cell + 2, digits[2]);
            Put(cell + 3, Glyph::Point); Put(cell + 4, digits[3]);
        } else {
            PutDigits(cell, std::span<const int>(digits).first(4));
            // Four plain digits are one cell shorter than the layouts with a point, so the fifth
            // cell is cleared.
            Put(cell + 4, Glyph::Blank);
        }
        return;
    }
    case 'C': {
        const auto* counter = BlockAs<CCounter>(FindNumberedBlock(std::as_const(d_), 'C', n).block);
        if (!counter) {
            *consumed = 3;
            return;
        }
        // A mode 7 counter shows its output as ON or OFF instead of a count, which makes the field
        // three cells wide and not six.
        if (counter->m_nMode == 7) {
            *consumed = 3;
            if (!fits(3)) return;
            if (running) {
                const bool on = ValueOf(*counter) != 0;
                PutOnOff(cell, on, on ? 2 : 3);
            } else {
                placeholder(3);
            }
            return;
        }
        *consumed = 6;
        if (!fits(6)) return;
        if (!running) {
            placeholder(6);
            return;
        }
        std::array<int, 6> digits{};
        FormatLcdNumber(21, 1, 1, digits, RunWords(*counter).m_nCount);
        PutDigits(cell, digits);
        return;
    }
    case 'A': {
        *consumed = 4;
        if (!fits(4)) return;
        // Channels are read as a decimal digit here, unlike the block numbers above, which are
        // hexadecimal.
        const int channel = numberChar - '0';
        if (!running || channel < 1 || channel > 8) {
            // A channel the relay has not shows the placeholder as when stopped.
            placeholder(4);
            return;
        }
        std::array<int, 4> g{};
        ReadFieldValue("A", channel, g);
        PutDigits(cell, g);
        return;
    }
    case 'I':
    case 'X':
    case 'M':
    case 'N': {
        *consumed = 3;
        const auto [label, type] = BitOperand(kind, numberChar);
        if (!HasBlock(label, type) || !fits(3)) return;
        // The editor has written ON or OFF into these cells, and the block still has the old
        // state, so drawing now would hide the user's choice.
        if ((kind == 'M' || kind == 'N') && s_.m_bFieldEdit) return;
        if (running) {
            std::array<int, 4> state{};
            ReadFieldValue(label, 0, state);
            PutOnOff(cell, state[0] != 0, 3);
            // The stop is on the mark's own cell, where RememberBitFieldState and
            // ApplyTextDisplayEdit look for the inline mark.
            if (kind == 'M' || kind == 'N') s_.m_lcdFieldStops[static_cast<std::size_t>(cell)] = 1;
        } else {
            placeholder(3);
        }
        return;
    }
    default:
        *consumed = 1;
        return;
    }
}

// Draws a row that belongs to one block, either its current value or one of its settings. The
// selector in column 4 picks the setting where a block has several, and changeable settings get a
// field stop.
void PanelTextDisplays::RenderWholeRow(const std::array<std::uint8_t, 48>& cells, int row)
{
    const int base = row * 12;
    const bool current = cells[static_cast<std::size_t>(base)] == CurrentRow;
    const char kind = static_cast<char>(cells[static_cast<std::size_t>(base + 1)]);
    const char numberChar = static_cast<char>(cells[static_cast<std::size_t>(base + 2)]);
    const int selector = cells[static_cast<std::size_t>(base + 4)] - '0';
    const bool running = Running();
    const bool live = Live();
    const int n = HexDigitValue(numberChar);
    // Rows with presets are left alone while the cursor edits them, since the digits on the screen
    // have not reached the block yet.
    const bool editedRow = s_.m_bFieldEdit && Cursor() / 12 == row;
    const auto head = [&] {
        Put(base + 1, LcdGlyphFromChar(kind));
        Put(base + 2, LcdGlyphFromChar(HexDigitChar(n)));
        Put(base + 3, Glyph::Equals);
    };
    const auto hashes = [&](int from, int count) {
        for (int i = 0; i < count; ++i) Put(base + from + i, Glyph::Hash);
    };
    const auto ddPointDd = [&](int from, const std::array<int, 6>& d) {
        Put(base + from, d[0]); Put(base + from + 1, d[1]); Put(base + from + 2, Glyph::Point);
        Put(base + from + 3, d[2]); Put(base + from + 4, d[3]);
    };
    switch (kind) {
    case 'A': {
        const int channel = numberChar - '0';
        Put(base + 1, LcdGlyphFromChar('A'));
        Put(base + 2, LcdGlyphFromChar(numberChar));
        Put(base + 3, Glyph::Equals);
        std::array<int, 6> d{};
        // A channel outside 1..8 reads as 0 V.
        FormatLcdNumber(23, channel, 1, d, (channel >= 1 && channel <= 8) ? AnalogVolts(channel) : 0.0f);
        ddPointDd(4, d);
        Put(base + 9, LcdGlyphFromChar('V'));
        return;
    }
    case 'I':
    case 'X':
    case 'M':
    case 'N': {
        const auto [label, type] = BitOperand(kind, numberChar);
        if (!HasBlock(label, type)) return;
        head();
        if (s_.m_bFieldEdit) return;
        if (running) {
            const CItemBase* b = FindBlock(label);
            PutOnOff(base + 4, b && ValueOf(*b) != 0, 3);
            if (kind == 'M' || kind == 'N') s_.m_lcdFieldStops[static_cast<std::size_t>(base + 4)] = 1;
        } else {
            hashes(4, 3);
        }
        return;
    }
    case 'T': {
        if (editedRow) return;
        const auto found = FindNumberedBlock(std::as_const(d_), 'T', n);
        const auto* timer = BlockAs<CTimer>(found.block);
        const bool second = found.second;
        if (!timer) return;
        head();
        const int timeBase = second ? timer->m_nTimeBase2 : timer->m_nTimeBase1;
        double value;
        bool linked = false;
        std::string source;
        if (current) {
            value = second ? RunWords(*timer).m_fCurrent2 : RunWords(*timer).m_fCurrent1;
        } else {
            value = second ? timer->m_fPreset2 : timer->m_fPreset1;
            // The same choice of pin as in ApplyTextDisplayEdit, which writes the link that is
            // searched for here.
            const int pin = second ? 3 : (timer->m_nMode == 0 || timer->m_nMode == 4 || timer->m_nMode == 6) ? 2 : 3;
            for (const CPin& p : d_.m_linkList.Pins()) {
                if (p.m_strLabel == timer->m_strLabel && !p.IsOutput() && p.PinNumber == std::to_string(pin)
                    && !p.DriverLabel.empty()) {
                    linked = true;
                    source = p.DriverLabel;
                }
            }
            // A linked preset is edited at its reference number in column 5, a numeric one from
            // its first digit in column 4.
            s_.m_lcdFieldStops[static_cast<std::size_t>(base + (linked ? 5 : 4))] = 1;
        }
        // The reference is shown while stopped, as the first and last character of the source's
        // label, so "T03" appears as "T3". While running the preset's number is shown instead.
        if (!current && !running && linked) {
            Put(base + 4, LcdGlyphFromChar(source.empty() ? ' ' : source[0]));
            Put(base + 5, LcdGlyphFromChar(source.empty() ? ' ' : source.back()));
        } else {
            std::array<int, 6> d{};
            FormatLcdNumber(20, timeBase, current ? 1 : 0, d, value);
            if (timeBase == 0) ddPointDd(4, d);
            else if (timeBase == 1) {
                Put(base + 4, d[0]); Put(base + 5, d[1]); Put(base + 6, d[2]);
                Put(base + 7, Glyph::Point); Put(base + 8, d[3]);
            } else {
                PutDigits(base + 4, std::span<const int>(d).first(4));
            }
        }
        // CycleFieldSource recognises the unit by its first letter in column 9 and keeps it, so a
        // new unit text has to be added there too.
        PutText(base + 9, timeBase == 3 ? "Min" : "Sec");
        return;
    }
    case 'C': {
        if (editedRow) return;
        const auto* counter = BlockAs<CCounter>(FindNumberedBlock(std::as_const(d_), 'C', n).block);
        if (!counter) return;
        head();
        std::array<int, 6> d{};
        if (current) {
            if (counter->m_nMode == 7) {
                if (running) PutOnOff(base + 4, ValueOf(*counter) != 0, 3);
                else hashes(4, 3);
            } else {
                FormatLcdNumber(21, counter->m_nMode, 1, d, RunWords(*counter).m_nCount);
                PutDigits(base + 4, d);
            }
            return;
        }
        s_.m_lcdFieldStops[static_cast<std::size_t>(base + 4)] = 1;
        if (counter->m_nMode == 7) {
            if (selector == 1) {
                // Mode 8 is passed on purpose, to get hundredths: 1.5 gives the digits 0150, drawn
                // as 01.50.
                FormatLcdNumber(21, 8, 0, d, counter->m_fFixedTime);
                ddPointDd(4, d);
                PutText(base + 9, "Sec");
            } else if (selector == 2 || selector == 3) {
                FormatLcdNumber(21, 7, 0, d, selector == 2 ? counter->m_nUpper : counter->m_nLower);
                PutDigits(base + 4, d);
                // Both limits look alike as six digits, so a symbol in the last column tells upper
                // from lower.
                Put(base + 11, selector == 2 ? Glyph::CounterUpper : Glyph::CounterLower);
            }
        } else {
            FormatLcdNumber(21, counter->m_nMode, 0, d, counter->m_nPreset);
            PutDigits(base + 4, d);
        }
        return;
    }
    case 'G': {
        if (editedRow) return;
        const auto* comparator = BlockAs<CComparator>(FindNumberedBlock(std::as_const(d_), 'G', n).block);
        if (!comparator) return;
        head();
        Put(base + 9, LcdGlyphFromChar('V'));
        // The reference is the default; selector 1, and selector 2 up to mode 2, replace it with
        // the measured inputs, marked x and y in the last column.
        double value = comparator->m_fReference;
        if (selector == 1) {
            value = RunWords(*comparator).m_fCurrent1;
            Put(base + 11, LcdGlyphFromChar('x'));
        } else if (selector == 2 && comparator->m_nMode <= 2) {
            value = RunWords(*comparator).m_fCurrent2;
            Put(base + 11, LcdGlyphFromChar('y'));
        }
        s_.m_lcdFieldStops[static_cast<std::size_t>(base + 4)] = 1;
        std::array<int, 6> d{};
        FormatLcdNumber(23, 0, current ? 1 : 0, d, value);
        ddPointDd(4, d);
        return;
    }
    case 'R': {
        if (editedRow) return;
        const auto* rtc = BlockAs<CRTC>(FindNumberedBlock(std::as_const(d_), 'R', n).block);
        if (!rtc) return;
        // A clock's settings can take up to three rows, and just the one with selector 1 carries
        // the name.
        if (selector == 1) head();
        if (current) {
            const PanelClock c = ClockForRows();
            if (rtc->m_nMode == 2) {
                if (running) {
                    PutTwoDigits(base + 4, c.year); Put(base + 6, Glyph::Point);
                    PutTwoDigits(base + 7, c.month); Put(base + 9, Glyph::Point);
                    PutTwoDigits(base + 10, c.day);
                } else {
                    hashes(4, 2); Put(base + 6, Glyph::Point); hashes(7, 2);
                    Put(base + 9, Glyph::Point); hashes(10, 2);
                }
            } else if (running) {
                WriteWeekdayLetters(c.weekday, base + 4, base + 5);
                PutTwoDigits(base + 7, c.hour); Put(base + 9, Glyph::Colon); PutTwoDigits(base + 10, c.minute);
            } else {
                hashes(4, 2); hashes(7, 2); Put(base + 9, Glyph::Colon); hashes(10, 2);
            }
            return;
        }
        // Reads the first two characters as a number, "24" as 24; a text that does not start with
        // two digits counts as 0.
        const auto twoDigitText = [](const std::string& s) {
            return s.size() >= 2 && s[0] >= '0' && s[0] <= '9' && s[1] >= '0' && s[1] <= '9' ? (s[0] - '0') * 10 + (s[1] - '0') : 0;
        };
        if (rtc->m_nMode == 2) {
            if (selector == 1) {
                const int on = twoDigitText(rtc->m_strOnYear), off = twoDigitText(rtc->m_strOffYear);
                PutTwoDigits(base + 4, on); Put(base + 6, Glyph::Minus); PutTwoDigits(base + 7, off);
                // The year is edited digit by digit, so 24 is stored as 2 and 4 under the cells
                // that show them. An open edit of this row returns earlier and keeps its digits.
                s_.m_editCells[static_cast<std::size_t>(base + 4)] = on / 10;
                s_.m_editCells[static_cast<std::size_t>(base + 5)] = on % 10;
                s_.m_editCells[static_cast<std::size_t>(base + 7)] = off / 10;
                s_.m_editCells[static_cast<std::size_t>(base + 8)] = off % 10;
                s_.m_lcdFieldStops[static_cast<std::size_t>(base + 4)] = 1;
            } else if (selector == 2 || selector == 3) {
                const int month = selector == 2 ? rtc->m_nOnMonth : rtc->m_nOffMonth;
                const int day = selector == 2 ? rtc->m_nOnDay : rtc->m_nOffDay;
                PutTwoDigits(base + 4, month); Put(base + 6, Glyph::Point); PutTwoDigits(base + 7, day);
                PutOnOff(base + 9, selector == 2, selector == 2 ? 2 : 3);
                // Seeds the values that StepTextValueField changes and ApplyTextDisplayEdit writes
                // back, so an edit starts from the stored date.
                if (selector == 2) { s_.m_nEditMonth = month; s_.m_nEditDay = day; }
                else { s_.m_nEditOffMonth = month; s_.m_nEditOffDay = day; }
                // The stop is on the second digit of the first pair, the column where the editor
                // expects the cursor for values stepped as pairs.
                s_.m_lcdFieldStops[static_cast<std::size_t>(base + 5)] = 1;
            }
        } else {
            if (selector == 1) {
                WriteWeekdayLetters(rtc->m_nDayFrom, base + 4, base + 5);
                Put(base + 6, Glyph::Minus);
                WriteWeekdayLetters(rtc->m_nDayTo, base + 7, base + 8);
                s_.m_nEditWeekday = rtc->m_nDayFrom;
                s_.m_nEditWeekdayTo = rtc->m_nDayTo;
            } else if (selector == 2 || selector == 3) {
                const int hour = selector == 2 ? rtc->m_nOnHour : rtc->m_nOffHour;
                const int minute = selector == 2 ? rtc->m_nOnMinute : rtc->m_nOffMinute;
                PutTwoDigits(base + 4, hour); Put(base + 6, Glyph::Colon); PutTwoDigits(base + 7, minute);
                PutOnOff(base + 9, selector == 2, selector == 2 ? 2 : 3);
                if (selector == 2) { s_.m_nEditHour = hour; s_.m_nEditMinute = minute; }
                else { s_.m_nEditOffHour = hour; s_.m_nEditOffMinute = minute; }
            }
            // Weekdays and times are stepped as pairs too, hence column 5 again; other selectors
            // draw nothing and get no stop.
            if (selector >= 1 && selector <= 3) s_.m_lcdFieldStops[static_cast<std::size_t>(base + 5)] = 1;
        }
        return;
    }
    default:
        (void)live;
        return;
    }
}

// Among the display blocks that are switched on, the one with the highest number is shown. If none
// is on, the number shown last is kept, and the count of 0 tells TextDisplaySel so.
void PanelTextDisplays::PickTextDisplay()
{
    s_.m_nActiveDisplays = 0;
    int largest = 0;
    for (const CItemBase& b : d_.m_blockList) {
        if (b.m_nType != ItemType::Hmi || ValueOf(b) == 0) continue;
        ++s_.m_nActiveDisplays;
        largest = std::max(largest, TextDisplayNumber(b.m_strLabel));
    }
    if (s_.m_nActiveDisplays > 0) {
        // The selected field belongs to the old display, so the selection is dropped when another
        // one takes over.
        if (largest != s_.m_nTextDisplay) s_.m_bFieldSelect = 0;
        s_.m_nTextDisplay = largest;
        s_.m_bPanelKeyLock = 0;
    }
}

// Pages from n in the given direction to the next display that exists and is not hidden, wrapping
// from 15 to 1 or from 1 to 15. If there is none, text display mode ends.
void PanelTextDisplays::ShowTextDisplay(int n, bool up)
{
    // Sixteen tries cover the fifteen numbers and a start just outside them: from 0 upwards the
    // first try finds nothing and the others check 1 to 15.
    for (int tries = 0; tries < 16; ++tries) {
        if (up && n > 15) n = 1;
        if (!up && n < 1) n = 15;
        for (const CItemBase& block : d_.m_blockList) {
            const auto* h = BlockAs<CHMI>(&block);
            if (h && TextDisplayNumber(h->m_strLabel) == n && h->m_bHidden == 0) {
                // Blanked here as well, because BuildTextDisplayScreen leaves the old content in
                // place while a field edit is open.
                Blank(0, 47);
                s_.m_nTextDisplay = n;
                BuildTextDisplayScreen(n);
                return;
            }
        }
        n += up ? 1 : -1;
    }
    s_.m_bTextDisplayMode = 0;
}

} // namespace dorvik

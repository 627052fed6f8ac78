/*
 * Renders stored text-display screens into the cells that are shown. RenderStoredTextScreen starts
 * from a copy of the stored cells and goes down the rows: the marker in cell 0 picks a field, and
 * the field's kind letter picks the renderer that reads the block's record and writes over the
 * cells from 3 on. Cells that a renderer does not write keep their stored characters, which is why
 * shorter values are padded with blanks. RenderTextScreens, RenderTextScreen and StoreTextScreen
 * keep the results in TextScreenImage, which has to be rendered again after a block record or
 * DeviceLanguage changes.
 */
#include "ladder/program/TextScreenRender.h"

#include "ladder/program/Operands.h"

#include <algorithm>

namespace selvan {

namespace {

// The two digit characters of one BCD byte: 0x47 gives '4' here and '7' from LowDigit.
std::uint8_t HighDigit(std::uint8_t bcd) { return static_cast<std::uint8_t>('0' + (bcd >> 4)); }
std::uint8_t LowDigit(std::uint8_t bcd) { return static_cast<std::uint8_t>('0' + (bcd & 0x0F)); }

void PutBcd(TextScreenRow row, int column, std::uint8_t bcd)
{
    PutCell(row, column, HighDigit(bcd));
    PutCell(row, column + 1, LowDigit(bcd));
}

// A RefByte in place of a value: its kind letter and the hex digit of its number.
void PutRef(TextScreenRow row, int column, std::uint8_t ref)
{
    PutCell(row, column, static_cast<std::uint8_t>(RefByteLetter(ref)));
    PutCell(row, column + 1, static_cast<std::uint8_t>(numberCharacter(ref & 0x0F)));
}

constexpr std::string_view Blanks = "      ";

// Two BCD pairs with a point between them in cells 4..8, or a RefByte in the first
// byte followed by three blanks.
void PutPointValue(TextScreenRow w, std::uint8_t first, std::uint8_t second)
{
    if (isRefByte(first)) {
        PutRef(w, 4, first);
        // A reference fills two cells and a value five, so cells 6..8 are blanked or stored
        // characters would stay behind it.
        PutCells(w, 6, Blanks.substr(0, 3));
        return;
    }
    PutBcd(w, 4, first);
    PutCell(w, 6, '.');
    PutBcd(w, 7, second);
}

// Writes cells 3..11. With time base 2 and the bytes 0x12 0x34, a preset comes out as "=123.4Sec".
void RenderTimer(TextScreenRow w, bool preset, const BlockRecord& rec)
{
    PutCell(w, 3, '=');
    const int timeBase = rec[1] & 0x0F;
    if (preset && isRefByte(rec[2])) {
        PutRef(w, 4, rec[2]);
        // Any other time base shows the bare reference, with cells 6..11 left as stored.
        if (timeBase >= 1 && timeBase <= 4) {
            PutCells(w, 6, Blanks.substr(0, 3));
            PutCells(w, 9, timeBase == 4 ? "Min" : "Sec");
        }
        return;
    }
    // A current value goes through the same layout with '#' for digits, so its point and unit
    // stand where those of the preset do: time base 1 gives "##.##Sec".
    const std::array<std::uint8_t, 4> digits =
        preset ? std::array<std::uint8_t, 4>{HighDigit(rec[2]), LowDigit(rec[2]), HighDigit(rec[3]), LowDigit(rec[3])}
               : std::array<std::uint8_t, 4>{'#', '#', '#', '#'};
    WriteTimerLayout(w, 4, digits, timeBase, true);
}

// A six-digit counter value in cells 4..9 from three BCD bytes, or a RefByte in the
// first of them followed by four blanks.
void PutCounterValue(TextScreenRow w, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3)
{
    if (isRefByte(b1)) {
        PutRef(w, 4, b1);
        // Six digits take cells 4..9 and the reference only 4 and 5, hence four blanks.
        PutCells(w, 6, Blanks.substr(0, 4));
        return;
    }
    PutBcd(w, 4, b1);
    PutBcd(w, 6, b2);
    PutBcd(w, 8, b3);
}

// Mode 8 has three values, and `selector` chooses which one the row shows: '1' the gate time, '2'
// the on threshold, any other character the off threshold. The other modes ignore it.
void RenderCounter(TextScreenRow w, bool preset, std::uint8_t selector, const BlockRecord& rec)
{
    PutCell(w, 3, '=');
    const bool frequency = (rec[1] >> 4) == 8;
    if (!preset) {
        // Padded to six cells so that both forms cover the same width.
        PutCells(w, 4, frequency ? "###   " : "######");
        return;
    }
    if (!frequency) {
        // The last two digits are in byte 8 because the operands take bytes 4..7: 0x00, 0x25, 0x00
        // shows 002500.
        PutCounterValue(w, rec[2], rec[3], rec[8]);   // the 6-digit preset
        return;
    }
    if (selector == '1') {                            // gate time in seconds
        PutPointValue(w, rec[8], rec[9]);
        PutCells(w, 9, "Sec");
        return;
    }
    const bool upper = selector == '2';
    if (upper) PutCounterValue(w, rec[2], rec[3], rec[6]);
    else PutCounterValue(w, rec[4], rec[5], rec[7]);
    PutCell(w, 10, upper ? LcdUpArrow : LcdDownArrow);
    PutCell(w, 11, LcdBlank);
}

void PutDay(TextScreenRow w, int column, std::uint8_t value, bool dateForm, int language)
{
    if (dateForm) {
        PutBcd(w, column, value);
        return;
    }
    // A low nibble above 7 names no day, and the two cells then keep what they held.
    if (const auto name = WeekdayName(language, value & 0x0F)) PutCells(w, column, *name);
}

// The three-row clock-switch preset from row r (0 or 1): the days (or years), the on
// time (or date) and the off time (or date).
void RenderClockPreset(TextScreenCellsArray& screen, int r, const BlockRecord& rec, int language)
{
    // Row i of the screen, without a range check: the caller must have made sure that rows r to r
    // + 2 exist.
    const auto row = [&](int i) { return TextScreenRow(screen.data() + i * TextScreenColumns, TextScreenColumns); };
    const bool dateForm = (rec[1] >> 4) == 3;
    const TextScreenRow days = row(r);
    PutCell(days, 3, '=');
    PutDay(days, 4, rec[2], dateForm, language);
    PutCell(days, 6, '-');
    PutDay(days, 7, rec[3], dateForm, language);
    // Each time takes two record bytes, starting at the one named here: 0x08 0x30 in bytes 4 and 5
    // shows as "08:30ON ".
    const struct { int byte; std::string_view label; } times[] = {{4, "ON "}, {6, "OFF"}};
    for (int k = 0; k < 2; ++k) {
        const TextScreenRow w = row(r + 1 + k);
        // Cell 0 is left out here, as the row loop of RenderStoredTextScreen blanks a marker there
        // when it reaches this row.
        PutCells(w, 1, Blanks.substr(0, 3));
        PutBcd(w, 4, rec[static_cast<std::size_t>(times[k].byte)]);
        PutCell(w, 6, dateForm ? '.' : ':');
        PutBcd(w, 7, rec[static_cast<std::size_t>(times[k].byte + 1)]);
        PutCells(w, 9, times[k].label);
    }
}

// The record decides only the separators: "=##.##.##" in date form, "=## ##:##" otherwise.
void RenderClockCurrent(TextScreenRow w, const BlockRecord& rec)
{
    const bool dateForm = (rec[1] >> 4) == 3;
    PutCell(w, 3, '=');
    PutCells(w, 4, "##");
    PutCell(w, 6, dateForm ? '.' : ' ');
    PutCells(w, 7, "##");
    PutCell(w, 9, dateForm ? '.' : ':');
    PutCells(w, 10, "##");
}

void RenderComparator(TextScreenRow w, bool preset, const BlockRecord& rec)
{
    PutCell(w, 3, '=');
    if (!preset) return;
    PutPointValue(w, rec[2], rec[3]);
    PutCell(w, 9, 'V');
    PutCell(w, 10, LcdBlank);
}

// Relies on the four markers having consecutive codes, Preset lowest and FixedRow highest.
bool IsMarker(std::uint8_t c) { return c >= TextFieldMarker::Preset && c <= TextFieldMarker::FixedRow; }

} // namespace

std::optional<std::string_view> WeekdayName(int language, int day)
{
    // Sunday first, then Monday .. Saturday.
    static constexpr std::array<std::array<std::string_view, 7>, 6> names = {{
        {"SU", "MO", "TU", "WE", "TH", "FR", "SA"},
        {"DI", "LU", "MA", "ME", "JE", "VE", "SA"},
        {"DO", "LU", "MA", "MI", "JU", "VI", "SA"},
        {"DO", "LU", "MA", "ME", "GI", "VE", "SA"},
        {"SO", "MO", "DI", "MI", "DO", "FR", "SA"},
        {"DO", "SG", "TE", "QA", "QI", "SX", "SA"},
    }};
    if (day < 0 || day > 7) return std::nullopt;
    const int lang = (language >= 0 && language <= 5) ? language : 0;
    // Day 7 wraps to index 0, so 0 and 7 both give Sunday.
    return names[static_cast<std::size_t>(lang)][static_cast<std::size_t>(day % 7)];
}

char RefByteLetter(std::uint8_t ref)
{
    switch (ref >> 4) {
    case 0xA: return 'A';
    case 0xB: return 'T';
    case 0xC: return 'C';
    default: return '?';
    }
}

void WriteTimerLayout(TextScreenRow row, int at, const std::array<std::uint8_t, 4>& d, int timeBase, bool units)
{
    PutCell(row, at, d[0]);
    PutCell(row, at + 1, d[1]);
    switch (timeBase) {
    case 1: PutCell(row, at + 2, '.'); PutCell(row, at + 3, d[2]); PutCell(row, at + 4, d[3]); break;
    case 2: PutCell(row, at + 2, d[2]); PutCell(row, at + 3, '.'); PutCell(row, at + 4, d[3]); break;
    case 3:
    case 4: PutCell(row, at + 2, d[2]); PutCell(row, at + 3, d[3]); PutCell(row, at + 4, LcdBlank); break;
    // Leaves the function, not just the switch, so that no unit follows an unknown time base.
    default: return;
    }
    if (units) PutCells(row, at + 5, timeBase == 4 ? "Min" : "Sec");
}

TextScreenCellsArray RenderStoredTextScreen(StoredTextScreen stored, const ProgramTables& t)
{
    TextScreenCellsArray screen{};
    std::copy(stored.begin(), stored.end(), screen.begin());

    int claimedUntil = -1;   // last row written by a clock-switch preset above
    for (int r = 0; r < TextScreenRows; ++r) {
        // Markers, kind letter and selector are read from the stored row `s`, never from `w`: the
        // value written to `w` covers the selector in cell 4.
        const auto s = stored.subspan(static_cast<std::size_t>(r * TextScreenColumns), TextScreenColumns);
        const TextScreenRow w(screen.data() + r * TextScreenColumns, TextScreenColumns);
        const std::uint8_t first = s[0];

        if (r <= claimedUntil) {
            // The rows of a three-row clock field keep what the field wrote; a marker
            // in their first cell shows as a blank.
            if (IsMarker(first)) w[0] = LcdBlank;
            continue;
        }
        if (first == TextFieldMarker::Preset || first == TextFieldMarker::Current) {
            w[0] = LcdBlank;
            const auto n = hexDigitValue(s[2]);
            // Blocks are numbered from 1, in hex ('F' is 15). Without a valid number the row keeps
            // its stored text, only the marker being blanked.
            if (!n || *n < 1) continue;
            const bool preset = first == TextFieldMarker::Preset;
            switch (s[1]) {
            case 'T': RenderTimer(w, preset, t.block(BlockKind::T, *n)); break;
            case 'C': RenderCounter(w, preset, s[4], t.block(BlockKind::C, *n)); break;
            case 'R':
                if (!preset) {
                    RenderClockCurrent(w, t.block(BlockKind::R, *n));
                } else if (s[4] == '1' && r + 2 < TextScreenRows) {
                    RenderClockPreset(screen, r, t.block(BlockKind::R, *n), t.DeviceLanguage);
                    // Keeps the loop from rendering the next two rows again as fields of their
                    // own.
                    claimedUntil = r + 2;
                }
                // A preset that would run past the last row is not rendered.
                break;
            case 'G': RenderComparator(w, preset, t.block(BlockKind::G, *n)); break;
            case 'A':
                PutCell(w, 3, '=');
                if (!preset) PutCells(w, 4, "#.##V ");
                break;
            case 'I':
            case 'M':
            case 'X':
                PutCell(w, 3, '=');
                if (!preset) PutCells(w, 4, "###");
                break;
            default: break;
            }
        } else if (first == TextFieldMarker::FixedRow) {
            w[0] = LcdBlank;
        } else {
            // Only the marker is replaced; the letter and number after it stay visible. The
            // narrowest inline field has three cells, so one that starts in cell 9 ends in cell
            // 11.
            for (int c = 0; c < 10; ++c)
                if (s[static_cast<std::size_t>(c)] == TextFieldMarker::Inline) w[static_cast<std::size_t>(c)] = '#';
        }
    }
    return screen;
}

namespace {
// A view, not a copy: the TextScreen must outlive it.
StoredTextScreen StoredCells(const TextScreen& screen)
{
    return StoredTextScreen(screen.data(), TextScreenCells);
}
} // namespace

void RenderTextScreens(ProgramTables& t)
{
    // Screens are numbered from 1 and TextScreenImage is indexed from 0.
    for (int n = 1; n <= TextScreenCount; ++n)
        t.TextScreenImage[static_cast<std::size_t>(n - 1)] = RenderStoredTextScreen(StoredCells(t.textScreen(n)), t);
}

bool RenderTextScreen(ProgramTables& t, int n, TextScreenCellsArray& renderedTextScreen)
{
    if (n < 1 || n > TextScreenCount) return false;
    renderedTextScreen = RenderStoredTextScreen(StoredCells(t.textScreen(n)), t);
    t.TextScreenImage[static_cast<std::size_t>(n - 1)] = renderedTextScreen;
    return true;
}

bool StoreTextScreen(ProgramTables& t, int n, std::span<const std::uint8_t> reply)
{
    if (n < 1 || n > TextScreenCount) return false;
    // Both checks come before the first write, so a refused reply leaves the stored screen whole.
    if (reply.size() < static_cast<std::size_t>(TextScreenReplyFirstByte + TextScreenCells)) return false;
    TextScreen& screen = t.textScreen(n);
    for (int i = 0; i < TextScreenCells; ++i) {
        const std::uint8_t c = reply[static_cast<std::size_t>(TextScreenReplyFirstByte + i)];
        // Marker bytes 0xF0..0xF3 pass through unchanged, and rendering finds them later.
        screen[static_cast<std::size_t>(i)] = (c == 0 || c == 255) ? LcdBlank : c;
    }
    RenderTextScreens(t);
    return true;
}

} // namespace selvan

#pragma once
// Rendering of the text-display screens: a stored screen (TextScreens) holds plain LCD
// characters and value fields introduced by marker bytes; the rendered screen
// (TextScreenImage) shows each field as the block's preset with its unit, or as '#'
// placeholders where a run-time value will stand. One renderer serves the program-wide
// rendering after a load, a relay read, the text-screen editor and before printing,
// and the emulated panel when it shows a text display.
//
// Stored row fields: cell 0 the marker, cell 1 the kind letter (T, C, R, G, A, I, M,
// X), cell 2 the block number as a hex digit character, cell 4 a selector ('1', '2',
// '3') for mode-8 counters and the three rows of a clock-switch preset. Inline fields
// start with the inline marker anywhere in cells 0..9 of a plain row.
#include "ladder/program/ProgramTables.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace selvan {

// TextFieldMarker: the marker bytes of a stored text screen. None of them remains in a
// rendered screen's row fields.
namespace TextFieldMarker {
constexpr std::uint8_t Preset = 0xF0;    // row start: the block's preset
constexpr std::uint8_t Current = 0xF1;   // row start: the block's current value
constexpr std::uint8_t Inline = 0xF2;    // inside a row: a current value field
constexpr std::uint8_t FixedRow = 0xF3;  // row start: a fixed line of text
} // namespace TextFieldMarker

// Width of an inline field by its kind letter (marker, letter, number and the '#'
// cells): T 5, C 6, A 4, I, M and X 3; 0 for any other letter.
constexpr int InlineFieldWidth(std::uint8_t letter)
{
    switch (letter) {
    case 'T': return 5;
    case 'C': return 6;
    case 'A': return 4;
    case 'I':
    case 'M':
    case 'X': return 3;
    default: return 0;
    }
}

// LcdCharCode values that rendering writes besides ASCII shapes.
constexpr std::uint8_t LcdBlank = ' ';
constexpr std::uint8_t LcdUpArrow = 226;
constexpr std::uint8_t LcdDownArrow = 227;

using TextScreenRow = std::span<std::uint8_t, TextScreenColumns>;
using StoredTextScreen = std::span<const std::uint8_t, TextScreenCells>;

// Every write into a screen row goes through these, which never leave the row.
inline void PutCell(TextScreenRow row, int column, std::uint8_t value)
{
    if (column >= 0 && column < TextScreenColumns) row[static_cast<std::size_t>(column)] = value;
}

inline void PutCells(TextScreenRow row, int column, std::string_view text)
{
    for (char c : text) PutCell(row, column++, static_cast<std::uint8_t>(c));
}

// The two-letter name of weekday `day` (0 and 7 Sunday, 1 Monday .. 6 Saturday) in the
// relay's menu language (0 English, 1 French, 2 Spanish, 3 Italian, 4 German,
// 5 Portuguese; any other language English); nullopt for a day above 7.
std::optional<std::string_view> WeekdayName(int language, int day);

// The kind letter of a RefByte: 'A' analog input, 'T' timer, 'C' counter; '?' for a
// byte with a high nibble above 0xC, which names nothing.
char RefByteLetter(std::uint8_t ref);

// Writes a timer value from cell `at` by its time base (low nibble of the record's
// byte 1): 1 (0.01 s) d1 d2 . d3 d4; 2 (0.1 s) d1 d2 d3 . d4; 3 (1 s) and 4 (1 min)
// d1 d2 d3 d4 and a blank; another time base only d1 d2. With `units` the three cells
// after those five get "Sec" (time bases 1..3) or "Min" (4). Nothing is written
// outside the row.
void WriteTimerLayout(TextScreenRow row, int at, const std::array<std::uint8_t, 4>& digits, int timeBase,
                      bool units);

// Renders one stored screen with the block parameters and DeviceLanguage of `t`.
TextScreenCellsArray RenderStoredTextScreen(StoredTextScreen stored, const ProgramTables& t);

// Rebuilds all 15 screens of TextScreenImage from TextScreens.
void RenderTextScreens(ProgramTables& t);

// Renders stored screen n (1..15) into TextScreenImage n and `renderedTextScreen`
// (the panel's buffer of the screen rendered last). A number outside 1..15 changes
// nothing and gives false.
bool RenderTextScreen(ProgramTables& t, int n, TextScreenCellsArray& renderedTextScreen);

// Stores text screen n (1..15) received from the relay: bytes 11..58 of the reply
// become its 48 cells, 0 and 255 stored as blanks; then renders all screens. A number
// outside 1..15 or a reply shorter than 59 bytes changes nothing and gives false.
constexpr int TextScreenReplyFirstByte = 11;
bool StoreTextScreen(ProgramTables& t, int n, std::span<const std::uint8_t> reply);

} // namespace selvan

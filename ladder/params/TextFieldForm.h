#pragma once
// The stored form of the value fields of a text screen, as every writer of text screens
// lays them out: row fields (a marker in cell 0 and the field filling the row), the
// three-row clock-switch preset, inline fields (a marker inside a plain row followed by
// the kind letter, the number character and '#' placeholders) and the fixed first row.
//
// Every function here takes any 48 bytes: screens come from files and from the relay,
// so nothing assumes that a marker stands where the editor would have put it.
#include "ladder/program/ProgramTables.h"
#include "ladder/program/TextScreenRender.h"

#include <bitset>
#include <cstdint>
#include <optional>
#include <span>

namespace selvan {

// A cell of a text screen: column 0..11, row 0..3.
struct TextCell {
    int column = 0;
    int row = 0;
    friend bool operator==(const TextCell&, const TextCell&) = default;
};

// Cells of a screen, bit 12 * row + column.
using TextCellMask = std::bitset<TextScreenCells>;

using ConstTextScreenRow = std::span<const std::uint8_t, TextScreenColumns>;

TextScreenRow ScreenRow(TextScreenCellsArray& screen, int row);
ConstTextScreenRow ScreenRow(const TextScreenCellsArray& screen, int row);

// The cell after `cell` moved `columns` to the right: a column of 12 or more goes on
// at column 0 of the next row, a row of 4 or more becomes row 0.
TextCell AdvanceCell(TextCell cell, int columns);
// Column 0 of the row `rows` below `cell`'s row, row 4 or more wrapping to row 0.
TextCell NextRowStart(TextCell cell, int rows = 1);

// The selector character of a row field in cell 4, for the kinds that have one (T, C
// and R): '1' for a current value and for preset 1, '2' and '3' for presets 2 and 3 of a
// mode-8 counter and for the second and third row of a clock-switch preset.
bool HasRowSelector(std::uint8_t letter);

// The 12 cells of a row field: marker, kind letter, number character, then for T, C and
// R a blank and the selector character; blanks up to the end of the row.
std::array<std::uint8_t, TextScreenColumns> RowFieldCells(std::uint8_t marker, std::uint8_t letter,
                                                          std::uint8_t numberChar, std::uint8_t selector);

// The row begins with a preset, current-value or fixed-row marker.
bool IsMarkedRow(ConstTextScreenRow row);

// The first row (0 or 1) of a three-row clock-switch preset that covers row `row`: a
// preset starting at row 0 covers rows 0..2, one starting at row 1 rows 1..3.
std::optional<int> ClockPresetCovering(const TextScreenCellsArray& screen, int row);
// Every row of a three-row clock-switch preset of the screen.
TextCellMask ClockPresetCells(const TextScreenCellsArray& screen);

// The marker column of the inline field that cell `column` of `row` belongs to: the
// marker itself, the letter just right of it, the number two cells right of it, or one
// of the field's own '#' placeholders.
std::optional<int> InlineFieldAt(ConstTextScreenRow row, int column);
// The cells of the inline field whose marker stands at `marker`: the marker, its letter
// and number cells, and those of its placeholder cells that still hold '#' (up to three
// for a kind letter that names no field).
std::bitset<TextScreenColumns> InlineFieldColumns(ConstTextScreenRow row, int marker);

// What typing a character at `cell` blanks first: the three rows of a clock-switch
// preset covering the row, else a marked row, else the inline field under the cell.
TextCellMask FieldCellsUnder(const TextScreenCellsArray& screen, TextCell cell);
// The rows that clearing row `row` blanks: the clock-switch preset covering it, or the row.
TextCellMask RowsToClear(const TextScreenCellsArray& screen, int row);

TextCellMask RowCells(int row);
void BlankCells(TextScreenCellsArray& screen, const TextCellMask& cells);

} // namespace selvan

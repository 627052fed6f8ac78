/*
 * Works out which cells of a text screen belong to a value field, so that callers can blank a
 * field as a whole. The searches go by the marker, letter and placeholder cells alone and return
 * masks; BlankCells then applies a mask to the screen. Functions that take a single row work with
 * columns of that row, and FieldCellsUnder and RowsToClear turn their findings into bits of the
 * whole screen.
 */
#include "ladder/params/TextFieldForm.h"

#include <algorithm>

namespace selvan {

namespace {
constexpr std::uint8_t Placeholder = '#';
// Cells after the number that may hold placeholders when the kind letter names no field.
constexpr int MaxPlaceholders = 3;
constexpr std::size_t At(int i) { return static_cast<std::size_t>(i); }

bool IsClockPresetStart(const TextScreenCellsArray& screen, int row)
{
    const ConstTextScreenRow r = ScreenRow(screen, row);
    // The '1' in cell 4 tells the first row of a preset from its second and third, which carry the
    // same marker and letter.
    return r[0] == TextFieldMarker::Preset && r[1] == 'R' && r[4] == '1';
}

// The column after the last placeholder cell an inline field may have.
int PlaceholderEnd(ConstTextScreenRow row, int marker)
{
    // A marker in the last column has no letter cell to read, so it is treated like an unknown
    // kind: three fixed cells and up to three placeholders.
    const int width = marker + 1 < TextScreenColumns ? InlineFieldWidth(row[At(marker + 1)]) : 0;
    return marker + (width > 0 ? width : 3 + MaxPlaceholders);
}
} // namespace

TextScreenRow ScreenRow(TextScreenCellsArray& screen, int row)
{
    // The row is not checked here; callers must pass 0 to 3, or the span lies outside the screen.
    return TextScreenRow(screen.data() + row * TextScreenColumns, TextScreenColumns);
}

ConstTextScreenRow ScreenRow(const TextScreenCellsArray& screen, int row)
{
    return ConstTextScreenRow(screen.data() + row * TextScreenColumns, TextScreenColumns);
}

TextCell AdvanceCell(TextCell cell, int columns)
{
    cell.column += columns;
    // The surplus columns are dropped and not carried over: column 10 moved by 3 lands on column 0
    // of the next row, not on 1.
    if (cell.column >= TextScreenColumns) return NextRowStart(cell);
    return cell;
}

TextCell NextRowStart(TextCell cell, int rows)
{
    const int row = cell.row + rows;
    // Passing the last row leads to row 0 whatever the excess, so three rows below row 2 is row 0
    // and not row 1.
    return TextCell{0, row >= TextScreenRows ? 0 : row};
}

bool HasRowSelector(std::uint8_t letter) { return letter == 'T' || letter == 'C' || letter == 'R'; }

std::array<std::uint8_t, TextScreenColumns> RowFieldCells(std::uint8_t marker, std::uint8_t letter,
                                                          std::uint8_t numberChar, std::uint8_t selector)
{
    std::array<std::uint8_t, TextScreenColumns> row{};
    row.fill(LcdBlank);
    row[0] = marker;
    row[1] = letter;
    row[2] = numberChar;
    // For other letters the selector argument is ignored and cell 4 stays blank.
    if (HasRowSelector(letter)) row[4] = selector;
    return row;
}

bool IsMarkedRow(ConstTextScreenRow row)
{
    return row[0] == TextFieldMarker::Preset || row[0] == TextFieldMarker::Current ||
           row[0] == TextFieldMarker::FixedRow;
}

std::optional<int> ClockPresetCovering(const TextScreenCellsArray& screen, int row)
{
    // Three rows fit into four only from row 0 or 1. Should both rows look like a start, row 0 is
    // answered for the rows they share.
    for (int start = 0; start <= 1; ++start)
        if (row >= start && row <= start + 2 && IsClockPresetStart(screen, start)) return start;
    return std::nullopt;
}

TextCellMask ClockPresetCells(const TextScreenCellsArray& screen)
{
    TextCellMask cells;
    for (int start = 0; start <= 1; ++start)
        if (IsClockPresetStart(screen, start))
            for (int r = start; r <= start + 2; ++r) cells |= RowCells(r);
    return cells;
}

std::optional<int> InlineFieldAt(ConstTextScreenRow row, int column)
{
    if (column < 0 || column >= TextScreenColumns) return std::nullopt;
    // The marker, letter and number cells count by position alone, whatever stands in them. The
    // search goes outward from the cell, so the nearest marker to the left wins.
    for (int distance = 0; distance <= 2; ++distance) {
        const int marker = column - distance;
        if (marker >= 0 && row[At(marker)] == TextFieldMarker::Inline) return marker;
    }
    // Further right only a cell that still holds '#' can belong to a field; ordinary text there is
    // not claimed.
    if (row[At(column)] != Placeholder) return std::nullopt;
    for (int distance = 3; distance <= 2 + MaxPlaceholders; ++distance) {
        const int marker = column - distance;
        if (marker < 0) break;
        // Only a placeholder inside the field's own width belongs to it.
        if (row[At(marker)] == TextFieldMarker::Inline && column < PlaceholderEnd(row, marker)) return marker;
    }
    return std::nullopt;
}

std::bitset<TextScreenColumns> InlineFieldColumns(ConstTextScreenRow row, int marker)
{
    std::bitset<TextScreenColumns> columns;
    if (marker < 0 || marker >= TextScreenColumns) return columns;
    for (int c = marker; c <= marker + 2 && c < TextScreenColumns; ++c) columns.set(At(c));
    const int end = std::min(PlaceholderEnd(row, marker), TextScreenColumns);
    // A placeholder that has been overtyped is left out, so blanking the field keeps the text
    // typed over it.
    for (int c = marker + 3; c < end; ++c)
        if (row[At(c)] == Placeholder) columns.set(At(c));
    return columns;
}

TextCellMask FieldCellsUnder(const TextScreenCellsArray& screen, TextCell cell)
{
    if (cell.row < 0 || cell.row >= TextScreenRows) return {};
    // This has to come before the test for a marked row: the rows of a clock-switch preset can be
    // marked too, and that test would select only one of the three.
    if (ClockPresetCovering(screen, cell.row)) return RowsToClear(screen, cell.row);
    const ConstTextScreenRow row = ScreenRow(screen, cell.row);
    if (IsMarkedRow(row)) return RowCells(cell.row);
    TextCellMask cells;
    if (const auto marker = InlineFieldAt(row, cell.column)) {
        const auto columns = InlineFieldColumns(row, *marker);
        for (int c = 0; c < TextScreenColumns; ++c)
            if (columns.test(At(c))) cells.set(At(cell.row * TextScreenColumns + c));
    }
    return cells;
}

TextCellMask RowsToClear(const TextScreenCellsArray& screen, int row)
{
    if (row < 0 || row >= TextScreenRows) return {};
    if (const auto start = ClockPresetCovering(screen, row)) {
        TextCellMask cells;
        for (int r = *start; r <= *start + 2; ++r) cells |= RowCells(r);
        return cells;
    }
    return RowCells(row);
}

TextCellMask RowCells(int row)
{
    // A row outside the screen gives an empty mask, so blanking with it changes nothing.
    TextCellMask cells;
    if (row < 0 || row >= TextScreenRows) return cells;
    for (int c = 0; c < TextScreenColumns; ++c) cells.set(At(row * TextScreenColumns + c));
    return cells;
}

void BlankCells(TextScreenCellsArray& screen, const TextCellMask& cells)
{
    for (int i = 0; i < TextScreenCells; ++i)
        if (cells.test(At(i))) screen[At(i)] = LcdBlank;
}

} // namespace selvan

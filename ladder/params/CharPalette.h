#pragma once
// The character palette of the text-screen editor: 8 rows of 27 cells offering the
// relay's LCD characters in order, 32..228, then 232..238, 16, 17, 248..252, 244, 245,
// 253 and 246. The last cell (row 7, column 26) is empty. The palette never offers the
// field markers 240..243, nor 229..231, 239, 247, 254, 255 and the codes below 32 other
// than 16 and 17.
#include <array>
#include <cstdint>
#include <optional>

namespace selvan {

constexpr int CharPaletteColumns = 27;
constexpr int CharPaletteRows = 8;
constexpr int CharPaletteCells = CharPaletteColumns * CharPaletteRows;   // 216
constexpr int CharPaletteUsedCells = 215;

// The code of each palette cell, index 27 * row + column; the unused last cell holds 0.
const std::array<std::uint8_t, CharPaletteCells>& CharPaletteCodes();

// The code of cell (column, row), or nothing outside the palette and for the empty cell.
std::optional<std::uint8_t> CharPaletteCode(int column, int row);

} // namespace selvan

/*
 * Builds the table of palette character codes at compile time and looks up the code for a column
 * and row.
 */
#include "ladder/params/CharPalette.h"

namespace selvan {

namespace {
// The three runs give 197 + 7 + 11 = 215 codes, so the last of the 216 cells keeps its initial 0.
constexpr std::array<std::uint8_t, CharPaletteCells> BuildCodes()
{
    std::array<std::uint8_t, CharPaletteCells> codes{};
    std::size_t i = 0;
    for (int c = 32; c <= 228; ++c) codes[i++] = static_cast<std::uint8_t>(c);
    for (int c = 232; c <= 238; ++c) codes[i++] = static_cast<std::uint8_t>(c);
    for (std::uint8_t c : {16, 17, 248, 249, 250, 251, 252, 244, 245, 253, 246}) codes[i++] = c;
    return codes;
}
constexpr std::array<std::uint8_t, CharPaletteCells> Codes = BuildCodes();
// Stops the build if a changed run no longer fills exactly the used cells.
static_assert(Codes[CharPaletteUsedCells - 1] == 246 && Codes[CharPaletteUsedCells] == 0);
} // namespace

const std::array<std::uint8_t, CharPaletteCells>& CharPaletteCodes() { return Codes; }

std::optional<std::uint8_t> CharPaletteCode(int column, int row)
{
    // Without the column check, column 27 of row 0 would give the first cell of row 1.
    if (column < 0 || column >= CharPaletteColumns || row < 0 || row >= CharPaletteRows) return std::nullopt;
    const int index = row * CharPaletteColumns + column;
    if (index >= CharPaletteUsedCells) return std::nullopt;
    return Codes[static_cast<std::size_t>(index)];
}

} // namespace selvan

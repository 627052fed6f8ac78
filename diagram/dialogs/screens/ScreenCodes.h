#pragma once
// The codes of a text-display screen: the glyph number the screen editor draws for each
// character code, the character palette with its codes, the built-in glyph page, and
// the markers of value rows and inline fields.
#include <array>
#include <cstdint>
#include <optional>

namespace dorvik {

inline constexpr int ScreenRows = 4;
inline constexpr int ScreenColumns = 12;
inline constexpr int ScreenCellCount = ScreenRows * ScreenColumns;

// Markers in the character stream.
inline constexpr std::uint8_t SettingRowMarker = 0xF0;
inline constexpr std::uint8_t CurrentRowMarker = 0xF1;
inline constexpr std::uint8_t InlineFieldMarker = 0xF2;
inline constexpr std::uint8_t FixedRowMarker = 0xF3;
inline constexpr std::uint8_t UserGlyphPrefix = 0xFE;
inline constexpr std::uint8_t BuiltinGlyphPrefix = 0xFF;
inline constexpr std::uint8_t BlankChar = 0x20;

// Glyph numbers the screen layouts use.
inline constexpr int GlyphBlank = 279;
inline constexpr int GlyphHash = 282;
inline constexpr int GlyphDash = 292;
inline constexpr int GlyphPoint = 293;
inline constexpr int GlyphDigit0 = 295;
inline constexpr int GlyphColon = 305;
inline constexpr int GlyphEquals = 308;
inline constexpr int GlyphUserPrefix = 1210;
inline constexpr int GlyphBuiltinPrefix = 1216;

// The glyph number of a character code the palette offers; the blank glyph for any
// other code.
int CharGlyph(std::uint8_t code);
// The character code a glyph number draws (the editor's numbers, and 800..804 that the
// renderer gives the codes 248..252); nothing for a number that is no character.
std::optional<std::uint8_t> GlyphCharCode(int glyph);

inline constexpr int CharPaletteSize = 215;
inline constexpr int BuiltinPaletteSize = 85;
inline constexpr int UserPaletteSize = 40;

struct PaletteTables {
    std::array<int, CharPaletteSize> m_nPaletteGlyph{};
    std::array<std::uint8_t, CharPaletteSize> m_chPaletteCode{};
    std::array<std::uint8_t, BuiltinPaletteSize> m_chBuiltinSlot{};
};
const PaletteTables& ScreenPalette();
// True for the codes a display cell shows as a character: those of the character
// palette. The markers of fields, the glyph prefixes and the codes without a picture are
// none.
bool IsCellCharacter(std::uint8_t code);

// The digit of a block number 0..15 in a label: one upper-case hexadecimal character,
// "?" outside.
char LabelDigit(int n);

} // namespace dorvik

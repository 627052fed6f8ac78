/*
 * Maps character codes to glyph numbers and back, and holds the palette tables. CharGlyph is the
 * one source: GlyphCharCode inverts it by running all 256 codes through it, and ScreenPalette
 * applies it to each palette code, so a changed range there reaches both. The two tables are built
 * on first use and stay constant.
 */
#include "diagram/dialogs/screens/ScreenCodes.h"

#include <algorithm>

namespace dorvik {

int CharGlyph(std::uint8_t code)
{
    const int c = code;
    if (c >= 32 && c <= 122) return c + 247;
    if (c >= 123 && c <= 127) return c + 384;
    if (c >= 128 && c <= 159) return c + 247;
    if (c >= 160 && c <= 216) return c + 253;
    if (c >= 217 && c <= 228) return c + 270;
    if (c >= 232 && c <= 238) return c + 267;
    if (c >= 248 && c <= 252) return c + 273;
    switch (c) {
    case 16: return 263;
    case 17: return 264;
    case 244: return 471;
    case 245: return 470;
    case 246: return 475;
    case 253: return 473;
    default: return GlyphBlank;
    }
}

std::optional<std::uint8_t> GlyphCharCode(int glyph)
{
    // Every code but the blank's draws the blank glyph when it has none of its own, so
    // the inverse keeps the first code of each number and the blank for 279.
    static const std::array<int, 600> codeOf = [] {
        std::array<int, 600> inverse{};
        inverse.fill(-1);
        // The array must be longer than the largest number CharGlyph returns, 252 + 273 = 525.
        for (int c = 255; c >= 0; --c) inverse[static_cast<std::size_t>(CharGlyph(static_cast<std::uint8_t>(c)))] = c;
        inverse[GlyphBlank] = BlankChar;
        return inverse;
    }();
    if (glyph >= 800 && glyph <= 804) return static_cast<std::uint8_t>(glyph - 800 + 248);
    if (glyph < 0 || glyph >= static_cast<int>(codeOf.size()) || codeOf[static_cast<std::size_t>(glyph)] < 0)
        return std::nullopt;
    return static_cast<std::uint8_t>(codeOf[static_cast<std::size_t>(glyph)]);
}

const PaletteTables& ScreenPalette()
{
    static const PaletteTables tables = [] {
        PaletteTables t;
        // The codes have gaps, so the offset changes along the palette: item 196 is code 228, item
        // 197 is 35 + 197 = 232, item 204 is 16 and item 206 is 248.
        for (int k = 0; k < CharPaletteSize; ++k) {
            int code = 0;
            if (k <= 196) code = 32 + k;
            else if (k <= 203) code = 35 + k;
            else if (k <= 205) code = 16 + (k - 204);
            else if (k <= 210) code = 42 + k;
            else code = std::array<int, 4>{244, 245, 253, 246}[static_cast<std::size_t>(k - 211)];
            const auto i = static_cast<std::size_t>(k);
            t.m_chPaletteCode[i] = static_cast<std::uint8_t>(code);
            t.m_nPaletteGlyph[i] = CharGlyph(static_cast<std::uint8_t>(code));
        }
        // Slots 2 and 3 are left out: item 1 is slot 1, item 2 is slot 4 and the last item, 84, is
        // slot 86.
        for (int p = 0; p < BuiltinPaletteSize; ++p)
            t.m_chBuiltinSlot[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(p < 2 ? p : p + 2);
        return t;
    }();
    return tables;
}

bool IsCellCharacter(std::uint8_t code)
{
    const auto& codes = ScreenPalette().m_chPaletteCode;
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

char LabelDigit(int n)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    return (n >= 0 && n < 16) ? digits[n] : '?';
}

} // namespace dorvik

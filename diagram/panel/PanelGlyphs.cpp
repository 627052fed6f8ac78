/*
 * Converts between character codes, digits and the LCD's glyph numbers. Most of it rests on one
 * offset: letters and digits have glyph number code + 247, so 'A' (65) is 312 and '0' (48) is 295.
 * The functions hold no state, and apart from LcdGlyphOfCharCode they answer unsuitable input with
 * a fallback or an unchecked result, not an error.
 */
#include "diagram/panel/PanelGlyphs.h"

namespace dorvik {

std::optional<int> LcdGlyphOfCharCode(std::uint8_t c)
{
    if (c == 16 || c == 17) return c + 247;
    if ((c >= 32 && c <= 122) || (c >= 128 && c <= 159)) return c + 247;
    // Code + 247 stops at 122; 123..127 continue at glyphs 507..511.
    if (c >= 123 && c <= 127) return c + 384;
    if (c >= 160 && c <= 216) return c + 253;
    if (c >= 217 && c <= 231) return c + 270;
    if (c >= 232 && c <= 238) return 499 + (c - 232);
    if (c == 244) return 471;
    if (c == 245) return 470;
    if (c == 246) return 475;
    if (c >= 248 && c <= 252) return 800 + (c - 248);
    if (c == 253) return 473;
    return std::nullopt;
}

int LcdGlyphFromCharCode(std::uint8_t c) { return LcdGlyphOfCharCode(c).value_or(Glyph::Blank); }

int LcdGlyphFromChar(char ch)
{
    // Only these characters and the three signs below have a glyph here; others, the space
    // included, become blank.
    if ((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) return ch + 247;
    if (ch == '-') return Glyph::Minus;
    if (ch == '.') return Glyph::Point;
    if (ch == ':') return Glyph::Colon;
    return Glyph::Blank;
}

// Adds the offset without a check, so the caller must pass a hex digit character.
int LcdGlyphFromHexChar(char ch) { return static_cast<unsigned char>(ch) + 247; }

// Glyph 313 ('B') gives 11. The glyph must be a digit or A..F; another one gives a number outside
// 0..15.
int DigitFromLcdGlyph(int g)
{
    if (g >= DigitGlyph(0) && g <= DigitGlyph(9)) return g - Glyph::Digit0;
    return g - Glyph::LetterA + 10;
}

char HexDigitChar(int v)
{
    if (v >= 0 && v <= 9) return static_cast<char>('0' + v);
    if (v >= 10 && v <= 15) return static_cast<char>('A' + v - 10);
    return '0';
}

int HexDigitValue(char ch)
{
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return 0;
}

bool IsRefLetterGlyph(int g) { return g == 'T' + 247 || g == 'C' + 247 || g == 'A' + 247; }

// Must accept the same letters as IsRefLetterGlyph; other glyphs give -1.
int RefLetterBlockType(int g)
{
    if (g == 'T' + 247) return 20;
    if (g == 'C' + 247) return 21;
    if (g == 'A' + 247) return 3;
    return -1;
}

} // namespace dorvik

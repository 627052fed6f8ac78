#pragma once
// The glyph numbers of the emulated LCD (`LcdGlyphCode`) and the small conversions
// between characters, digits and glyphs that the panel screens use.
#include <cstdint>
#include <optional>

namespace dorvik {

namespace Glyph {
inline constexpr int Blank = 279;
inline constexpr int Hash = 282;
inline constexpr int Star = 289;
inline constexpr int Minus = 292;
inline constexpr int Point = 293;
inline constexpr int Digit0 = 295;
inline constexpr int Colon = 305;
inline constexpr int Equals = 308;
inline constexpr int MenuCursor = 309;   // '>'
inline constexpr int LetterA = 312;
inline constexpr int Placeholder = 367;
inline constexpr int Mark = 482;         // chosen line, password set
inline constexpr int CounterUpper = 496;
inline constexpr int CounterLower = 497;
inline constexpr int Notice = 498;
inline constexpr int FullBlock = 506;
inline constexpr int Underline = 514;    // no cell code: the edit cursor's underline
inline constexpr int UserPair = 1210;    // followed by a user glyph slot 0..39
inline constexpr int BuiltinPair = 1216; // followed by a built-in 16 x 16 glyph index
} // namespace Glyph

// The glyph of an LCD character code; the blank glyph for a code without one.
int LcdGlyphFromCharCode(std::uint8_t c);
// The glyph of a character code when the code has one (the text rows of a screen leave
// the other codes' cells as they were).
std::optional<int> LcdGlyphOfCharCode(std::uint8_t c);

int LcdGlyphFromChar(char ch);
int LcdGlyphFromHexChar(char ch);
int DigitFromLcdGlyph(int glyph);
char HexDigitChar(int value);
int HexDigitValue(char ch);
bool IsRefLetterGlyph(int glyph);
int RefLetterBlockType(int glyph);

constexpr int DigitGlyph(int d) { return Glyph::Digit0 + d; }

} // namespace dorvik

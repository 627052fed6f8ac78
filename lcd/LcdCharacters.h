#pragma once
// The characters of the LCD character set as text: which character each code shows, for
// the codes whose picture is a character that text can hold (letters, digits, signs,
// accented letters, katakana), and back. Codes whose picture is no character of text
// (the line pieces, the box symbols, the small squares) have none; so have characters
// that look alike but that no code shows (a backslash, the caret's box, a thorn).
#include <cstdint>
#include <optional>

namespace lcd {

// The code whose cell shows `ch` itself; nothing when no cell of the display shows it.
// What a typed character is taken as (a half-width ｱ as ア, a full-width Ａ as A) is
// LcdCharOfTyped's, in LcdTextEntry.h.
std::optional<std::uint8_t> LcdCodeOfChar(char32_t ch);
// The character that `code` shows; nothing for a code that shows none.
std::optional<char32_t> LcdCharOfCode(std::uint8_t code);

} // namespace lcd

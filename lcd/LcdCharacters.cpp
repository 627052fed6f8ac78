#include "lcd/LcdCharacters.h"

#include <array>
#include <utility>

namespace lcd {

namespace {

// Every code that shows a character of text, with the character, as the glyph pictures
// draw them. Printable ASCII shows itself except the backslash (92 is a short diagonal
// mark), the caret and the tilde (94 and 126 are box symbols) and the braces (123 and 125
// are arrows); the caret is 16 and the tilde the wave sign 160.
constexpr auto Table = [] {
    std::array<std::pair<std::uint8_t, char32_t>, 220> t{};
    std::size_t n = 0;
    const auto add = [&](int code, char32_t ch) { t[n++] = {static_cast<std::uint8_t>(code), ch}; };
    for (int c = 32; c <= 122; ++c)
        if (c != 92 && c != 94) add(c, static_cast<char32_t>(c));
    add(16, U'^');
    add(17, U'÷');
    add(123, U'←');
    add(124, U'|');
    add(125, U'→');
    constexpr char32_t accented[] = U"áâàäåéêèëíîìïÆÄÅÉÑÿóôòöúûùÜÖñ";
    for (int i = 0; accented[i] != 0; ++i) add(128 + i, accented[i]);
    add(158, U'₧');
    add(159, U'ƒ');
    add(160, U'~');
    constexpr char32_t smallKana[] = U"ァィゥェォャュョッ";
    for (int i = 0; smallKana[i] != 0; ++i) add(161 + i, smallKana[i]);
    constexpr char32_t kana[] = U"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲン";
    for (int i = 0; kana[i] != 0; ++i) add(171 + i, kana[i]);
    constexpr char32_t signs[] = U"¢ΣΩ°αβγ≤≥↑↓✓";
    for (int i = 0; signs[i] != 0; ++i) add(217 + i, signs[i]);
    constexpr char32_t more[] = U"£日月¥Çç";
    for (int i = 0; more[i] != 0; ++i) add(232 + i, more[i]);
    add(244, U'Ã');
    add(245, U'Á');
    add(246, U'È');
    add(248, U'æ');
    add(249, U'「');
    add(250, U'」');
    add(252, U'ü');
    add(253, U'Â');
    return std::pair{t, n};
}();

} // namespace

std::optional<std::uint8_t> LcdCodeOfChar(char32_t ch)
{
    for (std::size_t i = 0; i < Table.second; ++i)
        if (Table.first[i].second == ch) return Table.first[i].first;
    return std::nullopt;
}

std::optional<char32_t> LcdCharOfCode(std::uint8_t code)
{
    for (std::size_t i = 0; i < Table.second; ++i)
        if (Table.first[i].first == code) return Table.first[i].second;
    return std::nullopt;
}

} // namespace lcd

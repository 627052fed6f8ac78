#pragma once
// Operand letters and number characters of ladder cells and block records.
#include <optional>
#include <string_view>

namespace selvan {

// Value of an upper-case hex digit character '0'..'9', 'A'..'F'; nullopt otherwise.
constexpr std::optional<int> hexDigitValue(unsigned char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// The number character of operand number n (1..15): '1'..'9', 'A'..'F'.
constexpr char numberCharacter(int n)
{
    return n < 10 ? static_cast<char>('0' + n) : static_cast<char>('A' + n - 10);
}

// The points a data link copies.
constexpr std::string_view LinkPointLetters = "IXQYM";

// Highest operand number of a letter (either case): I, X, Y 12; Q, L 8; P 1;
// M, T, C, R, G, H 15; 0 for a letter that is no operand.
constexpr int operandMaxNumber(char letter)
{
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    switch (letter) {
    case 'I': case 'X': case 'Y': return 12;
    case 'Q': case 'L': return 8;
    case 'P': return 1;
    case 'M': case 'T': case 'C': case 'R': case 'G': case 'H': return 15;
    default: return 0;
    }
}

// The operand number that a number character stands for, when it is a valid number of
// that letter's kind (1..operandMaxNumber); nullopt otherwise. Every number that comes
// from a grid, a record, a file or the relay goes through here before it indexes a table.
// Defined here so that the scan, which decodes every contact on every pass, inlines it.
constexpr std::optional<int> operandNumber(char letter, unsigned char numberChar)
{
    const auto v = hexDigitValue(numberChar);
    if (!v || *v < 1 || *v > operandMaxNumber(letter)) return std::nullopt;
    return v;
}

} // namespace selvan

/*
 * Turns an operand's letter and number character into a checked number: the letter sets the
 * highest number, and a character outside 1..that limit gives nullopt, as '9' does for 'Q'.
 */
#include "ladder/program/Operands.h"

namespace selvan {

int operandMaxNumber(char letter)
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

std::optional<int> operandNumber(char letter, unsigned char numberChar)
{
    const auto v = hexDigitValue(numberChar);
    if (!v || *v < 1 || *v > operandMaxNumber(letter)) return std::nullopt;
    return v;
}

} // namespace selvan

/*
 * Turns stored or supplied operand characters into a letter and number that fit together.
 */
#include "ladder/program/OperandRef.h"

#include "ladder/program/ParamCodes.h"

namespace selvan {

OperandRef DecodeOperand(std::uint8_t letter, std::uint8_t number, bool blankAllowed, bool& repaired)
{
    if (letter == ' ' && blankAllowed) return BlankOperand;
    if (!IsOperandByte(letter)) repaired = true;
    const char l = OperandLetterOfIndex(OperandIndexOfByte(letter));
    // The number is checked against the letter already repaired, because the letter decides which
    // number characters are valid.
    if (!IsOperandNumberCharacter(l, static_cast<char>(number))) {
        repaired = true;
        return {l, '1'};
    }
    return {l, static_cast<char>(number)};
}

OperandRef SoundOperand(char letter, char number)
{
    if (OperandLetters.find(letter) == std::string_view::npos) letter = 'I';
    if (!IsOperandNumberCharacter(letter, number)) number = '1';
    return {letter, number};
}

} // namespace selvan

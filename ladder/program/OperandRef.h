#pragma once
// An operand named in a parameter record: its letter (one of the 18 operand-list
// letters) and its number character.
#include <cstdint>

namespace selvan {

struct OperandRef {
    char Letter = ' ';
    char Number = ' ';
    bool operator==(const OperandRef&) const = default;
};

constexpr OperandRef BlankOperand{' ', ' '};
constexpr OperandRef FirstInput{'I', '1'};

// A stored (letter, number) pair. A blank letter gives BlankOperand when `blankAllowed`;
// a letter outside the operand list reads as I, a stored index 0..17 as its letter, and
// a number character that the letter does not take reads as '1'; each of these repairs
// sets `repaired` (except the index form, which the program file may hold).
OperandRef DecodeOperand(std::uint8_t letter, std::uint8_t number, bool blankAllowed, bool& repaired);
// The pair as a record writes it: a number character that the letter does not take
// (or none) is written as '1'.
OperandRef SoundOperand(char letter, char number);

} // namespace selvan

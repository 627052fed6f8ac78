#pragma once
// The stepping of one program element on the emulated panel: the UP and DOWN keys step
// contact letters, operand numbers, coil letters and coil functions through the orders
// the relay offers for the model. Each routine works on a pair of bytes (the panel's
// edit characters) that the caller loads from the program and writes back.
#include "ladder/program/ProgramTables.h"

#include <array>
#include <cstdint>

namespace selvan {

// First and second byte handed to and from the stepping routines.
using PanelEditChar = std::array<std::uint8_t, 2>;

// Contact letters I, G, D, T, C, R, M, Y, Q, X (and the same in lower case). R is offered
// on known models only, G on models with comparators, D not on a block parameter screen
// (`onBlockScreen`). First byte the letter, second the number: the new letter and '1'
// ('-' for D and d). Another first byte leaves the pair unchanged.
void NextContactLetter(PanelEditChar& e, int model, bool onBlockScreen);
void PrevContactLetter(PanelEditChar& e, int model, bool onBlockScreen);

// Highest operand number of a letter: A, L, Q 8; C, G, H, M, R, T 15; I, X, Y 12; P 1
// (lower case as upper case); 0 for a letter without numbers.
int OperandIndexMax(std::uint8_t letter);
// First byte the letter, second the number character ('1'..'9', 'A'..'F'): the next
// (previous) number with wrap at both ends. D, d, '-' and letters without numbers stay.
void NextOperandIndex(PanelEditChar& e);
void PrevOperandIndex(PanelEditChar& e);

// Coil letters Q, L, P, H, G, T, C, R, M, Y as the model offers them. First byte the
// letter in; out: first = 7 (normal coil), second = the new letter. Another letter
// leaves the pair unchanged.
void NextCoilLetter(PanelEditChar& e, int model);
void PrevCoilLetter(PanelEditChar& e, int model);

// Coil functions: M, Q, Y step 7, 'P', 227, 226; T toggles 7 and 'P'. First byte the
// function, second the letter; out: second = the new function (other letters: the
// function itself). The caller writes the second byte back into the function cell.
void NextCoilFunction(PanelEditChar& e);
void PrevCoilFunction(PanelEditChar& e);

// Operand letters of a data link: I, M, Y, Q, X; any other letter becomes I. Second = '1'.
void NextLinkOperandLetter(PanelEditChar& e);
void PrevLinkOperandLetter(PanelEditChar& e);

// '0'..'9', 'A'..'F' into second = 0..15; another character leaves the pair.
void PanelHexDigitValue(PanelEditChar& e);

// The hex digit character of 1..15; '0' for anything else.
std::uint8_t HexDigitChar(int value);
// The value of a hex digit character, or -1.
int HexDigitOf(std::uint8_t c);

} // namespace selvan

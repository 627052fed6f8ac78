#pragma once
// What a model offers in the element dialogs, the preset tabs of the contact and coil
// dialogs, the per-kind memories of the last choices and the coil function codes.
#include <cstdint>
#include <optional>
#include <string>

namespace selvan {

// Model sets of the element dialogs, by ModelCode.
bool ModelHasComparators(int model);   // G: every model except 8..11 and 24..27
bool ModelHasTextDisplays(int model);  // H: every model that has a display
bool ModelHasPwm(int model);           // P: 4..7, 20..23, 52
bool ModelHasDataLinks(int model);     // L: 48, 52

// The kind letters of the contact dialog's tabs, in tab order: I X Q Y M T C R [G] D - ' '.
std::string ContactTabLetters(int model);
// The kind letters of the coil dialog's tabs, in tab order: Q Y M T C R [G] [H] [P] [L] ' '.
// A model code outside the known groups gets all eleven.
std::string CoilTabLetters(int model);

// Tab of the contact dialog for a contact letter (either case) in the model's list
// I, X, Q, Y, M, T, C, R, [G], D, '-', ' '. Any other letter gives 0; G on a model
// without comparators gives 7.
int ContactTabIndex(int model, char letter);
// Tab of the coil dialog for a coil letter in the model's list Q, Y, M, T, C, R, [G],
// [H], [P], [L], ' ' (CoilTabLetters). G on a model without comparators gives 5; any
// other letter that is not in the list gives 0.
int CoilTabIndex(int model, char letter);

// Index into EditorState::LastNcFlag (I, Q, M, T, C, R, G, D, X, Y) or -1.
int LastNcFlagIndex(char letter);
// Index into EditorState::LastNumber (I, Q, M, T, C, R, G, X, Y) or -1.
int LastNumberIndex(char letter);

// Coil function of the coil dialog (1 normal, 2 set, 3 reset, 4 pulse) to CoilCode,
// and back (0 for a byte that is no coil function).
std::optional<std::uint8_t> CoilCodeOfFunction(int function);
int CoilFunctionOfCode(std::uint8_t code);

} // namespace selvan

#pragma once
// What the coil dialog offers per coil kind: the number list and its hint, the mode
// list and its hint, the description of each mode and the coil functions.
#include <string>
#include <vector>

namespace selvan {

// Highest number of a coil kind: 15 for C G H M R T, 8 for L Q, 12 for Y, 1 for P, 0 for
// the blank kind and anything else.
int CoilMaxNumber(char kind);
// The number list "1".."9", "A".. up to CoilMaxNumber and its hint "(1~9,A,B,C)".
std::vector<std::string> NumberListItems(int max);
std::string NumberListHint(int max);

// Modes of a kind: T 6 (7 while the timer is paired), C 8, G 5, R 3, H and L 2, else 0.
int CoilModeCount(char kind, bool pairedTimer = false);
// The hint beside the mode list: "(1~6:-[,7:P)", "(1~8)", "(1~5)", "(1~3)", "(1~2)".
std::string CoilModeHint(char kind);
// String number of a mode's description (the "no modes" text for Q, Y, M, P and blank).
int CoilModeDescription(char kind, int mode);

// Whether coil function 1..4 (plain, set, reset, pulse) can be chosen for a kind: all
// four for Q, Y, M; 1 and 4 (single and paired timer) for T; 1 for the other blocks.
bool CoilFunctionOffered(char kind, int function);

// Kinds that drive a function block: T C R G H P L.
bool IsBlockKind(char kind);

} // namespace selvan

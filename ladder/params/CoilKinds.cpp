/*
 * Answers, per coil kind letter, how many blocks, modes and coil functions there are and which
 * texts describe them. The functions are pure lookups without shared state, so they can be called
 * in any order. The count functions set the limits: their results size the lists, and
 * CoilModeDescription() checks its mode against CoilModeCount().
 */
#include "ladder/params/CoilKinds.h"

#include "ladder/params/ParamTexts.h"
#include "ladder/program/Operands.h"

#include <string_view>

namespace selvan {

int CoilMaxNumber(char kind)
{
    switch (kind) {
    case 'C': case 'G': case 'H': case 'M': case 'R': case 'T': return 15;
    case 'L': case 'Q': return 8;
    case 'Y': return 12;
    case 'P': return 1;
    // A maximum of 0 gives an empty list and hint, and no number can pass the dialog's check.
    default: return 0;
    }
}

std::vector<std::string> NumberListItems(int max)
{
    std::vector<std::string> items;
    for (int n = 1; n <= max && n <= 15; ++n) items.emplace_back(1, numberCharacter(n));
    return items;
}

std::string NumberListHint(int max)
{
    if (max <= 0) return {};
    if (max == 1) return "(1)";
    if (max <= 9) return "(1~" + std::to_string(max) + ")";
    // From 10 on the digits are listed singly: a maximum of 12 gives "(1~9,A,B,C)", one of 8 just
    // "(1~8)".
    std::string hint = "(1~9";
    for (int n = 10; n <= max && n <= 15; ++n) hint += std::string(",") + numberCharacter(n);
    return hint + ")";
}

int CoilModeCount(char kind, bool pairedTimer)
{
    switch (kind) {
    case 'T': return pairedTimer ? 7 : 6;
    case 'C': return 8;
    case 'G': return 5;
    case 'R': return 3;
    case 'H': case 'L': return 2;
    default: return 0;
    }
}

std::string CoilModeHint(char kind)
{
    switch (kind) {
    case 'T': return "(1~6:-[,7:P)";
    case 'C': return "(1~8)";
    case 'G': return "(1~5)";
    case 'R': return "(1~3)";
    case 'H': case 'L': return "(1~2)";
    default: return {};
    }
}

int CoilModeDescription(char kind, int mode)
{
    // Asks for the paired count so that timer mode 7 gets its text although the pairing is not
    // known here.
    if (mode < 1 || mode > CoilModeCount(kind, true)) return ParamText::NoModes;
    switch (kind) {
    case 'T': return ParamText::TimerModes + mode - 1;
    // The counter texts lie in two separate runs: mode 6 is the second entry of the second run.
    case 'C': return mode <= 4 ? ParamText::CounterModes1To4 + mode - 1 : ParamText::CounterModes5To8 + mode - 5;
    case 'R': return mode == 1 ? ParamText::ClockMode1 : mode == 2 ? ParamText::ClockMode2 : ParamText::ClockMode3;
    case 'G': return ParamText::ComparatorModes + mode - 1;
    case 'H': return mode == 1 ? ParamText::TextMode1 : ParamText::TextMode2;
    case 'L': return mode == 1 ? ParamText::LinkMode1 : ParamText::LinkMode2;
    default: return ParamText::NoModes;
    }
}

bool CoilFunctionOffered(char kind, int function)
{
    if (function < 1 || function > 4) return false;
    switch (kind) {
    case 'Q': case 'Y': case 'M': return true;
    case 'T': return function == 1 || function == 4;
    case ' ': return false;
    default: return function == 1;
    }
}

bool IsBlockKind(char kind) { return kind != '\0' && std::string_view("TCRGHPL").find(kind) != std::string_view::npos; }

} // namespace selvan

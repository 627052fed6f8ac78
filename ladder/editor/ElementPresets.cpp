/*
 * Works out which kind letters the contact and coil dialogs offer for a model, and turns letters
 * and coil functions into the indexes and codes that go with them. The tab lookups search the very
 * strings the list builders return, so a tab's index follows the model's list. Nothing here keeps
 * state.
 */
#include "ladder/editor/ElementPresets.h"

#include "ladder/program/ModelGroups.h"
#include "ladder/program/ProgramTables.h"

#include <string>
#include <string_view>

namespace selvan {

namespace {
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

int indexIn(std::string_view list, char letter)
{
    const auto i = list.find(letter);
    return i == std::string_view::npos ? -1 : static_cast<int>(i);
}
} // namespace

bool ModelHasComparators(int model) { return !((model >= 8 && model <= 11) || (model >= 24 && model <= 27)); }
bool ModelHasTextDisplays(int model) { return !isNoDisplayModel(model); }
bool ModelHasPwm(int model) { return isPwmModel(model); }
bool ModelHasDataLinks(int model) { return isDataLinkModel(model); }

std::string ContactTabLetters(int model)
{
    // Without G the tabs after it move down one: D is 9 in the first list and 8 in the second.
    return ModelHasComparators(model) ? "IXQYMTCRGD- " : "IXQYMTCRD- ";
}

std::string CoilTabLetters(int model)
{
    std::string list = "QYMTCR";
    const bool known = isKnownModel(model);
    if (ModelHasComparators(model)) list += 'G';
    if (ModelHasTextDisplays(model)) list += 'H';
    // P and L are added for an unknown code whatever the model tests say.
    if (ModelHasPwm(model) || !known) list += 'P';
    if (ModelHasDataLinks(model) || !known) list += 'L';
    list += ' ';
    return list;
}

int ContactTabIndex(int model, char letter)
{
    letter = upper(letter);
    if (letter == 'G' && !ModelHasComparators(model)) return 7;
    const int i = indexIn(ContactTabLetters(model), letter);
    return i < 0 ? 0 : i;
}

int CoilTabIndex(int model, char letter)
{
    if (letter == 'G' && !ModelHasComparators(model)) return 5;
    const int i = indexIn(CoilTabLetters(model), letter);
    return i < 0 ? 0 : i;
}

// D takes place 7 here but gives -1 in the number list, so X is 8 here and 7 there.
int LastNcFlagIndex(char letter) { return indexIn("IQMTCRGDXY", upper(letter)); }
int LastNumberIndex(char letter) { return indexIn("IQMTCRGXY", upper(letter)); }

std::optional<std::uint8_t> CoilCodeOfFunction(int function)
{
    switch (function) {
    case 1: return CoilPlain;
    case 2: return CoilSet;
    case 3: return CoilReset;
    case 4: return CoilPulse;
    default: return std::nullopt;
    }
}

int CoilFunctionOfCode(std::uint8_t code)
{
    switch (code) {
    case CoilPlain: return 1;
    case CoilSet: return 2;
    case CoilReset: return 3;
    case CoilPulse: return 4;
    default: return 0;
    }
}

} // namespace selvan

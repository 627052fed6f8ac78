/*
 * Holds the working copy behind the symbol dialog and decides what gets back into the program
 * tables. The caller passes in the visible row texts with each step, and they are stored under the
 * current kind before that kind changes, before names are compared and before everything is
 * written back. Dialog indices and 0-based rows are turned into table positions in one place,
 * which also rejects a kind out of range.
 */
#include "ladder/editor/SymbolListModel.h"

#include "ladder/editor/TextFields.h"
#include "ladder/program/Operands.h"
#include "ladder/program/StoredText.h"

#include <algorithm>

#include <stdexcept>

namespace selvan {

namespace {
// Goes by the kind's letter, so the order of the radio buttons need not match the order of
// SymbolKind. Throws std::out_of_range for an index outside 0..11, and the callers rely on that as
// their range check.
SymbolKind tableKind(int kind)
{
    if (kind < 0 || kind >= SymbolListKindCount) throw std::out_of_range("symbol kind out of range");
    return static_cast<SymbolKind>(symbolKindOfLetter(SymbolListKindLetter[kind]));
}

// The model table of disabled kinds, as letters.
std::string_view disabledLetters(int model)
{
    switch (model) {
    case 0: case 1: case 16: case 17: case 48: case 64: case 80: return "P";
    case 2: case 3: case 18: case 19: case 66: case 67: case 82: case 83: return "HP";
    case 4: case 5: case 20: case 21: case 52: return "";
    case 6: case 7: case 22: case 23: return "H";
    case 8: case 9: case 24: case 25: return "GP";
    case 10: case 11: case 26: case 27: return "GHP";
    default: return "RGP";
    }
}
} // namespace

std::array<bool, SymbolListKindCount> DisabledSymbolKinds(int model)
{
    std::array<bool, SymbolListKindCount> disabled{};
    // Model 9 gives "GP", which disables index 6 (G) and index 10 (P).
    const std::string_view letters = disabledLetters(model);
    for (int k = 0; k < SymbolListKindCount; ++k)
        disabled[static_cast<std::size_t>(k)] = letters.find(SymbolListKindLetter[k]) != std::string_view::npos;
    return disabled;
}

int SymbolKindNames(int kind) { return SymbolKindSize[static_cast<int>(tableKind(kind))]; }

std::string SymbolRowLabel(int kind, int row)
{
    (void)tableKind(kind);                            // range check
    return {SymbolListKindLetter[kind], numberCharacter(row + 1)};
}

SymbolListModel::SymbolListModel(ProgramTables& t) : t_(t), names_(t.SymbolTable)
{
    // A reference, so the reset reaches the settings too. With 7 stored, both the setting and
    // displayMode_ become 0, and CloseAsks does not take the correction for a change by the user.
    int& mode = t_.setting(Setting::SymbolDisplayMode);
    if (mode < 0 || mode > 2) mode = 0;
    displayMode_ = mode;
}

SymbolName& SymbolListModel::name(int kind, int row)
{
    // Operand numbers start at 1, rows at 0.
    return names_[static_cast<std::size_t>(symbolIndex(tableKind(kind), row + 1))];
}

const SymbolName& SymbolListModel::name(int kind, int row) const
{
    return names_[static_cast<std::size_t>(symbolIndex(tableKind(kind), row + 1))];
}

std::vector<std::string> SymbolListModel::CurrentNames() const
{
    std::vector<std::string> rows;
    for (int r = 0; r < SymbolKindNames(kind_); ++r) rows.push_back(StoredTextToUtf8(name(kind_, r).view()));
    return rows;
}

void SymbolListModel::StoreVisible(const std::vector<std::string>& rows)
{
    // The dialog passes all its rows even when the kind has fewer names; a shorter list leaves the
    // remaining names alone.
    const int n = std::min(SymbolKindNames(kind_), static_cast<int>(rows.size()));
    for (int r = 0; r < n; ++r) {
        SymbolName& kept = name(kind_, r);
        // Unchanged rows get their old bytes back, so the comparison in CloseAsks does not report
        // names nobody touched.
        kept = FieldBytesToStore(kept.view(), rows[static_cast<std::size_t>(r)], SymbolName::maxLength);
    }
}

void SymbolListModel::SelectKind(int kind, const std::vector<std::string>& rows)
{
    // Uses kind_, so it must come before the switch or the rows would land under the new kind. A
    // kind out of range throws after this, with the rows stored and kind_ as it was.
    StoreVisible(rows);
    (void)tableKind(kind);                            // range check
    kind_ = kind;
}

void SymbolListModel::SetDisplayMode(int mode)
{
    if (mode >= 0 && mode <= 2) displayMode_ = mode;
}

bool SymbolListModel::CloseAsks(const std::vector<std::string>& rows)
{
    if (displayMode_ != t_.setting(Setting::SymbolDisplayMode)) changed_ = true;
    // When the flag is already set the rows are not stored here; Accept stores them itself.
    if (!changed_) {
        StoreVisible(rows);
        changed_ = names_ != t_.SymbolTable;
    }
    return changed_;
}

void SymbolListModel::Accept(const std::vector<std::string>& rows)
{
    StoreVisible(rows);
    // Writes the names of all kinds, not just the visible one.
    t_.SymbolTable = names_;
    t_.setting(Setting::SymbolDisplayMode) = displayMode_;
}

} // namespace selvan

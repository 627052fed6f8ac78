#pragma once
// What the symbol table dialog edits: a working copy of every symbol name, shown
// fifteen rows at a time for one operand kind, and the display mode of the ladder view.
// Nothing reaches the program tables before OK.
#include "ladder/program/ProgramTables.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace selvan {

// The operand kinds in the order of the dialog's radio buttons.
constexpr int SymbolListKindCount = 12;
constexpr char SymbolListKindLetter[SymbolListKindCount] = {'I', 'Q', 'M', 'T', 'C', 'R',
                                                            'G', 'H', 'X', 'Y', 'P', 'L'};
constexpr int SymbolListRows = 15;

// The kinds whose radio buttons are disabled for a model (by dialog index).
std::array<bool, SymbolListKindCount> DisabledSymbolKinds(int model);

// Names of kind `kind` (dialog index) and the label of its row `row` (0-based): the
// kind letter and the row number as one hex digit.
int SymbolKindNames(int kind);
std::string SymbolRowLabel(int kind, int row);

class SymbolListModel {
public:
    // Opening: a SymbolDisplayMode outside 0..2 is reset to 0 in the settings; the
    // working copy takes every name; kind I is current.
    explicit SymbolListModel(ProgramTables& t);

    const ProgramTables& Tables() const { return t_; }
    int CurrentKind() const { return kind_; }
    int DisplayMode() const { return displayMode_; }
    bool Changed() const { return changed_; }

    // The names of the current kind as the rows show them (UTF-8).
    std::vector<std::string> CurrentNames() const;

    // The rows' texts go into the working copy of the current kind (at most 12 bytes
    // each); a row shown as it was keeps its name's bytes.
    void StoreVisible(const std::vector<std::string>& rows);
    // A kind button: the visible names are kept, then the kind becomes current.
    void SelectKind(int kind, const std::vector<std::string>& rows);
    void SetDisplayMode(int mode);

    // The close box: whether the save question is asked. Compares only while the
    // changed flag is clear; once set it stays set.
    bool CloseAsks(const std::vector<std::string>& rows);

    // OK: the visible names are kept, every name goes into SymbolTable and the display
    // mode into SymbolDisplayMode.
    void Accept(const std::vector<std::string>& rows);

private:
    SymbolName& name(int kind, int row);
    const SymbolName& name(int kind, int row) const;

    ProgramTables& t_;
    std::array<SymbolName, SymbolCount> names_;
    int kind_ = 0;
    int displayMode_ = 0;
    bool changed_ = false;
};

} // namespace selvan

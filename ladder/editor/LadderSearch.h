#pragma once
// Find and replace in the ladder program (the search and replacement behind the find
// and replace dialogs): a search walks the element places of the ladder rows from the
// editor cursor, forward or backward, without wrapping round, and moves the cursor to
// each hit; a replacement writes another operand into the places found, once or
// throughout a scope, asking where the place cannot take it.
#include "ladder/editor/EditorState.h"
#include "ladder/editor/HubInterfaces.h"
#include "ladder/program/FixedString.h"
#include "ladder/program/ProgramTables.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

namespace selvan {

// What the dialogs hand to the search: an operand text is the two characters of a
// cell (letter and hex number, lower case for normally closed, or "--", "D-", "d-";
// two blanks stand for an empty entry); a one-character operand matches its letter
// with any number.
struct FindBuffer {
    SymbolName Symbol;                      // the symbol name to find
    FixedString<3> Operand{"I1"};           // the operand to find
    FixedString<3> Replacement;             // the replacement operand
};

enum class ReplaceScope : int { Forward = 0, Backward = 1, WholeProgram = 2 };

// The replace dialog as a replacement run hides, shows and closes it.
class ReplaceDialogWindow {
public:
    virtual ~ReplaceDialogWindow() = default;
    virtual void HideDialog() = 0;
    virtual void ShowDialog() = 0;
    virtual void CloseReplace() = 0;
};

class LadderSearch {
public:
    LadderSearch(ProgramTables& tables, EditorState& state, EditorView& view, platform::MessageSink& messages,
                 const platform::StringTable& strings);

    FindBuffer Buffer;

    // The search position, in the terms of CursorColumn, CursorRow and ScrollOffset.
    int SearchColumn = 0;
    int SearchRow = 0;
    int SearchScroll = 0;
    bool SearchBySymbol = false;
    bool ReplaceAllMode = false;            // searches stay silent
    bool SearchAtEnd = false;               // the last search ran off the end or the start

    // One search from the cursor, as the find dialog says.
    void FindNext(bool backward, bool bySymbol);
    // One step from the search position; true on a hit, which moves the cursor there.
    // Not found: a quiet search in a replace-all run says nothing, another quiet one
    // shows the not-found notice, a search that is not quiet beeps as well.
    bool FindForwardStep(bool quiet);
    bool FindBackwardStep(bool quiet);

    // One replacement (with its question) or the replace-all run over the scope.
    void ReplaceOperand(ReplaceScope scope, bool all, ReplaceDialogWindow& dialog);

    // An operand text as messages show it: two blanks for an empty entry.
    static std::string ShownOperand(const FixedString<3>& operand);

private:
    enum class StepResult { Replaced, Skipped, Stopped };
    bool matchesAt(int row, int column) const;
    bool hit();
    void notFound(bool quiet);
    platform::Message notFoundMessage(bool beep, bool bySymbol) const;
    StepResult replaceAtSearchPosition();
    StepResult askAboutConflict(bool blockConflict);
    bool nextInScope(ReplaceScope scope);
    int rowsPerPage() const;

    ProgramTables& t_;
    EditorState& state_;
    EditorView& view_;
    platform::MessageSink& messages_;
    const platform::StringTable& strings_;
};

} // namespace selvan

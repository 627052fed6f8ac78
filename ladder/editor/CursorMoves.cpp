// Cursor stepping of the ladder editor: by row, by place and by page.
#include "ladder/editor/LadderEditor.h"
#include "ladder/program/DisplayRows.h"

#include <algorithm>

namespace selvan {

// Keeps references and pointers to all four arguments, which must outlive the editor.
LadderEditor::LadderEditor(ProgramTables& tables, EditorState& state, platform::MessageSink& messages,
                           ElementDialogs& dialogs)
    : t_(tables), state_(state), messages_(&messages), dialogs_(&dialogs)
{
}

// At least 1: scrolling adds or subtracts this value, so 0 would leave the page where it is.
int LadderEditor::RowsPerPage() const { return std::max(1, t_.RowsPerPage()); }

int LadderEditor::CursorDisplayRow() const { return state_.cursorDisplayRow(RowsPerPage()); }

int LadderEditor::LadderLineOfRow(int row) const { return selvan::LadderLineOfRow(t_, row); }

std::optional<int> LadderEditor::CursorLadderLine() const
{
    // The range is tested before the row is looked up as a comment or ladder row.
    const int row = CursorDisplayRow();
    if (row < 0 || row > LastDisplayRow(t_) || IsCommentRow(t_, row)) return std::nullopt;
    const int line = LadderLineOfRow(row);
    if (line < 0 || line >= LadderLineCount) return std::nullopt;
    return line;
}

// The page already ends at the last display row: it cannot scroll further down.
bool LadderEditor::onLastDisplayRow() const
{
    // ScrollOffset grows by rpp for each display row, so the top row is ScrollOffset / rpp. With
    // 210 display rows and rpp 10 the last top row is 200: offset 2000 gives 2000 < 2010, true,
    // while 1990 gives 2000 < 2000, false.
    const int rpp = RowsPerPage();
    return (ClampedCommentRowCount(t_) + LadderLineCount - rpp) * rpp < state_.ScrollOffset + rpp;
}

void LadderEditor::EditorCursorUp()
{
    if (--state_.CursorRow >= 0) return;
    state_.CursorRow = 0;
    if (state_.ScrollOffset > 0) {
        state_.ScrollOffset = std::max(0, state_.ScrollOffset - RowsPerPage());
        t_.Mode.FullRedraw = true;
    }
}

void LadderEditor::EditorCursorDown()
{
    const int rpp = RowsPerPage();
    // Never below the last display row, even on a page longer than the program.
    if (CursorDisplayRow() >= LastDisplayRow(t_)) return;
    if (++state_.CursorRow <= rpp - 1) return;
    state_.CursorRow = rpp - 1;
    if (!onLastDisplayRow()) {
        state_.ScrollOffset += rpp;
        t_.Mode.FullRedraw = true;
    }
}

// From column 0 it goes to the coil of the row above, scrolling by one row when the cursor is at
// the top of the page.
void LadderEditor::CursorLeft()
{
    if (--state_.CursorColumn >= 0) return;
    state_.CursorColumn = 6;
    if (--state_.CursorRow >= 0) return;
    state_.CursorRow = 0;
    if (state_.ScrollOffset > 0) {
        state_.ScrollOffset = std::max(0, state_.ScrollOffset - RowsPerPage());
        t_.Mode.FullRedraw = true;
    } else {
        state_.CursorColumn = 0;     // top left of the program: stays there
    }
}

void LadderEditor::CursorRight()
{
    if (++state_.CursorColumn <= 6) return;
    const int rpp = RowsPerPage();
    // Tested before the column wraps, so the cursor stays on this row instead of jumping back to
    // its start.
    if (CursorDisplayRow() >= LastDisplayRow(t_)) {
        state_.CursorColumn = 6;     // the last display row: stops on the coil
        return;
    }
    state_.CursorColumn = 0;
    if (++state_.CursorRow <= rpp - 1) return;
    state_.CursorRow = rpp - 1;
    if (onLastDisplayRow()) {
        state_.CursorColumn = 6;
    } else {
        state_.ScrollOffset += rpp;
        t_.Mode.FullRedraw = true;
    }
}

// Scrolls row by row, up to one page, and keeps the cursor's place on the page unless the top
// stops it early. With rpp 10, offset 100 reaches 0 in exactly ten steps and keeps CursorRow;
// offset 30 gets there in three, and the fourth pass sets CursorRow to 0.
void LadderEditor::PageUp()
{
    const int rpp = RowsPerPage();
    for (int i = 0; i < rpp; ++i) {
        if (state_.ScrollOffset <= 0) {
            state_.ScrollOffset = 0;
            state_.CursorRow = 0;
            return;
        }
        state_.ScrollOffset -= rpp;
        t_.Mode.FullRedraw = true;
    }
}

// Mirror of PageUp: if the end of the program stops the scrolling early, the cursor goes to the
// bottom row of the page.
void LadderEditor::PageDown()
{
    const int rpp = RowsPerPage();
    for (int i = 0; i < rpp; ++i) {
        if (onLastDisplayRow()) {
            state_.CursorRow = rpp - 1;
            return;
        }
        state_.ScrollOffset += rpp;
        t_.Mode.FullRedraw = true;
    }
}

} // namespace selvan

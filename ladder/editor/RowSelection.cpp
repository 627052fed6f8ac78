// Row selection and the row clipboard of the ladder editor: mark, copy, cut, paste and
// delete whole display rows.
#include "ladder/editor/EditorTexts.h"
#include "ladder/editor/LadderEditor.h"
#include "ladder/editor/PasteChecks.h"
#include "ladder/program/DisplayRows.h"
#include "ladder/program/Junctions.h"
#include "ladder/program/PairedTimers.h"
#include "ladder/sim/CounterPresets.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace selvan {

bool LadderEditor::CeMarkRows() const { return t_.Mode.LadderView && !t_.Mode.RunState && !t_.Mode.MonitorMode; }
bool LadderEditor::CeCutCopyRows() const { return CeMarkRows() && state_.SelectionFirstRow != 0; }
bool LadderEditor::CePasteRows() const { return CeMarkRows() && state_.RowClip.RowClipboardFull; }

void LadderEditor::CmMarkFirstRow() { markRow(true); }
void LadderEditor::CmMarkLastRow() { markRow(false); }

void LadderEditor::markRow(bool first)
{
    // The row under the pointer, 1-based, within the program.
    const int row = std::clamp(state_.ScrollOffset / RowsPerPage() + state_.HoverRow + 1, 1, LastDisplayRow(t_) + 1);
    int& marked = first ? state_.SelectionFirstRow : state_.SelectionLastRow;
    int& other = first ? state_.SelectionLastRow : state_.SelectionFirstRow;
    marked = row;
    if (other == 0) other = row;
    if (state_.SelectionLastRow < state_.SelectionFirstRow) std::swap(state_.SelectionFirstRow, state_.SelectionLastRow);
    if (state_.SelectionFirstRow != state_.SelectionDrawnFirst || state_.SelectionLastRow != state_.SelectionDrawnLast)
        t_.Mode.FullRedraw = true;
    state_.SelectionDrawnFirst = state_.SelectionFirstRow;
    state_.SelectionDrawnLast = state_.SelectionLastRow;
}

void LadderEditor::CmCopyRows()
{
    if (!HasRowSelection()) return;
    FillRowClipboard(t_, state_.RowClip, state_.SelectionFirstRow, state_.SelectionLastRow);
    state_.SelectionFirstRow = state_.SelectionLastRow = 0;
    t_.Mode.FullRedraw = true;
}

void LadderEditor::DeleteSelectedRows()
{
    if (!HasRowSelection()) return;
    for (int i = state_.SelectionFirstRow; i <= state_.SelectionLastRow; ++i)
        DeleteRow(state_.SelectionFirstRow - 1, true);
    keepPageInsideProgram();
}

void LadderEditor::CmCutRows()
{
    if (!HasRowSelection()) return;
    CmCopyRows();
    const RowClipboard& clip = state_.RowClip;
    for (int i = clip.ClipFirstRow; i <= clip.ClipLastRow; ++i) DeleteRow(clip.ClipFirstRow - 1, true);
    keepPageInsideProgram();
}

// The end of a row deletion: the page ends no lower than the last display row, the
// selection is cleared and the program is modified.
void LadderEditor::keepPageInsideProgram()
{
    const int rpp = RowsPerPage();
    const int last = LastDisplayRow(t_);
    if (CursorDisplayRow() + rpp - 1 > last) {
        state_.CursorRow = std::clamp(state_.CursorRow, 0, rpp - 1);
        const int top = std::max(0, last + 1 - rpp);
        state_.ScrollOffset = top * rpp;
    }
    state_.SelectionFirstRow = state_.SelectionLastRow = 0;
    t_.Mode.FullRedraw = true;
    t_.Mode.Modified = true;
}

namespace {
// What the paste trial needs of the windows: nothing is shown and nothing is asked.
class SilentSink : public platform::MessageSink {
public:
    platform::MessageAnswer show(const platform::Message&) override { return platform::MessageAnswer::No; }
};

class NoDialogs : public ElementDialogs {
public:
    std::optional<ContactChoice> ContactEdit(int, int, bool) override { return std::nullopt; }
    std::optional<CoilChoice> CoilOutEdit(int, int, int, bool) override { return std::nullopt; }
    bool CommentDialog(CommentDialogModel&) override { return false; }
};
} // namespace

// Inserts the held rows one after the other at the cursor, each one row below the one
// before. False at the first row that does not fit; what was done before it stays, so
// the real paste runs only after the same insertions succeeded on a trial copy.
bool LadderEditor::insertHeldRows(const RowClipboard& clip)
{
    int expected = CursorDisplayRow();
    for (const HeldRow& held : clip.Rows) {
        const int row = CursorDisplayRow();
        if (row != expected || row < 0 || row > LastDisplayRow(t_)) return false;
        if (held.Flag == 1) {
            if (!InsertDisplayRow(true)) return false;
            t_.CommentTexts[static_cast<std::size_t>(row)] = held.Comment;
        } else {
            if (!InsertLine()) return false;
            const int line = LadderLineOfRow(row);
            if (IsCommentRow(t_, row) || line < 0 || line >= LadderLineCount) return false;
            const auto at = static_cast<std::size_t>(line * LadderLineBytes);
            std::copy(held.Grid.begin(), held.Grid.end(), t_.LadderGrid.begin() + static_cast<std::ptrdiff_t>(at));
            for (int c = 0; c < LadderLineBytes; ++c) {
                const bool junction = c == JunctionColumn[0] || c == JunctionColumn[1] || c == JunctionColumn[2];
                const std::uint8_t b = held.Links[static_cast<std::size_t>(c)];
                // A link byte is 3 or 0; the occupancy marks follow from the grid.
                t_.LinkPlane[at + static_cast<std::size_t>(c)] = junction ? (b == LinkStored ? LinkStored : 0) : b;
            }
        }
        t_.CommentRowFlags[static_cast<std::size_t>(row)] = held.Flag;
        EditorCursorDown();
        expected = row + 1;
    }
    return true;
}

PasteRoom LadderEditor::CanPasteRows() const
{
    // The paste itself, on work copies of the program and the cursor.
    auto work = std::make_unique<ProgramTables>(t_);
    EditorState cursor;
    cursor.CursorColumn = state_.CursorColumn;
    cursor.CursorRow = state_.CursorRow;
    cursor.ScrollOffset = state_.ScrollOffset;
    SilentSink sink;
    NoDialogs dialogs;
    LadderEditor trial(*work, cursor, sink, dialogs);
    return trial.insertHeldRows(state_.RowClip) ? PasteRoom::Fits : PasteRoom::NoRoom;
}

PasteCheck LadderEditor::CheckPasteBlocks()
{
    const auto refusal = selvan::CheckPasteBlocks(t_, state_.RowClip);
    if (!refusal) return PasteCheck::Accept;
    messages_->show(*refusal);
    return PasteCheck::Refuse;
}

void LadderEditor::CmPasteRows()
{
    const RowClipboard& clip = state_.RowClip;
    if (!clip.RowClipboardFull) return;
    if (CanPasteRows() == PasteRoom::NoRoom) {
        messages_->show(EditorNotice(EditorText::NoRoomToPaste));
        return;
    }
    if (CheckPasteBlocks() == PasteCheck::Refuse) return;

    // Both checks passed: the insertions below do what the trial did.
    WriteBackHeldBlocks(clip, t_);
    insertHeldRows(clip);
    ApplyPairedTimerMode(t_);
    t_.Mode.Modified = true;
    RebuildJunctions(t_);
    t_.Mode.FullRedraw = true;
}

bool LadderEditor::ReplaceWouldDuplicate(std::uint8_t function, char oldLetter, int oldNumber, char newLetter,
                                         int newNumber) const
{
    return selvan::ReplaceWouldDuplicate(t_, function, oldLetter, oldNumber, newLetter, newNumber);
}

void LadderEditor::PresetCounters(SimulatedCounters& sim) const { selvan::PresetCounters(t_, sim); }

} // namespace selvan

// Comment rows of the ladder editor: editing the text of one, inserting a new one.
#include "ladder/editor/CommentDialogModel.h"
#include "ladder/editor/LadderEditor.h"
#include "ladder/program/DisplayRows.h"

namespace selvan {

void LadderEditor::EditCommentRow()
{
    const int row = CursorDisplayRow();
    // The upper bound is tested first, so IsCommentRow is not asked about a row past the end.
    if (row > LastDisplayRow(t_) || !IsCommentRow(t_, row)) return;
    CommentDialogModel model(t_, row);
    if (!dialogs_->CommentDialog(model)) return;
    model.Store(t_);
    t_.Mode.Modified = true;
    state_.CursorColumn = 0;
    EditorCursorDown();
}

void LadderEditor::InsertCommentRow()
{
    if (ClampedCommentRowCount(t_) >= MaxCommentRows) return;
    // The row must exist before the dialog opens, because the model reads its lines from the
    // tables at the cursor row. Cancelling takes the row out again and returns before Modified is
    // set here.
    if (!InsertDisplayRow(true)) return;
    CommentDialogModel model(t_, CursorDisplayRow());
    if (!dialogs_->CommentDialog(model)) {
        RemoveDisplayRow(true);
        return;
    }
    model.Store(t_);
    t_.Mode.Modified = true;
    state_.CursorColumn = 0;
    EditorCursorDown();
}

} // namespace selvan

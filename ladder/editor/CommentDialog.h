#pragma once
// CommentDialog: the four lines of one comment row, each up to 51 characters. OK puts
// the lines into the dialog's model (the caller stores them into the program and sets
// Modified); Cancel, Esc and the close box change nothing.
#include "ladder/editor/CommentDialogModel.h"

#include <QDialog>

#include <array>

class QLineEdit;

namespace platform {
class StringTable;
}

namespace selvan {

class CommentDialog : public QDialog {
    Q_OBJECT
public:
    // Control ids of the four line edits, used in their object names ("Line101"...).
    static constexpr std::array<int, CommentLinesPerRow> LineIds{101, 114, 115, 116};

    CommentDialog(CommentDialogModel& model, const platform::StringTable& strings, QWidget* parent = nullptr);

    QLineEdit* lineEdit(int index) const { return edits_.at(static_cast<std::size_t>(index)); }

    // OK: the edits into the model, then the dialog ends with 1 (Accepted).
    void CmOk();

private:
    void SetupWindow();

    CommentDialogModel& model_;
    std::array<QLineEdit*, CommentLinesPerRow> edits_{};
};

// Runs the comment dialog modally on `model`; true after OK.
bool RunCommentDialog(CommentDialogModel& model, const platform::StringTable& strings, QWidget* parent);

} // namespace selvan

#pragma once
// The element dialogs as the editor window runs them: the comment dialog on Qt; the
// contact and coil dialogs stay cancelled until their editors are part of the build.
#include "ladder/editor/CommentDialog.h"
#include "ladder/editor/EditorPartsInert.h"

namespace selvan {

class EditorElementDialogs : public InertElementDialogs {
public:
    EditorElementDialogs(const platform::StringTable& strings, QWidget* parent) : strings_(strings), parent_(parent) {}
    bool CommentDialog(CommentDialogModel& model) override { return RunCommentDialog(model, strings_, parent_); }

private:
    const platform::StringTable& strings_;
    QWidget* parent_;
};

} // namespace selvan

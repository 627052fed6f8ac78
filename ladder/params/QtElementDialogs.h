#pragma once
// The element dialogs of the ladder editor on Qt: ContactEdit and CoilOutEdit run
// modally over `parent`; the comment dialog is run by the function given at
// construction (the comment dialog's own window), or refused (false) without one.
#include "ladder/editor/EditorServices.h"

#include <functional>

class QWidget;

namespace platform {
class MessageSink;
class StringTable;
} // namespace platform

namespace selvan {

struct ProgramTables;
struct RunTimeTables;

class QtElementDialogs : public ElementDialogs {
public:
    using CommentDialogRunner = std::function<bool(CommentDialogModel&)>;

    // `run` supplies the live values while a program runs or is monitored; it may be
    // null. Everything given must outlive this object.
    QtElementDialogs(QWidget* parent, ProgramTables& tables, const RunTimeTables* run,
                     const platform::StringTable& strings, platform::MessageSink& messages,
                     CommentDialogRunner comments = {});

    std::optional<ContactChoice> ContactEdit(int tab, int number, bool normallyClosed) override;
    std::optional<CoilChoice> CoilOutEdit(int tab, int number, int function, bool editExisting) override;
    bool CommentDialog(CommentDialogModel& model) override;

    void SetParent(QWidget* parent) { parent_ = parent; }

private:
    QWidget* parent_;
    ProgramTables& tables_;
    const RunTimeTables* run_;
    const platform::StringTable& strings_;
    platform::MessageSink& messages_;
    CommentDialogRunner comments_;
};

} // namespace selvan

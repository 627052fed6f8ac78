/*
 * Runs each element dialog modally on the stack and hands its model's result back by value, or
 * nullopt when the dialog was not accepted. The tables, strings and messages are held by reference
 * and passed on to each dialog.
 */
#include "ladder/params/QtElementDialogs.h"

#include "ladder/params/CoilOutEdit.h"
#include "ladder/params/ContactEdit.h"
#include "ladder/program/ProgramTables.h"

namespace selvan {

QtElementDialogs::QtElementDialogs(QWidget* parent, ProgramTables& tables, const RunTimeTables* run,
                                   const platform::StringTable& strings, platform::MessageSink& messages,
                                   CommentDialogRunner comments)
    : parent_(parent), tables_(tables), run_(run), strings_(strings), messages_(messages),
      comments_(std::move(comments))
{
}

std::optional<ContactChoice> QtElementDialogs::ContactEdit(int tab, int number, bool normallyClosed)
{
    // The qualified name is needed because the method of the same name hides the dialog class
    // here.
    selvan::ContactEdit dialog(tables_.ModelCode(), tab, number, normallyClosed, strings_, messages_, parent_);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.model().Result();
}

std::optional<CoilChoice> QtElementDialogs::CoilOutEdit(int tab, int number, int function, bool editExisting)
{
    selvan::CoilOutEdit dialog({tables_, run_, strings_, messages_}, tab, number, function, editExisting, parent_);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.model().Result();
}

// Calling an empty std::function would throw, so a missing runner answers false like a refused
// dialog.
bool QtElementDialogs::CommentDialog(CommentDialogModel& model) { return comments_ ? comments_(model) : false; }

} // namespace selvan

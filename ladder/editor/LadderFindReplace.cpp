/*
 * Opens, raises and closes the two dialogs and passes their choices to one LadderSearch. Both
 * dialogs are handed that search's Buffer, from which it reads the operand, symbol and
 * replacement.
 */
#include "ladder/editor/LadderFindReplace.h"

namespace selvan {

LadderFindReplace::LadderFindReplace(ProgramTables& tables, EditorState& state, EditorView& view,
                                     platform::MessageSink& messages, const platform::StringTable& strings,
                                     QWidget* parent, EditorCodeSender send)
    : t_(tables), strings_(strings), messages_(messages), parent_(parent), send_(std::move(send)),
      search_(tables, state, view, messages, strings)
{
}

void LadderFindReplace::OpenFindDialog()
{
    // The QPointer turns null when its dialog is destroyed, so a flag left set cannot block a new
    // dialog.
    if (t_.Mode.FindOpen && findDlg_) {
        findDlg_->raise();
        return;
    }
    findDlg_ = new LadderFindDialog(search_.Buffer, t_.Mode, send_, strings_, parent_);
    findDlg_->show();
    t_.Mode.FindOpen = true;
}

void LadderFindReplace::OpenReplaceDialog()
{
    if (t_.Mode.ReplaceOpen && replaceDlg_) {
        replaceDlg_->raise();
        return;
    }
    replaceDlg_ = new LadderReplaceDialog(search_.Buffer, t_, send_, messages_, strings_, parent_);
    replaceDlg_->show();
    t_.Mode.ReplaceOpen = true;
}

void LadderFindReplace::FindNext()
{
    // Without a find dialog both choices are false: the search runs forward from the cursor, by
    // operand.
    const bool backward = findDlg_ && findDlg_->FindBackward();
    const bool bySymbol = findDlg_ && findDlg_->FindBySymbol();
    search_.FindNext(backward, bySymbol);
}

void LadderFindReplace::ReplaceOperand()
{
    // The search hides and reshows this dialog around its questions, so it needs a live one.
    if (!replaceDlg_) return;
    search_.ReplaceOperand(replaceDlg_->Scope(), replaceDlg_->ReplaceAll(), *replaceDlg_);
}

void LadderFindReplace::CloseFind()
{
    if (findDlg_) findDlg_->CmClose();
    t_.Mode.FindOpen = false;
}

void LadderFindReplace::CloseReplace()
{
    if (replaceDlg_) replaceDlg_->CloseReplace();
    // Cleared even when the dialog is already gone.
    t_.Mode.ReplaceOpen = false;
}

} // namespace selvan

#pragma once
// The editor's find and replace: opens and closes the two modeless dialogs on the
// editor codes 51 to 55 and runs the search and the replacement they ask for.
#include "ladder/editor/HubInterfaces.h"
#include "ladder/editor/LadderFindDialogs.h"
#include "ladder/editor/LadderSearch.h"

#include <QPointer>

namespace selvan {

class LadderFindReplace : public FindReplace {
public:
    // `parent` is the editor window, the dialogs' owner; `send` hands an editor code to
    // the editor's hub.
    LadderFindReplace(ProgramTables& tables, EditorState& state, EditorView& view, platform::MessageSink& messages,
                      const platform::StringTable& strings, QWidget* parent, EditorCodeSender send);

    LadderSearch& search() { return search_; }
    LadderFindDialog* findDialog() const { return findDlg_; }
    LadderReplaceDialog* replaceDialog() const { return replaceDlg_; }

    void OpenFindDialog() override;
    void OpenReplaceDialog() override;
    void FindNext() override;
    void ReplaceOperand() override;
    void CloseFind() override;
    void CloseReplace() override;

private:
    ProgramTables& t_;
    const platform::StringTable& strings_;
    platform::MessageSink& messages_;
    QWidget* parent_;
    EditorCodeSender send_;
    LadderSearch search_;
    QPointer<LadderFindDialog> findDlg_;
    QPointer<LadderReplaceDialog> replaceDlg_;
};

} // namespace selvan

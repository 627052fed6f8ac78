#pragma once
// The modeless find and replace dialogs of the ladder view. They only collect the texts
// and options and tell the editor (ecFindNext, ecReplace); the search and the
// replacement run in the editor (LadderSearch).
#include "ladder/editor/LadderSearch.h"
#include "ladder/program/MessageCodes.h"
#include "ladder/program/ProgramTables.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QRadioButton;
class QPushButton;

namespace platform {
class MessageSink;
class StringTable;
}

namespace selvan {

// How a dialog tells the editor: an editor code sent to the hub.
using EditorCodeSender = std::function<void(EditorCode)>;

class LadderFindDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int OperandId = 107, SymbolId = 108;
    static constexpr int BackwardId = 103, ForwardId = 104, ByOperandId = 105, BySymbolId = 106;
    static constexpr int FindNextId = 1, CloseId = 2;

    LadderFindDialog(FindBuffer& buffer, ModeFlags& mode, EditorCodeSender send,
                     const platform::StringTable& strings, QWidget* parent);

    bool FindBackward() const { return findBackward_; }
    bool FindBySymbol() const { return findBySymbol_; }

    QLineEdit* operandEdit() const { return operand_; }
    QLineEdit* symbolEdit() const { return symbol_; }
    QRadioButton* radio(int id) const;
    QPushButton* button(int id) const;

    // Button 1: the field into the find buffer, then ecFindNext.
    void CmFindNext();
    // Button 2, Esc and the close box: FindOpen = 0 and the dialog closes.
    void CmClose();

protected:
    void reject() override { CmClose(); }

private:
    void SetupWindow();
    void setBySymbol(bool bySymbol);

    FindBuffer& buffer_;
    ModeFlags& mode_;
    EditorCodeSender send_;
    bool findBackward_ = false;
    bool findBySymbol_ = false;
    bool closed_ = false;
    QLineEdit* operand_;
    QLineEdit* symbol_;
    QRadioButton* backward_;
    QRadioButton* forward_;
    QRadioButton* byOperand_;
    QRadioButton* bySymbol_;
    QPushButton* findNext_;
    QPushButton* close_;
};

class LadderReplaceDialog : public QDialog, public ReplaceDialogWindow {
    Q_OBJECT
public:
    static constexpr int OperandId = 107, ReplacementId = 108;
    static constexpr int BackwardId = 103, ForwardId = 104, WholeProgramId = 109;
    static constexpr int ReplaceId = 1, ReplaceAllId = 110, CloseId = 2;

    LadderReplaceDialog(FindBuffer& buffer, ProgramTables& tables, EditorCodeSender send,
                        platform::MessageSink& messages, const platform::StringTable& strings, QWidget* parent);

    ReplaceScope Scope() const { return scope_; }
    bool ReplaceAll() const { return replaceAll_; }

    QLineEdit* operandEdit() const { return operand_; }
    QLineEdit* replacementEdit() const { return replacement_; }
    QRadioButton* radio(int id) const;
    QPushButton* button(int id) const;

    // Buttons 1 and 110: both fields checked, then into the find buffer and ecReplace;
    // button 110 closes the dialog afterwards.
    void CmReplace(bool all);

    // ReplaceDialogWindow.
    void HideDialog() override { hide(); }
    void ShowDialog() override { show(); }
    // ReplaceOpen = 0 and the dialog closes.
    void CloseReplace() override;

protected:
    void reject() override { CloseReplace(); }

private:
    void SetupWindow();
    bool checkField(QLineEdit* edit, bool replacementField);

    FindBuffer& buffer_;
    ProgramTables& tables_;
    EditorCodeSender send_;
    platform::MessageSink& messages_;
    ReplaceScope scope_ = ReplaceScope::Forward;
    bool replaceAll_ = false;
    bool closed_ = false;
    QLineEdit* operand_;
    QLineEdit* replacement_;
    QRadioButton* backward_;
    QRadioButton* forward_;
    QRadioButton* whole_;
    QPushButton* replace_;
    QPushButton* replaceAllButton_;
    QPushButton* close_;
};

} // namespace selvan

/*
 * Builds the find and replace dialogs and carries their entries to the editor. Each dialog fills
 * its fields from the FindBuffer when constructed and keeps the chosen options in its own members,
 * which the editor can read through getters. A button press writes the fields back to the buffer
 * first and sends the editor code second, so the receiver finds the new texts in place. Replace
 * also checks both operands before it touches the buffer. Either dialog closes once, clears its
 * open flag and then deletes itself, so no pointer to it may be kept after that.
 */
#include "ladder/editor/LadderFindDialogs.h"

#include "ladder/editor/ByteLimitedEdit.h"
#include "ladder/editor/OperandField.h"
#include "ladder/editor/TextFields.h"
#include "ladder/program/ShellText.h"
#include "platform/Messages.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace selvan {

namespace {
// The dialogs' texts: template number x 1000 + control id (0: the title).
constexpr int FindTexts = 34000;
// For example, the caption of the replace-all button, control 110, is text 35110, and the title is
// 35000. A new control needs a text at its matching number.
constexpr int ReplaceTexts = 35000;
constexpr std::size_t OperandFieldLength = 2;

QString idName(const char* prefix, int id) { return QString::fromLatin1(prefix) + QString::number(id); }

// An operand text as its field shows it: blanks stand for an empty entry.
QString operandField(const FixedString<3>& text)
{
    // The reverse of operandOfField: the two blanks stored for an empty entry must not show up as
    // typed characters, or the user would have to delete them before typing.
    const std::string_view v = text.view();
    if (v.find_first_not_of(' ') == std::string_view::npos) return {};
    return QString::fromStdString(std::string(v));
}

// A field's text as the find buffer keeps it: at most two characters, two blanks when
// empty.
std::string operandOfField(const QLineEdit* edit)
{
    // The cut repeats the field's own limit, so the buffer's length rule holds here whatever the
    // field contains. One character stays one character; only an empty text is filled with blanks.
    const std::string text = CutTextField(edit->text().toStdString(), OperandFieldLength);
    return text.empty() ? std::string("  ") : text;
}

QRadioButton* radioButton(QWidget* parent, const platform::StringTable& strings, int texts, int id)
{
    auto* radio = new QRadioButton(shellText(strings, texts + id), parent);
    radio->setObjectName(idName("Radio", id));
    return radio;
}

QPushButton* pushButton(QWidget* parent, const platform::StringTable& strings, int texts, int id)
{
    auto* button = new QPushButton(shellText(strings, texts + id), parent);
    button->setObjectName(idName("Button", id));
    // Qt makes push buttons in a dialog auto-default, so Enter would press whichever one has the
    // focus. With this off, Enter goes to the one button that the constructor marks as default.
    button->setAutoDefault(false);
    return button;
}

QLineEdit* lineEdit(QWidget* parent, int id, std::size_t maxBytes)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(idName("Edit", id));
    LimitToBytes(edit, maxBytes);
    return edit;
}

// Putting the radios into the box's layout makes the box their parent. Qt makes radio buttons
// exclusive among siblings, so each box is one independent choice; left directly on the dialog,
// direction and search kind would switch each other off.
QGroupBox* radioGroup(QWidget* parent, std::initializer_list<QRadioButton*> radios)
{
    auto* box = new QGroupBox(parent);
    auto* layout = new QVBoxLayout(box);
    for (QRadioButton* r : radios) layout->addWidget(r);
    return box;
}
} // namespace

// ---- LadderFindDialog -----------------------------------------------------------------

LadderFindDialog::LadderFindDialog(FindBuffer& buffer, ModeFlags& mode, EditorCodeSender send,
                                   const platform::StringTable& strings, QWidget* parent)
    : QDialog(parent), buffer_(buffer), mode_(mode), send_(std::move(send)),
      operand_(lineEdit(this, OperandId, OperandFieldLength)),
      symbol_(lineEdit(this, SymbolId, SymbolName::maxLength)),
      backward_(radioButton(this, strings, FindTexts, BackwardId)),
      forward_(radioButton(this, strings, FindTexts, ForwardId)),
      byOperand_(radioButton(this, strings, FindTexts, ByOperandId)),
      bySymbol_(radioButton(this, strings, FindTexts, BySymbolId)),
      findNext_(pushButton(this, strings, FindTexts, FindNextId)),
      close_(pushButton(this, strings, FindTexts, CloseId))
{
    setObjectName(QStringLiteral("LadderFindDialog"));
    setWindowTitle(shellText(strings, FindTexts));
    setModal(false);
    findNext_->setDefault(true);

    auto* fields = new QFormLayout;
    fields->addRow(shellText(strings, FindTexts + OperandId), operand_);
    fields->addRow(shellText(strings, FindTexts + SymbolId), symbol_);
    auto* options = new QHBoxLayout;
    options->addWidget(radioGroup(this, {byOperand_, bySymbol_}));
    options->addWidget(radioGroup(this, {backward_, forward_}));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(findNext_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(options);
    layout->addLayout(buttons);

    // clicked fires on a user's click but not on setChecked, so code that checks a radio must also
    // set the matching member itself, as SetupWindow does.
    connect(backward_, &QRadioButton::clicked, this, [this] { findBackward_ = true; });
    connect(forward_, &QRadioButton::clicked, this, [this] { findBackward_ = false; });
    connect(byOperand_, &QRadioButton::clicked, this, [this] { setBySymbol(false); });
    connect(bySymbol_, &QRadioButton::clicked, this, [this] { setBySymbol(true); });
    connect(findNext_, &QPushButton::clicked, this, &LadderFindDialog::CmFindNext);
    connect(close_, &QPushButton::clicked, this, &LadderFindDialog::CmClose);
    SetupWindow();
}

void LadderFindDialog::SetupWindow()
{
    // Every new dialog starts searching forward by operand; the options are not kept in the
    // buffer, only the texts are.
    findBackward_ = false;
    findBySymbol_ = false;
    ShowFieldText(operand_, operandField(buffer_.Operand));
    ShowFieldText(symbol_, QString::fromStdString(buffer_.Symbol.str()));
    forward_->setChecked(true);
    byOperand_->setChecked(true);
    setBySymbol(false);
    operand_->setFocus();
    operand_->selectAll();
}

// Keeps the flag and the enabled field in step, so the field that can be typed in is the one
// CmFindNext reads.
void LadderFindDialog::setBySymbol(bool bySymbol)
{
    findBySymbol_ = bySymbol;
    operand_->setEnabled(!bySymbol);
    symbol_->setEnabled(bySymbol);
}

QRadioButton* LadderFindDialog::radio(int id) const
{
    switch (id) {
    case BackwardId: return backward_;
    case ForwardId: return forward_;
    case ByOperandId: return byOperand_;
    case BySymbolId: return bySymbol_;
    default: return nullptr;
    }
}

// Gives null for an id that is not one of this dialog's buttons.
QPushButton* LadderFindDialog::button(int id) const { return id == FindNextId ? findNext_ : id == CloseId ? close_ : nullptr; }

void LadderFindDialog::CmFindNext()
{
    if (findBySymbol_) {
        // Only the field in use is stored; the other text in the buffer keeps its earlier value.
        buffer_.Symbol = CutTextField(symbol_->text().toStdString(), SymbolName::maxLength);
        // Clicking the button moved the focus to it; this returns it to the field for the next
        // entry.
        symbol_->setFocus();
    } else {
        buffer_.Operand = operandOfField(operand_);
        operand_->setFocus();
    }
    send_(EditorCode::ecFindNext);
}

void LadderFindDialog::CmClose()
{
    // Cleared ahead of the closed_ test, so the flag ends up false on a repeated call too.
    mode_.FindOpen = false;
    if (closed_) return;
    closed_ = true;
    // done hides the dialog without going through reject, which would lead back here. Deletion
    // waits for the event loop because this may be running inside the close button's own click
    // signal.
    done(2);
    deleteLater();
}

// ---- LadderReplaceDialog --------------------------------------------------------------

LadderReplaceDialog::LadderReplaceDialog(FindBuffer& buffer, ProgramTables& tables, EditorCodeSender send,
                                         platform::MessageSink& messages, const platform::StringTable& strings,
                                         QWidget* parent)
    : QDialog(parent), buffer_(buffer), tables_(tables), send_(std::move(send)), messages_(messages),
      operand_(lineEdit(this, OperandId, OperandFieldLength)),
      replacement_(lineEdit(this, ReplacementId, OperandFieldLength)),
      backward_(radioButton(this, strings, ReplaceTexts, BackwardId)),
      forward_(radioButton(this, strings, ReplaceTexts, ForwardId)),
      whole_(radioButton(this, strings, ReplaceTexts, WholeProgramId)),
      replace_(pushButton(this, strings, ReplaceTexts, ReplaceId)),
      replaceAllButton_(pushButton(this, strings, ReplaceTexts, ReplaceAllId)),
      close_(pushButton(this, strings, ReplaceTexts, CloseId))
{
    setObjectName(QStringLiteral("LadderReplaceDialog"));
    setWindowTitle(shellText(strings, ReplaceTexts));
    setModal(false);
    replace_->setDefault(true);

    auto* fields = new QFormLayout;
    fields->addRow(shellText(strings, ReplaceTexts + OperandId), operand_);
    fields->addRow(shellText(strings, ReplaceTexts + ReplacementId), replacement_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(replace_);
    buttons->addWidget(replaceAllButton_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(radioGroup(this, {backward_, forward_, whole_}));
    layout->addLayout(buttons);

    connect(backward_, &QRadioButton::clicked, this, [this] { scope_ = ReplaceScope::Backward; });
    connect(forward_, &QRadioButton::clicked, this, [this] { scope_ = ReplaceScope::Forward; });
    connect(whole_, &QRadioButton::clicked, this, [this] { scope_ = ReplaceScope::WholeProgram; });
    connect(replace_, &QPushButton::clicked, this, [this] { CmReplace(false); });
    connect(replaceAllButton_, &QPushButton::clicked, this, [this] { CmReplace(true); });
    connect(close_, &QPushButton::clicked, this, &LadderReplaceDialog::CloseReplace);
    SetupWindow();
}

void LadderReplaceDialog::SetupWindow()
{
    // Must agree with the radio checked below, since setChecked does not run the click handlers
    // that set scope_.
    scope_ = ReplaceScope::Forward;
    replaceAll_ = false;
    ShowFieldText(operand_, operandField(buffer_.Operand));
    ShowFieldText(replacement_, operandField(buffer_.Replacement));
    forward_->setChecked(true);
    operand_->setFocus();
}

QRadioButton* LadderReplaceDialog::radio(int id) const
{
    switch (id) {
    case BackwardId: return backward_;
    case ForwardId: return forward_;
    case WholeProgramId: return whole_;
    default: return nullptr;
    }
}

QPushButton* LadderReplaceDialog::button(int id) const
{
    switch (id) {
    case ReplaceId: return replace_;
    case ReplaceAllId: return replaceAllButton_;
    case CloseId: return close_;
    default: return nullptr;
    }
}

// The field check: the field shows its completed text; a field that fails keeps the
// focus with the part in question selected.
bool LadderReplaceDialog::checkField(QLineEdit* edit, bool replacementField)
{
    const OperandFieldCheck check = CheckOperandField(edit->text().toStdString(), tables_.ModelCode());
    const QString text = QString::fromStdString(check.Text);
    // Rewriting an unchanged text would needlessly move the cursor and drop the field's undo
    // history.
    if (edit->text() != text) edit->setText(text);
    if (check.Passed()) return true;
    messages_.show(OperandFieldMessage(check, replacementField));
    // Focus and selection are set after the message, so a message that takes the focus does not
    // leave the user outside the failed field.
    edit->setFocus();
    edit->setSelection(check.SelectionStart, check.SelectionLength);
    return false;
}

void LadderReplaceDialog::CmReplace(bool all)
{
    // The second check runs only if the first passes, so one press reports one field at most. A
    // failure in either leaves the buffer unchanged and sends nothing, though a field may already
    // show its completed text.
    if (!checkField(operand_, false) || !checkField(replacement_, true)) return;
    buffer_.Operand = operandOfField(operand_);
    buffer_.Replacement = operandOfField(replacement_);
    operand_->setFocus();
    // Set before sending, so that ReplaceAll answers for this press and not the previous one while
    // the code is handled.
    replaceAll_ = all;
    send_(EditorCode::ecReplace);
    // Closing comes last because the scope and the replace-all choice live in this dialog. If
    // handling the code has already closed it, closed_ turns this call into a mere clearing of the
    // flag.
    if (all) CloseReplace();
}

void LadderReplaceDialog::CloseReplace()
{
    // Same order as in the find dialog: flag first, then the one-time close with deletion left to
    // the event loop, since CmReplace may still be on the call stack.
    tables_.Mode.ReplaceOpen = false;
    if (closed_) return;
    closed_ = true;
    done(2);
    deleteLater();
}

} // namespace selvan

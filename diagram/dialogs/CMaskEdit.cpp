#include "diagram/dialogs/CMaskEdit.h"

#include "diagram/dialogs/MaskRules.h"

#include <QKeyEvent>

namespace dorvik {

CMaskEdit::CMaskEdit(const QString& mask, QWidget* parent) : QLineEdit(parent), mask_(mask)
{
    // Texts that arrive by other roads (the context menu's paste, drag and drop) are
    // filtered as well.
    connect(this, &QLineEdit::textChanged, this, [this] { Revalidate(); });
}

QString CMaskEdit::GetValidText() const
{
    return QString::fromStdString(MaskValidText(text().toStdString(), mask_.toStdString()));
}

void CMaskEdit::SetMask(const QString& mask)
{
    if (mask == mask_) return;
    mask_ = mask;
    Revalidate();
}

void CMaskEdit::SetText(const QString& text)
{
    setText(text);
    Revalidate();
}

void CMaskEdit::Revalidate()
{
    if (revalidating_) return;
    const QString valid = GetValidText();
    if (valid == text()) return;
    revalidating_ = true;
    const int cursor = cursorPosition();
    setText(valid);
    setCursorPosition(std::min(cursor, static_cast<int>(valid.size())));
    revalidating_ = false;
}

void CMaskEdit::keyPressEvent(QKeyEvent* event)
{
    const bool masked = !mask_.isEmpty();
    const int selStart = hasSelectedText() ? selectionStart() : cursorPosition();
    const bool pastEnd = masked && selStart >= mask_.size();
    if (event == QKeySequence::Paste) {
        if (!pastEnd) pasteValidated();
        return;
    }
    if (event == QKeySequence::Cut) {
        if (!pastEnd) cutValidated();
        return;
    }
    if (event == QKeySequence::Copy) {
        if (!pastEnd) copy();
        return;
    }
    if (!masked) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        deleteKey();
        return;
    }
    if (event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier) {
        typeChar(QChar(8));
        return;
    }
    const QString typed = event->text();
    if (typed.size() == 1 && typed[0].isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        typeChar(typed[0]);
        return;
    }
    // Moving the caret, selecting, Enter and Esc: the field's own handling.
    QLineEdit::keyPressEvent(event);
}

void CMaskEdit::typeChar(QChar c)
{
    const int selStart = hasSelectedText() ? selectionStart() : cursorPosition();
    // Characters outside ASCII never fit a digit or a literal of a mask.
    const char ch = c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : 'x';
    const MaskCharDecision d =
        MaskOnChar(mask_.toStdString(), static_cast<std::size_t>(text().size()), static_cast<std::size_t>(selStart), ch);
    switch (d.action) {
    case MaskCharAction::Ignore: return;
    case MaskCharAction::CaretLeft: setCursorPosition(selStart - 1); return;
    case MaskCharAction::Default:
        if (c == QChar(8)) {
            backspace();
        } else {
            if (hasSelectedText()) setCursorPosition(selStart); // inserts at the selection's start only
            insert(QString(c));
        }
        return;
    case MaskCharAction::Overwrite:
        setSelection(selStart, 1);
        insert(QString(c));
        return;
    case MaskCharAction::FillLiterals:
        setSelection(selStart, static_cast<int>(d.fillLength));
        insert(mask_.mid(selStart, static_cast<int>(d.fillLength)));
        typeChar(c); // the same key again, now at a digit place
        return;
    }
}

void CMaskEdit::deleteKey()
{
    const int len = static_cast<int>(text().size());
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int end = hasSelectedText() ? selectionEnd() : cursorPosition();
    if (MaskDeleteAllowed(static_cast<std::size_t>(len), static_cast<std::size_t>(start), static_cast<std::size_t>(end))) del();
}

void CMaskEdit::cutValidated()
{
    if (!hasSelectedText()) return;
    copy();
    deleteKey();
}

void CMaskEdit::pasteValidated()
{
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int length = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
    revalidating_ = true;
    paste();
    revalidating_ = false;
    const QString valid = GetValidText();
    if (valid != text()) {
        revalidating_ = true;
        setText(valid);
        revalidating_ = false;
        // The selection as it stood before the paste.
        if (length > 0) setSelection(start, length);
        else setCursorPosition(std::min(start, static_cast<int>(valid.size())));
    }
}

} // namespace dorvik

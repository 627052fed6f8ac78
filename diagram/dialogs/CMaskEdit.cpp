#include "diagram/dialogs/CMaskEdit.h"

#include "diagram/dialogs/MaskRules.h"
#include "platform/LineEditRule.h"

#include <QKeyEvent>

#include <algorithm>

namespace dorvik {

CMaskEdit::CMaskEdit(const QString& mask, QWidget* parent) : QLineEdit(parent), mask_(mask)
{
    // Every road in (a paste from the keys or the context menu, a drop, the program's
    // text) is filtered through the mask. A change the mask reshapes is one undo step of
    // the field's own, the caret where the change began, and the earlier steps stay.
    platform::SetEditRule(this, [this](const QString& held, const QString& offered, int cursor) -> platform::EditTaken {
        const QString valid = QString::fromStdString(MaskValidText(offered.toStdString(), mask_.toStdString()));
        if (valid == offered) return {offered, cursor, {}};
        int start = 0;
        while (start < cursor && start < held.size() && start < offered.size() && held[start] == offered[start]) ++start;
        return {valid, std::min(start, static_cast<int>(valid.size())), {}};
    });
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
    paste();   // through the mask by the field's rule
}

} // namespace dorvik

/*
 * Gives the simulation input dialogs one way to close and one way to find their texts. The Close
 * button calls reject, which leads to done, where the caller's open flag is cleared and deletion
 * is scheduled.
 */
#include "ladder/sim/SimDialogBase.h"

#include <QKeyEvent>
#include <QPushButton>

namespace selvan {

SimDialogBase::SimDialogBase(QWidget* parent, bool& shown, const platform::StringTable& strings, int templateId)
    : QDialog(parent, Qt::Tool), shown_(shown), strings_(strings), templateId_(templateId)
{
    setModal(false);
    setWindowTitle(Text(0));
}

QString SimDialogBase::Text(int n) const
{
    // Template 41 with n = 903 reads string 41903.
    return QString::fromStdString(strings_.text(templateId_ * 1000 + n));
}

QPushButton* SimDialogBase::MakeCloseButton()
{
    auto* close = new QPushButton(Text(SimDialogCloseResult), this);
    close->setObjectName(ControlName("Button", SimDialogCloseResult));
    // An auto-default button with the focus would be pressed by Return.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &SimDialogBase::reject);
    return close;
}

void SimDialogBase::done(int result)
{
    shown_ = false;
    QDialog::done(result);
    // Deletion waits for the event loop, so the click handler still running can return first.
    deleteLater();
}

void SimDialogBase::keyPressEvent(QKeyEvent* event)
{
    // OK does nothing: Return and Enter neither close the dialog nor press a button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace selvan

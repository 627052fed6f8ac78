/*
 * Turns a Message into a modal QMessageBox and the pressed button back into a MessageAnswer. The
 * texts come from the string table by number, and composeMessageText joins the body before the box
 * opens. The call returns only once the box is closed, and each message gets a box of its own.
 */
#include "platform/QtMessageSink.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {

MessageAnswer QtMessageSink::show(const Message& message)
{
    // Comes before exec(), which blocks until the box is closed, so the beep is not held back.
    if (message.beep) QApplication::beep();

    QMessageBox box(parent_);
    box.setWindowTitle(QString::fromStdString(strings_.text(message.captionId)));
    box.setText(QString::fromStdString(
        composeMessageText(strings_.text(message.textId), message, [this](int id) { return strings_.text(id); })));
    switch (message.icon) {
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (message.buttons) {
    case MessageButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MessageButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MessageButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // Must follow setStandardButtons: QMessageBox takes as its default only a button it already
    // holds.
    if (message.defaultAnswer) {
        switch (*message.defaultAnswer) {
        case MessageAnswer::Ok: box.setDefaultButton(QMessageBox::Ok); break;
        case MessageAnswer::Cancel: box.setDefaultButton(QMessageBox::Cancel); break;
        case MessageAnswer::Yes: box.setDefaultButton(QMessageBox::Yes); break;
        case MessageAnswer::No: box.setDefaultButton(QMessageBox::No); break;
        }
    }
    // An Ok-only box closed with Escape also ends as Ok, since a sole button serves as the escape
    // button too.
    switch (box.exec()) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    default: return MessageAnswer::Ok;
    }
}

} // namespace platform

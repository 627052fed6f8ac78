#pragma once
// What the four modeless simulation input dialogs share: a tool window over the editor
// that closes with result 2 (its Close button, Escape or the window's close box),
// clears its shown flag and deletes itself; Return does nothing. Controls are named
// after their ids ("Box101", "Edit114", "Button116", "Mark146") so that tests and the
// dialog's own code find them by id.
#include "platform/StringTable.h"

#include <QDialog>
#include <QString>

class QPushButton;

namespace selvan {

constexpr int SimDialogCloseResult = 2;

class SimDialogBase : public QDialog {
    Q_OBJECT
public:
    // `shown`: the open flag that the editor hub keeps for this dialog.
    SimDialogBase(QWidget* parent, bool& shown, const platform::StringTable& strings, int templateId);

    // Moves the dialog's frame to `topLeft` (global coordinates).
    void MoveTo(const QPoint& topLeft) { move(topLeft); }

    void done(int result) override;
    void reject() override { done(SimDialogCloseResult); }

    static QString ControlName(const char* kind, int id) { return QString::fromLatin1(kind) + QString::number(id); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The text of string templateId x 1000 + n.
    QString Text(int n) const;
    // The Close button (id 2).
    QPushButton* MakeCloseButton();

private:
    bool& shown_;
    const platform::StringTable& strings_;
    int templateId_;
};

} // namespace selvan

#pragma once
// One channel of the analog input dialogs: the value in volts with the digit cursor's
// mark under it, the digit cursor, down and up buttons, and (for A1..A4) the on and off
// boxes of the digital input behind the channel. The dialog owns the behaviour; the box
// reports the clicks and shows what it is told.
#include "ladder/sim/SimAnaInModel.h"

#include <QGroupBox>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace selvan {

struct AnalogChannelTexts {
    QString title, cursor, down, up, on, off;
};

class AnalogChannelBox : public QGroupBox {
    Q_OBJECT
public:
    AnalogChannelBox(const SimAnaInControls& ids, bool withBoxes, const AnalogChannelTexts& texts, QWidget* parent);

    void ShowValue(const QString& value, const QString& mark);
    void ShowState(bool on);
    // Enables or disables every control of the channel.
    void SetPresent(bool present);

signals:
    void CursorClicked();
    void DownClicked();
    void UpClicked();
    void OnClicked();
    void OffClicked();

private:
    QLineEdit* edit_;
    QLabel* mark_;
    QPushButton* cursor_;
    QPushButton* down_;
    QPushButton* up_;
    QCheckBox* on_ = nullptr;
    QCheckBox* off_ = nullptr;
};

} // namespace selvan

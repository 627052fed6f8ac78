#pragma once
// Makers of the coil dialog's widgets: each gets the object name "c<id>", is entered
// into a control map under its identifier and reports the user's actions through the
// given callback.
#include <QString>

#include <functional>
#include <map>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace selvan {

using ControlMap = std::map<int, QWidget*>;

QLabel* MakeLabel(ControlMap& controls, int id, QWidget* parent);
// `activated` runs for every choice the user makes in the list.
QComboBox* MakeCombo(ControlMap& controls, int id, QWidget* parent, std::function<void(int)> activated);
// `edited` runs for every text the user types; the edit is `chars` characters wide.
QLineEdit* MakeEdit(ControlMap& controls, int id, QWidget* parent, std::function<void(const QString&)> edited,
                    int chars = 6);
// A read-only edit that shows a live value.
QLineEdit* MakeDisplay(ControlMap& controls, int id, QWidget* parent);
QGroupBox* MakeGroup(ControlMap& controls, int id, QWidget* parent);
// A caption that is no control of the model, bold like every column caption.
QLabel* MakeCaption(const QString& text, QWidget* parent);
// Makes a label a column caption (bold).
QLabel* AsColumnCaption(QLabel* label);

} // namespace selvan

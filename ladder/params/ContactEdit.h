#pragma once
// ContactEdit: the modal dialog of one contact cell, a view over ContactEditModel.
#include "ladder/params/ContactEditModel.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QRadioButton;
class QTabBar;

namespace platform {
class StringTable;
}

namespace selvan {

class ContactEdit : public QDialog {
    Q_OBJECT
public:
    ContactEdit(int modelCode, int tab, int number, bool normallyClosed, const platform::StringTable& strings,
                platform::MessageSink& messages, QWidget* parent = nullptr);

    ContactEditModel& model() { return model_; }
    // The widget of a control identifier (101 tabs, 102/103 radios, 105 number, 106, 107).
    QWidget* control(int id) const;

    // OK: closes with Accepted only when the model accepts.
    void accept() override;

private:
    void Sync();

    ContactEditModel model_;
    QTabBar* tabs_;
    QComboBox* number_;
    QLabel* letter_;
    QLabel* hint_;
    QRadioButton* open_;
    QRadioButton* closed_;
};

} // namespace selvan

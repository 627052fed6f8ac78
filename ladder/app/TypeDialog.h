#pragma once
// TypeDialog: the relay model for which the program is written, with its description,
// and the number of remote I/O units (the sixth device option).
#include "ladder/app/TypeChoice.h"

#include <QDialog>

class QComboBox;
class QLabel;

namespace platform {
class StringTable;
}

namespace selvan {

class TypeDialog : public QDialog {
    Q_OBJECT
public:
    // Control ids of the dialog's template, used as object names.
    static constexpr int ModelListId = 101;
    static constexpr int DescriptionId = 104;
    static constexpr int OptionListId = 110;

    TypeDialog(ProgramTables& tables, PanelState& panel, const platform::StringTable& strings,
               QWidget* parent = nullptr);

    const TypeChoice& choice() const { return choice_; }
    QComboBox* modelList() const { return models_; }
    QComboBox* optionList() const { return options_; }
    QLabel* description() const { return description_; }

    // OK: stores the choice in the program tables and closes with 1 (Accepted).
    void CmOk();
    // Cancel: closes with 2 (Rejected); nothing is stored.
    void CmCancel();

private:
    void SetupWindow();
    void EvModelChange(int row);
    void EvOptionChange(int row);
    void ShowDescription();

    ProgramTables& tables_;
    PanelState& panel_;
    const platform::StringTable& strings_;
    TypeChoice choice_;
    QComboBox* models_;
    QComboBox* options_;
    QLabel* description_;
};

} // namespace selvan

#pragma once
// The digital input dialog: an on box and an off box for each input I1..IC, marker
// M1..MF and expansion input X1..XC. A click switches the operand in the run-time
// tables (SimInModel); ShowStates follows the states the scan or the monitor wrote.
#include "ladder/sim/SimDialogBase.h"
#include "ladder/sim/SimInModel.h"

#include <array>

class QCheckBox;

namespace selvan {

class SimInDialog : public SimDialogBase {
    Q_OBJECT
public:
    static constexpr int TemplateId = 40;

    SimInDialog(QWidget* parent, ProgramTables& tables, RunTimeTables& run, const platform::StringTable& strings);

    // Disables the inputs the model lacks, shows every state and clears the change flags.
    void SetupWindow();
    // Sets every on/off pair from ElementStateTable.
    void ShowStates();

    // The box with control id `id` (null for an id the dialog does not have).
    QCheckBox* Box(int id) const;

private:
    void Click(int operand, bool on);
    void ShowState(int operand);

    SimInModel model_;
    std::array<QCheckBox*, SimInOperandCount> onBoxes_{};
    std::array<QCheckBox*, SimInOperandCount> offBoxes_{};
};

} // namespace selvan

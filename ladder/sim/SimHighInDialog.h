#pragma once
// The high-speed input dialog: for each of the two high-speed inputs the value it adds
// per edge to a counter in mode 7 or 8, an entry with a Set button, and on and off
// boxes that unlock or lock the entry (SimHighInModel).
#include "ladder/sim/SimDialogBase.h"
#include "ladder/sim/SimHighInModel.h"

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace selvan {

class SimHighInDialog : public SimDialogBase {
    Q_OBJECT
public:
    static constexpr int TemplateId = 45;

    SimHighInDialog(QWidget* parent, ProgramTables& tables, const platform::StringTable& strings);

    // Shows both values; both inputs take entries (on boxes checked and disabled).
    void SetupWindow();

    struct Controls {
        QLineEdit* shown = nullptr;
        QLineEdit* entry = nullptr;
        QPushButton* set = nullptr;
        QCheckBox* on = nullptr;
        QCheckBox* off = nullptr;
    };
    const Controls& Input(int input) const { return controls_[static_cast<std::size_t>(input)]; }

private:
    void Set(int input);
    void On(int input);
    void Off(int input);
    void Show(int input);

    SimHighInModel model_;
    std::array<Controls, HighSpeedInputCount> controls_{};
};

} // namespace selvan

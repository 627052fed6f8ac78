#pragma once
// The analog input dialogs: A1..A4 with the digital inputs I9..IC behind them
// (SimAnaInDialog), and the expansion inputs A5..A8 (SimExtAnaInDialog). Two columns
// of channels, A1 and A2 on the left; the left column only on models without four
// analog inputs.
#include "ladder/sim/AnalogChannelBox.h"
#include "ladder/sim/SimDialogBase.h"
#include "ladder/sim/SimExtAnaInModel.h"

#include <array>

namespace selvan {

class SimAnaInDialog : public SimDialogBase {
    Q_OBJECT
public:
    static constexpr int TemplateId = 41;

    SimAnaInDialog(QWidget* parent, ProgramTables& tables, RunTimeTables& run, const platform::StringTable& strings);

    // Cursors on the volts digit, the values, the inputs at 9.80 V or more on, and the
    // channels the model lacks disabled ("------").
    void SetupWindow();
    // Sets the on/off pairs of the model's analog inputs from ElementStateTable; the
    // shown voltages stay as they are.
    void ShowValues();

    AnalogChannelBox* Channel(int channel) const { return boxes_[static_cast<std::size_t>(channel)]; }

private:
    void Show(int channel);

    SimAnaInModel model_;
    std::array<AnalogChannelBox*, AnalogChannelCount> boxes_{};
};

class SimExtAnaInDialog : public SimDialogBase {
    Q_OBJECT
public:
    static constexpr int TemplateId = 47;

    SimExtAnaInDialog(QWidget* parent, ProgramTables& tables, const platform::StringTable& strings);

    void SetupWindow();

    AnalogChannelBox* Channel(int channel) const { return boxes_[static_cast<std::size_t>(channel)]; }

private:
    void Show(int channel);

    SimExtAnaInModel model_;
    std::array<AnalogChannelBox*, AnalogChannelCount> boxes_{};
};

} // namespace selvan

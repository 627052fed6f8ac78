#pragma once
// AngDispDialog: the gain and offset with which text screens show the analog inputs
// A1..A4 (the "A%X Current" fields). Works on a copy of the scaling records; OK writes
// them and marks the program modified.
#include "ladder/params/AnalogScaling.h"

#include <QDialog>

#include <array>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class StringTable;
}

namespace selvan {

class AngDispDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int TemplateId = 44;
    // Control ids, also the widgets' object names ("Control<id>").
    static constexpr int FirstChannelId = 102;   // 102..105: channels 1..4
    static constexpr int GainEditId = 107;
    static constexpr int OffsetEditId = 109;

    AngDispDialog(ProgramTables& tables, const platform::StringTable& strings, QWidget* parent = nullptr);

    const AngDispModel& model() const { return model_; }
    QRadioButton* channelButton(int channel) const;   // 1..4
    QLineEdit* gainEdit() const { return gain_; }
    QLineEdit* offsetEdit() const { return offset_; }
    QPushButton* okButton() const { return okButton_; }

    // A channel button: keeps the shown channel's edits and shows channel `channel`.
    void CmChannel(int channel);
    // OK: keeps the shown channel's edits, writes every scaling record, sets Modified,
    // closes with 1.
    void CmOk();

private:
    void SetupWindow();
    ScalingTexts edits() const;
    void showTexts(const ScalingTexts& texts);
    void LoadChannel();

    ProgramTables& tables_;
    const platform::StringTable& strings_;
    AngDispModel model_;
    std::array<QRadioButton*, AnalogScalingChannels> channels_{};
    QLineEdit* gain_ = nullptr;
    QLineEdit* offset_ = nullptr;
    QPushButton* okButton_ = nullptr;
};

} // namespace selvan

#pragma once
// The parameter dialogs of the blocks, thin windows over the dialog data of
// BlockEditing.h and the rules of BlockDialogModels.h. Every control carries its
// control number as object name ("1002" the label list, "1093" a comment, ...); the OK
// and Cancel buttons are "1" and "2".
#include "diagram/dialogs/BlockEditing.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

#include <QDateTime>
#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QButtonGroup;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace dorvik {

class CMaskEdit;
class CMirelPCDoc;

// Texts of the dialogs' captions and fields.
inline constexpr int StrBlockDialogTitle = 40111;
inline constexpr int StrTextInputTitle = 40117;
inline constexpr int StrFieldLabel = 40120;

// What the dialogs share: the texts, the message sink, the OK and Cancel buttons and
// a form of captioned rows.
class BlockDialogBase : public QDialog {
    Q_OBJECT
public:
    BlockDialogBase(const platform::StringTable& strings, platform::MessageSink& messages, QWidget* parent);

protected:
    QString Text(int number) const;
    QComboBox* AddCombo(int id, int caption);
    CMaskEdit* AddMaskEdit(int id, int caption, const QString& mask);
    QLineEdit* AddEdit(int id, int caption);
    QLabel* AddText(int id, int caption = 0);
    void AddRow(int caption, QWidget* field);
    void AddRow(QWidget* captionWidget, QWidget* field);
    void FinishLayout();
    void Refuse(int message, std::vector<std::string> args = {});
    // Fills a label list; the selection is the choice's.
    static void FillLabels(QComboBox* combo, const LabelChoice& labels, bool enabled);

    const platform::StringTable& strings_;
    platform::MessageSink& messages_;
    QFormLayout* form_;
};

// The inputs, outputs, expansion inputs and outputs, markers, N markers, analog inputs
// and high-speed inputs: a label from the free names, a comment and, for analog and
// high-speed inputs, a value.
class OperandBlockDialog : public BlockDialogBase {
    Q_OBJECT
public:
    OperandBlockDialog(OperandDlgData& data, const platform::StringTable& strings, platform::MessageSink& messages,
                       QWidget* parent = nullptr);
    void accept() override;

private:
    OperandDlgData& d_;
    QComboBox* label_;
    CMaskEdit* value_ = nullptr;
    QLineEdit* comment_;
};

class TextDisplayBlockDialog : public BlockDialogBase {
    Q_OBJECT
public:
    TextDisplayBlockDialog(HmiDlgData& data, const platform::StringTable& strings, platform::MessageSink& messages,
                           QWidget* parent = nullptr);
    void accept() override;

private:
    void OnOptionChanged(int index);
    HmiDlgData& d_;
    QComboBox* label_;
    QComboBox* option_;
    QLabel* optionText_;
    QLineEdit* comment_;
};

class LinkBlockDialog : public BlockDialogBase {
    Q_OBJECT
public:
    LinkBlockDialog(LinkDlgData& data, const CModelInfo& model, const platform::StringTable& strings,
                    platform::MessageSink& messages, QWidget* parent = nullptr);
    void accept() override;

private:
    void Refresh();
    LinkDlgData& d_;
    const CModelInfo& model_;
    QComboBox* kind_;
    QComboBox* label_;
    QComboBox* group_;
    QLineEdit* comment_;
    QRadioButton* own_;
    QRadioButton* chosen_;
    QLineEdit* first_;
    QLineEdit* count_;
    bool refreshing_ = false;
};

class ShiftBlockDialog : public BlockDialogBase {
    Q_OBJECT
public:
    ShiftBlockDialog(ShiftDlgData& data, const platform::StringTable& strings, platform::MessageSink& messages,
                     QWidget* parent = nullptr);
    void accept() override;

private:
    ShiftDlgData& d_;
    QComboBox* label_;
    QLineEdit* steps_;
    QRadioButton* outputsQ_;
    QRadioButton* outputsY_;
    QLineEdit* comment_;
};

class PlainBlockDialog : public BlockDialogBase {
    Q_OBJECT
public:
    PlainBlockDialog(PlainDlgData& data, const platform::StringTable& strings, platform::MessageSink& messages,
                     QWidget* parent = nullptr);
    void accept() override;

private:
    PlainDlgData& d_;
    QLineEdit* comment_;
};

class PwmBlockDialog : public BlockDialogBase {
    Q_OBJECT
public:
    PwmBlockDialog(PwmDlgData& data, const platform::StringTable& strings, platform::MessageSink& messages,
                   QWidget* parent = nullptr);
    void accept() override;

private:
    PwmDlgData& d_;
    QComboBox* label_;
    std::array<CMaskEdit*, 8> widths_{};
    std::array<CMaskEdit*, 8> periods_{};
    QLineEdit* comment_;
};

class TimerBlockDialog : public BlockDialogBase {
    Q_OBJECT
public:
    TimerBlockDialog(TimerDlgData& data, const platform::StringTable& strings, platform::MessageSink& messages,
                     QWidget* parent = nullptr);
    void accept() override;

private:
    void OnModeChanged(int mode);
    void OnTimeBaseChanged(int which, int base);
    TimerDlgData& d_;
    std::array<int, 2> workBase_{};
    std::array<double, 2> workPreset_{};
    // The current values as shown, in the format of their time base; a text left as
    // shown gives back the block's own value unrounded.
    std::array<QString, 2> shownCurrent_{};
    QComboBox* mode_;
    std::array<QComboBox*, 2> base_{};
    std::array<CMaskEdit*, 2> preset_{};
    std::array<QLineEdit*, 2> current_{};
    std::array<QLabel*, 4> units_{};
    std::array<QLabel*, 2> secondCaptions_{};
    QLabel* description_;
    QLineEdit* comment_;
    bool writing_ = false;
};

class CounterBlockDialog : public BlockDialogBase {
    Q_OBJECT
public:
    CounterBlockDialog(CounterDlgData& data, const platform::StringTable& strings, platform::MessageSink& messages,
                       QWidget* parent = nullptr);
    void accept() override;

private:
    void OnModeChanged(int index);
    void ReadControls();
    CounterDlgData& d_;
    int previousMode_ = 0;
    QComboBox* mode_;
    CMaskEdit* preset_;
    CMaskEdit* gate_;
    CMaskEdit* upper_;
    CMaskEdit* lower_;
    QLineEdit* count_;
    QLabel* description_;
    QLineEdit* comment_;
    std::array<QLabel*, 3> presetCaptions_{};
    bool opened_ = false;
};

class ClockBlockDialog : public BlockDialogBase {
    Q_OBJECT
public:
    // `now` gives the time shown beside the fields.
    ClockBlockDialog(RtcDlgData& data, std::function<QDateTime()> now, const platform::StringTable& strings,
                     platform::MessageSink& messages, QWidget* parent = nullptr);
    void accept() override;

private:
    void OnModeChanged(int mode);
    void ReadControls();
    void WriteControls();
    RtcDlgData& d_;
    std::function<QDateTime()> now_;
    QComboBox* mode_;
    QComboBox* dayFrom_;
    QComboBox* dayTo_;
    std::array<CMaskEdit*, 4> times_{};  // on hour, on minute, off hour, off minute
    std::array<CMaskEdit*, 6> dates_{};  // on year, month, day, off year, month, day
    std::array<QLabel*, 2> separators_{};
    std::array<QLabel*, 2> captions_{};
    QLabel* nowText_;
    QLabel* description_;
    QLineEdit* comment_;
    bool changing_ = false;
};

class ComparatorBlockDialog : public BlockDialogBase {
    Q_OBJECT
public:
    ComparatorBlockDialog(ComparatorDlgData& data, const platform::StringTable& strings,
                          platform::MessageSink& messages, QWidget* parent = nullptr);
    void accept() override;

private:
    void OnModeChanged(int mode);
    ComparatorDlgData& d_;
    QComboBox* mode_;
    CMaskEdit* reference_;
    CMaskEdit* param_;
    QLineEdit* current1_;
    QLineEdit* current2_;
    QLabel* current2Caption_;
    QLabel* description_;
    QLineEdit* comment_;
};

// The one-line text entry the editor opens where a text comment is typed.
class TextInputDialog : public QDialog {
    Q_OBJECT
public:
    TextInputDialog(const QString& text, const platform::StringTable& strings, QWidget* parent = nullptr);
    void SetPosition(const QPoint& screenPoint) { position_ = screenPoint; }
    QString Text() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* edit_;
    std::optional<QPoint> position_;
};

// Runs the dialogs above modally.
class QtBlockDialogRunner : public BlockDialogRunner {
public:
    QtBlockDialogRunner(const CModelInfo& model, const platform::StringTable& strings,
                        platform::MessageSink& messages, QWidget* parent, std::function<QDateTime()> now = {});
    bool RunOperand(OperandDlgData& data) override;
    bool RunHmi(HmiDlgData& data) override;
    bool RunPwm(PwmDlgData& data) override;
    bool RunShift(ShiftDlgData& data) override;
    bool RunLink(LinkDlgData& data) override;
    bool RunPlain(PlainDlgData& data) override;
    bool RunTimer(TimerDlgData& data) override;
    bool RunCounter(CounterDlgData& data) override;
    bool RunRtc(RtcDlgData& data) override;
    bool RunComparator(ComparatorDlgData& data) override;

private:
    template <class Dialog, class Data, class... Extra>
    bool Run(Data& d, Extra&... extra);

    const CModelInfo& model_;
    const platform::StringTable& strings_;
    platform::MessageSink& messages_;
    QWidget* parent_;
    std::function<QDateTime()> now_;
};

// What the view tells the block editing about itself.
struct BlockEditState {
    bool simulating = false;
    bool monitoring = false;
    BlockRunWords* run = nullptr; // the current values and counts; none: at rest
};

// The view's double click and the block list open a block's dialog here. The edit is
// applied to the document's diagram; unless nothing was opened (a split block, no such
// block) or a timer found no free timer, it ends with an undo step and the modified
// mark, and true is returned: the caller repaints. `pins` are the link operations to
// use (the diagram's own when null); `runner` the dialogs (the windows above when null).
bool OpenBlockDialog(CMirelPCDoc& doc, int blockIndex, QWidget* parent, const platform::StringTable& strings,
                     platform::MessageSink& messages, BlockEditState state = {}, BlockPinOps* pins = nullptr,
                     BlockDialogRunner* runner = nullptr);

} // namespace dorvik

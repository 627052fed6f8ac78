#pragma once
// The simulation panels as modeless windows beside the diagram: thin widgets over the
// panel models, which carry every rule. Each panel calls `changed` after it changed the
// simulated state, so that its owner repaints the view and refreshes the other panels.
#include "diagram/sim/SimPanelModels.h"
#include "platform/StringTable.h"

#include <QDialog>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;

namespace dorvik {

// The panel windows never close by Enter or Esc; only their command closes them.
class SimPanelBase : public QDialog {
    Q_OBJECT
public:
    SimPanelBase(const platform::StringTable& strings, int titleString, QWidget* parent);
    std::function<void()> changed;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QString Text(int number) const;
    const platform::StringTable& strings_;
};

// The digital inputs, expansion inputs, markers and N markers as buttons, the outputs
// and expansion outputs as lamps.
class SimIoPanel final : public SimPanelBase {
    Q_OBJECT
public:
    SimIoPanel(DiagramSimulation& sim, int modelCode, const platform::StringTable& strings, QWidget* parent);
    SimIoPanelModel& Model() { return model_; }
    // Every button and lamp from the simulated state.
    void Refresh();
    QPushButton* InputButton(int n) const { return inputs_[static_cast<std::size_t>(n - 1)]; }
    QPushButton* XButton(int n) const { return xs_[static_cast<std::size_t>(n - 1)]; }
    QPushButton* MarkerButton(int n) const { return markers_[static_cast<std::size_t>(n - 1)]; }
    QPushButton* NMarkerButton(int n) const { return nmarkers_[static_cast<std::size_t>(n - 1)]; }
    QLabel* OutputLamp(int n) const { return outputs_[static_cast<std::size_t>(n - 1)]; }
    QLabel* YLamp(int n) const { return youts_[static_cast<std::size_t>(n - 1)]; }

private:
    DiagramSimulation& sim_;
    SimIoPanelModel model_;
    std::array<QPushButton*, 12> inputs_{};
    std::array<QPushButton*, 12> xs_{};
    std::array<QPushButton*, 15> markers_{};
    std::array<QPushButton*, 15> nmarkers_{};
    std::array<QLabel*, 8> outputs_{};
    std::array<QLabel*, 12> youts_{};
};

// One analog channel's controls: the value edit, the slider and the spin box.
struct AnalogChannelControls {
    QLineEdit* edit = nullptr;
    QSlider* slider = nullptr;
    QSpinBox* spin = nullptr;
    QPushButton* on = nullptr;
    QPushButton* off = nullptr;
};

// The analog inputs 1..4 of the base unit with their on and off indicators.
class AnalogSliderPanel final : public SimPanelBase {
    Q_OBJECT
public:
    AnalogSliderPanel(DiagramSimulation& sim, int modelCode, const platform::StringTable& strings, QWidget* parent);
    AnalogSliderModel& Model() { return model_; }
    const AnalogChannelControls& Channel(int k) const { return channels_[static_cast<std::size_t>(k)]; }

private:
    void Show(int k);
    AnalogSliderModel model_;
    std::array<AnalogChannelControls, 4> channels_{};
    bool showing_ = false;
};

// The analog inputs 5..8.
class AnalogPanel final : public SimPanelBase {
    Q_OBJECT
public:
    AnalogPanel(DiagramSimulation& sim, const platform::StringTable& strings, QWidget* parent);
    const AnalogChannelControls& Channel(int k) const { return channels_[static_cast<std::size_t>(k)]; }

private:
    void Show(int k, float value);
    AnalogPanelModel model_;
    std::array<AnalogChannelControls, 4> channels_{};
    bool showing_ = false;
};

// The frequencies of the two high-speed inputs.
class HsFreqPanel final : public SimPanelBase {
    Q_OBJECT
public:
    HsFreqPanel(DiagramSimulation& sim, const platform::StringTable& strings, QWidget* parent);
    QSpinBox* Field(int i) const { return fields_[static_cast<std::size_t>(i)]; }
    void Apply();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    HsFreqPanelModel model_;
    std::array<QSpinBox*, 2> fields_{};
    QPushButton* apply_ = nullptr;
};

// The 64 link bits.
class LinkBitPanel final : public SimPanelBase {
    Q_OBJECT
public:
    LinkBitPanel(DiagramSimulation& sim, const platform::StringTable& strings, QWidget* parent);
    void Refresh();
    QPushButton* BitButton(int bit) const { return bits_[static_cast<std::size_t>(bit - 1)]; }

private:
    LinkBitPanelModel model_;
    std::array<QPushButton*, 64> bits_{};
};

// The frequency of one high-speed input block, opened by a click on the block.
class InputValueDialog final : public SimPanelBase {
    Q_OBJECT
public:
    InputValueDialog(DiagramSimulation& sim, int blockIndex, int frequency, const platform::StringTable& strings,
                     QWidget* parent);
    QLineEdit* Edit() const { return edit_; }
    QSlider* Slider() const { return slider_; }

private:
    void ShowPosition();
    InputValueModel model_;
    QLineEdit* edit_ = nullptr;
    QSlider* slider_ = nullptr;
    QSpinBox* spin_ = nullptr;
    bool showing_ = false;
};

} // namespace dorvik

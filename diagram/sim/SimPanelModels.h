#pragma once
// What the simulation panels do, without their windows: the I/O panel's buttons, the
// two analog panels, the frequency panel, the link-bit panel and the high-speed input
// value dialog, and when each panel's command is enabled. Each change goes into the
// simulated state and into the block with the same label, marked as set by the user.
#include "diagram/sim/DiagramSimulation.h"

#include <array>
#include <functional>
#include <string>

namespace dorvik {

// Model code bits the panels look at.
inline constexpr int ModelNoBaseAnalog = 0x08;
inline constexpr int ModelWidePanel = 0x10;

// The state a panel command's enable rule reads: the diagram's model code and the
// window's modes.
struct SimPanelContext {
    int modelCode = 0;
    DiagramModes modes;
};

bool CanToggleSimulation(const SimPanelContext& c);
bool CanOpenIoPanel(const SimPanelContext& c);
bool CanOpenAnalogPanel(const SimPanelContext& c);
bool CanOpenAnalogSliders(const SimPanelContext& c);
bool CanOpenHsFreqPanel(const SimPanelContext& c);
bool CanOpenLinkPanel(const SimPanelContext& c);

// Sets the state of the block with a label as a panel does: the previous value takes the
// old one and the user-set flag is raised. A held block is left alone unless `evenHeld`.
// False when no block has the label.
bool SetBlockFromPanel(DiagramSimulation& sim, const std::string& label, int state, bool evenHeld = false);

// The analog inputs 1..4 of the base unit and their digital twins I09..I0C.
class AnalogSliderModel {
public:
    explicit AnalogSliderModel(DiagramSimulation& sim) : sim_(sim) {}

    enum class SliderAction { PageDown, PageUp, Track, Other };

    void EditChange(int k, float value);
    void Slider(int k, SliderAction action, int position);
    void SpinEnd(int k, int position);
    void OnButton(int k);
    void OffButton(int k);
    void SetChannelValue(int k, float value);
    void UpdateDigitalState(int k, int hundredths);
    // Loads every channel from the simulated state (opening or showing again).
    void LoadFromState();

    float Value(int k) const { return value_[Index(k)]; }
    int State(int k) const { return state_[Index(k)]; }
    void SetState(int k, int state) { state_[Index(k)] = state; }
    // Called after every commit: the I/O panel refreshes, the view repaints.
    std::function<void()> onCommitted;
    // Called when a channel's shown value changes (edit, slider, spin, indicators).
    std::function<void(int)> onShown;

private:
    static std::size_t Index(int k) { return static_cast<std::size_t>(k < 0 ? 0 : k > 3 ? 3 : k); }
    void Commit(int k);

    DiagramSimulation& sim_;
    std::array<float, 4> value_{};
    std::array<int, 4> state_{};
};

// The digital I/O panel: inputs, expansion inputs, markers and N markers.
class SimIoPanelModel {
public:
    SimIoPanelModel(DiagramSimulation& sim, int modelCode) : sim_(sim), modelCode_(modelCode) {}

    void ClickInput(int n);   // I1..IC
    void ClickX(int n);       // X1..XC
    void ClickMarker(int n);  // M1..MF
    void ClickNMarker(int n); // N1..NF
    // A click on an input or expansion-input block of the diagram while simulating:
    // the same as its button. False for any other block.
    bool ClickBlock(const std::string& label);
    // Whether input n exists on the model (buttons of missing inputs do nothing).
    bool InputExists(int n) const;

    // The analog slider panel while its window exists.
    AnalogSliderModel* m_pSliders = nullptr;
    // While monitoring, a marker is also forced on the relay: (label, state).
    std::function<void(const std::string&, int)> forceBit;

private:
    void ToggleMarker(int kind, const char* prefix, int n);

    DiagramSimulation& sim_;
    int modelCode_;
};

// The analog inputs 5..8.
class AnalogPanelModel {
public:
    explicit AnalogPanelModel(DiagramSimulation& sim) : sim_(sim) {}
    enum class SliderAction { PageDown, PageUp, Track, Other };
    void EditChange(int k, float value);
    // The value a slider notification leads to (shown, then the edit change follows).
    float SliderValue(int k, SliderAction action, int position) const;
    float Value(int k) const;
    static int Position(float value) { return static_cast<int>(value * 100.0f + 0.0001f); }

private:
    DiagramSimulation& sim_;
};

// The frequencies of the two high-speed inputs.
class HsFreqPanelModel {
public:
    explicit HsFreqPanelModel(DiagramSimulation& sim) : sim_(sim) {}
    static constexpr int MinFrequency = 1;
    static constexpr int MaxFrequency = 1000;
    // False (nothing changed) when a value lies outside 1..1000.
    bool Apply(int input1, int input2);

private:
    DiagramSimulation& sim_;
};

// The 64 link bits.
class LinkBitPanelModel {
public:
    explicit LinkBitPanelModel(DiagramSimulation& sim) : sim_(sim) {}
    // Toggles a bit; nothing while monitoring. False when nothing changed.
    bool Toggle(int bit);
    int Bit(int bit) const { return sim_.m_linkBits.Get(bit); }

private:
    DiagramSimulation& sim_;
};

// The value dialog of one high-speed input block (0..1000 Hz).
class InputValueModel {
public:
    InputValueModel(DiagramSimulation& sim, int blockIndex, int frequency);
    enum class SliderAction { PageDown, PageUp, Track, Other };
    void SetupRange();
    void Slider(SliderAction action, int position);
    void SpinEnd(int position);
    // The edit's text changed; a number above 1000 is cut to its first three digits.
    // Returns the text the edit is to show.
    std::string EditChange(const std::string& text);
    // What the edit shows of a typed text: above 1000 its first three digits.
    static std::string ShownText(const std::string& text);
    int Position() const { return position_; }
    // The text the edit shows for the position.
    std::string EditText() const;

private:
    void UpdateBlock();
    DiagramSimulation& sim_;
    int block_;
    float value_;
    int position_ = 0;
};

} // namespace dorvik

#pragma once
// The run-time words of one block, one pin and one wire: what a simulation scan or the
// monitoring of a running relay computes and what the drawing shows. None of them
// belongs to the diagram: they live in the run-time table of the simulation
// (diagram/sim/RunState.h), apart from the blocks, pins and wires, so that a file, an
// undo snapshot or the clipboard never holds them. The plain records are defined here,
// below the simulation, so that the block texts and the dialogs can be handed them.
#include <string>

namespace dorvik {

class CItemBase;

// The simulation words of a block, and the run-time words of the timers, counters and
// comparators: their current values (which the monitor also reads from the relay and
// the dialogs and the panel may set), working presets, counting flags and tick counts.
struct BlockRunState {
    int m_nPrevValue = 0; // output value of the previous scan
    int m_nValue = 0;     // current output value; nonzero selects the energised picture
    int m_bEvaluated = 0; // evaluated in this scan
    int m_bHeld = 0;      // held in this scan (set by the panels, shift registers, links)

    // A timer's elapsed times, a comparator's input values Ax and Ay.
    float m_fCurrent1 = 0.0f;
    float m_fCurrent2 = 0.0f;
    // Timer.
    float m_fRunPreset1 = 0.0f;
    float m_fRunPreset2 = 0.0f;
    int m_bCounting1 = 0;
    int m_bCounting2 = 0;
    int m_nTicks1 = 0; // tenths of a second
    int m_nTicks2 = 0;
    // Counter.
    int m_nCount = 0;
    int m_nRunPreset = 0;
    float m_fRunFixedTime = 0.0f;
    int m_nRunLower = 0;
    int m_nRunUpper = 0;
    float m_fCurFixedTime = 0.0f; // elapsed gate time of mode 7
    int m_bFirstScan = 1;
    // Comparator.
    float m_fRunReference = 0.0f;

    // An input's, expansion input's, marker's or N marker's state was set by hand for
    // the next scan, which keeps it and its previous value.
    int m_bUserSet = 0;
    // The working copies the scan takes of the parameters before evaluating: an analog
    // input's volts, a high-speed input's frequency, a PWM's setting, a shift register's
    // outputs, a clock switch's on and off times and dates.
    float m_fWorkValue = 0.0f;
    int m_nFrequencyCopy = 0;
    int m_nPrevSetting = 0;
    int m_nWorkSetting = 0;
    int m_nWorkOutputKind = 0;
    int m_nWorkOutputs = 0;
    int m_nWorkDayFrom = 0;
    int m_nWorkDayTo = 0;
    int m_nWorkOnHour = 0;
    int m_nWorkOnMinute = 0;
    int m_nWorkOffHour = 0;
    int m_nWorkOffMinute = 0;
    std::string m_strWorkOnYear;
    int m_nWorkOnMonth = 0;
    int m_nWorkOnDay = 0;
    std::string m_strWorkOffYear;
    int m_nWorkOffMonth = 0;
    int m_nWorkOffDay = 0;

    bool operator==(const BlockRunState&) const = default;
};

// The edge memory of an input pin.
struct PinRunState {
    int m_nInput = 0;     // value seen at the pin in the current scan
    int m_nPrevInput = 0; // value of the previous scan

    bool operator==(const PinRunState&) const = default;
};

// Whether a wire carries a 1.
struct WireRunState {
    int m_nValue = 0;

    bool operator==(const WireRunState&) const = default;
};

// Where the layers below the simulation find a block's run-time words: the simulation's
// table (DiagramRunState) is one.
class BlockRunWords {
public:
    virtual BlockRunState& Of(const CItemBase& block) = 0;

protected:
    ~BlockRunWords() = default;
};

// The run-time words of one block that is not in the diagram yet: what its placement
// dialog sets (a timer's current values, a counter's count) waits here until the block
// is placed with its label, by which the run-time table keys it.
class NewBlockRunWords final : public BlockRunWords {
public:
    BlockRunState& Of(const CItemBase& /*block*/) override { return words; }
    BlockRunState words;
};

// Whose values the table holds: the simulation's, or a monitored relay's (both 0: the
// values are at rest and the blocks show their normal pictures).
struct RunModes {
    int m_bSimulating = 0;
    int m_bMonitoring = 0;
    bool Running() const { return m_bSimulating != 0 || m_bMonitoring != 0; }
};

} // namespace dorvik

#pragma once
// What the analog input dialog shows and does: the simulated analog inputs A1..A4,
// which are also the digital inputs I9..IC. Stepping a value to 9.80 V or more turns
// the input on, to 4.90 V or less off; in between the input keeps its state (the
// tick applies the same rule while the simulation runs).
#include "ladder/sim/AnalogChannels.h"
#include "ladder/sim/AnalogDerivedInputs.h"
#include "ladder/sim/RunTimeTables.h"

#include <string>

namespace selvan {

// Control ids of one channel of the analog input dialog.
struct SimAnaInControls {
    int edit, onBox, offBox, cursorButton, downButton, upButton, cursorMark;
};
// A1, A2, A3, A4 (the same ids serve the expansion dialog's A5..A8, without the boxes).
inline constexpr std::array<SimAnaInControls, AnalogChannelCount> SimAnaInControlIds = {{
    {114, 142, 143, 116, 117, 118, 146},
    {115, 144, 145, 120, 121, 122, 147},
    {102, 108, 107, 104, 105, 106, 103},
    {110, 126, 125, 112, 123, 124, 111},
}};

class SimAnaInModel {
public:
    SimAnaInModel(ProgramTables& tables, RunTimeTables& run);

    // The set-up of a new dialog: every cursor on the volts digit; on a model with
    // analog inputs a present channel at 9.80 V or more turns its input on.
    void SetUp();

    // A1 and A2 exist on the analog models, A3 and A4 on the four-input ones; an
    // absent channel shows "------" and all its controls are disabled.
    bool Present(int channel) const;
    // Only A1 and A2 have room in the dialog (every model without four analog inputs).
    bool TwoChannelLayout() const;

    std::string ValueText(int channel) const;
    std::string CursorMark(int channel) const { return channels_.CursorMark(channel); }
    int Value(int channel) const { return channels_.Value(channel); }
    // The state of the channel's digital input I9 + channel.
    bool State(int channel) const;

    // The channel's buttons and boxes; each does nothing on an absent channel.
    void StepCursor(int channel);
    void Down(int channel);
    void Up(int channel);
    void On(int channel);    // 9.80 V, input on
    void Off(int channel);   // 4.90 V, input off

private:
    void SetState(int channel, bool on);

    ProgramTables& t_;
    RunTimeTables& run_;
    AnalogChannels channels_;
};

} // namespace selvan

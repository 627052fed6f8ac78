#pragma once
// What the expansion analog input dialog shows and does: A5..A8 with the same digit
// cursor and down and up buttons as A1..A4, but no digital input behind them. The
// same on every model.
#include "ladder/sim/AnalogChannels.h"

namespace selvan {

class SimExtAnaInModel : public AnalogChannels {
public:
    explicit SimExtAnaInModel(ProgramTables& tables)
        : AnalogChannels(tables, {Setting::SimA5, Setting::SimA6, Setting::SimA7, Setting::SimA8}) {}

    // The set-up of a new dialog: every cursor on the volts digit.
    void SetUp() { ResetCursors(); }
};

} // namespace selvan

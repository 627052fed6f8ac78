#pragma once
// The panel and clock part of the editor's model layout over the emulated panel's
// state and the run-time tables.
#include "ladder/editor/EditorServices.h"
#include "ladder/sim/PanelState.h"
#include "ladder/sim/RunTimeTables.h"

#include <ctime>
#include <functional>

namespace selvan {

// The emulated clock for a PC date and time: weekday 0 (Sunday)..6, hour, minute as
// tens and units, day, month 1..12, year modulo 100. The seconds are not taken.
SimClock SimClockFromPcTime(const std::tm& pc);

class PanelModelLayout : public ModelLayoutPanel {
public:
    // `pcTime` gives the PC's local date and time; `clearInsteadChosen` the password
    // dialog's clear-instead choice (false when not given).
    PanelModelLayout(PanelState& panel, RunTimeTables& run, std::function<std::tm()> pcTime,
                     std::function<bool()> clearInsteadChosen = {});

    void ResetPanelState() override;
    bool ClearInsteadChosen() const override;
    void SetEmulatedClockFromPc() override;
    void ResetClockSeconds() override;
    void ShowHomeScreenTemplate() override;

private:
    PanelState& panel_;
    RunTimeTables& run_;
    std::function<std::tm()> pcTime_;
    std::function<bool()> clearInstead_;
};

} // namespace selvan

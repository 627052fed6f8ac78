/*
 * Resets the emulated panel, its clock and its home screen by writing straight into the panel
 * state and run-time tables it refers to.
 */
#include "ladder/editor/PanelModelLayout.h"

namespace selvan {

SimClock SimClockFromPcTime(const std::tm& pc)
{
    SimClock c;
    c.Weekday = pc.tm_wday;
    c.Hour = pc.tm_hour;
    // Minute 47 is stored as 4 and 7; below, a tm_year of 124 means 2024 and gives 24.
    c.MinuteTens = pc.tm_min / 10;
    c.MinuteUnits = pc.tm_min % 10;
    c.Day = pc.tm_mday;
    c.Month = pc.tm_mon + 1;
    c.Year = (pc.tm_year + 1900) % 100;
    return c;
}

PanelModelLayout::PanelModelLayout(PanelState& panel, RunTimeTables& run, std::function<std::tm()> pcTime,
                                   std::function<bool()> clearInsteadChosen)
    : panel_(panel), run_(run), pcTime_(std::move(pcTime)), clearInstead_(std::move(clearInsteadChosen))
{
}

// The selvan:: prefix is needed: the member of the same name would hide the free function.
void PanelModelLayout::ResetPanelState() { selvan::ResetPanelState(panel_, run_); }

bool PanelModelLayout::ClearInsteadChosen() const { return clearInstead_ && clearInstead_(); }

void PanelModelLayout::SetEmulatedClockFromPc()
{
    if (pcTime_) {
        // The whole clock is replaced, so the running seconds are saved and put back;
        // ResetClockSeconds clears them separately.
        const float seconds = run_.Clock.Seconds;
        run_.Clock = SimClockFromPcTime(pcTime_());
        run_.Clock.Seconds = seconds;
    }
    panel_.LanguageCursor.Row = 0;       // the LANGUAGE item's choice
}

void PanelModelLayout::ResetClockSeconds() { run_.Clock.Seconds = 0.0f; }

void PanelModelLayout::ShowHomeScreenTemplate() { panel_.LcdScreen = panel_.HomeScreenTemplate; }

} // namespace selvan

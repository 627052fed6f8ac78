#pragma once
// Two fillers of the emulated panel's screens: the values of the SET screen from the
// relay's system settings, and the emulated clock on the RTC SET screen. Neither
// changes a setting; both only format values into LCD cells.
#include "ladder/program/ProgramTables.h"
#include "ladder/sim/PanelState.h"
#include "ladder/sim/SimClock.h"

namespace selvan {

// Writes the station number and the option marks into the value column of
// PanelSettingsScreen, ends an edit, shows the four rows from the SET scroll on the LCD
// and clears the rebuild flag. A station digit that is no digit counts as 0.
void BuildSettingsScreen(const ProgramTables& t, PanelState& panel);

// Writes date, weekday (in the panel language) and time of `clock` into the RTC SET
// screen in PanelWorkScreen and shows its rows 1..3 on the LCD. A weekday outside 0..6
// leaves the weekday cells as they are.
void WeekdayLetters(const SimClock& clock, int language, PanelState& panel);

} // namespace selvan

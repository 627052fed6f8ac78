#pragma once
// The widget-free part of the device dialogs: what the station and settings dialog
// offers, the checks of its station number, and the checks of the clock dialog.
#include "ladder/program/ProgramTables.h"
#include "ladder/sim/SimClock.h"

#include <array>
#include <optional>
#include <string_view>

namespace selvan {

// ---- station number and settings ----
struct IdDialogSetup {
    int currentStation = 0;
    std::array<int, 6> options{};        // DeviceOptions, [5] limited to 0..3, [0] to 1..3 and forced to 1 when not offered
    bool searchEnabled = false;          // only while linked
    bool roleEnabled = false;            // option [0]: models 48 and 52
    bool expansionEnabled = true;        // options [4] and [5]
    bool changesEnabled = true;          // OK and the options: not while running
};
IdDialogSetup MakeIdDialogSetup(const ProgramTables& t);

// The new station number typed into the dialog (at most two characters; empty is 0);
// nullopt for anything that is not a number 0..99.
std::optional<int> ParseStationNumber(std::string_view text);

// Whether a check box shows ticked for an option value ([1] and [4] are ticked when
// not 1, [2] and [3] when not 0).
bool OptionTicked(int option, int value);
// The value a click gives: [0] the radio value; [1]..[4] toggle between 0 and 1.
int ToggledOption(int option, int value);

// ---- clock ----
struct ClockEntry {
    int year = 0, month = 1, day = 1, hour = 0, minute = 0;
};
enum class ClockField { None, Year, Month, Day, Hour, Minute };
struct ClockEntryCheck {
    ClockField field = ClockField::None;  // the field to focus; None: the entry is good
    int textId = 0;                       // 3111 year, 5039 month, 5040 day (with `days`), 5004 time
    int days = 0;
};
ClockEntryCheck CheckClockEntry(const ClockEntry& entry);
// Stores a checked entry: date, time and the weekday computed from the date. The
// seconds accumulator is kept.
void StoreClockEntry(SimClock& clock, const ClockEntry& entry);

} // namespace selvan

#pragma once
// The widget-free rules of the port dialog and the device dialogs: what a typed value
// falls back to, which texts an edit keeps, and the calendar rules of the clock dialog.
#include "diagram/link/LinkFrames.h"
#include "diagram/model/Calendar.h"

#include <optional>
#include <string_view>

namespace dorvik {

// ---- port dialog: the search range ----
// A typed lowest number: 100 or more keeps the previous value, a negative one is 0.
int LowIdEdit(int previous, int typed);
// A typed highest number: 100 or more keeps the previous value, a negative one is 99.
int HighIdEdit(int previous, int typed);

// ---- analog channels ----
// A typed gain outside 0..999 keeps the previous one.
int AnalogGainEdit(int previous, int typed);
// Whether an offset edit keeps its new text: empty; a sign or 1..9; a sign or 1..9 then
// a digit; a sign or 1..9, then 1..5, then a digit; and the number within -50..50.
bool AnalogOffsetTextAllowed(std::string_view text);
// The offset and its sign flag of a kept text ("-0" keeps its minus; empty is +0).
AnalogChannel AnalogFromTexts(int gain, std::string_view offsetText);
// The offset text a channel shows: its sign, then the magnitude.
std::string AnalogOffsetText(const AnalogChannel& channel);

// ---- passwords ----
// Whether the old-password edit keeps its new text: up to four characters, a sign or a
// digit first, the rest digits.
bool OldPasswordTextAllowed(std::string_view text);
// A typed new password above 9999 keeps only its first four digits.
int SetPasswordEdit(long long typed);
// The number of a password text (empty or not a number: 0); up to four digits.
int PasswordValue(std::string_view text);

// ---- settings ----
// A typed new station number of 100 or more becomes 99.
int NewStationEdit(int typed);

// ---- clock ----
// The fields of the clock dialog after one of them was typed; the weekday follows the
// date. Month 0 or above 12 becomes 1, an impossible day 1, hour above 23 and minute
// above 59 become 0; then a day beyond the month's end is corrected to its last day.
enum class ClockEditField { Year, Month, Day, Hour, Minute };
DeviceClock ClockEdit(DeviceClock clock, ClockEditField field);

} // namespace dorvik

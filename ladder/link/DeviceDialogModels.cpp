/*
 * Holds the rules behind the station and clock dialogs, apart from any window. Setup values are
 * drawn from the program tables and brought into the range that the dialog can show, and typed
 * text is checked before use. A clock entry is to pass its check first and is then stored, since
 * storing checks nothing.
 */
#include "ladder/link/DeviceDialogModels.h"

#include "ladder/link/DeviceReplies.h"
#include "ladder/link/DeviceTexts.h"

namespace selvan {

namespace {
bool noExpansion(int model)
{
    switch (model) {
    case 1: case 3: case 5: case 7: case 9: case 11: case 17: case 19: case 21: case 23: case 25: case 27:
    case 67: case 83:
        return true;
    default:
        return false;
    }
}
} // namespace

IdDialogSetup MakeIdDialogSetup(const ProgramTables& t)
{
    IdDialogSetup s;
    const auto digit = [](char c) { return (c >= '0' && c <= '9') ? c - '0' : 0; };
    s.currentStation = digit(t.StationId[0]) * 10 + digit(t.StationId[1]);
    s.searchEnabled = t.Mode.Linked;
    for (std::size_t i = 0; i < s.options.size(); ++i) s.options[i] = t.DeviceOptions[i];
    if (s.options[5] < 0 || s.options[5] > 3) s.options[5] = 0;
    const int model = t.ModelCode();
    s.roleEnabled = model == 48 || model == 52;
    // The relay may hold any digit; the dialog shows the nearest of its choices.
    if (!s.roleEnabled || s.options[0] < 1) s.options[0] = 1;
    if (s.options[0] > 3) s.options[0] = 3;
    s.expansionEnabled = !noExpansion(model);
    s.changesEnabled = !t.Mode.RunState;
    return s;
}

// Empty text gives 0 and "7" gives 7; a sign, a space or a third character gives no number.
std::optional<int> ParseStationNumber(std::string_view text)
{
    if (text.size() > 2) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool OptionTicked(int option, int value)
{
    // Options 1 and 4 are stored inverted: 1 means not ticked.
    return (option == 1 || option == 4) ? value != 1 : value != 0;
}

int ToggledOption(int option, int value)
{
    if (option == 0) return value;
    return value == 0 ? 1 : 0;
}

ClockEntryCheck CheckClockEntry(const ClockEntry& e)
{
    if (e.year < 0 || e.year > 99) return {ClockField::Year, DeviceText::BadYear, 0};
    if (e.month < 1 || e.month > 12) return {ClockField::Month, DeviceText::BadMonth, 0};
    // The month must have passed its check before it is used here. The day limit goes back with
    // the error for the message.
    const int days = DaysInMonth(e.month, e.year);
    if (e.day < 1 || e.day > days) return {ClockField::Day, DeviceText::BadDay, days};
    if (e.hour < 0 || e.hour > 23) return {ClockField::Hour, DeviceText::HourMinute, 0};
    if (e.minute < 0 || e.minute > 59) return {ClockField::Minute, DeviceText::HourMinute, 0};
    return {};
}

void StoreClockEntry(SimClock& clock, const ClockEntry& e)
{
    clock.Hour = e.hour;
    // The minute is stored as two digits, 47 as 4 and 7, and the weekday is worked out from the
    // date.
    clock.MinuteTens = e.minute / 10;
    clock.MinuteUnits = e.minute % 10;
    clock.Weekday = WeekdayOf(e.year, e.month, e.day);
    clock.Year = e.year;
    clock.Month = e.month;
    clock.Day = e.day;
}

} // namespace selvan

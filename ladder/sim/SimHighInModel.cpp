/*
 * Holds the typed values of the two high-speed inputs in the settings table, each behind a lock
 * kept in active_. An entry passes from Set through ParseHighSpeedEntry into the table. Value
 * clamps again on reading, so the shown text stays in range whatever the table holds.
 */
#include "ladder/sim/SimHighInModel.h"

#include "ladder/sim/SimSettings.h"

#include <algorithm>
#include <cstdio>

namespace selvan {

int ParseHighSpeedEntry(std::string_view entry)
{
    // Six characters bound the result at 999999, so the sum below cannot overflow: "1234567" gives
    // 123456, " 12a4" gives 12 and "-5" gives 1.
    entry = entry.substr(0, HighSpeedEntryLength);
    std::size_t i = 0;
    while (i < entry.size() && (entry[i] == ' ' || entry[i] == '\t')) ++i;
    bool negative = false;
    if (i < entry.size() && (entry[i] == '+' || entry[i] == '-')) negative = entry[i++] == '-';
    int value = 0;
    for (; i < entry.size() && entry[i] >= '0' && entry[i] <= '9'; ++i) value = value * 10 + (entry[i] - '0');
    return (negative || value <= 0) ? 1 : value;
}

int SimHighInModel::SettingOf(int input) const
{
    return input == 0 ? Setting::HighSpeedValue1 : Setting::HighSpeedValue2;
}

int SimHighInModel::Value(int input) const
{
    if (!Valid(input)) return 1;
    return std::clamp(t_.setting(SettingOf(input)), 1, HighSpeedValueMax);
}

std::string SimHighInModel::ValueText(int input) const
{
    char text[8];
    // The clamped value fills exactly six digits, which fit the buffer with the terminator.
    std::snprintf(text, sizeof text, "%06d", Value(input));
    return text;
}

bool SimHighInModel::Set(int input, std::string_view entry)
{
    if (!Active(input)) return false;
    t_.setting(SettingOf(input)) = ParseHighSpeedEntry(entry);
    return true;
}

void SimHighInModel::On(int input)
{
    if (Valid(input)) active_[static_cast<std::size_t>(input)] = true;
}

void SimHighInModel::Off(int input)
{
    if (!Valid(input)) return;
    active_[static_cast<std::size_t>(input)] = false;
    t_.setting(SettingOf(input)) = 1;
}

} // namespace selvan

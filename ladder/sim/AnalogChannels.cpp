/*
 * Keeps each channel's voltage as whole hundredths in the program settings and changes it one
 * decimal digit at a time. Down and Up read the clamped value, step it by the weight of the
 * cursor's digit and store it. Invalid channels read as 0 and ignore changes.
 */
#include "ladder/sim/AnalogChannels.h"

#include <algorithm>

namespace selvan {

namespace {
constexpr std::array<int, 3> DigitStep = {100, 10, 1};

int stepAt(int cursor) { return DigitStep[static_cast<std::size_t>(std::clamp(cursor, 0, 2))]; }
} // namespace

std::string AnalogVoltText(int value)
{
    const int v = std::clamp(value, 0, AnalogValueMax);
    std::string text = "0.00 V";
    text[0] = static_cast<char>('0' + v / 100);
    text[2] = static_cast<char>('0' + v / 10 % 10);
    text[3] = static_cast<char>('0' + v % 10);
    return text;
}

std::string AnalogCursorMark(int cursor)
{
    // The caret columns 0, 2 and 3 match the digits of "0.00 V", skipping the point.
    switch (cursor) {
    case 1: return "  ^   ";
    case 2: return "   ^  ";
    default: return "^     ";
    }
}

int AnalogStepDown(int value, int cursor)
{
    const int step = stepAt(cursor);
    // A step that would go below zero is refused, not cut short: 50 with cursor 0 stays 50.
    return value >= step ? value - step : value;
}

int AnalogStepUp(int value, int cursor)
{
    const int step = stepAt(cursor);
    return value <= AnalogValueMax - step ? value + step : value;
}

int AnalogChannels::Value(int channel) const
{
    if (!Valid(channel)) return 0;
    return std::clamp(t_.setting(entries_[static_cast<std::size_t>(channel)]), 0, AnalogValueMax);
}

void AnalogChannels::SetValue(int channel, int value)
{
    if (!Valid(channel)) return;
    t_.setting(entries_[static_cast<std::size_t>(channel)]) = std::clamp(value, 0, AnalogValueMax);
}

void AnalogChannels::StepCursor(int channel)
{
    if (!Valid(channel)) return;
    int& c = cursors_[static_cast<std::size_t>(channel)];
    c = (c + 1) % 3;
}

void AnalogChannels::Down(int channel)
{
    if (Valid(channel)) SetValue(channel, AnalogStepDown(Value(channel), Cursor(channel)));
}

void AnalogChannels::Up(int channel)
{
    if (Valid(channel)) SetValue(channel, AnalogStepUp(Value(channel), Cursor(channel)));
}

} // namespace selvan

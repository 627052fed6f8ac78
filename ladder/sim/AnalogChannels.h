#pragma once
// Four simulated analog inputs as the analog input dialogs step them: values 0..999 in
// hundredths of a volt, kept in SettingsTable, each with a digit cursor on the volts
// (0), tenths (1) or hundredths (2) digit that the down and up buttons change.
#include "ladder/program/ProgramTables.h"

#include <array>
#include <string>

namespace selvan {

constexpr int AnalogChannelCount = 4;
constexpr int AnalogValueMax = 999;               // 9.99 V
inline constexpr char AnalogAbsentText[] = "------";

// The value as the dialogs show it: "%c.%c%c V" of the three digits of "%03d" (a value
// outside 0..999 is shown clamped).
std::string AnalogVoltText(int value);
// The mark under the digit that the cursor names: "^     ", "  ^   " or "   ^  ".
std::string AnalogCursorMark(int cursor);
// One step down or up at the digit: 100, 10 or 1, only while the result stays within
// 0..999; otherwise the value is returned unchanged.
int AnalogStepDown(int value, int cursor);
int AnalogStepUp(int value, int cursor);

class AnalogChannels {
public:
    // `entries`: the SettingsTable entry of each channel.
    AnalogChannels(ProgramTables& tables, const std::array<int, AnalogChannelCount>& entries)
        : t_(tables), entries_(entries) {}

    static constexpr bool Valid(int channel) { return channel >= 0 && channel < AnalogChannelCount; }

    // The stored value clamped to 0..999; 0 for a channel outside 0..3.
    int Value(int channel) const;
    void SetValue(int channel, int value);   // clamped to 0..999
    std::string ValueText(int channel) const { return AnalogVoltText(Value(channel)); }

    int Cursor(int channel) const { return Valid(channel) ? cursors_[static_cast<std::size_t>(channel)] : 0; }
    std::string CursorMark(int channel) const { return AnalogCursorMark(Cursor(channel)); }
    void ResetCursors() { cursors_.fill(0); }
    void StepCursor(int channel);            // 0 -> 1 -> 2 -> 0

    // The down and up buttons: one step at the channel's cursor.
    void Down(int channel);
    void Up(int channel);

private:
    ProgramTables& t_;
    std::array<int, AnalogChannelCount> entries_;
    std::array<int, AnalogChannelCount> cursors_{};
};

} // namespace selvan

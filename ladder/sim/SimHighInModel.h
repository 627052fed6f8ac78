#pragma once
// What the high-speed input dialog shows and does: the value that each of the two
// high-speed inputs adds per rising edge to a counter in mode 7 or 8 (1..999999, in
// SettingsTable). An input's on box lets its value be entered; its off box sets the
// value back to 1 and locks the entry. The inputs I1 and I2 themselves are switched in
// the digital input dialog.
#include "ladder/program/ProgramTables.h"

#include <array>
#include <string>
#include <string_view>

namespace selvan {

constexpr int HighSpeedInputCount = 2;
constexpr int HighSpeedValueMax = 999999;
constexpr int HighSpeedEntryLength = 6;

// Control ids of one input: shown value, entry, set button, on and off boxes.
struct SimHighInControls {
    int shownValue, entry, setButton, onBox, offBox;
};
inline constexpr std::array<SimHighInControls, HighSpeedInputCount> SimHighInControlIds = {{
    {114, 101, 118, 142, 143},
    {115, 102, 122, 144, 145},
}};

// The entry as a value: its first six characters read as a decimal number (leading
// blanks and a sign allowed, reading stops at the first other character); 0, a
// negative number or no digits at all give 1.
int ParseHighSpeedEntry(std::string_view entry);

class SimHighInModel {
public:
    explicit SimHighInModel(ProgramTables& tables) : t_(tables) {}

    static constexpr bool Valid(int input) { return input >= 0 && input < HighSpeedInputCount; }

    // The set-up of a new dialog: both inputs take entries (their on boxes checked).
    void SetUp() { active_ = {true, true}; }

    int Value(int input) const;             // clamped to 1..999999
    std::string ValueText(int input) const; // "%06d"
    // The on box is checked: the shown value, the entry, the off box and the set
    // button are enabled and the on box is not.
    bool Active(int input) const { return Valid(input) && active_[static_cast<std::size_t>(input)]; }

    // The set button: stores the entry's value. Refused (false) while the off box is
    // checked or for an input outside 0..1.
    bool Set(int input, std::string_view entry);
    void On(int input);
    void Off(int input);                    // the value becomes 1

private:
    int SettingOf(int input) const;

    ProgramTables& t_;
    std::array<bool, HighSpeedInputCount> active_{true, true};
};

} // namespace selvan

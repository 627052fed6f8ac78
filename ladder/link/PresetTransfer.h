#pragma once
// The "PW" frame with which a preset changed on the emulated panel goes to the running
// relay: kind letter, the block number as two hex digits and the preset characters
// taken from the block's record.
#include "ladder/program/ProgramTables.h"

#include <string>

namespace selvan {

// Kinds of a panel transfer (SettingsTable 232): 1 timer, 2 counter, 3 clock switch,
// 4 comparator, 8 marker.
namespace PanelTransfer {
constexpr int Timer = 1, Counter = 2, ClockSwitch = 3, Comparator = 4, Marker = 8;
}

// "PW" parameters of block `number` (1..15) of a preset kind 1..4. Throws
// std::out_of_range for another kind or number, or a BCD digit above 9.
std::string EncodePresetWrite(const ProgramTables& t, int kind, int number);

} // namespace selvan

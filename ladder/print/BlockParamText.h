#pragma once
// The texts of the rows of the function-block parameter pages: mode names and decoded
// parameters of timers, counters, clock switches, comparators, the PWM output and the
// data links. Texts are UTF-8; bytes of a record printed as characters are Latin-1, and a
// zero byte among them ends the text.
#include "ladder/print/PrintLabels.h"
#include "ladder/program/ProgramTables.h"

#include <string>

namespace selvan {

// The label string of mode `mode` of a kind ('T', 'C', 'R', 'G', 'H'), or 0 when the mode
// has no name.
int ModeNameString(char kind, int mode);

std::string TimerParamText(const BlockRecord& r, const PrintLabels& labels);
std::string CounterParamText(const BlockRecord& r, const PrintLabels& labels);
std::string ClockSwitchParamText(const BlockRecord& r, int language);
std::string ComparatorParamText(const BlockRecord& r);

// The PWM row: the mode cell and the parameter cell of the pattern last chosen.
std::string PwmModeText(const ProgramTables& t, const PrintLabels& labels);
std::string PwmParamText(const ProgramTables& t);

// A data-link row; `stationId` is the relay's station number as two ASCII digits.
std::string DataLinkModeText(const BlockRecord& r, const PrintLabels& labels);
std::string DataLinkParamText(const BlockRecord& r, const std::array<char, 2>& stationId);

} // namespace selvan

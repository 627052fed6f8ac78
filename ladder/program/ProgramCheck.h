#pragma once
// The check that decides whether the ladder program may be saved, simulated, shown in
// the panel view or written into the relay. It reads only the coil cells of the grid
// and the counter records, and refuses a program in which a function block is driven
// by more than one coil, a block kind is used that the model does not have, or two
// counters share a high-speed input.
#include "ladder/program/ProgramTables.h"
#include "platform/Messages.h"

#include <optional>

namespace selvan {

namespace ProgramCheckText {
constexpr int UsedMoreThanOnce = 5003;   // followed by the list of blocks or inputs
constexpr int ModelLacksKind = 6018;     // one argument: the block kind letter
constexpr int Caption = 1011;
} // namespace ProgramCheckText

// The message that refuses the program in `t`, or nullopt when it passes. The
// message carries the beep, the caption, the information icon and OK.
std::optional<platform::Message> ProgramCheckMessage(const ProgramTables& t);

// Result 0: the program passes and nothing is shown. Result 1: refused; the message
// has been shown (with Busy held while it is open) and the caller only stops.
int CheckProgram(ProgramTables& t, platform::MessageSink& sink);

} // namespace selvan

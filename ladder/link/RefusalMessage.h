#pragma once
// What Selvan shows when the relay refuses a frame: a warning beep, then the text of the
// refusal code with caption 3001 while Busy is set. Codes without a text of their own
// ('A' and any unknown code) get a generic text that names the code.
#include "ladder/program/ProgramTables.h"
#include "platform/Messages.h"

#include <string>

namespace selvan {

constexpr int DeviceMessageCaption = 3001;
constexpr int GenericRefusalText = 3027;    // "%s" is the code

platform::Message RefusalMessage(char code);
// The refusal path of a device operation: Busy set, the message shown (with `appended`
// on a new line when given), Busy cleared.
void ReportRefusal(ProgramTables& t, platform::MessageSink& sink, char code, std::string appended = {});

} // namespace selvan

#pragma once
// Whether Selvan may close: a modified program is offered for saving first, and the
// application stays open unless the program was saved, the user chose not to save, or
// there was nothing to save.
#include "ladder/program/ProgramTables.h"
#include "platform/Messages.h"

namespace selvan {

// What closing needs of the rest of the program.
class CloseServices {
public:
    virtual ~CloseServices() = default;
    // Runs the program check; true when it found a fault (and has told the user).
    virtual bool checkProgramRefuses() = 0;
    // Saves the program as File Save does (it may ask for a name). A save that was
    // cancelled or failed leaves Modified set.
    virtual void saveProgram() = 0;
    // Closes the editor window when it exists.
    virtual void closeEditor() = 0;
    // Stops the client's timers 9104, 9105 and 9106.
    virtual void stopTimers() = 0;
};

// Text and caption of the question asked when a modified program is closed.
constexpr int CloseSaveTextId = 1002;
constexpr int CloseSaveCaptionId = 1003;

// true: the application may close (the editor is closed and the timers are stopped).
// false: it stays open with the program, its timers and its Modified flag as they were.
bool CanCloseApplication(ProgramTables& t, platform::MessageSink& messages, CloseServices& services);

} // namespace selvan

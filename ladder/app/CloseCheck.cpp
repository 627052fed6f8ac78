/*
 * Asks about unsaved changes, then closes the editor and stops the timers through CloseServices.
 * Busy is raised for the whole exchange, and each way out has to clear it again.
 */
#include "ladder/app/CloseCheck.h"

namespace selvan {

bool CanCloseApplication(ProgramTables& t, platform::MessageSink& messages, CloseServices& services)
{
    t.Mode.Busy = true;
    // With no open program, or an unmodified one, the question is skipped and closing goes
    // straight on.
    if (t.Mode.ProgramOpen && t.Mode.Modified) {
        platform::Message question;
        question.textId = CloseSaveTextId;
        question.captionId = CloseSaveCaptionId;
        question.icon = platform::MessageIcon::Question;
        question.buttons = platform::MessageButtons::YesNoCancel;
        question.beep = true;
        switch (messages.show(question)) {
        case platform::MessageAnswer::Yes:
            t.Mode.HasFileName = false;
            // The check comes before the save, so a program with a fault is not saved here and the
            // window stays open.
            if (services.checkProgramRefuses()) {
                t.Mode.Busy = false;
                return false;
            }
            services.saveProgram();
            // A cancelled Save As or a failed write keeps the program and the window.
            if (t.Mode.Modified) {
                t.Mode.Busy = false;
                return false;
            }
            break;
        case platform::MessageAnswer::No:
            break;
        // Cancel, and any answer other than Yes or No, keeps the application open.
        default:
            t.Mode.Busy = false;
            return false;
        }
    }
    services.closeEditor();
    services.stopTimers();
    t.Mode.Busy = false;
    return true;
}

} // namespace selvan

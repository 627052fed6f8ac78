#pragma once
// What the client window does with a key before the editor sees it: Ctrl shortcuts
// run their commands, every other key goes to the editor, and F1 opens the help. While
// the print preview is open it is the active window: no key reaches the editor behind
// it, and Page Up / Up and Page Down / Down page the preview.
#include "ladder/program/ProgramTables.h"

namespace selvan {

struct KeyDownPlan {
    int command = 0;              // a shortcut's command to run in place of the key, 0 none
    bool forwardToEditor = false; // hand the key to the editor (ecKeyDown)
    int previewCode = 0;          // then page the preview: 3 previous, 4 next, 0 nothing
    bool help = false;            // then open the help and clear CtrlDown
};

// The command of Ctrl + a key (N New, O Open, P Print, Q end monitor or simulation,
// R Run, S Save, T Stop), or 0.
int CtrlShortcutCommand(int virtualKey);

// A key went down: stores it in LastKey, notes the Ctrl key in CtrlDown and says what
// follows. A shortcut's command is given only when it may run now: Save only while the
// program is modified, and no command whose enabler is off; such a key does nothing.
KeyDownPlan PlanKeyDown(ProgramTables& t, int virtualKey);

// A key went up: stores it in LastKey and clears CtrlDown. Returns whether the key then
// goes to the editor (ecKeyUp): not while the preview is open.
bool NoteKeyUp(ProgramTables& t, int virtualKey);

} // namespace selvan

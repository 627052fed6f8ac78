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

// The program's own tool windows (the simulation input windows, find and replace) take
// the main menu's shortcuts as the main window does, under its rules: Ctrl is pressed
// again for each, and a command that its menu item would not offer now does nothing.
// Every other key stays with the tool window, and the editor sees none of them.
struct ToolWindowKeyPlan {
    bool taken = false;     // a shortcut: the tool window does not see the key
    int command = 0;        // the command to run, 0 none
    bool help = false;      // open the help
};

// A key went down in a tool window. `ctrlHeld`: the key came with Ctrl, so that a letter
// typed without it never runs a command.
ToolWindowKeyPlan PlanToolWindowKeyDown(ProgramTables& t, int virtualKey, bool ctrlHeld);
// A key went up in a tool window: clears CtrlDown.
void NoteToolWindowKeyUp(ProgramTables& t);

} // namespace selvan

/*
 * Turns key events into plans for the caller to carry out; nothing here runs a command or calls
 * the editor. The functions share Mode.CtrlDown: a Ctrl press sets it and the release of any key
 * clears it, so a second shortcut needs a fresh Ctrl press. Both planners look keys up in
 * CtrlShortcutCommand and leave out a command that IsCommandEnabled refuses.
 */
#include "ladder/app/ClientKeys.h"

#include "ladder/app/CommandEnablers.h"
#include "ladder/app/CommandIds.h"
#include "ladder/program/VirtualKeys.h"

namespace selvan {

namespace {
constexpr int PreviewPrevPage = 3;
constexpr int PreviewNextPage = 4;
} // namespace

int CtrlShortcutCommand(int key)
{
    switch (key) {
    case vk::letter('N'): return cmd::FileNew;
    case vk::letter('O'): return cmd::FileOpen;
    case vk::letter('P'): return cmd::Print;
    case vk::letter('Q'): return cmd::EndMonitor;
    case vk::letter('R'): return cmd::Run;
    case vk::letter('S'): return cmd::FileSave;
    case vk::letter('T'): return cmd::Stop;
    default: return 0;
    }
}

KeyDownPlan PlanKeyDown(ProgramTables& t, int key)
{
    KeyDownPlan plan;
    t.LastKey = key;
    if (key == vk::Control) t.Mode.CtrlDown = true;

    if (t.Mode.CtrlDown) {
        const int command = CtrlShortcutCommand(key);
        if (command != 0) {
            // Ctrl+S saves only a modified program, and no shortcut runs a command that
            // its menu item would not offer now.
            if (IsCommandEnabled(command, t)) plan.command = command;
        } else {
            // Ctrl itself arrives here too, as it has no command of its own.
            plan.forwardToEditor = !t.Mode.PreviewOpen;
        }
    } else if (t.Mode.PreviewOpen) {
        // The preview is the active window: it pages, and the editor behind it sees no key.
        if (key == vk::Prior || key == vk::Up) plan.previewCode = PreviewPrevPage;
        if (key == vk::Next || key == vk::Down) plan.previewCode = PreviewNextPage;
    } else {
        plan.forwardToEditor = true;
    }
    // Independent of the branches above: without a preview, F1 is forwarded to the editor and
    // opens the help as well.
    plan.help = key == vk::F1;
    return plan;
}

bool NoteKeyUp(ProgramTables& t, int key)
{
    t.LastKey = key;
    t.Mode.CtrlDown = false;
    return !t.Mode.PreviewOpen;
}

ToolWindowKeyPlan PlanToolWindowKeyDown(ProgramTables& t, int key, bool ctrlHeld)
{
    ToolWindowKeyPlan plan;
    if (key == vk::Control) {
        t.Mode.CtrlDown = true;
        return plan;
    }
    if (key == vk::F1) {
        plan.taken = plan.help = true;
        return plan;
    }
    const int command = CtrlShortcutCommand(key);
    // Both signs of Ctrl are needed, because CtrlDown is already cleared if some key was released
    // since Ctrl went down.
    if (command == 0 || !ctrlHeld || !t.Mode.CtrlDown) return plan;
    // Set before the enabler is asked, so a refused shortcut is still kept from the tool window.
    plan.taken = true;
    if (IsCommandEnabled(command, t)) plan.command = command;
    return plan;
}

void NoteToolWindowKeyUp(ProgramTables& t) { t.Mode.CtrlDown = false; }

} // namespace selvan

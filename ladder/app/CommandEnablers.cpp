/*
 * Decides which menu commands and tools are enabled and which menu items carry a check mark.
 * commandInputs first copies the needed flags, the model code and the check inputs out of
 * ProgramTables; the overloads that take CommandInputs then decide from that copy alone. Nothing
 * here changes the tables, so the answers may be asked for at any time, as the key planners do
 * before running a shortcut.
 */
#include "ladder/app/CommandEnablers.h"

#include "ladder/app/CommandIds.h"
#include "ladder/program/ModelGroups.h"

namespace selvan {

bool isEditMode(const ModeFlags& m)
{
    // Monitoring and running both end edit mode, and so does the panel view; tools and the palette
    // command depend on this.
    return m.ProgramOpen && m.LadderView && !m.RunState && !m.MonitorMode;
}

CommandInputs commandInputs(const ProgramTables& t, const MenuCheckInputs& checks)
{
    CommandInputs in;
    const ModeFlags& from = t.Mode;
    ModeFlags& m = in.mode;
    // Only the flags copied here reach the rules below. A rule that reads another flag needs that
    // flag added to this list, or it sees the default of a fresh CommandInputs.
    m.Linked = from.Linked;
    m.SimulationMode = from.SimulationMode;
    m.ViewOption401 = from.ViewOption401;
    m.ViewOption402 = from.ViewOption402;
    m.ViewOption403 = from.ViewOption403;
    m.SimInShown = from.SimInShown;
    m.SimAnaInShown = from.SimAnaInShown;
    m.SimHighInShown = from.SimHighInShown;
    m.SimExtAnaInShown = from.SimExtAnaInShown;
    m.ProgramOpen = from.ProgramOpen;
    m.LadderView = from.LadderView;
    m.RunState = from.RunState;
    m.MonitorMode = from.MonitorMode;
    m.Modified = from.Modified;
    in.model = t.ModelCode();
    in.deviceInitialMode = t.DeviceInitialMode;
    in.checks = checks;
    return in;
}

bool IsCommandEnabled(int id, const ProgramTables& t) { return IsCommandEnabled(id, commandInputs(t)); }

bool IsCommandEnabled(int id, const CommandInputs& in)
{
    const ModeFlags& m = in.mode;
    const int model = in.model;
    const bool open = m.ProgramOpen;

    if (cmd::isRecentFile(id)) return true;
    // Edit mode is tested before the model, so outside it every tool is off, whatever the model
    // supports.
    if (cmd::isTool(id)) {
        if (!isEditMode(m)) return false;
        switch (id) {
        case cmd::ToolG: return isAnalogModel(model);
        case cmd::ToolH: return !isNoDisplayModel(model);
        case cmd::ToolP: return isPwmModel(model);
        case cmd::ToolL: return isDataLinkModel(model);
        default: return true;
        }
    }

    switch (id) {
    case cmd::FileNew:
    case cmd::FileOpen:
    case cmd::Exit:
    case cmd::Link:
    case cmd::Help:
    case cmd::About:
        return true;

    case cmd::FileSave:
        // An unmodified program has nothing to save, which also makes Ctrl+S do nothing.
        return open && m.Modified;

    case cmd::FileSaveAs:
    case cmd::PrintTitle:
    case cmd::PageLayout:
    case cmd::Print:
    case cmd::ModelType:
    case cmd::PanelView:
    case cmd::LadderView:
    case cmd::SymbolList:
    case cmd::ClearComments:
    case cmd::SimulationStart:
    // Run and Stop need no link: CmRun and CmStop choose between the relay and the simulation
    // themselves.
    case cmd::Run:
    case cmd::Stop:
    case cmd::DevicePassword:
    case cmd::EndMonitor:
    case cmd::DeviceId:
    case cmd::DeviceLanguage:
    case cmd::ViewIoStatus:
    case cmd::ViewInfoBalloon:
    case cmd::ViewHeader:
        return open;

    case cmd::TextScreens:
        return open && !m.MonitorMode && !isNoDisplayModel(model);

    case cmd::Monitor:
    case cmd::ReadProgram:
    case cmd::WriteProgram:
        return open && m.Linked;

    case cmd::DeviceClock:
        return open && isKnownModel(model);

    case cmd::Find:
    case cmd::Replace:
        return open && m.LadderView;

    case cmd::ViewPalette:
        return isEditMode(m);

    case cmd::ViewSimIn:
        // The ladder view needs a run and the other view needs monitoring. Monitoring in the
        // ladder view with RunState off therefore leaves this item disabled.
        return open && ((m.LadderView && m.RunState) || (!m.LadderView && m.MonitorMode));
    case cmd::ViewSimAnaIn:
        return open && m.LadderView && m.RunState && m.SimulationMode && isAnalogModel(model);
    // Unlike ViewSimAnaIn, this item and ViewSimExtAnaIn stay available outside the ladder view.
    case cmd::ViewSimHighIn:
        return open && m.RunState && m.SimulationMode && isAnalogModel(model);
    case cmd::ViewSimExtAnaIn:
        return open && m.RunState && m.SimulationMode;

    default:
        return false;   // 311..313 carry check marks only; other ids have no handler
    }
}

bool IsMenuItemChecked(int id, const ProgramTables& t, const MenuCheckInputs& checks)
{
    return IsMenuItemChecked(id, commandInputs(t, checks));
}

bool IsMenuItemChecked(int id, const CommandInputs& in)
{
    // Check marks are worked out apart from the enablers, so a disabled item can still be checked.
    const ModeFlags& m = in.mode;
    switch (id) {
    case cmd::ViewIoStatus: return m.ViewOption401;
    case cmd::ViewInfoBalloon: return m.ViewOption402;
    case cmd::ViewHeader: return m.ViewOption403;
    case cmd::ViewSimIn: return m.SimInShown;
    case cmd::ViewSimAnaIn: return m.SimAnaInShown;
    case cmd::ViewSimHighIn: return m.SimHighInShown;
    case cmd::ViewSimExtAnaIn: return m.SimExtAnaInShown;
    // These two are opposites, so one of them is checked for any value: 0 marks the first, 1 or 2
    // the second.
    case cmd::EditModeLadder: return in.deviceInitialMode == 0;
    case cmd::EditModeOther: return in.deviceInitialMode != 0;
    case cmd::LadderView: return m.LadderView;
    // A visible palette counts only in the ladder view; in the panel view the mark is off even if
    // paletteVisible is set.
    case cmd::ViewPalette: return m.LadderView && in.checks.paletteVisible;
    case cmd::PanelView: return !m.LadderView;
    case cmd::SimulationStart: return m.SimulationMode;
    case cmd::Monitor: return m.MonitorMode;
    // While linked, the relay's state decides and RunState is ignored. With Linked set,
    // deviceRunning false and RunState true, Run is unchecked and Stop is checked.
    case cmd::Run: return m.Linked ? in.checks.deviceRunning : m.RunState;
    case cmd::Stop: return m.Linked ? !in.checks.deviceRunning : !m.RunState;
    default: return false;
    }
}

} // namespace selvan

/*
 * Decides whether a command id may run, keeps the actions in step with that decision, and carries
 * the command out. Menu items, buttons and keyboard shortcuts all meet in runCommand, which first
 * asks isCommandEnabled: hasHandler covers what the build and the editor's parts offer, the
 * enablers cover the mode flags. The id then goes to the file commands, the device operations or a
 * Cm handler here. The handlers share the flags in ProgramTables::Mode and act on the editor and
 * the preview by sending codes, so the order in which flags are set and codes are sent matters.
 * Afterwards updateCommandStates carries the result back to the actions.
 */
#include "ladder/app/ClientArea.h"

#include "ladder/app/AboutDialog.h"
#include "ladder/app/CommandEnablers.h"
#include "ladder/app/CommandIds.h"
#include "ladder/program/ModelGroups.h"
#include "ladder/app/SelvanApplication.h"
#include "ladder/app/MainWindow.h"
#include "ladder/app/EditorWindow.h"
#include "ladder/editor/SymbolList.h"
#include "ladder/link/DeviceOperations.h"
#include "ladder/params/DisplayText.h"
#include "platform/ResourcePaths.h"

#include <QFileInfo>

// The client's commands: which exist, which may run now, and their handlers.

namespace selvan {

namespace {
// Text ids for CmHelp's message: 1047 when the page exists but could not be opened, 1048 when
// there is no such file.
constexpr int HelpCaptionText = 1011;
constexpr int HelpNotOpenedText = 1047;
constexpr int HelpMissingText = 1048;
} // namespace

// ---- commands ---------------------------------------------------------------------------

QAction* ClientArea::action(int id) const
{
    // A lookup with find adds nothing for an unknown id; a null entry in the map would be
    // dereferenced by updateCommandStates.
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

// Answers in order: recent files, ids that depend on an editor part, then a fixed list. A new
// command needs an entry here as well as in runCommand, because runCommand returns before its
// dispatch when this says false.
bool ClientArea::hasHandler(int id) const
{
    if (cmd::isRecentFile(id)) return true;
    // Commands that act through a part of the editor window wait for that part.
    const EditorFeatures none;
    // Without an editor a default EditorFeatures answers for the parts, so the pointer is not
    // followed before the first File New.
    const EditorFeatures& parts = editor_ ? editor_->features() : none;
    if (cmd::isTool(id)) return parts.mouseTools;
    switch (id) {
    case cmd::PanelView: return parts.panelView;
    case cmd::Find:
    case cmd::Replace: return parts.findReplace;
    case cmd::ViewSimIn:
    case cmd::ViewSimAnaIn:
    case cmd::ViewSimHighIn:
    case cmd::ViewSimExtAnaIn: return parts.simulationDialogs;
    default: break;
    }
    switch (id) {
    case cmd::FileNew:
    case cmd::FileOpen:
    case cmd::FileSave:
    case cmd::FileSaveAs:
    case cmd::Exit:
    case cmd::ModelType:
    case cmd::LadderView:
    case cmd::ClearComments:
    case cmd::SymbolList:
    case cmd::SimulationStart:
    case cmd::Run:
    case cmd::Stop:
    case cmd::EndMonitor:
    case cmd::ViewIoStatus:
    case cmd::ViewInfoBalloon:
    case cmd::ViewHeader:
    case cmd::ViewPalette:
    case cmd::TextScreens:
    case cmd::Help:
    case cmd::About:
    case cmd::Monitor:
    case cmd::ReadProgram:
    case cmd::WriteProgram:
    case cmd::DevicePassword:
    case cmd::Link:
    case cmd::DeviceId:
    case cmd::DeviceClock:
    case cmd::DeviceLanguage:
    case cmd::PrintTitle:
    case cmd::PageLayout:
    case cmd::Print:
        return true;
    default:
        return false;   // its subsystem is not part of this build yet
    }
}

// Reads the tables at the moment of the call and not the snapshot in shownStates_, so a command is
// judged by the current flags even if its action has not been refreshed yet.
bool ClientArea::isCommandEnabled(int id) const
{
    return hasHandler(id) && IsCommandEnabled(id, app_.tables());
}

// Takes one snapshot of the inputs and compares it with the last one applied. An empty
// shownStates_ equals no snapshot, so the first call and a call after a reset go through in full.
// Whatever an enabler or check mark comes to depend on must be part of CommandStateInputs, or a
// change in it alone would leave the actions stale.
void ClientArea::updateCommandStates()
{
    const ProgramTables& t = app_.tables();
    MenuCheckInputs checks;
    checks.paletteVisible = frame_.paletteVisible();
    checks.deviceRunning = t.Mode.DeviceRunning;
    const CommandStateInputs now{commandInputs(t, checks), editor_ ? editor_->features() : EditorFeatures{}};
    // This runs each time the event loop goes idle: while nothing the states follow has
    // changed, every action shows its state already.
    if (shownStates_ == now) return;
    shownStates_ = now;
    ++commandStateUpdates_;
    for (const auto& [id, a] : actions_) {
        if (a->isSeparator()) continue;
        a->setEnabled(hasHandler(id) && IsCommandEnabled(id, now.inputs));
        // setChecked does not emit triggered, the signal that createActions connects, so setting a
        // mark here runs no command.
        if (a->isCheckable()) a->setChecked(IsMenuItemChecked(id, now.inputs));
    }
}

// The check is needed here because shortcuts arrive from EvKeyDown and toolWindowKey without
// passing through a QAction that could be disabled. A refused command also skips the update at the
// end; a check mark that Qt has turned over is then put right by the idle update.
void ClientArea::runCommand(int id)
{
    if (!isCommandEnabled(id)) return;
    // Every relay and simulation command drops the panel view's keyboard focus.
    if (id >= cmd::Monitor && id <= cmd::DeviceId) ResetPanelFocus();
    if (cmd::isRecentFile(id)) {
        // The id becomes a zero-based index: RecentFileFirst gives 0, the id after it gives 1.
        files_->CmRecentFile(id - cmd::RecentFileFirst);
    } else if (cmd::isTool(id)) {
        CmTool(id);
    } else if (cmd::isViewToggle(id)) {
        // View ids have to be caught before the switch below, which has no case for Find, Replace
        // or the simulation dialogs.
        CmViewToggle(id);
    } else {
        switch (id) {
        case cmd::FileNew: files_->CmFileNew(); break;
        case cmd::FileOpen: files_->CmFileOpen(); break;
        case cmd::FileSave: files_->CmFileSave(); break;
        case cmd::FileSaveAs: files_->CmFileSaveAs(); break;
        case cmd::Exit: CmExit(); break;
        case cmd::ModelType: files_->CmModelType(); break;
        case cmd::PanelView: CmPanelView(); break;
        case cmd::LadderView: CmLadderView(); break;
        case cmd::ClearComments: files_->CmClearComments(); break;
        case cmd::SymbolList: CmSymbolList(); break;
        case cmd::SimulationStart: CmSimulationStart(); break;
        case cmd::Run: CmRun(); break;
        case cmd::Stop: CmStop(); break;
        case cmd::TextScreens: CmTextScreens(); break;
        case cmd::EndMonitor: CmEndMonitor(); break;
        case cmd::Monitor: device_->CmMonitor(); break;
        case cmd::ReadProgram: device_->CmReadProgram(); break;
        case cmd::WriteProgram: device_->CmWriteProgram(); break;
        case cmd::DevicePassword: device_->CmDevicePassword(); break;
        case cmd::Link: device_->CmLink(); break;
        case cmd::DeviceId: device_->CmDeviceId(); break;
        case cmd::DeviceClock: device_->CmDeviceClock(); break;
        case cmd::DeviceLanguage: device_->CmDeviceLanguage(); break;
        case cmd::Help: CmHelp(); break;
        case cmd::About: CmAbout(); break;
        case cmd::PrintTitle: CmPrintTitle(); break;
        case cmd::PageLayout: CmPageLayout(); break;
        case cmd::Print: CmPrint(); break;
        default: break;
        }
    }
    updateCommandStates();
}

// One code serves both dialogs, and nothing is sent while neither is open.
void ClientArea::closeFind()
{
    const ModeFlags& m = app_.tables().Mode;
    if (m.FindOpen || m.ReplaceOpen) sendEditor(EditorCode::ecCloseFind);
}

// ---- the client's own handlers ----------------------------------------------------------

void ClientArea::CmExit()
{
    closeFind();
    frame_.close();   // asks CanClose
}

// Switches from the ladder to the panel view. The steps that can end the command early come first,
// so the dialogs and the view change only once the program has passed its check.
void ClientArea::CmPanelView()
{
    ProgramTables& t = app_.tables();
    ModeFlags& m = t.Mode;
    if (m.PreviewOpen) sendPreview(PreviewCode::pvClose);
    // The check applies only when leaving the ladder view. If it fails, view and palette stay as
    // they were, but an open preview has already been closed.
    if (m.LadderView && !CheckProgram()) return;
    if (frame_.paletteVisible()) frame_.setPaletteVisible(false);
    // In the panel view already: closing the preview and hiding the palette was all there was to
    // do.
    if (!m.LadderView) return;
    // Has to follow the palette change, since the editor's place depends on whether the palette is
    // visible.
    placeEditor();
    closeFind();
    // These two decide which dialogs the panel view keeps. Simulating an analog model without
    // MonitorMode closes SimIn and SimAnaIn and opens SimHighIn and SimExtAnaIn; monitoring opens
    // SimIn and closes the others. When neither holds, those shown are closed. Each code is sent
    // only if the dialog's flag differs from the wanted state.
    const bool monitoring = m.RunState && m.MonitorMode;
    const bool simulating = m.RunState && m.SimulationMode;
    if (monitoring) {
        if (!m.SimInShown) sendEditor(EditorCode::ecSimInOpen);
    } else if (m.SimInShown) {
        sendEditor(EditorCode::ecSimInClose);
    }
    if (isAnalogModel(t.ModelCode())) {
        if (m.SimAnaInShown) sendEditor(EditorCode::ecSimAnaInClose);
        if (simulating) {
            if (!m.SimHighInShown) sendEditor(EditorCode::ecSimHighInOpen);
        } else if (m.SimHighInShown) {
            sendEditor(EditorCode::ecSimHighInClose);
        }
    }
    if (simulating) {
        if (!m.SimExtAnaInShown) sendEditor(EditorCode::ecSimExtAnaInOpen);
    } else if (m.SimExtAnaInShown) {
        sendEditor(EditorCode::ecSimExtAnaInClose);
    }
    sendEditor(EditorCode::ecPanelView);
    // Set after the code has gone out but before KeepClearOfView, which therefore runs with the
    // flag naming the new view.
    m.LadderView = false;
    // The dialogs shown in the ladder view stay where they cover none of the panel's work;
    // the others move off it, or where there is no room, to where they cover the least.
    if (EditorWindow* e = editor()) e->simulationDialogs().KeepClearOfView();
}

// The way back needs no program check and closes no simulation dialog; it only opens those that
// are missing.
void ClientArea::CmLadderView()
{
    ProgramTables& t = app_.tables();
    ModeFlags& m = t.Mode;
    if (m.PreviewOpen) sendPreview(PreviewCode::pvClose);
    if (!frame_.paletteVisible()) frame_.setPaletteVisible(true);
    if (m.LadderView) return;
    placeEditor();
    if (m.RunState) {
        if (!m.SimInShown) sendEditor(EditorCode::ecSimInOpen);
        // Monitoring needs SimIn alone. A simulation adds SimExtAnaIn, and on an analog model
        // SimAnaIn and SimHighIn too, so up to four dialogs open there and up to two on other
        // models.
        if (!m.MonitorMode) {
            if (isAnalogModel(t.ModelCode())) {
                if (!m.SimAnaInShown) sendEditor(EditorCode::ecSimAnaInOpen);
                if (!m.SimHighInShown) sendEditor(EditorCode::ecSimHighInOpen);
            }
            if (!m.SimExtAnaInShown) sendEditor(EditorCode::ecSimExtAnaInOpen);
        }
    }
    sendEditor(EditorCode::ecLadderView);
    m.LadderView = true;
    // The dialogs shown in the panel view stay where they keep off the coil column; the
    // others move off it, or where there is no room, to where they cover the least.
    if (EditorWindow* e = editor()) e->simulationDialogs().KeepClearOfView();
}

// Repeats the mode conditions for each dialog, so an id that does not fit the current view or run
// state sends nothing.
void ClientArea::CmViewToggle(int id)
{
    const ProgramTables& t = app_.tables();
    ModeFlags& m = app_.tables().Mode;
    const bool analog = isAnalogModel(t.ModelCode());
    const bool findShown = m.FindOpen || m.ReplaceOpen;
    // Shows a simulation dialog that is hidden, hides one that is shown.
    const auto toggle = [this](bool shown, EditorCode open, EditorCode close) { sendEditor(shown ? close : open); };
    switch (id) {
    // The flag is turned over before the repaint is requested, so that the drawing finds the new
    // value.
    case cmd::ViewIoStatus: m.ViewOption401 = !m.ViewOption401; sendEditor(EditorCode::ecRepaint); break;
    case cmd::ViewInfoBalloon: m.ViewOption402 = !m.ViewOption402; sendEditor(EditorCode::ecRepaint); break;
    case cmd::ViewHeader: m.ViewOption403 = !m.ViewOption403; sendEditor(EditorCode::ecRepaint); break;
    // Find and Replace are not real toggles: choosing either while one of them is open changes
    // nothing.
    case cmd::Find:
        if (!findShown && m.LadderView) sendEditor(EditorCode::ecOpenFind);
        break;
    case cmd::Replace:
        if (!findShown && !m.RunState && !m.MonitorMode && m.LadderView) sendEditor(EditorCode::ecOpenReplace);
        break;
    case cmd::ViewPalette: CmPalette(); break;
    case cmd::ViewSimIn:
        // In the ladder view any run will do, in the panel view only monitoring. During a
        // simulation in the panel view, with MonitorMode off, nothing is sent.
        if ((m.LadderView && m.RunState) || (!m.LadderView && m.MonitorMode))
            toggle(m.SimInShown, EditorCode::ecSimInOpen, EditorCode::ecSimInClose);
        break;
    case cmd::ViewSimAnaIn:
        if (m.LadderView && m.RunState && analog)
            toggle(m.SimAnaInShown, EditorCode::ecSimAnaInOpen, EditorCode::ecSimAnaInClose);
        break;
    case cmd::ViewSimHighIn:
        if (m.RunState && analog) toggle(m.SimHighInShown, EditorCode::ecSimHighInOpen, EditorCode::ecSimHighInClose);
        break;
    case cmd::ViewSimExtAnaIn:
        if (m.RunState) toggle(m.SimExtAnaInShown, EditorCode::ecSimExtAnaInOpen, EditorCode::ecSimExtAnaInClose);
        break;
    default: break;
    }
}

void ClientArea::CmTool(int id)
{
    // Maps by offset: ToolFirst gives ecTool1, ToolFirst + 1 the code one higher. The tool ids and
    // the tool codes must therefore keep the same order without gaps.
    sendEditor(static_cast<EditorCode>(static_cast<int>(EditorCode::ecTool1) + (id - cmd::ToolFirst)));
}

void ClientArea::CmPalette()
{
    frame_.setPaletteVisible(!frame_.paletteVisible());
    placeEditor();
    sendEditor(EditorCode::ecLadderView);
}

void ClientArea::CmTextScreens()
{
    closeFind();
    ProgramTables& t = app_.tables();
    // exec runs its own event loop, so the timers go on firing while the dialog is open; Busy
    // keeps the monitor poll idle meanwhile.
    t.Mode.Busy = true;
    DisplayText editor(t, app_.strings(), app_.messages(),
                       t.Mode.LargeFonts ? DisplayText::TemplateLarge : DisplayText::TemplateNormal, &frame_);
    if (editor.exec() == DisplayText::ResultOk) {
        t.Mode.Modified = true;
        // The screens are rendered before the editor and the preview are told of the change.
        // Cancelling skips this whole block and leaves Modified alone.
        RenderTextScreens();
        if (app_.panelState().PanelEditActive) sendEditor(EditorCode::ecResetPanel);
        sendEditor(EditorCode::ecTextScreensChanged);
        sendPreview(PreviewCode::pvRebuildTexts);
    }
    // An open preview keeps Busy set.
    t.Mode.Busy = t.Mode.PreviewOpen;
}

void ClientArea::CmHelp()
{
    closeFind();
    const QString dir = platform::programResourceDir(QStringLiteral("selvan"));
    // With no resource directory the path is relative to the working directory; the message below
    // shows it in absolute form.
    const QString file = dir.isEmpty() ? QStringLiteral("share/logicrelay/selvan/help/index.html")
                                       : dir + QStringLiteral("/help/index.html");
    // Without a web browser (or without the page) the user learns where the page is.
    const bool present = QFileInfo(file).isFile();
    // A missing page is not handed to openUrl at all, and present then selects the matching text.
    if (!present || !app_.openUrl(QUrl::fromLocalFile(file))) {
        platform::Message m;
        m.textId = present ? HelpNotOpenedText : HelpMissingText;
        m.captionId = HelpCaptionText;
        m.icon = platform::MessageIcon::Information;
        m.args = {QFileInfo(file).absoluteFilePath().toStdString()};
        app_.messages().show(m);
    }
    // If Ctrl is released in the browser or in the modal message, eventFilter does not pass that
    // release on, and the flag would stay set.
    app_.tables().Mode.CtrlDown = false;
}

void ClientArea::CmAbout()
{
    closeFind();
    AboutDialog about(app_.strings(), [this](const QUrl& url) { return app_.openUrl(url); }, &frame_);
    about.exec();
}

// Serves both the menu command and the file commands, which reach it through EndMonitor.
void ClientArea::CmEndMonitor()
{
    device_->CmEndMonitor();
}

void ClientArea::PollMonitor()
{
    device_->PollMonitor();
}

// The timers are constructed before the device, so a query made while there is none yet answers
// false.
bool ClientArea::PollUnderWay() const { return device_ && device_->PollUnderWay(); }

void ClientArea::ResumePoll() { device_->ResumePoll(); }

void ClientArea::CmSymbolList()
{
    ProgramTables& t = app_.tables();
    closeFind();
    t.Mode.Busy = true;
    SymbolList dialog(t, app_.messages(), app_.strings(), &frame_);
    if (dialog.exec() == QDialog::Accepted) {
        // Accepting counts as a modification without comparing the symbols; an open preview and
        // the editor are then both redrawn.
        t.Mode.Modified = true;
        if (t.Mode.PreviewOpen) PreviewRebuild();
        sendEditor(EditorCode::ecRepaint);
    }
    t.Mode.Busy = false;
}

} // namespace selvan

/*
 * Carries out numbered editor commands on the shared program tables, editor state and panel state.
 * EditorCommand filters by tag and known code, and Dispatch either selects a tool or runs the
 * matching action. Relay work is posted as client requests, while drawing, panel texts, dialogs
 * and searching go to the collaborators. Handlers change the state first and ask for a repaint
 * afterwards, with the FullRedraw flag telling how much is to be drawn. Some handlers do not
 * repaint at all and leave that to the sender or a later command.
 */
#include "ladder/editor/EditorCommandHub.h"

#include "ladder/program/Junctions.h"
#include "ladder/program/ModelGroups.h"

#include <algorithm>

namespace selvan {

EditorCommandHub::EditorCommandHub(HubState state, HubCollaborators with)
    : t_(state.tables), e_(state.editor), run_(state.run), p_(state.panel), with_(with)
{
}

// The result is 0 in every case, so a sender cannot tell an ignored command from one that was
// carried out.
int EditorCommandHub::EditorCommand(int code, int tag)
{
    if (tag != EditorCodeTag) return 0;
    const auto c = editorCodeFromInt(code);
    if (!c) return 0;
    // Counts commands in progress: one sent from inside a handler runs at depth 2.
    ++depth_;
    Dispatch(*c);
    --depth_;
    return 0;
}

void EditorCommandHub::Dispatch(EditorCode code)
{
    ModeFlags& m = t_.Mode;
    const int codeNumber = static_cast<int>(code);
    // The tool number is the code number less 30, so 37 gives 7. ecTool12 is left to the switch
    // because it may delete the selected rows at once instead of selecting a tool.
    if (codeNumber >= static_cast<int>(EditorCode::ecTool1) && codeNumber <= static_cast<int>(EditorCode::ecTool18)
        && code != EditorCode::ecTool12) {
        e_.CurrentTool = codeNumber - 30;
        return;
    }

    switch (code) {
    case EditorCode::ecRefresh: Refresh(); break;
    case EditorCode::ecTick: Tick(); break;
    case EditorCode::ecRebuildJunctions: RebuildAfterDeviceRead(); break;
    case EditorCode::ecProgramLoaded:
    case EditorCode::ecNewProgram: SetUpProgram(); break;
    case EditorCode::ecSecondTick:
        // Simulated time advances only while the simulated program runs; a stopped simulation
        // keeps its count.
        if (m.SimulationMode && m.RunState) ++e_.SimSeconds;
        break;
    case EditorCode::ecMinuteTick:
        if (m.SimulationMode && m.RunState) ++e_.SimMinutes;
        break;
    case EditorCode::ecKeyDown:
    case EditorCode::ecKeyUp:
        // The key is read from LastKey, which the sender must set before sending the code. Busy
        // stays set for as long as the key handler runs.
        m.Busy = true;
        if (code == EditorCode::ecKeyDown) with_.ops.EvKeyDown(t_.LastKey);
        else with_.ops.EvKeyUp(t_.LastKey);
        m.Busy = false;
        break;
    case EditorCode::ecRepaintAll:
        m.FullRedraw = true;
        with_.view.Repaint(true);
        break;
    case EditorCode::ecRepaint: with_.view.Repaint(false); break;
    case EditorCode::ecReqWrite: Post(ClientRequest::crWriteProgram); break;
    case EditorCode::ecReqRead: Post(ClientRequest::crReadProgram); break;
    case EditorCode::ecReqRun: Post(ClientRequest::crRun); break;
    case EditorCode::ecReqClockWrite:
        // Set before posting, so that no clock read is requested until the write is done.
        m.RequestPending = true;
        Post(ClientRequest::crWriteClock);
        break;
    case EditorCode::ecReqPanelTransfer: Post(ClientRequest::crPanelTransfer); break;
    case EditorCode::ecReqClock:
        // Dropped while a request is pending, not queued; a later ecReqClock has to ask again.
        if (!m.RequestPending) Post(ClientRequest::crReadClock);
        break;
    case EditorCode::ecReqStop: Post(ClientRequest::crStop); break;
    case EditorCode::ecReqClear: Post(ClientRequest::crClearProgram); break;
    case EditorCode::ecClearPassword: ClearPassword(); break;
    case EditorCode::ecReqRun2: Post(ClientRequest::crRun2); break;
    case EditorCode::ecReqStop2: Post(ClientRequest::crStop2); break;
    case EditorCode::ecPresetCounters: with_.ops.PresetCounters(); break;
    case EditorCode::ecResetPanel:
        with_.ops.PanelEscape();
        with_.view.Repaint(false);
        break;
    case EditorCode::ecPanelView: PanelView(); break;
    case EditorCode::ecLadderView: LadderView(); break;
    case EditorCode::ecTextScreensChanged: TextScreensChanged(); break;
    case EditorCode::ecTool12: Tool12(); break;
    case EditorCode::ecRepaintQuick:
        m.FullRedraw = false;
        with_.view.Repaint(false);
        break;
    case EditorCode::ecCloseEditor: with_.view.CloseEditorWindow(); break;
    case EditorCode::ecOpenFind: with_.find.OpenFindDialog(); break;
    case EditorCode::ecOpenReplace:
        // Replacing changes the program, so it is refused while running or monitoring; finding
        // stays available.
        if (!m.RunState && !m.MonitorMode) with_.find.OpenReplaceDialog();
        break;
    case EditorCode::ecFindNext: with_.find.FindNext(); break;
    case EditorCode::ecReplace:
        if (!m.RunState && !m.MonitorMode) with_.find.ReplaceOperand();
        break;
    case EditorCode::ecCloseFind:
        // Two separate tests, so both dialogs are closed if both flags are set.
        if (m.FindOpen) with_.find.CloseFind();
        if (m.ReplaceOpen) with_.find.CloseReplace();
        break;
    case EditorCode::ecSimInOpen: ShowDialog(SimDialog::SimIn); break;
    case EditorCode::ecSimInClose: CloseDialog(SimDialog::SimIn); break;
    case EditorCode::ecSimAnaInOpen: ShowDialog(SimDialog::SimAnaIn); break;
    case EditorCode::ecSimAnaInClose: CloseDialog(SimDialog::SimAnaIn); break;
    case EditorCode::ecScrollHome: ScrollHome(); break;
    case EditorCode::ecReqShowId: Post(ClientRequest::crShowStationId); break;
    case EditorCode::ecPanelUpdate: PanelUpdate(); break;
    case EditorCode::ecPanelLanguage: PanelLanguage(); break;
    case EditorCode::ecSimHighInOpen: ShowDialog(SimDialog::SimHighIn); break;
    case EditorCode::ecSimHighInClose: CloseDialog(SimDialog::SimHighIn); break;
    case EditorCode::ecSimExtAnaInOpen: ShowDialog(SimDialog::SimExtAnaIn); break;
    case EditorCode::ecSimExtAnaInClose: CloseDialog(SimDialog::SimExtAnaIn); break;
    default: break;                      // 0, 7, 26, 30: nothing
    }
}

// Resets the menu position only. The run/stop word is left to Refresh, which writes it after this
// call.
void EditorCommandHub::BackToMainMenu()
{
    p_.PanelMenuState = PanelStates::MainMenu;
    p_.PanelMenuRow = 0;
    p_.PanelMenuTop = 0;
    p_.PanelMenuItem = 0;
}

// Brings tool, panel and view into line with the present mode and model. While running or
// monitoring the tool is dropped; otherwise it is kept unless the model lacks what it places.
void EditorCommandHub::Refresh()
{
    const ModeFlags& m = t_.Mode;
    const int state = p_.PanelMenuState;
    if (m.RunState || m.MonitorMode) {
        e_.CurrentTool = 0;
        // Screens that change the relay are left while a program runs.
        if (state == PanelStates::ClearProg || state == PanelStates::Set || state == PanelStates::Initial)
            BackToMainMenu();
    } else {
        const int model = t_.ModelCode();
        const int tool = e_.CurrentTool;
        // For example, tool 17 falls back to 0 after a change to a model without PWM, while tools
        // outside these four are kept for any model.
        if ((tool == 7 && !isAnalogModel(model)) || (tool == 9 && isNoDisplayModel(model))
            || (tool == 17 && !isPwmModel(model)) || (tool == 18 && !isDataLinkModel(model)))
            e_.CurrentTool = 0;
    }
    // Reads the state again instead of using the copy taken at the top: a settings screen just
    // left for the main menu must not be marked stale.
    if (p_.PanelMenuState == PanelStates::Home) with_.panel.ShowPanelHomeScreen();
    else if (p_.PanelMenuState == PanelStates::Set) p_.SettingsScreenStale = true;
    else if (p_.PanelMenuState == PanelStates::AnalogSet) p_.AnalogSetRefreshPending = true;
    with_.panel.SetPanelRunStopWord();
    t_.Mode.FullRedraw = true;
    with_.view.Repaint(true);
}

// Screens count from 1 and images from 0, so screen 1 uses image 0. A number outside
// 1..TextScreenCount returns at once and leaves PanelWorkScreen with its previous content.
void EditorCommandHub::ShowTextScreen(int n)
{
    if (n < 1 || n > TextScreenCount) return;
    with_.panel.RenderTextScreen(n);
    const auto& image = t_.TextScreenImage[static_cast<std::size_t>(n - 1)];
    p_.PanelWorkScreen = image;
    p_.LcdEditBackup = image;
    const ModeFlags& m = t_.Mode;
    // Runs after the stored image has been copied to both buffers, so the copying cannot undo it.
    if ((m.SimulationMode || m.MonitorMode) && m.RunState) with_.panel.FillTextScreenLiveValues(n);
}

// Adapts junctions, panel texts and paired timers to a program just read from the relay. Only the
// program display and the home screen stay open; any other panel state goes back to the main menu.
void EditorCommandHub::RebuildAfterDeviceRead()
{
    RebuildJunctions(t_);
    with_.panel.LoadDeviceLanguageTexts();
    if (p_.PanelMenuState != PanelStates::LcdProgram && p_.PanelMenuState != PanelStates::Home) {
        p_.PanelMenuState = PanelStates::MainMenu;
        with_.panel.SetPanelRunStopWord();
    }
    if (p_.PanelMenuState == PanelStates::LcdProgram) CopyLcdWindowLines(t_, p_.LcdWindowLine, p_.LcdScreen);
    with_.ops.ApplyPairedTimers();
    // Positions from before the read are dropped in every state, including the page of the home
    // screen.
    p_.PanelMenuRow = p_.PanelMenuTop = p_.PanelMenuItem = p_.PanelHomePage = 0;
    if (p_.PanelMenuState == PanelStates::Home) p_.LcdScreen = p_.HomeScreenTemplate;
    if (t_.Mode.LadderView) t_.Mode.FullRedraw = true;
    with_.view.Repaint(false);
}

// Shared by loaded and new programs. LoadedFromFile keeps its value here, unlike in ClearPassword,
// so LoadDefaultParams runs with the flag as the sender left it.
void EditorCommandHub::SetUpProgram()
{
    with_.ops.ApplyModelLayout();
    with_.ops.LoadDefaultParams();
    RebuildJunctions(t_);
    t_.Mode.FullRedraw = true;
    with_.view.Repaint(false);
}

void EditorCommandHub::ClearPassword()
{
    t_.Mode.ProgramPasswordSet = false;
    t_.ProgramPassword = 0;
    with_.ops.ApplyModelLayout();
    // The block defaults are loaded also for a program that came from a file.
    const bool loaded = t_.Mode.LoadedFromFile;
    // Cleared only for the call below and then put back, so the program still counts as loaded
    // from a file afterwards.
    t_.Mode.LoadedFromFile = false;
    with_.ops.LoadDefaultParams();
    t_.Mode.LoadedFromFile = loaded;
}

// Switches to the panel picture. The program display is kept and filled again from the tables; any
// other state is replaced by the first page of the home screen.
void EditorCommandHub::PanelView()
{
    with_.view.SetScrollRange(0, 0);
    if (p_.PanelMenuState == PanelStates::LcdProgram) {
        // The edit is ended before the lines are copied, so the copy has the last word on what
        // LcdScreen shows.
        if (p_.PanelEditActive) with_.ops.PanelEscape();
        CopyLcdWindowLines(t_, p_.LcdWindowLine, p_.LcdScreen);
    } else {
        // Leaving a text screen for home ends its text entry; otherwise these flags would still be
        // set on the home screen.
        if (p_.PanelMenuState == PanelStates::CoilText || p_.PanelMenuState == PanelStates::StartupText) {
            p_.PanelEditActive = false;
            p_.TextFieldSelected = false;
        }
        p_.PanelMenuState = PanelStates::Home;
        p_.PanelMenuRow = p_.PanelMenuTop = p_.PanelMenuItem = p_.PanelHomePage = 0;
        p_.LcdScreen = p_.HomeScreenTemplate;
    }
    with_.view.Repaint(false);
}

// The last position is the last display row: 10 comment rows and 200 ladder lines give 209. Both
// callers set the scroll position afterwards.
void EditorCommandHub::ResetLadderScroll()
{
    with_.view.SetScrollRange(0, 0);
    with_.view.SetScrollRange(0, t_.CommentRowCount() + LadderLineCount - 1);
}

void EditorCommandHub::LadderView()
{
    e_.CurrentTool = 0;
    ResetLadderScroll();
    // The bar follows the cursor's display row, not the top row of the page.
    with_.view.SetScrollPos(e_.cursorDisplayRow(t_.RowsPerPage()));
}

void EditorCommandHub::TextScreensChanged()
{
    const int state = p_.PanelMenuState;
    if (state == PanelStates::CoilText || state == PanelStates::StartupText) {
        p_.TextFieldSelected = false;
        p_.PanelEditActive = false;
        // Fills PanelWorkScreen, which the next line copies to the LCD, so the order matters. If
        // the screen number is out of range, the copy shows what the work screen held before.
        ShowTextScreen(state == PanelStates::StartupText ? run_.StartupTextScreen : run_.ActiveTextScreen);
        p_.LcdScreen = p_.PanelWorkScreen;
    } else if (state == PanelStates::ParamText) {
        // A parameter text screen is not rebuilt; the panel returns to the top of the main menu.
        p_.PanelMenuState = PanelStates::MainMenu;
        with_.panel.SetPanelRunStopWord();
        p_.PanelMenuRow = p_.PanelMenuTop = p_.PanelMenuItem = 0;
    }
    // No repaint: the sender has just reset the panel; the next tick shows the change.
}

// With a selection in the ladder view the rows are deleted at once and the current tool stays
// selected. Otherwise tool 12 becomes the current tool. A 0 in either selection field counts as no
// selection.
void EditorCommandHub::Tool12()
{
    if (e_.SelectionFirstRow != 0 && e_.SelectionLastRow != 0 && t_.Mode.LadderView) {
        with_.ops.DeleteSelectedRows();
        e_.SelectionFirstRow = 0;
        e_.SelectionLastRow = 0;
        t_.Mode.FullRedraw = true;
        with_.view.Repaint(false);
    } else {
        e_.CurrentTool = 12;
    }
}

// Returns a reference so that ShowDialog and CloseDialog can both test and set the flag.
// SimExtAnaIn leaves the switch and uses the return at the end.
bool& EditorCommandHub::ShownFlag(SimDialog dialog)
{
    ModeFlags& m = t_.Mode;
    switch (dialog) {
    case SimDialog::SimIn: return m.SimInShown;
    case SimDialog::SimAnaIn: return m.SimAnaInShown;
    case SimDialog::SimHighIn: return m.SimHighInShown;
    case SimDialog::SimExtAnaIn: break;
    }
    return m.SimExtAnaInShown;
}

// Only the SimAnaIn and SimHighIn dialogs depend on the model; the others open on any.
bool EditorCommandHub::DialogAvailable(SimDialog dialog) const
{
    if (dialog == SimDialog::SimAnaIn || dialog == SimDialog::SimHighIn) return isAnalogModel(t_.ModelCode());
    return true;
}

void EditorCommandHub::ShowDialog(SimDialog dialog)
{
    if (!DialogAvailable(dialog)) return;
    bool& shown = ShownFlag(dialog);
    // A dialog already open is brought into view, so there is not a second one of its kind.
    if (shown) {
        with_.dialogs.MakeVisible(dialog);
        return;
    }
    with_.dialogs.Create(dialog);
    shown = true;
}

// Does not ask DialogAvailable, so a dialog opened under an analog model can still be closed after
// the model has changed. A close for a dialog not shown does nothing.
void EditorCommandHub::CloseDialog(SimDialog dialog)
{
    bool& shown = ShownFlag(dialog);
    if (!shown) return;
    with_.dialogs.Close(dialog);
    shown = false;
}

// Cursor and offset are reset before the range and position are set, so bar and view agree on row
// 0 when the repaint comes.
void EditorCommandHub::ScrollHome()
{
    e_.CurrentTool = 0;
    e_.CursorColumn = 0;
    e_.CursorRow = 0;
    e_.ScrollOffset = 0;
    ResetLadderScroll();
    with_.view.SetScrollPos(0);
    t_.Mode.FullRedraw = true;
    with_.view.Repaint(true);
}

void EditorCommandHub::PanelUpdate()
{
    with_.panel.ShowInitialScreen();
    // Copies the first LCD line from column 4 up to its end; columns 0 to 3 keep what they show.
    if (p_.PanelMenuState == PanelStates::Initial)
        std::copy(p_.InitialScreenText.begin() + 4, p_.InitialScreenText.begin() + LcdColumns, p_.LcdScreen.begin() + 4);
    if (p_.PanelMenuState == PanelStates::Initial || p_.PanelMenuState == PanelStates::MainMenu)
        with_.view.Repaint(true);
}

void EditorCommandHub::PanelLanguage()
{
    // The texts are loaded whatever the panel shows. Only the language screen is left afterwards,
    // for the main menu, whose run/stop word is then written with the new texts in place. No
    // repaint is asked for here.
    with_.panel.LoadDeviceLanguageTexts();
    if (p_.PanelMenuState == PanelStates::Language) {
        p_.PanelMenuState = PanelStates::MainMenu;
        with_.panel.SetPanelRunStopWord();
        p_.PanelMenuRow = p_.PanelMenuTop = p_.PanelMenuItem = 0;
    }
}

} // namespace selvan

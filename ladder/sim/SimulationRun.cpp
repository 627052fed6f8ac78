/*
 * Takes the program in and out of simulation by changing the mode flags, the run-time tables, the
 * timers and the input dialogs in a fixed order. Everything that can refuse comes first, so a
 * refused start or stop leaves the mode flags as they were. Dialogs and other editor work are
 * requested as codes through the host. The offline commands wrap start and stop with their own
 * mode checks and release CtrlDown.
 */
#include "ladder/sim/SimulationRun.h"

#include "ladder/program/ModelGroups.h"

namespace selvan {

namespace {
constexpr int PanelShiftRunning = 14;
constexpr int PanelShiftStopped = 5;
} // namespace

void SimulationRun::CloseFindIfOpen()
{
    if (t_.Mode.FindOpen || t_.Mode.ReplaceOpen) host_.SendEditor(EditorCode::ecCloseFind);
}

void SimulationRun::ResetPanelEdit()
{
    if (panel_.PanelEditActive) host_.SendEditor(EditorCode::ecResetPanel);
}

void SimulationRun::CmSimulationStart()
{
    ModeFlags& m = t_.Mode;
    CloseFindIfOpen();
    if (m.SimulationMode) return;
    ResetPanelEdit();
    // The check precedes the message to the relay, so a program with a fault is not started there
    // either. A silent relay ends the start before any mode flag changes.
    if (!host_.CheckProgram()) return;
    if (m.Linked && !host_.TellRelay(true)) return;

    m.RunState = m.SimulationMode = m.DeviceRunning = true;
    m.MonitorMode = false;
    t_.setting(Setting::PanelShiftX) = 0;
    t_.setting(Setting::PanelShiftY) = PanelShiftRunning;
    ResetRunTimeTables(run_, t_, ResetForm::Start);
    host_.ShowRunModeText(ModeTextRunning);
    host_.StartSimulationTimers();

    host_.RenderTextScreens();
    host_.SendEditor(EditorCode::ecPresetCounters);
    host_.SendEditor(EditorCode::ecRefresh);
    ShowDialogsForView();
}

// Opens what the current view needs. The shown flags keep a dialog from being opened twice, and
// the digital input dialog is closed outside the ladder view. The analog and high-speed dialogs
// also need an analog model.
void SimulationRun::ShowDialogsForView()
{
    const ModeFlags& m = t_.Mode;
    const bool analog = isAnalogModel(t_.ModelCode());
    if (m.LadderView) {
        if (!m.SimInShown) host_.SendEditor(EditorCode::ecSimInOpen);
        if (analog && !m.SimAnaInShown && !m.MonitorMode) host_.SendEditor(EditorCode::ecSimAnaInOpen);
        if (analog && !m.SimHighInShown && !m.MonitorMode) host_.SendEditor(EditorCode::ecSimHighInOpen);
        if (!m.SimExtAnaInShown && !m.MonitorMode) host_.SendEditor(EditorCode::ecSimExtAnaInOpen);
        host_.FocusMainWindow();
    } else {
        if (m.SimInShown) host_.SendEditor(EditorCode::ecSimInClose);
        if (analog && !m.SimHighInShown && !m.MonitorMode) host_.SendEditor(EditorCode::ecSimHighInOpen);
        if (!m.SimExtAnaInShown && !m.MonitorMode) host_.SendEditor(EditorCode::ecSimExtAnaInOpen);
        // The panel keys go to the main window, not to the last input window opened.
        host_.FocusMainWindow();
    }
}

void SimulationRun::SimulationStop()
{
    ModeFlags& m = t_.Mode;
    CloseFindIfOpen();
    ResetPanelEdit();
    // This comes before the test for a running simulation, so a linked relay is told to stop even
    // when nothing runs here. If it stays silent, the simulation goes on.
    if (m.Linked && !host_.TellRelay(false)) return;
    if (!m.RunState && !m.DeviceRunning && !m.SimulationMode) return;

    m.SimulationMode = m.RunState = m.MonitorMode = m.DeviceRunning = false;
    host_.ShowRunModeText(ModeTextStopped);
    host_.StopSimulationTimers();
    t_.setting(Setting::PanelShiftX) = 0;
    t_.setting(Setting::PanelShiftY) = PanelShiftStopped;
    ResetRunTimeTables(run_, t_, ResetForm::Stop);
    host_.SendEditor(EditorCode::ecRefresh);
    HideDialogsForView();
}

void SimulationRun::HideDialogsForView()
{
    const ModeFlags& m = t_.Mode;
    if (m.LadderView) {
        if (m.SimInShown) host_.SendEditor(EditorCode::ecSimInClose);
        if (m.SimAnaInShown) host_.SendEditor(EditorCode::ecSimAnaInClose);
    }
    // These two dialogs are opened in both views, so they are closed whichever view is current.
    if (m.SimHighInShown) host_.SendEditor(EditorCode::ecSimHighInClose);
    if (m.SimExtAnaInShown) host_.SendEditor(EditorCode::ecSimExtAnaInClose);
}

void SimulationRun::CmRunOffline()
{
    const ModeFlags& m = t_.Mode;
    CloseFindIfOpen();
    if (!m.SimulationMode && !m.MonitorMode && !m.RunState) CmSimulationStart();
    // CtrlDown is cleared even when no start took place.
    t_.Mode.CtrlDown = false;
}

void SimulationRun::CmStopOffline()
{
    const ModeFlags& m = t_.Mode;
    CloseFindIfOpen();
    if (m.SimulationMode && m.RunState) SimulationStop();
    t_.Mode.CtrlDown = false;
}

} // namespace selvan

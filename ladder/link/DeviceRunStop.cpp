// Run, stop and monitoring on the relay, and the start and stop of the simulation.
#include "ladder/link/DeviceOperations.h"
#include "ladder/link/DeviceReplies.h"
#include "ladder/link/DeviceTexts.h"
#include "ladder/program/TextScreenRender.h"

namespace selvan {

namespace {
void setPanelShift(ProgramTables& t, int x, int y)
{
    t.setting(Setting::PanelShiftX) = x;
    t.setting(Setting::PanelShiftY) = y;
}
} // namespace

void DeviceOperations::hideSimulationPanels()
{
    const ModeFlags& m = t_.Mode;
    if (m.SimInShown) ui_.SendEditor(EditorCode::ecSimInClose);
    if (m.LadderView && m.SimAnaInShown) ui_.SendEditor(EditorCode::ecSimAnaInClose);
    if (m.SimHighInShown) ui_.SendEditor(EditorCode::ecSimHighInClose);
    if (m.SimExtAnaInShown) ui_.SendEditor(EditorCode::ecSimExtAnaInClose);
}

void DeviceOperations::CmMonitor()
{
    const Running running(*this);
    closeFind();
    if (panel_.PanelEditActive) ui_.SendEditor(EditorCode::ecResetPanel);
    monitorEntry(false);
}

void DeviceOperations::DeviceRun()
{
    const Running running(*this);
    closeFind();
    if (panel_.PanelEditActive) ui_.SendEditor(EditorCode::ecResetPanel);
    monitorEntry(true);
}

void DeviceOperations::monitorEntry(bool fromRun)
{
    ModeFlags& m = t_.Mode;
    if (!fromRun && m.MonitorMode) return;
    if (!m.Linked) {
        notLinked();
        return;
    }
    if (!CheckDeviceSettings(false)) return;

    m.Busy = true;
    if (ask(DeviceText::ReadFirst, DeviceText::ReadFirstCaption, true)) {
        link_.ReadAborted = false;
        const DeviceResult read = CmReadProgram();
        m.Busy = false;
        // A silent or refusing relay or an aborted read keeps monitoring off; a read
        // the user cancelled in the password box does not.
        if (read == DeviceResult::NoReply || read == DeviceResult::Refused || link_.ReadAborted) return;
    }
    m.Busy = false;

    std::optional<ModelReply> model;
    if (readModel(model) != DeviceResult::Done) return;
    const CommPg::Outcome run = comm_.SendRun();
    if (run.noReply()) {
        noReply(true);
        return;
    }
    // A refused "RU" is not reported: the first poll ends monitoring when the relay stays in STOP.
    if (m.MonitorMode && m.RunState) return;

    m.MonitorMode = m.RunState = true;
    valuesFailing_ = valuesSaid_ = false;
    t_.Mode.DeviceRunning = true;
    m.SimulationMode = false;
    t_.setting(Setting::MonitorStep) = 0;
    setPanelShift(t_, 0, 5);
    showMode(true);
    ui_.StopSimulationTimers();
    ResetRunTimeTables(run_, t_, ResetForm::Start);
    link_.DeviceErrorDigits[0] = 0;
    if (fromRun) RenderTextScreens(t_);
    ui_.SendEditor(EditorCode::ecRefresh);
    if (!m.SimInShown) ui_.SendEditor(EditorCode::ecSimInOpen);
    if (m.LadderView && m.SimAnaInShown) ui_.SendEditor(EditorCode::ecSimAnaInClose);
    if (m.SimHighInShown) ui_.SendEditor(EditorCode::ecSimHighInClose);
    if (m.SimExtAnaInShown) ui_.SendEditor(EditorCode::ecSimExtAnaInClose);
}

void DeviceOperations::leaveRun(bool stopForm)
{
    ModeFlags& m = t_.Mode;
    m.MonitorMode = m.SimulationMode = m.RunState = false;
    t_.Mode.DeviceRunning = false;
    t_.setting(Setting::MonitorStep) = 0;
    setPanelShift(t_, 0, 5);
    showMode(false);
    ui_.StopSimulationTimers();
    ResetRunTimeTables(run_, t_, stopForm ? ResetForm::Stop : ResetForm::Start);
}

void DeviceOperations::DeviceStop()
{
    const Running running(*this);
    closeFind();
    if (panel_.PanelEditActive) ui_.SendEditor(EditorCode::ecResetPanel);
    ModeFlags& m = t_.Mode;
    if (!m.Linked) {
        notLinked();
        return;
    }
    std::optional<ModelReply> model;
    if (readModel(model) != DeviceResult::Done) return;
    // A relay that refuses to stop runs on: the run and monitor state stay as they are.
    if (outcome(comm_.SendStop(), true) != DeviceResult::Done) return;
    if (m.MonitorMode && !m.RunState) return;
    leaveRun(true);
    RenderTextScreens(t_);
    ui_.SendEditor(EditorCode::ecRefresh);
    hideSimulationPanels();
}

bool DeviceOperations::TellRelay(bool run)
{
    const Running running(*this);
    if (!t_.Mode.Linked) return true;
    if (!run) {
        // A relay that refuses to stop runs on: that is shown, and the simulation stays
        // as it is.
        return outcome(comm_.SendStop(), true) == DeviceResult::Done;
    }
    if (comm_.SendRun().noReply()) {
        noReply(true);
        return false;
    }
    return true;
}

void DeviceOperations::CmEndMonitor()
{
    leavePoll();
    ModeFlags& m = t_.Mode;
    if (m.RunState || t_.Mode.DeviceRunning) {
        m.Busy = false;
        leaveRun(true);
        ui_.SendEditor(EditorCode::ecRefresh);
        hideSimulationPanels();
    }
    m.CtrlDown = false;
}

void DeviceOperations::EndMonitor()
{
    leavePoll();
    ModeFlags& m = t_.Mode;
    if (!m.MonitorMode) return;
    m.MonitorMode = m.Busy = m.RunState = false;
    t_.setting(Setting::MonitorStep) = 0;
    ResetRunTimeTables(run_, t_, ResetForm::Stop);
    ui_.SendEditor(EditorCode::ecRefresh);
    hideSimulationPanels();
}

} // namespace selvan

// Run, stop and monitoring on the relay, and the start and stop of the simulation.
#include "ladder/app/ModelGroups.h"
#include "ladder/app/TextScreenRender.h"
#include "ladder/link/DeviceOperations.h"
#include "ladder/link/DeviceReplies.h"
#include "ladder/link/DeviceTexts.h"

namespace selvan {

namespace {
void setPanelShift(ProgramTables& t, int x, int y)
{
    t.setting(Setting::PanelShiftX) = x;
    t.setting(Setting::PanelShiftY) = y;
}
} // namespace

DeviceResult DeviceOperations::modelRead()
{
    const CommPg::Outcome out = comm_.SendModelRead();
    if (out.noReply()) {
        noReply(false);
        return DeviceResult::NoReply;
    }
    if (out.refused()) {
        refused(out.errorCode());
        return DeviceResult::Refused;
    }
    const auto model = DecodeModelReply(out.reply);
    if (!model) {
        damaged("MR");
        return DeviceResult::NoReply;
    }
    link_.FirmwareVersion = model->version;
    showVersion();
    return DeviceResult::Done;
}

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
    closeFind();
    if (panel_.PanelEditActive) ui_.SendEditor(EditorCode::ecResetPanel);
    monitorEntry(false);
}

void DeviceOperations::DeviceRun()
{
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
    platform::Message ask;
    ask.textId = DeviceText::ReadFirst;
    ask.captionId = DeviceText::ReadFirstCaption;
    ask.icon = platform::MessageIcon::Question;
    ask.buttons = platform::MessageButtons::YesNo;
    ask.beep = true;
    if (messages_.show(ask) == platform::MessageAnswer::Yes) {
        link_.ReadAborted = false;
        const DeviceResult read = CmReadProgram();
        m.Busy = false;
        if (read != DeviceResult::Done || link_.ReadAborted) return;
    }
    m.Busy = false;

    if (modelRead() != DeviceResult::Done) return;
    const CommPg::Outcome run = comm_.SendRun();
    if (run.noReply()) {
        noReply(true);
        return;
    }
    // A refused "RU" is not reported: the first poll ends monitoring when the relay stays in STOP.
    if (m.MonitorMode && m.RunState) return;

    m.MonitorMode = m.RunState = true;
    link_.DeviceRunning = true;
    m.SimulationMode = false;
    t_.setting(Setting::MonitorStep) = 0;
    setPanelShift(t_, 0, 5);
    showMode(true);
    if (link_.SimulationTimersRunning) {
        ui_.SetSimulationTimers(false);
        link_.SimulationTimersRunning = false;
    }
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
    link_.DeviceRunning = false;
    t_.setting(Setting::MonitorStep) = 0;
    setPanelShift(t_, 0, 5);
    showMode(false);
    if (link_.SimulationTimersRunning) {
        ui_.SetSimulationTimers(false);
        link_.SimulationTimersRunning = false;
    }
    ResetRunTimeTables(run_, t_, stopForm ? ResetForm::Stop : ResetForm::Start);
}

void DeviceOperations::DeviceStop()
{
    closeFind();
    if (panel_.PanelEditActive) ui_.SendEditor(EditorCode::ecResetPanel);
    ModeFlags& m = t_.Mode;
    if (!m.Linked) {
        notLinked();
        return;
    }
    if (modelRead() != DeviceResult::Done) return;
    if (comm_.SendStop().noReply()) {
        noReply(true);
        return;
    }
    if (m.MonitorMode && !m.RunState) return;
    leaveRun(true);
    RenderTextScreens(t_);
    ui_.SendEditor(EditorCode::ecRefresh);
    hideSimulationPanels();
}

void DeviceOperations::CmSimulationStart()
{
    closeFind();
    ModeFlags& m = t_.Mode;
    if (m.SimulationMode) return;
    if (panel_.PanelEditActive) ui_.SendEditor(EditorCode::ecResetPanel);
    if (!ui_.CheckProgram()) return;
    if (m.Linked && comm_.SendRun().noReply()) {
        noReply(true);
        return;
    }
    m.RunState = m.SimulationMode = true;
    link_.DeviceRunning = true;
    m.MonitorMode = false;
    setPanelShift(t_, 0, 14);
    ResetRunTimeTables(run_, t_, ResetForm::Start);
    link_.DeviceErrorDigits[0] = 0;
    showMode(true);
    if (!link_.SimulationTimersRunning) {
        ui_.SetSimulationTimers(true);
        link_.SimulationTimersRunning = true;
    }
    RenderTextScreens(t_);
    ui_.SendEditor(EditorCode::ecPresetCounters);
    ui_.SendEditor(EditorCode::ecRefresh);
    const bool analog = isAnalogModel(t_.ModelCode());
    if (m.LadderView) {
        if (!m.SimInShown) ui_.SendEditor(EditorCode::ecSimInOpen);
        if (analog && !m.SimAnaInShown) ui_.SendEditor(EditorCode::ecSimAnaInOpen);
        if (analog && !m.SimHighInShown) ui_.SendEditor(EditorCode::ecSimHighInOpen);
        if (!m.SimExtAnaInShown) ui_.SendEditor(EditorCode::ecSimExtAnaInOpen);
    } else {
        if (m.SimInShown) ui_.SendEditor(EditorCode::ecSimInClose);
        if (analog && !m.SimHighInShown) ui_.SendEditor(EditorCode::ecSimHighInOpen);
        if (!m.SimExtAnaInShown) ui_.SendEditor(EditorCode::ecSimExtAnaInOpen);
    }
}

void DeviceOperations::SimulationStop()
{
    closeFind();
    if (panel_.PanelEditActive) ui_.SendEditor(EditorCode::ecResetPanel);
    ModeFlags& m = t_.Mode;
    if (m.Linked && comm_.SendStop().noReply()) {
        noReply(true);
        return;
    }
    if (!m.RunState && !link_.DeviceRunning && !m.SimulationMode) return;
    leaveRun(true);
    ui_.SendEditor(EditorCode::ecRefresh);
    hideSimulationPanels();
}

void DeviceOperations::CmRun()
{
    closeFind();
    const ModeFlags& m = t_.Mode;
    if (m.Linked) DeviceRun();
    else if (!m.SimulationMode && !m.MonitorMode && !m.RunState) CmSimulationStart();
    t_.Mode.CtrlDown = false;
}

void DeviceOperations::CmStop()
{
    closeFind();
    if (t_.Mode.Linked) DeviceStop();
    if (t_.Mode.SimulationMode && t_.Mode.RunState) SimulationStop();
    t_.Mode.CtrlDown = false;
}

void DeviceOperations::CmEndMonitor()
{
    ModeFlags& m = t_.Mode;
    if (m.RunState || link_.DeviceRunning) {
        m.Busy = false;
        leaveRun(true);
        ui_.SendEditor(EditorCode::ecRefresh);
        hideSimulationPanels();
    }
    m.CtrlDown = false;
}

void DeviceOperations::EndMonitor()
{
    ModeFlags& m = t_.Mode;
    if (!m.MonitorMode) return;
    m.MonitorMode = m.Busy = m.RunState = false;
    t_.setting(Setting::MonitorStep) = 0;
    ResetRunTimeTables(run_, t_, ResetForm::Stop);
    ui_.SendEditor(EditorCode::ecRefresh);
    hideSimulationPanels();
}

} // namespace selvan

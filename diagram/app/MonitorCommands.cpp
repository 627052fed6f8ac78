#include "diagram/app/MonitorCommands.h"

#include "diagram/app/DorvikApplication.h"
#include "diagram/app/MainWindow.h"
#include "diagram/app/SimulationController.h"
#include "diagram/editor/LinkChecks.h"
#include "diagram/link/DocumentLinkSettings.h"
#include "diagram/link/LinkTexts.h"
#include "diagram/link/RelayLink.h"
#include "diagram/model/Commands.h"
#include "diagram/model/StringIds.h"
#include "diagram/view/DiagramWindow.h"

#include <QTimer>

namespace dorvik {

MonitorCommands::MonitorCommands(DiagramWindow& child, MainWindow& frame, DorvikApplication& app, RelayLink& link,
                                 DocumentLinkSettings& settings)
    : QObject(&child), child_(child), frame_(frame), app_(app), link_(link), settings_(settings),
      monitor_(link.session(), settings, child.Document().m_diagram, frame.Simulation(child)->Simulation(), *this,
               *this),
      clicks_(child.View().RunState(), [this](const std::string& label, int state) {
          monitor_.ForceBit(label, state);
          SyncView();
      })
{
    child.View().Editor().SetMonitorClicks(&clicks_);
}

MonitorCommands::~MonitorCommands() = default;

SimulationController& MonitorCommands::sim() { return *frame_.Simulation(child_); }

void MonitorCommands::SetTimer(int id, int ms)
{
    QTimer*& t = timers_[id];
    if (!t) {
        t = new QTimer(this);
        connect(t, &QTimer::timeout, this, [this, id] { OnTimer(id); });
    }
    t->start(ms);
}

void MonitorCommands::KillTimer(int id)
{
    if (QTimer* t = Timer(id)) t->stop();
}

QTimer* MonitorCommands::Timer(int id) const
{
    const auto it = timers_.find(id);
    return it == timers_.end() ? nullptr : it->second;
}

void MonitorCommands::OnTimer(int id)
{
    // A tick whose reads are under way on the link's runner ends later (TickEnded again).
    TickEnded(id, monitor_.OnTimer(id));
}

void MonitorCommands::TickEnded(int id, bool repaint)
{
    const bool wasMonitoring = monitoring_;
    SyncView();
    if (id == LinkTimer::Poll && onOnlineTick) onOnlineTick();
    if (!repaint) return;
    // The I/O panel shows the states just read.
    if (SimulationController* controller = SimulationController::Find(child_); controller && controller->IoPanel())
        controller->IoPanel()->Refresh();
    // A read of the states changes the run-time table, one of the values that table and
    // the values under the blocks, one of the presets the blocks' settings, which the
    // values under them show: what shows differently is drawn again, nothing when nothing
    // does. Monitoring that began or ended changes the whole view.
    if (wasMonitoring && monitoring_) child_.View().RepaintRunChanges();
    else Repaint();
}

void MonitorCommands::Later(std::function<void()> f)
{
    // From the event loop, not from within the timer or the line's wake that asks: a box
    // shown there would hold that timer until it closed.
    QTimer::singleShot(0, this, std::move(f));
}

void MonitorCommands::SyncView()
{
    DiagramView& view = child_.View();
    LinkSession& s = link_.session();
    const bool served = s.BoundTo(settings_);
    child_.SetMonitoring(monitor_.Monitoring());
    const bool monitoringChanged = view.Modes().monitoring != monitoring_;
    monitoring_ = view.Modes().monitoring;
    child_.SetTransfers(served && s.flags.m_bUploading, served && s.flags.m_bDownloading);
    child_.SetConnected(served && s.flags.m_bConnected);
    // The clock switches follow the relay's clock while the link is up.
    if (SimulationController* controller = SimulationController::Find(child_)) {
        DiagramSimulation& simulation = controller->Simulation();
        simulation.m_pRelayClock = monitor_.HasRelayClock() ? &monitor_.RelayClock() : nullptr;
        if (!simulation.IsSimulating()) simulation.m_bDeviceRun = monitor_.DeviceRun() ? 1 : 0;
        if (view.Modes().monitoring) wireIoPanel(*controller);
    }
    // While monitoring, the state pane also tells which reads fail: the states (refused
    // or without a usable reply), else the current values, the presets or both (a message
    // box says each only once a monitoring session).
    if (view.Modes().monitoring && frame_.ActiveChild() == &child_) {
        const FailingReads failing = monitor_.Failing();
        int text = StrStateRunning;
        if (failing.states) text = *failing.states == PollFailure::Refused ? StrStateReadsRefused : StrStateReadsFailing;
        else if (failing.values && failing.presets) text = StrValueAndPresetReadsFailing;
        else if (failing.values) text = StrValueReadsFailing;
        else if (failing.presets) text = StrPresetReadsFailing;
        frame_.SetStatusText(2, app_.strings().text(text));
    }
    if (onChanged) onChanged();
    if (monitoringChanged && onMonitoringChanged) onMonitoringChanged(monitoring_);
}

void MonitorCommands::OnDeviceRun()
{
    DiagramView& view = child_.View();
    if (!view.Modes().connected && !view.Modes().simulating) sim().OnSimulation();
    else if (view.Modes().connected && !view.Modes().monitoring) monitor_.OnDeviceMonitor();
    SyncView();
    Repaint();
}

void MonitorCommands::OnDeviceMonitor()
{
    monitor_.OnDeviceMonitor();
    SyncView();
    Repaint();
}

bool MonitorCommands::OnStop()
{
    if (child_.Modes().connected && !monitor_.StopRelay()) {
        SyncView();
        return false;
    }
    SyncView();
    return true;
}

void MonitorCommands::OnLinkLost()
{
    if (monitor_.Monitoring()) monitor_.OnDeviceMonitor();
    SyncView();
}

void MonitorCommands::OnClose()
{
    if (!monitor_.Monitoring()) return;
    monitor_.OnDeviceMonitor();
    if (monitor_.Monitoring()) monitor_.OnDeviceMonitorLeave();
    SyncView();
}

void MonitorCommands::PauseTimers()
{
    for (int id : {LinkTimer::Poll, MonitorTimer::Values, MonitorTimer::Parameters}) KillTimer(id);
}

void MonitorCommands::ResumeTimers()
{
    if (!link_.session().BoundTo(settings_) || !link_.session().flags.m_bConnected) return;
    SetTimer(LinkTimer::Poll, LinkTimer::PollMs);
    if (!monitor_.Monitoring()) return;
    SetTimer(MonitorTimer::Values, MonitorTimer::ValuesMs);
    SetTimer(MonitorTimer::Parameters, MonitorTimer::ParametersMs);
}

const CModelInfo* MonitorCommands::Model() const { return child_.Document().Model(); }

void MonitorCommands::EnableMonitorMenus(bool enabled) { frame_.EnableMonitorMenus(enabled); }

void MonitorCommands::ShowRunState(bool running)
{
    if (frame_.ActiveChild() == &child_)
        frame_.SetStatusText(2, app_.strings().text(running ? StrStateRunning : StrStateEdit));
}

void MonitorCommands::OpenIoPanel()
{
    SimulationController& controller = sim();
    // The view's flags first: the panel reads them as it opens.
    child_.SetMonitoring(true);
    if (!controller.IoPanel() || !controller.IoPanel()->isVisible()) controller.OnPanelCommand(cmd::SimIoPanel);
    wireIoPanel(controller);
}

void MonitorCommands::wireIoPanel(SimulationController& controller)
{
    // Markers switched on the I/O panel while monitoring are forced on the relay.
    if (SimIoPanel* panel = controller.IoPanel())
        panel->Model().forceBit = [this](const std::string& label, int state) {
            monitor_.ForceBit(label, state);
            SyncView();
        };
}

void MonitorCommands::DestroySimPanels()
{
    if (SimulationController* controller = SimulationController::Find(child_)) controller->DestroyPanels();
}

void MonitorCommands::Repaint() { child_.View().viewport()->update(); }

bool MonitorCommands::CheckAllLinked() { return editor::CheckAllLinked(child_.Document().m_diagram); }

bool MonitorCommands::PanelShown() const { return child_.Modes().panelView; }

bool MonitorCommands::Simulating() const { return child_.Modes().simulating; }

void MonitorCommands::StopSimulation()
{
    if (child_.Modes().simulating) sim().OnSimulation();
}

void MonitorCommands::MonitorOn()
{
    if (!monitor_.Monitoring()) OnDeviceMonitor();
}

bool MonitorCommands::DiagramModified() const { return child_.Document().m_bModified != 0; }

bool MonitorCommands::SaveAs() { return app_.OnFileSaveAs(child_); }

void MonitorCommands::ClearDiagram()
{
    DiagramView& view = child_.View();
    view.OnEditSelectAll();
    view.OnEditDelete();
    child_.Document().ResetUndoHistory();
}

void MonitorCommands::SetDocumentModel(int modelIndex, int station)
{
    settings_.AdoptDeviceModel(modelIndex);
    settings_.SetStationNumber(station);
    Repaint();
}

bool MonitorCommands::PromptPassword(PasswordPromptMode mode) { return link_.PromptPassword(&child_.View(), mode); }

} // namespace dorvik

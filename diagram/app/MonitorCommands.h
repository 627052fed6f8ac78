#pragma once
// Run, Stop and Monitor of one diagram window, and the numbered timers of its view that
// monitoring runs: the online poll (6), the run frame (13), the monitor start (15) and
// the value and parameter polls (100, 101); the upload (11) and download (12) timers are
// the transfers'. Each tick goes to the diagram's monitor; the view's flags, the
// simulation's view of the link and the main window's commands follow every change. It
// lives as a child of the diagram window, so it ends with it.
#include "diagram/link/MonitorClicks.h"
#include "diagram/link/Monitoring.h"

#include <QObject>

#include <functional>
#include <map>

class QTimer;

namespace dorvik {

class DiagramWindow;
class DorvikApplication;
class DocumentLinkSettings;
class MainWindow;
class RelayLink;
class SimulationController;

class MonitorCommands final : public QObject, public MonitorHost, public TransferPreambleHost {
    Q_OBJECT
public:
    MonitorCommands(DiagramWindow& child, MainWindow& frame, DorvikApplication& app, RelayLink& link,
                    DocumentLinkSettings& settings);
    ~MonitorCommands() override;

    DiagramMonitor& Monitor() { return monitor_; }

    // Command 32788: the simulation when not connected, monitoring when connected.
    void OnDeviceRun();
    // Command 32786.
    void OnDeviceMonitor();
    // The relay branch of command 32789 (the caller stopped no simulation); true when
    // the status shows the edit state again.
    bool OnStop();
    // The link is lost while monitoring: monitoring ends without "ST".
    void OnLinkLost();
    // The window closes: monitoring ends as the monitor command ends it; a relay that
    // does not stop is left running, no longer monitored.
    void OnClose();
    // A modal question pauses the polls; its end starts them again while monitoring.
    void PauseTimers();
    void ResumeTimers();

    // The view's numbered link timers.
    void SetTimer(int id, int ms);
    void KillTimer(int id);
    QTimer* Timer(int id) const;
    void OnTimer(int id);

    // The view's flags, the simulation's link state and relay clock, the commands.
    void SyncView();
    // Called after SyncView: the link's own status panes and commands.
    std::function<void()> onChanged;
    // After each tick of the online poll (6), which the emulated panel shares.
    std::function<void()> onOnlineTick;
    // Monitoring began (true) or ended (false).
    std::function<void(bool)> onMonitoringChanged;

    // MonitorHost
    const CModelInfo* Model() const override;
    void EnableMonitorMenus(bool enabled) override;
    void ShowRunState(bool running) override;
    void OpenIoPanel() override;
    void DestroySimPanels() override;
    void MonitorStateChanged() override { SyncView(); }
    void Repaint() override;
    void TickEnded(int timerId, bool repaint) override;
    void Later(std::function<void()> f) override;

    // TransferPreambleHost
    bool CheckAllLinked() override;
    bool PanelShown() const override;
    bool Simulating() const override;
    void StopSimulation() override;
    void MonitorOn() override;
    bool DiagramModified() const override;
    bool SaveAs() override;
    void ClearDiagram() override;
    void SetDocumentModel(int modelIndex, int station) override;
    bool PromptPassword(PasswordPromptMode mode) override;

private:
    SimulationController& sim();
    void wireIoPanel(SimulationController& controller);

    DiagramWindow& child_;
    MainWindow& frame_;
    DorvikApplication& app_;
    RelayLink& link_;
    DocumentLinkSettings& settings_;
    DiagramMonitor monitor_;
    // Presses on the window's input and marker blocks force their bits on the relay.
    MonitorClicks clicks_;
    std::map<int, QTimer*> timers_;
    bool monitoring_ = false;
};

} // namespace dorvik

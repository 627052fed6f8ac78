#pragma once
// The emulated relay front panel of one diagram window: the panel's state machine over
// the window's document, its window face, the window timers it runs (6 online and panel
// step, 7 long press of SEL, 8 password notice, 10 LCD blink), the commands that switch
// between the diagram and the panel, and what the panel asks of the simulation, the
// relay link and the Relay menu. It lives as a child of the diagram window, so it ends
// with it.
#include "diagram/panel/PanelMachine.h"
#include "diagram/panel/PanelWidget.h"

#include <QObject>
#include <QPointer>
#include <QScrollArea>

#include <map>
#include <memory>

class QTimer;

namespace dorvik {

class DiagramWindow;
class DiagramView;
class DorvikApplication;
class MainWindow;
class MonitorCommands;
class PcClock;
class SimulationController;
struct LinkFrame;

// The frame of a command the panel sends by its two letters and data characters: the
// link's builder where one takes the data as they are, else the envelope with the op
// whose frame has that length. Nothing for letters the panel does not send or data of
// a length the command has no form for.
std::optional<LinkFrame> BuildPanelFrame(int station, std::string_view command, std::string_view data);

class PanelController final : public QObject, public PanelHost {
    Q_OBJECT
public:
    PanelController(DiagramWindow& child, MainWindow& frame, DorvikApplication& app);
    ~PanelController() override;

    // The panel of a window, made on first use.
    static PanelController& Of(DiagramWindow& child, MainWindow& frame, DorvikApplication& app);
    static PanelController* Find(DiagramWindow& child);

    // Commands 32777 (panel view), 32778 (diagram view) and 32804.
    static bool Handles(int command);
    static bool Enabled(int command, const DiagramView* view);
    static bool Checked(int command, const DiagramView* view);
    static void Run(int command, DiagramWindow& child, MainWindow& frame, DorvikApplication& app);
    // The model may change in the panel view only while the panel is at its home level.
    static bool AllowsModelChange(DiagramWindow* child);

    // Command 32777: the window shows the panel; refused (message) while the diagram is
    // not fully linked.
    void OnPanelView();
    // Command 32778: back to the diagram.
    void OnDiagramView();
    // The diagram or its text displays changed elsewhere: the shown panel follows.
    void Refresh();
    // Monitoring of a running relay started or ended (the monitor calls it).
    void OnMonitoringChanged(bool started);
    // A read replaced the diagram with the relay's program.
    void OnProgramRead();
    // The analog channel dialog ended with OK: a shown gain/offset screen follows.
    void OnAnalogChannelsChanged();

    // Where the shown panel's LCD and keys are on the screen; empty while the window
    // shows the diagram.
    QRect LcdAndKeysOnScreen() const;

    PanelMachine& Machine() { return machine_; }
    PanelWidget* Widget() const { return widget_; }
    QTimer* Timer(PanelTimer timer) const;
    // The clock of the PC the panel's clock screens show (tests inject theirs).
    void SetPcClock(const PcClock* clock) { pcClock_ = clock; }

    // PanelHost
    DiagramRunState& RunState() override;
    bool IsSimulating() const override;
    bool IsMonitoring() const override;
    bool IsDeviceRun() const override;
    bool IsConnected() const override;
    int ModelCode() const override;
    int IoState(char kind, int n) const override;
    int ModelItemCount(char kind) const override;
    PanelClock LocalTime() const override;
    PanelClock DeviceClock() const override;
    std::string DeviceText() const override;
    void RunOrStop() override;
    void WriteToDevice() override;
    void ReadFromDevice() override;
    void WriteDeviceClock(const PanelClock& clock) override;
    void ClearProgram() override;
    void MarkModified() override;
    void ShowMessage(int stringId) override;
    void SetTimer(PanelTimer timer, int milliseconds) override;
    void KillTimer(PanelTimer timer) override;
    std::optional<std::string> Exchange(std::string_view command, std::string_view data) override;
    void SetLinkStation(int station) override;
    void ToggleInput(char kind, int n) override;
    void RefreshWorkingParameters() override;

    // One tick of a panel timer, as the timer calls it.
    void OnTimer(PanelTimer timer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SimulationController& Sim() const;
    void OnlineStep();
    void Repaint();

    DiagramWindow& child_;
    MainWindow& frame_;
    DorvikApplication& app_;
    std::unique_ptr<PcClock> systemClock_;
    const PcClock* pcClock_;
    PanelMachine machine_;
    QPointer<QScrollArea> face_;
    QPointer<PanelWidget> widget_;
    std::map<PanelTimer, QTimer*> timers_;
    // The relay link's timers of this window: the online poll (6) is theirs.
    QPointer<MonitorCommands> monitor_;
};

} // namespace dorvik

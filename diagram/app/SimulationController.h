#pragma once
// The simulation of one diagram window: the run and stop, one timer per numbered
// window timer of the simulation, each calling the simulation's tick, and the
// simulation panels beside the window. It lives as a child of the diagram window, so
// it ends with it.
#include "diagram/sim/DiagramSimulation.h"
#include "diagram/sim/SimPanels.h"
#include "diagram/view/EditorController.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>

class QTimer;

namespace dorvik {

class DiagramWindow;

class SimulationController final : public QObject, public ViewTimers, public SimulationInput {
    Q_OBJECT
public:
    SimulationController(DiagramWindow& child, const platform::StringTable& strings);
    ~SimulationController() override;

    // The controller of a window, made on first use.
    static SimulationController& Of(DiagramWindow& child, const platform::StringTable& strings);
    // The controller of a window if it has one.
    static SimulationController* Find(DiagramWindow& child);

    // Command 32833: starts or stops the simulation.
    void OnSimulation();
    // Command 32789 while simulating: stops it. True when it stopped a simulation.
    bool OnStop();
    // The panel commands 32821, 33046, 2022, 33039 and 32970.
    void OnPanelCommand(int command);
    // The panel is shown (check mark); for 33046 while its window exists.
    bool PanelChecked(int command) const;
    // A click on a block of the diagram while simulating (the view reports it): an input
    // or expansion input switches as on the I/O panel, a high-speed input opens its
    // value dialog at the point. False when the click meant nothing to the simulation.
    bool OnBlockClicked(int blockIndex, const QPoint& globalPos);
    InputValueDialog* ValueDialog() const { return value_; }
    // What the view reports of clicks on blocks while simulating: the block itself was
    // switched already; the simulated states, the panels and the value dialog follow.
    void OperandSwitched(char kind, int n, int value) override;
    void OpenHsValueDialog(int index, LogicalPoint client) override;
    void CloseValueDialog() override;

    // A modal question pauses the scan and the timer blocks; its end starts them again
    // at 400 ms while the simulation still runs.
    void PauseTimers();
    void ResumeTimers();
    // The state the enable rules read.
    SimPanelContext Context() const;

    DiagramSimulation& Simulation() { return sim_; }
    bool IsSimulating() const { return sim_.IsSimulating(); }
    SimIoPanel* IoPanel() const { return io_; }
    AnalogSliderPanel* SliderPanel() const { return sliders_; }
    AnalogPanel* UpperAnalogPanel() const { return analog_; }
    HsFreqPanel* FrequencyPanel() const { return freq_; }
    LinkBitPanel* LinkPanel() const { return bits_; }
    QTimer* Timer(int id) const;
    // Every simulation panel's window goes.
    void DestroyPanels();
    // A shown panel that covers the LCD or the keys of the panel view moves clear of them.
    void KeepClearOfPanelFace(QWidget* panel);

    // Called after a start or stop, for the status bar, the bars and the commands.
    std::function<void(bool simulating)> onStateChanged;
    // Called when a panel window came or went (check marks of the panel commands).
    std::function<void()> onPanelsChanged;

    // The numbered timers.
    void SetTimer(int id, int periodMs) override;
    void KillTimer(int id) override;
    // One tick of a numbered timer, as the timer calls it.
    void OnTimer(int id);

private:
    void Repaint();
    void RefreshPanels();
    void Wire(SimPanelBase* panel);
    // A panel window made now comes to its place, clear of the other panels shown.
    void Place(QWidget* panel);

    DiagramWindow& child_;
    const platform::StringTable& strings_;
    SystemPcClock clock_;
    DiagramSimulation sim_;
    std::map<int, QTimer*> timers_;
    QPointer<SimIoPanel> io_;
    QPointer<AnalogSliderPanel> sliders_;
    QPointer<AnalogPanel> analog_;
    QPointer<HsFreqPanel> freq_;
    QPointer<LinkBitPanel> bits_;
    QPointer<InputValueDialog> value_;
};

} // namespace dorvik

// Dorvik monitoring a running relay, and the emulated panel's exchanges with it, against
// replies that are garbled, refused, lost, split, late or replaced by any data
// (FaultyLine.h). The first bytes of the input are the steps (the polls of states and
// clock, values and presets, a forced bit, a key of the panel), the rest the line's
// script. Whatever the replies, nothing reaches past a table or overflows, and monitor
// off ends it.
#include "DorvikRelayRig.h"

#include "diagram/app/PanelController.h"
#include "diagram/link/Monitoring.h"
#include "diagram/model/DiagramDocument.h"
#include "diagram/model/NamePool.h"
#include "diagram/model/VfxFile.h"
#include "diagram/panel/PanelMachine.h"
#include "diagram/sim/DiagramSimulation.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace dorvik;
using namespace dorvikfuzz;

namespace {

// Each of these bytes is one step. An input of exactly this length still runs, with an empty
// script for the line.
constexpr std::size_t StepBytes = 12;

// Stands still until a step sets the minute, so that a run depends on its input alone.
class Clock final : public PcClock {
public:
    ClockReading now{24, 3, 1, 5, 13, 45};
    ClockReading Now() const override { return now; }
};

// Nothing fires by itself: the input's steps decide when a timer handler runs and in what order.
class NoTimers final : public ViewTimers {
public:
    void SetTimer(int, int) override {}
    void KillTimer(int) override {}
};

// The window around the monitor and the panel: no dialogs, the panel's exchanges made
// as the program's panel controller makes them.
struct Window final : MonitorHost, TransferPreambleHost, PanelHost {
    Window(DorvikRig& r, const CModelInfo& m, Diagram& d) : rig(r), model(m), sim(d, clock, timers) {}
    DorvikRig& rig;
    const CModelInfo& model;
    Clock clock;
    NoTimers timers;
    // Built from the clock and timers, and members are initialised in the order they are declared,
    // so it must stay below both.
    DiagramSimulation sim;
    // Set after construction, because the monitor's own constructor needs this window. Until then
    // IsMonitoring and IsDeviceRun answer false by testing the pointer.
    DiagramMonitor* monitor = nullptr;

    // MonitorHost
    const CModelInfo* Model() const override { return &model; }
    void EnableMonitorMenus(bool) override {}
    void ShowRunState(bool) override {}
    void OpenIoPanel() override {}
    void DestroySimPanels() override {}
    void MonitorStateChanged() override {}
    void Repaint() override {}
    // TransferPreambleHost
    bool CheckAllLinked() override { return true; }
    bool PanelShown() const override { return true; }
    bool Simulating() const override { return sim.IsSimulating(); }
    // OnSimulation switches between on and off, so this stops a simulation only if one is running;
    // Simulating() tells the caller which.
    void StopSimulation() override { sim.OnSimulation(); }
    void MonitorOn() override {}
    bool DiagramModified() const override { return false; }
    bool SaveAs() override { return false; }
    void ClearDiagram() override {}
    void SetDocumentModel(int, int) override {}
    // Answered at once, like the other questions of the preamble, so that no step waits for a
    // user.
    bool PromptPassword(PasswordPromptMode) override { return true; }
    // PanelHost
    DiagramRunState& RunState() override { return sim.Run(); }
    bool IsSimulating() const override { return false; }
    bool IsMonitoring() const override { return monitor && monitor->Monitoring(); }
    bool IsDeviceRun() const override { return monitor && monitor->DeviceRun(); }
    bool IsConnected() const override { return rig.session.flags.m_bConnected; }
    int ModelCode() const override { return transfertest::SampleModelCode; }
    int IoState(char, int) const override { return 0; }
    // The counts come from the relay's model, so the panel offers only what that model has. A
    // letter outside the list counts as zero items.
    int ModelItemCount(char kind) const override
    {
        switch (kind) {
        case 'X': return model.m_nXInputs;
        case 'A': return model.m_nAnalogInputs;
        case 'Q': return model.m_nOutputs;
        case 'Y': return model.m_nYOutputs;
        case 'M': return model.m_nMarkers;
        case 'N': return model.m_nNMarkers;
        case 'H': return model.m_nTextDisplays;
        case 'L': return model.m_nLinks;
        case 'P': return model.m_nPwm;
        case 'S': return model.m_nShift;
        default: return 0;
        }
    }
    PanelClock LocalTime() const override { return {24, 3, 1, 5, 13, 45}; }
    PanelClock DeviceClock() const override
    {
        const ClockReading& c = monitor->RelayClock();
        return {c.year, c.month, c.day, c.weekday, c.hour, c.minute};
    }
    std::string DeviceText() const override { return rig.session.m_strDeviceText; }
    void RunOrStop() override {}
    void WriteToDevice() override {}
    void ReadFromDevice() override {}
    void WriteDeviceClock(const PanelClock&) override {}
    void ClearProgram() override {}
    void MarkModified() override {}
    void ShowMessage(int) override {}
    void SetTimer(PanelTimer, int) override {}
    void KillTimer(PanelTimer) override {}
    // Nothing is returned in three cases: there is no connection, no frame can be built from the
    // command and data, or the line gives no answer. Otherwise the panel gets the reply's bytes
    // unchanged, zero bytes included, since the string carries its own length.
    std::optional<std::string> Exchange(std::string_view command, std::string_view data) override
    {
        if (!IsConnected()) return std::nullopt;
        // The station number is read afresh for each frame, so a change made through
        // SetLinkStation applies from the next exchange on.
        const std::optional<LinkFrame> frame = BuildPanelFrame(rig.session.g_nIdNumber, command, data);
        if (!frame) return std::nullopt;
        const LinkOutcome out = rig.session.Exchange(*frame);
        if (!out.answered()) return std::nullopt;
        const auto bytes = out.reply.bytes();
        return std::string(bytes.begin(), bytes.end());
    }
    void SetLinkStation(int station) override { rig.session.g_nIdNumber = station; }
    void ToggleInput(char, int) override {}
};

} // namespace

// The relay is loaded once, before the first input (so that its time counts against none).
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    (void)loadedRelay();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < StepBytes) return 0;
    // Declared first and so destroyed last: the window and the monitor both hold on to the rig's
    // session.
    DorvikRig rig({data + StepBytes, size - StepBytes});
    rig.settings.modelCode = transfertest::SampleModelCode;
    rig.relay.state.running = true;

    CMirelPCDoc doc;
    OpenSample(doc);

    Window window(rig, *doc.Model(), doc.m_diagram);
    // The window is passed twice, once as the monitor's host and once as the host of the transfer
    // preamble.
    DiagramMonitor monitor(rig.session, rig.settings, doc.m_diagram, window.sim, window, window);
    window.monitor = &monitor;
    PanelMachine panel(doc.m_diagram, window);
    panel.EnterPanel();

    // OnDeviceMonitor is a switch and here turns monitoring on. Bad replies can prevent that, so
    // the panel is told what the monitor reports and not simply true. The two start timers are
    // then fired by hand.
    monitor.OnDeviceMonitor();
    panel.OnMonitoringToggled(monitor.Monitoring(), true);
    monitor.OnTimer(MonitorTimer::RunFrame);
    monitor.OnTimer(MonitorTimer::Start);
    static const char* Labels[] = {"I01", "I02", "M01", "M02", "X01", "N01", "Q01", "Z01"};
    // The low three bits choose the action and the higher bits are its argument. Byte 91 gives 91
    // % 8 = 3, a forced bit; (91 >> 3) % 8 = 3 picks "M02", and bit 6 is 1, so it is forced on.
    for (std::size_t k = 0; k < StepBytes; ++k) {
        const std::uint8_t b = data[k];
        switch (b % 8) {
        case 0: monitor.OnTimer(LinkTimer::Poll); break;
        case 1: monitor.OnTimer(MonitorTimer::Values); break;
        case 2: monitor.OnTimer(MonitorTimer::Parameters); break;
        case 3: monitor.ForceBit(Labels[(b >> 3) % 8], b >> 6 & 1); break;
        case 4:
        case 5:
        // Three of the eight actions press a key, so keys come up more often than any other step.
        // Byte 44 gives action 4 and key 44 >> 3 = 5.
        case 6: panel.keys().Press(static_cast<PanelKey>((b >> 3) % 8)); break;
        case 7:
            // A byte shifted by three is at most 31, so the minute is between 0 and 31. The
            // display is scanned straight after the change.
            window.clock.now.minute = (b >> 3) % 60;
            panel.lcd().OnScan();
            break;
        }
    }
    // Monitoring may already have ended because of the replies. Without the test, this call would
    // switch it on again instead of off.
    if (monitor.Monitoring()) monitor.OnDeviceMonitor();
    // The panel is told that monitoring is over before it is left, while the window and monitor
    // still exist.
    panel.OnMonitoringToggled(false, true);
    panel.LeavePanel();
    return 0;
}

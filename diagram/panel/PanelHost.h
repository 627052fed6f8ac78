#pragma once
// What the emulated panel needs of the running simulation, the relay link and the
// window that shows it. The panel reads the diagram itself; everything else goes
// through this narrow interface, so that the state machine runs headless in tests.
#include "diagram/sim/RunState.h"

#include <optional>
#include <string>
#include <string_view>

namespace dorvik {

// A clock reading: two-digit year 0..99, month 1..12, day 1..31, weekday 0 Sunday .. 6,
// hour 0..23, minute 0..59.
struct PanelClock {
    int year = 0;
    int month = 1;
    int day = 1;
    int weekday = 6;
    int hour = 0;
    int minute = 0;
    friend bool operator==(const PanelClock&, const PanelClock&) = default;
};

// The numbered timers the panel starts and stops (the window owns the real timers and
// calls the panel's tick functions).
enum class PanelTimer { OnlinePoll = 6, LongPress = 7, PasswordNotice = 8, Blink = 10 };

class PanelHost {
public:
    virtual ~PanelHost() = default;

    // Run state.
    // The run-time table of the diagram: the blocks' values the screens show and the
    // text-display editing sets.
    virtual DiagramRunState& RunState() = 0;
    virtual bool IsSimulating() const = 0;
    virtual bool IsMonitoring() const = 0;
    virtual bool IsDeviceRun() const = 0;   // simulation on, or monitoring a running relay
    virtual bool IsConnected() const = 0;
    // The document's model code (8, 0, 4, 24, 16, 20, 48, 52).
    virtual int ModelCode() const = 0;
    // The simulated I/O states: kind 'I', 'X', 'Q' or 'Y', n 1..12.
    virtual int IoState(char kind, int n) const = 0;
    // How many operands of a kind the model has: 'X' expansion inputs, 'A' analog inputs.
    virtual int ModelItemCount(char kind) const = 0;
    // The PC's local time (injected, so that tests are deterministic).
    virtual PanelClock LocalTime() const = 0;
    // The relay's clock as the last poll read it.
    virtual PanelClock DeviceClock() const = 0;
    // The relay's version text ("digit point digit"), empty without a connection.
    virtual std::string DeviceText() const = 0;

    // Actions the menu starts.
    virtual void RunOrStop() = 0;       // stop while running, else run (simulate or monitor)
    virtual void WriteToDevice() = 0;   // the program download, online poll paused around it
    virtual void ReadFromDevice() = 0;  // the program upload
    virtual void WriteDeviceClock(const PanelClock& clock) = 0;
    virtual void ClearProgram() = 0;    // select all and delete, with its undo step
    virtual void MarkModified() = 0;
    virtual void ShowMessage(int stringId) = 0;
    virtual void SetTimer(PanelTimer timer, int milliseconds) = 0;
    virtual void KillTimer(PanelTimer timer) = 0;
    // One exchange with the connected relay, the frame made by the link's builders from
    // the two command letters ("IR", "SW", "AW", ...) and the data characters. The reply
    // from its first byte (the data begin at byte 7), or nothing when it failed.
    virtual std::optional<std::string> Exchange(std::string_view command, std::string_view data) = 0;
    // The relay answers to a new station number from now on.
    virtual void SetLinkStation(int station) = 0;
    // A click on an input terminal of the live panel: kind 'I' or 'X', n 1..12.
    virtual void ToggleInput(char kind, int n) = 0;
    // A preset or reference changed on the panel: the running simulation takes the new
    // values into its working copies at once. Nothing without a simulation.
    virtual void RefreshWorkingParameters() {}
};

} // namespace dorvik

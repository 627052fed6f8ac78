#pragma once
// Starting and stopping the simulation of the program on the PC: the mode flags, the
// run-time tables, the one-second and one-minute timers, the status bar's mode text
// and the simulation input dialogs that belong to each view.
//
// The relay side (run, stop and monitor of a linked relay) lives with the device link;
// while a relay is linked the simulation start and stop also tell it "RU" and "ST",
// through SimulationHost::TellRelay.
#include "ladder/program/MessageCodes.h"
#include "ladder/program/ProgramTables.h"
#include "ladder/sim/PanelState.h"
#include "ladder/sim/RunTimeTables.h"

namespace selvan {

constexpr int ModeTextStopped = 1001;
constexpr int ModeTextRunning = 1018;

// What starting and stopping needs of the main window.
class SimulationHost {
public:
    virtual ~SimulationHost() = default;
    virtual void SendEditor(EditorCode code) = 0;
    // The program check; false when it found a fault (it has reported it).
    virtual bool CheckProgram() = 0;
    virtual void RenderTextScreens() = 0;
    // Timers 9105 (1 s) and 9106 (60 s): each started once and stopped once.
    virtual void StartSimulationTimers() = 0;
    virtual void StopSimulationTimers() = 0;
    virtual void ShowRunModeText(int stringId) = 0;
    // Gives the keyboard focus back to the main window after a dialog was shown.
    virtual void FocusMainWindow() = 0;
    // Sends "RU" (run) or "ST" (stop) to the linked relay by the three-send rule.
    // False when the relay stayed silent (the host has told the user); a refusal is
    // not reported and counts as sent.
    virtual bool TellRelay(bool run) = 0;
};

struct SimulationState {
    ProgramTables& tables;
    RunTimeTables& run;
    PanelState& panel;
};

class SimulationRun {
public:
    SimulationRun(SimulationState state, SimulationHost& host)
        : t_(state.tables), run_(state.run), panel_(state.panel), host_(host) {}

    // Command 302, and Run while no relay is linked: starts the simulation unless it
    // runs already or the program check finds a fault.
    void CmSimulationStart();
    // Stop while the simulation runs: leaves run state and hides the dialogs.
    void SimulationStop();

    // Commands 303 and 304 while no relay is linked. Run starts the simulation when
    // nothing runs; Stop stops a running simulation. Both clear CtrlDown.
    void CmRunOffline();
    void CmStopOffline();

private:
    void CloseFindIfOpen();
    void ResetPanelEdit();
    void ShowDialogsForView();
    void HideDialogsForView();

    ProgramTables& t_;
    RunTimeTables& run_;
    PanelState& panel_;
    SimulationHost& host_;
};

} // namespace selvan

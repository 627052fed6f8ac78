#pragma once
// Brings the emulated LCD up to date before the device-panel view is drawn: blinking
// pointers and cursor cells, live values of the parameter screen shown while the
// program runs, the emulated clock, the I/O pages of the home screen, the notices of
// the program view and of the parameter screens with their time-outs, and the switch
// to a text display while an H coil is on. It runs once for every repaint that the
// editor asks for in the panel view, before the paint (which only draws); it writes
// LcdScreen, the working screens and the few panel variables that the notices and the
// text displays move on.
#include "ladder/editor/EditorState.h"
#include "ladder/panel/EmulatedPanel.h"
#include "ladder/program/ProgramTables.h"
#include "ladder/sim/LocalClock.h"
#include "ladder/sim/PanelState.h"
#include "ladder/sim/RunTimeTables.h"

#include <functional>

namespace selvan {

// What the device link knows that the panel shows: the firmware version digits of the
// last model read and the digits of the last error reply.
struct PanelLinkState {
    char VersionMajor = 'x';
    char VersionMinor = 'x';
    int ErrorReplyCode = 0;
    int ErrorReplyValue = 0;
};

// The state reached after a password result has been shown from a text display.
constexpr int PanelTextPasswordResult = 29;

class PanelLcdRefresh {
public:
    PanelLcdRefresh(ProgramTables& tables, RunTimeTables& run, PanelState& panel, EditorState& editor,
                    EmulatedPanel& routines, const LocalClock& localClock, RunningDigitSource& digits,
                    std::function<void()> requestRelayClock)
        : t_(tables), run_(run), p_(panel), e_(editor), routines_(routines), clock_(localClock), digits_(digits),
          requestRelayClock_(std::move(requestRelayClock))
    {
    }

    void Refresh(const PanelLinkState& link = {});

private:
    bool Live() const;
    bool TextDisplayOn() const;
    void ClockRead(bool editBlocks = false);
    void EnterMainMenu();
    int ShownBlock() const;
    void PasswordAndPointers();
    void LiveParameterScreen();
    void TextDisplays();
    void StoppedParameterScreen();
    void ParameterNotice();
    void RtcSet(const PanelLinkState& link);
    void ProgramView();
    void PowerFlowPass();
    void Home(const PanelLinkState& link);

    ProgramTables& t_;
    RunTimeTables& run_;
    PanelState& p_;
    EditorState& e_;
    EmulatedPanel& routines_;
    const LocalClock& clock_;
    RunningDigitSource& digits_;
    std::function<void()> requestRelayClock_;
};

} // namespace selvan

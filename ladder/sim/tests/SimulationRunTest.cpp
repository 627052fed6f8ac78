// Starting and stopping the simulation on the PC: the mode flags, the tables, the
// timers and the dialogs each view shows, and what stops a start.
#include "ladder/sim/SimSettings.h"
#include "ladder/sim/SimulationRun.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace selvan;

namespace {

// Writes every call down as a short text in the order it arrives, so one comparison of the list
// checks which calls were made and also their order. Nothing is carried out: no dialog opens and
// no flag changes in response. The two bool fields are the answers given to CheckProgram and
// TellRelay.
class RecordingHost : public SimulationHost {
public:
    std::vector<std::string> calls;
    bool programOk = true;
    bool relayAnswers = true;

    void SendEditor(EditorCode code) override { calls.push_back("ec" + std::to_string(static_cast<int>(code))); }
    bool CheckProgram() override
    {
        calls.emplace_back("CheckProgram");
        return programOk;
    }
    void RenderTextScreens() override { calls.emplace_back("RenderTextScreens"); }
    void StartSimulationTimers() override { calls.emplace_back("StartTimers"); }
    void StopSimulationTimers() override { calls.emplace_back("StopTimers"); }
    void ShowRunModeText(int id) override { calls.push_back("Mode" + std::to_string(id)); }
    void FocusMainWindow() override { calls.emplace_back("Focus"); }
    bool TellRelay(bool run) override
    {
        calls.emplace_back(run ? "RU" : "ST");
        return relayAnswers;
    }
};

// Builds the same text as RecordingHost::SendEditor. The two must stay alike, or no expected
// editor code would match.
std::string ec(EditorCode code) { return "ec" + std::to_string(static_cast<int>(code)); }

// Gives each test an open program and a simulation that has not been started. The run object sim
// is declared last because it works on the tables, the panel state and the host above it.
class SimulationRunTest : public ::testing::Test {
protected:
    SimulationRunTest()
    {
        InitStartValues(*t);
        t->Mode.ProgramOpen = true;
    }

    std::unique_ptr<ProgramTables> t = std::make_unique<ProgramTables>();
    RunTimeTables run;
    PanelState panel;
    RecordingHost host;
    SimulationRun sim{SimulationState{*t, run, panel}, host};
};

} // namespace

TEST_F(SimulationRunTest, StartInLadderViewRunsAndOpensTheInputDialogs)
{
    t->setting(Setting::ModelCode) = 0;   // analog inputs
    // Leftovers of an earlier run: the start must clear the state and put the high-speed value
    // back to 1, while the analog voltage set by the user stays.
    run.ElementStates[0][1] = 1;
    t->setting(Setting::HighSpeedValue1) = 77;
    t->setting(Setting::SimA1) = 450;
    sim.CmSimulationStart();
    const ModeFlags& m = t->Mode;
    EXPECT_TRUE(m.SimulationMode && m.RunState && m.DeviceRunning);
    EXPECT_FALSE(m.MonitorMode);
    EXPECT_EQ(t->setting(Setting::PanelShiftY), 14);
    EXPECT_EQ(run.ElementStates[0][1], 0);                       // start form of the reset
    EXPECT_EQ(t->setting(Setting::HighSpeedValue1), 1);
    EXPECT_EQ(t->setting(Setting::SimA1), 450);                  // analog values are kept
    // The program check comes first because it can still prevent the start. The focus goes back to
    // the main window last, since the dialogs opened just before it may take it.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"CheckProgram", "Mode1018", "StartTimers", "RenderTextScreens",
                                                     ec(EditorCode::ecPresetCounters), ec(EditorCode::ecRefresh),
                                                     ec(EditorCode::ecSimInOpen), ec(EditorCode::ecSimAnaInOpen),
                                                     ec(EditorCode::ecSimHighInOpen), ec(EditorCode::ecSimExtAnaInOpen),
                                                     "Focus"}));
    // A second start does nothing.
    host.calls.clear();
    // With the simulation running, both start commands return before the program check, so the
    // tables are not reset in the middle of a run.
    sim.CmSimulationStart();
    sim.CmRunOffline();
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(SimulationRunTest, DialogsPerViewAndModel)
{
    struct Case { int model; bool ladder; std::vector<EditorCode> sent; };
    const std::vector<Case> cases = {
        {8, true, {EditorCode::ecSimInOpen, EditorCode::ecSimExtAnaInOpen}},
        {16, false, {EditorCode::ecSimHighInOpen, EditorCode::ecSimExtAnaInOpen}},
        {24, false, {EditorCode::ecSimExtAnaInOpen}},
    };
    // Each case gets new tables and a new host, because a simulation that is already running would
    // ignore the next start.
    for (const Case& c : cases) {
        auto tables = std::make_unique<ProgramTables>();
        InitStartValues(*tables);
        tables->setting(Setting::ModelCode) = c.model;
        tables->Mode.LadderView = c.ladder;
        RecordingHost h;
        SimulationRun s{SimulationState{*tables, run, panel}, h};
        s.CmSimulationStart();
        std::vector<std::string> want;
        for (EditorCode code : c.sent) want.push_back(ec(code));
        std::vector<std::string> got;
        // Keeps the editor codes whose number begins with 5 or 6, where those of the simulation
        // dialogs lie, and so leaves out the codes for counters and refresh.
        for (const auto& call : h.calls)
            if (call.rfind("ec5", 0) == 0 || call.rfind("ec6", 0) == 0) got.push_back(call);
        EXPECT_EQ(got, want) << c.model;
        ASSERT_FALSE(h.calls.empty());
        EXPECT_EQ(h.calls.back(), "Focus") << c.model;   // after the last input window
    }
}

TEST_F(SimulationRunTest, AProgramFaultOrASilentRelayKeepsTheSimulationOff)
{
    // A failed program check ends the start at once: no flag is set and the host gets no further
    // call.
    host.programOk = false;
    sim.CmRunOffline();
    EXPECT_FALSE(t->Mode.SimulationMode || t->Mode.RunState);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"CheckProgram"}));

    host.programOk = true;
    host.relayAnswers = false;
    // Only a linked relay is asked to run, which is why RU is absent from the list of the unlinked
    // start. Without an answer the start ends before the timers and the flags stay off.
    t->Mode.Linked = true;
    host.calls.clear();
    sim.CmSimulationStart();
    EXPECT_FALSE(t->Mode.SimulationMode || t->Mode.RunState || t->Mode.DeviceRunning);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"CheckProgram", "RU"}));
}

TEST_F(SimulationRunTest, StopLeavesRunStateAndHidesTheDialogs)
{
    // A Find window and panel editing are open when the run begins. Closing Find has to be the
    // first call, even before the program check, and a Ctrl key noted as held down is forgotten.
    t->Mode.FindOpen = true;
    panel.PanelEditActive = true;
    t->Mode.CtrlDown = true;
    sim.CmRunOffline();
    EXPECT_EQ(host.calls[0], ec(EditorCode::ecCloseFind));
    EXPECT_FALSE(t->Mode.CtrlDown);
    // The host only records, so the test itself sets the flags that the editor would change after
    // closing Find and opening the dialogs.
    t->Mode.FindOpen = false;
    panel.PanelEditActive = false;
    t->Mode.SimInShown = t->Mode.SimAnaInShown = t->Mode.SimHighInShown = t->Mode.SimExtAnaInShown = true;
    run.PowerFlowPlane[2] = 1;
    run.ElementStates[1][1] = 1;

    host.calls.clear();
    sim.CmStopOffline();
    const ModeFlags& m = t->Mode;
    EXPECT_FALSE(m.SimulationMode || m.RunState || m.DeviceRunning || m.MonitorMode);
    EXPECT_EQ(t->setting(Setting::PanelShiftY), 5);
    EXPECT_EQ(run.PowerFlowPlane[2], 0);                          // stop form of the reset
    EXPECT_EQ(run.ElementStates[1][1], 0);
    // The run-mode text and the timers come before the refresh, so the picture is redrawn once the
    // scan has stopped. A close code then follows for each dialog marked as shown.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"Mode1001", "StopTimers", ec(EditorCode::ecRefresh),
                                                     ec(EditorCode::ecSimInClose), ec(EditorCode::ecSimAnaInClose),
                                                     ec(EditorCode::ecSimHighInClose),
                                                     ec(EditorCode::ecSimExtAnaInClose)}));
    // Stop with nothing running does nothing.
    host.calls.clear();
    // With the flags off, both stop commands return without a call to the host, so a repeated stop
    // does no harm.
    sim.CmStopOffline();
    sim.SimulationStop();
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(SimulationRunTest, StopInPanelViewKeepsTheDigitalAndAnalogPanels)
{
    sim.CmSimulationStart();
    // The view changes while the simulation runs. The dialogs shown are the same as in the ladder
    // view, except that the high-speed one is not marked as open.
    t->Mode.LadderView = false;
    t->Mode.SimInShown = t->Mode.SimAnaInShown = t->Mode.SimExtAnaInShown = true;
    host.calls.clear();
    sim.SimulationStop();
    EXPECT_EQ(host.calls.back(), ec(EditorCode::ecSimExtAnaInClose));
    // Both panels are marked as shown, so it is the view that holds back their close codes; the
    // expansion dialog is still closed, as the last call.
    for (const auto& call : host.calls) {
        EXPECT_NE(call, ec(EditorCode::ecSimInClose));
        EXPECT_NE(call, ec(EditorCode::ecSimAnaInClose));
    }
}

// Run, stop and monitoring on the relay; the simulation start and stop.
#include "DeviceTestFixture.h"
#include "ladder/link/DeviceTexts.h"

using namespace selvan;
using namespace selvan::linktest;
using platform::MessageAnswer;
using relaytest::RelayFault;

namespace {
// Runs the device commands against a simulated relay and checks the frames it received, the mode
// flags and the messages shown. Entering monitoring sends SR, asks whether to read the program
// first, and then sends MR and RU; a stop sends MR and ST. Injected faults make the relay refuse a
// command or stay silent, and the two are handled differently. The tests call link() first
// wherever commands are to reach the relay.
struct RunStop : DeviceTest {
    RunStop() { messages.answers = {MessageAnswer::No}; }   // no program read before monitoring
};
} // namespace

TEST_F(RunStop, DeviceRunStartsMonitoringAfterTheReadQuestion)
{
    link();
    t.Mode.LadderView = true;
    ops.DeviceRun();
    EXPECT_EQ(commands(), (std::vector<std::string>{"SR", "MR", "RU"}));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, DeviceText::ReadFirst);
    EXPECT_TRUE(t.Mode.MonitorMode && t.Mode.RunState && t.Mode.DeviceRunning);
    EXPECT_FALSE(t.Mode.SimulationMode);
    EXPECT_FALSE(t.Mode.Busy);
    EXPECT_TRUE(relay.state.running);
    EXPECT_EQ(ui.panes[DevicePane::Mode], "[1018]");
    EXPECT_TRUE(ui.sent(EditorCode::ecSimInOpen));
    EXPECT_EQ(t.setting(Setting::PanelShiftY), 5);

    // Already monitoring: the monitor command does nothing, not even the question.
    relay.clearRecording();
    ops.CmMonitor();
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(RunStop, MonitorNeedsTheLinkAndALadderRelay)
{
    ops.CmMonitor();
    EXPECT_EQ(shownTexts(), std::vector<int>{DeviceText::NotLinked});
    link();
    // The first settings digit is the edit mode, and 1 here is not ladder. The entry ends after
    // SR, so neither MR nor RU goes out to a relay in the wrong mode.
    relay.state.settings = "10000";
    ops.CmMonitor();
    EXPECT_EQ(shownTexts().back(), DeviceText::NotLadderMode);
    EXPECT_EQ(commands(), std::vector<std::string>{"SR"});
    EXPECT_FALSE(t.Mode.MonitorMode);
}

TEST_F(RunStop, AFailedReadBeforeMonitoringLeavesMonitoringOff)
{
    link();
    // Yes starts the program read, which fails on the silent LR. That has to abandon the whole
    // entry: RU is not sent and Busy is cleared again.
    messages.answers = {MessageAnswer::Yes};
    relay.injectFault("LR", RelayFault::silence(-1));
    ops.CmMonitor();
    EXPECT_FALSE(t.Mode.MonitorMode);
    EXPECT_FALSE(t.Mode.Busy);
    EXPECT_EQ(shownTexts().back(), DeviceText::NoReply);
    for (const auto& c : commands()) EXPECT_NE(c, "RU");
}

TEST_F(RunStop, ARefusedRunIsNotReportedAndASilentOneStopsTheEntry)
{
    link();
    relay.injectFault("RU", RelayFault::refuse('2'));
    ops.CmMonitor();
    EXPECT_TRUE(t.Mode.MonitorMode);
    EXPECT_EQ(messages.shown.size(), 1u);   // only the question

    // Monitoring has to end first, because CmMonitor does nothing while it is already on and the
    // silent RU would not be reached.
    ops.CmEndMonitor();
    messages.answers = {MessageAnswer::No};
    relay.injectFault("RU", RelayFault::silence(-1));
    ops.CmMonitor();
    EXPECT_FALSE(t.Mode.MonitorMode);
    EXPECT_EQ(shownTexts().back(), DeviceText::NoReply);
}

TEST_F(RunStop, StopWhileMonitoringStopsTheRelayAndLeavesRunState)
{
    link();
    ops.DeviceRun();
    // Drops the frames of the start, so that the list below holds the stop's own commands.
    relay.clearRecording();
    ops.DeviceStop();
    EXPECT_EQ(commands(), (std::vector<std::string>{"MR", "ST"}));
    EXPECT_FALSE(t.Mode.MonitorMode || t.Mode.RunState || t.Mode.DeviceRunning);
    EXPECT_FALSE(relay.state.running);
    EXPECT_EQ(ui.panes[DevicePane::Mode], "[1001]");
}

TEST_F(RunStop, EndMonitorLeavesTheRelayRunningAndAskingAgainSendsRunAgain)
{
    link();
    ops.CmMonitor();
    relay.clearRecording();
    ops.CmEndMonitor();
    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(relay.state.running);
    EXPECT_FALSE(t.Mode.MonitorMode);
    // Each entry asks the read question again, so a second No is supplied; the two messages
    // counted below are these two questions.
    messages.answers = {MessageAnswer::No};
    ops.CmMonitor();
    EXPECT_EQ(commands(), (std::vector<std::string>{"SR", "MR", "RU"}));
    EXPECT_EQ(messages.shown.size(), 2u);
}

TEST_F(RunStop, StopWhileLinkedAndSimulatingStopsBoth)
{
    link();
    // The simulation is set up by flags alone. One DeviceStop has to clear them, stop the relay
    // and stop the timer, at least once.
    t.Mode.SimulationMode = t.Mode.RunState = true;
    t.Mode.DeviceRunning = true;
    ops.DeviceStop();
    EXPECT_EQ(commands(), (std::vector<std::string>{"MR", "ST"}));
    EXPECT_FALSE(t.Mode.SimulationMode || t.Mode.RunState || t.Mode.DeviceRunning);
    EXPECT_GE(ui.timerStops, 1);
}

TEST_F(RunStop, SimulationStartAndStopTellTheLinkedRelay)
{
    EXPECT_TRUE(ops.TellRelay(true));             // not linked: nothing to tell
    EXPECT_TRUE(relay.receivedFrames().empty());
    link();
    EXPECT_TRUE(ops.TellRelay(true));
    EXPECT_TRUE(relay.state.running);
    relay.injectFault("RU", RelayFault::refuse('2'));
    EXPECT_TRUE(ops.TellRelay(true));             // a refused run is not reported
    EXPECT_TRUE(messages.shown.empty());
    // Silence, unlike a refused run, makes TellRelay return false and show a message.
    relay.injectFault("ST", RelayFault::silence(-1));
    EXPECT_FALSE(ops.TellRelay(false));
    EXPECT_EQ(shownTexts(), std::vector<int>{DeviceText::NoReply});
}

TEST_F(RunStop, ARefusedStopOfTheSimulationIsShownAndTheSimulationRunsOn)
{
    link();
    ASSERT_TRUE(ops.TellRelay(true));
    // A refused ST counts as a failure where a refused RU does not: the relay is still running, so
    // the false result must not be taken for a stop.
    relay.injectFault("ST", RelayFault::refuse('2'));
    EXPECT_FALSE(ops.TellRelay(false));
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(relay.state.running);
}

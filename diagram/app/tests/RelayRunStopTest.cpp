// Run, Stop and Monitor of the Relay menu on the main window, connected to the virtual
// relay through the port dialog; the online poll reading the relay's clock for the
// simulation.
#include "ShellFixture.h"
#include "diagram/link/Monitoring.h"

#include "diagram/app/MainWindow.h"
#include "diagram/app/MonitorCommands.h"
#include "diagram/app/RelayCommands.h"
#include "diagram/app/SimulationController.h"
#include "diagram/link/CComPortDlg.h"
#include "diagram/link/LinkTexts.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/model/Commands.h"
#include "diagram/model/PinLayout.h"
#include "diagram/model/StringIds.h"
#include "diagram/view/DiagramWindow.h"
#include "relaylink/SerialPortPaths.h"
#include "tests/support/DeathTestChild.h"
#include "tests/support/DorvikRelay.h"
#include "tests/support/VirtualRelay.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace dorvik;
using Commands = std::vector<std::string>;

namespace {

class RelayRunStop : public ShellFixture {
protected:
    relaytest::VirtualRelay relay;
    DiagramWindow* child = nullptr;
    bool runsAtConnect = false;

    void SetUp() override
    {
        ShellFixture::SetUp();
        relay.with([this](relaytest::RelayDevice& d) {
            relaytest::makeDiagramRelay(d.state, 0, 0x10);
            d.state.running = runsAtConnect;
        });
        StartWithCom1(relay.devicePath());
        if (HasFatalFailure()) return;
        child = app->frame()->Children().front();
        ConnectThroughPortDialog();
        ASSERT_TRUE(child->Modes().connected);
        relay.clearRecording();
        messages.shown.clear();
        // These tests monitor the diagram as it is: no "read the program first?" (the
        // read first is tested with the transfers).
        app->frame()->relay().monitorOf(*child).Monitor().uploadAvailable = false;
    }
    bool enabled(int command) { return app->frame()->action(command)->isEnabled(); }
    bool fileMenuEnabled() { return app->frame()->menuBar()->actions().at(0)->isEnabled(); }
    QString runState() { return app->frame()->paneText(2); }
    QString text(int id) { return QString::fromStdString(app->strings().text(id)); }
    bool received(const std::string& command)
    {
        const Commands c = relay.receivedCommands();
        return std::find(c.begin(), c.end(), command) != c.end();
    }
    std::ptrdiff_t count(const std::string& command)
    {
        const Commands c = relay.receivedCommands();
        return std::count(c.begin(), c.end(), command);
    }
    std::vector<int> texts() const
    {
        std::vector<int> out;
        for (const auto& m : messages.shown) out.push_back(m.textId);
        return out;
    }
    // Monitoring a diagram with a timer, the polls begun, until the value poll reads the
    // timer's current value ("BRT01", after the analog inputs) and `fault` hits that
    // read: it gets no reply, so that the online poll's clock read ("BR") that comes next
    // must wait for its late reply.
    void monitorUntilTheTimerReadGetsNoReply(relaytest::RelayFault fault)
    {
        auto block = MakeBlock(20);
        block->SetLabel("B01");
        auto* timer = dynamic_cast<CTimer*>(block.get());
        ASSERT_NE(timer, nullptr);
        timer->m_nTimerNo1 = 1;
        ASSERT_TRUE(MakeBlockPins(*block, 0, child->Document().m_diagram.m_linkList));
        child->Document().m_diagram.m_blockList.Append(std::move(block));
        child->View().OnDiagramReplaced();
        trigger(cmd::DeviceRun);
        ASSERT_TRUE(child->Modes().monitoring);
        ASSERT_TRUE(QTest::qWaitFor([&] { return received("CR"); }, 5000));
        relay.clearRecording();
        messages.shown.clear();
        relay.injectFault("BRT01", fault);
        ASSERT_TRUE(QTest::qWaitFor([&] { return timerReads() >= 1; }, 5000));
    }
    int timerReads()
    {
        int n = 0;
        for (const relaylink::Bytes& f : relay.receivedFrames())
            if (f.size() > 9 && std::string(f.begin() + 5, f.begin() + 10) == "BRT01") ++n;
        return n;
    }
};

class RelayRunningAtConnect : public RelayRunStop {
protected:
    void SetUp() override
    {
        runsAtConnect = true;
        RelayRunStop::SetUp();
    }
};

} // namespace

TEST_F(RelayRunningAtConnect, ConnectMonitorsARelayThatRuns)
{
    EXPECT_TRUE(child->Modes().monitoring);
    EXPECT_TRUE(app->frame()->action(cmd::DeviceMonitor)->isChecked());
    EXPECT_FALSE(fileMenuEnabled());
}

TEST_F(RelayRunStop, RunMonitorsTheRelayAndStopEndsIt)
{
    EXPECT_TRUE(enabled(cmd::DeviceRun));
    EXPECT_TRUE(enabled(cmd::DeviceMonitor));
    trigger(cmd::DeviceRun);
    DiagramView& view = child->View();
    EXPECT_TRUE(view.Modes().monitoring);
    EXPECT_TRUE(relay.state().running);
    EXPECT_EQ(relay.receivedCommands(), (Commands{"SR", "MR", "RU"}));
    EXPECT_FALSE(enabled(cmd::DeviceRun));
    EXPECT_FALSE(enabled(cmd::Simulation));
    EXPECT_TRUE(app->frame()->action(cmd::DeviceMonitor)->isChecked());
    EXPECT_FALSE(fileMenuEnabled());
    EXPECT_TRUE(runState().contains(text(StrStateRunning)));

    // A second later the polls run from the window's timers.
    relay.clearRecording();
    EXPECT_TRUE(QTest::qWaitFor([&] { return received("CR"); }, 5000));

    trigger(cmd::DeviceStop);
    EXPECT_FALSE(view.Modes().monitoring);
    EXPECT_FALSE(relay.state().running);
    EXPECT_TRUE(received("ST"));
    EXPECT_TRUE(fileMenuEnabled());
    EXPECT_TRUE(enabled(cmd::DeviceRun));
    EXPECT_FALSE(app->frame()->action(cmd::DeviceMonitor)->isChecked());
    EXPECT_TRUE(runState().contains(text(StrStateEdit)));
    EXPECT_TRUE(messages.shown.empty());

    // Monitor toggles the same way.
    trigger(cmd::DeviceMonitor);
    EXPECT_TRUE(view.Modes().monitoring);
    trigger(cmd::DeviceMonitor);
    EXPECT_FALSE(view.Modes().monitoring);
    EXPECT_FALSE(relay.state().running);
}

TEST_F(RelayRunStop, ARefusedRunOrStopIsShownAndTheStateStays)
{
    relay.injectFault("RU", relaytest::RelayFault::refuse('2', 3));
    trigger(cmd::DeviceRun);
    EXPECT_FALSE(child->Modes().monitoring);
    EXPECT_TRUE(fileMenuEnabled());
    EXPECT_TRUE(enabled(cmd::DeviceRun));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, 62160);

    // Stop of a connected relay not monitored sends "ST"; refused, the status stays.
    trigger(cmd::DeviceRun);
    ASSERT_TRUE(child->Modes().monitoring);
    messages.shown.clear();
    relay.injectFault("ST", relaytest::RelayFault::refuse('2', 3));
    trigger(cmd::DeviceStop);
    EXPECT_TRUE(child->Modes().monitoring);
    EXPECT_TRUE(relay.state().running);
    EXPECT_TRUE(runState().contains(text(StrStateRunning)));
    EXPECT_FALSE(fileMenuEnabled());
    ASSERT_EQ(messages.shown.size(), 1u);
}

TEST_F(RelayRunStop, TheOnlinePollHandsTheRelayClockToTheSimulation)
{
    relay.with([](relaytest::RelayDevice& d) {
        d.state.clock.weekday = 3;
        d.state.clock.hour = 7;
        d.state.clock.minute = 45;
    });
    SimulationController* sim = SimulationController::Find(*child);
    ASSERT_NE(sim, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sim->Simulation().m_pRelayClock != nullptr; }, 5000));
    EXPECT_TRUE(sim->Simulation().Modes().connected);
    const ClockReading& c = *sim->Simulation().m_pRelayClock;
    EXPECT_EQ(c.weekday, 3);
    EXPECT_EQ(c.hour, 7);
    EXPECT_EQ(c.minute, 45);
    EXPECT_TRUE(received("BR"));
    EXPECT_FALSE(received("CR"));   // not monitoring: the clock alone
}

TEST_F(RelayRunStop, ClosingTheMonitoredDiagramStopsTheRelay)
{
    trigger(cmd::DeviceRun);
    ASSERT_TRUE(child->Modes().monitoring);
    relay.clearRecording();
    messages.answers = {platform::MessageAnswer::Cancel};
    EXPECT_FALSE(app->CanCloseChild(*child));
    EXPECT_TRUE(child->Modes().monitoring);
    EXPECT_TRUE(relay.state().running);
    messages.answers = {platform::MessageAnswer::Ok};
    EXPECT_TRUE(app->CanCloseChild(*child));
    EXPECT_FALSE(child->Modes().monitoring);
    EXPECT_FALSE(relay.state().running);
    EXPECT_TRUE(received("ST"));
    EXPECT_FALSE(app->frame()->relay().link().session().flags.m_bMonitoring);
}

TEST_F(RelayRunStop, MarkersSwitchedOnTheIoPanelAreForcedOnTheRelay)
{
    trigger(cmd::DeviceRun);
    SimulationController* sim = SimulationController::Find(*child);
    ASSERT_TRUE(sim && sim->IoPanel());
    relay.clearRecording();
    sim->IoPanel()->Model().ClickMarker(3);
    EXPECT_EQ(relay.state().states.at('M')[2], '1');
    EXPECT_TRUE(received("CW"));
}

// The device goes away while monitoring, as the relay is asked for a timer's current
// value: the next tick's clock read must wait for that read's late reply, and the tick's
// other reads meet a closed port, each over at once. The program lives, says once that
// the relay does not answer, and leaves monitoring. Run in a child process: the fault it
// guards against ended the process (a stack overflow).
TEST_F(RelayRunStop, TheDeviceGoingAwayWhileAReadMayStillBeAnsweredIsSaidOnceAndEndsMonitoring)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto walk = [&] {
        monitorUntilTheTimerReadGetsNoReply(relaytest::RelayFault::hangUp());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !child->Modes().connected && !messages.shown.empty(); }, 30000));
        QTest::qWait(1500);   // ticks that might still come
        EXPECT_FALSE(child->Modes().monitoring);
        EXPECT_FALSE(child->Modes().connected);
        EXPECT_EQ(texts(), (std::vector<int>{StrNoAnswer}));
        EXPECT_FALSE(app->frame()->action(cmd::DeviceMonitor)->isChecked());
        EXPECT_TRUE(fileMenuEnabled());
        lrt::test::EndChildWithItsChecks();
    };
    EXPECT_EXIT(walk(), ::testing::ExitedWithCode(0), "");
}

// With the line up, a clock read that must wait for an earlier read's late reply is
// passed over for that tick: the tick's state poll goes on and asks for the model once,
// never again from its start.
TEST_F(RelayRunStop, AClockReadPassedOverLeavesTheTicksStatePollMadeOnce)
{
    monitorUntilTheTimerReadGetsNoReply(relaytest::RelayFault::silence(1));
    relay.clearRecording();
    QTest::qWait(2500);   // within the late reply's time
    // Each "MR" begins a state poll, whose state reads follow it before the next.
    const Commands c = relay.receivedCommands();
    bool statesRead = true;
    for (std::size_t i = 0; i < c.size(); ++i) {
        if (c[i] == "MR") {
            EXPECT_TRUE(statesRead) << "a tick asked for the model again at " << i;
            statesRead = false;
        }
        if (c[i] == "CR") statesRead = true;
    }
    EXPECT_GE(count("MR"), 1);
    EXPECT_TRUE(child->Modes().monitoring);
    EXPECT_TRUE(messages.shown.size() <= 1u) << "at most the value read's failure";
}

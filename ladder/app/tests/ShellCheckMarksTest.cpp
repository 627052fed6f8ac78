// The check marks of the main window's commands after they are chosen, through the main
// window (offline, or linked to the virtual relay on a pseudo-terminal): a command
// chosen in the state its mark shows, or one that leaves the state as it was, shows the
// state after it, whether chosen in its menu with the keyboard or with its toolbar
// button.
#include "ladder/app/ClientArea.h"
#include "ladder/app/CommandIds.h"
#include "LinkedShellFixture.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QToolBar>

#include <string>

using namespace selvan;
using namespace selvan::test;
using relaytest::RelayDevice;
using relaytest::RelayFault;

namespace {

enum class ChosenBy { Menu, ToolbarButton };

// The state the window is brought into before the command is chosen.
enum class State {
    LadderView,
    PanelView,
    Simulating,
    Stopped,
    Monitoring,
    RelayRunning,     // run on the relay, which monitors it
    RelayStopped,
    RelayRefusing,    // linked, not monitoring, the relay refusing what it is asked
};

struct CheckedStep {
    const char* name;
    State state;
    int command;
    bool marked;   // the mark that state shows, before and after the command
};

const CheckedStep Steps[] = {
    {"LadderViewInTheLadderView", State::LadderView, cmd::LadderView, true},
    {"PanelViewInThePanelView", State::PanelView, cmd::PanelView, true},
    {"SimulationWhileSimulating", State::Simulating, cmd::SimulationStart, true},
    {"RunWhileTheSimulationRuns", State::Simulating, cmd::Run, true},
    {"StopWhileStopped", State::Stopped, cmd::Stop, true},
    {"MonitorWhileMonitoring", State::Monitoring, cmd::Monitor, true},
    {"RunWhileTheRelayRuns", State::RelayRunning, cmd::Run, true},
    {"StopWhileTheRelayIsStopped", State::RelayStopped, cmd::Stop, true},
    // Not in the state its mark shows, and left out of it: the relay refuses.
    {"MonitorThatTheRelayRefuses", State::RelayRefusing, cmd::Monitor, false},
};

struct CheckMarks : RelayShellTest, ::testing::WithParamInterface<std::tuple<CheckedStep, ChosenBy>> {
    void bringInto(State state)
    {
        startWithProgram(true);
        if (state >= State::Monitoring) linkTo(relay);
        // Monitoring (and a run on the relay) starts without reading the relay's program.
        messages.answers = {platform::MessageAnswer::No, platform::MessageAnswer::No};
        switch (state) {
        case State::LadderView: ASSERT_TRUE(tables().Mode.LadderView); break;
        case State::PanelView:
            client().runCommand(cmd::PanelView);
            ASSERT_FALSE(tables().Mode.LadderView);
            break;
        case State::Simulating:
            client().runCommand(cmd::SimulationStart);
            ASSERT_TRUE(tables().Mode.SimulationMode && tables().Mode.RunState);
            break;
        case State::Stopped: ASSERT_FALSE(tables().Mode.RunState); break;
        case State::Monitoring:
            client().runCommand(cmd::Monitor);
            ASSERT_TRUE(tables().Mode.MonitorMode);
            break;
        case State::RelayRunning:
            client().runCommand(cmd::Run);
            ASSERT_TRUE(tables().Mode.DeviceRunning);
            break;
        case State::RelayStopped: ASSERT_FALSE(tables().Mode.DeviceRunning); break;
        case State::RelayRefusing:
            relay.with([](RelayDevice& d) { d.injectFault("MR", RelayFault::refuse('3', -1)); });
            break;
        }
        messages.answers = {platform::MessageAnswer::No};   // for the command chosen
    }

    // What the event loop does before it waits again: the queued events run, and the
    // commands' states are brought up to date.
    void settle()
    {
        QApplication::processEvents();
        client().updateCommandStates();
    }

    // Chooses the command's item in its open drop-down with the keyboard, or clicks its
    // toolbar button.
    void choose(int command, ChosenBy by)
    {
        QAction* item = client().action(command);
        if (by == ChosenBy::ToolbarButton) {
            QToolBar* bar = frame->mainToolbar();
            QAction* twin = bar->findChild<QAction*>(item->objectName() + QStringLiteral("Button"));
            ASSERT_NE(twin, nullptr) << "no toolbar button";
            QTest::mouseClick(bar->widgetForAction(twin), Qt::LeftButton);
            return;
        }
        QMenu* menu = nullptr;
        for (int i = 0; frame->subMenu(i); ++i)
            if (frame->subMenu(i)->actions().contains(item)) menu = frame->subMenu(i);
        ASSERT_NE(menu, nullptr);
        menu->popup(frame->mapToGlobal(QPoint(20, 20)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        menu->setActiveAction(item);
        QTest::keyClick(menu, Qt::Key_Return);
    }
};

std::string stepName(const ::testing::TestParamInfo<std::tuple<CheckedStep, ChosenBy>>& p)
{
    return std::string(std::get<0>(p.param).name) +
           (std::get<1>(p.param) == ChosenBy::Menu ? "_InTheMenu" : "_WithTheToolbarButton");
}

} // namespace

TEST_P(CheckMarks, AChosenCommandShowsTheStateItLeaves)
{
    const auto& [step, by] = GetParam();
    bringInto(step.state);
    settle();
    QAction* item = client().action(step.command);
    ASSERT_EQ(item->isChecked(), step.marked);
    ASSERT_TRUE(item->isEnabled());
    const ModeFlags before = tables().Mode;

    choose(step.command, by);
    settle();

    EXPECT_EQ(item->isChecked(), step.marked);
    // The state the marks follow is the one they were chosen in.
    EXPECT_EQ(tables().Mode.LadderView, before.LadderView);
    EXPECT_EQ(tables().Mode.SimulationMode, before.SimulationMode);
    EXPECT_EQ(tables().Mode.RunState, before.RunState);
    EXPECT_EQ(tables().Mode.MonitorMode, before.MonitorMode);
    EXPECT_EQ(tables().Mode.DeviceRunning, before.DeviceRunning);
}

INSTANTIATE_TEST_SUITE_P(ShellCheckMarks, CheckMarks,
                         ::testing::Combine(::testing::ValuesIn(Steps),
                                            ::testing::Values(ChosenBy::Menu, ChosenBy::ToolbarButton)),
                         stepName);

// A simulation driven from the main window: start, the input dialogs, a click on an
// input, the tick and the output the program switches; stop.
#include "ShellFixture.h"

#include "ladder/app/ClientArea.h"
#include "ladder/app/CommandIds.h"
#include "ladder/app/EditorWindow.h"
#include "ladder/editor/EditorGeometry.h"
#include "ladder/editor/QtSimulationDialogs.h"
#include "ladder/panel/PanelGeometry.h"
#include "ladder/sim/SimAnaInDialog.h"
#include "ladder/sim/SimInDialog.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCheckBox>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <vector>

using namespace selvan;
using namespace selvan::test;

namespace {

// Line 0: contact I1, two straight connections, plain coil Q1.
void writeI1ToQ1(ProgramTables& t)
{
    const std::array<std::uint8_t, LadderLineBytes> line = {'I', '1', '-', '-', '-', '-', '-', '-', '-', CoilPlain, 'Q', '1'};
    std::copy(line.begin(), line.end(), t.LadderGrid.begin());
}

} // namespace

TEST_F(ShellTest, SwitchingI1InTheInputDialogSwitchesQ1AtTheNextTick)
{
    start();
    client().runCommand(cmd::FileNew);
    ASSERT_NE(client().editor(), nullptr);
    writeI1ToQ1(tables());
    client().updateCommandStates();
    EXPECT_TRUE(client().action(cmd::SimulationStart)->isEnabled());

    client().runCommand(cmd::SimulationStart);
    const ModeFlags& m = tables().Mode;
    ASSERT_TRUE(m.SimulationMode && m.RunState);
    EXPECT_TRUE(client().timer(SecondTimerId).isActive());
    EXPECT_TRUE(client().timer(MinuteTimerId).isActive());
    EXPECT_EQ(frame->statusPanes().text(StatusPanes::Mode), "Run");
    QtSimulationDialogs& dialogs = client().editor()->simulationDialogs();
    SimInDialog* in = dialogs.simIn();
    ASSERT_NE(in, nullptr);
    EXPECT_TRUE(in->isVisible());
    EXPECT_TRUE(m.SimInShown && m.SimAnaInShown && m.SimHighInShown && m.SimExtAnaInShown);   // model 0
    client().updateCommandStates();
    EXPECT_TRUE(client().action(cmd::ViewSimIn)->isChecked());

    QCheckBox* i1On = in->Box(101);
    QTest::mouseClick(i1On, Qt::LeftButton, Qt::NoModifier, QPoint(6, i1On->height() / 2));
    EXPECT_EQ(*app->runTables().state(StateRow::Q, 1), 0);   // not before the scan
    client().EvTimer(TickTimerId);
    EXPECT_EQ(*app->runTables().state(StateRow::Q, 1), 1);
    EXPECT_EQ(app->runTables().PowerFlowPlane[8], 1);

    // Hiding the dialog from the View menu and showing it again keeps the states.
    client().runCommand(cmd::ViewSimIn);
    EXPECT_FALSE(m.SimInShown);
    client().runCommand(cmd::ViewSimIn);
    ASSERT_NE(dialogs.simIn(), nullptr);
    EXPECT_TRUE(dialogs.simIn()->Box(101)->isChecked());

    client().runCommand(cmd::Stop);
    EXPECT_FALSE(m.SimulationMode || m.RunState);
    EXPECT_FALSE(client().timer(SecondTimerId).isActive());
    EXPECT_EQ(*app->runTables().state(StateRow::Q, 1), 0);
    EXPECT_EQ(app->runTables().PowerFlowPlane[8], 0);
    EXPECT_FALSE(m.SimInShown || m.SimAnaInShown || m.SimHighInShown || m.SimExtAnaInShown);
    EXPECT_EQ(frame->statusPanes().text(StatusPanes::Mode), "Edit");
}

TEST_F(ShellTest, RunStartsTheSimulationAndEndMonitorStopsIt)
{
    start();
    client().runCommand(cmd::FileNew);
    client().runCommand(cmd::Run);
    EXPECT_TRUE(tables().Mode.SimulationMode);
    EXPECT_TRUE(tables().Mode.DeviceRunning);
    client().runCommand(cmd::EndMonitor);
    EXPECT_FALSE(tables().Mode.SimulationMode || tables().Mode.RunState || tables().Mode.DeviceRunning);
    EXPECT_FALSE(client().timer(MinuteTimerId).isActive());
    EXPECT_FALSE(tables().Mode.SimInShown);
}

TEST_F(ShellTest, AfterAStartInThePanelViewThePanelKeysReachThePanel)
{
    start();
    client().runCommand(cmd::FileNew);
    client().runCommand(cmd::PanelView);
    ASSERT_FALSE(tables().Mode.LadderView);
    client().runCommand(cmd::SimulationStart);
    ASSERT_TRUE(tables().Mode.SimulationMode);
    QApplication::processEvents();
    ASSERT_TRUE(tables().Mode.SimExtAnaInShown);   // opened last, and still the keys are the panel's
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus, &client());
    PanelState& panel = app->panelState();
    panel.PanelMenuState = PanelStates::Home;
    QTest::keyClick(focus, Qt::Key_1, Qt::KeypadModifier);   // ESC: the main menu
    EXPECT_EQ(panel.PanelMenuState, PanelStates::MainMenu);
}

namespace {

// Counts the timer events that reach any object of the application while it lives: each
// is a wake-up of the program.
class TimerEventCounter : public QObject {
public:
    TimerEventCounter() { qApp->installEventFilter(this); }
    ~TimerEventCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer) receivers.push_back(watched);
        return false;
    }
    std::vector<QObject*> receivers;
};

// Lets the event loop handle what has arrived until it is about to wait with nothing left,
// as it does when the user stops working.
void settle()
{
    QEventLoop loop;
    int waits = 0;
    // The first wait may come before what was pending has run; the second comes after.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                     [&] {
                         if (++waits == 2) loop.quit();
                     });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);   // never hangs the suite
    loop.exec();
}

} // namespace

// Menu items and buttons follow the state as soon as the event that changed it has been
// handled, with no timer polling them: an idle window without a program is not woken at
// all, and with a program only by the editor's tick.
TEST_F(ShellTest, CommandStatesFollowTheStateWithNoTimerWhileIdle)
{
    start();
    settle();
    {
        TimerEventCounter wakeUps;
        QTest::qWait(700);
        EXPECT_TRUE(wakeUps.receivers.empty());
    }

    client().runCommand(cmd::FileNew);
    settle();
    {
        TimerEventCounter wakeUps;
        QTest::qWait(700);
        EXPECT_FALSE(wakeUps.receivers.empty());
        for (QObject* receiver : wakeUps.receivers) EXPECT_EQ(receiver, &client().timer(TickTimerId));
    }

    // The user closes the input dialog by its close box: its View item loses its check
    // mark, and nothing but that close event has run.
    client().runCommand(cmd::SimulationStart);
    SimInDialog* in = client().editor()->simulationDialogs().simIn();
    ASSERT_NE(in, nullptr);
    ASSERT_TRUE(client().action(cmd::ViewSimIn)->isChecked());
    in->close();
    ASSERT_FALSE(tables().Mode.SimInShown);
    settle();
    EXPECT_FALSE(client().action(cmd::ViewSimIn)->isChecked());

    // A change made while an event is handled shows once the loop is through with it.
    ASSERT_FALSE(client().action(cmd::FileSave)->isEnabled());
    QTimer::singleShot(0, frame, [this] { tables().Mode.Modified = true; });
    settle();
    EXPECT_TRUE(client().action(cmd::FileSave)->isEnabled());
    client().runCommand(cmd::Stop);
}

// In the panel view a click acts where it happens, as in the ladder view: a press on input
// switch I1 with no move before it (the pointer resting there, the view or the simulation
// started meanwhile) switches I1; one on no switch switches nothing.
TEST_F(ShellTest, APanelClickActsWhereItHappensWithoutAMoveBeforeIt)
{
    start();
    client().runCommand(cmd::FileNew);
    ASSERT_NE(client().editor(), nullptr);
    writeI1ToQ1(tables());
    client().runCommand(cmd::SimulationStart);
    client().runCommand(cmd::PanelView);
    EditorWindow& window = *client().editor();
    ASSERT_FALSE(tables().Mode.LadderView);
    const ScreenMetrics screen = StoredScreenMetrics(tables());
    const PanelFrame f =
        MakePanelFrame(tables(), app->editorState().Layout, PanelOriginXFor(screen), PanelOriginYFor(screen));
    const PanelRect hit = InputSwitchHit(f, 1);
    const QPoint i1(hit.left + hit.width() / 2, hit.top + hit.height() / 2);
    ASSERT_EQ(SwitchOrKnobAt(f, tables(), i1.x(), i1.y()), InputSwitchCode(1));
    ASSERT_EQ(*app->runTables().state(StateRow::I, 1), 0);

    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, i1);
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, i1);
    EXPECT_EQ(*app->runTables().state(StateRow::I, 1), 1) << "the press on I1 switched it";

    // Off every switch and key: the switch under the last press is not taken again.
    const QPoint off(2, window.height() - 2);
    ASSERT_EQ(SwitchOrKnobAt(f, tables(), off.x(), off.y()), 0);
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, off);
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, off);
    EXPECT_EQ(*app->runTables().state(StateRow::I, 1), 1);
    client().runCommand(cmd::Stop);
}


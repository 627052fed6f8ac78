// The main window linked to the virtual relay on a pseudo-terminal: connect, write and
// read the program, monitor with the tick timer, stop and disconnect, all through the
// shell's commands and its serial port.
#include "ladder/app/ClientArea.h"
#include "ladder/app/CommandIds.h"
#include "ladder/app/StatusPanes.h"
#include "ladder/link/DeviceOperations.h"
#include "ladder/link/DeviceTexts.h"
#include "platform/ResourcePaths.h"
#include "LinkedShellFixture.h"
#include "relaylink/SelvanExchange.h"
#include "tests/support/RunQueueWait.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

using namespace selvan;
using namespace selvan::test;

namespace {

struct ShellDevice : RelayShellTest {
    QString pane(StatusPanes::Pane p) { return frame->statusPanes().text(p); }
};

} // namespace

TEST_F(ShellDevice, ConnectEnablesTheRelayCommandsAndShowsTheRelay)
{
    startLinked();
    client().updateCommandStates();
    for (int id : {cmd::Monitor, cmd::ReadProgram, cmd::WriteProgram, cmd::DevicePassword, cmd::DeviceId})
        EXPECT_TRUE(client().action(id)->isEnabled()) << id;
    EXPECT_EQ(pane(StatusPanes::Link), "Online");
    EXPECT_EQ(pane(StatusPanes::Version), "Ver: 2.1");
    EXPECT_EQ(pane(StatusPanes::Station), "ID: 00");
    EXPECT_EQ(relay.receivedCommands(), (std::vector<std::string>{"MR", "BR"}));

    client().device().Disconnect();
    EXPECT_FALSE(tables().Mode.Linked);
    EXPECT_FALSE(client().serialLine().isOpen());
    EXPECT_EQ(pane(StatusPanes::Link), "Offline");
    client().updateCommandStates();
    EXPECT_FALSE(client().action(cmd::ReadProgram)->isEnabled());
}

TEST_F(ShellDevice, WriteReadMonitorAndStopThroughTheCommands)
{
    startLinked();
    tables().LadderGrid[0] = 'I';
    tables().LadderGrid[1] = '1';
    tables().LadderGrid[9] = CoilPlain;
    tables().LadderGrid[10] = 'Q';
    tables().LadderGrid[11] = '1';
    client().runCommand(cmd::WriteProgram);
    EXPECT_EQ(relay.state().lineBlocks[0].substr(0, 2), "I1");
    EXPECT_EQ(relay.receivedCommands().back(), "LW");   // the only line block; no password frame

    tables().LadderGrid[0] = ' ';
    tables().Mode.Modified = false;
    client().runCommand(cmd::ReadProgram);
    EXPECT_EQ(tables().LadderGrid[0], 'I');
    EXPECT_TRUE(tables().Mode.Modified);

    messages.answers = {platform::MessageAnswer::No};   // no read before monitoring
    client().runCommand(cmd::Monitor);
    ASSERT_TRUE(tables().Mode.MonitorMode);
    relay.with([](relaytest::RelayDevice& d) {
        d.state.states['I'] = "100000000000";
        d.clearRecording();
    });
    client().EvTimer(TickTimerId);
    // The poll ends from the event loop; the window waits on no read.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !client().device().PollUnderWay(); }, 5000));
    EXPECT_EQ(app->runTables().ElementStates[static_cast<int>(StateRow::I)][1], 1);
    EXPECT_EQ(relay.receivedCommands().back(), "MR");
    EXPECT_FALSE(tables().Mode.Busy);

    client().runCommand(cmd::Stop);
    EXPECT_FALSE(tables().Mode.MonitorMode);
    EXPECT_FALSE(relay.state().running);
    EXPECT_EQ(pane(StatusPanes::Mode), "Edit");
}

TEST_F(ShellDevice, ARelayThatRefusesToStopIsAskedOnceAndTheSimulationRunsOn)
{
    startLinked();
    tables().Mode.SimulationMode = tables().Mode.RunState = tables().Mode.DeviceRunning = true;
    relay.with([](relaytest::RelayDevice& d) {
        d.state.running = true;
        d.injectFault("ST", relaytest::RelayFault::refuse('2'));
        d.clearRecording();
    });
    const std::size_t shownBefore = messages.shown.size();
    client().runCommand(cmd::Stop);
    const std::vector<std::string> sent = relay.receivedCommands();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "ST"), 1);
    EXPECT_EQ(messages.shown.size(), shownBefore + 1);
    EXPECT_TRUE(tables().Mode.SimulationMode && tables().Mode.RunState);
    EXPECT_TRUE(relay.state().running);
}

namespace {

// How a relay lets monitoring down, and the read that waits on the relay when the user
// acts.
struct MonitoredRelay {
    const char* name;
    std::function<void(relaytest::RelayDevice&)> fault;
    bool statesRead;
};

} // namespace

// Whatever the relay does while it is monitored, the window does not wait on it: a tick
// returns at once, a menu opens at once, and Relay > End Monitoring takes effect within a
// second, chosen while a read waits on the relay. A state reply that comes after its
// 800 ms is never taken for a later send's: the states stay as they were.
TEST_F(ShellDevice, MonitoringNeverHoldsTheWindowWhateverTheRelayDoes)
{
    using relaytest::RelayDevice;
    using relaytest::RelayFault;
    const MonitoredRelay relays[] = {
        {"state replies 0.9 s late", [](RelayDevice& d) { d.injectFault("CR", RelayFault::late(std::chrono::milliseconds(900), -1)); },
         false},
        {"no reply at all", [](RelayDevice& d) { d.injectFault("", RelayFault::silence(-1)); }, false},
    };
    startLinked();
    tables().Mode.LadderView = true;
    QMenu* help = frame->menuBar()->actions().back()->menu();
    ASSERT_NE(help, nullptr);
    for (const MonitoredRelay& r : relays) {
        SCOPED_TRACE(r.name);
        relay.with([](RelayDevice& d) {
            d.clearFaults();
            d.state.states['I'] = "000000000000";
        });
        messages.answers = {platform::MessageAnswer::No};   // no read before monitoring
        client().runCommand(cmd::Monitor);
        ASSERT_TRUE(tables().Mode.MonitorMode);
        relay.with([&](RelayDevice& d) {
            r.fault(d);
            d.state.states['I'] = "100000000000";
            d.clearRecording();
        });
        messages.answers.clear();   // a question: OK keeps the link
        // A few ticks: none waits on the relay.
        // (Timed in the window's own time: what its thread waited for a processor on a busy
        // machine is left out.)
        for (int tick = 0; tick < 5; ++tick) {
            const relaytest::OwnTime before;
            client().EvTimer(TickTimerId);
            EXPECT_LT(before.elapsed(), 200) << "a tick waited on the relay";
            QTest::qWait(400);
        }
        // Once the relay has heard a read's frame (the read now waits on the relay), the
        // user does `act`: how long the window took, in its own time from the frame heard
        // (what its thread waited for a processor on a busy machine left out; its time
        // asleep, on the relay or anything else, counts).
        const pid_t window = relaytest::threadId();
        const auto whileAReadWaits = [&](const std::function<void()>& act) {
            const std::size_t before = relay.receivedCommands().size();
            std::atomic<bool> waiting{false};
            relaytest::ThreadOwnTime took(window);
            std::thread user([&] {
                for (int wait = 0; wait < 20000 && relay.receivedCommands().size() <= before; ++wait)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                took.start();
                waiting = true;
            });
            EXPECT_TRUE(QTest::qWaitFor([&] {
                if (!client().device().PollUnderWay()) client().EvTimer(TickTimerId);
                return waiting.load();
            }, 25000));
            user.join();
            act();
            return std::make_pair(took.elapsed(), took.queued());
        };
        const auto [menuTook, menuQueued] = whileAReadWaits([&] {
            help->popup(frame->mapToGlobal(QPoint(0, 0)));
            EXPECT_TRUE(QTest::qWaitFor([&] { return help->isVisible(); }, 10000));
        });
        std::printf("[ figure ] %s: a menu opened %lld ms (the window's own time; %lld ms more waiting for a "
                    "processor) after a read's frame (goal: at most 500)\n",
                    r.name, menuTook, menuQueued);
        EXPECT_LT(menuTook, 500) << "the menu waited on the relay";
        help->hide();
        const auto [endTook, endQueued] = whileAReadWaits([&] {
            client().runCommand(cmd::EndMonitor);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !tables().Mode.MonitorMode; }, 15000));
        });
        std::printf("[ figure ] %s: End Monitoring took %lld ms (the window's own time; %lld ms more waiting for a "
                    "processor) after a read's frame (goal: at most 1000)\n",
                    r.name, endTook, endQueued);
        EXPECT_LT(endTook, 1000) << "ending monitoring waited on the relay";
        EXPECT_FALSE(client().device().PollUnderWay());
        EXPECT_EQ(app->runTables().ElementStates[static_cast<int>(StateRow::I)][1], r.statesRead ? 1 : 0)
            << "a state was taken from a late reply";
        EXPECT_TRUE(tables().Mode.Linked);
    }
}

// The value reads of monitoring that the relay refuses or leaves unanswered while it
// reports its states (in the ladder view the current value of the timer whose balloon
// is shown, "BR"; on the panel's second home page the expansion state, "ER"): said once,
// the status bar says so while they fail, and the states go on being shown; when they
// read again the status bar says so too.
TEST_F(ShellDevice, ValueReadsThatFailAreSaidOnceAndTheStatesGoOn)
{
    using relaytest::RelayDevice;
    using relaytest::RelayFault;
    struct Case {
        const char* name;
        int homePage;   // the panel view's home page; -1: the ladder view
        const char* read;
        RelayFault fault;
        int said;
    };
    const Case cases[] = {
        {"ladder view, refused (a program password)", -1, "BR", RelayFault::refuse('3', -1), DeviceText::ValueReadsRefused},
        {"ladder view, unanswered", -1, "BR", RelayFault::silence(-1), DeviceText::ValueReadsNoReply},
        {"panel view, refused", 1, "ER", RelayFault::refuse('3', -1), DeviceText::ValueReadsRefused},
        {"panel view, damaged", 1, "ER", RelayFault::badChecksum(-1), DeviceText::ValueReadsNoReply},
    };
    startLinked();
    showTimerBalloon();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool ladder = c.homePage < 0;
        // The states the view shows: I in the ladder view, X on the second home page.
        const char kind = ladder ? 'I' : 'X';
        const StateRow row = ladder ? StateRow::I : StateRow::X;
        relay.with([&](RelayDevice& d) {
            d.clearFaults();
            d.injectFault(c.read, c.fault);
            d.state.states[kind] = "000000000000";
        });
        tables().Mode.LadderView = ladder;
        messages.answers = {platform::MessageAnswer::No};   // no read before monitoring
        client().runCommand(cmd::Monitor);
        ASSERT_TRUE(tables().Mode.MonitorMode);
        if (!ladder) app->panelState().PanelHomePage = c.homePage;
        messages.shown.clear();
        messages.answers.clear();
        for (int n = 0; n < 3; ++n) {
            relay.with([&](RelayDevice& d) { d.state.states[kind][0] = n == 2 ? '1' : '0'; });
            poll();
        }
        EXPECT_EQ(shownTexts(), std::vector<int>{c.said}) << "said once";
        EXPECT_EQ(pane(StatusPanes::Mode).toStdString(), app->strings().text(DeviceText::ModeValueReadsFail));
        EXPECT_EQ(app->runTables().ElementStates[static_cast<int>(row)][1], 1) << "the states go on";
        EXPECT_TRUE(tables().Mode.MonitorMode);
        EXPECT_TRUE(tables().Mode.Linked);
        const std::vector<std::string> sent = relay.receivedCommands();
        EXPECT_EQ(sent.back(), "MR") << "the poll reads on to its end";

        relay.with([](RelayDevice& d) { d.clearFaults(); });
        poll();
        EXPECT_EQ(pane(StatusPanes::Mode), "Run");
        EXPECT_EQ(messages.shown.size(), 1u);
        client().runCommand(cmd::EndMonitor);
        ASSERT_FALSE(tables().Mode.MonitorMode);
    }
}

namespace {

// Waits (a real pty: briefly) until the event loop has seen the line close itself.
void awaitLineClosed(const relaylink::QtSerialLine& line)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (line.isOpen() && std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

} // namespace

// The serial device goes away under a link. Whatever meets the closed line first (the
// clock read of an idle tick, the monitor poll, a command) ends the link with one message,
// the status bar says Offline, and the later ticks ask nothing.
enum class MeetsClosedLine { IdleTicks, MonitorTicks, ReadCommand };

struct ClosedLine : ShellDevice, ::testing::WithParamInterface<MeetsClosedLine> {};

TEST_P(ClosedLine, EndsTheLinkWithOneMessage)
{
    startLinked();
    if (GetParam() == MeetsClosedLine::MonitorTicks) {
        messages.answers = {platform::MessageAnswer::No};   // no read before monitoring
        client().runCommand(cmd::Monitor);
        ASSERT_TRUE(tables().Mode.MonitorMode);
    }
    messages.shown.clear();
    messages.answers.clear();   // every question answered OK: keep the link
    relay.hangUp();
    awaitLineClosed(client().serialLine());
    ASSERT_FALSE(client().serialLine().isOpen());
    if (GetParam() == MeetsClosedLine::ReadCommand) client().runCommand(cmd::ReadProgram);
    for (int tick = 0; tick < 4; ++tick) {
        client().EvTimer(TickTimerId);
        QApplication::processEvents();
    }
    EXPECT_FALSE(tables().Mode.Linked);
    EXPECT_FALSE(tables().Mode.MonitorMode);
    EXPECT_FALSE(tables().Mode.Busy);
    EXPECT_EQ(pane(StatusPanes::Link), "Offline");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, DeviceText::LineClosed);
    EXPECT_EQ(messages.shown[0].buttons, platform::MessageButtons::Ok);
}

INSTANTIATE_TEST_SUITE_P(ShellDevice, ClosedLine,
                         ::testing::Values(MeetsClosedLine::IdleTicks, MeetsClosedLine::MonitorTicks,
                                           MeetsClosedLine::ReadCommand));

// A link lost while monitoring's polls fail (the relay refuses the state reads, or the
// value reads), a pulled cable (the relay falls silent) or a device that goes away: the
// next poll notices it and it is said in one message; the link ends (on a silent relay
// as the user chooses in that message) and nothing more is said.
TEST_F(ShellDevice, ALinkLostWhileThePollsFailIsSaidInOneMessage)
{
    using relaytest::RelayDevice;
    using relaytest::RelayFault;
    start();
    client().runCommand(cmd::FileNew);
    showTimerBalloon();
    for (const char* failing : {"CR", "BR"})
        for (const bool deviceCloses : {false, true}) {
            SCOPED_TRACE(std::string(failing) + (deviceCloses ? ", the device closes" : ", the relay falls silent"));
            relaytest::VirtualRelay lost;   // a closed device does not come back
            linkTo(lost);
            lost.injectFault(failing, RelayFault::refuse('3', -1));
            messages.answers = {platform::MessageAnswer::No};   // no read before monitoring
            client().runCommand(cmd::Monitor);
            ASSERT_TRUE(tables().Mode.MonitorMode);
            for (int n = 0; n < 3; ++n) poll();   // a run of failed polls
            ASSERT_TRUE(tables().Mode.MonitorMode);
            messages.shown.clear();
            messages.answers = {platform::MessageAnswer::Cancel};   // the silent relay's question: disconnect
            if (deviceCloses) lost.hangUp();
            else lost.with([](RelayDevice& d) {
                d.clearFaults();
                d.injectFault("", RelayFault::silence(-1));
            });
            for (int n = 0; n < 3 && tables().Mode.Linked; ++n) poll();
            for (int n = 0; n < 3; ++n) poll();
            EXPECT_FALSE(tables().Mode.Linked);
            EXPECT_FALSE(tables().Mode.MonitorMode);
            EXPECT_EQ(shownTexts(),
                      std::vector<int>{deviceCloses ? DeviceText::LineClosed : DeviceText::NoReplyMonitoring});
            EXPECT_EQ(pane(StatusPanes::Link), "Offline");
        }
}

// The device goes away during Relay > Read Program, at each kind of frame the read sends:
// one box says so, the program stays as it was and the link ends.
TEST_F(ShellDevice, TheDeviceGoingAwayDuringReadProgramIsSaidInOneBox)
{
    start();
    client().runCommand(cmd::FileNew);
    tables().LadderGrid[0] = 'I';
    tables().LadderGrid[1] = '1';
    tables().Mode.Modified = false;
    const auto before = tables().LadderGrid;
    for (const char* at : {"SR", "MR", "BR", "XR", "LR", "FR", "AR"}) {
        SCOPED_TRACE(at);
        relaytest::VirtualRelay lost;   // a closed device does not come back
        linkTo(lost);
        lost.injectFault(at, relaytest::RelayFault::hangUp());
        messages.shown.clear();
        messages.answers.clear();
        client().runCommand(cmd::ReadProgram);
        const std::vector<std::string> sent = lost.receivedCommands();
        EXPECT_NE(std::count(sent.begin(), sent.end(), at), 0) << "not sent";
        EXPECT_EQ(shownTexts(), std::vector<int>{DeviceText::LineClosed});
        EXPECT_FALSE(tables().Mode.Linked);
        EXPECT_TRUE(tables().LadderGrid == before) << "the program was changed";
        EXPECT_FALSE(tables().Mode.Modified);
    }
}

namespace {

// Writes the settings file as an editor or another program does, beside this one.
void editSettingsFile(const QString& lines)
{
    QFile file(platform::settingsFile());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    QByteArray text;
    if (file.open(QIODevice::ReadOnly)) text = file.readAll();
    file.close();
    // The group of the ports is written anew at the end.
    if (const qsizetype at = text.indexOf("[SerialPorts]"); at >= 0) text.truncate(at);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text + "\n[SerialPorts]\n" + lines.toUtf8() + "\n");
}

} // namespace

// The message of a port that does not open tells the user to set its device in the
// settings file; the next connect uses the device set there, while Selvan runs.
TEST_F(ShellDevice, ADeviceSetInTheSettingsFileIsUsedAtTheNextConnect)
{
    start();
    client().runCommand(cmd::FileNew);
    relay.with([](relaytest::RelayDevice& d) { d.state.station = 0; });
    tables().setting(Setting::PortNumber) = 1;

    const QString missing = home.filePath(QStringLiteral("no-such-adapter"));
    editSettingsFile(QStringLiteral("COM1=") + missing);
    client().device().Connect();
    EXPECT_FALSE(tables().Mode.Linked);
    ASSERT_EQ(messages.shown.size(), 1u);
    const std::string said = platform::composeMessageText(app->strings().text(messages.shown[0].textId), messages.shown[0]);
    EXPECT_NE(said.find(missing.toStdString()), std::string::npos) << said;
    EXPECT_NE(said.find("[SerialPorts]"), std::string::npos) << said;

    editSettingsFile(QStringLiteral("COM1=") + QString::fromStdString(relay.devicePath()));
    client().device().Connect();
    EXPECT_TRUE(tables().Mode.Linked);
    EXPECT_EQ(relay.receivedCommands().front(), "MR");
}

namespace {

// A station search on the virtual relay that ends before it has tried every number: the
// user's Cancel in the search box, the serial device going away, or a relay that refuses.
// Selvan starts at 99; the relay is at 00 (or nowhere). The message says what was tried.
enum class SearchEnd { CancelAt00, LineLostAt00, RefusalAt00 };

struct EarlySearchEnd : ShellDevice, ::testing::WithParamInterface<SearchEnd> {};

std::string searchEndName(const ::testing::TestParamInfo<SearchEnd>& p)
{
    static const char* const names[] = {"CancelAt00", "LineLostAt00", "RefusalAt00"};
    return names[static_cast<int>(p.param)];
}

// The station search box while it is shown.
QDialog* searchBox()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("SPEED2Dialog") && w->isVisible()) return qobject_cast<QDialog*>(w);
    return nullptr;
}

} // namespace

TEST_P(EarlySearchEnd, TheMessageSaysWhichStationNumbersWereTried)
{
    start();
    app->settings().setValue("SerialPorts/COM1", relay.devicePath());
    client().runCommand(cmd::FileNew);
    tables().setting(Setting::PortNumber) = 1;
    tables().StationId = {'9', '9'};
    relay.with([](relaytest::RelayDevice& d) {
        d.state.station = 0;
        if (GetParam() == SearchEnd::CancelAt00) d.state.station = 50;
        if (GetParam() == SearchEnd::LineLostAt00) d.injectFault("MR", relaytest::RelayFault::hangUp());
        if (GetParam() == SearchEnd::RefusalAt00) d.injectFault("MR", relaytest::RelayFault::refuse('3', -1));
    });
    // The user presses Cancel once the search box shows station number 0.
    QTimer user;
    bool cancelled = false;
    QObject::connect(&user, &QTimer::timeout, [&] {
        QDialog* box = searchBox();
        if (GetParam() != SearchEnd::CancelAt00 || cancelled || !box) return;
        auto* text = box->findChild<QLabel*>(QStringLiteral("Control101"));
        if (!text || !text->text().endsWith(QLatin1String(" 0"))) return;
        cancelled = true;
        QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("Control2")), Qt::LeftButton);
    });
    user.start(5);
    client().device().Connect();
    user.stop();

    EXPECT_FALSE(tables().Mode.Linked);
    EXPECT_EQ(tables().StationId, (std::array<char, 2>{'9', '9'}));
    EXPECT_EQ(pane(StatusPanes::Link), "Offline");
    EXPECT_EQ(searchBox(), nullptr);
    ASSERT_EQ(messages.shown.size(), 1u);
    const platform::Message& m = messages.shown[0];
    const std::string said = platform::composeMessageText(app->strings().text(m.textId), m);
    switch (GetParam()) {
    case SearchEnd::CancelAt00:
        EXPECT_TRUE(cancelled);
        EXPECT_EQ(said, "The search for the relay was cancelled. No relay answered at station numbers 99 and 00; "
                        "the other station numbers were not tried.");
        break;
    case SearchEnd::LineLostAt00:
        EXPECT_EQ(m.textId, DeviceText::SearchLineLost);
        EXPECT_NE(said.find("COM1 went away during the search"), std::string::npos) << said;
        EXPECT_NE(said.find("No relay answered at station numbers 99 and 00;"), std::string::npos) << said;
        break;
    case SearchEnd::RefusalAt00:
        EXPECT_EQ(m.textId, 3004);
        EXPECT_EQ(m.appendedText,
                  "The search for the relay tried station numbers 99 and 00; the relay answered at station number 00.");
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(ShellDevice, EarlySearchEnd,
                         ::testing::Values(SearchEnd::CancelAt00, SearchEnd::LineLostAt00, SearchEnd::RefusalAt00),
                         searchEndName);

// What a station that does not answer costs the user at Connect, through the window on
// the virtual relay (Selvan at station 99): the search box shows after the three sends of
// 800 ms to 99, the message after Cancel comes within the two sends more to the station
// reached, and a search finds the relay at 05 at the search's own pace (a send of 800 ms
// a station), never waiting for another station's late reply. The figures are printed.
TEST_F(ShellDevice, ASilentStationCostsConnectOnlyItsOwnSends)
{
    start();
    app->settings().setValue("SerialPorts/COM1", relay.devicePath());
    client().runCommand(cmd::FileNew);
    tables().setting(Setting::PortNumber) = 1;
    tables().StationId = {'9', '9'};
    relay.with([](relaytest::RelayDevice& d) { d.state.station = 50; });
    QElapsedTimer clock;
    qint64 boxShown = -1, cancelledAt = -1;
    std::size_t framesAtBox = 0, framesAtCancel = 0;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        QDialog* box = searchBox();
        if (!box || cancelledAt >= 0) return;
        if (boxShown < 0) {
            boxShown = clock.elapsed();
            framesAtBox = relay.receivedCommands().size();
        }
        // Cancel a while after the box shows, while a station's send waits.
        if (clock.elapsed() < boxShown + 1000) return;
        cancelledAt = clock.elapsed();
        framesAtCancel = relay.receivedCommands().size();
        QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("Control2")), Qt::LeftButton);
    });
    relay.clearRecording();
    user.start(5);
    clock.start();
    client().device().Connect();
    const qint64 said = clock.elapsed();
    const std::size_t framesAtEnd = relay.receivedCommands().size();
    user.stop();
    std::printf("[ figure ] search box after %lld ms of Connect (goal: at most 2500) and %zu frames; the message %lld "
                "ms after Cancel (goal: at most 2500) and %zu frames\n",
                static_cast<long long>(boxShown), framesAtBox, static_cast<long long>(said - cancelledAt),
                framesAtEnd - framesAtCancel);
    ASSERT_GE(boxShown, 0);
    ASSERT_GE(cancelledAt, 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    // The box shows once the three sends to 99 are over, as the search's first send goes;
    // after Cancel, the message comes within the send under way and two more, however
    // long a busy machine makes them.
    EXPECT_GE(framesAtBox, 3u) << "the box showed before the sends to 99 were over";
    EXPECT_LE(framesAtBox, 4u) << "the box waited for the search";
    EXPECT_LE(framesAtEnd - framesAtCancel, 2u) << "the search went on after Cancel";
}

TEST_F(ShellDevice, ASearchFindsTheRelayAt05AtTheSearchsOwnPace)
{
    // From 00 (the new program's number): three sends to 00, then one send of 800 ms to
    // each of 00..04 before 05 answers, 6.4 s in the round before; the goal that and
    // 10 % (the last round's: 13.0 s). From 99 the search wraps past 99 and asks 99
    // first: one send more.
    struct Case {
        std::array<char, 2> from;
        int sends;
    };
    // The line's quiet times are held in the window's and the relay's own time: its threads' waits for a
    // processor on a busy machine left out, their time asleep (on the line, a timer) counted.
    relaytest::ChainOwnClock own{{relay.threadId()}};
    for (const Case& c : {Case{{'0', '0'}, 3 + 5}, Case{{'9', '9'}, 3 + 6}}) {
        SCOPED_TRACE(std::string(c.from.data(), 2));
        app.reset();
        start();
        app->settings().setValue("SerialPorts/COM1", relay.devicePath());
        client().runCommand(cmd::FileNew);
        tables().setting(Setting::PortNumber) = 1;
        tables().StationId = c.from;
        relay.with([](relaytest::RelayDevice& d) {
            d.state.station = 5;
            d.state.modelCode = "00";
            d.state.settings = "01100";
        });
        relay.clearRecording();
        QElapsedTimer clock;
        clock.start();
        const auto from = std::chrono::steady_clock::now();
        client().device().Connect();
        const qint64 took = clock.elapsed();
        const auto to = std::chrono::steady_clock::now();
        const qint64 goal = c.sends * 800 * 11 / 10;
        // The search's pace is its sends': the line never goes longer without a frame than
        // a send's 800 ms (and a busy machine's stalls), as it would waiting for another
        // station's late reply (up to 4 s). Each unanswered send is one frame.
        const std::vector<std::chrono::steady_clock::time_point> heard = relay.receivedTimes();
        const std::vector<std::string> commands = relay.receivedCommands();
        std::chrono::steady_clock::duration quiet{};
        long long quietMs = 0;
        auto last = from;
        for (const auto at : heard) {
            quiet = std::max(quiet, at - last);
            quietMs = std::max(quietMs, own.ownMs(last, at));
            last = at;
        }
        quiet = std::max(quiet, to - last);
        quietMs = std::max(quietMs, own.ownMs(last, to));
        const auto quietWall = std::chrono::duration_cast<std::chrono::milliseconds>(quiet).count();
        std::printf("[ figure ] a search from %c%c to the relay at 05 linked after %lld ms (goal: at most %lld, "
                    "%d sends of 800 ms and 10 %%), the line at most %lld ms without a frame, %zu frames\n",
                    c.from[0], c.from[1], static_cast<long long>(took), static_cast<long long>(goal), c.sends,
                    static_cast<long long>(quietWall), commands.size());
        std::printf("[ figure ] ... the line at most %lld ms without a frame in the window's and the relay's own time (goal: at most "
                    "%lld)\n",
                    quietMs, static_cast<long long>(2 * relaylink::SelvanReplyWait.count()));
        ASSERT_TRUE(tables().Mode.Linked);
        EXPECT_EQ(tables().StationId, (std::array<char, 2>{'0', '5'}));
        EXPECT_LE(quietMs, 2 * relaylink::SelvanReplyWait.count()) << "a send waited beyond its 800 ms";
        EXPECT_EQ(std::count(commands.begin(), commands.end(), "MR"), c.sends + 1) << "the model reads of the search";
        client().device().Disconnect();
    }
}

namespace {

// How the value read of the timer balloon fails while monitoring.
struct FailingValueRead {
    const char* name;
    relaytest::RelayFault fault;
    bool fails;   // no reply within the read's three sends, poll after poll
    // The longest gap between the relay's answers to two state reads: one read's tries and
    // a poll; for a reply later than the read's tries, that reply's time and two tries and
    // some (the relay answers the read's three sends, in order, before the state reads
    // behind them).
    int longestGapMs = 3500;
};

void PrintTo(const FailingValueRead& f, std::ostream* os) { *os << f.name; }

struct StatePollPace : ShellDevice, ::testing::WithParamInterface<FailingValueRead> {
    // The gaps are held in the window's and the relay's own time: the window's and the relay's waits for a processor on a
    // busy machine left out, their time asleep (on the line, a timer) counted.
    relaytest::ChainOwnClock own{{relay.threadId()}};
};

} // namespace

// While the value read fails, late (its reply after its three sends, or during them) or
// silent, the state polls keep their pace, on the tick timer: no gap between the relay's
// answers to two state reads longer than one read's tries and a poll (3.5 s), and the
// states go on being shown. The relay answers one frame at a time: a value read answered later than
// its three sends holds up the state reads behind it, for no longer than its reply's
// time, one try and a poll; once the relay has shown it answers that late, the value
// read waits for its reply and is answered, and nothing is said.
TEST_P(StatePollPace, WhileTheValueReadFailsTheStatePollsKeepTheirPace)
{
    using relaytest::RelayDevice;
    startLinked();
    showTimerBalloon();
    messages.answers = {platform::MessageAnswer::No};   // no read before monitoring
    client().runCommand(cmd::Monitor);
    ASSERT_TRUE(tables().Mode.MonitorMode);
    messages.shown.clear();
    messages.answers.clear();
    relay.with([&](RelayDevice& d) {
        d.injectFault("BR", GetParam().fault);
        d.clearRecording();
    });
    // The polls run on the 400 ms tick; the relay's inputs change now and then.
    for (int n = 0; n < 10; ++n) {
        relay.with([n](RelayDevice& d) { d.state.states['I'][0] = n % 2 ? '1' : '0'; });
        QTest::qWait(1000);
    }
    const std::vector<relaylink::Bytes> frames = relay.receivedFrames();
    const std::size_t polls = static_cast<std::size_t>(std::count_if(frames.begin(), frames.end(), [](const relaylink::Bytes& f) {
        return f.size() > 8 && f[5] == 'C' && f[6] == 'R' && f[7] == 'I';
    }));
    // The states shown follow the relay's answers to the state reads.
    const std::vector<std::chrono::steady_clock::time_point> stateReplies = relay.replyEndsOf("CR");
    ASSERT_GE(stateReplies.size(), 2u);
    std::chrono::steady_clock::duration longest{};
    long long ownLongest = 0;
    const auto end = std::chrono::steady_clock::now();
    for (std::size_t i = 1; i < stateReplies.size(); ++i) {
        longest = std::max(longest, stateReplies[i] - stateReplies[i - 1]);
        ownLongest = std::max(ownLongest, own.ownMs(stateReplies[i - 1], stateReplies[i]));
    }
    longest = std::max(longest, end - stateReplies.back());
    ownLongest = std::max(ownLongest, own.ownMs(stateReplies.back(), end));
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(longest).count();
    // The pace in frames, which a busy machine does not change: between two state reads the
    // line carries at most one value read's sends (the failing read tried no more than its
    // tries, and the next poll's state reads went out behind them, not behind another
    // value read); and the state reads went on, poll after poll.
    const std::vector<std::string> commands = relay.receivedCommands();
    std::size_t valueSends = 0, mostValueSends = 0;
    for (const std::string& c : commands) {
        if (c == "CR") valueSends = 0;
        else if (c == "BR") mostValueSends = std::max(mostValueSends, ++valueSends);
    }
    std::printf("[ figure ] value read %s: %zu state polls in 10 s, the longest gap between state replies %lld ms "
                "(%lld in the window's and the relay's own time; goal: at most %d), at most %zu value read sends between two state "
                "reads\n",
                GetParam().name, polls, static_cast<long long>(ms), ownLongest, GetParam().longestGapMs, mostValueSends);
    EXPECT_LE(ownLongest, GetParam().longestGapMs) << "the state polls lost their pace";
    EXPECT_LE(mostValueSends, static_cast<std::size_t>(relaylink::SelvanMaxSends))
        << "a state read waited behind more than one value read's tries";
    EXPECT_GE(polls, 2u) << "the state polls stopped";
    EXPECT_TRUE(tables().Mode.MonitorMode);
    EXPECT_EQ(shownTexts(), GetParam().fails ? std::vector<int>{DeviceText::ValueReadsNoReply} : std::vector<int>{})
        << "said once";
}

INSTANTIATE_TEST_SUITE_P(
    ShellDevice, StatePollPace,
    ::testing::Values(FailingValueRead{"Silent", relaytest::RelayFault::silence(-1), true},
                      FailingValueRead{"Late1000ms", relaytest::RelayFault::late(std::chrono::milliseconds(1000), -1), false},
                      FailingValueRead{"Late2500ms", relaytest::RelayFault::late(std::chrono::milliseconds(2500), -1), false, 2500 + 2000},
                      FailingValueRead{"Late3500ms", relaytest::RelayFault::late(std::chrono::milliseconds(3500), -1), false, 3500 + 2000}),
    [](const ::testing::TestParamInfo<FailingValueRead>& i) { return std::string(i.param.name); });

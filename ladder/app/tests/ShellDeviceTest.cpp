// The main window linked to the virtual relay on a pseudo-terminal: connect, write and
// read the program, monitor with the tick timer, stop and disconnect, all through the
// shell's commands and its serial port.
#include "ladder/app/ClientArea.h"
#include "ladder/app/CommandIds.h"
#include "ladder/app/StatusPanes.h"
#include "ladder/link/DeviceOperations.h"
#include "ladder/link/DeviceTexts.h"
#include "platform/ResourcePaths.h"
#include "ShellFixture.h"
#include "tests/support/VirtualRelay.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>

using namespace selvan;
using namespace selvan::test;

namespace {

struct ShellDevice : ShellTest {
    relaytest::VirtualRelay relay;

    void startLinked()
    {
        start();
        app->settings().setValue("SerialPorts/COM1", relay.devicePath());
        client().runCommand(cmd::FileNew);
        ASSERT_TRUE(tables().Mode.ProgramOpen);
        relay.with([](relaytest::RelayDevice& d) {
            d.state.station = 0;
            d.state.modelCode = "00";
            d.state.settings = "01100";
        });
        tables().setting(Setting::PortNumber) = 1;
        client().device().Connect();
        ASSERT_TRUE(tables().Mode.Linked);
    }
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

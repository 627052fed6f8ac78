// The Relay menu on the main window: connect through the port dialog to the virtual
// relay, the commands it enables, and a relay of another model taking a new diagram.
#include "ShellFixture.h"

#include "diagram/app/MainWindow.h"
#include "diagram/app/RelayCommands.h"
#include "diagram/link/CComPortDlg.h"
#include "diagram/link/LinkTexts.h"
#include "diagram/model/Commands.h"
#include "diagram/view/DiagramWindow.h"
#include "relaylink/SerialPortPaths.h"
#include "tests/support/DorvikRelay.h"
#include "tests/support/VirtualRelay.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTimer>

using namespace dorvik;

namespace {

class RelayMenu : public ShellFixture {
protected:
    relaytest::VirtualRelay relay;

    void start(int relayModelCode)
    {
        relay.with([&](relaytest::RelayDevice& d) { relaytest::makeDiagramRelay(d.state, 0, relayModelCode); });
        StartWithCom1(relay.devicePath());
        if (HasFatalFailure()) return;
    }
    bool enabled(int command) { return app->frame()->action(command)->isEnabled(); }
};

} // namespace

TEST_F(RelayMenu, ConnectPutsTheDiagramOnline)
{
    start(0x10);
    DiagramWindow& child = *app->frame()->Children().front();
    EXPECT_TRUE(enabled(cmd::DeviceConnect));
    EXPECT_TRUE(enabled(cmd::DeviceSettings));
    EXPECT_FALSE(enabled(cmd::DeviceLanguage));
    EXPECT_FALSE(enabled(cmd::DeviceClock));

    ConnectThroughPortDialog();
    EXPECT_TRUE(child.Modes().connected);
    EXPECT_EQ(relay.receivedCommands(), (std::vector<std::string>{"MR", "SR", "MR"}));
    EXPECT_TRUE(app->frame()->paneText(3).contains(QString::fromStdString(app->strings().text(62238))));
    EXPECT_TRUE(app->frame()->paneText(1).contains(QStringLiteral("2.1")));
    EXPECT_TRUE(enabled(cmd::DeviceLanguage));
    EXPECT_TRUE(enabled(cmd::DeviceClock));
    EXPECT_TRUE(enabled(cmd::DevicePassword));

    // Closing the diagram window ends the link.
    child.CloseWithoutAsking();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(app->frame()->relay().link().line().isOpen());
}

// Connect on a relay whose replies come garbled at one step of the connect, each of its
// three tries: a reply with a bad checksum, or one a byte short. The relay still answers
// the station check (or the search finds it), but the step failed and so did the
// connect: the status says Offline, the port is closed, and the one message says that
// the relay did not answer, never that the link to it stands.
TEST_F(RelayMenu, AConnectFailedOnGarbledRepliesSaysSoAtEveryStep)
{
    using relaytest::RelayFault;
    struct Fault {
        const char* command;
        RelayFault fault;
    };
    struct Case {
        const char* step;
        bool search;
        std::vector<Fault> faults;
    };
    const Case cases[] = {
        {"the first model read", false, {{"MR", RelayFault::badChecksum(3)}}},
        {"the first model read, replies a byte short", false, {{"MR", RelayFault::shortReply(3)}}},
        {"the settings read", false, {{"SR", RelayFault::badChecksum(3)}}},
        {"the second model read", false, {{"MR", RelayFault::pass(1)}, {"MR", RelayFault::badChecksum(3)}}},
        {"every reply, the station check's as well", false, {{"", RelayFault::badChecksum(-1)}}},
        {"the settings read after the search", true,
         {{"MR", RelayFault::badChecksum(3)}, {"SR", RelayFault::badChecksum(3)}}},
        {"the second model read after the search", true,
         {{"MR", RelayFault::badChecksum(3)}, {"MR", RelayFault::pass(1)}, {"MR", RelayFault::badChecksum(3)}}},
    };
    start(0x10);
    DiagramWindow& child = *app->frame()->Children().front();
    const QString offline = QString::fromStdString(app->strings().text(62239));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        relay.with([&](relaytest::RelayDevice& d) {
            d.clearFaults();
            d.clearRecording();
            for (const Fault& f : c.faults) d.injectFault(f.command, f.fault);
        });
        messages.shown.clear();
        ConnectThroughPortDialog(c.search);
        EXPECT_FALSE(child.Modes().connected);
        EXPECT_FALSE(app->frame()->relay().link().line().isOpen());
        EXPECT_EQ(app->frame()->paneText(3).trimmed(), offline.trimmed());
        std::vector<int> said;
        for (const platform::Message& m : messages.shown) {
            said.push_back(m.textId);
            for (int note : m.appendedTextIds) said.push_back(note);
        }
        EXPECT_EQ(said, (std::vector<int>{StrNoAnswer})) << ::testing::PrintToString(relay.receivedCommands());
    }
    // The relay answering well again, connect links.
    relay.with([](relaytest::RelayDevice& d) { d.clearFaults(); });
    ConnectThroughPortDialog();
    EXPECT_TRUE(child.Modes().connected);
}

TEST_F(RelayMenu, ARelayOfAnotherModelTakesANewDiagram)
{
    start(0x00);      // no wide panel: it cannot take the diagram's model
    DiagramWindow& first = *app->frame()->Children().front();
    ConnectThroughPortDialog();
    ASSERT_EQ(app->frame()->Children().size(), 2u);
    DiagramWindow& fresh = *app->frame()->Children().back();
    EXPECT_EQ(fresh.Document().m_nModelIndex, 1);
    EXPECT_TRUE(fresh.Modes().connected);
    EXPECT_FALSE(first.Modes().connected);
    EXPECT_EQ(modelQuestions, 1) << "the new diagram takes the relay's model without asking";
}

// The Relay menu on the main window: connect through the port dialog to the virtual
// relay, the commands it enables, and a relay of another model taking a new diagram.
#include "ShellFixture.h"

#include "diagram/app/MainWindow.h"
#include "diagram/app/RelayCommands.h"
#include "diagram/link/CComPortDlg.h"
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

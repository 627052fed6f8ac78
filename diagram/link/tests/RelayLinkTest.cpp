// The Relay menu's commands on the program's link: connect through the port dialog to
// the virtual relay, the modeless password and clock dialogs.
#include "LinkFixture.h"

#include "diagram/link/RelayLink.h"
#include "relaylink/SerialPortPaths.h"
#include "tests/support/VirtualRelay.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace dorvik;
using namespace dorvik::linktest;

namespace {

// Fixture around one RelayLink. The stores and the message sink are declared before link because
// it is built from them and must be destroyed before them. view is a real QWidget, so a
// QApplication has to exist before the fixture is constructed.
struct RelayLinkTest : ::testing::Test {
    relaytest::VirtualRelay relay;
    platform::MemorySettingsStore settings;
    platform::StringTable strings;
    platform::RecordingMessageSink messages;
    StoredLinkSettings doc;
    QWidget view;
    RelayLink link{settings, strings, messages};
    // One entry per timer the link asks for, as "id ms": timer 6 at 400 ms becomes "6 400".
    std::vector<std::string> timers;

    // Sets just the timer hook and leaves the others as LinkViewHooks makes them. The lambda holds
    // this, so the hooks must not be used after the fixture is gone.
    LinkViewHooks hooks()
    {
        LinkViewHooks h;
        h.setTimer = [this](int id, int ms) { timers.push_back(std::to_string(id) + " " + std::to_string(ms)); };
        return h;
    }
    void SetUp() override
    {
        relay.with([](relaytest::RelayDevice& d) { relaytest::makeDiagramRelay(d.state, 1); });
        view.resize(600, 400);
    }
    // Puts the link into the connected state by hand, without the port dialog or the station
    // search. No frame goes out here, so a test can still expect an empty command list afterwards.
    void connectDirect()
    {
        ASSERT_TRUE(link.line().open(relay.devicePath(), "COM1", true));
        link.Bind(doc, &view, hooks());
        link.session().g_nIdNumber = 1;
        link.session().flags.m_bConnected = true;
    }
};

} // namespace

// OnDeviceConnect blocks in the modal dialog's own event loop. The zero timer has to be queued
// before the call, since its lambda runs inside that loop and is what ends it.
TEST_F(RelayLinkTest, ConnectThroughThePortDialog)
{
    // The user points COM1 at the relay's terminal and presses OK.
    QTimer::singleShot(0, [this] {
        auto* dlg = qobject_cast<CComPortDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->device(0)->setEditText(QString::fromStdString(relay.devicePath()));
        dlg->OnOK();
    });
    const ConnectResult r = link.OnDeviceConnect(doc, &view, hooks());
    EXPECT_EQ(r.kind, ConnectResult::Kind::Connected);
    EXPECT_TRUE(link.session().flags.m_bConnected);
    EXPECT_EQ(settings.value(relaylink::portSettingKey(1)), relay.devicePath());
    EXPECT_EQ(timers, (std::vector<std::string>{"6 400"}));
    EXPECT_EQ(relay.receivedCommands(), (std::vector<std::string>{"MR", "SR", "MR"}));
}

// The relay answers model "01" while the diagram holds 0x00, so the first connect ends as
// Unsuitable. No timer is queued for OnDeviceReconnect: it has to work on the port left open, as a
// second dialog would find nobody to close it. It also brings the relay's language '2' into the
// new settings as 2.
TEST_F(RelayLinkTest, AnUnsuitableRelayIsConnectedToANewDiagram)
{
    relay.with([](relaytest::RelayDevice& d) { d.state.modelCode = "01"; });
    doc.modelCode = 0x00;
    QTimer::singleShot(0, [this] {
        auto* dlg = qobject_cast<CComPortDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->device(0)->setEditText(QString::fromStdString(relay.devicePath()));
        dlg->OnOK();
    });
    EXPECT_EQ(link.OnDeviceConnect(doc, &view, hooks()).kind, ConnectResult::Kind::Unsuitable);
    EXPECT_TRUE(link.line().isOpen()) << "the port waits for the new diagram";
    EXPECT_FALSE(link.session().flags.m_bConnected);

    StoredLinkSettings fresh;
    fresh.modelCode = 0x01;
    relay.with([](relaytest::RelayDevice& d) { d.state.language = '2'; });
    const ConnectResult r = link.OnDeviceReconnect(fresh, &view, hooks());
    EXPECT_EQ(r.kind, ConnectResult::Kind::Connected);
    EXPECT_TRUE(link.session().flags.m_bConnected);
    EXPECT_EQ(fresh.language, 2);
    EXPECT_EQ(fresh.linkAddressCount, 1);
}

// Closing the dialog gives the same Failed result as a connect that does not succeed, and the
// relay must not have seen a single command.
TEST_F(RelayLinkTest, CancelledPortDialogConnectsNothing)
{
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_EQ(link.OnDeviceConnect(doc, &view, hooks()).kind, ConnectResult::Kind::Failed);
    EXPECT_TRUE(relay.receivedCommands().empty());
}

// The choice of dialog follows the relay's state at the time of the command: once its password is
// 77, the change dialog comes instead of the set dialog. QPointer turns null when its dialog is
// destroyed, which is how the last check sees the first one go.
TEST_F(RelayLinkTest, PasswordCommandOpensTheDialogThatFitsTheRelay)
{
    connectDirect();
    QPointer<QDialog> first = link.OnDevicePassword(&view);
    ASSERT_TRUE(first);
    EXPECT_NE(qobject_cast<CSetPasswordDlg*>(first.data()), nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(doc.modifiedCount, 1);
    relay.with([](relaytest::RelayDevice& d) { d.state.password = 77; });
    QPointer<QDialog> second = link.OnDevicePassword(&view);
    ASSERT_TRUE(second);
    EXPECT_NE(qobject_cast<CChangePasswordDlg*>(second.data()), nullptr);
    EXPECT_FALSE(first) << "a new dialog replaces the old one";
}

// The fourth clock value, 15, must arrive in the minute field and the seventh, 11, in the month
// field.
TEST_F(RelayLinkTest, ClockCommandShowsTheRelaysClock)
{
    connectDirect();
    relay.with([](relaytest::RelayDevice& d) { d.state.clock = {'1', 4, 9, 15, 0, 26, 11, 5}; });
    CDeviceClockDlg* dlg = link.OnDeviceClock(&view);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->field(ClockEditField::Minute)->text(), "15");
    EXPECT_EQ(dlg->field(ClockEditField::Month)->text(), "11");
}

// The session is bound to doc, so settings for other must change that object alone: 42 lands in
// other, doc stays at 1 and nothing is sent.
TEST_F(RelayLinkTest, SettingsOfAnotherDiagramAreKeptWithoutFrames)
{
    connectDirect();
    StoredLinkSettings other;
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<CDeviceSettingsDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->newStation()->setText("42");
        dlg->OnOK();
    });
    EXPECT_TRUE(link.OnDeviceSettings(other, &view));
    EXPECT_EQ(other.station, 42);
    EXPECT_EQ(doc.station, 1);
    EXPECT_TRUE(relay.receivedCommands().empty());
}

// Across, the dialog is centred: 100 + 300 - 100 = 300. Down, it is raised by 30 from the view's
// middle, not by half its height of 90, so its top is at 220 where exact centring would give 205.
TEST(RelayLinkPlace, ModelessDialogsSitOverTheView)
{
    EXPECT_EQ(RelayLink::DialogPlace(QRect(100, 50, 600, 400), QSize(200, 90)), QPoint(100 + 300 - 100, 50 + 200 - 30));
}

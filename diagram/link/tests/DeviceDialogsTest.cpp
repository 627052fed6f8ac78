// The port dialog and the device dialogs on Qt's offscreen platform.
#include "LinkFixture.h"
#include "OnScreen.h"

#include "diagram/link/CComPortDlg.h"
#include "diagram/link/DeviceDialogs.h"
#include "diagram/link/LinkTexts.h"
#include "diagram/link/ProgramTransfer.h"
#include "diagram/link/TransferProgressDlg.h"
#include "platform/QtSettingsStore.h"
#include "platform/ResourcePaths.h"
#include "relaylink/SerialPortPaths.h"
#include "tests/support/DeathTestChild.h"
#include "tests/support/NamedPipe.h"
#include "tests/support/VirtualRelay.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLayout>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace dorvik;
using namespace dorvik::linktest;

namespace {

struct PortDialogTest : ::testing::Test {
    relaytest::VirtualRelay relay;
    relaylink::QtSerialLine line;
    LinkFlags flags;
    platform::MemorySettingsStore settings;
    platform::StringTable strings;
    platform::RecordingMessageSink messages;
    std::unique_ptr<CComPortDlg> dialog()
    {
        return std::make_unique<CComPortDlg>(line, flags, settings, strings, messages);
    }
    // What the dialog says of the device of port 1..8.
    static std::string stateOf(CComPortDlg& d, int port)
    {
        return d.findChild<QLabel*>(QStringLiteral("PortState%1").arg(port))->text().toStdString();
    }
};

// Root's power to read and write any file, given up for good: permission bits hold for
// the process as they do for a user. A process without that power is left as it is.
void GiveUpPowerOverPermissionBits()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps[2]{};
    if (::syscall(SYS_capget, &header, caps) != 0) return;
    const unsigned dac = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    caps[0].effective &= ~dac;
    caps[0].permitted &= ~dac;
    caps[0].inheritable &= ~dac;
    ::syscall(SYS_capset, &header, caps);
}

struct DialogTest : ::testing::Test, ScriptedLink {
    platform::StringTable strings;
};

} // namespace

TEST_F(PortDialogTest, EveryPortShowsItsDeviceAndTheChoiceIsKept)
{
    settings.setValue(relaylink::portSettingKey(3), "/dev/ttyACM0");
    auto dlg = dialog();
    EXPECT_EQ(dlg->device(0)->currentText().toStdString(), "/dev/ttyS0");
    EXPECT_EQ(dlg->device(2)->currentText().toStdString(), "/dev/ttyACM0");
    EXPECT_EQ(dlg->device(4)->currentText().toStdString(), "/dev/ttyUSB0");
    // COM2 is pointed at the relay's terminal and chosen.
    dlg->device(1)->setEditText(QString::fromStdString(relay.devicePath()));
    QTest::mouseClick(dlg->port(1), Qt::LeftButton);
    EXPECT_EQ(dlg->m_nPort, 1);
    dlg->OnOK();
    EXPECT_TRUE(dlg->m_bOpened);
    EXPECT_TRUE(line.isOpen());
    EXPECT_EQ(settings.value(relaylink::portSettingKey(2)), relay.devicePath());
    EXPECT_EQ(settings.value(relaylink::portSettingKey(1)), std::nullopt) << "unchanged ports keep no setting";
    EXPECT_TRUE(messages.shown.empty());

    // OK again while the port is open connects nothing.
    auto again = dialog();
    again->OnOK();
    EXPECT_FALSE(again->m_bOpened);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, StrPortInUse);
}

// A port's device set in the settings file after Dorvik started (by hand, as the message
// of a port that does not open says) is what the dialog shows and opens.
TEST_F(PortDialogTest, ADeviceSetInTheSettingsFileMeanwhileIsShownAndOpened)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("logicrelay.ini"));
    platform::QtSettingsStore stored(file, QStringLiteral("Dorvik"));
    stored.setValue("LanguageName", "Hurvel.dll");
    stored.sync();
    {
        QFile edit(file);
        ASSERT_TRUE(edit.open(QIODevice::Append));
        edit.write(QByteArray("\n[SerialPorts]\nCOM2=") + QByteArray::fromStdString(relay.devicePath()) + "\n");
    }
    CComPortDlg dlg(line, flags, stored, strings, messages);
    EXPECT_EQ(dlg.device(1)->currentText().toStdString(), relay.devicePath());
    QTest::mouseClick(dlg.port(1), Qt::LeftButton);
    dlg.OnOK();
    EXPECT_TRUE(dlg.m_bOpened);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PortDialogTest, ADeviceThatOpensIsPresentWhetherOrNotThePortListNamesIt)
{
    // COM2: the relay's pseudo-terminal, which the system's port list leaves out; COM3:
    // a device that does not exist.
    settings.setValue(relaylink::portSettingKey(2), relay.devicePath());
    settings.setValue(relaylink::portSettingKey(3), "/dev/no-such-port");
    const std::string absent = strings.text(StrPortNoDevice);
    auto dlg = dialog();
    EXPECT_NE(stateOf(*dlg, 2), absent);
    EXPECT_EQ(stateOf(*dlg, 2), relay.devicePath().substr(5));
    EXPECT_EQ(stateOf(*dlg, 3), absent);
    // Held open by the link, it is still there.
    ASSERT_TRUE(line.open(relay.devicePath(), "COM2", true));
    auto again = dialog();
    EXPECT_NE(stateOf(*again, 2), absent);
}

// The controls of a dialog that lie outside it, wholly or in part, by name.
std::vector<std::string> ControlsOutside(QDialog& dlg)
{
    std::vector<std::string> outside;
    for (QWidget* w : dlg.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&dlg) || w->isWindow()) continue;
        const QRect at(w->mapTo(&dlg, QPoint(0, 0)), w->size());
        if (!dlg.rect().contains(at))
            outside.push_back(w->metaObject()->className() + std::string(" ") + w->objectName().toStdString());
    }
    return outside;
}

// Whatever is typed as a port's device, or stored as one, the dialog keeps its size and
// every control inside it, the Cancel button among them, and it fits the screen; a state
// too long for its column is cut short, and whole in its tooltip.
TEST_F(PortDialogTest, ALongDevicePathKeepsEveryControlInsideTheDialog)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A long path that is a serial port (a link to the relay's pseudo-terminal) and long
    // paths that are none.
    const QString longFolder = dir.path() + "/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_Controller_D-if00";
    ASSERT_TRUE(QDir().mkpath(longFolder));
    const QString serialLink = longFolder + "/port0-of-the-relay-in-the-cabinet-on-the-left-side-of-the-pump-house";
    ASSERT_TRUE(QFile::link(QString::fromStdString(relay.devicePath()), serialLink));
    const QString absent = "/dev/serial/by-path/pci-0000:00:14.0-usb-0:1.4.3:1.0-port0" + QString(120, QLatin1Char('x'));
    auto dlg = dialog();
    dlg->show();
    QApplication::processEvents();
    const QSize opened = dlg->size();
    const QRect screen = dlg->screen()->availableGeometry();
    EXPECT_LE(opened.width(), screen.width());

    const struct {
        const char* what;
        QString typed;
        QString state;
    } cases[] = {
        {"a long serial port", serialLink, serialLink},
        {"a long path to nothing", absent, QString::fromStdString(strings.text(StrPortNoDevice))},
        {"a long folder", longFolder, QString::fromStdString(strings.text(StrPortNotSerial))},
    };
    for (int port = 0; port < relaylink::SerialPortCount; ++port) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " on port " + std::to_string(port + 1));
            QComboBox* device = dlg->device(port);
            device->lineEdit()->selectAll();
            QTest::keyClick(device->lineEdit(), Qt::Key_Delete);
            QTest::keyClicks(device->lineEdit(), c.typed);
            QApplication::processEvents();
            ASSERT_EQ(device->currentText(), c.typed);
            auto* state = dlg->findChild<QLabel*>(QStringLiteral("PortState%1").arg(port + 1));
            EXPECT_EQ(state->toolTip(), c.state);
            EXPECT_EQ(dlg->size(), opened);
            EXPECT_LE(dlg->layout()->minimumSize().width(), dlg->width()) << "the content is wider than the dialog";
            const std::vector<std::string> outside = ControlsOutside(*dlg);
            EXPECT_TRUE(outside.empty()) << outside.front();
            QWidget* cancel = dlg->findChild<QWidget*>(QStringLiteral("Control1141"));
            ASSERT_NE(cancel, nullptr);
            EXPECT_TRUE(dlg->rect().contains(QRect(cancel->mapTo(dlg.get(), QPoint(0, 0)), cancel->size())));
        }
    }

    // Stored as a port's device, the long path leaves the dialog as wide as ever.
    settings.setValue(relaylink::portSettingKey(8), serialLink.toStdString());
    auto stored = dialog();
    stored->show();
    QApplication::processEvents();
    EXPECT_EQ(stored->size(), opened);
    EXPECT_TRUE(ControlsOutside(*stored).empty()) << ControlsOutside(*stored).front();
    EXPECT_EQ(stored->findChild<QLabel*>(QStringLiteral("PortState8"))->toolTip(), serialLink);
}

// A path that is there but is no serial port is named for what it is, as the refusal to
// open it names it, and is not opened to find that out; only a path that is not there
// is "(not present)".
TEST_F(PortDialogTest, APathThatIsNoSerialPortIsNamedForWhatItIs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    const std::string file = folder + "/notes.txt";
    std::ofstream(file) << "not a port";
    const lrt::test::NamedPipe pipe(folder + "/pipe");
    ASSERT_TRUE(pipe.made());
    const struct {
        const char* what;
        std::string path;
        int text;
        relaylink::SerialOpenError refusal;
    } cases[] = {
        {"a folder", folder, StrPortNotSerial, relaylink::SerialOpenError::NotSerial},
        {"a regular file", file, StrPortNotSerial, relaylink::SerialOpenError::NotSerial},
        {"a named pipe", pipe.path().string(), StrPortNotSerial, relaylink::SerialOpenError::NotSerial},
        {"a device that is no terminal", "/dev/null", StrPortNotSerial, relaylink::SerialOpenError::NotSerial},
        {"nothing", folder + "/no-such-port", StrPortNoDevice, relaylink::SerialOpenError::NotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        settings.setValue(relaylink::portSettingKey(3), c.path);
        auto dlg = dialog();
        EXPECT_EQ(stateOf(*dlg, 3), strings.text(c.text));
        // Chosen on the port list, it is refused for the same reason.
        dlg->device(2)->setEditText(QString::fromStdString(c.path));
        EXPECT_EQ(stateOf(*dlg, 3), strings.text(c.text));
        EXPECT_EQ(line.open(c.path, "COM3", true).error, c.refusal);
    }
    EXPECT_FALSE(line.isOpen());
}

// A serial device the user may not read and write is named so, as the refusal to open
// it tells the user to ask for access. Run in a child process without root's power over
// permission bits (a process cannot take that power up again).
TEST_F(PortDialogTest, ASerialDeviceTheUserMayNotUseIsNamedSo)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    settings.setValue(relaylink::portSettingKey(2), relay.devicePath());
    const auto showWithoutAccess = [&] {
        ::chmod(relay.devicePath().c_str(), 0);
        GiveUpPowerOverPermissionBits();
        auto dlg = dialog();
        EXPECT_EQ(stateOf(*dlg, 2), strings.text(StrPortNoAccess));
        EXPECT_EQ(line.open(relay.devicePath(), "COM2", true).error, relaylink::SerialOpenError::PermissionDenied);
        lrt::test::EndChildWithItsChecks();
    };
    EXPECT_EXIT(showWithoutAccess(), ::testing::ExitedWithCode(0), "");
}

TEST_F(PortDialogTest, APortThatCannotBeOpenedSaysWhy)
{
    settings.setValue(relaylink::portSettingKey(1), "/dev/no-such-port");
    auto dlg = dialog();
    dlg->OnOK();
    EXPECT_FALSE(dlg->m_bOpened);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, StrPortOpenFailed);
    EXPECT_EQ(messages.shown[0].args, (std::vector<std::string>{"COM1"}));
}

// The why is told in the user's language, every part of it, and names the setting as the
// settings file holds it.
TEST_F(PortDialogTest, WhyAPortCannotBeOpenedIsToldInTheUsersLanguage)
{
    const std::filesystem::path dir = std::filesystem::path(LRT_SOURCE_DIR_DEFAULT) / "resources/dorvik";
    settings.setValue(relaylink::portSettingKey(3), "/dev/no-such-port");
    for (const char* language : {"en", "zh-CN", "zh-TW"}) {
        SCOPED_TRACE(language);
        strings = platform::StringTable();
        ASSERT_TRUE(strings.loadFile(dir / "strings-en.txt"));
        ASSERT_TRUE(strings.loadFile(dir / (std::string("strings-") + language + ".txt")));
        messages.shown.clear();
        auto dlg = dialog();
        dlg->m_nPort = 2;
        dlg->OnOK();
        ASSERT_EQ(messages.shown.size(), 1u);
        std::string why = messages.shown[0].appendedText;
        for (const std::string& known : std::vector<std::string>{"/dev/no-such-port", "[SerialPorts]", "COM3=", "COM3", "USB",
                                        platform::settingsFile().toStdString()}) {
            EXPECT_NE(why.find(known), std::string::npos) << known << " in " << why;
            for (auto at = why.find(known); at != std::string::npos; at = why.find(known)) why.erase(at, known.size());
        }
        const bool latin = std::any_of(why.begin(), why.end(), [](unsigned char c) { return std::isalpha(c); });
        EXPECT_EQ(latin, std::string(language) == "en") << why;
    }
}

TEST_F(PortDialogTest, SearchRangeIsOfferedWithAutomaticSearch)
{
    auto dlg = dialog();
    EXPECT_FALSE(dlg->lowId()->isEnabled());
    QTest::mouseClick(dlg->autoSearch(), Qt::LeftButton);
    ASSERT_TRUE(dlg->lowId()->isEnabled());
    dlg->lowId()->clear();
    QTest::keyClicks(dlg->lowId(), "120");
    EXPECT_EQ(dlg->lowId()->text(), "12") << "120 falls back to the value before it";
    dlg->highId()->clear();
    QTest::keyClicks(dlg->highId(), "7");
    EXPECT_EQ(dlg->choice().m_nSearchMode, 1);
    EXPECT_EQ(dlg->choice().m_nLowId, 12);
    EXPECT_EQ(dlg->choice().m_nHighId, 7);
}

// A station out of the range falls back to the one before it, a group separator is
// refused, and the field's undo keeps every step: Ctrl+Z takes back what was typed.
TEST_F(PortDialogTest, TheSearchRangeFallsBackAndKeepsItsUndo)
{
    auto dlg = dialog();
    dlg->show();
    QApplication::setActiveWindow(dlg.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    dlg->autoSearch()->click();
    ASSERT_TRUE(dlg->lowId()->isEnabled());
    QLineEdit* low = dlg->lowId();
    const QString shown = low->text();
    low->setFocus();
    low->selectAll();
    QTest::keyClicks(low, "12");
    QTest::keyClicks(low, "0");                            // 120: back to 12
    QTest::keyClicks(low, ",");
    EXPECT_EQ(low->text().toStdString(), "12");
    dlg->highId()->setFocus();                             // the field is left
    low->setFocus();
    EXPECT_EQ(low->text().toStdString(), "12");
    EXPECT_EQ(dlg->choice().m_nLowId, 12);
    QTest::keyClick(low, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(low->text().toStdString(), shown.toStdString());
    EXPECT_EQ(dlg->choice().m_nLowId, shown.toInt());
}

TEST_F(PortDialogTest, CancelWhileConnectedClosesThePort)
{
    ASSERT_TRUE(line.open(relay.devicePath(), "COM1", true));
    flags.m_bConnected = true;
    auto dlg = dialog();
    dlg->OnCancelPort();
    EXPECT_FALSE(line.isOpen());
    EXPECT_FALSE(flags.m_bConnected);
}

TEST_F(DialogTest, PasswordsAreTypedHidden)
{
    relay.state.password = 5;
    CChangePasswordDlg change(session, strings);
    EXPECT_TRUE(change.m_bPasswordSet);
    EXPECT_TRUE(change.oldPassword()->isEnabled());
    EXPECT_EQ(change.oldPassword()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(change.newPassword()->echoMode(), QLineEdit::Password);
    CSetPasswordDlg set(session, strings);
    EXPECT_EQ(set.password()->echoMode(), QLineEdit::Password);
    CPasswordDlg prompt(session, PasswordPromptMode::Read, strings);
    EXPECT_EQ(prompt.password()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(prompt.noPassword()->isEnabled()) << "a read cannot go on without the password";
}

TEST_F(DialogTest, APasswordWithAZeroSecondDigitCanBeChangedAndRemoved)
{
    relay.state.password = 1000;
    CChangePasswordDlg change(session, strings);
    QTest::keyClicks(change.oldPassword(), "1000");
    EXPECT_EQ(change.oldPassword()->text(), "1000");
    QTest::keyClicks(change.newPassword(), "2005");
    change.OnOK();
    EXPECT_EQ(change.result(), QDialog::Accepted);
    EXPECT_EQ(relay.state.password, 2005);
    EXPECT_EQ(doc.password, 2005);

    relay.state.unlocked = false;
    CChangePasswordDlg remove(session, strings);
    QTest::keyClicks(remove.oldPassword(), "2005");
    QTest::keyClicks(remove.newPassword(), "0");
    remove.OnOK();
    EXPECT_EQ(remove.result(), QDialog::Accepted);
    EXPECT_EQ(relay.state.password, 0);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DialogTest, WritePromptWithoutPasswordSendsNothing)
{
    CPasswordDlg prompt(session, PasswordPromptMode::Write, strings);
    QTest::mouseClick(prompt.noPassword(), Qt::LeftButton);
    EXPECT_FALSE(prompt.password()->isEnabled());
    prompt.OnOK();
    EXPECT_TRUE(prompt.m_bAccepted);
    EXPECT_TRUE(relay.receivedFrames().empty());
}

TEST_F(DialogTest, ClockDialogCorrectsTheDay)
{
    relay.state.clock = {'1', 1, 10, 0, 0, 25, 3, 31};
    CDeviceClockDlg dlg(session, strings);
    EXPECT_EQ(dlg.field(ClockEditField::Day)->text(), "31");
    dlg.field(ClockEditField::Month)->clear();
    QTest::keyClicks(dlg.field(ClockEditField::Month), "4");
    EXPECT_EQ(dlg.field(ClockEditField::Day)->text(), "30");
    EXPECT_EQ(dlg.weekday()->currentIndex(), 3);
    dlg.OnOK();
    EXPECT_EQ(relay.state.clock.month, 4);
    EXPECT_EQ(relay.state.clock.day, 30);
    EXPECT_EQ(relay.state.clock.weekday, 3);
}

TEST_F(DialogTest, SettingsDialogMapsItsControls)
{
    doc.system = {0, 2, 1, 0};
    doc.expansion = {3, 1};
    doc.hasExpansion = false;
    CDeviceSettingsDlg dlg(session, strings);
    EXPECT_TRUE(dlg.mode(1)->isChecked());
    EXPECT_TRUE(dlg.check(1328)->isChecked());
    EXPECT_TRUE(dlg.check(1314)->isChecked()) << "option 2 shows inverted";
    EXPECT_FALSE(dlg.check(1330)->isChecked()) << "the expansion option shows inverted";
    EXPECT_FALSE(dlg.units()->isEnabled());
    dlg.newStation()->clear();
    QTest::keyClicks(dlg.newStation(), "150");
    EXPECT_EQ(dlg.newStation()->text(), "99");
    const DeviceSettingsValues v = dlg.values();
    EXPECT_EQ(v.station, 99);
    EXPECT_EQ(v.system, doc.system);
    EXPECT_EQ(v.expansion, doc.expansion);
}

TEST_F(DialogTest, AnalogOffsetEditsFallBack)
{
    CAnalogSettingsDlg dlg(session, strings);
    dlg.offset(0)->clear();
    QTest::keyClicks(dlg.offset(0), "-55");
    EXPECT_EQ(dlg.offset(0)->text(), "-5");
    dlg.offset(1)->clear();
    QTest::keyClicks(dlg.offset(1), "-50");
    EXPECT_EQ(dlg.offset(1)->text(), "-50");
    dlg.OnOK();
    EXPECT_EQ(doc.analog[0], (AnalogChannel{10, -5, 0}));
    EXPECT_EQ(doc.analog[1], (AnalogChannel{10, -50, 0}));
}

// A value that falls back or a character refused keeps the field's undo: Ctrl+Z takes
// back what was typed, the change made in its place included.
TEST_F(DialogTest, FieldsThatFallBackKeepTheirUndo)
{
    relay.state.clock = {'1', 1, 10, 0, 0, 25, 3, 31};
    CDeviceSettingsDlg settings(session, strings);
    CAnalogSettingsDlg analog(session, strings);
    CDeviceClockDlg clock(session, strings);
    struct Case {
        const char* what;
        QDialog* dialog;
        QLineEdit* field;
        const char* typed;
        const char* shown;   // what the field then holds
    };
    const Case cases[] = {{"the new station", &settings, settings.newStation(), "150", "99"},
                          {"an analog offset", &analog, analog.offset(0), "-55", "-5"},
                          {"the clock's month", &clock, clock.field(ClockEditField::Month), "13", "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.dialog->show();
        QApplication::setActiveWindow(c.dialog);
        c.field->setFocus();
        const QString before = c.field->text();
        c.field->selectAll();
        QTest::keyClicks(c.field, c.typed);
        EXPECT_EQ(c.field->text().toStdString(), c.shown);
        for (int i = 0; i < 3 && c.field->text() != before; ++i) QTest::keyClick(c.field, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(c.field->text().toStdString(), before.toStdString());
    }
}

TEST_F(DialogTest, AnalogChannelsRefusedByTheRelayStayTypedInTheOpenDialog)
{
    session.flags.m_bConnected = true;
    relay.injectFault("AW", relaytest::RelayFault::refuse('4', 3));
    CAnalogSettingsDlg dlg(session, strings);
    dlg.gain(0)->clear();
    QTest::keyClicks(dlg.gain(0), "125");
    dlg.offset(2)->clear();
    QTest::keyClicks(dlg.offset(2), "-7");
    dlg.OnOK();
    EXPECT_NE(dlg.result(), QDialog::Accepted) << "the dialog stays open";
    EXPECT_EQ(dlg.gain(0)->text(), "125");
    EXPECT_EQ(dlg.offset(2)->text(), "-7");
    EXPECT_EQ(doc.analog[0], AnalogChannel{}) << "nothing the relay did not take";
    EXPECT_EQ(shownTexts(), (std::vector<int>{StrRefusalFirst + 3}));
    // Once the relay takes them, OK closes with every channel kept.
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(doc.analog[0], (AnalogChannel{125, 0, 1}));
    EXPECT_EQ(doc.analog[2], (AnalogChannel{10, -7, 0}));
}

TEST_F(DialogTest, ClockDialogSaysWhenTheRelaysClockIsNotSet)
{
    relay.state.clock = {'0', 0, 0, 0, 0, 0, 0, 0};
    CDeviceClockDlg unset(session, strings);
    EXPECT_FALSE(unset.unknownNotice()->isHidden());
    EXPECT_EQ(unset.field(ClockEditField::Month)->text(), "1") << "a month 00 is not shown";
    EXPECT_TRUE(messages.shown.empty());
    relay.state.clock = {'1', 1, 10, 0, 0, 25, 3, 31};
    CDeviceClockDlg set(session, strings);
    EXPECT_TRUE(set.unknownNotice()->isHidden());
}

TEST_F(DialogTest, SearchDialogFindsTheRelay)
{
    relay.state.station = 4;
    session.g_bAutoSearch = true;
    WindowUpkeep upkeep;
    CIdSearchDlg dlg(session, 2, 6, false, strings, upkeep);
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(dlg.found(), 4);
}

// A relay at 04 whose every reply comes late (0.7 s to 3.5 s, in steps of 0.1 s): a reply
// names its station, so it answers station 04's request when it comes during that
// request's three tries (a retry is the same request), and it is never taken for a later
// station's frame when it comes after them; such a relay is then not found at all.
TEST_F(DialogTest, SearchDialogTakesALateReplyOnlyForTheStationItNames)
{
    relay.state.station = 4;
    session.g_bAutoSearch = true;
    for (relaylink::Millis delay{700}; delay <= relaylink::Millis{3500}; delay += relaylink::Millis{100}) {
        SCOPED_TRACE(std::to_string(delay.count()) + " ms");
        relay.clearFaults();
        relay.injectFault("MR", relaytest::RelayFault::late(delay, -1));
        WindowUpkeep upkeep;
        CIdSearchDlg dlg(session, 2, 8, true, strings, upkeep);
        dlg.exec();
        const bool withinItsTries = delay + relaylink::Millis{5} <= 3 * relaylink::DorvikReadTotal;   // 5 ms: the relay's own
        EXPECT_EQ(dlg.found(), withinItsTries ? std::optional<int>(4) : std::nullopt);
        line.advanceTo(line.now() + relaylink::LateReplyLimit + relaylink::Millis{1000});   // the last late reply comes and goes
    }
}

TEST_F(DialogTest, TransferProgressShowsTheFirstAndLastStepOfEveryRange)
{
    // A transfer sets positions faster than the dialog repaints; the first step after
    // showing or after a new range, and the full bar, are always shown.
    QWidget view;
    view.resize(600, 400);
    view.show();
    WindowUpkeep upkeep;
    CTransferProgressDlg progress(strings, &view, upkeep);
    progress.Show();
    progress.SetCaption(StrReadingBlocks);
    progress.SetRange(0, 200);
    progress.SetPos(1);
    EXPECT_EQ(progress.bar()->value(), 1);
    for (int pos = 2; pos <= 200; ++pos) progress.SetPos(pos);
    EXPECT_EQ(progress.bar()->value(), 200);
    progress.SetCaption(StrReadingGlyphs);
    progress.SetRange(0, 40);
    progress.SetPos(1);
    EXPECT_EQ(progress.bar()->value(), 1);
    EXPECT_EQ(progress.caption().toStdString(), strings.text(StrReadingGlyphs));
    progress.Hide();
    progress.SetPos(7);
    EXPECT_EQ(progress.bar()->value(), 7) << "a hidden dialog keeps the position for when it shows";
}

// A transfer holds the thread from before its first frame to after its last: nothing of
// the event loop runs in between but what the box itself lets through. The box is on the
// screen, drawn with its caption and bar, when the call that shows its first position
// returns (before that position's frame goes), and each position it paints and each new
// caption reach the screen as they are set.
TEST_F(DialogTest, TransferProgressReachesTheScreenWhileTheTransferHoldsTheThread)
{
    QWidget view;
    view.resize(600, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    WindowUpkeep upkeep;
    CTransferProgressDlg progress(strings, &view, upkeep);
    QLabel* caption = progress.findChild<QLabel*>();
    ASSERT_NE(caption, nullptr);
    const QRgb background = progress.palette().color(QPalette::Window).rgb();
    auto onScreen = [&](const std::string& what) {
        SCOPED_TRACE(what);
        const OnScreen shot = GrabOnScreen(progress);
        EXPECT_FALSE(shot.screen.isNull()) << "the box is not on the screen";
        EXPECT_TRUE(shot.current()) << "the screen does not show the box as it is";
        EXPECT_GT(shot.inkIn(caption->geometry(), background), 20) << "no caption on the screen";
        return shot;
    };

    progress.Show();
    progress.SetCaption(StrReadingBlocks);
    progress.SetRange(0, 200);
    progress.SetPos(1);
    EXPECT_TRUE(progress.isVisible());
    EXPECT_EQ(progress.caption().toStdString(), strings.text(StrReadingBlocks));
    const OnScreen first = onScreen("the first position");
    const int firstBar = first.inkIn(progress.bar()->geometry(), background);

    // Half-way, once the repaint interval has passed: the bar on the screen has grown.
    QTest::qSleep(static_cast<int>(CTransferProgressDlg::RepaintInterval.count()) + 20);
    progress.SetPos(100);
    EXPECT_EQ(progress.bar()->value(), 100);
    const OnScreen half = onScreen("half-way");
    EXPECT_NE(half.screen.copy(progress.bar()->geometry()), first.screen.copy(progress.bar()->geometry()));
    EXPECT_GT(half.inkIn(progress.bar()->geometry(), background), firstBar);

    // The next step of the transfer: its caption is on the screen with its first position.
    progress.SetCaption(StrReadingGlyphs);
    progress.SetRange(0, 40);
    progress.SetPos(1);
    const OnScreen next = onScreen("the next step");
    EXPECT_NE(next.screen.copy(caption->geometry()), half.screen.copy(caption->geometry()));
    progress.Hide();
    EXPECT_FALSE(progress.isVisible());
}

// Each station of the search holds the thread while it is tried (up to three tries): the
// dialog says which number it tries, on the screen, before that number's frame goes.
TEST(SearchDialog, SaysOnTheScreenWhichStationItTries)
{
    relaytest::RelayDevice relay;
    relaytest::makeDiagramRelay(relay.state);
    relay.state.station = 5;
    platform::StringTable strings;
    strings.set(StrSearchTrying, "Trying station number %s...");
    CIdSearchDlg* dialog = nullptr;
    struct Seen {
        std::string station;   // of the frame
        std::string text;      // the dialog's, as the frame went
        bool onScreen = false;
    };
    std::vector<Seen> seen;
    const relaytest::ScriptedSerialLine::Responder answer = relaytest::ScriptedSerialLine::relay(relay);
    relaytest::ScriptedSerialLine line([&](const relaylink::Bytes& frame) {
        if (dialog && dialog->isVisible() && frame.size() > 4) {
            const OnScreen shot = GrabOnScreen(*dialog);
            seen.push_back({std::string(frame.begin() + 2, frame.begin() + 4), dialog->trying()->text().toStdString(),
                            shot.current()});
        }
        return answer(frame);
    });
    platform::RecordingMessageSink messages;
    StoredLinkSettings doc;
    LinkSession session{line, messages};
    RecordingHost host{session};
    session.Bind(doc, host);
    session.g_bAutoSearch = true;

    WindowUpkeep upkeep;
    CIdSearchDlg search(session, 3, 7, true, strings, upkeep);
    dialog = &search;
    EXPECT_EQ(search.exec(), QDialog::Accepted);
    dialog = nullptr;
    EXPECT_EQ(search.found(), 5);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().station, "05");
    for (const Seen& s : seen) {
        SCOPED_TRACE("station " + s.station);
        EXPECT_EQ(s.text, "Trying station number " + std::to_string(std::stoi(s.station)) + "...");
        EXPECT_TRUE(s.onScreen);
    }
}

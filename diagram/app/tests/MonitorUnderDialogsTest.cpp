// Dorvik monitoring a relay whose state replies come 1.5 s late, while the user has a
// dialog open: what the polls have to say waits until it has closed, and no poll runs
// meanwhile.
#include "ShellFixture.h"
#include "diagram/app/MainWindow.h"
#include "diagram/app/MonitorCommands.h"
#include "diagram/app/RelayCommands.h"
#include "diagram/link/CComPortDlg.h"
#include "diagram/link/Monitoring.h"
#include "diagram/model/Commands.h"
#include "diagram/view/DiagramWindow.h"
#include "relaylink/SerialPortPaths.h"
#include "tests/support/DorvikRelay.h"
#include "tests/support/VirtualRelay.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

using namespace dorvik;
using namespace std::chrono_literals;

namespace {

// Records, with each message, the dialog it was shown over (if any).
struct DialogWatchingSink : platform::RecordingMessageSink {
    std::vector<std::string> overDialog;
    platform::MessageAnswer show(const platform::Message& m) override
    {
        if (QWidget* w = QApplication::activeModalWidget()) overDialog.push_back(w->metaObject()->className());
        return RecordingMessageSink::show(m);
    }
};

class MonitorUnderDialogs : public ShellFixture {
protected:
    relaytest::VirtualRelay relay;
    DialogWatchingSink watched;
    DiagramWindow* child = nullptr;

    void SetUp() override
    {
        ShellFixture::SetUp();
        app->setMessageSink(&watched);
        relay.with([](relaytest::RelayDevice& d) { relaytest::makeDiagramRelay(d.state, 0, 0x10); });
        StartWithCom1(relay.devicePath());
        if (HasFatalFailure()) return;
        child = app->frame()->Children().front();
        ConnectThroughPortDialog();
        ASSERT_TRUE(child->Modes().connected);
        app->frame()->relay().monitorOf(*child).Monitor().uploadAvailable = false;
    }
};

} // namespace

// Every command that opens a modal dialog while monitoring, chosen while a state read
// waits on the relay, its dialog held as long as a user reads it: no message of the polls
// stands over it, the relay hears only the tries of the read under way, and once it has
// closed the polls go on (nothing was left holding the monitor). A command not offered
// while monitoring is passed over. About, the name table and the relay's clock and
// password open windows beside the diagram, not modal: the polls go on beside them.
struct Opener {
    const char* name;
    int command;
};

void PrintTo(const Opener& o, std::ostream* os) { *os << o.name; }

struct EveryOpener : MonitorUnderDialogs, ::testing::WithParamInterface<Opener> {};

TEST_P(EveryOpener, NoPollSpeaksOrRunsOverIt)
{
    const Opener& c = GetParam();
    trigger(cmd::DeviceMonitor);
    ASSERT_TRUE(child->Modes().monitoring);
    QAction* const action = app->frame()->action(c.command);
    ASSERT_NE(action, nullptr);
    if (!action->isEnabled()) {
        // Not offered while monitoring: chosen all the same (a shortcut), it opens nothing
        // the poll could run under.
        action->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.name;
        EXPECT_TRUE(child->Modes().monitoring) << c.name;
        return;
    }
    relay.with([](relaytest::RelayDevice& d) {
        d.clearFaults();
        d.injectFault("CR", relaytest::RelayFault::late(1500ms, -1));
        d.clearRecording();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !relay.receivedCommands().empty(); }, 10000));
    std::size_t framesAtOpen = 0, framesAtClose = 0;
    std::string opened;
    bool closed = false;
    // The dialog is held once it is up (a relay command's dialog comes after its reads).
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QPointer<QWidget> dialog = QApplication::activeModalWidget();
        if (dialog.isNull()) return;
        watch.stop();
        opened = dialog->metaObject()->className();
        framesAtOpen = relay.receivedCommands().size();
        QTimer::singleShot(5000, [&, dialog] {
            framesAtClose = relay.receivedCommands().size();
            if (auto* d = qobject_cast<QDialog*>(dialog.data())) d->reject();
            closed = true;
        });
    });
    watch.start(100);
    action->trigger();
    // A dialog shown without a loop of its own is up after the command. The checks below
    // say what went wrong where it never closed.
    static_cast<void>(QTest::qWaitFor([&] { return closed; }, 15000));
    ASSERT_FALSE(opened.empty()) << "no modal dialog opened";
    EXPECT_TRUE(watched.overDialog.empty()) << "a message stood over " << watched.overDialog.front();
    EXPECT_LE(framesAtClose - framesAtOpen, 3u) << "polls ran while " << opened << " was up";
    // Once it has closed, the polls go on.
    relay.with([](relaytest::RelayDevice& d) { d.clearFaults(); });
    EXPECT_TRUE(child->Modes().monitoring);
    EXPECT_TRUE(QTest::qWaitFor([&] { return relay.receivedCommands().size() > framesAtClose + 3; }, 10000))
        << "no poll after " << opened << " closed";
    EXPECT_TRUE(watched.overDialog.empty()) << "a message stood over " << watched.overDialog.front();
}

INSTANTIATE_TEST_SUITE_P(
    MonitorUnderDialogs, EveryOpener,
    ::testing::Values(Opener{"NewDiagram", cmd::NewDiagram}, Opener{"FileOpen", cmd::FileOpen},
                      Opener{"FileSaveAs", cmd::FileSaveAs}, Opener{"PageSetup", cmd::PrintSetup},
                      Opener{"Print", cmd::Print}, Opener{"PrintPreview", cmd::PrintPreview},
                      Opener{"ProgramInfo", cmd::ProgramInfo},
                      Opener{"BlockList", cmd::BlockList}, Opener{"ChangeModel", cmd::ChangeModel},
                      Opener{"Connect", cmd::DeviceConnect}, Opener{"RelayLanguage", cmd::DeviceLanguage},
                      Opener{"RelaySettings", cmd::DeviceSettings}),
    [](const ::testing::TestParamInfo<Opener>& i) { return std::string(i.param.name); });

// The online poll alone (connected, not monitoring): a clock read whose reply comes while
// a dialog of the user's is up is held there; once the dialog has closed the poll goes on
// at its pace of a read every 400 ms, and does not stall.
TEST_F(MonitorUnderDialogs, TheOnlinePollKeepsItsPaceAfterADialog)
{
    const auto clockReads = [&] {
        const std::vector<std::string> c = relay.receivedCommands();
        return std::count(c.begin(), c.end(), "BR");
    };
    relay.with([](relaytest::RelayDevice& d) {
        d.injectFault("BR", relaytest::RelayFault::late(300ms, 1));
        d.clearRecording();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return clockReads() > 0; }, 5000));
    bool closed = false;
    long readsWhileUp = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QPointer<QWidget> dialog = QApplication::activeModalWidget();
        if (dialog.isNull()) return;
        watch.stop();
        const long atOpen = clockReads();
        QTimer::singleShot(2000, [&, dialog, atOpen] {
            readsWhileUp = clockReads() - atOpen;
            if (auto* d = qobject_cast<QDialog*>(dialog.data())) d->reject();
            closed = true;
        });
    });
    watch.start(10);
    trigger(cmd::ProgramInfo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, 10000));
    EXPECT_LE(readsWhileUp, 1) << "the poll ran while the dialog was up";
    QTest::qWait(500);
    // Ten ticks of 400 ms of a timer of the test's own, on the window's event loop: as many
    // as the poll's ticks (a busy machine makes both late alike). Eight reads come in them,
    // less the time of the reads themselves; a stalled poll makes none.
    const long before = clockReads();
    int ticks = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&] { ++ticks; });
    QElapsedTimer took;
    took.start();
    clock.start(400);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 10; }, 60000));
    clock.stop();
    std::printf("[ figure ] %ld clock reads in ten ticks of 400 ms after the dialog (%lld ms)\n", clockReads() - before,
                static_cast<long long>(took.elapsed()));
    EXPECT_GE(clockReads() - before, 8) << "the online poll stalled after the dialog";
    EXPECT_TRUE(child->Modes().connected);
    EXPECT_TRUE(watched.shown.empty());
}

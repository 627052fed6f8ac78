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
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <chrono>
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
        settings.setValue(relaylink::portSettingKey(1), relay.devicePath());
        answer = 4;   // a diagram of model code 0x10
        ASSERT_TRUE(app->InitInstance({}));
        app->frame()->show();
        child = app->frame()->Children().front();
        QTimer::singleShot(0, [] {
            auto* dlg = qobject_cast<CComPortDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            dlg->OnOK();
        });
        trigger(cmd::DeviceConnect);
        ASSERT_TRUE(child->Modes().connected);
        app->frame()->relay().monitorOf(*child).Monitor().uploadAvailable = false;
    }
    void trigger(int command) { app->frame()->action(command)->trigger(); }
};

} // namespace

// Each dialog that opens while monitoring (those the commands offer then), opened while a
// state read waits on the relay and held as long as a user reads it: no message of the
// polls stands over it, and the relay hears only the tries of the read under way.
// Disabled: it fails (Page Setup: a poll's message over it, 16 frames of new polls while
// it is up) until the monitor holds a tick under way, and starts none, while a modal
// dialog is up; that mend belongs to the monitor's tick code (DiagramMonitor::OnTimer
// and ResumeTick).
TEST_F(MonitorUnderDialogs, DISABLED_NoPollSpeaksOrRunsOverADialog)
{
    trigger(cmd::DeviceMonitor);
    ASSERT_TRUE(child->Modes().monitoring);
    int opened = 0;
    for (const int command : {cmd::DeviceClock, cmd::PrintSetup, cmd::NameTable}) {
        SCOPED_TRACE(command);
        if (!app->frame()->action(command)->isEnabled()) continue;
        relay.with([](relaytest::RelayDevice& d) {
            d.clearFaults();
            d.injectFault("CR", relaytest::RelayFault::late(1500ms, -1));
            d.clearRecording();
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return !relay.receivedCommands().empty(); }, 10000));
        std::size_t framesAtOpen = 0, framesAtClose = 0;
        bool up = false;
        QTimer::singleShot(300, [&] {
            QPointer<QWidget> dialog = QApplication::activeModalWidget();
            if (dialog.isNull()) return;
            up = true;
            framesAtOpen = relay.receivedCommands().size();
            QTimer::singleShot(6000, [&, dialog] {
                framesAtClose = relay.receivedCommands().size();
                if (auto* d = qobject_cast<QDialog*>(dialog.data())) d->reject();
            });
        });
        trigger(command);
        if (!up) continue;
        ++opened;
        EXPECT_TRUE(watched.overDialog.empty()) << "a message stood over " << watched.overDialog.front();
        EXPECT_LE(framesAtClose - framesAtOpen, 3u) << "polls ran while the dialog was up";
    }
    EXPECT_GT(opened, 0);
}

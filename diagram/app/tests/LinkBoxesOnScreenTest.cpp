// The boxes of the relay link reach the screen while the relay holds the window's thread:
// Write and Read hold it from before their first frame to after their last, and connect
// while it waits for the relay. What the screen shows is grabbed from inside the transfer
// or the connect (each time the virtual relay receives a frame, the grab is posted to the
// window's thread, which runs it when the link next lets the window system through), and
// it must be the box as it is: its caption and bar, not a blank window.
#include "ShellFixture.h"

#include "diagram/app/MainWindow.h"
#include "diagram/app/RelayCommands.h"
#include "diagram/link/CComPortDlg.h"
#include "diagram/link/LinkTexts.h"
#include "diagram/link/ProgramTransfer.h"
#include "diagram/link/tests/OnScreen.h"
#include "diagram/link/tests/TransferSamples.h"
#include "diagram/model/Commands.h"
#include "diagram/view/DiagramWindow.h"
#include "relaylink/SerialPortPaths.h"
#include "tests/support/DorvikRelay.h"
#include "tests/support/VirtualRelay.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <thread>

using namespace dorvik;
using namespace dorvik::linktest;
using namespace dorvik::transfertest;

namespace {

// Posts `atFrame` to the window's thread each time the relay has received another frame,
// while it lives. What is still posted when it goes runs at once (and finds it gone).
class OnEachFrame {
public:
    OnEachFrame(relaytest::VirtualRelay& relay, std::function<void()> atFrame)
        : alive_(std::make_shared<bool>(true)), atFrame_(std::move(atFrame))
    {
        thread_ = std::thread([this, &relay] {
            std::size_t seen = relay.receivedFrames().size();
            while (!stop_) {
                const std::size_t now = relay.receivedFrames().size();
                if (now != seen) {
                    seen = now;
                    QMetaObject::invokeMethod(qApp, [alive = std::weak_ptr<bool>(alive_), this] {
                        if (alive.lock()) atFrame_();
                    }, Qt::QueuedConnection);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~OnEachFrame()
    {
        stop_ = true;
        thread_.join();
        alive_.reset();
        QCoreApplication::sendPostedEvents();
    }
    OnEachFrame(const OnEachFrame&) = delete;
    OnEachFrame& operator=(const OnEachFrame&) = delete;

private:
    std::shared_ptr<bool> alive_;
    std::function<void()> atFrame_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// What a grab found of a box.
struct Shot {
    bool current = false;        // the screen shows the box as it is
    int captionInk = 0;          // pixels of its text on the screen
    std::string caption;
    int position = -1;           // its bar's
    bool replyOutstanding = false;   // the relay had not answered its last frame yet
};

// Records messages, and whether connect's box was up when each came.
struct BoxWatchingSink : platform::RecordingMessageSink {
    std::vector<bool> overTheBox;
    platform::MessageAnswer show(const platform::Message& m) override;
};

class LinkBoxesOnScreen : public ShellFixture {
protected:
    relaytest::VirtualRelay relay;
    BoxWatchingSink watched;

    void SetUp() override
    {
        ShellFixture::SetUp();
        app->setMessageSink(&watched);
        relay.with([](relaytest::RelayDevice& d) { relaytest::makeDiagramRelay(d.state, 1, SampleModelCode); });
        settings.setValue(relaylink::portSettingKey(1), relay.devicePath());
        app->setModelChooser([](const ModelChoice&) -> std::optional<int> { return SampleModel; });
        ASSERT_TRUE(app->InitInstance({}));
        app->frame()->resize(1200, 800);
        app->frame()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app->frame()));
        DiagramWindow& c = child();
        auto sample = RealisticDocument();
        c.Document().m_diagram = std::move(sample->m_diagram);
        c.Document().ResetUndoHistory();
        c.View().OnDiagramReplaced();
    }
    DiagramWindow& child() { return *app->frame()->Children().front(); }
    bool received(const std::string& command)
    {
        const std::vector<std::string> sent = relay.receivedCommands();
        return std::find(sent.begin(), sent.end(), command) != sent.end();
    }
    bool replyOutstanding()
    {
        return relay.with([](relaytest::RelayDevice& d) { return d.sentReplies().size() < d.receivedFrames().size(); });
    }
    // The shot of `box` (a window, visible) with its text label.
    Shot shoot(QWidget& box)
    {
        Shot s;
        const OnScreen shot = GrabOnScreen(box);
        s.current = shot.current();
        if (QLabel* label = box.findChild<QLabel*>()) {
            s.caption = label->text().toStdString();
            s.captionInk = shot.inkIn(label->geometry(), box.palette().color(QPalette::Window).rgb());
        }
        if (QProgressBar* bar = box.findChild<QProgressBar*>()) s.position = bar->value();
        s.replyOutstanding = replyOutstanding();
        return s;
    }
public:
    static QWidget* visibleWindow(const char* name)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
        return nullptr;
    }
};

platform::MessageAnswer BoxWatchingSink::show(const platform::Message& m)
{
    overTheBox.push_back(LinkBoxesOnScreen::visibleWindow("ConnectBusy") != nullptr);
    return RecordingMessageSink::show(m);
}

} // namespace

// Write and Read: the box is on the screen from the transfer's first frame (whose reply
// the relay holds back 0.4 s, so that the grab comes while the window waits for it) to its
// last, with the caption of the step under way and its bar.
TEST_F(LinkBoxesOnScreen, TheTransferBoxIsOnTheScreenWhileTheTransferHoldsTheWindow)
{
    ConnectThroughPortDialog();
    ASSERT_TRUE(child().Modes().connected);
    struct Case {
        const char* name;
        int command;
        const char* firstFrame;   // the command of the transfer's first frame under the box
        int caption;              // the caption of its step
    };
    const Case cases[] = {
        {"write", cmd::DeviceWrite, "DW", StrWritingBlocks},
        {"read", cmd::DeviceRead, "DR", StrReadingBlocks},
    };
    LinkSession& session = app->frame()->relay().link().session();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        watched.shown.clear();
        child().Document().m_bModified = false;   // no question about saving before the read
        relay.clearRecording();
        relay.injectFault(c.firstFrame, relaytest::RelayFault::late(std::chrono::milliseconds(400)));
        std::vector<Shot> shots;
        // A timer (a poll's, the simulation's) never runs inside the transfer: the box lets
        // only the window system and paint requests through.
        int timersInside = 0;
        std::optional<bool> closeRefused;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            timersInside += app->frame()->relay().transfers().Progress(child())->isVisible();
        });
        {
            OnEachFrame grab(relay, [&] {
                // From the first frame under the box on (the checks before it go without it).
                if (!session.flags.m_bDownloading && !session.flags.m_bUploading) return;
                if (!received(c.firstFrame)) return;
                CTransferProgressDlg* box = app->frame()->relay().transfers().Progress(child());
                if (!box->isVisible()) return;
                shots.push_back(shoot(*box));
                // The window manager's close button, pressed while the transfer runs.
                if (closeRefused.has_value()) return;
                QCloseEvent close;
                QCoreApplication::sendEvent(app->frame()->windowHandle(), &close);
                closeRefused = !close.isAccepted() && app->frame()->isVisible();
            });
            trigger(c.command);
            timer.start(5);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !child().Modes().uploading && !child().Modes().downloading; }, 30000));
            timer.stop();
        }
        EXPECT_EQ(timersInside, 0);
        EXPECT_EQ(closeRefused, std::optional<bool>(true)) << "the main window took a close inside the transfer";
        EXPECT_TRUE(app->frame()->isVisible());
        EXPECT_FALSE(app->frame()->relay().transfers().Progress(child())->isVisible());
        ASSERT_FALSE(shots.empty()) << "the box was never on the screen while the transfer ran";
        // The first shot: the first frame of the box's first step, its reply held back.
        EXPECT_TRUE(shots.front().replyOutstanding);
        EXPECT_EQ(shots.front().caption, app->strings().text(c.caption));
        std::set<std::pair<std::string, int>> states;
        for (const Shot& s : shots) {
            EXPECT_TRUE(s.current) << "the screen does not show the box as it is (" << s.caption << ", " << s.position << ")";
            EXPECT_GT(s.captionInk, 20) << "no caption on the screen";
            states.insert({s.caption, s.position});
        }
        EXPECT_GE(states.size(), 2u) << "the box on the screen did not follow the transfer";
    }
}

// Connect: after OK in the port dialog, while the relay takes its time to answer, a box
// on the screen says that connect tries the relay, on which port and under which number.
TEST_F(LinkBoxesOnScreen, ConnectSaysOnTheScreenWhatItTriesWhileTheRelayIsSlow)
{
    relay.injectFault("MR", relaytest::RelayFault::late(std::chrono::milliseconds(400)));
    std::vector<Shot> shots;
    {
        OnEachFrame grab(relay, [&] {
            if (QWidget* box = visibleWindow("ConnectBusy")) shots.push_back(shoot(*box));
        });
        ConnectThroughPortDialog();
    }
    EXPECT_TRUE(child().Modes().connected);
    EXPECT_EQ(visibleWindow("ConnectBusy"), nullptr) << "the box goes when connect ends";
    ASSERT_FALSE(shots.empty()) << "nothing on the screen said that connect was under way";
    EXPECT_TRUE(shots.front().replyOutstanding);
    for (const Shot& s : shots) {
        EXPECT_TRUE(s.current);
        EXPECT_GT(s.captionInk, 20);
        EXPECT_EQ(s.caption, platform::formatMessageText(app->strings().text(StrConnecting), {"COM1", "1"}));
    }
    EXPECT_TRUE(watched.shown.empty());
}

// A connect that fails says why with the box gone: no message stands beside it.
TEST_F(LinkBoxesOnScreen, ConnectsBoxGoesBeforeItsFailureIsSaid)
{
    relay.injectFault("MR", relaytest::RelayFault::refuse('4', 3));
    ConnectThroughPortDialog();
    EXPECT_FALSE(child().Modes().connected);
    ASSERT_FALSE(watched.shown.empty());
    EXPECT_EQ(watched.overTheBox, std::vector<bool>(watched.shown.size(), false));
    EXPECT_EQ(visibleWindow("ConnectBusy"), nullptr);
}

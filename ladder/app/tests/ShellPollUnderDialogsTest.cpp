// A monitor poll under way when the user opens a message or a dialog: the poll says
// nothing while it is up (its message waits until it is gone, or is dropped when it no
// longer matters), leaves the Busy of whoever holds it alone, and no poll starts while a
// message or dialog is up. Through the main window, linked to the virtual relay on a
// pseudo-terminal, with the relay's state replies 1.5 s late, and message boxes and
// dialogs that stand on the screen, modal, as long as a user reads them.
#include "ladder/app/ClientArea.h"
#include "ladder/app/CommandIds.h"
#include "ladder/app/FileCommands.h"
#include "ladder/link/DeviceOperations.h"
#include "ladder/link/DeviceTexts.h"
#include "LinkedShellFixture.h"

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <deque>
#include <set>
#include <string>
#include <vector>

using namespace selvan;
using namespace selvan::test;
using namespace std::chrono_literals;

namespace {

// What stood on the screen while one message or dialog was up.
struct Opened {
    std::string what;             // the message's text number, or the dialog's class
    int under = 0;                // messages and dialogs already up beneath it
    bool busyAtOpen = false;
    bool busyAtClose = false;
    std::vector<std::string> framesWhileUp;   // what the relay received meanwhile
};

// The user's screen: message boxes and dialogs, each modal and held open for `hold`,
// then answered (a message from `answers`, else its first button; a dialog cancelled).
class Screen : public platform::MessageSink {
public:
    Screen(relaytest::VirtualRelay& relay, ProgramTables*& tables) : relay_(relay), tables_(tables)
    {
        watcher_.setInterval(5);
        QObject::connect(&watcher_, &QTimer::timeout, [this] { watchDialogs(); });
        watcher_.start();
    }

    platform::MessageAnswer show(const platform::Message& m) override
    {
        platform::MessageAnswer answer = firstButton(m.buttons);
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        if (hold == 0ms) {
            opened.push_back({std::to_string(m.textId), up_, busy(), busy(), {}});
            return answer;
        }
        QMessageBox box(QMessageBox::Information, QStringLiteral("Selvan"), QString::number(m.textId));
        box.setProperty("screenMessage", true);
        const std::size_t at = begin(std::to_string(m.textId));
        QTimer::singleShot(hold, &box, &QDialog::accept);
        box.exec();
        end(at);
        return answer;
    }

    std::deque<platform::MessageAnswer> answers;
    std::chrono::milliseconds hold = 0ms;
    std::vector<Opened> opened;

private:
    static platform::MessageAnswer firstButton(platform::MessageButtons b)
    {
        return b == platform::MessageButtons::Ok || b == platform::MessageButtons::OkCancel ? platform::MessageAnswer::Ok
                                                                                          : platform::MessageAnswer::Yes;
    }
    bool busy() const { return tables_ && tables_->Mode.Busy; }
    std::size_t begin(const std::string& what)
    {
        opened.push_back({what, up_, busy(), false, {}});
        framesAtOpen_.push_back(relay_.receivedCommands().size());
        ++up_;
        return opened.size() - 1;
    }
    void end(std::size_t at)
    {
        --up_;
        opened[at].busyAtClose = busy();
        const std::vector<std::string> frames = relay_.receivedCommands();
        const std::size_t from = framesAtOpen_[at];
        if (from <= frames.size()) opened[at].framesWhileUp.assign(frames.begin() + static_cast<std::ptrdiff_t>(from), frames.end());
    }
    // A dialog of the program (not one of the boxes above) that has come up: held, then
    // cancelled.
    void watchDialogs()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->property("screenMessage").toBool() || seen_.count(dialog)) return;
        seen_.insert(dialog);
        const std::size_t at = begin(dialog->metaObject()->className());
        QPointer<QDialog> guard(dialog);
        QObject::connect(dialog, &QDialog::finished, [this, at] { end(at); });
        QTimer::singleShot(hold, dialog, [guard] {
            if (guard) guard->reject();
        });
    }

    relaytest::VirtualRelay& relay_;
    ProgramTables*& tables_;
    QTimer watcher_;
    std::set<QObject*> seen_;
    std::vector<std::size_t> framesAtOpen_;
    int up_ = 0;
};

struct PollUnderDialogs : RelayShellTest {
    ProgramTables* shown = nullptr;
    Screen screen{relay, shown};
    const std::string programFile = (home.path() + QStringLiteral("/plant.lqd")).toStdString();

    void startLinked()
    {
        start();
        app->setMessageSink(&screen);
        shown = &tables();
        client().runCommand(cmd::FileNew);
        ASSERT_TRUE(tables().Mode.ProgramOpen);
        // A program file for File > Open to load.
        dialogs.saveChoices.push_back(FileChoice::ok(programFile));
        client().runCommand(cmd::FileSaveAs);
        ASSERT_FALSE(tables().Mode.Modified);
        linkTo(relay);
    }
    // Monitoring in the ladder view, the relay's state replies `late`; returns once a poll
    // has sent its first state read.
    void monitorWithLateStates()
    {
        relay.with([](relaytest::RelayDevice& d) { d.clearFaults(); });
        if (!tables().Mode.MonitorMode) {
            tables().Mode.LadderView = true;
            screen.hold = 0ms;
            screen.answers = {platform::MessageAnswer::No};   // no read before monitoring
            client().runCommand(cmd::Monitor);
            ASSERT_TRUE(tables().Mode.MonitorMode);
        }
        // Whatever an earlier poll left is over before this one is watched.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !client().device().PollUnderWay(); }, 20000));
        relay.with([](relaytest::RelayDevice& d) {
            d.injectFault("CR", relaytest::RelayFault::late(1500ms, -1));
            d.clearRecording();
        });
        screen.opened.clear();
        screen.answers.clear();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !relay.receivedCommands().empty(); }, 20000));
        ASSERT_TRUE(client().device().PollUnderWay());
    }
    // Everything the poll may still say has been said (its exchange and a tick or two).
    void settle() { QTest::qWait(3000); }
    // How long a message or dialog stands: longer than the read under way takes to end.
    static constexpr std::chrono::milliseconds UserReads = 5000ms;
};

// What one command opened over a poll under way: nothing stood over it, its holder's Busy
// was its own to the end, and the relay heard only the tries of the read under way.
void expectNothingRanInside(const std::vector<Opened>& opened, const std::string& first)
{
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.front().what, first);
    for (const Opened& o : opened) {
        SCOPED_TRACE(o.what);
        EXPECT_EQ(o.under, 0) << "shown over another message or dialog";
        EXPECT_EQ(o.busyAtClose, o.busyAtOpen) << "its Busy was changed under it";
        // The read under way was sent once before it came up; only its own tries follow.
        EXPECT_LE(o.framesWhileUp.size(), static_cast<std::size_t>(relaylink::SelvanMaxSends - 1))
            << "a poll ran while it was up";
        for (const std::string& f : o.framesWhileUp) EXPECT_EQ(f, "CR");
    }
}

} // namespace

// Ctrl+O during a poll: "Monitoring is stopped before another program is loaded" stands
// alone; the poll that was under way says nothing over it, no poll runs while it is up,
// and with monitoring ended the poll's own message is dropped.
TEST_F(PollUnderDialogs, TheStopMessageOfOpenStandsAlone)
{
    startLinked();
    monitorWithLateStates();
    dialogs.openChoices.push_back(FileChoice::ok(programFile));
    screen.hold = UserReads;
    QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : frame;
    QTest::keyPress(keys, Qt::Key_Control);
    QTest::keyClick(keys, Qt::Key_O, Qt::ControlModifier);
    QTest::keyRelease(keys, Qt::Key_Control);
    screen.hold = 0ms;
    settle();
    EXPECT_FALSE(tables().Mode.MonitorMode);
    EXPECT_FALSE(tables().Mode.Busy);
    EXPECT_TRUE(tables().Mode.Linked);
    expectNothingRanInside(screen.opened, std::to_string(FileString::StopMonitor));
    EXPECT_EQ(screen.opened.size(), 1u) << "the poll said something after monitoring ended";
}

// The Clock dialog opened during a poll: nothing over it, no poll while it is up; once it
// has closed the poll goes on (what it has to say it says then) and the polls follow.
TEST_F(PollUnderDialogs, TheClockDialogStandsAloneAndThePollsGoOnAfterIt)
{
    startLinked();
    monitorWithLateStates();
    screen.hold = UserReads;
    client().runCommand(cmd::DeviceClock);
    const std::size_t framesAtClose = relay.receivedCommands().size();
    screen.hold = 0ms;
    settle();
    expectNothingRanInside(screen.opened, "selvan::RTCSetDialog");
    EXPECT_TRUE(tables().Mode.MonitorMode);
    EXPECT_GT(relay.receivedCommands().size(), framesAtClose) << "the polls did not go on";
    client().runCommand(cmd::EndMonitor);
}

// Every command that opens a message or a dialog while monitoring, chosen while a poll's
// read waits on the relay.
struct Opener {
    const char* name;
    int command;
    std::vector<platform::MessageAnswer> answers;   // for the command's own messages
    bool modified = false;                          // the program has changes
};

void PrintTo(const Opener& o, std::ostream* os) { *os << o.name; }

struct EveryOpener : PollUnderDialogs, ::testing::WithParamInterface<Opener> {};

TEST_P(EveryOpener, StandsAloneWhileThePollWaits)
{
    const Opener& c = GetParam();
    startLinked();
    monitorWithLateStates();
    tables().Mode.Modified = c.modified;
    dialogs.modelAnswer = true;
    dialogs.openChoices.push_back(FileChoice::ok(programFile));
    screen.answers.assign(c.answers.begin(), c.answers.end());
    screen.hold = UserReads;
    client().runCommand(c.command);
    screen.hold = 0ms;
    settle();
    ASSERT_FALSE(screen.opened.empty()) << "nothing opened";
    expectNothingRanInside(screen.opened, screen.opened.front().what);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(tables().Mode.Linked);
}

using A = platform::MessageAnswer;
INSTANTIATE_TEST_SUITE_P(
    Shell, EveryOpener,
    ::testing::Values(Opener{"FileNew", cmd::FileNew, {}}, Opener{"FileOpen", cmd::FileOpen, {}},
                      Opener{"ModelType", cmd::ModelType, {}}, Opener{"SymbolList", cmd::SymbolList, {}},
                      Opener{"PrintTitle", cmd::PrintTitle, {}}, Opener{"Print", cmd::Print, {}},
                      Opener{"About", cmd::About, {}},
                      Opener{"ExitWithChangesCancelled", cmd::Exit, {A::Cancel}, true},
                      Opener{"Connect", cmd::Link, {}}, Opener{"StationNumber", cmd::DeviceId, {}},
                      Opener{"Password", cmd::DevicePassword, {}}, Opener{"RelayClock", cmd::DeviceClock, {}},
                      Opener{"RelayLanguage", cmd::DeviceLanguage, {}}),
    [](const ::testing::TestParamInfo<Opener>& i) { return std::string(i.param.name); });

// Relay > Write and Relay > Read on the main window, to the virtual relay: the diagram
// goes into the relay and comes back the same; a cancelled Save As and a damaged reply
// leave the open diagram as it was.
#include "RealisticDiagramOnRelay.h"

#include "diagram/app/MainWindow.h"
#include "diagram/app/RelayCommands.h"
#include "diagram/link/CComPortDlg.h"
#include "diagram/link/LinkTexts.h"
#include "diagram/link/tests/TransferSamples.h"
#include "diagram/link/Monitoring.h"
#include "diagram/link/ProgramTransfer.h"
#include "diagram/link/TransferProgressDlg.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/Commands.h"
#include "diagram/model/StringIds.h"
#include "diagram/view/DiagramWindow.h"
#include "relaylink/SerialPortPaths.h"
#include "tests/support/DorvikRelay.h"
#include "tests/support/RunQueueWait.h"
#include "tests/support/VirtualRelay.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <thread>

using namespace dorvik;
using namespace dorvik::transfertest;

namespace {

class TransferMenu : public RealisticDiagramOnRelay {
protected:
    bool enabled(int command) { return app->frame()->action(command)->isEnabled(); }
    bool progressShown() { return app->frame()->relay().transfers().Progress(child())->isVisible(); }
    bool paneShows(int text)
    {
        return app->frame()->paneText(2).endsWith(QString::fromStdString(app->strings().text(text)));
    }
    // The boxes shown, each its text and the texts it adds.
    std::vector<std::vector<int>> boxes() const
    {
        std::vector<std::vector<int>> out;
        for (const auto& m : messages.shown) {
            out.push_back({m.textId});
            out.back().insert(out.back().end(), m.appendedTextIds.begin(), m.appendedTextIds.end());
        }
        return out;
    }
    // Once the relay has received a frame of `command` (a read of it now waits on the
    // relay), the user does `act` in the window: how long the window took to do it, in
    // the window's own time from the frame heard (what its thread waited for a processor
    // on a busy machine left out; its time asleep, on the relay or anything else, counts),
    // and that wait for a processor.
    struct Took {
        long long own;
        long long queued;
    };
    Took actWhileAReadWaits(const std::string& command, const std::function<void()>& act)
    {
        const std::size_t before = relay.receivedCommands().size();
        std::atomic<bool> waiting{false};
        relaytest::ThreadOwnTime took(relaytest::threadId());
        std::thread user([&] {
            for (int wait = 0; wait < 20000; ++wait) {
                const std::vector<std::string> sent = relay.receivedCommands();
                if (std::find(sent.begin() + static_cast<std::ptrdiff_t>(std::min(before, sent.size())), sent.end(), command)
                    != sent.end())
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            took.start();
            waiting = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return waiting.load(); }, 25000));
        user.join();
        act();
        return {took.elapsed(), took.queued()};
    }
};

} // namespace

TEST_F(TransferMenu, WriteThenReadGivesTheSameDiagram)
{
    EXPECT_TRUE(enabled(cmd::DeviceWrite));
    EXPECT_TRUE(enabled(cmd::DeviceRead));

    runTransfer(cmd::DeviceWrite);
    EXPECT_EQ(texts(), (std::vector<int>{StrConfirmWrite}));
    const relaytest::RelayState s = relay.state();
    EXPECT_EQ(s.blocks.size(), 20u);
    EXPECT_EQ(s.items.size(), 11u);
    EXPECT_EQ(s.password, 1234);
    EXPECT_FALSE(progressShown());
    EXPECT_TRUE(enabled(cmd::DeviceWrite));

    // The diagram read back replaces the open one (the relay asks for its password,
    // which the diagram has).
    child().Document().m_diagram.m_blockList.Clear();
    child().Document().m_diagram.m_linkList.Clear();
    child().Document().m_bModified = false;
    runTransfer(cmd::DeviceRead);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(ProgramText(child().Document()), written);
    EXPECT_TRUE(child().Document().m_bModified);
    EXPECT_FALSE(progressShown());
    EXPECT_TRUE(enabled(cmd::DeviceRead));
}

namespace {

// The paints of the transfer box's caption and bar, each with what the widget showed as
// it was painted; a paint that shows what the widget's last paint showed drew nothing
// new. The box's showing is painted twice over (the window system's expose, then the box
// drawn whole before its first frame goes): one paint a widget is allowed there.
class BoxPaints final : public QObject {
public:
    explicit BoxPaints(CTransferProgressDlg& box) : box_(box)
    {
        for (QWidget* w : {static_cast<QWidget*>(box.findChild<QLabel*>()), static_cast<QWidget*>(box.bar())})
            if (w) w->installEventFilter(this);
    }
    struct Seen {
        int paints = 0;
        int repeated = 0;       // paints that showed the same as the widget's last
        int changes = 0;        // paints that showed something new
        int shows = 0;
        std::string last;
    };
    std::map<QObject*, Seen> seen;
    // Repeated paints beyond those allowed: the showing's, and, for the caption, one more
    // for each new caption (its label lays itself out anew after its text is set, and
    // may draw itself again then).
    int repeatedBeyondAllowed() const
    {
        int n = 0;
        for (const auto& [w, s] : seen) {
            const bool caption = w != box_.bar();
            n += std::max(0, s.repeated - s.shows - (caption ? s.changes : 0));
        }
        return n;
    }
    std::string report() const
    {
        std::string r;
        for (const auto& [w, s] : seen)
            r += w->metaObject()->className() + std::string(": ") + std::to_string(s.paints) + " paints, "
                 + std::to_string(s.repeated) + " repeated, " + std::to_string(s.shows) + " shows; ";
        return r;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show) ++seen[o].shows;
        if (e->type() != QEvent::Paint) return false;
        // What the widget shows: the caption's text, the bar's value in its range.
        const std::string caption = box_.caption().toStdString();
        const QProgressBar* bar = box_.bar();
        const std::string position = std::to_string(bar->value()) + "/" + std::to_string(bar->minimum()) + ".."
            + std::to_string(bar->maximum());
        // A window that becomes active or inactive is drawn again in its other colours.
        const std::string active = box_.isActiveWindow() ? " active" : " inactive";
        const std::string shown = (o == bar ? position : caption) + active;
        Seen& s = seen[o];
        if (s.paints > 0 && shown == s.last) ++s.repeated;
        if (s.paints == 0 || shown != s.last) ++s.changes;
        ++s.paints;
        s.last = shown;
        return false;
    }

private:
    CTransferProgressDlg& box_;
};

} // namespace

// The transfer box is drawn only when what it shows changes: over a write and a read on a
// line that takes its time as a real one does (replies come byte by byte at 19200 baud),
// no paint of the box's caption or bar shows again what that widget's last paint showed
// (but for the box's showing, and a new caption's own layout).
TEST_F(TransferMenu, TheTransferBoxIsDrawnOnlyWhenItsCaptionOrBarChanges)
{
    CTransferProgressDlg& box = *app->frame()->relay().transfers().Progress(child());
    BoxPaints paints(box);
    relay.setPacing(relaytest::LinePacing{});
    runTransfer(cmd::DeviceWrite);
    EXPECT_EQ(texts(), (std::vector<int>{StrConfirmWrite}));
    messages.answers = {platform::MessageAnswer::Cancel};   // no saving before the read
    runTransfer(cmd::DeviceRead);
    EXPECT_EQ(ProgramText(child().Document()), written);
    EXPECT_GT(paints.seen[box.bar()].paints, 2) << "the bar did not move on the screen";
    EXPECT_EQ(paints.repeatedBeyondAllowed(), 0) << paints.report();
}

TEST_F(TransferMenu, ReadKeepsTheDiagramWhenSaveAsIsCancelledOrAReplyIsDamaged)
{
    runTransfer(cmd::DeviceWrite);
    child().Document().m_diagram.m_blockList.Clear();   // an edit after the write
    child().Document().m_diagram.m_linkList.Clear();
    const std::string edited = ProgramText(child().Document());
    child().Document().m_bModified = true;

    saveAnswer.clear();    // the save question: OK, then the file dialog is cancelled
    runTransfer(cmd::DeviceRead);
    EXPECT_EQ(texts(), (std::vector<int>{StrSaveFirst}));
    EXPECT_EQ(ProgramText(child().Document()), edited);
    for (const std::string& c : relay.receivedCommands()) EXPECT_NE(c, "DR");

    // The relay answers a block record with a code that is no block's.
    relay.with([](relaytest::RelayDevice& d) { d.state.blocks["B12"][11 - 7] = 'Z'; });
    messages.answers = {platform::MessageAnswer::Cancel};   // no saving before the read
    runTransfer(cmd::DeviceRead);
    EXPECT_EQ(boxes(), (std::vector<std::vector<int>>{{StrSaveFirst}, {StrProtocolError, StrNothingRead}}));
    EXPECT_EQ(ProgramText(child().Document()), edited);
    EXPECT_FALSE(progressShown());
    EXPECT_TRUE(enabled(cmd::DeviceRead));
    EXPECT_TRUE(enabled(cmd::DeviceWrite));
}

TEST_F(TransferMenu, AWriteThatCannotCompleteSaysWhyAndGivesTheMenusBack)
{
    // A preset too long for its field: refused before anything reaches the relay.
    CItemBase& timer = *child().Document().m_diagram.m_blockList.At(child().Document().m_diagram.m_blockList.FindLabel("B03"));
    const float preset = static_cast<CTimer&>(timer).m_fPreset1;
    static_cast<CTimer&>(timer).m_fPreset1 = 20000.0f;
    runTransfer(cmd::DeviceWrite);
    EXPECT_EQ(texts(), (std::vector<int>{StrCannotWrite}));
    EXPECT_TRUE(relay.receivedCommands().empty());
    static_cast<CTimer&>(timer).m_fPreset1 = preset;

    // The relay refuses an item after it was cleared.
    relay.injectFault("OW", relaytest::RelayFault::refuse('2', 3));
    runTransfer(cmd::DeviceWrite);
    EXPECT_EQ(boxes(), (std::vector<std::vector<int>>{{StrConfirmWrite}, {StrRefusalFirst + 1, StrPartialProgram}}));
    EXPECT_FALSE(progressShown());
    EXPECT_FALSE(child().Modes().downloading);
    EXPECT_TRUE(enabled(cmd::DeviceWrite));
    EXPECT_TRUE(enabled(cmd::DeviceRead));
}

TEST_F(TransferMenu, RunReadsTheRelaysProgramFirstWhenAskedAndMonitorsIt)
{
    runTransfer(cmd::DeviceWrite);
    ASSERT_FALSE(relay.state().running);
    child().Document().m_diagram.m_blockList.Clear();
    child().Document().m_diagram.m_linkList.Clear();
    child().Document().m_bModified = false;

    // "Read the program first?" Yes: the upload runs from its timer, then the relay starts.
    messages.shown.clear();
    trigger(cmd::DeviceRun);
    DiagramView& v = child().View();
    EXPECT_TRUE(QTest::qWaitFor([&] { return relay.state().running && !v.Modes().uploading; }, 20000));
    EXPECT_TRUE(v.Modes().monitoring);
    EXPECT_EQ(ProgramText(child().Document()), written);
    EXPECT_EQ(texts(), (std::vector<int>{StrReadFirst}));
}

TEST_F(TransferMenu, ReadFromARunningRelayMonitorsIt)
{
    relay.with([](relaytest::RelayDevice& d) { d.state.running = true; });
    messages.shown.clear();
    messages.answers = {platform::MessageAnswer::No};   // no "read the program first"
    trigger(cmd::DeviceRead);
    DiagramView& v = child().View();
    EXPECT_TRUE(v.Modes().monitoring);
    EXPECT_FALSE(v.Modes().uploading);
    EXPECT_EQ(ProgramText(child().Document()), written);   // the diagram as it was
    EXPECT_EQ(texts(), (std::vector<int>{StrReadFirst}));
}

TEST_F(TransferMenu, AClearWhoseReplyIsLostSaysTheRelaysProgramMayBeErased)
{
    runTransfer(cmd::DeviceWrite);
    ASSERT_EQ(relay.state().blocks.size(), 20u);
    // The relay erases its program each time, but every reply is garbled.
    relay.injectFault("CL", relaytest::RelayFault::badChecksum(3));
    runTransfer(cmd::DeviceWrite);
    EXPECT_TRUE(relay.state().blocks.empty());
    EXPECT_EQ(texts(), (std::vector<int>{StrConfirmWrite, StrMaybeCleared}));
    EXPECT_TRUE(child().Modes().connected);
    EXPECT_TRUE(enabled(cmd::DeviceWrite));
}

// The password and the analog channels are written last; a reply of theirs that is lost
// leaves it open whether the relay took them, and the write says so once.
TEST_F(TransferMenu, AWriteWhosePasswordOrAnalogReplyIsLostSaysOnceThatItMayOrMayNotHaveBeenTaken)
{
    struct Case {
        const char* command;
        int text;
    };
    for (const Case& c : {Case{"PA", StrPasswordMaybeTaken}, Case{"AW", StrAnalogMaybeTaken}}) {
        relay.with([&](relaytest::RelayDevice& d) {
            d.clearFaults();
            d.state.password = 0;   // no password asked before the write
            // The relay carries the command out each time, but every reply is garbled.
            d.injectFault(c.command, relaytest::RelayFault::badChecksum(3));
        });
        runTransfer(cmd::DeviceWrite);
        EXPECT_EQ(texts(), (std::vector<int>{StrConfirmWrite, c.text})) << c.command;
        EXPECT_EQ(relay.state().blocks.size(), 20u) << c.command;
        EXPECT_TRUE(child().Modes().connected) << c.command;
        EXPECT_TRUE(enabled(cmd::DeviceWrite)) << c.command;
    }
    EXPECT_EQ(relay.state().password, 1234) << "the password was taken";
}

// A relay that refuses every state read: the first refused poll says so, later ones do
// not, the status bar shows it, and Relay > Monitor still ends monitoring.
TEST_F(TransferMenu, MonitoringARelayThatRefusesItsStatesSaysSoOnceAndMonitorEndsIt)
{
    relay.injectFault("CR", relaytest::RelayFault::refuse('2', -1));
    messages.shown.clear();
    messages.answers = {platform::MessageAnswer::No};   // no "read the program first"
    trigger(cmd::DeviceMonitor);
    DiagramView& v = child().View();
    ASSERT_TRUE(v.Modes().monitoring);
    // The polls begin a second after monitoring; the first refused poll tries "CR" three
    // times, the next ones once.
    const auto refusedPolls = [&] {
        const std::vector<std::string> sent = relay.receivedCommands();
        return std::count(sent.begin(), sent.end(), "CR") / 3;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return refusedPolls() >= 4; }, 20000));
    EXPECT_TRUE(v.Modes().monitoring);
    EXPECT_EQ(texts(), (std::vector<int>{StrReadFirst, StrRefusalFirst + 1}));
    EXPECT_TRUE(app->frame()->paneText(2).endsWith(QString::fromStdString(app->strings().text(StrStateReadsRefused))));

    ASSERT_TRUE(enabled(cmd::DeviceMonitor));
    trigger(cmd::DeviceMonitor);
    EXPECT_FALSE(v.Modes().monitoring);
    EXPECT_FALSE(relay.state().running);
    EXPECT_TRUE(app->frame()->paneText(2).endsWith(QString::fromStdString(app->strings().text(StrStateEdit))));
    EXPECT_EQ(texts().size(), 2u);
}

namespace {

// A way the relay fails the state reads of monitoring, the message the first failed poll
// says and the status pane text while the reads fail.
struct StateReadFailure {
    const char* name;
    std::function<void(relaytest::RelayDevice&)> fault;
    int text;
    int status;
};

} // namespace

// Monitoring a relay whose state reads fail, each way a reply can fail: the first failed
// poll says so with a message that asks nothing of the user, later ones do not, the
// status pane shows it, the polls go on, and Relay > Monitor chosen while a poll waits on
// the relay ends monitoring within two seconds.
TEST_F(TransferMenu, MonitoringARelayWhoseStateReadsFailSaysSoOnceAndMonitorOffStaysWithinReach)
{
    using relaytest::RelayFault;
    using relaytest::RelayDevice;
    const StateReadFailure failures[] = {
        {"no reply", [](RelayDevice& d) { d.injectFault("CR", RelayFault::silence(-1)); }, StrMonitorNoAnswer,
         StrStateReadsFailing},
        {"short", [](RelayDevice& d) { d.injectFault("CR", RelayFault::shortReply(-1)); }, StrMonitorNoAnswer,
         StrStateReadsFailing},
        {"bad checksum", [](RelayDevice& d) { d.injectFault("CR", RelayFault::badChecksum(-1)); }, StrMonitorNoAnswer,
         StrStateReadsFailing},
        {"state out of range", [](RelayDevice& d) { d.state.states['Q'][1] = '2'; }, StrProtocolError,
         StrStateReadsFailing},
        {"refused", [](RelayDevice& d) { d.injectFault("CR", RelayFault::refuse('2', -1)); }, StrRefusalFirst + 1,
         StrStateReadsRefused},
        // Last: its replies come after the polls gave up on them, as the relay hears
        // another frame (it answers in order: a reply late by a fixed time would hold up the
        // replies behind it as long).
        {"late", [](RelayDevice& d) { d.injectFault("CR", RelayFault::givenUp(-1)); }, StrMonitorNoAnswer,
         StrStateReadsFailing},
    };
    DiagramView& v = child().View();
    QAction* monitor = app->frame()->action(cmd::DeviceMonitor);
    const auto paneShows = [&](int text) {
        return app->frame()->paneText(2).endsWith(QString::fromStdString(app->strings().text(text)));
    };
    for (const StateReadFailure& k : failures) {
        SCOPED_TRACE(k.name);
        relay.with([&](RelayDevice& d) {
            d.clearFaults();
            d.state.states['Q'] = std::string(8, '0');
            k.fault(d);
            d.clearRecording();
        });
        messages.shown.clear();
        messages.answers = {platform::MessageAnswer::No};   // no "read the program first"
        trigger(cmd::DeviceMonitor);
        ASSERT_TRUE(v.Modes().monitoring);
        // Every state poll begins with "MR" (one more came from monitor on).
        const auto polls = [&] {
            const std::vector<std::string> sent = relay.receivedCommands();
            return std::count(sent.begin(), sent.end(), "MR") - 1;
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return polls() >= 3; }, 20000));
        EXPECT_TRUE(v.Modes().monitoring);
        EXPECT_EQ(texts(), (std::vector<int>{StrReadFirst, k.text}));
        EXPECT_TRUE(paneShows(k.status));
        ASSERT_TRUE(monitor->isEnabled());

        // The user chooses Relay > Monitor while a poll waits on the relay's state read.
        const std::size_t before = relay.receivedCommands().size();
        std::atomic<bool> chosen{false};
        // In the window's own time from the choice: what its thread waited for a processor
        // on a busy machine left out; its time asleep, on the relay or anything else, counts.
        relaytest::ThreadOwnTime took(relaytest::threadId());
        std::thread user([&] {
            for (int wait = 0; wait < 5000; ++wait) {
                const std::vector<std::string> sent = relay.receivedCommands();
                if (std::find(sent.begin() + static_cast<std::ptrdiff_t>(std::min(before, sent.size())), sent.end(), "CR")
                    != sent.end())
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            took.start();
            QMetaObject::invokeMethod(monitor, [monitor] { monitor->trigger(); }, Qt::QueuedConnection);
            chosen = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return chosen && !v.Modes().monitoring; }, 10000));
        const long long ended = took.elapsed();
        user.join();
        std::printf("[ figure ] %s: monitoring ended %lld ms after Relay > Monitor (the window's own time; %lld ms "
                    "more waiting for a processor; goal: at most 2000)\n",
                    k.name, ended, took.queued());
        EXPECT_LT(ended, 2000) << "ending monitoring waited";
        EXPECT_FALSE(v.Modes().monitoring);
        EXPECT_FALSE(relay.state().running);
        EXPECT_TRUE(paneShows(StrStateEdit));
        EXPECT_EQ(texts(), (std::vector<int>{StrReadFirst, k.text}));
        for (const auto& m : messages.shown)
            EXPECT_EQ(app->strings().text(m.textId).find("try again"), std::string::npos) << m.textId;
    }
}

namespace {

// A relay whose clock was never set: its clock reply carries month 00 and day 00.
class UnsetRelayClock : public TransferMenu {
protected:
    void SetUp() override
    {
        relay.with([](relaytest::RelayDevice& d) { d.state.clock = relaytest::RelayClock{'0', 0, 0, 0, 0, 0, 0, 0}; });
        TransferMenu::SetUp();
    }
    // Lets the online poll run for a while; the clock is read on every tick.
    void poll(int ms)
    {
        const std::size_t before = relay.receivedCommands().size();
        QTest::qWait(ms);
        EXPECT_GT(relay.receivedCommands().size(), before) << "the polls ran";
    }
};

} // namespace

TEST_F(UnsetRelayClock, ConnectWriteReadAndMonitorRaiseNoBoxFromThePolls)
{
    DiagramView& v = child().View();
    messages.shown.clear();
    poll(1500);
    EXPECT_EQ(texts(), std::vector<int>{});
    // The status bar says the link stands and the relay's clock is not known.
    EXPECT_EQ(app->frame()->paneText(3).trimmed(),
              QString::fromStdString(app->strings().text(StrOnlineClockUnknown)).trimmed());

    runTransfer(cmd::DeviceWrite);
    poll(1000);
    EXPECT_EQ(texts(), (std::vector<int>{StrConfirmWrite}));

    child().Document().m_bModified = false;   // no save question before the read
    runTransfer(cmd::DeviceRead);
    poll(1000);
    EXPECT_EQ(texts(), std::vector<int>{});
    EXPECT_EQ(ProgramText(child().Document()), written);

    messages.shown.clear();
    messages.answers = {platform::MessageAnswer::No};   // no "read the program first"
    trigger(cmd::DeviceMonitor);
    ASSERT_TRUE(v.Modes().monitoring);
    poll(2500);   // the polls begin a second after monitoring
    EXPECT_TRUE(v.Modes().monitoring);
    EXPECT_EQ(texts(), (std::vector<int>{StrReadFirst}));
}

namespace {

// How a relay lets monitoring down, what is said of it once and shown in the status
// pane while it lasts, and the read that waits on the relay when the user acts.
struct MonitoredRelay {
    const char* name;
    std::function<void(relaytest::RelayDevice&)> fault;
    int said;
    int status;
    const char* waitingRead;
    // The longest the relay may still owe a reply when it hears the Stop: it answers in
    // order, so the Stop's answer comes behind that one.
    std::chrono::milliseconds owes{0};
};

// When the relay received the last frame of `command`.
std::chrono::steady_clock::time_point lastReceived(relaytest::VirtualRelay& relay, const std::string& command)
{
    const std::vector<std::string> sent = relay.receivedCommands();
    const std::vector<std::chrono::steady_clock::time_point> at = relay.receivedTimes();
    for (std::size_t i = std::min(sent.size(), at.size()); i-- > 0;)
        if (sent[i] == command) return at[i];
    return {};
}

} // namespace

// Whatever the relay does while it is monitored, the window does not wait on it: a menu
// opens at once and Relay > Monitor, chosen while a read waits on the relay, sends its
// Stop at once and ends monitoring within a second of the relay's answer (a relay that
// still owes a late reply sends that one first). A state reply that comes after its
// read's three tries (1.9 to 2.2 s late) is not taken for a later read's: the state polls
// fail and say so; value reads left unanswered and preset reads refused (a program
// password, code 3) are said once and the states go on being shown.
TEST_F(TransferMenu, MonitoringNeverHoldsTheWindowWhateverTheRelayDoes)
{
    using relaytest::RelayDevice;
    using relaytest::RelayFault;
    const MonitoredRelay relays[] = {
        // Later than a read's three tries of 600 ms: a reply during them would answer it
        // (a retry is the same request).
        {"state replies 1.9 to 2.2 s late",
         [](RelayDevice& d) {
             for (int round = 0; round < 100; ++round)
                 for (int tenths : {19, 20, 21, 22}) d.injectFault("CR", RelayFault::late(relaylink::Millis{100 * tenths}, 1));
         },
         StrMonitorNoAnswer, StrStateReadsFailing, "CR", std::chrono::milliseconds{2200}},
        {"value reads unanswered", [](RelayDevice& d) { d.injectFault("BR", RelayFault::silence(-1)); },
         StrValueReadsFailFirst + 1, StrValueReadsFailing, "BR"},
        {"presets refused", [](RelayDevice& d) { d.injectFault("DR", RelayFault::refuse('3', -1)); },
         StrPresetReadsFailFirst, StrPresetReadsFailing, "CR"},
    };
    DiagramView& v = child().View();
    QAction* monitor = app->frame()->action(cmd::DeviceMonitor);
    QMenu* help = app->frame()->menuBar()->actions().back()->menu();
    ASSERT_NE(help, nullptr);
    // The Stop's time is held in the window's and the relay's own time: the window's and the relay's waits for a processor
    // on a busy machine left out, their time asleep (on the line, a timer) counted.
    relaytest::ChainOwnClock own{{relay.threadId()}};
    for (const MonitoredRelay& r : relays) {
        SCOPED_TRACE(r.name);
        relay.with([&](RelayDevice& d) {
            d.clearFaults();
            r.fault(d);
        });
        messages.shown.clear();
        messages.answers = {platform::MessageAnswer::No};   // no "read the program first"
        trigger(cmd::DeviceMonitor);
        ASSERT_TRUE(v.Modes().monitoring);
        EXPECT_TRUE(QTest::qWaitFor([&] { return messages.shown.size() >= 2; }, 20000));
        EXPECT_EQ(texts(), (std::vector<int>{StrReadFirst, r.said}));
        EXPECT_TRUE(paneShows(r.status));
        EXPECT_TRUE(v.Modes().monitoring);

        // A menu, while a read waits on the relay.
        const Took menuTook = actWhileAReadWaits(r.waitingRead, [&] {
            help->popup(app->frame()->mapToGlobal(QPoint(0, 0)));
            EXPECT_TRUE(QTest::qWaitFor([&] { return help->isVisible(); }, 10000));
        });
        std::printf("[ figure ] %s: a menu opened %lld ms (the window's own time; %lld ms more waiting for a "
                    "processor) after a read's frame (goal: at most 500)\n",
                    r.name, menuTook.own, menuTook.queued);
        EXPECT_LT(menuTook.own, 500) << "the menu waited on the relay";
        help->hide();

        // Relay > Monitor, while a read waits on the relay: the Stop is the next frame the
        // relay hears (no try of the waiting read goes before it, bar one already on its
        // way), once that read has no reply on its way (the relay takes one frame at a
        // time), and its answer comes behind a late reply the relay still owes.
        std::chrono::steady_clock::time_point triggered;
        std::size_t heardBefore = 0;
        const Took offTook = actWhileAReadWaits(r.waitingRead, [&] {
            heardBefore = relay.receivedCommands().size();
            triggered = std::chrono::steady_clock::now();
            monitor->trigger();
            EXPECT_TRUE(QTest::qWaitFor([&] { return !v.Modes().monitoring; }, 15000));
        });
        const std::vector<std::string> heard = relay.receivedCommands();
        heardBefore = std::min(heardBefore, heard.size());
        const auto stop = std::find(heard.begin() + static_cast<std::ptrdiff_t>(heardBefore), heard.end(), std::string("ST"));
        ASSERT_NE(stop, heard.end()) << "no Stop";
        const std::vector<std::string> ahead(heard.begin() + static_cast<std::ptrdiff_t>(heardBefore), stop);
        const long long stopOwn = own.ownMs(triggered, lastReceived(relay, "ST"));
        std::printf("[ figure ] %s: the Stop went %lld ms after Relay > Monitor (%lld in the window's and the relay's own time; goal: "
                    "under the reply still owed and 300), behind %zu frames; monitoring ended %lld ms after the read's frame (the window's own "
                    "time; %lld ms more waiting for a processor; goal: at most %lld)\n",
                    r.name,
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::milliseconds>(lastReceived(relay, "ST") - triggered).count()),
                    stopOwn, ahead.size(), offTook.own, offTook.queued,
                    static_cast<long long>((r.owes + std::chrono::seconds(1)).count()));
        EXPECT_LT(stopOwn, (r.owes + std::chrono::milliseconds(300)).count()) << "the Stop waited";
        EXPECT_LE(ahead.size(), 1u) << "the Stop waited behind other frames";
        for (const std::string& c : ahead) EXPECT_EQ(c, r.waitingRead) << "the Stop waited behind another read";
        EXPECT_LT(offTook.own, (r.owes + std::chrono::seconds(1)).count()) << "ending monitoring waited";
        EXPECT_FALSE(relay.state().running);
        EXPECT_TRUE(paneShows(StrStateEdit));
        EXPECT_EQ(texts(), (std::vector<int>{StrReadFirst, r.said})) << "said once";
        relay.with([](RelayDevice& d) { d.state.running = false; });
    }
}

// A link lost while the state polls fail (a pulled cable: the relay falls silent, or the
// device closes) is noticed at the next poll and said once.
TEST_F(TransferMenu, ALinkLostWhileTheStatePollsFailIsNoticedAtTheNextPollAndSaidOnce)
{
    using relaytest::RelayDevice;
    using relaytest::RelayFault;
    DiagramView& v = child().View();
    // Last: a closed device does not come back.
    for (bool deviceCloses : {false, true}) {
        SCOPED_TRACE(deviceCloses ? "the device closes" : "the relay falls silent");
        relay.with([](RelayDevice& d) { d.clearFaults(); });
        if (!v.Modes().connected) {
            ConnectThroughPortDialog();
            ASSERT_TRUE(v.Modes().connected);
        }
        relay.with([](RelayDevice& d) {
            d.state.running = false;
            d.injectFault("CR", RelayFault::refuse('2', -1));
        });
        messages.shown.clear();
        messages.answers = {platform::MessageAnswer::No};
        trigger(cmd::DeviceMonitor);
        ASSERT_TRUE(v.Modes().monitoring);
        ASSERT_TRUE(QTest::qWaitFor([&] { return messages.shown.size() >= 2; }, 20000));
        QTest::qWait(1500);   // a run of failed polls
        messages.shown.clear();
        const auto pulled = std::chrono::steady_clock::now();
        if (deviceCloses) relay.hangUp();
        else relay.with([](RelayDevice& d) { d.injectFault("", RelayFault::silence(-1)); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return !v.Modes().connected && !messages.shown.empty(); }, 30000));
        const auto took = std::chrono::steady_clock::now() - pulled;
        // Silent: a poll's first read, then the station number asked for three times.
        EXPECT_LT(took, deviceCloses ? std::chrono::seconds(2) : 3 * relaylink::LateReplyLimit + std::chrono::seconds(3))
            << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
        EXPECT_FALSE(v.Modes().monitoring);
        QTest::qWait(500);
        EXPECT_EQ(texts(), (std::vector<int>{StrNoAnswer}));
    }
}

// The device goes away during Relay > Read, as the block records are read: one box says
// that the relay does not answer and that the program was not read.
TEST_F(TransferMenu, TheDeviceGoingAwayDuringReadIsSaidInOneBox)
{
    runTransfer(cmd::DeviceWrite);
    relay.injectFault("DR", relaytest::RelayFault::hangUp());
    child().Document().m_bModified = false;
    runTransfer(cmd::DeviceRead);
    EXPECT_FALSE(child().View().Modes().connected);
    EXPECT_EQ(boxes(), (std::vector<std::vector<int>>{{StrNoAnswer, StrNothingRead}}));
    EXPECT_EQ(ProgramText(child().Document()), written);
}

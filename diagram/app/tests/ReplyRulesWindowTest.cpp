// The rules every exchange keeps on the line, seen where their faults showed: through
// Dorvik's main window, connected to the virtual relay with an empty diagram (so that the
// state polls make most of the traffic while monitoring). One lost state reply costs the
// states one try and nothing more; a relay whose every reply comes late costs each state
// read about its reply time once it has shown it; a poll's read refused late while the
// user's Stop or Run waits for its own answer is nobody's, so the command goes out once;
// and a command that changes the relay (Stop, a forced marker, the clock set) ends the
// reads asked before it: what the window reads after it is never one of their replies.
// After a poll's lost "MR" and such a command, the user's "MR" goes out at once; a relay
// late once and then silent is said within 14 s. The figures are printed.
#include "RealisticDiagramOnRelay.h"

#include "diagram/app/MainWindow.h"
#include "diagram/app/MonitorCommands.h"
#include "diagram/app/RelayCommands.h"
#include "diagram/app/SimulationController.h"
#include "diagram/link/DeviceDialogs.h"
#include "diagram/link/LinkTexts.h"
#include "diagram/link/Monitoring.h"
#include "diagram/model/Commands.h"
#include "diagram/model/StringIds.h"
#include "diagram/view/DiagramWindow.h"
#include "tests/support/DorvikRelay.h"
#include "tests/support/RunQueueWait.h"
#include "tests/support/VirtualRelay.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

using namespace dorvik;
using relaytest::RelayDevice;
using relaytest::RelayFault;
using namespace std::chrono_literals;

namespace {

// The state rows every model's poll reads.
constexpr std::string_view PolledKinds = "IQMNHXY";

int rowOf(char kind)
{
    switch (kind) {
    case 'I': return RowI;
    case 'Q': return RowQ;
    case 'M': return RowM;
    case 'N': return RowN;
    case 'H': return RowH;
    case 'X': return RowX;
    default: return RowY;
    }
}

// The relay's states of a kind in generation `gen`: every third item on, shifted by the
// generation, so that three generations in a row differ in every row (item 1 is on in
// generation 0 only).
std::string statePattern(char kind, int gen)
{
    std::string s(static_cast<std::size_t>(relaylink::stateReadItemCount(kind)), '0');
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((static_cast<int>(i) + gen) % 3 == 0) s[i] = '1';
    return s;
}

// One request as the relay got it: its frame (bytes 5 on) and when its first try came.
struct Request {
    std::string frame;
    std::chrono::steady_clock::time_point at;
};

class ReplyRulesWindow : public ShellFixture {
protected:
    relaytest::VirtualRelay relay;
    // The times the bounds hold are the window's and relay's own (their waits for a processor
    // on a busy machine left out; their time asleep, on the line or a timer, counted); the
    // figures print the clock's time beside.
    relaytest::ChainOwnClock own{{relay.threadId()}};
    DiagramWindow* child = nullptr;
    int gen = 0;

    void SetUp() override
    {
        ShellFixture::SetUp();
        relay.with([](RelayDevice& d) { relaytest::makeDiagramRelay(d.state, 0, 0x10); });
        setGeneration(0);
        StartWithCom1(relay.devicePath());
        if (HasFatalFailure()) return;
        child = app->frame()->Children().front();
        ConnectThroughPortDialog();
        ASSERT_TRUE(child->Modes().connected);
        // The diagram is monitored as it is: no "read the program first?".
        monitor().uploadAvailable = false;
        messages.shown.clear();
    }
    DiagramMonitor& monitor() { return app->frame()->relay().monitorOf(*child).Monitor(); }
    std::vector<int> texts() const
    {
        std::vector<int> out;
        for (const auto& m : messages.shown) out.push_back(m.textId);
        return out;
    }
    bool paneShows(int text)
    {
        return app->frame()->paneText(2).endsWith(QString::fromStdString(app->strings().text(text)));
    }
    void setGeneration(int g)
    {
        gen = g;
        relay.with([g](RelayDevice& d) {
            for (char kind : PolledKinds) d.state.states[kind] = statePattern(kind, g);
        });
    }
    // The window shows the relay's states of generation `g` in every row.
    bool statesShown(int g)
    {
        const auto& rows = monitor().Rows();
        return std::all_of(PolledKinds.begin(), PolledKinds.end(), [&](char kind) {
            return rows[static_cast<std::size_t>(rowOf(kind))] == statePattern(kind, g);
        });
    }
    // Monitor on, and the states of the relay shown.
    void startMonitoring()
    {
        trigger(cmd::DeviceMonitor);
        ASSERT_TRUE(child->Modes().monitoring);
        ASSERT_TRUE(QTest::qWaitFor([&] { return statesShown(gen); }, 10000)) << "the states are not shown";
    }
    // The relay's states change, and the window shows them within `ms`.
    bool statesFollow(int ms)
    {
        setGeneration(gen + 1);
        return QTest::qWaitFor([&] { return statesShown(gen); }, ms);
    }
    // Waits until a frame that starts with `letters` came to the relay.
    bool untilSent(const std::string& letters, int ms) { return untilRelayGets(relay, letters, ms); }
    // The commands (letters) the relay got from frame `from` on.
    std::vector<std::string> sentSince(std::size_t from)
    {
        const std::vector<std::string> c = relay.receivedCommands();
        return {c.begin() + static_cast<std::ptrdiff_t>(std::min(from, c.size())), c.end()};
    }
    // The requests the relay got, a request's tries (the same frame again and again) taken
    // as one.
    std::vector<Request> requests()
    {
        const std::vector<relaylink::Bytes> frames = relay.receivedFrames();
        const std::vector<std::chrono::steady_clock::time_point> times = relay.receivedTimes();
        std::vector<Request> out;
        for (std::size_t i = 0; i < frames.size() && i < times.size(); ++i) {
            if (frames[i].size() < 10) continue;
            std::string f(frames[i].begin() + 5, frames[i].end() - 3);
            if (!out.empty() && out.back().frame == f) continue;
            out.push_back({std::move(f), times[i]});
        }
        return out;
    }
    CDeviceClockDlg* clockDialog()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<CDeviceClockDlg*>(w); d && d->isVisible()) return d;
        return nullptr;
    }
};

bool isStateRead(const std::string& frame) { return frame.starts_with("CR"); }

// Monitoring, the relay's states changing each time the window has shown them: one state
// reply lost (its retry answered) costs the states that one try. The states shown follow
// the relay's without a gap of more than 1.8 s.
TEST_F(ReplyRulesWindow, OneLostStateReplyCostsTheStatesOneTry)
{
    startMonitoring();
    std::vector<std::chrono::steady_clock::time_point> shownAt{std::chrono::steady_clock::now()};
    const auto follow = [&](int times) {
        for (int i = 0; i < times; ++i) {
            ASSERT_TRUE(statesFollow(10000)) << "the states shown do not follow";
            shownAt.push_back(std::chrono::steady_clock::now());
        }
    };
    follow(2);
    relay.clearRecording();
    relay.injectFault("CRM", RelayFault::silence(1));
    follow(4);
    const std::vector<relaylink::Bytes> frames = relay.receivedFrames();
    const auto lost = std::adjacent_find(frames.begin(), frames.end(), [](const relaylink::Bytes& a, const relaylink::Bytes& b) {
        return a == b && std::string(a.begin() + 5, a.end()).starts_with("CRM");
    });
    ASSERT_NE(lost, frames.end()) << "no state reply was lost";
    long long longest = 0, longestWall = 0;
    for (std::size_t i = 1; i < shownAt.size(); ++i) {
        longest = std::max(longest, own.ownMs(shownAt[i - 1], shownAt[i]));
        longestWall = std::max(longestWall, static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                                       shownAt[i] - shownAt[i - 1])
                                                                       .count()));
    }
    std::printf("[ figure ] one state reply lost: the longest gap between the states shown %lld ms (%lld in the "
                "window's and relay's own time; goal: at most 1800)\n",
                longestWall, longest);
    EXPECT_LE(longest, 1800) << "the states stopped longer than the lost try";
    EXPECT_TRUE(child->Modes().monitoring);
    EXPECT_EQ(texts(), std::vector<int>{});
}

// Every reply of the relay late by a delay D while it is monitored: once the relay has
// shown it (the late replies of a state read's tries have come), a state read of monitoring
// costs at most D + 0.3 s, the time from its first try to the next read of the poll: no
// extra try, and the next read is not held. The link stands meanwhile.
class EveryReplyLate : public ReplyRulesWindow, public ::testing::WithParamInterface<int> {};

TEST_P(EveryReplyLate, AStateReadCostsTheReplyTimeOnceTheRelayHasShownIt)
{
    const auto delay = std::chrono::milliseconds{GetParam()};
    startMonitoring();
    relay.clearRecording();
    // The state reads are late first, so that the relay shows it by one of them; then
    // every reply.
    relay.injectFault("CR", RelayFault::late(delay, -1));
    ASSERT_TRUE(untilSent("CR", 5000));
    const auto firstLate = [&] {
        const std::vector<Request> r = requests();
        return std::find_if(r.begin(), r.end(), [](const Request& q) { return isStateRead(q.frame); })->at;
    }();
    // The late replies of the first read's three tries have come to the window by then (the
    // order may give each to an earlier try: only the last shows the relay's time for sure).
    const auto shown = firstLate + delay + (relaylink::DorvikMaxTries - 1) * relaylink::DorvikReadTotal + 100ms;
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::chrono::steady_clock::now() >= shown; },
                                static_cast<int>((delay + relaylink::DorvikMaxTries * relaylink::DorvikReadTotal + 1s) / 1ms)));
    relay.injectFault("", RelayFault::late(delay, -1));
    // The cost of each state read begun after it that the poll followed with another read.
    const auto costs = [&] {
        const std::vector<Request> r = requests();
        std::vector<std::chrono::milliseconds> out;
        for (std::size_t i = 0; i + 1 < r.size(); ++i)
            if (r[i].at >= shown && isStateRead(r[i].frame) && (isStateRead(r[i + 1].frame) || r[i + 1].frame == "BRP01"))
                out.push_back(std::chrono::milliseconds(own.ownMs(r[i].at, r[i + 1].at)));
        return out;
    };
    constexpr std::size_t Reads = 4;
    const int limit = static_cast<int>((delay * 3 + Reads * (delay + 700ms) + 10s) / 1ms);
    // The link stands meanwhile: the relay is there, only late.
    const bool enough = QTest::qWaitFor([&] { return costs().size() >= Reads || !child->Modes().connected; }, limit);
    ASSERT_TRUE(child->Modes().connected) << "the link was given up before the relay could show how late it answers";
    ASSERT_TRUE(enough) << "too few state reads";
    const std::vector<std::chrono::milliseconds> c = costs();
    const auto longest = *std::max_element(c.begin(), c.begin() + Reads);
    std::printf("[ figure ] every reply %lld ms late: a state read costs at most %lld ms (the window's and the relay's own time)\n",
                static_cast<long long>(delay.count()), static_cast<long long>(longest.count()));
    for (std::size_t i = 0; i < Reads; ++i) EXPECT_LE(c[i], delay + 300ms) << "state read " << i;
    EXPECT_TRUE(child->Modes().monitoring);
    EXPECT_TRUE(child->Modes().connected);
}

INSTANTIATE_TEST_SUITE_P(Delays, EveryReplyLate, ::testing::Values(700, 1500, 2500),
                         [](const ::testing::TestParamInfo<int>& i) { return "ms" + std::to_string(i.param); });

// A read of a poll refused 0.7 s late while the user's command waits for its own answer,
// 0.5 s late: the refusal may be either's, so it is nobody's. The command is sent once,
// the relay takes it, and nothing is said.
struct RefusalRow {
    const char* name;
    int command;
    const char* letters;    // the command's frame
    bool monitoring;        // chosen while monitoring (else the relay stands still)
    const char* pollRead;   // the poll's read that the relay refuses late
};

void PrintTo(const RefusalRow& r, std::ostream* os) { *os << r.name; }

class ALateRefusal : public ReplyRulesWindow, public ::testing::WithParamInterface<RefusalRow> {};

TEST_P(ALateRefusal, IsNobodysAndTheUsersCommandGoesOutOnce)
{
    const RefusalRow& r = GetParam();
    if (r.monitoring) startMonitoring();
    relay.with([&](RelayDevice& d) {
        d.injectFault(r.pollRead, RelayFault::refuseLate('4', 700ms));
        d.injectFault(r.letters, RelayFault::late(500ms));
    });
    ASSERT_TRUE(untilSent(r.pollRead, 10000));
    const std::size_t from = relay.receivedCommands().size();
    // The user's command goes out while the read's refusal is still to come.
    QTest::qWait(300);
    trigger(r.command);
    QTest::qWait(1000);   // anything still to be said
    const std::vector<std::string> sent = sentSince(from);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), r.letters), 1) << r.letters << " was sent again";
    EXPECT_EQ(relay.state().running, !r.monitoring);
    EXPECT_EQ(child->Modes().monitoring, !r.monitoring);
    EXPECT_TRUE(paneShows(r.monitoring ? StrStateEdit : StrStateRunning));
    EXPECT_EQ(texts(), std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(StopAndRun, ALateRefusal,
                         ::testing::Values(RefusalRow{"StopWhileMonitoring", cmd::DeviceStop, "ST", true, "BRG"},
                                           RefusalRow{"RunWhileTheClockIsRead", cmd::DeviceRun, "RU", false, "BRR"}),
                         [](const ::testing::TestParamInfo<RefusalRow>& i) { return std::string(i.param.name); });

// The user's Stop while a poll's "MR" waits on a relay that has shown its "MR" replies
// come 1 s late; then what the window does that reads the relay's run state. The poll's
// reply, asked before the relay stopped, is never taken for a later read: the window
// knows the relay stopped (Read reads the program, Write asks to write it) and never shows
// it running unless the user starts it (Run, which starts monitoring).
enum class AfterStop { Read, Write, Run };

struct AfterStopRow {
    const char* name;
    AfterStop after;
};

void PrintTo(const AfterStopRow& r, std::ostream* os) { *os << r.name; }

class StopDuringALateModelRead : public ReplyRulesWindow, public ::testing::WithParamInterface<AfterStopRow> {};

TEST_P(StopDuringALateModelRead, TheRunStateReadAfterItIsTheStoppedRelays)
{
    const AfterStopRow& r = GetParam();
    startMonitoring();
    relay.injectFault("MR", RelayFault::late(1000ms, -1));
    // The relay has shown it: the states follow again, the polls' "MR" answered late.
    ASSERT_TRUE(statesFollow(15000)) << "the states shown do not follow";
    ASSERT_TRUE(untilSent("MR", 5000));
    QTest::qWait(200);
    trigger(cmd::DeviceStop);
    ASSERT_FALSE(child->Modes().monitoring);
    ASSERT_FALSE(relay.state().running);
    EXPECT_TRUE(paneShows(StrStateEdit));
    messages.shown.clear();
    const std::size_t from = relay.receivedCommands().size();
    switch (r.after) {
    case AfterStop::Read:
        trigger(cmd::DeviceRead);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !child->Modes().uploading; }, 20000));
        break;
    case AfterStop::Write:
        messages.answers = {platform::MessageAnswer::No};
        trigger(cmd::DeviceWrite);
        EXPECT_EQ(texts(), std::vector<int>{StrConfirmWrite}) << "the write was not offered";
        break;
    case AfterStop::Run: trigger(cmd::DeviceRun); break;
    }
    QTest::qWait(1500);   // the late replies still owed have come
    const bool started = r.after == AfterStop::Run;
    const std::vector<std::string> sent = sentSince(from);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "RU"), started ? 1 : 0);
    EXPECT_EQ(relay.state().running, started);
    EXPECT_EQ(child->Modes().monitoring, started) << "the window shows the relay running";
    EXPECT_TRUE(paneShows(started ? StrStateRunning : StrStateEdit));
    if (r.after != AfterStop::Write) {
        EXPECT_EQ(texts(), std::vector<int>{});
    }
}

INSTANTIATE_TEST_SUITE_P(ThenReadWriteOrRun, StopDuringALateModelRead,
                         ::testing::Values(AfterStopRow{"Read", AfterStop::Read}, AfterStopRow{"Write", AfterStop::Write},
                                           AfterStopRow{"Run", AfterStop::Run}),
                         [](const ::testing::TestParamInfo<AfterStopRow>& i) { return std::string(i.param.name); });

// A marker forced on the I/O panel while the markers' state read waits on a relay that has
// shown its replies to it come 1 s late: the reply of that read, asked before the marker changed,
// is never shown after it. Every poll after the force shows the relay's states with the
// marker on.
TEST_F(ReplyRulesWindow, AForcedMarkerEndsTheStateReadsAskedBeforeIt)
{
    startMonitoring();
    relay.injectFault("CRM", RelayFault::late(1000ms, -1));
    ASSERT_TRUE(statesFollow(15000)) << "the states shown do not follow";
    ASSERT_EQ(relay.state().states.at('M')[0], '0');
    SimulationController* sim = SimulationController::Find(*child);
    ASSERT_TRUE(sim && sim->IoPanel());
    ASSERT_TRUE(untilSent("CRM", 5000));
    QTest::qWait(200);
    QTest::mouseClick(sim->IoPanel()->MarkerButton(1), Qt::LeftButton);
    ASSERT_EQ(relay.state().states.at('M')[0], '1') << "the marker was not forced";
    // The relay's states change with it: the marker stays on.
    setGeneration(gen + 1);
    relay.with([](RelayDevice& d) { d.state.states['M'][0] = '1'; });
    std::string markers = statePattern('M', gen);
    markers[0] = '1';
    std::vector<std::string> wrong;
    const bool followed = QTest::qWaitFor([&] {
        const auto& rows = monitor().Rows();
        const bool othersNew = rows[RowI] == statePattern('I', gen);
        if (othersNew && rows[RowM] != markers) wrong.push_back(rows[RowM]);
        return othersNew && rows[RowM] == markers;
    }, 15000);
    EXPECT_TRUE(followed) << "the states shown do not follow";
    EXPECT_TRUE(wrong.empty()) << "the markers shown after the force: " << wrong.front();
    EXPECT_TRUE(child->Modes().monitoring);
    EXPECT_EQ(texts(), std::vector<int>{});
}

// The relay's clock set in the clock dialog while the online poll's clock read waits on
// a relay that has shown its clock replies come 1 s late; then the dialog opened again:
// it reads the clock as set, never the reply of the read asked before the set, and so
// does the online poll once it has read it.
TEST_F(ReplyRulesWindow, AClockSetEndsTheClockReadsAskedBeforeIt)
{
    const auto setClock = [&](int hour, int minute) {
        relay.with([&](RelayDevice& d) {
            d.state.clock.hour = hour;
            d.state.clock.minute = minute;
        });
    };
    const auto clockShown = [&](int hour, int minute) {
        return monitor().HasRelayClock() && monitor().RelayClock().hour == hour && monitor().RelayClock().minute == minute;
    };
    setClock(8, 10);
    trigger(cmd::DeviceClock);
    CDeviceClockDlg* dlg = clockDialog();
    ASSERT_NE(dlg, nullptr);
    relay.injectFault("BRR", RelayFault::late(1000ms, -1));
    setClock(9, 17);
    // The relay has shown it: the online poll follows its clock, answered late.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clockShown(9, 17); }, 15000)) << "the clock shown does not follow";
    ASSERT_TRUE(untilSent("BRR", 5000));
    QTest::qWait(200);
    for (const auto& [f, typed] : {std::pair{ClockEditField::Hour, "21"}, std::pair{ClockEditField::Minute, "42"}}) {
        dlg->field(f)->selectAll();
        QTest::keyClicks(dlg->field(f), typed);
    }
    dlg->OnOK();
    ASSERT_EQ(relay.state().clock.hour, 21) << "the clock was not set";
    ASSERT_EQ(relay.state().clock.minute, 42);
    trigger(cmd::DeviceClock);
    dlg = clockDialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->field(ClockEditField::Hour)->text().toInt(), 21) << "the dialog shows the clock before the set";
    EXPECT_EQ(dlg->field(ClockEditField::Minute)->text().toInt(), 42);
    bool set = false;
    bool before = false;
    // Watched for a while: the wait itself never ends early.
    [[maybe_unused]] const bool never = QTest::qWaitFor([&] {
        set = set || clockShown(21, 42);
        before = before || (set && clockShown(9, 17));
        return false;
    }, 3000);
    EXPECT_TRUE(set) << "the online poll does not show the clock as set";
    EXPECT_FALSE(before) << "the online poll showed the clock before the set after it";
    EXPECT_EQ(texts(), std::vector<int>{});
}

// A poll's "MR" whose reply is lost while the relay is monitored, and while it waits for
// it a command of the user's that changes the relay, then at once a command of theirs that
// reads "MR": the reply to the later frame ends what the poll's try was owed, so the
// user's read goes out at once (not once the lost reply could have come late).
enum class Change { Stop, StopThenRun, ForcedMarker, ClockSet };

struct ChangeRow {
    const char* name;
    Change change;
};

void PrintTo(const ChangeRow& r, std::ostream* os) { *os << r.name; }

class AfterALostPollModelRead : public ReplyRulesWindow, public ::testing::WithParamInterface<ChangeRow> {};

TEST_P(AfterALostPollModelRead, TheUsersModelReadGoesOutAtOnce)
{
    const ChangeRow& r = GetParam();
    startMonitoring();
    const std::size_t from = relay.receivedCommands().size();
    relay.injectFault("MR", RelayFault::silence(1));
    // The poll's "MR" waits for its lost reply.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const std::vector<std::string> sent = sentSince(from);
        return std::find(sent.begin(), sent.end(), "MR") != sent.end();
    }, 10000));
    // The user's command that reads "MR": Relay > Password, or Relay > Run after the Stop.
    int reads = cmd::DevicePassword;
    switch (r.change) {
    case Change::Stop: trigger(cmd::DeviceStop); break;
    case Change::StopThenRun:
        trigger(cmd::DeviceStop);
        reads = cmd::DeviceRun;
        break;
    case Change::ForcedMarker: {
        SimulationController* sim = SimulationController::Find(*child);
        ASSERT_TRUE(sim && sim->IoPanel());
        const char marker = relay.state().states.at('M')[0];
        QTest::mouseClick(sim->IoPanel()->MarkerButton(1), Qt::LeftButton);
        ASSERT_NE(relay.state().states.at('M')[0], marker) << "the marker was not forced";
        break;
    }
    case Change::ClockSet: {
        trigger(cmd::DeviceClock);
        CDeviceClockDlg* dlg = clockDialog();
        ASSERT_NE(dlg, nullptr);
        dlg->field(ClockEditField::Hour)->selectAll();
        QTest::keyClicks(dlg->field(ClockEditField::Hour), "21");
        dlg->OnOK();
        ASSERT_EQ(relay.state().clock.hour, 21) << "the clock was not set";
        break;
    }
    }
    ASSERT_EQ(child->Modes().monitoring, r.change == Change::ForcedMarker || r.change == Change::ClockSet);
    const std::size_t before = relay.receivedCommands().size();
    const auto asked = std::chrono::steady_clock::now();
    trigger(reads);
    const std::vector<std::string> sent = relay.receivedCommands();
    const std::vector<std::chrono::steady_clock::time_point> at = relay.receivedTimes();
    const auto read = std::find(sent.begin() + static_cast<std::ptrdiff_t>(before), sent.end(), "MR");
    ASSERT_NE(read, sent.end()) << "no \"MR\" read";
    const auto readAt = at.at(static_cast<std::size_t>(read - sent.begin()));
    const auto took = std::chrono::milliseconds(own.ownMs(asked, readAt));
    std::printf("[ figure ] %s: the user's \"MR\" went out %lld ms after the command (%lld in the window's and the relay's own time; "
                "goal: at most 1000)\n",
                r.name, static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(readAt - asked).count()),
                static_cast<long long>(took.count()));
    EXPECT_LE(took, 1000ms) << "the user's read waited for the lost reply";
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (qobject_cast<CSetPasswordDlg*>(w) || qobject_cast<CChangePasswordDlg*>(w))) w->close();
    EXPECT_TRUE(child->Modes().connected);
    EXPECT_EQ(texts(), std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(EachChange, AfterALostPollModelRead,
                         ::testing::Values(ChangeRow{"Stop", Change::Stop}, ChangeRow{"StopThenRun", Change::StopThenRun},
                                           ChangeRow{"ForcedMarker", Change::ForcedMarker},
                                           ChangeRow{"ClockSet", Change::ClockSet}),
                         [](const ::testing::TestParamInfo<ChangeRow>& i) { return std::string(i.param.name); });

// A relay that has answered at once answers one clock read of the online poll 1.5 s late
// (its first try's reply, during the last try), then falls silent: the lost link is said
// within 14 s of that read's first try. The read after it waits only while the late
// request's other tries may still be answered, each try then waits what the relay has
// shown, and so does the check that finds the relay gone.
TEST_F(ReplyRulesWindow, ARelayLateOnceThenSilentIsSaidWithinFourteenSeconds)
{
    QTest::qWait(1000);
    const std::size_t from = relay.receivedCommands().size();
    relay.with([](RelayDevice& d) {
        d.injectFault("BRR", RelayFault::late(1500ms, 1));
        d.injectFault("", RelayFault::silence(-1));
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.shown.empty(); }, 30000)) << "the lost link is not said";
    const auto said = std::chrono::steady_clock::now();
    const std::vector<std::string> sent = relay.receivedCommands();
    const auto late = std::find(sent.begin() + static_cast<std::ptrdiff_t>(from), sent.end(), "BR");
    ASSERT_NE(late, sent.end());
    const auto lateAt = relay.receivedTimes().at(static_cast<std::size_t>(late - sent.begin()));
    const auto took = std::chrono::milliseconds(own.ownMs(lateAt, said));
    std::printf("[ figure ] late once, then silent: said %lld ms after the late read's first try (%lld in the "
                "window's and relay's own time; goal: at most 14000), after %zu frames more\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(said - lateAt).count()),
                static_cast<long long>(took.count()), static_cast<std::size_t>(sent.end() - late) - 1);
    EXPECT_LE(took, 14000ms);
    EXPECT_EQ(texts(), std::vector<int>{StrNoAnswer});
    EXPECT_FALSE(child->Modes().connected);
}

} // namespace

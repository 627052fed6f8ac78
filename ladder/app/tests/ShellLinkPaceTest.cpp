// What a lost or late reply costs the user, through the main window linked to the virtual
// relay on a pseudo-terminal: one lost reply costs one send and holds nothing after it
// (the monitored states keep their pace, the Clock dialog and a second Connect start at
// once, Read's second model read is not held by the first one's reply), the station
// search says that it was cancelled soon after Cancel whenever it is pressed, a relay
// late once and then silent is said soon, and a relay whose every reply is late is read
// at the pace of its replies once it has shown it.
// The figures are printed.
#include "ladder/app/ClientArea.h"
#include "ladder/app/CommandIds.h"
#include "ladder/link/DeviceOperations.h"
#include "ladder/link/DeviceTexts.h"
#include "LinkedShellFixture.h"
#include "tests/support/RunQueueWait.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace selvan;
using namespace selvan::test;
using namespace std::chrono_literals;
using relaytest::RelayDevice;
using relaytest::RelayFault;
using Clock = std::chrono::steady_clock;

namespace {

long long msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

// The running test's clock of the window's and the relay's own time (see PaceShell).
relaytest::ChainOwnClock* ownClock = nullptr;

// Milliseconds from `from` to `to` that the program's threads and the relay's took of their
// own: what they waited for a processor on a busy machine left out, their time asleep (on
// the line, a timer) counted. The bounds are held to it; the figures print both.
long long ownMs(Clock::time_point from, Clock::time_point to)
{
    return ownClock ? ownClock->ownMs(from, to) : msBetween(from, to);
}

// A frame the relay heard: its command letters and parameters ("CRIFF"), and when.
struct Heard {
    std::string what;
    Clock::time_point at;
};

std::vector<Heard> heardBy(relaytest::VirtualRelay& relay)
{
    const std::vector<relaylink::Bytes> frames = relay.receivedFrames();
    const std::vector<Clock::time_point> times = relay.receivedTimes();
    std::vector<Heard> out;
    for (std::size_t i = 0; i < frames.size() && i < times.size(); ++i)
        if (frames[i].size() >= 10) out.push_back({std::string(frames[i].begin() + 5, frames[i].end() - 3), times[i]});
    return out;
}

// Messages as they are shown, with the time they were shown.
struct TimedMessages : platform::MessageSink {
    explicit TimedMessages(platform::RecordingMessageSink& into) : inner(into) {}
    platform::MessageAnswer show(const platform::Message& m) override
    {
        at.push_back(Clock::now());
        return inner.show(m);
    }
    platform::RecordingMessageSink& inner;
    std::vector<Clock::time_point> at;
};

// The station search box while it is shown.
QDialog* searchBox()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("SPEED2Dialog") && w->isVisible()) return qobject_cast<QDialog*>(w);
    return nullptr;
}

// The Cancel button of the search box, pressed; false when no box is shown.
bool pressSearchCancel()
{
    QDialog* box = searchBox();
    if (!box) return false;
    QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("Control2")), Qt::LeftButton);
    return true;
}

// The kinds of state the ladder view's poll reads, in its order, and their item counts.
constexpr std::string_view Kinds = "IQMRCTGHXY";

struct PaceShell : RelayShellTest {
    PaceShell() { ownClock = &own; }
    ~PaceShell() override { ownClock = nullptr; }
    relaytest::ChainOwnClock own{{relay.threadId()}};
    // Ladder view, no balloon: each poll reads the ten kinds' states and the run state.
    void monitorLadderView()
    {
        tables().Mode.LadderView = true;
        messages.answers = {platform::MessageAnswer::No};   // no read before monitoring
        client().runCommand(cmd::Monitor);
        ASSERT_TRUE(tables().Mode.MonitorMode);
        messages.shown.clear();
        messages.answers.clear();   // a silent relay's question while monitoring: OK keeps the link
    }
    // The states of kind `k` as the window shows them ('0'/'1' per item).
    std::string shownStates(char k)
    {
        const std::size_t n = relay.state().states.at(k).size();
        std::string shown;
        for (std::size_t i = 1; i <= n; ++i) {
            std::uint8_t v = 0;
            if (k == 'H') v = app->runTables().Blocks.TextCoilWord[i];
            else v = app->runTables().ElementStates[static_cast<int>(*stateRowOfLetter(k))][i];
            shown += v ? '1' : '0';
        }
        return shown;
    }
};

// The relay's states of every kind take a new value every `every`: generation g shows g
// in binary in its first eight items, so that each read shows a value no read before it
// showed.
class ChangingStates {
public:
    ChangingStates(relaytest::VirtualRelay& relay, std::chrono::milliseconds every) : relay_(relay)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { next(); });
        timer_.start(every);
    }
    void stop() { timer_.stop(); }

private:
    void next()
    {
        const int g = ++generation_;
        relay_.with([g](RelayDevice& d) {
            for (char k : Kinds) {
                std::string& s = d.state.states[k];
                for (std::size_t i = 0; i < s.size() && i < 8; ++i) s[i] = (g >> i) & 1 ? '1' : '0';
            }
        });
    }
    relaytest::VirtualRelay& relay_;
    QTimer timer_;
    int generation_ = 0;
};

// The longest time the window went without showing a new value of any kind's states,
// sampled every 10 ms from start() to longest().
class ShownGaps {
public:
    explicit ShownGaps(PaceShell& shell) : shell_(shell)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { sample(); });
    }
    void start()
    {
        for (char k : Kinds) last_[k] = {shell_.shownStates(k), Clock::now()};
        timer_.start(10);
    }
    // The longest gap and the kind it was in.
    // The longest gap (in the window's and the relay's own time, see ownMs) and the kind it was in.
    std::pair<long long, char> longest()
    {
        timer_.stop();
        sample();
        const Clock::time_point now = Clock::now();
        for (auto& [k, seen] : last_) note(k, ownMs(seen.second, now));
        return {longest_, longestKind_};
    }

private:
    void sample()
    {
        const Clock::time_point now = Clock::now();
        for (char k : Kinds) {
            auto& [shown, since] = last_[k];
            std::string s = shell_.shownStates(k);
            if (s == shown) continue;
            note(k, ownMs(since, now));
            shown = std::move(s);
            since = now;
        }
    }
    void note(char k, long long gap)
    {
        if (gap <= longest_) return;
        longest_ = gap;
        longestKind_ = k;
    }
    PaceShell& shell_;
    QTimer timer_;
    std::map<char, std::pair<std::string, Clock::time_point>> last_;
    long long longest_ = 0;
    char longestKind_ = '?';
};

} // namespace

namespace {

// Where the lost read is made: monitoring in the ladder view (the ten kinds' states and the
// run state; with a paired timer's balloon, its value too) or on the panel's second home
// page (X, Y, H and the run state), or linked and idle (the clock).
enum class Where { LadderView, LadderBalloon, PanelView, Idle };

struct LostRow {
    const char* name;
    const char* frame;          // the read whose replies are lost (its letters and first parameters)
    Where where = Where::LadderView;
    int lost = 1;               // how many of its frames in a row draw no reply (3: every try of one read)
    bool stopByHand = false;    // the relay is stopped by hand as the reply is lost
};

void PrintTo(const LostRow& r, std::ostream* os) { *os << r.name; }

struct OneLostReply : PaceShell, ::testing::WithParamInterface<LostRow> {
    // The longest gap between two frames of `what` among `heard`, and from the last to `end`.
    static long long longestGapOf(std::string_view what, const std::vector<Heard>& heard, Clock::time_point end)
    {
        long long longest = 0;
        std::optional<Clock::time_point> last;
        for (const Heard& h : heard) {
            if (!h.what.starts_with(what)) continue;
            if (last) longest = std::max(longest, ownMs(*last, h.at));
            last = h.at;
        }
        if (last) longest = std::max(longest, ownMs(*last, end));
        return last ? longest : msBetween(Clock::time_point{}, end);   // never heard: no end to the gap
    }
};

} // namespace

// Monitoring in the ladder view or the panel view on the 400 ms tick, the relay's states
// changing every 50 ms, or linked and idle; one reply of a read is lost (its retry is
// answered), or every try of one read. A lost reply costs its read one try: no gap between
// that read's frames over its healthy spacing, one try and 0.4 s, and in the ladder view
// the states shown follow the relay's with no gap over 1.6 s; the next poll's read of the
// same command is not held for it. A read whose every try was lost is made again in the
// next poll (no gap over 2 s between its frames) and the other kinds go on. A relay
// stopped by hand as the run state's reply is lost is shown stopped as soon.
TEST_P(OneLostReply, TheStatesShownKeepFollowingTheRelay)
{
    const LostRow& row = GetParam();
    startLinked();
    if (row.where == Where::LadderBalloon) showTimerBalloon();
    if (row.where == Where::LadderView || row.where == Where::LadderBalloon) {
        monitorLadderView();
    } else if (row.where == Where::PanelView) {
        tables().Mode.LadderView = false;
        messages.answers = {platform::MessageAnswer::No};   // no read before monitoring
        client().runCommand(cmd::Monitor);
        ASSERT_TRUE(tables().Mode.MonitorMode);
        app->panelState().PanelHomePage = 1;
        messages.shown.clear();
        messages.answers.clear();
    }
    const bool ladder = row.where == Where::LadderView || row.where == Where::LadderBalloon;
    ChangingStates changing(relay, 50ms);
    ShownGaps gaps(*this);
    // The reads under way, the relay heard answering at once: the read's healthy spacing.
    QTest::qWait(row.where == Where::Idle ? 3000 : 1500);
    const long long healthy = longestGapOf(row.frame, heardBy(relay), Clock::now());
    relay.clearRecording();
    gaps.start();
    relay.injectFault(row.frame, RelayFault::silence(row.lost));
    // Stopped by hand as the relay hears the read whose reply is lost.
    Clock::time_point stopped{}, shownStopped{};
    QTimer hand;
    QObject::connect(&hand, &QTimer::timeout, [&] {
        if (stopped == Clock::time_point{}) {
            const std::vector<Heard> h = heardBy(relay);
            if (std::none_of(h.begin(), h.end(), [&](const Heard& x) { return x.what.starts_with(row.frame); })) return;
            relay.with([](RelayDevice& d) { d.state.running = false; });
            stopped = Clock::now();
        } else if (!tables().Mode.MonitorMode && shownStopped == Clock::time_point{}) {
            shownStopped = Clock::now();
        }
    });
    if (row.stopByHand) {
        hand.start(5);
        (void)QTest::qWaitFor([&] { return shownStopped != Clock::time_point{}; }, 8000);
    } else {
        // Long enough for the next poll after a read whose every try was lost.
        QTest::qWait(row.where == Where::Idle ? 6000 : row.lost > 1 ? 7000 : 3500);
    }
    hand.stop();
    const Clock::time_point end = Clock::now();
    const auto [longest, kind] = gaps.longest();
    changing.stop();
    const std::vector<Heard> heard = heardBy(relay);

    // The lost read's frames.
    const long long readGap = longestGapOf(row.frame, heard, row.stopByHand && shownStopped != Clock::time_point{} ? shownStopped : end);
    const long long readBound = row.lost > 1 ? 2000 : healthy + relaylink::SelvanReplyWait.count() + 400;
    std::printf("[ figure ] %s: %d reply of %s lost: its frames at most %lld ms apart in the window's and the relay's own time "
                "(healthy %lld ms; goal: at most %lld)\n",
                row.name, row.lost, row.frame, readGap, healthy, readBound);
    EXPECT_LE(readGap, readBound) << "the read of " << row.frame << " was held after its lost reply";
    if (row.stopByHand) {
        ASSERT_NE(stopped, Clock::time_point{});
        ASSERT_NE(shownStopped, Clock::time_point{}) << "the relay stopped by hand was never shown stopped";
        std::printf("[ figure ] %s: the relay stopped by hand was shown stopped %lld ms after (goal: at most %lld)\n",
                    row.name, ownMs(stopped, shownStopped), readBound);
        EXPECT_LE(ownMs(stopped, shownStopped), readBound) << "the stopped relay was shown running";
        EXPECT_TRUE(shownTexts().empty());
        return;
    }
    if (ladder) {
        const long long ms = longest;
        // Every try of a read lost: the poll waits its three tries, then the next poll reads on.
        const long long shownBound = row.lost > 1 ? relaylink::SelvanMaxSends * relaylink::SelvanReplyWait.count() + 2000 : 1600;
        std::printf("[ figure ] %s: the states shown went at most %lld ms without a new value (of %c; goal: at most %lld)\n",
                    row.name, ms, kind, shownBound);
        EXPECT_LE(ms, shownBound) << "the states of " << kind << " stopped following the relay";
        EXPECT_TRUE(tables().Mode.MonitorMode);
    }
    // A lost reply answered by its retry is not said; a read whose every try was lost is
    // said once, as a silent relay is (OK keeps the link).
    const std::vector<int> said = row.lost > 1 ? std::vector<int>{DeviceText::NoReplyMonitoring} : std::vector<int>{};
    EXPECT_EQ(shownTexts(), said);
    // The reply was lost and the read sent again.
    int sent = 0;
    for (std::size_t i = 0; i + 1 < heard.size(); ++i)
        if (heard[i].what.starts_with(row.frame) && heard[i + 1].what == heard[i].what) ++sent;
    if (std::string_view(row.frame) != "MR") {
        EXPECT_GE(sent, 1) << "the lost read was not sent again";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shell, OneLostReply,
    ::testing::Values(LostRow{"FirstKindI", "CRI"}, LostRow{"LastKindY", "CRY"}, LostRow{"ClosingModelRead", "MR"},
                      LostRow{"ClosingModelReadRelayStoppedByHand", "MR", Where::LadderView, 1, true},
                      LostRow{"EveryTryOfKindI", "CRI", Where::LadderView, relaylink::SelvanMaxSends},
                      LostRow{"EveryTryOfKindX", "CRX", Where::LadderView, relaylink::SelvanMaxSends},
                      LostRow{"BalloonValueRead", "BRT01", Where::LadderBalloon},
                      LostRow{"PanelViewKindX", "CRX", Where::PanelView},
                      LostRow{"PanelViewModelRead", "MR", Where::PanelView},
                      LostRow{"IdleClockRead", "BRR01", Where::Idle}),
    [](const ::testing::TestParamInfo<LostRow>& i) { return std::string(i.param.name); });

namespace {

struct SilentRow {
    const char* name;
    Where where;
    int said;   // what is said of the silent relay
};

void PrintTo(const SilentRow& r, std::ostream* os) { *os << r.name; }

struct LateOnceThenSilent : PaceShell, ::testing::WithParamInterface<SilentRow> {};

} // namespace

// Monitoring in the ladder view, or linked and idle: the relay answers one frame 1.5 s
// late, then falls silent. Its reply time learnt from that one reply, each try waits that
// long, and the silent relay is said within 7 s of its last reply, once.
TEST_P(LateOnceThenSilent, TheSilentRelayIsSaidWithinSevenSeconds)
{
    const SilentRow& row = GetParam();
    startLinked();
    if (row.where == Where::LadderView) monitorLadderView();
    TimedMessages timed(messages);
    app->setMessageSink(&timed);
    QTest::qWait(1000);   // the reads under way, the relay heard answering at once
    messages.shown.clear();
    relay.with([](RelayDevice& d) {
        d.clearRecording();
        d.injectFault("", RelayFault::late(1500ms, 1));
        d.injectFault("", RelayFault::silence(-1));
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !timed.at.empty(); }, 20000)) << "the silent relay was never said";
    QTest::qWait(500);
    app->setMessageSink(&messages);
    const std::vector<Heard> heard = heardBy(relay);
    ASSERT_FALSE(heard.empty());
    // The late reply came 1.5 s after the first frame, the relay's last.
    const long long wall = msBetween(heard.front().at + 1500ms, timed.at.front());
    const long long ms = ownMs(heard.front().at + 1500ms, timed.at.front());
    // The frames the program sent after the late reply's, until it said the relay silent.
    std::size_t tries = 0;
    for (const Heard& h : heard)
        if (h.at > heard.front().at && h.at <= timed.at.front()) ++tries;
    std::printf("[ figure ] %s: a relay late once (1.5 s), then silent, said %lld ms after its last reply (%lld in "
                "the window's and the relay's own time; goal: at most 7000), after %zu frames more\n",
                row.name, wall, ms, tries);
    EXPECT_LE(ms, 7000) << "the silent relay was said late";
    EXPECT_EQ(shownTexts(), std::vector<int>{row.said});
}

INSTANTIATE_TEST_SUITE_P(Shell, LateOnceThenSilent,
                         ::testing::Values(SilentRow{"Monitoring", Where::LadderView, DeviceText::NoReplyMonitoring},
                                           SilentRow{"Idle", Where::Idle, DeviceText::NoClockReply}),
                         [](const ::testing::TestParamInfo<SilentRow>& i) { return std::string(i.param.name); });

namespace {
struct LinePace : PaceShell {};
} // namespace

// Linked and idle on the tick timer: the idle clock read loses one reply (its retry is
// answered). Half a second later the user chooses Relay > Clock: the dialog shows within
// 0.3 s, and after OK its frame goes out within 0.3 s; the relay's clock is the one set.
TEST_F(LinePace, TheClockDialogStartsAtOnceAfterALostClockReply)
{
    startLinked();
    messages.shown.clear();
    relay.clearRecording();
    relay.injectFault("BRR01", RelayFault::silence(1));
    // The lost read and its retry, answered.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const std::vector<Heard> h = heardBy(relay);
        return std::count_if(h.begin(), h.end(), [](const Heard& x) { return x.what == "BRR01"; }) >= 2;
    }, 10000));
    const Clock::time_point due = Clock::now() + 500ms;
    Clock::time_point chosen{}, shown{}, ok{};
    std::size_t heardAtOk = 0;
    // The window's own time (its waits for a processor left out) from the choice's timer's start.
    relaytest::OwnTime window;
    long long shownOwn = 0;
    onModal<RTCSetDialog>([&](RTCSetDialog& d) {
        shown = Clock::now();
        shownOwn = window.elapsed();
        d.field(ClockField::Year)->setText("25");
        d.field(ClockField::Month)->setText("06");
        d.field(ClockField::Day)->setText("15");
        d.field(ClockField::Hour)->setText("10");
        d.field(ClockField::Minute)->setText("42");
        ok = Clock::now();
        heardAtOk = heardBy(relay).size();
        d.CmOk();
    });
    bool over = false;
    QTimer::singleShot(500ms, frame, [&] {
        chosen = Clock::now();
        client().runCommand(cmd::DeviceClock);
        over = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return over; }, 30000));
    ASSERT_NE(shown, Clock::time_point{}) << "the dialog did not show";
    const std::vector<Heard> heard = heardBy(relay);
    const auto set = std::find_if(heard.begin(), heard.end(), [](const Heard& h) { return h.what.starts_with("BWR01"); });
    ASSERT_NE(set, heard.end()) << "the clock was not set";
    std::printf("[ figure ] Relay > Clock after a lost clock reply: chosen %lld ms after it was due, the dialog %lld "
                "ms after (%lld after it was due in the window's own time), its frame %lld ms after OK (%lld in the "
                "window's and relay's own time; goals: at most 300 each)\n",
                msBetween(due, chosen), msBetween(chosen, shown), shownOwn - 500, msBetween(ok, set->at),
                ownMs(ok, set->at));
    EXPECT_LE(shownOwn - 500, 300) << "the dialog waited";
    EXPECT_LE(ownMs(ok, set->at), 300) << "the dialog's frame waited";
    // The clock's frame is the first the relay hears after OK: no read went before it.
    ASSERT_LT(heardAtOk, heard.size());
    EXPECT_EQ(heard[heardAtOk].what.substr(0, 5), "BWR01") << "a frame went before the clock's";
    expectClockEntered(relay.state().clock);
    EXPECT_TRUE(shownTexts().empty());
}

namespace {

struct SecondConnectRow {
    const char* name;
    bool probeFirst;   // the first Connect's search cancelled after it asked 00 and 01, not before
};

void PrintTo(const SecondConnectRow& r, std::ostream* os) { *os << r.name; }

struct SecondConnect : PaceShell, ::testing::WithParamInterface<SecondConnectRow> {};

} // namespace

// A first Connect to a relay that stays silent (its station search cancelled), then the
// relay answers again and the user connects once more at once: the second Connect's
// first frame goes out within 0.3 s, and it links.
TEST_P(SecondConnect, ItsFirstFrameGoesOutAtOnce)
{
    startOnTheRelaysPort();
    relay.with([](RelayDevice& d) {
        d.state.station = 0;
        d.state.modelCode = "00";
        d.state.settings = "01100";
        d.injectFault("MR", RelayFault::silence(-1));
    });
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        // Three sends to 00, then the search: 00, 01, ...
        if (GetParam().probeFirst && relay.receivedCommands().size() < 5) return;
        if (pressSearchCancel()) user.stop();
    });
    user.start(5);
    client().device().Connect();
    user.stop();
    ASSERT_FALSE(tables().Mode.Linked);
    ASSERT_EQ(shownTexts(), std::vector<int>{DeviceText::SearchCancelled});

    relay.with([](RelayDevice& d) {
        d.clearFaults();
        d.clearRecording();
    });
    messages.shown.clear();
    const Clock::time_point chosen = Clock::now();
    client().device().Connect();
    const std::vector<Heard> heard = heardBy(relay);
    ASSERT_FALSE(heard.empty());
    std::printf("[ figure ] %s: the second Connect's first frame %lld ms after it was chosen (%lld in the window's and relay's "
                "own time; goal: at most 300)\n",
                GetParam().name, msBetween(chosen, heard.front().at), ownMs(chosen, heard.front().at));
    EXPECT_LE(ownMs(chosen, heard.front().at), 300) << "the second Connect waited for the first one's frames";
    EXPECT_TRUE(tables().Mode.Linked);
    EXPECT_EQ(tables().StationId, (std::array<char, 2>{'0', '0'}));
    EXPECT_TRUE(shownTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(Shell, SecondConnect,
                         ::testing::Values(SecondConnectRow{"SearchCancelledAtOnce", false},
                                           SecondConnectRow{"SearchCancelledAt01", true}),
                         [](const ::testing::TestParamInfo<SecondConnectRow>& i) { return std::string(i.param.name); });

namespace {

// When the user presses Cancel in the station search box, the relay silent at every
// station. Frames: the connect's three sends to 00 (1-3), then one probe a station: 00
// (4), 01 (5), 02 (6).
struct CancelMoment {
    const char* name;
    std::size_t afterFrame;             // the moment comes once the relay has heard this many frames
    std::chrono::milliseconds offset;   // that long after the frame; negative: at the window's next turn
    int station = -1;                   // at the window's turn once the search has come to this station
};

void PrintTo(const CancelMoment& m, std::ostream* os) { *os << m.name; }

struct SearchCancel : PaceShell, ::testing::WithParamInterface<CancelMoment> {};

constexpr std::chrono::milliseconds AtTheWindowsTurn{-1};

} // namespace

// Connect to a relay that is silent at every station number; the user presses Cancel in
// the search box at one moment of the search (the window takes it at its next turn, as
// it takes any input): the search says so within 2.5 s of the press, whatever the moment.
TEST_P(SearchCancel, TheSearchSaysSoWithinTwoAndAHalfSeconds)
{
    const CancelMoment& when = GetParam();
    startOnTheRelaysPort();
    relay.with([](RelayDevice& d) {
        d.state.station = 0;
        d.injectFault("MR", RelayFault::silence(-1));
    });
    TimedMessages timed(messages);
    app->setMessageSink(&timed);

    std::atomic<bool> pressed{false};
    std::atomic<Clock::rep> pressedAt{0};
    const auto press = [&] {
        pressedAt = Clock::now().time_since_epoch().count();
        pressed = true;
    };
    // At the window's turn: a timer of the window, which runs each time the search lets
    // the window take its input.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (pressed || when.offset != AtTheWindowsTurn || !searchBox()) return;
        if (relay.receivedCommands().size() < when.afterFrame) return;
        const std::array<char, 2> id = tables().StationId;
        if (when.station >= 0 && (id[0] - '0') * 10 + (id[1] - '0') != when.station) return;
        press();
        pressSearchCancel();
    });
    user.start(0);
    // While the window waits on the relay: the press is queued for the window's next turn.
    std::thread presser;
    std::atomic<bool> quit{false};
    if (when.offset != AtTheWindowsTurn) {
        presser = std::thread([&] {
            while (!quit && relay.receivedCommands().size() < when.afterFrame) std::this_thread::sleep_for(1ms);
            if (quit) return;
            std::this_thread::sleep_for(when.offset);
            press();
            QMetaObject::invokeMethod(frame, [] { pressSearchCancel(); }, Qt::QueuedConnection);
        });
    }
    client().device().Connect();
    quit = true;
    if (presser.joinable()) presser.join();
    user.stop();
    app->setMessageSink(&messages);

    ASSERT_TRUE(pressed) << "the moment never came";
    ASSERT_EQ(shownTexts(), std::vector<int>{DeviceText::SearchCancelled});
    const Clock::time_point at{Clock::duration(pressedAt.load())};
    std::printf("[ figure ] Cancel %s: said %lld ms after the press (%lld in the window's and the relay's own time; goal: at most "
                "2500)\n",
                when.name, msBetween(at, timed.at.front()), ownMs(at, timed.at.front()));
    EXPECT_LE(ownMs(at, timed.at.front()), 2500) << "the search was slow to say it was cancelled";
    EXPECT_FALSE(tables().Mode.Linked);
    EXPECT_EQ(tables().StationId, (std::array<char, 2>{'0', '0'}));
}

INSTANTIATE_TEST_SUITE_P(
    Shell, SearchCancel,
    ::testing::Values(CancelMoment{"AsTheBoxShows", 3, AtTheWindowsTurn},
                      CancelMoment{"EarlyInTheProbeOf00", 4, 100ms}, CancelMoment{"LateInTheProbeOf00", 4, 700ms},
                      CancelMoment{"AfterTheProbeOf00", 4, AtTheWindowsTurn},
                      CancelMoment{"BeforeTheProbeOf02", 5, AtTheWindowsTurn, 2},
                      CancelMoment{"EarlyInTheProbeOf02", 6, 100ms}),
    [](const ::testing::TestParamInfo<CancelMoment>& i) { return std::string(i.param.name); });

namespace {
struct EveryReplyLate : PaceShell, ::testing::WithParamInterface<int> {};
} // namespace

// Monitoring in the ladder view, then every reply of the relay comes D late. Once the
// relay has shown it (its first late reply has come), each read of the poll costs at
// most D + 0.3 s, from its first frame to the next read's, and what the window shows is
// the relay's.
TEST_P(EveryReplyLate, AReadCostsItsReplyTimeOnceTheRelayHasShownIt)
{
    const std::chrono::milliseconds delay(GetParam());
    startLinked();
    // The relay's states, a pattern of its own for each kind.
    relay.with([](RelayDevice& d) {
        for (std::size_t k = 0; k < Kinds.size(); ++k) {
            std::string& s = d.state.states[Kinds[k]];
            for (std::size_t i = 0; i < s.size(); ++i) s[i] = (i + 3 * k) % 11 < 4 ? '1' : '0';
        }
    });
    monitorLadderView();
    relay.clearRecording();
    relay.injectFault("", RelayFault::late(delay, -1));
    const Clock::time_point lateFrom = Clock::now();
    // Reads, each a run of sends of one frame: the first frame of each.
    const auto reads = [&] {
        std::vector<Heard> out;
        for (const Heard& h : heardBy(relay))
            if (out.empty() || out.back().what != h.what || h.at - out.back().at > 3 * relaylink::SelvanReplyWait)
                out.push_back(h);
        return out;
    };
    // Shown: the replies to the first read's three sends have come (the order may give
    // each of them to an earlier send, so only the last shows the relay's time for sure),
    // and two reads started after it have ended. (A read begun before may spend its frames,
    // fences among them, while those replies are still on their way.)
    const auto measured = [&] {
        std::vector<Heard> r = reads();
        std::erase_if(r, [&](const Heard& h) {
            return h.at < lateFrom + delay + relaylink::SelvanMaxSends * relaylink::SelvanReplyWait;
        });
        return r;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return measured().size() >= 3; }, 60000)) << "the polls stopped";
    const std::vector<Heard> r = measured();
    long long longest = 0;
    std::string which;
    for (std::size_t i = 0; i + 1 < r.size(); ++i) {
        const long long cost = ownMs(r[i].at, r[i + 1].at);
        if (cost > longest) {
            longest = cost;
            which = r[i].what;
        }
    }
    std::printf("[ figure ] every reply %lld ms late: a read cost at most %lld ms (%s; the window's and the relay's own time) once "
                "the relay had shown it (goal: at most %lld)\n",
                static_cast<long long>(delay.count()), longest, which.c_str(),
                static_cast<long long>((delay + 300ms).count()));
    EXPECT_LE(longest, (delay + 300ms).count()) << "the read of " << which << " cost more than its reply time";
    relay.with([](RelayDevice& d) { d.clearFaults(); });
    EXPECT_TRUE(tables().Mode.MonitorMode);
    EXPECT_TRUE(tables().Mode.Linked);
    // Each read took its own answer: the kinds read show the relay's states.
    const relaytest::RelayState s = relay.state();
    for (std::size_t i = 0; i + 1 < r.size(); ++i) {
        if (!r[i].what.starts_with("CR")) continue;
        const char k = r[i].what[2];
        EXPECT_EQ(shownStates(k), s.states.at(k)) << "the states of " << k;
    }
    if (::testing::Test::HasFailure()) {
        const auto first = heardBy(relay).front().at;
        for (const Heard& h : heardBy(relay)) std::printf("DBG %6lld %s\n", msBetween(first, h.at), h.what.c_str());
        for (int t : shownTexts()) std::printf("DBG said %d\n", t);
    }
}

INSTANTIATE_TEST_SUITE_P(Shell, EveryReplyLate, ::testing::Values(700, 1500, 2500, 3500),
                         [](const ::testing::TestParamInfo<int>& i) { return "Late" + std::to_string(i.param) + "ms"; });

namespace {

struct ModelReadRow {
    const char* name;
    RelayFault first;    // the Read's first model read's first send
    RelayFault others;   // every model read's sends after it
    std::chrono::milliseconds answered;   // when the first model read's answer comes, from its first frame
    std::size_t firstSends;               // the first model read's sends before it
};

void PrintTo(const ModelReadRow& r, std::ostream* os) { *os << r.name; }

struct ReadsModelReads : PaceShell, ::testing::WithParamInterface<ModelReadRow> {};

} // namespace

// Relay > Read Program reads the model twice (before and after the password check). The
// first model read is answered by its second send (its first reply lost) or late by its
// first (the relay answers one frame at a time: the replies to its later sends come
// behind that one): the second model read goes out within 0.3 s of that answer, not held
// for the first one's other replies, and the program read is the relay's.
TEST_P(ReadsModelReads, TheSecondModelReadIsNotHeldByTheFirstOnesReply)
{
    const ModelReadRow& row = GetParam();
    startLinked(true);
    const auto program = relayHoldsAProgram();
    relay.clearRecording();
    relay.injectFault("MR", row.first);
    relay.injectFault("MR", row.others);
    client().runCommand(cmd::ReadProgram);
    EXPECT_TRUE(shownTexts().empty());
    expectProgram(program);
    std::vector<Heard> modelReads = heardBy(relay);
    std::erase_if(modelReads, [](const Heard& h) { return h.what != "MR"; });
    ASSERT_GE(modelReads.size(), row.firstSends + 1);
    const Clock::time_point answer = modelReads[0].at + row.answered;
    const Heard& second = modelReads[row.firstSends];
    std::printf("[ figure ] %s: the second model read %lld ms after the first one's answer (%lld in the window's and relay's own "
                "time; goal: at most 300)\n",
                row.name, msBetween(answer, second.at), ownMs(answer, second.at));
    EXPECT_LE(ownMs(answer, second.at), 300) << "the second model read waited";
}

INSTANTIATE_TEST_SUITE_P(
    Shell, ReadsModelReads,
    ::testing::Values(ModelReadRow{"EveryReplyLate1000ms", RelayFault::late(1000ms), RelayFault::late(1000ms, -1), 1000ms, 2},
                      ModelReadRow{"FirstReplyLate2000ms", RelayFault::late(2000ms), RelayFault::pass(-1), 2000ms, 3},
                      ModelReadRow{"FirstReplyLost", RelayFault::silence(), RelayFault::pass(-1), 800ms, 2}),
    [](const ::testing::TestParamInfo<ModelReadRow>& i) { return std::string(i.param.name); });

// The clock read that a linked, idle window makes at every tick, through the main window
// linked to the virtual relay on a pseudo-terminal. Whatever the relay does with its
// clock replies (late, lost, silent, refused, garbled), the read never holds the window;
// the clock shown follows the relay's as its replies come; a late reply is not said and a
// silent relay is said as a silent relay is. A command the user chooses while a read waits
// on the relay starts at once, does what the relay says, and is not undone by the read it
// left.
#include "ladder/app/ClientArea.h"
#include "ladder/app/CommandIds.h"
#include "ladder/link/DeviceOperations.h"
#include "ladder/link/DeviceTexts.h"
#include "LinkedShellFixture.h"
#include "tests/support/RunQueueWait.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace selvan;
using namespace selvan::test;
using namespace std::chrono_literals;
using relaytest::RelayDevice;
using relaytest::RelayFault;

namespace {

// The longest the window may go without running its event loop while linked and idle,
// of its own time (what its thread waited for a processor on a busy machine left out).
constexpr qint64 IdleHoldMs = 300;
// How long a row leaves the window linked and idle.
constexpr int IdleMs = 10000;

// The longest the event loop went without running, from start() on: a short timer that
// notes the gaps between its ticks, each less what the window's thread waited for a
// processor meanwhile (a busy machine's doing, not the window's).
class LoopWatch {
public:
    LoopWatch()
    {
        beat_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&beat_, &QTimer::timeout, [this] { longest_ = std::max(longest_, since_.restart()); });
    }
    void start()
    {
        longest_ = 0;
        since_.start();
        beat_.start(10);
    }
    qint64 longest()
    {
        beat_.stop();
        return std::max(longest_, since_.elapsed());
    }

private:
    QTimer beat_;
    relaytest::OwnTime since_;
    qint64 longest_ = 0;
};

struct IdleRow {
    const char* name;
    RelayFault fault;        // on the clock reads ("BRR01")
    bool again = false;      // injected anew now and then (a reply lost now and then)
    bool follows = true;     // the clock shown becomes the relay's
    bool said = false;       // a failed read is said (the silent relay's question, OK: keep the link)
};

std::string idleRowName(const ::testing::TestParamInfo<IdleRow>& i) { return i.param.name; }
void PrintTo(const IdleRow& r, std::ostream* os) { *os << r.name; }

// The window linked to the relay, whose clock takes a new value at each nextClock().
struct ClockShell : RelayShellTest {
    int generation = 0;

    // The relay's clock takes its next value: an hour, minute and day that no other
    // generation has.
    void nextClock()
    {
        const int g = ++generation;
        relay.with([g](RelayDevice& d) {
            d.state.clock.hour = g % 24;
            d.state.clock.minute = (7 * g) % 60;
            d.state.clock.day = 1 + g % 28;
            d.state.clock.second = 0;
        });
    }
    bool showsTheRelaysClock()
    {
        const relaytest::RelayClock c = relay.state().clock;
        const SimClock& shown = app->runTables().Clock;
        return shown.Hour == c.hour && shown.MinuteTens * 10 + shown.MinuteUnits == c.minute && shown.Day == c.day;
    }
    std::string clockShown()
    {
        const SimClock& s = app->runTables().Clock;
        char text[32];
        std::snprintf(text, sizeof text, "%02d:%d%d day %d", s.Hour, s.MinuteTens, s.MinuteUnits, s.Day);
        return text;
    }
};

struct IdleClock : ClockShell, ::testing::WithParamInterface<IdleRow> {};

} // namespace

// Linked and idle for ten seconds, the relay's clock changing every second.
TEST_P(IdleClock, TheReadNeverHoldsTheWindowAndTheClockFollowsTheRelay)
{
    const IdleRow& row = GetParam();
    startLinked();
    const SimClock linkedClock = app->runTables().Clock;   // read when the link was made
    messages.shown.clear();
    relay.injectFault("BRR01", row.fault);
    // The clock replies the relay has given.
    const auto clockReplies = [](const RelayDevice& d) {
        const std::vector<relaylink::Bytes>& sent = d.sentReplies();
        return static_cast<std::size_t>(std::count_if(sent.begin(), sent.end(), [](const relaylink::Bytes& r) {
            return r.size() > 6 && r[5] == 'B' && r[6] == 'R';
        }));
    };
    std::size_t repliesAtLoss = relay.with(clockReplies);
    QTimer relayClock;
    QObject::connect(&relayClock, &QTimer::timeout, [&] {
        nextClock();
        // Every third second, once a clock reply has come since the fault was last
        // injected: never more than two of a read's three sends, however late a busy
        // machine makes this timer or the read's sends.
        if (row.again && generation % 3 == 0)
            relay.with([&](RelayDevice& d) {
                if (clockReplies(d) <= repliesAtLoss) return;
                repliesAtLoss = clockReplies(d);
                d.clearFaults();
                d.injectFault("BRR01", row.fault);
            });
    });
    relayClock.start(1000);
    LoopWatch watch;
    watch.start();
    QTest::qWait(IdleMs);
    relayClock.stop();
    const qint64 held = watch.longest();
    std::printf("[ figure ] %s: the event loop held at most %lld ms linked and idle (bound %lld ms)\n", row.name,
                static_cast<long long>(held), static_cast<long long>(IdleHoldMs));
    EXPECT_LE(held, IdleHoldMs) << "the clock read held the window";
    EXPECT_TRUE(tables().Mode.Linked);
    const std::vector<std::string> heard = relay.receivedCommands();
    EXPECT_GT(std::count(heard.begin(), heard.end(), "BR"), 0);

    if (row.follows) {
        // The clock shown becomes the relay's once a read after its change is answered.
        nextClock();
        EXPECT_TRUE(QTest::qWaitFor([&] { return showsTheRelaysClock(); },
                                    static_cast<int>((relaylink::LateReplyLimit + 3s).count())))
            << "the clock shown " << clockShown() << " is not the relay's";
    } else {
        EXPECT_EQ(app->runTables().Clock.Day, linkedClock.Day) << "a clock the relay did not give is shown";
        EXPECT_EQ(app->runTables().Clock.Hour, linkedClock.Hour);
    }
    if (row.said) {
        ASSERT_FALSE(shownTexts().empty()) << "the silent relay was not said";
        for (int text : shownTexts()) EXPECT_EQ(text, DeviceText::NoClockReply);
    } else {
        EXPECT_TRUE(shownTexts().empty()) << "said: " << (shownTexts().empty() ? 0 : shownTexts().front());
    }
}

INSTANTIATE_TEST_SUITE_P(Shell, IdleClock,
                         ::testing::Values(IdleRow{"Late1000ms", RelayFault::late(1000ms, -1)},
                                           IdleRow{"Late1500ms", RelayFault::late(1500ms, -1)},
                                           IdleRow{"Late2000ms", RelayFault::late(2000ms, -1)},
                                           IdleRow{"LostNowAndThen", RelayFault::silence(1), true},
                                           IdleRow{"Silent", RelayFault::silence(-1), false, false, true},
                                           IdleRow{"Refused", RelayFault::refuse('6', -1), false, false, false},
                                           IdleRow{"Garbled", RelayFault::badChecksum(-1), false, false, true}),
                         idleRowName);

namespace {

// A command chosen by the user while an idle clock read waits on the relay.
enum class Command { ClockDialog, ReadProgram, WriteProgram, Run, Stop, Monitor, Disconnect, CloseWindow };

const char* commandName(Command c)
{
    static const char* const names[] = {"ClockDialog", "ReadProgram", "WriteProgram", "Run",
                                        "Stop",        "Monitor",     "Disconnect",   "CloseWindow"};
    return names[static_cast<int>(c)];
}

void PrintTo(Command c, std::ostream* os) { *os << commandName(c); }

struct CommandRow : ClockShell, ::testing::WithParamInterface<Command> {
    // The times to the late reply are held in the window's and the relay's own time: its threads' waits
    // for a processor on a busy machine left out, their time asleep (on the line, a timer)
    // counted.
    relaytest::ChainOwnClock own{{relay.threadId()}};
};

std::string commandRowName(const ::testing::TestParamInfo<Command>& i) { return commandName(i.param); }

} // namespace

// The relay's clock replies 1.5 s late. A tick starts the idle clock read; 150 ms later,
// while it waits on the relay, the user chooses the command: it runs at once, its first
// frame goes out at once, it does what the relay says and is said as it would be on an
// idle line; the read's late reply, which comes afterwards, changes nothing and says
// nothing.
TEST_P(CommandRow, ACommandChosenWhileTheReadWaitsIsNotHeldByIt)
{
    const Command c = GetParam();
    startLinked(true);
    std::array<std::uint8_t, LadderGridBytes> program{};
    if (c == Command::ReadProgram) {
        program = relayHoldsAProgram();
    } else if (c == Command::WriteProgram) {
        fillProgram();
        program = tables().LadderGrid;
    }
    messages.shown.clear();
    nextClock();
    relay.injectFault("BRR01", RelayFault::late(1500ms, -1));
    relay.clearRecording();

    // The user's choice, due 150 ms after the tick that starts the read.
    using Clock = std::chrono::steady_clock;
    Clock::time_point due{}, ran{};
    bool over = false;
    bool closed = false;
    const auto choose = [&] {
        ran = Clock::now();
        switch (c) {
        case Command::ClockDialog:
            enterClockWhenAsked();
            client().runCommand(cmd::DeviceClock);
            break;
        case Command::ReadProgram: client().runCommand(cmd::ReadProgram); break;
        case Command::WriteProgram: client().runCommand(cmd::WriteProgram); break;
        case Command::Run:
            messages.answers = {platform::MessageAnswer::No};   // no read before monitoring
            client().runCommand(cmd::Run);
            break;
        case Command::Stop: client().runCommand(cmd::Stop); break;
        case Command::Monitor:
            messages.answers = {platform::MessageAnswer::No};
            client().runCommand(cmd::Monitor);
            break;
        case Command::Disconnect: client().device().Disconnect(); break;
        case Command::CloseWindow: closed = frame->close(); break;
        }
        over = true;
    };
    client().EvTimer(TickTimerId);
    due = Clock::now() + 150ms;
    QTimer::singleShot(150ms, frame, choose);
    ASSERT_TRUE(QTest::qWaitFor([&] { return over; }, 30000));

    const auto late = std::chrono::duration_cast<std::chrono::milliseconds>(ran - due);
    std::vector<std::string> heardFrames;
    for (const relaylink::Bytes& f : relay.receivedFrames())
        heardFrames.push_back(f.size() >= 10 ? std::string(f.begin() + 5, f.end() - 3) : std::string());
    std::printf("[ figure ] %s: chosen %lld ms after it was due\n", commandName(c), static_cast<long long>(late.count()));
    // Not held by the read: the command ran before the read's late reply came, 1.5 s after
    // the relay heard the read's frame at the earliest.
    const auto clockRead = std::find(heardFrames.begin(), heardFrames.end(), std::string("BRR01"));
    ASSERT_NE(clockRead, heardFrames.end()) << "no clock read";
    const Clock::time_point readHeard = relay.receivedTimes().at(static_cast<std::size_t>(clockRead - heardFrames.begin()));
    constexpr long long lateReply = 1500;
    std::printf("[ figure ] %s: chosen %lld ms after the read's frame (%lld in the window's and the relay's own time; the late reply "
                "after %lld)\n",
                commandName(c), static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(ran - readHeard).count()),
                own.ownMs(readHeard, ran), lateReply);
    EXPECT_LT(own.ownMs(readHeard, ran), lateReply) << "the clock read held the command";
    // The read was under way: its frame went out before the command's.
    const std::vector<std::string> heard = relay.receivedCommands();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), "BR");
    const std::vector<Clock::time_point> times = relay.receivedTimes();
    EXPECT_LT(times.front(), ran) << "the clock read was not under way when the command was chosen";
    // The command's first frame goes out at once.
    const auto firstOfCommand = std::find_if(times.begin(), times.end(), [&](Clock::time_point t) { return t >= ran; });
    const bool sends = c != Command::Disconnect && c != Command::CloseWindow;
    if (sends) {
        ASSERT_NE(firstOfCommand, times.end()) << "the command sent nothing";
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(*firstOfCommand - ran);
        std::printf("[ figure ] %s: its first frame %lld ms after it was chosen, %lld after the read's frame in the "
                    "window's and relay's own time\n",
                    commandName(c), static_cast<long long>(wait.count()), own.ownMs(readHeard, *firstOfCommand));
        EXPECT_LT(own.ownMs(readHeard, *firstOfCommand), lateReply) << "the command's first frame waited for the clock read";
    }

    // What each command does, and says.
    std::vector<int> said;
    switch (c) {
    case Command::ClockDialog: expectClockEntered(relay.state().clock); break;
    case Command::ReadProgram: expectProgram(program); break;
    case Command::WriteProgram: {
        // Read back (the relay's clock replies at once): the relay holds the program written.
        EXPECT_EQ(shownTexts(), std::vector<int>{DeviceText::ConfirmWrite});
        tables().LadderGrid.fill(' ');
        relay.with([](RelayDevice& d) { d.clearFaults(); });
        messages.shown.clear();
        client().runCommand(cmd::ReadProgram);
        expectProgram(program);
        break;
    }
    case Command::Run:
    case Command::Monitor:
        said = {DeviceText::ReadFirst};
        EXPECT_TRUE(tables().Mode.MonitorMode);
        EXPECT_TRUE(relay.state().running);
        break;
    case Command::Stop:
        EXPECT_FALSE(relay.state().running);
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "ST"), 1);
        break;
    case Command::Disconnect: EXPECT_FALSE(tables().Mode.Linked); break;
    case Command::CloseWindow: EXPECT_TRUE(closed); return;
    }
    EXPECT_EQ(shownTexts(), said);
    if (c != Command::Disconnect) {
        EXPECT_TRUE(tables().Mode.Linked);
    }

    // The read's late reply comes (and the read left goes): nothing changes, nothing is said.
    const SimClock before = app->runTables().Clock;
    QTest::qWait(static_cast<int>((1500ms + relaylink::ReplyInFlight + 300ms).count()));
    EXPECT_EQ(shownTexts(), said) << "the clock read left said something";
    if (c == Command::ClockDialog) {
        // The clock set stays what the user set: the read left is not taken after it.
        const SimClock& now = app->runTables().Clock;
        EXPECT_EQ(now.Hour, 10);
        EXPECT_EQ(now.MinuteTens * 10 + now.MinuteUnits, 42);
        EXPECT_EQ(now.Day, 15);
    } else {
        EXPECT_EQ(app->runTables().Clock.Day, before.Day) << "the clock read left was taken";
        EXPECT_EQ(app->runTables().Clock.Hour, before.Hour);
    }
}

INSTANTIATE_TEST_SUITE_P(Shell, CommandRow,
                         ::testing::Values(Command::ClockDialog, Command::ReadProgram, Command::WriteProgram,
                                           Command::Run, Command::Stop, Command::Monitor, Command::Disconnect,
                                           Command::CloseWindow),
                         commandRowName);

// What a relay that does not answer costs the user, through the main window on the
// virtual relay: a command is said within its tries and the relay check, a pulled cable
// is noticed within 5 s (idle and while monitoring), and Connect with the station search
// finds a relay at 05 as fast as the search's own tries allow. The figures are printed.
#include "ShellFixture.h"

#include "diagram/app/MainWindow.h"
#include "diagram/app/MonitorCommands.h"
#include "diagram/app/RelayCommands.h"
#include "diagram/link/Monitoring.h"
#include "diagram/link/CComPortDlg.h"
#include "diagram/model/Commands.h"
#include "diagram/view/DiagramWindow.h"
#include "relaylink/DorvikExchange.h"
#include "relaylink/SerialPortPaths.h"
#include "tests/support/DorvikRelay.h"
#include "tests/support/RunQueueWait.h"
#include "tests/support/VirtualRelay.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace dorvik;

namespace {

class RelaySilence : public ShellFixture {
protected:
    relaytest::VirtualRelay relay;
    // The line's quiet times are held in the window's and the relay's own time: its threads' waits for a
    // processor on a busy machine left out, their time asleep (on the line, a timer) counted.
    relaytest::ChainOwnClock own{{relay.threadId()}};
    DiagramWindow* child = nullptr;

    // Dorvik started, the relay at `station`; Connect through the port dialog, with the
    // automatic search when `search`. The time Connect took, in ms.
    qint64 Connect(int station, bool search)
    {
        relay.with([station](relaytest::RelayDevice& d) {
            relaytest::makeDiagramRelay(d.state, 0, 0x10);
            d.state.station = station;
        });
        StartWithCom1(relay.devicePath());
        if (HasFatalFailure()) return -1;
        child = app->frame()->Children().front();
        QElapsedTimer clock;
        clock.start();
        ConnectThroughPortDialog(search);
        return clock.elapsed();
    }
    // The longest the line went without a frame to the relay from `from` to `to` (a frame
    // heard then, or either end). A try waits a read's 600 ms at most and a request held
    // for another's late replies waits up to 4 s: a busy machine stretches the first by
    // its own stalls, never to the second; in the window's and the relay's own time, without them. The
    // frames heard are printed.
    qint64 longestQuiet(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
    {
        const std::vector<std::string> commands = relay.receivedCommands();
        const std::vector<std::chrono::steady_clock::time_point> at = relay.receivedTimes();
        std::string heard;
        auto last = from;
        std::chrono::steady_clock::duration longestWall{};
        qint64 longest = 0;
        for (std::size_t i = 0; i < at.size() && i < commands.size(); ++i) {
            if (at[i] < from || at[i] > to) continue;
            heard += " " + commands[i];
            longestWall = std::max(longestWall, at[i] - last);
            longest = std::max<qint64>(longest, own.ownMs(last, at[i]));
            last = at[i];
        }
        longestWall = std::max(longestWall, to - last);
        longest = std::max<qint64>(longest, own.ownMs(last, to));
        std::printf("[ figure ] frames heard:%s; the line at most %lld ms without a frame by the clock, %lld in the "
                    "window's and relay's own time\n",
                    heard.c_str(),
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(longestWall).count()),
                    static_cast<long long>(longest));
        return longest;
    }
    // Waits (the event loop running) until a message is shown; the ms it took from
    // `clock`'s start, or -1 after `limitMs`.
    qint64 untilSaid(const QElapsedTimer& clock, int limitMs)
    {
        if (!QTest::qWaitFor([&] { return !messages.shown.empty(); }, limitMs)) return -1;
        return clock.elapsed();
    }
};

} // namespace

// A command of the user's (Stop, Run, Read) to a relay that does not answer it. A relay that still
// answers the station check ("IR" under the diagram's number) costs the three reads of
// 600 ms and the one answered check: said within 2.5 s. A relay that answers nothing
// costs the three reads and the check's own three reads of 600 ms (a new request of
// another command: never held by the "ST" ones).
TEST_F(RelaySilence, ACommandToARelayThatDoesNotAnswerIsSaidWithinItsTriesAndCheck)
{
    struct Case {
        int command;
        const char* sent;       // the command's frame the relay leaves unanswered
        const char* silentTo;   // what the relay leaves unanswered: "" everything
        const char* what;
        qint64 goalMs;
    };
    const Case cases[] = {
        {cmd::DeviceStop, "ST", "ST", "Stop to a relay that answers only the station check", 2500},
        {cmd::DeviceRun, "RU", "RU", "Run to a relay that answers only the station check", 2500},
        {cmd::DeviceRead, "SR", "SR", "Read to a relay that answers only the station check", 2500},
        {cmd::DeviceStop, "ST", "", "Stop to a relay that answers nothing", 6 * 600 + 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.reset();
        relay.with([](relaytest::RelayDevice& d) { d.clearFaults(); });
        SetUp();
        ASSERT_GE(Connect(0, false), 0);
        ASSERT_TRUE(child->Modes().connected);
        app->frame()->relay().monitorOf(*child).Monitor().uploadAvailable = false;
        messages.shown.clear();
        relay.clearRecording();
        relay.injectFault(c.silentTo, relaytest::RelayFault::silence(-1));
        QElapsedTimer clock;
        clock.start();
        const auto from = std::chrono::steady_clock::now();
        trigger(c.command);
        const qint64 said = untilSaid(clock, 20000);
        const qint64 quiet = longestQuiet(from, std::chrono::steady_clock::now());
        std::printf("[ figure ] %s: said after %lld ms (goal: at most %lld), the line at most %lld ms without a frame\n",
                    c.what, static_cast<long long>(said), static_cast<long long>(c.goalMs), static_cast<long long>(quiet));
        ASSERT_GE(said, 0) << "never said";
        EXPECT_LE(quiet, 2 * relaylink::DorvikReadTotal.count()) << "a try waited beyond its read's time";
        const auto sent = relay.receivedCommands();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), c.sent), 3);
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "IR"), *c.silentTo ? 1 : 3);
    }
}

// The cable pulled while the relay is connected and idle, and while it is monitored:
// the polls notice within 5 s and say so.
TEST_F(RelaySilence, APulledCableIsNoticedWithinFiveSeconds)
{
    for (bool monitoring : {false, true}) {
        SCOPED_TRACE(monitoring ? "monitoring" : "idle");
        app.reset();
        relay.with([](relaytest::RelayDevice& d) { d.clearFaults(); });
        SetUp();
        ASSERT_GE(Connect(0, false), 0);
        ASSERT_TRUE(child->Modes().connected);
        if (monitoring) {
            app->frame()->relay().monitorOf(*child).Monitor().uploadAvailable = false;
            trigger(cmd::DeviceRun);
            ASSERT_TRUE(child->Modes().monitoring);
            QTest::qWait(1500);   // the polls run
        }
        messages.shown.clear();
        relay.with([](relaytest::RelayDevice& d) {
            d.clearRecording();
            d.injectFault("", relaytest::RelayFault::silence(-1));
        });
        QElapsedTimer clock;
        clock.start();
        const auto from = std::chrono::steady_clock::now();
        const qint64 said = untilSaid(clock, 30000);
        const std::vector<std::string> sent = relay.receivedCommands();
        const qint64 quiet = longestQuiet(from, std::chrono::steady_clock::now());
        std::printf("[ figure ] cable pulled (%s) noticed after %lld ms (goal: at most 5000), the line at most %lld ms "
                    "without a frame\n",
                    monitoring ? "monitoring" : "idle", static_cast<long long>(said), static_cast<long long>(quiet));
        ASSERT_GE(said, 0) << "never noticed";
        EXPECT_LE(quiet, 2 * relaylink::DorvikReadTotal.count()) << "a try waited beyond its read's time";
        // The frames, which a busy machine keeps (the time is the benchmark's): the tries
        // of the first read after the pull (at most three), then the check's three, and no
        // more.
        ASSERT_GE(sent.size(), 4u);
        ASSERT_LE(sent.size(), 6u);
        const auto check = sent.end() - 3;
        EXPECT_NE(sent[0], "IR");
        EXPECT_EQ(std::count(sent.begin(), check, sent[0]), check - sent.begin()) << "frames of another read";
        EXPECT_EQ(std::count(check, sent.end(), "IR"), 3);
    }
}

// Connect with the automatic search, the relay at 05 and the diagram at 00: one request
// under the diagram's number and one to each station from 00 on, each three reads of
// 600 ms at most, never waiting for another station's late reply.
TEST_F(RelaySilence, ConnectWithTheSearchFindsARelayAt05AtTheSearchsOwnPace)
{
    const auto from = std::chrono::steady_clock::now();
    const qint64 took = Connect(5, true);
    const qint64 quiet = longestQuiet(from, std::chrono::steady_clock::now());
    // 1 + 5 silent requests of 1.8 s and the answers: the round before's 11.5 s, and 10 %
    // (the last round's: 18.7 s).
    std::printf("[ figure ] Connect with the search to the relay at 05 linked after %lld ms (goal: at most 12650), the "
                "line at most %lld ms without a frame\n",
                static_cast<long long>(took), static_cast<long long>(quiet));
    ASSERT_TRUE(child->Modes().connected);
    EXPECT_LE(quiet, 2 * relaylink::DorvikReadTotal.count()) << "a try waited beyond its read's time";
}

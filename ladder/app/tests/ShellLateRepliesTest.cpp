// A relay whose replies come late (0.6 to 3.5 s after the frame), through the main window
// linked to the virtual relay on a pseudo-terminal: for each kind of exchange Selvan
// makes, first with that command late and the others at once, then with every command
// late. The relay answers one frame at a time: a late reply holds up the replies to the
// frames after it. Each request takes only its own answer: what the window shows is what the relay
// held when it was asked (the relay's states and values change between polls, its
// program differs in every block), a transfer ends with exactly the relay's program and
// writes nothing twice, a failure is said as a silent relay is said and only once, the
// poll never holds the window, and a command that waits on the line goes no longer
// without a frame than the late replies of an earlier request of its command it must
// wait for.
#include "ladder/app/ClientArea.h"
#include "ladder/app/CommandIds.h"
#include "ladder/app/StatusPanes.h"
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

// The kinds of exchange, each as the window makes it.
enum class Kind {
    PollStateReads,      // the state reads ("CR") of the panel's second home page
    PollValueRead,       // the value reads of a paired timer's balloon ("BR" T01, T02)
    PollClosingRead,     // the poll's closing "MR", sent once
    ReadProgram,         // Relay > Read Program; the reads of lines 109..116 ("LR28", "LR29") late
    WriteProgram,        // Relay > Write Program; the writes of lines 1..8 ("LW01", "LW02") late
    ClockRead,           // the clock read of an idle linked tick ("BR" R01)
    ReadDuringPoll,      // Read Program chosen while a poll's state read waits on the relay
    WriteDuringPoll,     // Write Program chosen then (the relay runs: refused before a frame)
    StopDuringPoll,      // Stop chosen then
    ClockDuringPoll,     // the Clock dialog, OK, chosen then
};

struct Row {
    Kind kind;
    bool everyCommand;   // every command late, not only the kind's own
    int delayMs;
};

const char* kindName(Kind k)
{
    static const char* const names[] = {"PollStateReads", "PollValueRead", "PollClosingRead", "ReadProgram",
                                        "WriteProgram",   "ClockRead",     "ReadDuringPoll",  "WriteDuringPoll",
                                        "StopDuringPoll", "ClockDuringPoll"};
    return names[static_cast<int>(k)];
}

std::string rowName(const ::testing::TestParamInfo<Row>& i)
{
    char ms[16];
    std::snprintf(ms, sizeof ms, "%04d", i.param.delayMs);
    return std::string(kindName(i.param.kind)) + (i.param.everyCommand ? "_EveryCommandLate_" : "_OwnCommandLate_") + ms
        + "ms";
}

void PrintTo(const Row& r, std::ostream* os) { *os << kindName(r.kind) << (r.everyCommand ? " all " : " own ") << r.delayMs; }

// The states of kind `k` (its StateKind index) that the relay holds in generation `g`:
// a pattern that differs from kind to kind and from one generation to the next, so that
// a reply taken for another request's shows.
std::string statePattern(int k, int g, std::size_t n)
{
    std::string s(n, '0');
    const int shift = (3 * k + 5 * g) % 11;
    for (std::size_t i = 0; i < n; ++i) s[i] = (static_cast<int>(i) + shift) % 11 < 4 ? '1' : '0';
    return s;
}

constexpr std::string_view Kinds = "IQMRCTGHXY";

// A command that waits on the line (the transfers, the clock, stop) holds the window while
// it runs, one exchange after the other: no longer without a frame going out than a
// send's wait, or the late replies of an earlier request of the same command that the
// next request must wait for (generous for the window's own work).
constexpr auto FrameGap = std::chrono::duration_cast<std::chrono::milliseconds>(
    relaylink::LateReplyLimit + relaylink::ReplyInFlight + 500ms);
// The poll never holds the window: what a tick or a repaint takes.
constexpr auto PollHold = 700ms;

struct LateReplies : RelayShellTest, ::testing::WithParamInterface<Row> {
    int generation = 0;
    // The longest the event loop went without running (the window held), less what the
    // window's thread waited for a processor meanwhile (a busy machine's doing).
    relaytest::OwnTime sinceBeat;
    qint64 longestHold = 0;
    QTimer beat;
    // The longest a command that waits on the line went without a frame going out.
    std::chrono::steady_clock::duration longestFrameGap{};

    void SetUp() override
    {
        ShellTest::SetUp();
        // The polls run when the test ticks, so that each is known.
        startLinked(true);
    }

    Row row() const { return GetParam(); }
    std::chrono::milliseconds delay() const { return std::chrono::milliseconds(row().delayMs); }
    // A reply this late comes within a request's three sends.
    bool answeredInTime() const { return delay() < relaylink::SelvanMaxSends * relaylink::SelvanReplyWait; }
    // The fault of the row: `own` late, or every command.
    void makeLate(const char* own, int times = -1)
    {
        relay.injectFault(row().everyCommand ? "" : own, RelayFault::late(delay(), times));
    }
    void answerAtOnce() { relay.with([](RelayDevice& d) { d.clearFaults(); }); }

    void watchWindow()
    {
        QObject::connect(&beat, &QTimer::timeout, [this] {
            longestHold = std::max(longestHold, sinceBeat.restart());
        });
        sinceBeat.start();
        beat.start(20);
    }
    // Runs a command that waits on the line, and notes the longest it went without a
    // frame going out, from its start to its end.
    void blocking(const std::function<void()>& command)
    {
        const bool beating = beat.isActive();
        beat.stop();
        const auto start = std::chrono::steady_clock::now();
        command();
        const auto end = std::chrono::steady_clock::now();
        auto last = start;
        for (const auto at : relay.receivedTimes()) {
            if (at <= start || at >= end) continue;
            longestFrameGap = std::max(longestFrameGap, at - last);
            last = at;
        }
        longestFrameGap = std::max(longestFrameGap, end - last);
        if (beating) {
            sinceBeat.start();
            beat.start(20);
        }
    }
    void expectWindowNeverHeld()
    {
        beat.stop();
        const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(longestFrameGap);
        std::printf("[ figure ] %s: the event loop held at most %lld ms while polling (bound %lld ms), a command "
                    "at most %lld ms without a frame (bound %lld ms)\n",
                    rowName({row(), 0}).c_str(), static_cast<long long>(longestHold),
                    static_cast<long long>(PollHold.count()), static_cast<long long>(gap.count()),
                    static_cast<long long>(FrameGap.count()));
        EXPECT_LE(longestHold, PollHold.count()) << "a poll held the window";
        EXPECT_LE(gap, FrameGap) << "a command held the window";
    }

    // The relay's states, values and clock take their next generation.
    void nextGeneration()
    {
        const int g = ++generation;
        relay.with([g, this](RelayDevice& d) {
            for (std::size_t k = 0; k < Kinds.size(); ++k)
                d.state.states[Kinds[k]] = statePattern(static_cast<int>(k), g, d.state.states[Kinds[k]].size());
            // A text coil on turns the emulated panel to its text display.
            if (!tables().Mode.LadderView) d.state.states['H'] = std::string(15, '0');
            d.state.timerValues[0] = 1000 + 111 * g;
            d.state.timerValues[1] = 2000 + 37 * g;
            d.state.clock.hour = g % 24;
            d.state.clock.minute = (7 * g) % 60;
            d.state.clock.day = 1 + g % 28;
        });
    }
    // What the window shows of the states of `kinds` is the relay's.
    void expectStatesOfTheRelay(std::string_view kinds)
    {
        const relaytest::RelayState s = relay.state();
        for (char k : kinds) {
            const std::string& want = s.states.at(k);
            std::string shown;
            for (std::size_t i = 1; i <= want.size(); ++i) {
                std::uint8_t v = 0;
                if (k == 'H') v = app->runTables().Blocks.TextCoilWord[i];
                else v = app->runTables().ElementStates[static_cast<int>(*stateRowOfLetter(k))][i];
                shown += v ? '1' : '0';
            }
            EXPECT_EQ(shown, want) << "the states of " << k << " are not the relay's" << framesHeard();
        }
    }

    // The frames the relay received (command and parameters), for a failure's message.
    std::string framesHeard()
    {
        std::string s;
        for (const relaylink::Bytes& f : relay.receivedFrames())
            if (f.size() >= 10) s += " " + std::string(f.begin() + 5, f.end() - 3);
        return s;
    }
    void monitor(bool ladderView)
    {
        tables().Mode.LadderView = ladderView;
        if (ladderView) {
            // The coil of the paired timers T1 and T2 under the cursor: its balloon shows
            // both timers' values, which each poll reads.
            tables().Mode.ViewOption402 = true;
            tables().LadderGrid[9] = CoilPulse;
            tables().LadderGrid[10] = 'T';
            tables().LadderGrid[11] = '1';
            app->editorState().CursorColumn = 6;
            app->editorState().CursorRow = 0;
        }
        messages.answers = {platform::MessageAnswer::No};   // no read before monitoring
        client().runCommand(cmd::Monitor);
        ASSERT_TRUE(tables().Mode.MonitorMode);
        messages.shown.clear();
        messages.answers.clear();   // the silent relay's question: OK keeps the link
        poll();                     // the balloon's value read is known from here on
    }
    // Ticks until a poll waits on the relay for a frame of `letters` sent after `after`
    // frames.
    void pollUntilWaitingFor(const std::string& letters, std::size_t after)
    {
        const auto sent = [&] {
            const std::vector<std::string> c = relay.receivedCommands();
            return c.size() > after && std::find(c.begin() + static_cast<std::ptrdiff_t>(after), c.end(), letters) != c.end();
        };
        ASSERT_TRUE(QTest::qWaitFor([&] {
            if (!client().device().PollUnderWay() && !sent()) client().EvTimer(TickTimerId);
            return sent() && client().device().PollUnderWay();
        }, 30000));
    }

    // The frames of `letters` the relay received, each with its parameters: every
    // request's tries stand together, and none comes again after another request.
    void expectNothingSentTwice(const std::string& letters)
    {
        std::vector<std::string> runs;
        for (const relaylink::Bytes& f : relay.receivedFrames()) {
            if (f.size() < 10 || std::string{static_cast<char>(f[5]), static_cast<char>(f[6])} != letters) continue;
            const std::string p(f.begin() + 7, f.end() - 3);
            if (runs.empty() || runs.back() != p) runs.push_back(p);
        }
        std::vector<std::string> sorted = runs;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << letters << " sent again";
    }

    // The first state read of the frames from `from` on was sent three times and no
    // state read after it: it went unanswered.
    // The poll's first state read from frame `from` on went unanswered: its frames, the
    // fences that put the line in step among them ("XR", "SR"), were the rule's three, all
    // asking that one read, and the poll stopped there.
    // Lets the replies made late come, or their time pass: a request while they may still
    // come spends its frames (the fences among them) behind them.
    void waitOutLateReplies()
    {
        QTest::qWait(static_cast<int>((relaylink::LateReplyLimit + relaylink::ReplyInFlight).count()));
    }

    bool firstStateReadUnanswered(std::size_t from)
    {
        std::vector<std::string> reads;
        int fences = 0;
        const std::vector<relaylink::Bytes> frames = relay.receivedFrames();
        for (std::size_t i = from; i < frames.size(); ++i) {
            if (frames[i].size() < 10) continue;
            if (frames[i][5] == 'C' && frames[i][6] == 'R') reads.emplace_back(frames[i].begin() + 7, frames[i].end() - 3);
            else if ((frames[i][5] == 'X' || frames[i][5] == 'S') && frames[i][6] == 'R') ++fences;
        }
        return !reads.empty() && reads.size() + static_cast<std::size_t>(fences) == static_cast<std::size_t>(relaylink::SelvanMaxSends)
            && std::all_of(reads.begin(), reads.end(), [&](const std::string& r) { return r == reads.front(); });
    }

    void pollKind();
    void readProgram();
    void writeProgram();
    void clockRead();
    void commandDuringPoll();
};

// The poll's exchanges, late in one poll: the state reads (the panel's second home page,
// whose poll reads X and Y, whose answers only their requests tell apart, then H, the
// expansion state "ER" and "MR"), the value reads of a paired timer's balloon (T1 and
// T2, told apart only by their requests too) and the closing "MR". Each read answered in
// time shows what the relay held when it was asked; the next poll (its replies at once,
// the relay's states, values and run state changed) shows what the relay holds then.
void LateReplies::pollKind()
{
    const Kind k = row().kind;
    const bool ladderView = k != Kind::PollStateReads;
    tables().Mode.LadderView = ladderView;
    nextGeneration();
    monitor(ladderView);
    if (!ladderView) app->panelState().PanelHomePage = 1;
    const std::string_view kinds = ladderView ? "IQMRCTGHXY" : "XYH";
    // The timers' values shown are the relay's of now or, for a read passed over while
    // another's late replies may come, of an earlier poll: never another timer's.
    const auto expectValuesOfTheRelay = [&](bool now) {
        const relaytest::RelayState s = relay.state();
        const int t1 = app->runTables().Blocks.TimerCurrent[1], t2 = app->runTables().Blocks.TimerCurrent[2];
        if (now) {
            EXPECT_EQ(t1, s.timerValues[0]);
            EXPECT_EQ(t2, s.timerValues[1]);
        }
        EXPECT_TRUE((t1 - 1000) % 111 == 0 && t1 > 1000 && t1 <= s.timerValues[0]) << "T1 shows " << t1;
        EXPECT_TRUE((t2 - 2000) % 37 == 0 && t2 > 2000 && t2 <= s.timerValues[1]) << "T2 shows " << t2;
    };
    watchWindow();
    nextGeneration();
    // The closing "MR" late: its reply says STOP, which no later "MR" may take.
    const bool closing = k == Kind::PollClosingRead;
    std::size_t closingFrom = 0;   // the frames before the poll after the late "MR"
    if (closing) relay.with([](RelayDevice& d) { d.state.running = false; });
    const bool pastTheTries = k == Kind::PollStateReads && !answeredInTime();
    if (pastTheTries) {
        // The state reads' replies come after their three sends are over by a hold the test
        // releases once the poll is over, not by the clock alone: each the row's delay
        // after its frame, or at the release if that is later (a program that ran late on a
        // busy machine took a reply already in). The other commands of the row late by its
        // delay.
        relay.injectFault("CR", RelayFault::lateAndHeld(delay(), -1));
        if (row().everyCommand) relay.injectFault("", RelayFault::late(delay(), -1));
    } else {
        makeLate(k == Kind::PollStateReads ? "CR" : k == Kind::PollValueRead ? "BRT" : "MR");
    }
    const std::size_t pollFrom = relay.receivedFrames().size();
    poll();
    if (pastTheTries) {
        // The poll's first state read went three times, and nothing after it.
        const std::vector<relaylink::Bytes> frames = relay.receivedFrames();
        ASSERT_EQ(frames.size(), pollFrom + 3) << framesHeard();
        EXPECT_TRUE(frames[pollFrom + 1] == frames[pollFrom] && frames[pollFrom + 2] == frames[pollFrom]) << framesHeard();
        relay.releaseLateReplies();
    }
    if (closing && delay() < relaylink::SelvanReplyWait) {
        // Answered within its one send: the relay's STOP ends monitoring.
        EXPECT_FALSE(tables().Mode.MonitorMode);
        EXPECT_TRUE(shownTexts().empty());
        expectWindowNeverHeld();
        return;
    }
    if (closing) {
        // The relay runs again; the next poll's "MR", late too, must not take the STOP.
        relay.with([](RelayDevice& d) { d.state.running = true; });
        closingFrom = relay.receivedCommands().size();
        poll();
    } else if (answeredInTime()) {
        expectStatesOfTheRelay(kinds);
        if (ladderView) expectValuesOfTheRelay(false);
    }
    answerAtOnce();
    const std::vector<int> firstPolls = shownTexts();
    // A read that failed is said once, as a silent relay is while monitoring: the
    // states' question (OK keeps the link). "MR" is not said. The relay answers one frame
    // at a time: a value read late past its three sends leaves its replies owed, and a
    // refusal of it could not be told from one of the reads after it, so they go behind a
    // fence, whose answer comes after those replies; the poll's closing "MR" is answered,
    // and the value reads' failure is said. A late closing "MR" holds up the next poll's
    // state reads: when their first read's three sends all go before its reply, the
    // states' question is asked.
    std::vector<int> failure;
    if (k == Kind::PollStateReads) failure = {DeviceText::NoReplyMonitoring};
    if (k == Kind::PollValueRead) failure = {DeviceText::ValueReadsNoReply};
    if (closing && firstStateReadUnanswered(closingFrom)) failure = {DeviceText::NoReplyMonitoring};
    EXPECT_EQ(firstPolls, answeredInTime() && !closing ? std::vector<int>{} : failure) << framesHeard();
    ASSERT_TRUE(tables().Mode.MonitorMode) << "a late STOP was taken";
    nextGeneration();
    const std::size_t nextFrom = relay.receivedCommands().size();
    poll();
    EXPECT_TRUE(tables().Mode.MonitorMode) << "a late STOP was taken";
    EXPECT_TRUE(tables().Mode.Linked);
    // State reads late past their three sends hold up the next poll's: when its first
    // read's three sends all go before the late replies are over (the line had not seen
    // the relay so late before the second of them came), that read fails too, and the
    // states' question is asked again; the poll after shows the relay's states.
    if (k == Kind::PollStateReads && !answeredInTime() && firstStateReadUnanswered(nextFrom)) {
        EXPECT_EQ(shownTexts(), (std::vector<int>{DeviceText::NoReplyMonitoring, DeviceText::NoReplyMonitoring}));
        nextGeneration();
        poll();
        EXPECT_EQ(shownTexts().size(), 2u) << "said a third time";
    } else {
        EXPECT_EQ(shownTexts(), firstPolls) << "said again";
    }
    expectStatesOfTheRelay(kinds);
    if (ladderView) expectValuesOfTheRelay(k != Kind::PollValueRead);
    if (k == Kind::PollValueRead) {
        // Once the late replies are over, the next poll reads both values.
        QTest::qWait(static_cast<int>((relaylink::LateReplyLimit + relaylink::ReplyInFlight).count()));
        nextGeneration();
        poll();
        expectValuesOfTheRelay(true);
        EXPECT_EQ(shownTexts(), firstPolls) << "said again";
    }
    EXPECT_EQ(frame->statusPanes().text(StatusPanes::Mode).toStdString(), app->strings().text(DeviceText::ModeRun));
    expectWindowNeverHeld();
}

// Relay > Read Program: the relay's program, whatever the late replies; a read that fails
// says so once, and the next read (at once) reads it whole.
void LateReplies::readProgram()
{
    const auto program = relayHoldsAProgram();
    relay.clearRecording();
    watchWindow();
    // Every command: the first frames of the read, whatever they are; else the lines
    // 109..116, whose answers only their requests tell apart (a late reply of block 28
    // was once taken for block 29's).
    makeLate("LR28", row().everyCommand ? 9 : -1);
    if (!row().everyCommand) makeLate("LR29");
    blocking([&] { client().runCommand(cmd::ReadProgram); });
    answerAtOnce();
    if (answeredInTime()) {
        EXPECT_TRUE(shownTexts().empty());
    } else {
        EXPECT_EQ(shownTexts(), std::vector<int>{DeviceText::NoReply}) << "a failed read is said once, as a silent relay";
        EXPECT_FALSE(tables().Mode.Modified);
        expectNothingSentTwice("LR");
        // The relay still works through the late frames: a read while their replies may
        // come spends its frames behind them. The next read once they are over.
        waitOutLateReplies();
        relay.clearRecording();
        messages.shown.clear();
        blocking([&] { client().runCommand(cmd::ReadProgram); });
        EXPECT_TRUE(shownTexts().empty());
    }
    expectProgram(program);
    EXPECT_TRUE(tables().Mode.Linked);
    expectNothingSentTwice("LR");
    expectWindowNeverHeld();
}

// Relay > Write Program: the relay ends with exactly Selvan's program, nothing sent twice;
// a write that fails says so once, and the next write (at once) writes it whole.
void LateReplies::writeProgram()
{
    fillProgram();
    const auto program = tables().LadderGrid;
    relay.clearRecording();
    watchWindow();
    makeLate("LW01", row().everyCommand ? 9 : -1);
    if (!row().everyCommand) makeLate("LW02");
    blocking([&] { client().runCommand(cmd::WriteProgram); });
    answerAtOnce();
    const std::vector<int> confirm{DeviceText::ConfirmWrite};
    if (answeredInTime()) {
        EXPECT_EQ(shownTexts(), confirm);
    } else {
        // The first frames late (every command): "MR" fails before anything is asked.
        const std::vector<int> failed = row().everyCommand ? std::vector<int>{DeviceText::NoReply}
                                                           : std::vector<int>{DeviceText::ConfirmWrite, DeviceText::NoReply};
        EXPECT_EQ(shownTexts(), failed) << "a failed write is said once, as a silent relay";
        expectNothingSentTwice("LW");
        waitOutLateReplies();
        relay.clearRecording();
        messages.shown.clear();
        blocking([&] { client().runCommand(cmd::WriteProgram); });
        EXPECT_EQ(shownTexts(), confirm);
    }
    expectNothingSentTwice("LW");
    expectNothingSentTwice("FW");
    // Read back at once: the relay holds exactly the program written.
    messages.shown.clear();
    tables().LadderGrid.fill(' ');
    blocking([&] { client().runCommand(cmd::ReadProgram); });
    EXPECT_TRUE(shownTexts().empty());
    expectProgram(program);
    expectWindowNeverHeld();
}

// The clock read of an idle tick, which never holds the window: the relay's clock; one
// that fails asks once whether to keep the link (OK). The next read, passed over while
// the first's late replies may still come, reads the relay's clock of then.
void LateReplies::clockRead()
{
    tables().Mode.LadderView = false;
    watchWindow();
    nextGeneration();
    makeLate("BRR01");
    // Ticks at the tick's pace until a read has gone out after `after` frames, then waits
    // for its end.
    const auto readClock = [&](std::size_t after) {
        QElapsedTimer sinceTick;
        sinceTick.start();
        client().EvTimer(TickTimerId);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const bool sent = relay.receivedCommands().size() > after;
            if (!sent && sinceTick.elapsed() >= 400) {
                sinceTick.restart();
                client().EvTimer(TickTimerId);
            }
            return sent && !client().device().ClockReadUnderWay();
        }, 15000));
    };
    readClock(relay.receivedCommands().size());
    const auto expectClockOfTheRelay = [&] {
        const relaytest::RelayClock c = relay.state().clock;
        const SimClock& shown = app->runTables().Clock;
        EXPECT_EQ(shown.Hour, c.hour);
        EXPECT_EQ(shown.MinuteTens * 10 + shown.MinuteUnits, c.minute);
        EXPECT_EQ(shown.Day, c.day);
    };
    if (answeredInTime()) {
        EXPECT_TRUE(shownTexts().empty());
        expectClockOfTheRelay();
    } else {
        EXPECT_EQ(shownTexts(), std::vector<int>{DeviceText::NoClockReply});
    }
    ASSERT_TRUE(tables().Mode.Linked);
    if (!answeredInTime()) {
        answerAtOnce();
        waitOutLateReplies();
    }
    const std::vector<int> first = shownTexts();
    nextGeneration();
    readClock(relay.receivedCommands().size());
    answerAtOnce();
    expectClockOfTheRelay();
    EXPECT_EQ(shownTexts(), first) << "said again";
    expectWindowNeverHeld();
}

// A command chosen while a poll's state read waits on the relay (the states late; every
// command: the command's own frames late too): the command does what the relay says, the
// poll it left says nothing, and the polls after show the relay's states.
void LateReplies::commandDuringPoll()
{
    const Kind k = row().kind;
    std::array<std::uint8_t, LadderGridBytes> program{};
    if (k == Kind::ReadDuringPoll) program = relayHoldsAProgram();
    nextGeneration();
    monitor(true);
    watchWindow();
    nextGeneration();
    relay.clearRecording();
    relay.injectFault("CR", RelayFault::late(delay(), -1));
    pollUntilWaitingFor("CR", 0);
    if (row().everyCommand) relay.injectFault("", RelayFault::late(delay(), k == Kind::ReadDuringPoll ? 9 : -1));
    const std::size_t sentBefore = relay.receivedCommands().size();
    const relaytest::RelayState relayBefore = relay.state();
    // The relay answers one frame at a time: the command's replies come behind the late
    // reply of the state read under way, its own late or not; they come within the
    // command's sends only when that one does.
    const bool ownInTime = answeredInTime();
    switch (k) {
    case Kind::ReadDuringPoll:
        blocking([&] { client().runCommand(cmd::ReadProgram); });
        if (ownInTime) {
            EXPECT_TRUE(shownTexts().empty());
        } else {
            EXPECT_EQ(shownTexts(), std::vector<int>{DeviceText::NoReply});
            expectNothingSentTwice("LR");
            answerAtOnce();
            relay.clearRecording();
            messages.shown.clear();
            blocking([&] { client().runCommand(cmd::ReadProgram); });
            EXPECT_TRUE(shownTexts().empty());
        }
        expectProgram(program);
        expectNothingSentTwice("LR");
        break;
    case Kind::WriteDuringPoll: {
        // The relay runs: the write is refused before anything reaches it.
        blocking([&] { client().runCommand(cmd::WriteProgram); });
        EXPECT_EQ(shownTexts(), std::vector<int>{ownInTime ? DeviceText::RelayRunning : DeviceText::NoReply});
        const std::vector<std::string> sent = relay.receivedCommands();
        // (A fence, "XR", may go before the check: the state read's reply is owed.)
        for (std::size_t i = sentBefore; i < sent.size(); ++i)
            EXPECT_TRUE(sent[i] == "MR" || sent[i] == "CR" || sent[i] == "XR") << sent[i];
        EXPECT_EQ(relay.state().lineBlocks, relayBefore.lineBlocks);
        break;
    }
    case Kind::StopDuringPoll:
        blocking([&] { client().runCommand(cmd::Stop); });
        if (ownInTime) {
            EXPECT_TRUE(shownTexts().empty());
            EXPECT_FALSE(tables().Mode.MonitorMode);
        } else {
            EXPECT_EQ(shownTexts(), std::vector<int>{DeviceText::NoReply});
            EXPECT_TRUE(tables().Mode.MonitorMode);
        }
        EXPECT_EQ(relay.state().running, !ownInTime);
        break;
    case Kind::ClockDuringPoll: {
        enterClockWhenAsked();
        blocking([&] { client().runCommand(cmd::DeviceClock); });
        EXPECT_EQ(shownTexts(), ownInTime ? std::vector<int>{} : std::vector<int>{DeviceText::NoReply});
        // The relay took the frame (a late reply is still its answer to it).
        expectClockEntered(relay.state().clock);
        break;
    }
    default: break;
    }
    answerAtOnce();
    EXPECT_TRUE(tables().Mode.Linked);
    const std::vector<int> afterCommand = shownTexts();
    if (tables().Mode.MonitorMode) {
        // The polls go on, with the relay's states; the poll left says nothing.
        nextGeneration();
        poll();
        poll();
        expectStatesOfTheRelay("IQMRCTGHXY");
    }
    EXPECT_EQ(shownTexts(), afterCommand) << "the poll left said something";
    expectWindowNeverHeld();
}

} // namespace

TEST_P(LateReplies, EachRequestTakesOnlyItsOwnAnswer)
{
    switch (row().kind) {
    case Kind::PollStateReads:
    case Kind::PollValueRead:
    case Kind::PollClosingRead: pollKind(); break;
    case Kind::ReadProgram: readProgram(); break;
    case Kind::WriteProgram: writeProgram(); break;
    case Kind::ClockRead: clockRead(); break;
    default: commandDuringPoll(); break;
    }
}

namespace {

// The delays sampled per kind (the link's own table covers every 0.1 s from 0.6 to 3.5 s):
// the closing "MR" (cheap) at every sample; the others at fewer: answered by the first
// send, by a later send than the first (its earlier sends' replies still to come), after
// the three sends (3.1 s, the limit of the last round), and the latest (3.5 s).
std::vector<Row> rows()
{
    const std::vector<int> every = {600, 1000, 1500, 2000, 2500, 3000, 3100, 3500};
    const std::vector<int> fewer = {600, 1500, 3100, 3500};
    std::vector<Row> out;
    const auto add = [&](Kind k, bool all, const std::vector<int>& delays) {
        for (int d : delays) out.push_back({k, all, d});
    };
    add(Kind::PollStateReads, false, {600, 1000, 2000, 2500, 3100, 3500});
    add(Kind::PollValueRead, false, {600, 1500, 2000, 3100, 3500});
    add(Kind::PollClosingRead, false, every);
    add(Kind::ReadProgram, false, fewer);
    add(Kind::WriteProgram, false, fewer);
    add(Kind::ClockRead, false, {1500, 3100, 3500});
    for (Kind k : {Kind::ReadDuringPoll, Kind::WriteDuringPoll, Kind::StopDuringPoll, Kind::ClockDuringPoll})
        add(k, false, {1500, 3100});
    add(Kind::PollStateReads, true, {1000, 2500, 3100, 3500});
    for (Kind k : {Kind::ReadProgram, Kind::WriteProgram, Kind::ReadDuringPoll, Kind::WriteDuringPoll,
                   Kind::StopDuringPoll, Kind::ClockDuringPoll})
        add(k, true, {2000, 3100});
    return out;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Shell, LateReplies, ::testing::ValuesIn(rows()), rowName);

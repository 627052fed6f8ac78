// Whose reply a reply is, through the main window linked to the virtual relay on a
// pseudo-terminal. A refusal names only the relay's station: one that may be another
// request's late refusal is nobody's, so that the user's Stop is not said refused and the
// poll's state reads are not ended by the value reads' late refusals. A command that
// changes the relay ends the questions asked before it: after the user's Stop, a reply
// of a model read asked before it is never taken for the next command's model read.
#include "ladder/app/ClientArea.h"
#include "ladder/app/CommandIds.h"
#include "ladder/app/StatusPanes.h"
#include "ladder/link/DeviceOperations.h"
#include "ladder/link/DeviceTexts.h"
#include "LinkedShellFixture.h"

#include <QTest>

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

// The frames the relay heard from the `from`-th on, as command letters and parameters.
std::vector<std::string> framesHeard(relaytest::VirtualRelay& relay, std::size_t from = 0)
{
    std::vector<std::string> out;
    const std::vector<relaylink::Bytes> frames = relay.receivedFrames();
    for (std::size_t i = from; i < frames.size(); ++i)
        if (frames[i].size() >= 10) out.emplace_back(frames[i].begin() + 5, frames[i].end() - 3);
    return out;
}

std::string joined(const std::vector<std::string>& frames)
{
    std::string s;
    for (const std::string& f : frames) s += " " + f;
    return s;
}

// The kinds of state the ladder view's poll reads, in its order.
constexpr std::string_view Kinds = "IQMRCTGHXY";

struct RepliesTaken : RelayShellTest {
    // The ladder view; with `balloon`, the coil of timer T1 under the cursor, whose value
    // each poll reads.
    void monitorLadderView(bool balloon)
    {
        tables().Mode.LadderView = true;
        if (balloon) showTimerBalloon();
        // The relay's states, a pattern of its own for each kind.
        relay.with([](RelayDevice& d) {
            for (std::size_t k = 0; k < Kinds.size(); ++k) {
                std::string& s = d.state.states[Kinds[k]];
                for (std::size_t i = 0; i < s.size(); ++i) s[i] = (i + 3 * k) % 11 < 4 ? '1' : '0';
            }
        });
        messages.answers = {platform::MessageAnswer::No};   // no read before monitoring
        client().runCommand(cmd::Monitor);
        ASSERT_TRUE(tables().Mode.MonitorMode);
        messages.shown.clear();
        messages.answers.clear();
    }
    // Ticks until the relay has heard `frame` (letters and parameters) after `after`
    // frames; the poll is then under way.
    void pollUntilHeard(const std::string& frame, std::size_t after)
    {
        client().EvTimer(TickTimerId);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const std::vector<std::string> f = framesHeard(relay, after);
            if (std::find(f.begin(), f.end(), frame) != f.end()) return true;
            if (!client().device().PollUnderWay()) client().EvTimer(TickTimerId);
            return false;
        }, 20000)) << frame << " never went out";
    }
    bool showsTheRelaysStates()
    {
        const relaytest::RelayState s = relay.state();
        for (char k : Kinds) {
            const std::string& want = s.states.at(k);
            for (std::size_t i = 1; i <= want.size(); ++i) {
                const std::uint8_t v = k == 'H' ? app->runTables().Blocks.TextCoilWord[i]
                                                : app->runTables().ElementStates[static_cast<int>(*stateRowOfLetter(k))][i];
                if ((v ? '1' : '0') != want[i - 1]) return false;
            }
        }
        return true;
    }
    std::string modePane() { return frame->statusPanes().text(StatusPanes::Mode).toStdString(); }
};

struct StopRow {
    const char* name;
    const char* lateFrame;                 // the Stop's own frame whose reply comes late
    std::chrono::milliseconds chosenAfter;   // the Stop chosen this long after the poll's value read
};

void PrintTo(const StopRow& r, std::ostream* os) { *os << r.name; }

struct StopWhileARefusalComes : RepliesTaken, ::testing::WithParamInterface<StopRow> {};

} // namespace

// Monitoring with the balloon of timer T1, whose value reads the relay refuses 1 s late.
// The user chooses Stop while the poll's value read waits; the Stop's model read or its
// stop frame gets its reply 0.6 s late. A refusal names no command: the value read's
// cannot be told from one of the Stop's by itself; by the relay's order it is the value
// read's, and the Stop's frame waits on for its own answer, which comes behind it. The
// Stop is not said refused, the relay stops, no fence goes and no frame of the Stop goes
// out twice.
TEST_P(StopWhileARefusalComes, TheStopIsNotSaidRefused)
{
    const StopRow& row = GetParam();
    startLinked(true);
    monitorLadderView(true);
    poll();
    poll();
    ASSERT_TRUE(shownTexts().empty());
    const std::size_t before = relay.receivedFrames().size();
    relay.injectFault("BRT01", RelayFault::refuseLate('4', 1000ms, -1));
    relay.injectFault(row.lateFrame, RelayFault::late(600ms));
    pollUntilHeard("BRT01", before);
    QTest::qWait(static_cast<int>(row.chosenAfter.count()));
    const std::size_t stopFrom = relay.receivedFrames().size();
    client().runCommand(cmd::Stop);
    const std::vector<std::string> stop = framesHeard(relay, stopFrom);
    EXPECT_TRUE(shownTexts().empty()) << "the Stop was said refused (" << (shownTexts().empty() ? 0 : shownTexts()[0])
                                      << ")";
    EXPECT_FALSE(relay.state().running) << "the relay was not stopped";
    EXPECT_FALSE(tables().Mode.MonitorMode);
    EXPECT_EQ(stop, (std::vector<std::string>{"MR", "ST"})) << "the Stop's frames:" << joined(stop);
    EXPECT_EQ(modePane(), app->strings().text(DeviceText::ModeEdit));
}

INSTANTIATE_TEST_SUITE_P(Shell, StopWhileARefusalComes,
                         ::testing::Values(StopRow{"ItsStopFrameLate", "ST", 600ms},
                                           StopRow{"ItsModelReadLate", "MR", 500ms}),
                         [](const ::testing::TestParamInfo<StopRow>& i) { return std::string(i.param.name); });

namespace {
// The time the relay takes to answer a state read, in ms.
struct ValueReadsRefusedLate : RepliesTaken, ::testing::WithParamInterface<int> {};
} // namespace

// Monitoring on the 400 ms tick in the ladder view with the balloon of timer T1; the
// relay answers each state read in the row's time and refuses every value read 1 s late,
// so that a value read's late refusals come while the next poll's state reads wait. For
// 14 s every poll reads all its states, each kind once and in order, none ended early by
// a refusal and none sent again for a reply dropped; the window shows the relay's states.

TEST_P(ValueReadsRefusedLate, NoStateReadEnds)
{
    startLinked();
    monitorLadderView(true);
    QTest::qWait(800);
    relay.injectFault("BR", RelayFault::refuseLate('4', 1000ms, -1));
    relay.injectFault("CR", RelayFault::late(std::chrono::milliseconds(GetParam()), -1));
    relay.clearRecording();
    QTest::qWait(14000);
    const std::vector<std::string> frames = framesHeard(relay);
    relay.with([](RelayDevice& d) { d.clearFaults(); });
    // The polls: from one read of I to the next; the first and the last may be cut by
    // the recording.
    std::vector<std::vector<std::string>> polls;
    for (const std::string& f : frames) {
        if (f == "CRIFF") polls.emplace_back();
        if (!polls.empty() && f.starts_with("CR")) polls.back().push_back(f);
    }
    ASSERT_GE(polls.size(), 3u);
    std::vector<std::string> whole;
    for (char k : Kinds) whole.push_back(std::string("CR") + k + "FF");
    int cut = 0;
    for (std::size_t p = 0; p + 1 < polls.size(); ++p) {
        if (polls[p] == whole) continue;
        ++cut;
        ADD_FAILURE() << "poll " << p << " read the states" << joined(polls[p]);
    }
    std::printf("[ figure ] value reads refused 1 s late: %zu polls in 14 s, %d with their state reads cut short or "
                "sent again (goal: none)\n",
                polls.size() - 1, cut);
    EXPECT_TRUE(tables().Mode.MonitorMode);
    for (int text : shownTexts()) EXPECT_EQ(text, DeviceText::ValueReadsRefused) << "a state read was said to fail";
    poll();
    EXPECT_TRUE(showsTheRelaysStates());
}

INSTANTIATE_TEST_SUITE_P(Shell, ValueReadsRefusedLate, ::testing::Values(80, 120, 160, 200, 250, 320),
                         [](const ::testing::TestParamInfo<int>& i) { return "StateReplies" + std::to_string(i.param) + "ms"; });

// Monitoring in the ladder view: the relay answers the polls at once, then is busy 2.7 s
// over the first frame of a poll's markers read ("CR M") and answers the frames written
// meanwhile right behind it, in order, round after round. Whatever that poll's reads come
// to, no kind read after the markers (the clock switches, "CR R", whose answer has the
// markers' length, come next) shows the markers' states, and the next poll shows the
// relay's states of every kind. (Before, the next read of that length went out as soon as
// the markers' tries were over and took the markers' reply of the pile, every round.)
TEST_F(RepliesTaken, APileOfRepliesBehindABusyRelayGivesEachKindItsOwnStates)
{
    startLinked();
    monitorLadderView(false);
    messages.answers.assign(16, platform::MessageAnswer::Ok);   // the states' question keeps the link
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        poll();
        ASSERT_TRUE(showsTheRelaysStates());
        relay.injectFault("CRMFF", RelayFault::late(2700ms));
        poll();
        EXPECT_TRUE(showsTheRelaysStates()) << "a kind shows another kind's states";
        poll();
        EXPECT_TRUE(showsTheRelaysStates());
        ASSERT_TRUE(tables().Mode.MonitorMode);
    }
}

namespace {

enum class After { WriteProgram, Reconnect };

struct AfterStopRow {
    const char* name;
    After command;
};

void PrintTo(const AfterStopRow& r, std::ostream* os) { *os << r.name; }

struct AfterTheStop : RepliesTaken, ::testing::WithParamInterface<AfterStopRow> {};

} // namespace

// The relay's model reads ("MR") answer 1 s late, which the polls have shown. The user
// chooses Stop while a poll's closing model read waits; the Stop's own model read takes
// that one's reply (the same question, asked before the Stop), then the relay stops.
// Right after, the user chooses a command that reads the run state: it reads STOP, never
// the RUN of the Stop's own model read, which comes after the Stop. Write Program asks
// to write (not "the relay runs"); a Connect anew stays in STOP and does not run the
// relay.
TEST_P(AfterTheStop, TheNextModelReadSaysStop)
{
    const AfterStopRow& row = GetParam();
    startLinked(true);
    monitorLadderView(false);
    relay.injectFault("MR", RelayFault::late(1000ms, -1));
    for (int i = 0; i < 3; ++i) poll();
    ASSERT_TRUE(tables().Mode.MonitorMode);
    messages.shown.clear();
    pollUntilHeard("MR", relay.receivedFrames().size());
    QTest::qWait(800);
    client().runCommand(cmd::Stop);
    ASSERT_TRUE(shownTexts().empty());
    ASSERT_FALSE(relay.state().running);
    ASSERT_FALSE(tables().Mode.MonitorMode);
    switch (row.command) {
    case After::WriteProgram:
        fillProgram();
        messages.answers = {platform::MessageAnswer::No};   // not now
        client().runCommand(cmd::WriteProgram);
        EXPECT_EQ(shownTexts(), std::vector<int>{DeviceText::ConfirmWrite}) << "the write read RUN";
        break;
    case After::Reconnect:
        client().device().Disconnect();
        messages.answers = {platform::MessageAnswer::No};   // no read before monitoring, were it asked
        client().device().Connect();
        EXPECT_TRUE(tables().Mode.Linked);
        EXPECT_FALSE(tables().Mode.MonitorMode) << "the Connect read RUN";
        EXPECT_TRUE(shownTexts().empty());
        EXPECT_EQ(modePane(), app->strings().text(DeviceText::ModeEdit));
        break;
    }
    EXPECT_FALSE(relay.state().running) << "the relay was run again";
}

INSTANTIATE_TEST_SUITE_P(Shell, AfterTheStop,
                         ::testing::Values(AfterStopRow{"WriteProgram", After::WriteProgram},
                                           AfterStopRow{"Reconnect", After::Reconnect}),
                         [](const ::testing::TestParamInfo<AfterStopRow>& i) { return std::string(i.param.name); });

// Replies handed over as a USB serial adapter hands them over, through the main window
// monitoring the virtual relay in the ladder view: in two parts some time apart (the
// adapter's latency timer, a relay that pauses within its reply), or in parts of random
// sizes with jitter. Each reply is taken as soon as its last byte is in: the next read's
// frame follows it within the read's try, never before it is whole and never sent again.
// How soon it follows is printed; the benchmark (ReplyHandOverBench) holds the exchange to
// taking a reply within 5 ms of its last byte.
#include "ladder/app/ClientArea.h"
#include "ladder/app/CommandIds.h"
#include "LinkedShellFixture.h"
#include "relaylink/SelvanExchange.h"
#include "tests/support/RunQueueWait.h"

#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace selvan;
using namespace selvan::test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

struct HandOverRow {
    const char* name;
    relaytest::HandOver handOver;
};

void PrintTo(const HandOverRow& r, std::ostream* os) { *os << r.name; }

struct HandedOverReplies : RelayShellTest, ::testing::WithParamInterface<HandOverRow> {
    // A try's time is held in the window's and the relay's own time: the window's and the relay's waits for a processor on
    // a busy machine left out, their time asleep (on the line, a timer) counted.
    relaytest::ChainOwnClock own{{relay.threadId()}};
};

} // namespace

// Monitoring in the ladder view, each poll reading the states of every kind one after the
// other. Each state read's reply is taken once its last byte is in and before its try's
// time is up: the poll's next frame follows the reply's last byte, within the try (the
// reply not waited out), and no state read is sent again. How soon the next frame follows
// is printed; it is the benchmark's to hold to a goal (a loaded machine stretches it).
// Before, the reply was read at an estimate of when it would be whole: the next frame
// came 31 to 205 ms (median) and up to 400 ms after it for parts 50 to 200 ms apart.
TEST_P(HandedOverReplies, TheNextReadFollowsAReplyAtOnce)
{
    const HandOverRow& row = GetParam();
    startLinked();
    relay.setPacing(relaytest::LinePacing{19200, 3ms, row.handOver});
    tables().Mode.LadderView = true;
    messages.answers = {platform::MessageAnswer::No};   // no read before monitoring
    client().runCommand(cmd::Monitor);
    ASSERT_TRUE(tables().Mode.MonitorMode);
    messages.shown.clear();
    messages.answers.clear();
    QTest::qWait(1000);
    relay.clearRecording();
    // The state reads of some polls: each reply recorded with the frame after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return relay.replyEnds().size() >= 24; }, 30000));
    // A poll's closing read waits for the next tick.
    const auto stateRead = [](const relaylink::Bytes& frame, const relaylink::Bytes&) {
        return frame.size() > 6 && frame[5] == 'C' && frame[6] == 'R';
    };
    const std::vector<long long> delays = relaytest::nextFrameDelays(relay, stateRead);
    ASSERT_GE(delays.size(), 12u);
    const long long median = delays[delays.size() / 2];
    std::printf("[ figure ] %s: the next frame %lld ms (median), %lld ms (9 in 10), %lld ms (worst) after a reply's "
                "last byte, over %zu replies\n",
                row.name, median, delays[delays.size() * 9 / 10], delays.back(), delays.size());
    // Each state read followed by a frame: its reply's last byte came before that frame
    // (the reply taken, not given up), the frame came within the read's try, and it was
    // not the same read sent again.
    const std::vector<relaylink::Bytes> frames = relay.receivedFrames();
    const std::vector<Clock::time_point> heard = relay.receivedTimes();
    const std::vector<Clock::time_point> ends = relay.replyEnds();
    int followed = 0;
    for (std::size_t i = 0; i + 1 < frames.size() && i + 1 < heard.size(); ++i) {
        if (!stateRead(frames[i], frames[i + 1])) continue;
        ++followed;
        const auto end = std::upper_bound(ends.begin(), ends.end(), heard[i]);
        EXPECT_TRUE(end != ends.end() && *end <= heard[i + 1]) << "state read " << i << ": the next frame went before its reply was in";
        EXPECT_LT(own.ownMs(heard[i], heard[i + 1]), relaylink::SelvanReplyWait.count())
            << "state read " << i << ": its reply was waited out";
        EXPECT_NE(frames[i + 1], frames[i]) << "state read " << i << " was sent again";
    }
    EXPECT_GE(followed, 12);
    EXPECT_TRUE(tables().Mode.MonitorMode);
    EXPECT_TRUE(shownTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Shell, HandedOverReplies,
    ::testing::Values(HandOverRow{"TwoParts50msApart", relaytest::HandOver{2, 50ms}},
                      HandOverRow{"TwoParts200msApart", relaytest::HandOver{2, 200ms}},
                      HandOverRow{"ThreeUnevenParts100msApartWithJitter", relaytest::HandOver{3, 100ms, true, 50ms}}),
    [](const ::testing::TestParamInfo<HandOverRow>& i) { return std::string(i.param.name); });

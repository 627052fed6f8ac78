// Replies handed over as a USB serial adapter hands them over, through the main window
// monitoring the virtual relay in the ladder view: in two parts some time apart (the
// adapter's latency timer, a relay that pauses within its reply), or in parts of random
// sizes with jitter. Each reply is taken as soon as its last byte is in: the next read's
// frame follows it at once, not at an estimate of when the reply would be whole. The
// figures are printed; the benchmark (RelayTimingBench) has the precise ones.
#include "ladder/app/ClientArea.h"
#include "ladder/app/CommandIds.h"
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
using Clock = std::chrono::steady_clock;

namespace {

struct HandOverRow {
    const char* name;
    relaytest::HandOver handOver;
};

void PrintTo(const HandOverRow& r, std::ostream* os) { *os << r.name; }

struct HandedOverReplies : RelayShellTest, ::testing::WithParamInterface<HandOverRow> {};

} // namespace

// Monitoring in the ladder view, each poll reading the states of every kind one after the
// other: from the last byte of a state read's reply to the frame of the poll's next read.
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
    const std::vector<long long> delays = relaytest::nextFrameDelays(relay, [](const relaylink::Bytes& frame, const relaylink::Bytes&) {
        return frame[5] == 'C' && frame[6] == 'R';
    });
    ASSERT_GE(delays.size(), 12u);
    const long long median = delays[delays.size() / 2];
    std::printf("[ figure ] %s: the next frame %lld ms (median), %lld ms (9 in 10), %lld ms (worst) after a reply's "
                "last byte, over %zu replies\n",
                row.name, median, delays[delays.size() * 9 / 10], delays.back(), delays.size());
    // Loose, for a loaded machine (and the window's own work between its reads, some 6 to
    // 8 ms in a build with the sanitizers).
    EXPECT_LE(median, 20);
    EXPECT_LE(delays[delays.size() * 9 / 10], 40);
    EXPECT_TRUE(tables().Mode.MonitorMode);
    EXPECT_TRUE(shownTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Shell, HandedOverReplies,
    ::testing::Values(HandOverRow{"TwoParts50msApart", relaytest::HandOver{2, 50ms}},
                      HandOverRow{"TwoParts200msApart", relaytest::HandOver{2, 200ms}},
                      HandOverRow{"ThreeUnevenParts100msApartWithJitter", relaytest::HandOver{3, 100ms, true, 50ms}}),
    [](const ::testing::TestParamInfo<HandOverRow>& i) { return std::string(i.param.name); });

// Replies handed over as a USB serial adapter hands them over, through Dorvik's main
// window monitoring the virtual relay: in parts some time apart (the adapter's latency
// timer, a relay that pauses within its reply, up to Dorvik's 60 ms between bytes), of
// random sizes and with jitter. Each reply is taken as soon as its last byte is in (the
// line hands a reply over once its end is in): the next read's frame follows it, never
// at its try's time, and no try of the poll fails. The figures are printed; the
// benchmarks (RelayTimingBench, ReplyHandOverBench) have the precise ones.
#include "RealisticDiagramOnRelay.h"

#include "diagram/app/MainWindow.h"
#include "diagram/app/MonitorCommands.h"
#include "diagram/app/RelayCommands.h"
#include "diagram/link/Monitoring.h"
#include "diagram/model/Commands.h"
#include "diagram/link/LinkTexts.h"
#include "relaylink/DorvikExchange.h"

#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace dorvik;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

struct HandOverRow {
    const char* name;
    relaytest::HandOver handOver;
};

void PrintTo(const HandOverRow& r, std::ostream* os) { *os << r.name; }

struct HandedOverReplies : RealisticDiagramOnRelay, ::testing::WithParamInterface<HandOverRow> {};

} // namespace

// Monitoring, the relay holding the diagram: from the last byte of a reply to the frame
// of the read that follows it within the poll (the clock read, the model read, the states
// of every kind, the values).
TEST_P(HandedOverReplies, TheNextReadFollowsAReplyAtOnce)
{
    const HandOverRow& row = GetParam();
    runTransfer(cmd::DeviceWrite);
    ASSERT_EQ(texts(), (std::vector<int>{StrConfirmWrite}));
    relay.with([](relaytest::RelayDevice& d) { d.state.unlocked = true; });
    app->frame()->relay().monitorOf(child()).Monitor().uploadAvailable = false;
    relay.setPacing(relaytest::LinePacing{19200, 3ms, row.handOver});
    messages.shown.clear();
    messages.answers = {platform::MessageAnswer::No};
    trigger(cmd::DeviceMonitor);
    ASSERT_TRUE(child().Modes().monitoring);
    QTest::qWait(1000);
    relay.clearRecording();
    ASSERT_TRUE(QTest::qWaitFor([&] { return relay.replyEnds().size() >= 40; }, 30000));
    // The poll's last reply waits for the next poll, which starts with the clock read.
    const std::vector<long long> delays = relaytest::nextFrameDelays(relay, [](const relaylink::Bytes&, const relaylink::Bytes& next) {
        return std::string(next.begin() + 5, next.end() - 3) != "BRR01";
    });
    ASSERT_GE(delays.size(), 20u);
    const long long median = delays[delays.size() / 2];
    std::printf("[ figure ] %s: the next frame %lld ms (median), %lld ms (9 in 10), %lld ms (worst) after a reply's "
                "last byte, over %zu replies\n",
                row.name, median, delays[delays.size() * 9 / 10], delays.back(), delays.size());
    // Bounded by the protocol alone, so that a loaded machine keeps it: no reply waited for
    // until its try's time (before: 13 to 20 ms (median), 16 to 47 ms (nine replies in
    // ten), and parts that drifted past Dorvik's 60 ms between bytes under load failed
    // their try).
    EXPECT_LT(delays.back(), relaylink::DorvikReadTotal.count()) << "a reply waited for until its try's time";
    EXPECT_TRUE(child().Modes().monitoring);
    EXPECT_TRUE(texts().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Shell, HandedOverReplies,
    ::testing::Values(HandOverRow{"TwoParts55msApart", relaytest::HandOver{2, 55ms}},
                      HandOverRow{"FourParts15msApart", relaytest::HandOver{4, 15ms}},
                      HandOverRow{"ThreeUnevenParts30msApartWithJitter", relaytest::HandOver{3, 30ms, true, 20ms}}),
    [](const ::testing::TestParamInfo<HandOverRow>& i) { return std::string(i.param.name); });

// Connecting again through the main window: what the line learnt of one relay does not
// hold for the next it is linked to.
#include "ladder/app/ClientArea.h"
#include "LinkedShellFixture.h"

#include <QTest>

#include <chrono>
#include <cstdio>
#include <vector>

using namespace selvan;
using namespace selvan::test;
using namespace std::chrono_literals;

namespace {
struct Reconnect : RelayShellTest {
    relaytest::VirtualRelay other;
};
} // namespace

// Linked to a relay that has come to answer a second late (its idle clock reads show it),
// the user disconnects and connects to another relay, prompt but for one lost reply of the
// model read: the read is sent again after the rule's 800 ms, not after the time the
// first relay took. Before, the line kept the first relay's lateness for 30 s.
TEST_F(Reconnect, TheNextRelayIsNotWaitedForAsTheLastWas)
{
    startLinked();
    relay.injectFault("BRR01", relaytest::RelayFault::late(1000ms, -1));
    relaylink::QtSerialLine& line = client().serialLine();
    ASSERT_TRUE(QTest::qWaitFor([&] { return line.lateReplies().tryWait(relaylink::SelvanReplyWait, line.now()) > 1000ms; },
                                30000))
        << "the line did not learn that the relay answers late";
    const auto learnt = std::chrono::duration_cast<std::chrono::milliseconds>(
        line.lateReplies().tryWait(relaylink::SelvanReplyWait, line.now()));
    client().device().Disconnect();
    ASSERT_FALSE(tables().Mode.Linked);

    other.injectFault("MR", relaytest::RelayFault::silence(1));
    messages.shown.clear();
    linkTo(other);
    const std::vector<std::chrono::steady_clock::time_point> heard = other.receivedTimes();
    const std::vector<std::string> commands = other.receivedCommands();
    ASSERT_GE(commands.size(), 2u);
    ASSERT_EQ(commands[0], "MR");
    ASSERT_EQ(commands[1], "MR");
    const auto resent = std::chrono::duration_cast<std::chrono::milliseconds>(heard[1] - heard[0]);
    std::printf("[ figure ] the lost model read sent again %lld ms after the first (the rule's wait: 800; the "
                "first relay's: %lld)\n",
                static_cast<long long>(resent.count()), static_cast<long long>(learnt.count()));
    // Linked to the next relay, the line waits the rule's time for a reply; the lost
    // read went again before the first relay's time would have let it.
    EXPECT_EQ(line.lateReplies().tryWait(relaylink::SelvanReplyWait, line.now()), relaylink::SelvanReplyWait)
        << "the line waits for the next relay as it did for the last";
    EXPECT_LT(resent, learnt);
    EXPECT_TRUE(shownTexts().empty());
}

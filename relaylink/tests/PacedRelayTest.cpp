// The virtual relay paced as a real line: a reply is whole and correct, and never
// arrives before the frame and the reply could have crossed the line at its baud rate
// and the relay time has passed. The line's wait for the rest of a reply assumes 19200
// baud: on a slower line the reads still gather the whole reply.
#include "relaylink/DorvikExchange.h"
#include "relaylink/SelvanExchange.h"
#include "relaylink/qt/QtSerialLine.h"
#include "tests/support/VirtualRelay.h"

#include <gtest/gtest.h>

using namespace relaylink;
using namespace std::chrono_literals;

TEST(PacedRelay, RepliesTakeTheLinesTimeAndArriveWhole)
{
    const DeviceFrame systemRead(*IdNumber::fromInt(1), DeviceCommand::CmdSystemRead, "");
    struct Case {
        int baud;
        Millis relayTime;
    };
    for (const Case c : {Case{19200, 3ms}, Case{4800, 10ms}}) {
        SCOPED_TRACE(c.baud);
        relaytest::VirtualRelay relay;
        relay.setPacing(relaytest::LinePacing{c.baud, c.relayTime});
        QtSerialLine line;
        ASSERT_TRUE(line.open(relay.devicePath(), "COM1"));
        const auto start = std::chrono::steady_clock::now();
        const SelvanOutcome out = SelvanExchange(line).exchange(systemRead);
        const auto took = std::chrono::steady_clock::now() - start;
        ASSERT_TRUE(out.reply.accepted());
        EXPECT_EQ(out.sends, 1);
        const auto sent = relay.sentReplies();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_TRUE(std::equal(sent[0].begin(), sent[0].end(), out.reply.bytes().begin(), out.reply.bytes().end()));
        const relaytest::LinePacing pacing{c.baud, c.relayTime};
        EXPECT_GE(took, pacing.wireTime(systemRead.size() + sent[0].size()) + c.relayTime);

        relay.with([](relaytest::RelayDevice& d) { d.state.settings = "10000"; });
        const DeviceFrame modelRead(*IdNumber::fromInt(1), DeviceCommand::CmdModelRead, "");
        const DorvikOutcome dorvik = DorvikExchange(line).exchange(modelRead, ExchangeOp::ModelRead);
        EXPECT_EQ(dorvik.result, ExchangeResult::Answered);
        EXPECT_EQ(dorvik.tries, 1);
        EXPECT_EQ(dorvik.reply.size(), 16u);
    }
}

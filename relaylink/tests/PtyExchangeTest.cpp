// Both exchange rules end to end: QSerialPort on a pseudo-terminal, the virtual relay on
// the other side. The time limits here are the protocol's own.
#include "relaylink/DorvikExchange.h"
#include "relaylink/SelvanExchange.h"
#include "relaylink/qt/QtSerialLine.h"
#include "tests/support/VirtualRelay.h"

#include <gtest/gtest.h>

using namespace relaylink;
using relaytest::RelayFault;
using namespace std::chrono_literals;

namespace {

// Only for waits that the protocol does not fix (a thread of a loaded machine).
constexpr Millis Generous = 10000ms;

// The station number is dereferenced unchecked, so it must be one that fromInt accepts. The
// virtual relay answers to this number; a frame to station 2 gets nothing back.
const IdNumber Station = *IdNumber::fromInt(1);
const DeviceFrame ModelRead(Station, DeviceCommand::CmdModelRead, "");
const DeviceFrame SystemRead(Station, DeviceCommand::CmdSystemRead, "");

using Commands = std::vector<std::string>;

// Each test gets its own relay and its own port, so injected faults, recorded frames and bytes
// left in the input never pass from one test to the next. The relay is declared before the line
// because members are destroyed in reverse order: the port goes first, while the terminal's other
// side still exists.
struct OnPty : ::testing::Test {
    relaytest::VirtualRelay relay;
    QtSerialLine line;
    void SetUp() override
    {
        const SerialOpenResult r = line.open(relay.devicePath(), "COM1");
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs on a
        // port that did not open.
        ASSERT_TRUE(r) << r;
    }
};

} // namespace

TEST_F(OnPty, SelvanSilenceGivesThreeSendsAndNoReply)
{
    // A count of -1 keeps the fault in force for every send, where a positive count such as 2 ends
    // after that many replies.
    relay.injectFault("MR", RelayFault::silence(-1));
    const Millis start = line.now();
    const SelvanOutcome out = SelvanExchange(line).exchange(ModelRead);
    EXPECT_EQ(out.kind(), ReplyKind::ReplyTimeout);
    EXPECT_TRUE(out.noReply());
    EXPECT_EQ(out.sends, 3);
    // Each of the three sends waits its full reply time before the next, so with 800 ms a send the
    // exchange takes at least 2400 ms.
    EXPECT_GE(line.now() - start, 3 * SelvanReplyWait);
    // No reply shows that the relay's side has taken in the third frame, so the test waits for it
    // before comparing the record.
    ASSERT_TRUE(relay.waitForFrames(3, Generous));
    EXPECT_EQ(relay.receivedCommands(), (Commands{"MR", "MR", "MR"}));
    EXPECT_TRUE(relay.sentReplies().empty());
}

TEST_F(OnPty, SelvanTwoBadChecksumsThenAGoodReplyUsesTheThird)
{
    relay.injectFault("MR", RelayFault::badChecksum(2));
    const SelvanOutcome out = SelvanExchange(line).exchange(ModelRead);
    ASSERT_TRUE(out.accepted());
    EXPECT_EQ(out.sends, 3);
    EXPECT_EQ(out.reply.data(), "021040");
    EXPECT_EQ(relay.receivedCommands(), (Commands{"MR", "MR", "MR"}));
    const auto sent = relay.sentReplies();
    ASSERT_EQ(sent.size(), 3u);
    // The relay records its spoiled replies too, so index 2 is the third reply, the only good one,
    // and the outcome must hold exactly its bytes.
    EXPECT_EQ(Bytes(out.reply.bytes().begin(), out.reply.bytes().end()), sent[2]);
}

TEST_F(OnPty, SelvanDoesNotResendARefusal)
{
    // The relay would refuse every "SR", so a resend could not be hidden by a later good answer:
    // it would show as a second "SR" in the record.
    relay.injectFault("SR", RelayFault::refuse('3', -1));
    const SelvanOutcome out = SelvanExchange(line).exchange(SystemRead);
    EXPECT_EQ(out.kind(), ReplyKind::ReplyRefused);
    EXPECT_EQ(out.errorCode(), '3');
    EXPECT_EQ(out.sends, 1);
    // The next exchange is answered, and the relay saw exactly one "SR" before it.
    EXPECT_TRUE(SelvanExchange(line).exchange(ModelRead).accepted());
    EXPECT_EQ(relay.receivedCommands(), (Commands{"SR", "MR"}));
}

TEST_F(OnPty, SelvanIgnoresALateReplyAndPurgesIt)
{
    // The relay holds its "MR" reply; the send gives up after 800 ms. Then the late reply
    // arrives and waits in the input of the port.
    relay.injectFault("MR", RelayFault::held());
    // sendFrame makes a single send without the repeats of exchange, so just one "MR" reply is
    // held back.
    EXPECT_TRUE(SelvanExchange(line).sendFrame(ModelRead).flags.AwaitingReply);
    relay.releaseLateReplies();
    ASSERT_TRUE(line.waitForInput(Generous)) << "the late reply is waiting";

    const SelvanOutcome out = SelvanExchange(line).exchange(SystemRead);
    ASSERT_TRUE(out.accepted());
    EXPECT_EQ(out.sends, 1) << "the late bytes were purged, not read as a bad reply";
    // This is the answer to "SR"; the late "MR" reply would have carried "021040".
    EXPECT_EQ(out.reply.data(), "100000");
    EXPECT_EQ(relay.receivedCommands(), (Commands{"MR", "SR"}));
}

TEST_F(OnPty, AFrameToAnotherStationDrawsNoReply)
{
    const DeviceFrame other(*IdNumber::fromInt(2), DeviceCommand::CmdModelRead, "");
    const SelvanOutcome out = SelvanExchange(line).sendFrame(other);
    EXPECT_TRUE(out.flags.AwaitingReply);
    // The frame must have reached the relay first, otherwise an empty list of replies would prove
    // nothing.
    ASSERT_TRUE(relay.waitForFrames(1, Generous));
    EXPECT_TRUE(relay.sentReplies().empty());
}

// Under this rule a refusal is a failed try and is sent again, where Selvan reports it after one
// send. When the third try is refused too, the outcome is Failed and still carries the relay's
// error code.
TEST_F(OnPty, DorvikTriesARefusalThreeTimes)
{
    relay.with([](relaytest::RelayDevice& d) { d.state.settings = "10000"; });
    relay.injectFault("CL", RelayFault::refuse('2', -1));
    const DeviceFrame clear(Station, DeviceCommand::CmdClear, "");
    const DorvikOutcome out = DorvikExchange(line).exchange(clear, ExchangeOp::Clear);
    EXPECT_EQ(out.result, ExchangeResult::Failed);
    EXPECT_EQ(out.tries, 3);
    EXPECT_EQ(out.reply.errorCode(), '2');
    EXPECT_EQ(relay.receivedCommands(), (Commands{"CL", "CL", "CL"}));
}

TEST_F(OnPty, DorvikReadsABlockAndTheEmptySlotAfterIt)
{
    relay.with([](relaytest::RelayDevice& d) { d.state.settings = "10000"; });
    DorvikExchange link(line);
    const DeviceFrame write(Station, DeviceCommand::CmdBlockWrite, "B011T201I01   201234");   // timer mode 1 (30)
    ASSERT_EQ(link.exchange(write, 24).result, ExchangeResult::Answered);
    const DorvikOutcome t = link.exchange(DeviceFrame(Station, DeviceCommand::CmdBlockRead, "B01"), ExchangeOp::BlockRead);
    ASSERT_EQ(t.result, ExchangeResult::Answered);
    // The answer is no echo of the written text: "00" follows T201, and the final 201234 comes
    // back as 21234.
    EXPECT_EQ(t.reply.data(), "B011T20100I01   21234");
    // Only B01 was written, so B02 is still empty, which is reported as a result of its own and
    // not as Failed.
    const DorvikOutcome e = link.exchange(DeviceFrame(Station, DeviceCommand::CmdBlockRead, "B02"), ExchangeOp::BlockRead);
    EXPECT_EQ(e.result, ExchangeResult::EmptySlot);
}

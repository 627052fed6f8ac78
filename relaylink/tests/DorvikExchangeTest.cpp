// Dorvik's exchange rule on a scripted line with a virtual clock.
#include "relaylink/DorvikExchange.h"
#include "tests/support/ScriptedSerialLine.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace relaylink;
using relaytest::RelayDevice;
using relaytest::RelayFault;
using relaytest::ScriptedSerialLine;
using namespace std::chrono_literals;

namespace {

const IdNumber Station = *IdNumber::fromInt(1);
const DeviceFrame ModelRead(Station, DeviceCommand::CmdModelRead, "");

struct DorvikOnScriptedRelay : ::testing::Test {
    RelayDevice relay;
    ScriptedSerialLine line{ScriptedSerialLine::relay(relay)};
    DorvikExchange link{line};
    DorvikOnScriptedRelay() { relay.state.settings = "10000"; }   // diagram edit mode
};

} // namespace

TEST_F(DorvikOnScriptedRelay, AnsweredReply)
{
    const DorvikOutcome out = link.exchange(ModelRead, ExchangeOp::ModelRead);
    EXPECT_EQ(out.result, ExchangeResult::Answered);
    EXPECT_EQ(out.tries, 1);
    EXPECT_EQ(out.reply.data(), "021040");
}

TEST_F(DorvikOnScriptedRelay, RefusalsAreTriedThreeTimes)
{
    relay.injectFault("MR", RelayFault::refuse('4', -1));
    const DorvikOutcome out = link.exchange(ModelRead, ExchangeOp::ModelRead);
    EXPECT_EQ(out.result, ExchangeResult::Failed);
    EXPECT_EQ(out.tries, 3);
    EXPECT_TRUE(out.refused());
    EXPECT_EQ(out.reply.errorCode(), '4');
    EXPECT_EQ(relay.receivedCommands(), (std::vector<std::string>{"MR", "MR", "MR"}));
}

TEST_F(DorvikOnScriptedRelay, ARefusalThenAnAnswerIsAnswered)
{
    relay.injectFault("MR", RelayFault::refuse('2', 2));
    const DorvikOutcome out = link.exchange(ModelRead, ExchangeOp::ModelRead);
    EXPECT_EQ(out.result, ExchangeResult::Answered);
    EXPECT_EQ(out.tries, 3);
}

// Each try reads for 600 ms and the next goes out at once: the tries are one request, and
// a late reply of one would answer it (see LateReplyTest).
TEST_F(DorvikOnScriptedRelay, SilenceCostsThreeReadsOf600Ms)
{
    relay.injectFault("MR", RelayFault::silence(-1));
    const DorvikOutcome out = link.exchange(ModelRead, ExchangeOp::ModelRead);
    EXPECT_EQ(out.result, ExchangeResult::Failed);
    EXPECT_FALSE(out.refused());
    EXPECT_TRUE(out.silent());
    EXPECT_EQ(line.writeTimes, (std::vector<Millis>{0ms, 600ms, 1200ms}));
    EXPECT_EQ(line.now(), 1800ms);
}

TEST_F(DorvikOnScriptedRelay, AGapOfMoreThan60MsEndsTheRead)
{
    const Bytes whole = DeviceReply::build(Station, DeviceCommand::CmdModelRead, "021040");
    for (const auto& [gap, answered] : {std::pair{60ms, true}, std::pair{61ms, false}}) {
        ScriptedSerialLine split([&](const Bytes&) {
            return std::vector<ScriptedSerialLine::Delivery>{
                {5ms, Bytes(whole.begin(), whole.begin() + 8)}, {5ms + gap, Bytes(whole.begin() + 8, whole.end())}};
        });
        const DorvikOutcome out = DorvikExchange(split).exchange(ModelRead, ExchangeOp::ModelRead);
        EXPECT_EQ(out.tries == 1, answered) << gap.count() << " ms";
    }
}

TEST_F(DorvikOnScriptedRelay, BlockReadLengthFollowsTheReply)
{
    // Block 1 a timer in mode 7 ("DR" reply 33 bytes), block 2 an AND gate (24), block
    // 3 empty: the empty slot is answered without its checksum.
    relay.state.blocks["B01"] = "B011T70102I01101234200500";   // a "DW" of two timers (35)
    relay.state.blocks["B02"] = std::string("B0201I01I02   ");      // a simple block (24)
    const DeviceFrame b1(Station, DeviceCommand::CmdBlockRead, "B01");
    const DeviceFrame b2(Station, DeviceCommand::CmdBlockRead, "B02");
    const DeviceFrame b3(Station, DeviceCommand::CmdBlockRead, "B03");
    const DorvikOutcome t = link.exchange(b1, ExchangeOp::BlockRead);
    EXPECT_EQ(t.result, ExchangeResult::Answered);
    EXPECT_EQ(t.reply.size(), 33u);
    const DorvikOutcome g = link.exchange(b2, ExchangeOp::BlockRead);
    EXPECT_EQ(g.result, ExchangeResult::Answered);
    EXPECT_EQ(g.reply.size(), 24u);
    relay.injectFault("DR", RelayFault::badChecksum());
    const DorvikOutcome e = link.exchange(b3, ExchangeOp::BlockRead);
    EXPECT_EQ(e.result, ExchangeResult::EmptySlot);
    EXPECT_EQ(e.tries, 1);
}

TEST_F(DorvikOnScriptedRelay, WhileMonitoringAValueReadIsSkippedAfterOneTry)
{
    relay.injectFault("BR", RelayFault::silence(-1));
    const DeviceFrame t(Station, DeviceCommand::CmdValueRead, "T01");
    EXPECT_EQ(link.exchange(t, ExchangeOp::TimerValueRead, true).result, ExchangeResult::Skipped);
    EXPECT_EQ(line.written.size(), 1u);
    EXPECT_EQ(link.exchange(t, ExchangeOp::TimerValueRead, false).result, ExchangeResult::Failed);
    // (A fence may be one of them: the skipped read's reply may still come.)
    EXPECT_EQ(line.written.size(), 4u) << "outside monitoring it is tried three times";
}

TEST_F(DorvikOnScriptedRelay, APresetWriteFailsAtOnce)
{
    relay.injectFault("PW", RelayFault::refuse('2', -1));
    const DeviceFrame pw(Station, DeviceCommand::CmdPresetWrite, "T0101234");
    const DorvikOutcome out = link.exchange(pw, 51);
    EXPECT_EQ(out.result, ExchangeResult::Failed);
    EXPECT_EQ(out.tries, 1);
}

TEST_F(DorvikOnScriptedRelay, CounterValueWhileMonitoringTakesEitherLength)
{
    relay.state.counterValues[0] = 1234;
    const DeviceFrame c(Station, DeviceCommand::CmdValueRead, "C01");
    DorvikOutcome out = link.exchange(c, ExchangeOp::CounterValueRead, true);
    EXPECT_EQ(out.result, ExchangeResult::Answered);
    EXPECT_EQ(out.reply.data(), "001234");
    relay.state.counterGate[0] = 100;
    out = link.exchange(c, ExchangeOp::CounterValueRead, true);
    EXPECT_EQ(out.result, ExchangeResult::Answered);
    EXPECT_EQ(out.reply.data(), "0100001234");
    relay.injectFault("BR", RelayFault::badChecksum());
    EXPECT_EQ(link.exchange(c, ExchangeOp::CounterValueRead, true).result, ExchangeResult::Skipped);
}

TEST_F(DorvikOnScriptedRelay, AFrameOfTheWrongLengthForItsOpIsRefusedByTheCaller)
{
    EXPECT_THROW(link.exchange(ModelRead, ExchangeOp::IdWrite), std::invalid_argument);
    EXPECT_THROW(link.exchange(ModelRead, 2), std::invalid_argument);
    EXPECT_TRUE(line.written.empty());
}

// A reply whose bytes pause 70-120 ms (longer than the 60 ms between bytes) fails its
// try; its tail comes while the next try waits, before that try's own reply: the tail is
// no reply (no STX), and the try reads on for its own, so the pause costs one try. (Before,
// the tail filled the next try's read and every try failed.)
TEST_F(DorvikOnScriptedRelay, AReplyPausedPastTheGapCostsItsOneTry)
{
    const Bytes whole = DeviceReply::build(Station, DeviceCommand::CmdModelRead, "021040");
    for (Millis pause : {70ms, 90ms, 120ms}) {
        SCOPED_TRACE(std::to_string(pause.count()) + " ms");
        int frames = 0;
        ScriptedSerialLine paused([&](const Bytes&) {
            if (++frames > 1) return std::vector<ScriptedSerialLine::Delivery>{{5ms, whole}};
            return std::vector<ScriptedSerialLine::Delivery>{
                {5ms, Bytes(whole.begin(), whole.begin() + 8)}, {5ms + pause, Bytes(whole.begin() + 8, whole.end())}};
        });
        const DorvikOutcome out = DorvikExchange(paused).exchange(ModelRead, ExchangeOp::ModelRead);
        EXPECT_EQ(out.result, ExchangeResult::Answered);
        EXPECT_EQ(out.tries, 2);
    }
}

TEST_F(DorvikOnScriptedRelay, AShortReplyEndsTheReadAtItsEtx)
{
    // Replies arrive 5 ms after each frame. A refusal (10 bytes for a 16-byte "MR" reply)
    // and a 24-byte block record (41 bytes asked) end their reads at once, without the
    // 60 ms wait for bytes that never come.
    relay.injectFault("MR", RelayFault::refuse('4', -1));
    link.exchange(ModelRead, ExchangeOp::ModelRead);
    EXPECT_EQ(line.writeTimes, (std::vector<Millis>{0ms, 5ms, 10ms}));
    EXPECT_EQ(line.now(), 15ms);

    relay.state.blocks["B02"] = std::string("B0201I01I02   ");
    const Millis before = line.now();
    const DorvikOutcome g = link.exchange(DeviceFrame(Station, DeviceCommand::CmdBlockRead, "B02"), ExchangeOp::BlockRead);
    EXPECT_EQ(g.result, ExchangeResult::Answered);
    EXPECT_EQ(line.now() - before, 5ms);
}

TEST_F(DorvikOnScriptedRelay, BytesBeforeTheReplyDoNotEndTheRead)
{
    // An ETX before any STX is line noise: the read goes on to the reply (a block read
    // asks for its longest form, so the noise and the 24-byte record both fit).
    const Bytes record = DeviceReply::build(Station, DeviceCommand::CmdBlockRead, "B0201I01I02   ");
    ScriptedSerialLine noisy([&](const Bytes&) {
        return std::vector<ScriptedSerialLine::Delivery>{{2ms, Bytes{ETX, 'x'}}, {5ms, record}};
    });
    const DorvikOutcome out = DorvikExchange(noisy).exchange(DeviceFrame(Station, DeviceCommand::CmdBlockRead, "B02"),
                                                             ExchangeOp::BlockRead);
    EXPECT_EQ(out.result, ExchangeResult::Answered);
    EXPECT_EQ(out.tries, 1);
    EXPECT_EQ(out.reply.size(), 24u);
}

TEST_F(DorvikOnScriptedRelay, AReplyComingByteByByteIsTakenInAFewReads)
{
    // One byte a millisecond from 5 ms after the frame. The read waits for the reply's
    // first two bytes, then for the rest of the length the mark (and a block record's type
    // and mode) announce: it ends with the reply's last byte after a few reads, not one
    // read per byte. An ETX inside the reply is not seen by the wait for the rest: the
    // reply is taken when the rest is in.
    const DeviceFrame blockRead(Station, DeviceCommand::CmdBlockRead, "B01");
    const Bytes answer = DeviceReply::build(Station, DeviceCommand::CmdModelRead, "021040");   // 16 bytes
    Bytes earlyEnd = answer;
    earlyEnd[8] = ETX;
    struct Case {
        const char* name;
        DeviceFrame frame;
        int op;
        Bytes reply;
        ExchangeResult result;
        Millis done;
    };
    const Case cases[] = {
        {"an answer", ModelRead, ExchangeOp::ModelRead, answer, ExchangeResult::Answered, 20ms},
        {"a refusal", ModelRead, ExchangeOp::ModelRead, DeviceReply::buildRefusal(Station, '4'),
         ExchangeResult::Failed, 14ms},
        // The read ends when the 16 bytes asked for came, without an ETX.
        {"an answer a byte longer than any", ModelRead, ExchangeOp::ModelRead,
         DeviceReply::build(Station, DeviceCommand::CmdModelRead, "0210400"), ExchangeResult::Failed, 20ms},
        {"an ETX inside the envelope", ModelRead, ExchangeOp::ModelRead, earlyEnd, ExchangeResult::Failed, 20ms},
        {"a simple block", blockRead, ExchangeOp::BlockRead,
         DeviceReply::build(Station, DeviceCommand::CmdBlockRead, "B0101I01I02   "), ExchangeResult::Answered, 28ms},
        {"a counter with a gate window (41 bytes)", blockRead, ExchangeOp::BlockRead,
         DeviceReply::build(Station, DeviceCommand::CmdBlockRead, "B011C8" + std::string(25, '0')),
         ExchangeResult::Answered, 45ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSerialLine bytes(ScriptedSerialLine::byteByByte(c.reply, 5ms));
        const DorvikOutcome out = DorvikExchange(bytes).exchangeOnce(c.frame, c.op);
        EXPECT_EQ(out.result, c.result);
        EXPECT_EQ(bytes.now(), c.done);
        EXPECT_LE(bytes.reads, 4);
    }
}

// Selvan's exchange rule on a scripted line with a virtual clock: exact times, no waiting.
#include "relaylink/SelvanExchange.h"
#include "tests/support/ScriptedSerialLine.h"

#include <gtest/gtest.h>

using namespace relaylink;
using relaytest::RelayDevice;
using relaytest::RelayFault;
using relaytest::ScriptedSerialLine;
using namespace std::chrono_literals;

namespace {

const IdNumber Station = *IdNumber::fromInt(1);
const DeviceFrame ModelRead(Station, DeviceCommand::CmdModelRead, "");
const DeviceFrame SystemRead(Station, DeviceCommand::CmdSystemRead, "");

struct SelvanOnScriptedRelay : ::testing::Test {
    RelayDevice relay;
    ScriptedSerialLine line{ScriptedSerialLine::relay(relay)};
    SelvanExchange link{line};
};

} // namespace

TEST_F(SelvanOnScriptedRelay, AnsweredOnTheFirstSend)
{
    const SelvanOutcome out = link.exchange(ModelRead);
    EXPECT_TRUE(out.accepted());
    EXPECT_EQ(out.sends, 1);
    EXPECT_EQ(out.reply.data(), "021040");
}

// Each send waits 800 ms and the next goes out at once: the sends are one request, and a
// late reply of one would answer it (see LateReplyTest).
TEST_F(SelvanOnScriptedRelay, SilenceGivesThreeSendsOf800Ms)
{
    relay.injectFault("MR", RelayFault::silence(-1));
    const SelvanOutcome out = link.exchange(ModelRead);
    EXPECT_EQ(out.kind(), ReplyKind::ReplyTimeout);
    EXPECT_TRUE(out.flags.AwaitingReply);
    EXPECT_TRUE(out.noReply());
    EXPECT_EQ(out.sends, 3);
    EXPECT_EQ(line.writeTimes, (std::vector<Millis>{0ms, 800ms, 1600ms}));
    EXPECT_EQ(line.now(), 2400ms);
}

TEST_F(SelvanOnScriptedRelay, ReplyCompletingAfter800MsIsNoReply)
{
    for (const auto& [after, answered] : {std::pair{799ms, true}, std::pair{800ms, true}, std::pair{801ms, false}}) {
        ScriptedSerialLine timed([&](const Bytes&) {
            return std::vector<ScriptedSerialLine::Delivery>{
                {after, DeviceReply::build(Station, DeviceCommand::CmdModelRead, "021040")}};
        });
        const SelvanOutcome out = SelvanExchange(timed).sendFrame(ModelRead);
        EXPECT_EQ(out.accepted(), answered) << after.count() << " ms";
        EXPECT_EQ(out.flags.AwaitingReply, !answered) << after.count() << " ms";
    }
}

TEST_F(SelvanOnScriptedRelay, TwoBadChecksumsThenAGoodReplyUsesTheThirdSend)
{
    relay.injectFault("MR", RelayFault::badChecksum(2));
    const SelvanOutcome out = link.exchange(ModelRead);
    EXPECT_TRUE(out.accepted());
    EXPECT_EQ(out.sends, 3);
    EXPECT_EQ(out.reply.data(), "021040");
}

TEST_F(SelvanOnScriptedRelay, ThreeBadRepliesTakeTheNoReplyPath)
{
    struct Case { const char* what; RelayFault fault; };
    for (const Case& c : {Case{"bad checksum", RelayFault::badChecksum(3)},
                          Case{"short reply", RelayFault::shortReply(3)},
                          Case{"lower-case checksum", RelayFault::lowerCaseChecksum(3)}}) {
        RelayDevice device;
        device.state.modelCode = "0A";   // a checksum with a letter: "8B"
        device.injectFault("MR", c.fault);
        ScriptedSerialLine l(ScriptedSerialLine::relay(device));
        const SelvanOutcome out = SelvanExchange(l).exchange(ModelRead);
        EXPECT_EQ(out.kind(), ReplyKind::ReplyBadChecksum) << c.what;
        EXPECT_TRUE(out.noReply()) << c.what;
        EXPECT_EQ(out.sends, 3) << c.what;
        EXPECT_TRUE(out.reply.data().empty()) << c.what;
    }
}

TEST_F(SelvanOnScriptedRelay, ARefusalIsNotSentAgain)
{
    relay.injectFault("MR", RelayFault::refuse('9', -1));
    const SelvanOutcome out = link.exchange(ModelRead);
    EXPECT_EQ(out.kind(), ReplyKind::ReplyRefused);
    EXPECT_TRUE(out.flags.RefusedFlag);
    EXPECT_FALSE(out.noReply());
    EXPECT_EQ(out.errorCode(), '9');
    EXPECT_EQ(out.sends, 1);
    EXPECT_EQ(line.written.size(), 1u);
}

TEST_F(SelvanOnScriptedRelay, ALateReplyIsNeverTakenForTheNextExchange)
{
    // The "MR" reply comes 2500 ms late, after all three sends; it then arrives while
    // the "SR" exchange waits and must not be read as the "SR" reply.
    relay.injectFault("MR", RelayFault::late(2500ms, 3));
    const SelvanOutcome mr = link.exchange(ModelRead);
    EXPECT_TRUE(mr.noReply());
    const SelvanOutcome sr = link.exchange(SystemRead);
    ASSERT_TRUE(sr.accepted());
    EXPECT_EQ(sr.reply.data(), "100000");
}

TEST_F(SelvanOnScriptedRelay, StaleInputIsPurgedBeforeEachSend)
{
    // An old "MR" reply waits in the input when the exchange starts.
    line.arriveNow(DeviceReply::build(Station, DeviceCommand::CmdModelRead, "199999"));
    const SelvanOutcome out = link.exchange(ModelRead);
    ASSERT_TRUE(out.accepted());
    EXPECT_EQ(out.sends, 1);
    EXPECT_EQ(out.reply.data(), "021040") << "the old bytes were thrown away";
}

// A reply that names another command is not the frame's: it is dropped and the wait goes
// on (it is no failed send), and the frame's own reply is taken at the first send.
TEST_F(SelvanOnScriptedRelay, AnotherCommandsReplyIsABadReplyNotUsed)
{
    // An "MR" reply arrives first after the "SR" frame, then the real one: the first is the
    // relay's reply to the frame echoing the wrong command, never used; the frame is sent
    // again, and the answer that comes is its own.
    bool first = true;
    ScriptedSerialLine stray([&](const Bytes& f) {
        auto out = ScriptedSerialLine::relay(relay)(f);
        if (first) out.insert(out.begin(), {0ms, DeviceReply::build(Station, DeviceCommand::CmdModelRead, "199999")});
        first = false;
        return out;
    });
    const SelvanOutcome out = SelvanExchange(stray).exchange(SystemRead);
    ASSERT_TRUE(out.accepted());
    EXPECT_EQ(out.sends, 2);
    EXPECT_EQ(out.reply.data(), "100000");
}

TEST_F(SelvanOnScriptedRelay, AReplyInPiecesIsJoined)
{
    const Bytes whole = DeviceReply::build(Station, DeviceCommand::CmdModelRead, "021040");
    ScriptedSerialLine pieces([&](const Bytes&) {
        return std::vector<ScriptedSerialLine::Delivery>{
            {10ms, Bytes(whole.begin(), whole.begin() + 5)},
            {300ms, Bytes(whole.begin() + 5, whole.begin() + 12)},
            {790ms, Bytes(whole.begin() + 12, whole.end())}};
    });
    const SelvanOutcome out = SelvanExchange(pieces).sendFrame(ModelRead);
    EXPECT_TRUE(out.accepted());
}

TEST_F(SelvanOnScriptedRelay, AWriteThatFailsIsNoReply)
{
    line.failWrites = true;
    const SelvanOutcome out = link.exchange(ModelRead);
    EXPECT_TRUE(out.flags.AwaitingReply);
    EXPECT_EQ(out.sends, 3);
}

TEST_F(SelvanOnScriptedRelay, EndlessNoiseWithoutEndOfFrameIsABadReply)
{
    ScriptedSerialLine noise([](const Bytes&) {
        return std::vector<ScriptedSerialLine::Delivery>{{1ms, Bytes(400, 'x')}};
    });
    const SelvanOutcome out = SelvanExchange(noise).sendFrame(ModelRead);
    EXPECT_TRUE(out.flags.BadChecksumFlag);
    EXPECT_LT(noise.now(), 800ms) << "a full buffer ends the wait";
}

TEST_F(SelvanOnScriptedRelay, AReplyComingByteByByteIsTakenInAFewReads)
{
    // One byte a millisecond from 5 ms after the frame. The read waits for the reply's
    // first two bytes, then for the rest of the length the mark announces: it ends with
    // the reply's last byte after a few reads, not one read per byte, and an ETX still
    // ends it wherever it is.
    const Bytes answer = DeviceReply::build(Station, DeviceCommand::CmdModelRead, "021040");   // 16 bytes
    Bytes earlyEnd = answer;
    earlyEnd[8] = ETX;
    struct Case {
        const char* name;
        Bytes reply;
        ReplyKind kind;
        Millis done;
    };
    const Case cases[] = {
        {"an answer", answer, ReplyKind::ReplyAccepted, 20ms},
        {"a refusal", DeviceReply::buildRefusal(Station, '4'), ReplyKind::ReplyRefused, 14ms},
        {"an answer a byte longer than any", DeviceReply::build(Station, DeviceCommand::CmdModelRead, "0210400"),
         ReplyKind::ReplyBadChecksum, 21ms},
        // The wait for the rest does not see it: taken when the rest is in.
        {"an ETX inside the envelope", earlyEnd, ReplyKind::ReplyBadChecksum, 20ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSerialLine bytes(ScriptedSerialLine::byteByByte(c.reply, 5ms));
        const SelvanOutcome out = SelvanExchange(bytes).sendFrame(ModelRead);
        EXPECT_EQ(out.kind(), c.kind);
        EXPECT_EQ(bytes.now(), c.done);
        EXPECT_LE(bytes.reads, 4);
    }
}

// What the virtual relay does that other tests rely on: the password lock, edit modes,
// run mode, the station number, and refusals of frames it cannot take.
#include "relaylink/SelvanExchange.h"
#include "relaylink/qt/QtSerialLine.h"
#include "tests/support/ScriptedSerialLine.h"
#include "tests/support/VirtualRelay.h"

#include <gtest/gtest.h>

using namespace relaylink;
using relaytest::RelayDevice;
using relaytest::ScriptedSerialLine;

namespace {

// Drives the virtual relay through Selvan's exchange and checks both what it replies and what it
// stores. A test sets the relay's state or injects a fault, sends frames to station 1, then
// compares the reply data, the refusal code or the state. The fixture is built anew for each test,
// so nothing carries over between tests, but inside a test the steps build on each other and their
// order matters.
const IdNumber Station = *IdNumber::fromInt(1);

struct RelayInMemory : ::testing::Test {
    RelayDevice relay;
    ScriptedSerialLine line{ScriptedSerialLine::relay(relay)};
    SelvanExchange link{line};
    SelvanOutcome send(DeviceCommand c, std::string_view p) { return link.exchange(DeviceFrame(Station, c, p)); }
};

} // namespace

TEST_F(RelayInMemory, APasswordLocksTheProgramUntilPresented)
{
    relay.state.password = 4321;
    EXPECT_EQ(send(DeviceCommand::CmdModelRead, "").reply.data().back(), '1') << "the password flag";
    EXPECT_EQ(send(DeviceCommand::CmdLinesRead, "01").errorCode(), '3');
    // A wrong password is answered with data "1", not refused. The refused write after it shows
    // that the relay is still locked.
    EXPECT_EQ(send(DeviceCommand::CmdPassword, "1234").reply.data(), "1") << "a wrong password";
    EXPECT_EQ(send(DeviceCommand::CmdParamWrite, std::string("T01") + relaytest::clearedParamRecord('T')).errorCode(), '3');
    EXPECT_EQ(send(DeviceCommand::CmdPassword, "4321").reply.data(), "0");
    EXPECT_TRUE(send(DeviceCommand::CmdLinesRead, "01").accepted());
    // Unlocked, a new value becomes the password; 0 removes it.
    EXPECT_EQ(send(DeviceCommand::CmdPassword, "0077").reply.data(), "1");
    // The reply "1" is also what a wrong password gets, so only the stored value shows that the
    // change was made. The digits "0077" are kept as the number 77.
    EXPECT_EQ(relay.state.password, 77);
    EXPECT_EQ(send(DeviceCommand::CmdPassword, "0000").reply.data(), "1");
    EXPECT_EQ(relay.state.password, 0);
}

TEST_F(RelayInMemory, EditModeRunModeAndBadFrames)
{
    EXPECT_EQ(send(DeviceCommand::CmdBlockRead, "B01").errorCode(), '8') << "a ladder relay takes no diagram frames";
    EXPECT_TRUE(send(DeviceCommand::CmdRun, "").accepted());
    EXPECT_EQ(send(DeviceCommand::CmdClear, "").errorCode(), '2');
    EXPECT_TRUE(send(DeviceCommand::CmdStop, "").accepted());
    EXPECT_EQ(send(DeviceCommand::CmdLinesRead, "51").errorCode(), '4');
    EXPECT_EQ(send(DeviceCommand::CmdLinesRead, "0").errorCode(), '1') << "a frame of the wrong length";
    // This setting makes the two reads change places: lines now get the '8' that blocks got above,
    // and blocks are answered.
    relay.state.settings = "10000";
    EXPECT_EQ(send(DeviceCommand::CmdLinesRead, "01").errorCode(), '8');
    EXPECT_TRUE(send(DeviceCommand::CmdBlockRead, "B01").accepted());
}

TEST_F(RelayInMemory, RenumberingAnswersOnceThenListensToTheNewNumber)
{
    EXPECT_TRUE(send(DeviceCommand::CmdIdWrite, "42").accepted());
    EXPECT_TRUE(send(DeviceCommand::CmdModelRead, "").noReply());
    // send() addresses number 1, so the frame for 42 is built here.
    const SelvanOutcome out = link.exchange(DeviceFrame(*IdNumber::fromInt(42), DeviceCommand::CmdIdRead, ""));
    ASSERT_TRUE(out.accepted());
    EXPECT_EQ(out.reply.data().substr(0, 2), "42");
}

TEST_F(RelayInMemory, ClockAndStatesTravelBothWays)
{
    EXPECT_TRUE(send(DeviceCommand::CmdValueWrite, "R01" "0" "3" "08" "45" "00" "25" "12" "31").accepted());
    // The first digit comes back as 1 although 0 was written; the other thirteen return unchanged,
    // without the "R01" in front.
    EXPECT_EQ(send(DeviceCommand::CmdValueRead, "R01").reply.data(), "1308450025" "1231");
    EXPECT_TRUE(send(DeviceCommand::CmdStateWrite, "M0F1").accepted());
    // 0F is hexadecimal 15, so M0F is the last of fifteen characters, one to a state.
    EXPECT_EQ(send(DeviceCommand::CmdStateRead, "MFF").reply.data(), "000000000000001");
    relay.state.settings = "10000";
    relay.state.states['B'][0] = '1';
    relay.state.states['B'][2] = '1';
    // The first hex digit packs blocks 1 to 4 with block 1 as the lowest bit: 1 + 4 = 5.
    EXPECT_EQ(send(DeviceCommand::CmdStateRead, "BFF").reply.data().substr(0, 2), "50") << "blocks 1 and 3 on";
}

TEST_F(RelayInMemory, AnInjectedSilenceOrRefusalLeavesTheRelayAsItWas)
{
    // One silenced "FW": the frame is not stored; the second send is.
    const std::string record = std::string("T01") + "i0310301234";
    relay.injectFault("FW", relaytest::RelayFault::silence(1));
    const DeviceFrame fw(Station, DeviceCommand::CmdParamWrite, record);
    // The frame goes to the relay directly, because an exchange would send again after the silence
    // and the second frame would be stored before the check.
    EXPECT_FALSE(relay.receive(fw.bytes()).reply.has_value());
    EXPECT_EQ(relay.state.paramRecord('T', 1), relaytest::clearedParamRecord('T'));
    EXPECT_TRUE(relay.receive(fw.bytes()).reply.has_value());
    EXPECT_EQ(relay.state.paramRecord('T', 1), record.substr(3));

    // A refused "ST" leaves the relay running, a refused "CL" keeps the program.
    relay.state.running = true;
    relay.injectFault("ST", relaytest::RelayFault::refuse('2'));
    EXPECT_EQ(send(DeviceCommand::CmdStop, "").errorCode(), '2');
    EXPECT_TRUE(relay.state.running);
    relay.state.running = false;
    // A running relay refuses a clear with '2' by itself. With the relay stopped and '7' as the
    // code, the refusal can only be the injected one.
    relay.injectFault("CL", relaytest::RelayFault::refuse('7'));
    EXPECT_EQ(send(DeviceCommand::CmdClear, "").errorCode(), '7');
    EXPECT_EQ(relay.state.paramRecord('T', 1), record.substr(3));
}

TEST_F(RelayInMemory, ClockFramesNeedAModelWithAClock)
{
    relay.state.modelCode = "0C";   // no clock
    EXPECT_EQ(send(DeviceCommand::CmdValueRead, "R01").errorCode(), '6');
    EXPECT_EQ(send(DeviceCommand::CmdValueWrite, "R01" "0" "3" "08" "45" "00" "25" "12" "31").errorCode(), '6');
    relay.state.modelCode = "34";   // model 52
    EXPECT_TRUE(send(DeviceCommand::CmdValueRead, "R01").accepted());
}

TEST_F(RelayInMemory, AnalogValuesAnswerEveryIndexAndPresetsReadBackInTheirRecords)
{
    relay.state.analogValues = {1, 2, 3, 4, 5, 6, 7, 8};
    for (const char* index : {"G01", "G05", "G0F"}) {
        const SelvanOutcome out = send(DeviceCommand::CmdValueRead, index);
        ASSERT_TRUE(out.accepted()) << index;
        EXPECT_EQ(out.reply.data(), "00010002000300040005000600070008") << index;
    }
    // Presets written while monitoring are what a program read gets back.
    struct Case { const char* pw; const char* fr; const char* record; };
    const Case cases[] = {
        {"T0301234", "T03", " 0 10101234"},
        {"C02123456", "C02", "I01I011123456"},
        {"R011234081517", nullptr, nullptr},
        {"G040567", "G04", "1A01A020567"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(send(DeviceCommand::CmdPresetWrite, c.pw).accepted()) << c.pw;
        // The R preset has no read frame here, and a string must not be built from a null pointer;
        // its record is checked in the relay's state after the loop.
        if (!c.fr) continue;
        // The written preset becomes the tail of the record: "T03" with "01234" reads back as a
        // record ending in "01234".
        EXPECT_EQ(send(DeviceCommand::CmdParamRead, c.fr).reply.data(), std::string(c.fr) + c.record) << c.pw;
    }
    EXPECT_EQ(relay.state.paramRecord('R', 1), "11234081517");
}

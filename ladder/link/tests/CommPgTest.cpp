#include "ladder/link/CommPg.h"
#include "LinkTestPrograms.h"
#include "tests/support/ScriptedSerialLine.h"

#include <gtest/gtest.h>

using namespace selvan;
using relaylink::printableBytes;
using relaytest::RelayFault;

namespace {

struct CommPgOnScriptedRelay : ::testing::Test {
    std::unique_ptr<ProgramTables> t = linktest::NewProgram();
    relaytest::RelayDevice relay;
    relaytest::ScriptedSerialLine line{relaytest::ScriptedSerialLine::relay(relay)};
    CommPg comm{*t, line};

    CommPgOnScriptedRelay()
    {
        relay.state.station = 7;
        t->StationId = {'0', '7'};
    }
    // The parameters of the last frame the relay received, after the command letters.
    std::string lastFrame()
    {
        const relaylink::Bytes& f = relay.receivedFrames().back();
        return printableBytes(std::span(f).subspan(5, f.size() - 8));
    }
};

} // namespace

TEST_F(CommPgOnScriptedRelay, BuildersTakeTheirValuesFromTheTablesAndFields)
{
    EXPECT_TRUE(comm.SendModelRead().accepted());
    EXPECT_EQ(printableBytes(relay.receivedFrames().back()), "<STX>?071MR78<ETX>");

    t->setting(LinkSetting::Kind) = 2;      // counter value
    t->setting(LinkSetting::Index) = 10;
    EXPECT_TRUE(comm.SendValueRead().accepted());
    EXPECT_EQ(lastFrame(), "BRC0A");
    t->setting(LinkSetting::Kind) = 11;     // data-link states
    EXPECT_TRUE(comm.SendStateReadAll().accepted());
    EXPECT_EQ(lastFrame(), "CRLFF");
    t->setting(LinkSetting::Kind) = 2;      // marker M15 on
    t->setting(LinkSetting::Index) = 15;
    t->setting(LinkSetting::State) = 1;
    EXPECT_TRUE(comm.SendStateWrite().accepted());
    EXPECT_EQ(lastFrame(), "CWM0F1");

    comm.LanguageIndex = 2;
    comm.SettingDigits = {0, 1, 2, 3, 4};
    EXPECT_TRUE(comm.SendSystemWrite().accepted());
    EXPECT_EQ(lastFrame(), "SW301234");
    comm.ExpansionDigits = {5, 3};          // second digit first
    EXPECT_TRUE(comm.SendExpansionWrite().accepted());
    EXPECT_EQ(lastFrame(), "XW35");
    comm.PasswordToSend = 42;
    EXPECT_TRUE(comm.SendPassword().accepted());
    EXPECT_EQ(lastFrame(), "PA0042");
    EXPECT_TRUE(comm.SendClockWrite({3, 8, 45, 25, 12, 31}).accepted());
    EXPECT_EQ(lastFrame(), "BWR0103084500251231");
    EXPECT_TRUE(comm.SendClockRead().accepted());
    EXPECT_EQ(lastFrame(), "BRR01");
    comm.NewIdNumber = 9;
    EXPECT_TRUE(comm.SendIdWrite().accepted());
    EXPECT_EQ(lastFrame(), "IW09");
    EXPECT_EQ(relay.state.station, 9);
}

TEST_F(CommPgOnScriptedRelay, ValuesOutOfRangeSendNothing)
{
    t->setting(LinkSetting::Kind) = 7;
    t->setting(LinkSetting::Index) = 1;
    EXPECT_THROW(comm.SendValueRead(), std::out_of_range);
    t->setting(LinkSetting::Kind) = 12;
    EXPECT_THROW(comm.SendStateReadAll(), std::out_of_range);
    comm.PasswordToSend = 10000;
    EXPECT_THROW(comm.SendPassword(), std::out_of_range);
    comm.LanguageIndex = 7;
    EXPECT_THROW(comm.SendSystemWrite(), std::out_of_range);
    EXPECT_THROW(comm.SendClockWrite({7, 0, 0, 0, 1, 1}), std::out_of_range);
    t->StationId = {'0', 'x'};
    EXPECT_THROW(comm.SendModelRead(), std::invalid_argument);
    EXPECT_TRUE(line.written.empty());
}

TEST_F(CommPgOnScriptedRelay, OnceOrByTheThreeSendRule)
{
    relay.injectFault("ST", RelayFault::silence(-1));
    EXPECT_EQ(comm.SendStop(SendRule::Once).sends, 1);
    EXPECT_EQ(comm.SendStop().sends, 3);
    EXPECT_EQ(line.written.size(), 4u);
}

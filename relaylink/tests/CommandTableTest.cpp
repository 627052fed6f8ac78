/*
 * Checks the lookup tables for relay commands, exchange ops and refusal codes against each other
 * and against expected values written out here. No line or relay takes part: each test calls plain
 * lookup functions and compares what they return. The op test is the widest, since it holds the
 * frame and reply lengths of one table against the ranges another allows, then adds up the ops it
 * covered.
 */
#include "relaylink/DeviceCommand.h"
#include "relaylink/DeviceError.h"
#include "relaylink/ExchangeOp.h"

#include <gtest/gtest.h>

using namespace relaylink;

TEST(DeviceCommand, LettersRoundTrip)
{
    // The cast walks the enum by number, so the commands must run from 0 to DeviceCommandCount - 1
    // without a gap.
    for (int i = 0; i < DeviceCommandCount; ++i) {
        const auto c = static_cast<DeviceCommand>(i);
        const std::string_view l = commandLetters(c);
        EXPECT_EQ(commandOfLetters(l[0], l[1]), c) << l;
    }
    EXPECT_FALSE(commandOfLetters('Z', 'Z'));
}

// Dorvik's op table and the shared command table were written down separately; every op
// must name lengths that the command table allows for the same frame.
TEST(ExchangeOp, AgreesWithTheCommandTable)
{
    // `params` matters because the allowed lengths depend on the command and on what its data
    // starts with, so ops sharing a command may need different ones.
    struct Op { int op; DeviceCommand command; const char* params; };
    using C = DeviceCommand;
    const Op ops[] = {
        {0, C::CmdIdRead, ""}, {1, C::CmdIdWrite, "07"}, {3, C::CmdModelRead, ""}, {4, C::CmdClear, ""},
        {5, C::CmdStop, ""}, {6, C::CmdRun, ""}, {7, C::CmdPassword, "1234"}, {8, C::CmdBlockRead, "B01"},
        {9, C::CmdBlockRead, "B01"}, {10, C::CmdBlockRead, "B01"}, {11, C::CmdBlockRead, "B01"},
        {12, C::CmdBlockRead, "B01"}, {13, C::CmdBlockRead, "B01"}, {14, C::CmdBlockRead, "B01"},
        {15, C::CmdBlockRead, "B01"}, {16, C::CmdItemRead, "Q01"}, {17, C::CmdItemRead, "Y01"},
        {18, C::CmdItemRead, "M01"}, {19, C::CmdItemRead, "N01"}, {20, C::CmdItemRead, "H01"},
        {21, C::CmdItemRead, "L01"}, {22, C::CmdItemRead, "P01"}, {31, C::CmdItemWrite, "Q01"},
        {35, C::CmdItemWrite, "H01"}, {36, C::CmdItemWrite, "L01"}, {37, C::CmdItemWrite, "P01"},
        {38, C::CmdValueRead, "T01"}, {39, C::CmdValueRead, "T02"}, {40, C::CmdValueRead, "C01"},
        {41, C::CmdValueRead, "C01"}, {42, C::CmdValueRead, "R01"}, {43, C::CmdValueRead, "G01"},
        {44, C::CmdValueWrite, "R01"}, {45, C::CmdStateRead, "BFF"}, {46, C::CmdStateRead, "PFF"},
        {47, C::CmdStateRead, "MFF"}, {48, C::CmdStateRead, "QFF"}, {49, C::CmdStateRead, "IFF"},
        {50, C::CmdStateWrite, "M011"}, {51, C::CmdPresetWrite, "T01"}, {52, C::CmdPresetWrite, "T01"},
        {53, C::CmdPresetWrite, "C01"}, {54, C::CmdPresetWrite, "C01"}, {55, C::CmdPresetWrite, "C01"},
        {56, C::CmdPresetWrite, "R01"}, {57, C::CmdPresetWrite, "R01"}, {58, C::CmdPresetWrite, "G01"},
        {59, C::CmdSystemRead, ""}, {60, C::CmdSystemWrite, ""}, {61, C::CmdAnalogRead, "1"},
        {62, C::CmdAnalogWrite, ""}, {63, C::CmdValueRead, "P01"}, {64, C::CmdGlyphRead, "05"},
        {65, C::CmdGlyphWrite, ""}, {66, C::CmdItemRead, "S01"}, {67, C::CmdItemWrite, "S01"},
        {68, C::CmdExpansionRead, ""}, {69, C::CmdExpansionWrite, ""},
    };
    // The block writes are consecutive ops with the same command and data, so a loop stands in for
    // rows in the table above, which jumps from 22 to 31.
    for (int op = ExchangeOp::BlockWriteFirst; op <= ExchangeOp::BlockWriteLast; ++op) {
        const ExchangeOpLengths l = exchangeOpLengths(op);
        EXPECT_TRUE(frameLengths(C::CmdBlockWrite, "B01").allows(l.frame)) << "op " << op;
        EXPECT_TRUE(replyLengths(C::CmdBlockWrite, "B01").allows(l.reply)) << "op " << op;
    }
    int checked = 0;
    for (const Op& o : ops) {
        const ExchangeOpLengths l = exchangeOpLengths(o.op);
        // An unused op ends the test here, before its lengths are compared.
        ASSERT_TRUE(l.used) << "op " << o.op;
        EXPECT_TRUE(frameLengths(o.command, o.params).allows(l.frame)) << "op " << o.op << " frame " << int(l.frame);
        EXPECT_TRUE(replyLengths(o.command, o.params).allows(l.reply)) << "op " << o.op << " reply " << int(l.reply);
        ++checked;
    }
    for (int op : {2, 32, 33, 34, 70}) EXPECT_FALSE(exchangeOpLengths(op).used) << op;
    // One step outside either end of the table is answered as unused too.
    EXPECT_FALSE(exchangeOpLengths(-1).used);
    EXPECT_FALSE(exchangeOpLengths(ExchangeOpCount).used);
    // 58 rows, 8 block writes and 5 unused ops make 71, ops 0 to 70. Rows are counted, not
    // distinct ops, so give a new op exactly one row and adjust the 8 or the 5 if those groups
    // change.
    EXPECT_EQ(checked + 8 + 5, ExchangeOpCount) << "every op is covered";
}

TEST(DeviceError, TextsOfEveryCode)
{
    struct Case { char code; int selvan; int dorvik; const char* text; };
    // Texts are compared exactly, odd spacing and the trailing blank included. Codes '9' and 'A'
    // share a Dorvik number.
    const Case cases[] = {
        {'1', 3002, 62159, "Frame error ( no STX, EXT, CSM error, CMD error)"},
        {'7', 3008, 62165, "KDV the other error "},
        {'8', 3023, 62166, "Commands do not match KDV edit mode"},
        {'9', 3024, 62168, "ID Number error"},
        {'A', 0, 62168, "Brand ID error"},
    };
    for (const Case& c : cases) {
        const auto info = deviceErrorInfo(c.code);
        // Must stop the test on failure, as the next lines dereference `info`.
        ASSERT_TRUE(info) << c.code;
        EXPECT_EQ(info->selvanString, c.selvan) << c.code;
        EXPECT_EQ(info->dorvikString, c.dorvik) << c.code;
        EXPECT_EQ(dorvikRefusalText(c.code), c.text);
    }
    EXPECT_FALSE(deviceErrorInfo('B'));
    // A code without an entry still gets a sentence, with the code itself in it.
    EXPECT_EQ(dorvikRefusalText('B'), "The relay refused the command (refusal code B).");
    EXPECT_EQ(genericRefusalText('\x01'), "The relay refused the command (refusal code 0x01).");
    // A blank would be invisible in the message, so it is written in hex like a control character.
    EXPECT_EQ(refusalCodeText(' '), "0x20");
}

/*
 * Checks how a received byte string is classified and cut into a reply. The tests build frames for
 * one station with the library's own builder, damage or surround some of them, and pass them to
 * DeviceReply::parse with the command that was sent and its parameters. The expected status, data
 * and error code are then compared. Since builder and parser come from the same library, the
 * literal byte positions and lengths here are what pin the frame layout.
 */
#include "relaylink/DeviceReply.h"

#include <gtest/gtest.h>

#include <cctype>

using namespace relaylink;

namespace {

const IdNumber Station = *IdNumber::fromInt(1);

Bytes reply(DeviceCommand c, std::string_view data) { return DeviceReply::build(Station, c, data); }

// Lowers the two checksum digits, which stand just before the closing byte: indexes 13 and 14 in a
// 16-byte frame. The input needs at least three bytes, or n - 3 wraps around.
Bytes lowerCaseChecksum(Bytes b)
{
    const std::size_t n = b.size();
    for (std::size_t i : {n - 3, n - 2}) b[i] = static_cast<std::uint8_t>(std::tolower(b[i]));
    return b;
}

Bytes concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(DeviceReply, ParseOfAModelReadReply)
{
    // "MR" to station 01 expects a 16-byte reply; the data start at byte 7.
    struct Case { const char* what; Bytes received; ReplyStatus status; };
    // The checksum must contain a letter, or lowerCaseChecksum would change nothing and that case
    // would be accepted. Here "8B" becomes "8b".
    const Bytes good = reply(DeviceCommand::CmdModelRead, "0210A1");   // checksum "8B"
    Bytes notAReply = good;
    notAReply[1] = '$';
    // The checksum is renewed after the edit, so that the changed lead byte is the only fault left
    // to report.
    finishFrame(notAReply);
    // Nine bytes, one less than the empty envelope of 7 leading bytes, 2 checksum digits and ETX.
    Bytes tooShort = {STX, '#', '0', '1', '1', 'M', 0, 0, 0};
    finishFrame(tooShort);
    Bytes noEtx = good;
    noEtx.pop_back();
    Bytes badSum = good;
    // Byte 8 is the second data character, '2'. The checksum is deliberately left as it was, so it
    // no longer matches.
    badSum[8] = '9';

    const Case cases[] = {
        {"accepted", good, ReplyStatus::Accepted},
        {"refused", DeviceReply::buildRefusal(Station, '4'), ReplyStatus::Refused},
        {"short by one data byte", reply(DeviceCommand::CmdModelRead, "0210A"), ReplyStatus::WrongLength},
        {"long by one data byte", reply(DeviceCommand::CmdModelRead, "0210A10"), ReplyStatus::WrongLength},
        {"shorter than the envelope", tooShort, ReplyStatus::TooShort},
        {"another command's reply", reply(DeviceCommand::CmdSystemRead, "100000"), ReplyStatus::WrongCommand},
        {"lower-case checksum digits", lowerCaseChecksum(good), ReplyStatus::BadChecksum},
        {"a corrupted data byte", badSum, ReplyStatus::BadChecksum},
        {"neither '#' nor '%'", notAReply, ReplyStatus::NotAReply},
        {"no end-of-frame byte", noEtx, ReplyStatus::Incomplete},
        {"nothing", {}, ReplyStatus::Incomplete},
        {"noise and no STX", {'x', 'y', ETX}, ReplyStatus::Incomplete},
    };
    for (const Case& c : cases) {
        const DeviceReply r = DeviceReply::parse(c.received, DeviceCommand::CmdModelRead, "");
        EXPECT_EQ(r.status(), c.status) << c.what << ": " << replyStatusName(r.status());
        if (r.bad()) {
            EXPECT_TRUE(r.data().empty()) << c.what << ": no data from a bad reply";
        }
    }
}

TEST(DeviceReply, AcceptedDataAndRefusalCode)
{
    const DeviceReply ok = DeviceReply::parse(reply(DeviceCommand::CmdModelRead, "121040"),
                                              DeviceCommand::CmdModelRead, "");
    ASSERT_TRUE(ok.accepted());
    EXPECT_EQ(ok.data(), "121040");
    // at() counts from the start of the frame, not of the data: six data bytes fill 7 to 12, and
    // 13 is the first checksum digit.
    EXPECT_EQ(ok.at(7), '1');
    EXPECT_EQ(ok.at(12), '0');
    EXPECT_THROW(ok.at(13), std::out_of_range) << "the checksum is no data";

    for (char code : {'8', 'A', 'Z'}) {
        // buildRefusal is given no command, so a refusal must be recognised whichever command was
        // sent.
        const DeviceReply refused = DeviceReply::parse(DeviceReply::buildRefusal(Station, code),
                                                       DeviceCommand::CmdLinesWrite, "");
        ASSERT_TRUE(refused.refused());
        EXPECT_EQ(refused.errorCode(), code);
        EXPECT_TRUE(refused.data().empty());
    }
}

TEST(DeviceReply, CutFromTheFirstStxToTheFirstEtx)
{
    // Noise before the reply and a stale reply after it: only the first reply counts.
    const Bytes first = reply(DeviceCommand::CmdExpansionRead, "35");
    // The ETX inside the noise matters: a search for the end that began before the STX would stop
    // there and lose the reply.
    const Bytes received = concat(concat({'x', ETX, 'y'}, first), reply(DeviceCommand::CmdExpansionRead, "99"));
    const DeviceReply r = DeviceReply::parse(received, DeviceCommand::CmdExpansionRead, "");
    ASSERT_TRUE(r.accepted());
    EXPECT_EQ(r.data(), "35");
    EXPECT_EQ(Bytes(r.bytes().begin(), r.bytes().end()), first);
}

TEST(DeviceReply, LengthFollowsTheFrameParameters)
{
    // The frame is dataBytes plus 10 bytes of envelope, so 6 gives 16. Allowed lengths are a set,
    // not a range: "C01" takes 6 or 10 but not 8. The first letter of the parameters selects the
    // set, as 12 fits "IFF" but not "QFF".
    struct Case { DeviceCommand command; const char* params; std::size_t dataBytes; bool accepted; };
    const Case cases[] = {
        {DeviceCommand::CmdValueRead, "C01", 6, true},      // 16 bytes
        {DeviceCommand::CmdValueRead, "C01", 10, true},     // 20 bytes: gate time and value
        {DeviceCommand::CmdValueRead, "C01", 8, false},
        {DeviceCommand::CmdValueRead, "T01", 5, true},
        {DeviceCommand::CmdValueRead, "T01", 6, false},
        {DeviceCommand::CmdValueRead, "G01", 32, true},
        {DeviceCommand::CmdStateRead, "IFF", 12, true},     // 22 bytes
        {DeviceCommand::CmdStateRead, "PFF", 1, true},      // 11 bytes
        {DeviceCommand::CmdStateRead, "BFF", 25, true},     // 35 bytes
        {DeviceCommand::CmdStateRead, "QFF", 12, false},
        {DeviceCommand::CmdParamRead, "C01", 16, true},     // 26 bytes
        {DeviceCommand::CmdParamRead, "C01", 27, true},     // 37 bytes, mode 8
        {DeviceCommand::CmdParamRead, "R01", 16, true},     // 26 bytes, mode 3
        {DeviceCommand::CmdParamRead, "H01", 52, true},
        {DeviceCommand::CmdParamRead, "P01", 93, true},
        {DeviceCommand::CmdParamRead, "L01", 10, true},
        {DeviceCommand::CmdParamRead, "L01", 11, false},
        {DeviceCommand::CmdLinesRead, "01", 41, true},
    };
    for (const Case& c : cases) {
        // Plain '0' filler is enough, because acceptance here depends on length and not on what
        // the data mean.
        const std::string data(c.dataBytes, '0');
        const DeviceReply r = DeviceReply::parse(reply(c.command, data), c.command, c.params);
        EXPECT_EQ(r.accepted(), c.accepted) << commandLetters(c.command) << c.params << " with "
                                            << c.dataBytes << " data bytes";
    }
}

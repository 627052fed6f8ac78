/*
 * Checks how request frames are built and how the relay side takes them apart again. DeviceFrame
 * output is compared with literal bytes or their printable form, so a mistake shared by the
 * encoder and the checker still shows. The receiving tests start from a valid frame, spoil one
 * property and expect the matching problem. The tests share only the two helpers below and no
 * state, so their order doesn't matter.
 */
#include "relaylink/DeviceFrame.h"

#include <gtest/gtest.h>

#include <cctype>

using namespace relaylink;

namespace {

std::string asText(std::span<const std::uint8_t> b) { return printableBytes(b); }

// Dereferences the optional unchecked, so n must lie in 0 to 99.
IdNumber id(int n) { return *IdNumber::fromInt(n); }

} // namespace

TEST(DeviceFrame, ModelReadToStationOneIsByteExact)
{
    const DeviceFrame f(id(1), DeviceCommand::CmdModelRead, "");
    const Bytes expected = {0x02, 0x3F, 0x30, 0x31, 0x31, 0x4D, 0x52, 0x37, 0x32, 0x03};
    EXPECT_EQ(Bytes(f.bytes().begin(), f.bytes().end()), expected);
}

TEST(DeviceFrame, FramesOfCommandsAndStationsCarryTheirChecksums)
{
    // Checksums worked out by hand: low byte of the sum from STX through the parameters.
    struct Case { int station; DeviceCommand command; const char* params; const char* frame; };
    // Station 99's stop, for example: 02+3F+39+39+31+53+54 = 18B hex, so the digits are "8B".
    const Case cases[] = {
        {1, DeviceCommand::CmdValueRead, "R01", "<STX>?011BRR011A<ETX>"},
        {1, DeviceCommand::CmdStateRead, "IFF", "<STX>?011CRIFF3D<ETX>"},
        {99, DeviceCommand::CmdStop, "", "<STX>?991ST8B<ETX>"},
        {0, DeviceCommand::CmdRun, "", "<STX>?001RU79<ETX>"},
        {7, DeviceCommand::CmdIdWrite, "12", "<STX>?071IW12DC<ETX>"},
        {45, DeviceCommand::CmdPassword, "0042", "<STX>?451PA004232<ETX>"},
        {1, DeviceCommand::CmdLinesRead, "07", "<STX>?011LR07D8<ETX>"},
        {3, DeviceCommand::CmdAnalogRead, "4", "<STX>?031AR49C<ETX>"},
        {1, DeviceCommand::CmdSystemWrite, "100000", "<STX>?011SW1000009E<ETX>"},
        {20, DeviceCommand::CmdStateWrite, "M051", "<STX>?201CWM05151<ETX>"},
        {1, DeviceCommand::CmdExpansionWrite, "35", "<STX>?011XW35EA<ETX>"},
        {99, DeviceCommand::CmdParamRead, "C0A", "<STX>?991FRC0A30<ETX>"},
    };
    for (const Case& c : cases) {
        const DeviceFrame f(id(c.station), c.command, c.params);
        EXPECT_EQ(asText(f.bytes()), c.frame);
        EXPECT_TRUE(frameLengths(c.command, c.params).allows(f.size())) << c.frame;
        EXPECT_EQ(f.parameters(), c.params);
    }
}

TEST(DeviceFrame, ChecksumKeepsOnlyTheLowByteAndIsUpperCase)
{
    // "?011MR" after STX sums to 0x172.
    const Bytes body = {0x02, '?', '0', '1', '1', 'M', 'R'};
    EXPECT_EQ(byteSum(body), 0x72);
    // The three trailing zeros are room for finishFrame, which writes two checksum digits and ETX
    // over them; the sum here is 21F hex, giving "1F".
    Bytes frame = {0x02, '?', '0', '1', '1', 'F', 'R', 'C', '0', 'A', 0, 0, 0};
    finishFrame(frame);
    EXPECT_EQ(asText(frame), "<STX>?011FRC0A1F<ETX>");
    EXPECT_TRUE(checksumMatches(frame));
    const std::size_t n = frame.size();
    // Without a letter among the digits, tolower would change nothing and the last check would
    // prove nothing.
    ASSERT_TRUE(std::isalpha(frame[n - 3]) || std::isalpha(frame[n - 2]));
    for (std::size_t i : {n - 3, n - 2}) frame[i] = static_cast<std::uint8_t>(std::tolower(frame[i]));
    EXPECT_FALSE(checksumMatches(frame)) << "lower-case digits fail";
}

TEST(IdNumber, DigitsAndRange)
{
    EXPECT_EQ(id(99).tens(), '9');
    EXPECT_EQ(id(99).units(), '9');
    EXPECT_EQ(id(0).tens(), '0');
    EXPECT_EQ(id(0).units(), '0');
    EXPECT_FALSE(IdNumber::fromInt(100));
    EXPECT_FALSE(IdNumber::fromInt(-1));
    EXPECT_EQ(IdNumber::fromDigits('4', '2')->value(), 42);
    // One bad character in either position is enough to refuse the number, and 'A' shows that hex
    // digits don't count.
    EXPECT_FALSE(IdNumber::fromDigits('4', 'x'));
    EXPECT_FALSE(IdNumber::fromDigits('A', '0'));
}

TEST(ReceivedFrame, TheRelaySideFindsEveryProblem)
{
    const DeviceFrame good(id(5), DeviceCommand::CmdLinesRead, "03");
    Bytes b(good.bytes().begin(), good.bytes().end());
    auto r = checkReceivedFrame(b);
    EXPECT_EQ(r.problem, ReceivedFrame::Problem::None);
    EXPECT_EQ(r.station->value(), 5);
    EXPECT_EQ(r.command, DeviceCommand::CmdLinesRead);
    EXPECT_EQ(r.parameters, "03");

    Bytes badSum = b;
    // Flips the low bit of the second checksum digit: "D8" becomes "D9" while the body stays
    // intact.
    badSum[b.size() - 2] ^= 1;
    EXPECT_EQ(checkReceivedFrame(badSum).problem, ReceivedFrame::Problem::Checksum);

    const DeviceFrame unknown(id(5), DeviceCommand::CmdRun, "");
    Bytes zz(unknown.bytes().begin(), unknown.bytes().end());
    zz[5] = 'Z';
    zz[6] = 'Z';
    // The checksum is made good again so that the unknown letters are the only problem left to
    // report.
    finishFrame(zz);
    EXPECT_EQ(checkReceivedFrame(zz).problem, ReceivedFrame::Problem::UnknownCommand);

    // The constructor accepts three parameter characters and adds a valid checksum, so only the
    // length is wrong.
    const DeviceFrame tooLong(id(5), DeviceCommand::CmdLinesRead, "003");
    EXPECT_EQ(checkReceivedFrame(tooLong.bytes()).problem, ReceivedFrame::Problem::Length);

    Bytes noMark = b;
    noMark[1] = '#';
    finishFrame(noMark);
    EXPECT_EQ(checkReceivedFrame(noMark).problem, ReceivedFrame::Problem::Envelope);
}

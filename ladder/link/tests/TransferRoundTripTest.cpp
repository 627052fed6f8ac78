// A whole ladder program through the virtual relay on a pseudo-terminal: every line
// block, every parameter record of every kind and the analog scalings are written with
// "LW", "FW", "AW" and read back with "LR", "FR", "AR". What the relay received is what
// it hands back, byte for byte, and the tables come back as they were.
#include "ladder/link/AnalogTransfer.h"
#include "ladder/link/CommPg.h"
#include "ladder/link/LineBlockTransfer.h"
#include "ladder/link/ParamRecordTransfer.h"
#include "ladder/program/Junctions.h"
#include "LinkTestPrograms.h"
#include "relaylink/qt/QtSerialLine.h"
#include "tests/support/VirtualRelay.h"

#include <gtest/gtest.h>

using namespace selvan;
using relaylink::DeviceCommand;

namespace {

// GoogleTest builds a new fixture object for each test, so what the first test writes cannot be
// what the second one reads. The line is declared after the relay and is therefore destroyed
// first, while the relay still exists.
struct TransferOnPty : ::testing::Test {
    relaytest::VirtualRelay relay;
    relaylink::QtSerialLine line;
    void SetUp() override
    {
        const auto r = line.open(relay.devicePath(), "COM1");
        // A fatal failure in SetUp keeps the test body from running, so the bodies may take the
        // line as open.
        ASSERT_TRUE(r) << r;
    }
    // Sends a write frame and checks that it was taken.
    void write(CommPg& comm, DeviceCommand c, const std::string& params)
    {
        const auto out = comm.SendFrame(c, params);
        // The assertion returns from this helper alone, not from the test that called it: the
        // failure is recorded and the caller's loop goes on.
        ASSERT_TRUE(out.accepted()) << relaylink::commandLetters(c) << params.substr(0, 3);
        // A frame that was taken only after a repeat fails here too.
        EXPECT_EQ(out.sends, 1);
    }
    // Reads and returns the reply data.
    std::string read(CommPg& comm, DeviceCommand c, const std::string& params)
    {
        const auto out = comm.SendFrame(c, params);
        // ASSERT_TRUE needs a function that returns void, so a refused read is recorded with
        // EXPECT_TRUE and whatever data the reply holds still goes to the caller.
        EXPECT_TRUE(out.accepted()) << relaylink::commandLetters(c) << params;
        return std::string(out.reply.data());
    }
};

} // namespace

TEST_F(TransferOnPty, AWholeProgramComesBackByteForByte)
{
    auto source = linktest::FullProgram();
    source->StationId = {'0', '1'};
    CommPg writer(*source, line);

    std::vector<std::pair<std::string, std::string>> sent;   // "FR" or "LR"/"AR" parameters, frame text
    for (int b = 1; b <= LineBlockCount; ++b) {
        const std::string p = EncodeLineBlock(*source, b);
        write(writer, DeviceCommand::CmdLinesWrite, p);
        // Block b lands at index b - 1, which the read loop relies on. The first two characters of
        // the text are sent later as the read parameters. Parameter records and scalings are not
        // kept; they are encoded from source again when compared.
        sent.emplace_back(p.substr(0, 2), p);
    }
    for (char kind : ParamRecordKinds)
        for (int n = 1; n <= ParamRecordCount(kind); ++n) {
            const std::string p = EncodeParamRecord(*source, kind, n);
            write(writer, DeviceCommand::CmdParamWrite, p);
        }
    for (int c = 1; c <= AnalogChannelCount; ++c) write(writer, DeviceCommand::CmdAnalogWrite, EncodeAnalogScaling(*source, c));

    // The reader fills a program of its own, so that a match below cannot come from tables shared
    // with source.
    auto copy = linktest::NewProgram();
    copy->StationId = {'0', '1'};
    CommPg reader(*copy, line);
    for (int b = 1; b <= LineBlockCount; ++b) {
        const std::string data = read(reader, DeviceCommand::CmdLinesRead, sent[static_cast<std::size_t>(b - 1)].first);
        EXPECT_EQ(data, sent[static_cast<std::size_t>(b - 1)].second) << "block " << b;
        // A differing text lets the test go on, but one that cannot be decoded ends it, because
        // the table checks at the end need every block in place.
        ASSERT_TRUE(DecodeLineBlock(*copy, b, data)) << b;
    }
    for (char kind : ParamRecordKinds)
        for (int n = 1; n <= ParamRecordCount(kind); ++n) {
            const std::string data = read(reader, DeviceCommand::CmdParamRead, ParamRecordTag(kind, n));
            EXPECT_EQ(data, EncodeParamRecord(*source, kind, n)) << kind << n;
            const TransferCheck r = DecodeParamRecord(*copy, kind, n, data);
            ASSERT_TRUE(r) << kind << n << ": " << r.problem;
        }
    for (int c = 1; c <= AnalogChannelCount; ++c) {
        const std::string data = read(reader, DeviceCommand::CmdAnalogRead, AnalogReadParameters(c));
        // The write text has one leading character that the reply lacks, so the comparison starts
        // at its second character.
        EXPECT_EQ(data, EncodeAnalogScaling(*source, c).substr(1)) << c;
        ASSERT_TRUE(DecodeAnalogScaling(*copy, c, data)) << c;
    }

    // Runs once after the last block is decoded, and before LinkPlane is compared.
    RebuildJunctions(*copy);
    EXPECT_EQ(copy->LadderGrid, source->LadderGrid);
    for (int line = 0; line < LadderLineCount; ++line)
        for (int j : JunctionColumn) {
            const auto i = static_cast<std::size_t>(line * LadderLineBytes + j);
            EXPECT_EQ(copy->LinkPlane[i], source->LinkPlane[i]) << line << ":" << j;
        }
    EXPECT_EQ(copy->BlockParamTable, source->BlockParamTable);
    EXPECT_EQ(copy->PwmParams, source->PwmParams);
    for (int n = 1; n <= TextScreenCount; ++n)
        EXPECT_TRUE(std::equal(copy->textScreen(n).begin(), copy->textScreen(n).begin() + TextScreenCells,
                               source->textScreen(n).begin())) << n;
}

TEST_F(TransferOnPty, AClearedRelayGivesTheDefaultsOfANewProgram)
{
    auto fresh = linktest::NewProgram();
    // Starting from a full program makes the test meaningful: a default found afterwards must have
    // come from the relay, not from a table that was never touched.
    auto copy = linktest::FullProgram();
    copy->StationId = {'0', '1'};
    CommPg reader(*copy, line);
    for (char kind : ParamRecordKinds)
        for (int n = 1; n <= ParamRecordCount(kind); ++n)
            ASSERT_TRUE(DecodeParamRecord(*copy, kind, n, read(reader, DeviceCommand::CmdParamRead, ParamRecordTag(kind, n))));
    for (int c = 1; c <= AnalogChannelCount; ++c)
        ASSERT_TRUE(DecodeAnalogScaling(*copy, c, read(reader, DeviceCommand::CmdAnalogRead, AnalogReadParameters(c))));
    for (char kind : ParamRecordKinds)
        for (int n = 1; n <= ParamRecordCount(kind); ++n) EXPECT_TRUE(ParamRecordIsDefault(*copy, kind, n)) << kind << n;
    for (int c = 1; c <= AnalogChannelCount; ++c) EXPECT_TRUE(AnalogScalingIsDefault(*copy, c)) << c;
    // Block 1 is the one block read here, yet the whole grid must then equal that of a new
    // program.
    ASSERT_TRUE(DecodeLineBlock(*copy, 1, read(reader, DeviceCommand::CmdLinesRead, "01")));
    EXPECT_EQ(copy->LadderGrid, fresh->LadderGrid);
}

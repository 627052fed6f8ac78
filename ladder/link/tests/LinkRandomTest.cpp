// Garbled relay data: the record decoders ("LR", "FR", "AR") and the reply decoders of
// the device operations take any reply without a crash, and a record they refuse leaves
// the program as it was.
#include "ladder/link/AnalogTransfer.h"
#include "ladder/link/DeviceReplies.h"
#include "ladder/link/LineBlockTransfer.h"
#include "ladder/link/ParamRecordTransfer.h"
#include "ladder/program/ProgramFile.h"
#include "LinkTestPrograms.h"

#include <gtest/gtest.h>

#include <random>

using namespace selvan;
using namespace selvan::linktest;

namespace {

// The tables the record decoders write.
struct RecordTables {
    // The types are taken from ProgramTables, so the snapshot follows when a table changes its
    // size.
    decltype(ProgramTables::LadderGrid) grid;
    decltype(ProgramTables::LinkPlane) links;
    decltype(ProgramTables::BlockParamTable) blocks;
    decltype(ProgramTables::PwmParams) pwm;
    decltype(ProgramTables::TextScreens) screens;
    explicit RecordTables(const ProgramTables& t)
        : grid(t.LadderGrid), links(t.LinkPlane), blocks(t.BlockParamTable), pwm(t.PwmParams), screens(t.TextScreens)
    {
    }
    // Comparing whole tables also catches a refused record that wrote into some other record's
    // place.
    bool operator==(const RecordTables&) const = default;
};

// A record text as a damaged line may carry it: the right record with characters
// changed, cut or added, or characters drawn at random.
std::string garble(std::string text, std::mt19937& random)
{
    static constexpr std::string_view Common = "0123456789ABCDEFTCGRHPLIXQYM ixqym-+#\xFF";
    // Two characters in three come from the common set, so that much of the damage passes the
    // first checks and reaches the later ones; the rest may be any byte value.
    auto pick = [&] { return random() % 3 == 0 ? static_cast<char>(random()) : Common[random() % Common.size()]; };
    switch (random() % 4) {
    case 0:
        // The length is 0 to 59 whatever the record had, so empty and overlong texts both occur.
        text.resize(random() % 60);
        for (char& c : text) c = pick();
        break;
    // The + 1 lets the full length be drawn as well, in which case the record stays intact.
    case 1: text.resize(random() % (text.size() + 1)); break;
    case 2: text.insert(random() % (text.size() + 1), 1, pick()); break;
    default:
        // One to three characters are replaced, and a pick may equal the character already there.
        // Such records can be accepted, which is why the caller handles both outcomes.
        for (int n = 1 + static_cast<int>(random() % 3); n > 0 && !text.empty(); --n) text[random() % text.size()] = pick();
        break;
    }
    return text;
}

} // namespace

TEST(LinkRandom, GarbledRecordsAreRefusedWhole)
{
    auto source = FullProgram();
    std::mt19937 random(8080);
    // The program is kept across the rounds, so accepted records pile up in it. The snapshot
    // therefore has to be taken anew each round, and the check for saving covers all that was
    // taken so far.
    auto t = NewProgram();
    for (int round = 0; round < 3000; ++round) {
        const RecordTables before(*t);
        TransferCheck r;
        std::string text;
        switch (round % 3) {
        case 0: {
            const int block = 1 + static_cast<int>(random() % LineBlockCount);
            text = garble(EncodeLineBlock(*source, block), random);
            r = DecodeLineBlock(*t, block, text);
            break;
        }
        case 1: {
            const char kind = ParamRecordKinds[random() % ParamRecordKinds.size()];
            // Record numbers start at 1, and the upper end depends on the kind.
            const int number = 1 + static_cast<int>(random() % static_cast<unsigned>(ParamRecordCount(kind)));
            text = garble(EncodeParamRecord(*source, kind, number), random);
            r = DecodeParamRecord(*t, kind, number, text);
            break;
        }
        default: {
            const int channel = 1 + static_cast<int>(random() % AnalogChannelCount);
            // The encoder's text has one leading character that the decoder does not expect, so it
            // is cut off before the damage is done.
            text = garble(EncodeAnalogScaling(*source, channel).substr(1), random);
            r = DecodeAnalogScaling(*t, channel, text);
            break;
        }
        }
        if (!r) {
            // The text and the problem are printed with the round, so a failing record can be
            // tried by itself without running the rounds before it.
            EXPECT_TRUE(RecordTables(*t) == before) << "round " << round << " " << text << ": " << r.problem;
        } else {
            // A record that was taken holds values the program file can store.
            EXPECT_TRUE(CheckSavable(*t)) << "round " << round << " " << text;
        }
    }
}

TEST(LinkRandom, ReplyDecodersTakeAnyAcceptedReply)
{
    using relaylink::DeviceCommand;
    using relaylink::DeviceReply;
    struct Case {
        DeviceCommand command;
        const char* parameters;
        std::size_t dataLength;
    };
    // Each command is paired with a data length that the reply parser accepts for it; "C01" is
    // listed with both 6 and 10. A wrong length here would trip the ASSERT on accepted() below.
    const Case cases[] = {{DeviceCommand::CmdModelRead, "", 6},  {DeviceCommand::CmdSystemRead, "", 6},
                          {DeviceCommand::CmdExpansionRead, "", 2}, {DeviceCommand::CmdErrorRead, "", 2},
                          {DeviceCommand::CmdValueRead, "T01", 5}, {DeviceCommand::CmdValueRead, "C01", 6},
                          {DeviceCommand::CmdValueRead, "C01", 10}, {DeviceCommand::CmdValueRead, "R01", 14},
                          {DeviceCommand::CmdValueRead, "G01", 32}, {DeviceCommand::CmdValueRead, "P01", 11}};
    const auto station = *relaylink::IdNumber::fromInt(1);
    std::mt19937 random(64);
    for (int round = 0; round < 4000; ++round) {
        const Case& c = cases[random() % std::size(cases)];
        std::string data(c.dataLength, '0');
        // About three in four characters are sure to be digits, the others lie between 0x20 and
        // 0x7E (0x20 + 94). Without control characters the frame stays well formed, and the
        // garbled data gets as far as the decoders.
        for (char& ch : data) ch = random() % 4 == 0 ? static_cast<char>(0x20 + random() % 0x5F) : static_cast<char>('0' + random() % 10);
        // The frame is built around the random data by the library itself, so only the contents
        // are wrong and not the framing.
        const DeviceReply reply = DeviceReply::parse(DeviceReply::build(station, c.command, data), c.command, c.parameters);
        ASSERT_TRUE(reply.accepted()) << data;
        switch (c.command) {
        case DeviceCommand::CmdModelRead:
            // A decoder may turn the data down; the limits are checked only for what it accepts.
            if (const auto m = DecodeModelReply(reply)) {
                EXPECT_GE(m->modelCode, 0);
            }
            break;
        case DeviceCommand::CmdSystemRead:
            if (const auto s = DecodeSystemReply(reply)) {
                EXPECT_GE(s->language, 0);
                EXPECT_LE(s->language, 6);
                for (int o : s->options) EXPECT_TRUE(o >= 0 && o <= 9);   // digits, kept as the relay holds them
            }
            break;
        // The result is dropped because the data is random: all that is asked is that the call
        // returns.
        case DeviceCommand::CmdExpansionRead: (void)DecodeExpansionReply(reply); break;
        case DeviceCommand::CmdErrorRead: (void)DecodeErrorReply(reply); break;
        default:
            // The clock decoder is tried only on the "R01" reply; the empty branch lets the other
            // values go straight on to the number reads below.
            if (c.parameters[0] != 'R') {
            } else if (const auto clock = DecodeClockReply(reply)) {
                EXPECT_GE(clock->clock.Weekday, 0);
                EXPECT_LE(clock->clock.Weekday, 6);
                EXPECT_LE(clock->clock.Hour, 23);
                EXPECT_GE(clock->clock.Month, 1);
                EXPECT_LE(clock->clock.Month, 12);
            }
            // Data starts at index 7 of the frame. The length is cut to what is left, so no read
            // goes past the data: with 5 characters, the start at 11 reads 1 and the start at 8
            // reads 4.
            for (std::size_t first = 7; first < 7 + data.size(); ++first)
                (void)ReplyNumber(reply, first, static_cast<int>(std::min<std::size_t>(4, 7 + data.size() - first)));
            break;
        }
    }
}

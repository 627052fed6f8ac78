/*
 * Checks how gain and offset texts of analog channels are stored in block records and shown again,
 * which models offer which channels, and how edits reach the program. The record tests call the
 * free functions on single records. The last two tests build a program, edit it through
 * AngDispModel and look at the program's own block table around WriteBack.
 */
#include "ladder/params/AnalogScaling.h"

#include "TextScreenTestSupport.h"

#include <gtest/gtest.h>

using namespace selvan;
using namespace selvan::test;

namespace {
// Byte 0 and bytes 5 to 9 are filler; whole records are compared, so a store that changes them
// fails the test.
BlockRecord Record(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4)
{
    return BlockRecord{0x81, b1, b2, b3, b4, 0x55, 0x66, 0x77, 0x88, 0x99};
}
} // namespace

TEST(AnalogScaling, GainTextsAreStoredAsBcd)
{
    // Gain is held to 1..999: "1234" stores 0x09 0x99 and an empty text stores 1, while "007"
    // keeps its zeros in the shown text.
    const struct { const char* text; std::uint8_t b1, b2; const char* shown; } cases[] = {
        {"5", 0x00, 0x05, "5"},      {"999", 0x09, 0x99, "999"}, {"10", 0x00, 0x10, "10"},
        {"120", 0x01, 0x20, "120"},  {"0", 0x00, 0x01, "1"},     {"", 0x00, 0x01, "1"},
        {"007", 0x00, 0x07, "007"},  {"1234", 0x09, 0x99, "999"},
    };
    for (const auto& c : cases) {
        BlockRecord r = Record(0xEE, 0xEE, 0x12, 0x34);
        EXPECT_EQ(StoreScalingGain(r, c.text), c.shown) << c.text;
        EXPECT_EQ(r, Record(c.b1, c.b2, 0x12, 0x34)) << c.text;
    }
}

TEST(AnalogScaling, OffsetTextsAreStoredWithTheirSign)
{
    // Byte 3 carries 0x10 for a minus sign and the size is cut to 50, so "-99" gives 0x10 0x50; a
    // zero loses its sign.
    const struct { const char* text; std::uint8_t b3, b4; } cases[] = {
        {"-7", 0x10, 0x07}, {"-99", 0x10, 0x50}, {"+12", 0x00, 0x12}, {"12", 0x00, 0x12}, {"50", 0x00, 0x50},
        {"51", 0x00, 0x50}, {"-0", 0x00, 0x00},  {"-", 0x00, 0x00},   {"+", 0x00, 0x00},  {"", 0x00, 0x00},
        {"--5", 0x00, 0x00},
    };
    for (const auto& c : cases) {
        BlockRecord r = Record(0x00, 0x10, 0xEE, 0xEE);
        StoreScalingOffset(r, c.text);
        EXPECT_EQ(r, Record(0x00, 0x10, c.b3, c.b4)) << c.text;
    }
}

TEST(AnalogScaling, RecordsShowAsEditTexts)
{
    // Reading accepts more than storing produces: "-0" and sizes above 50 can be shown.
    const struct { BlockRecord record; const char* gain; const char* offset; } cases[] = {
        {Record(0x00, 0x10, 0x00, 0x00), "10", "0"},
        {Record(0x09, 0x99, 0x10, 0x07), "999", "-7"},
        {Record(0x00, 0x00, 0x10, 0x00), "0", "-0"},
        {Record(0x0F, 0xFF, 0x1F, 0xFF), "999", "-99"},     // damaged digits stay within the edits
        {Record(0x30, 0x05, 0x20, 0x30), "5", "30"},        // other high nibbles are no sign
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScalingGainText(c.record), c.gain);
        EXPECT_EQ(ScalingOffsetText(c.record), c.offset);
    }
}

TEST(AnalogScaling, ChannelsThreeAndFourOnlyOnFourInputModels)
{
    for (int model : {0, 5, 7, 64, 66, 67}) {
        EXPECT_TRUE(ScalingChannelOffered(model, 2)) << model;
        EXPECT_FALSE(ScalingChannelOffered(model, 3)) << model;
        EXPECT_FALSE(ScalingChannelOffered(model, 4)) << model;
    }
    for (int model : {8, 16, 27, 48, 80, 83}) EXPECT_TRUE(ScalingChannelOffered(model, 4)) << model;
    // Channels outside 1..4 are refused even on a model that offers channel 4.
    EXPECT_FALSE(ScalingChannelOffered(16, 0));
    EXPECT_FALSE(ScalingChannelOffered(16, 5));
}

TEST(AnalogScaling, ChannelEditsStayInTheWorkingCopyUntilOk)
{
    auto t = NewProgram(16);
    AngDispModel m(*t);
    EXPECT_EQ(m.Channel(), 1);
    EXPECT_EQ(m.LoadChannel().gain, "10");
    EXPECT_EQ(m.LoadChannel().offset, "0");
    // The texts passed in belong to the channel being left; those returned belong to the channel
    // chosen.
    const ScalingTexts second = m.SelectChannel(2, {"250", "-12"});
    EXPECT_EQ(second.gain, "10");
    EXPECT_EQ(m.SelectChannel(1, second).gain, "250");
    EXPECT_EQ(m.LoadChannel().offset, "-12");
    EXPECT_EQ(m.SelectChannel(9, {"1", "1"}).gain, "1");   // no such channel: nothing changes
    EXPECT_EQ(m.Channel(), 1);
    EXPECT_EQ(t->block(BlockKind::A, 1)[2], 0x10);          // nothing written yet
    EXPECT_FALSE(t->Mode.Modified);

    m.SelectChannel(4, {"250", "-12"});
    // These texts are for channel 4, the current one; the limits turn "0" into gain 1 and "+60"
    // into offset 50.
    m.WriteBack(*t, {"0", "+60"});
    EXPECT_EQ(t->block(BlockKind::A, 1), (BlockRecord{0x81, 0x02, 0x50, 0x10, 0x12, 0, 0, 0, 0, 0}));
    EXPECT_EQ(t->block(BlockKind::A, 4), (BlockRecord{0x84, 0x00, 0x01, 0x00, 0x50, 0, 0, 0, 0, 0}));
    EXPECT_EQ(t->block(BlockKind::A, 2)[2], 0x10);
    EXPECT_TRUE(t->Mode.Modified);
}

TEST(AnalogScaling, OkWithoutChangesStillMarksTheProgramModified)
{
    auto t = NewProgram();
    // The table must come out identical, so the Modified flag cannot depend on a changed byte.
    const auto before = t->BlockParamTable;
    AngDispModel m(*t);
    m.WriteBack(*t, m.LoadChannel());
    EXPECT_EQ(t->BlockParamTable, before);
    EXPECT_TRUE(t->Mode.Modified);
}

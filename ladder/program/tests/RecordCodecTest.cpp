// The byte layouts of the block parameter records, both ways, and what a damaged
// record reads as.
#include "ladder/program/ComparatorClockRecords.h"
#include "ladder/program/PwmLinkTextRecords.h"
#include "ladder/program/TimerCounterRecords.h"
#include "ladder/params/ValueText.h"

#include <gtest/gtest.h>

using namespace selvan;

namespace {
using Bytes = std::array<std::uint8_t, 9>;   // record bytes 1..9

// The nine bytes land at record indexes 1 to 9, so b[0] becomes r[1]. Byte 0 gets a fixed value
// that bytesOf leaves out, so the comparisons of encoded bytes do not cover it.
BlockRecord record(const Bytes& b)
{
    BlockRecord r{};
    r[0] = 0x81;
    for (std::size_t i = 0; i < b.size(); ++i) r[i + 1] = b[i];
    return r;
}

Bytes bytesOf(const BlockRecord& r)
{
    Bytes b{};
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = r[i + 1];
    return b;
}

constexpr std::uint8_t Z = 0xEE;   // a byte the encoder must leave alone
} // namespace

TEST(TimerRecord, EncodesEveryModeAndReference)
{
    // Byte 1 packs the mode in its high nibble and the time base in its low one: mode 2 with base
    // 3 gives 0x23. A literal preset fills bytes 2 and 3 as four decimal digits, so 150 becomes 01
    // 50. A reference puts a kind nibble (A, B or C for A, T or C) and its number in byte 2 and
    // zeroes byte 3, so 11, which is T3, gives B3. Modes 1 and 5 blank the reset cells even when
    // the caller passes an operand.
    const struct { const char* name; TimerParams p; Bytes bytes; } cases[] = {
        {"mode 1 drops the reset operand", {1, 1, {0, 150}, {'I', '3'}}, {0x11, 0x01, 0x50, ' ', ' ', Z, Z, Z, Z}},
        {"mode 2 at 1 s with reset i3", {2, 3, {0, 45}, {'i', '3'}}, {0x23, 0x00, 0x45, 'i', '3', Z, Z, Z, Z}},
        {"mode 5 flicker, no reset", {5, 2, {0, 9999}, {'M', '1'}}, {0x52, 0x99, 0x99, ' ', ' ', Z, Z, Z, Z}},
        {"preset from T3", {1, 1, {11, 0}, BlankOperand}, {0x11, 0xB3, 0x00, ' ', ' ', Z, Z, Z, Z}},
        {"preset from A2", {6, 4, {2, 0}, {'X', 'C'}}, {0x64, 0xA2, 0x00, 'X', 'C', Z, Z, Z, Z}},
        {"preset from CF", {3, 1, {38, 0}, {'g', 'F'}}, {0x31, 0xCF, 0x00, 'g', 'F', Z, Z, Z, Z}},
        {"paired names the partner", {7, 2, {0, 10}, {'T', '4'}}, {0x72, 0x00, 0x10, 'T', '4', Z, Z, Z, Z}},
        {"an unusable reset number writes 1", {4, 1, {0, 0}, {'Q', '9'}}, {0x41, 0x00, 0x00, 'Q', '1', Z, Z, Z, Z}},
    };
    for (const auto& c : cases) {
        // Prefilling with Z exposes an encoder that writes outside its layout: bytes 6 to 9 must
        // still hold it afterwards.
        BlockRecord r = record({Z, Z, Z, Z, Z, Z, Z, Z, Z});
        EncodeTimerRecord(c.p, r);
        EXPECT_EQ(bytesOf(r), c.bytes) << c.name;
    }
}

TEST(CounterRecord, EncodesEveryLayout)
{
    // A preset has six digits in two places: 123456 puts 12 34 in bytes 2 and 3 and 56 in byte 8.
    // Mode 8 needs byte 8 for the gate time, so its preset's last two digits move to byte 6 and
    // those of the off threshold to byte 7; 1234 becomes 00 12 and 34. The low nibble of byte 1
    // carries the high-speed input in modes 7 and 8 and is 0 in the lower modes.
    const struct { const char* name; CounterParams p; Bytes bytes; } cases[] = {
        {"mode 1, 6-digit preset", {1, 1, {0, 123456}, {}, {}, {'I', '2'}, {'m', 'F'}},
         {0x10, 0x12, 0x34, 'I', '2', 'm', 'F', 0x56, Z}},
        {"mode 4, preset from C2", {4, 1, {25, 0}, {}, {}, {'X', '1'}, {'I', '1'}},
         {0x40, 0xC2, 0x00, 'X', '1', 'I', '1', 0x00, Z}},
        {"mode 7 on input 2", {7, 2, {0, 500}, {}, {}, {'I', '2'}, {'Q', '8'}},
         {0x72, 0x00, 0x05, ' ', ' ', 'Q', '8', 0x00, Z}},
        {"mode 8 thresholds and gate", {8, 1, {0, 1234}, {0, 100}, {0, 100}, {}, {}},
         {0x81, 0x00, 0x12, 0x00, 0x01, 0x34, 0x00, 0x01, 0x00}},
        {"mode 8 with every value referenced", {8, 2, {1, 0}, {12, 0}, {24, 0}, {}, {}},
         {0x82, 0xA1, 0x00, 0xB4, 0x00, 0x00, 0x00, 0xC1, 0x00}},
    };
    for (const auto& c : cases) {
        BlockRecord r = record({Z, Z, Z, Z, Z, Z, Z, Z, Z});
        EncodeCounterRecord(c.p, r);
        EXPECT_EQ(bytesOf(r), c.bytes) << c.name;
        bool repaired = false;
        // Decoding the bytes just written checks the round trip, and a well-formed record must not
        // be reported as repaired.
        CounterParams back = DecodeCounterRecord(r, repaired);
        EXPECT_FALSE(repaired) << c.name;
        EXPECT_EQ(back.Mode, c.p.Mode) << c.name;
        EXPECT_EQ(back.Preset, c.p.Preset) << c.name;
        if (c.p.Mode == 8) {
            EXPECT_EQ(back.OffThreshold, c.p.OffThreshold) << c.name;
            EXPECT_EQ(back.GateTime, c.p.GateTime) << c.name;
        }
        // Mode 8 uses bytes 4 to 7 for threshold digits, so there is no reset operand to read
        // back.
        if (c.p.Mode != 8) {
            EXPECT_EQ(back.Reset, c.p.Reset) << c.name;
        }
        // Direction is stored only below mode 7, and the input number only from mode 7 up, so each
        // is compared just where the record holds it.
        if (c.p.Mode < 7) {
            EXPECT_EQ(back.Direction, c.p.Direction) << c.name;
        } else {
            EXPECT_EQ(back.HighSpeedInput, c.p.HighSpeedInput) << c.name;
        }
    }
}

TEST(ComparatorRecord, OperandsAndReference)
{
    BlockRecord r = record({Z, Z, Z, Z, Z, Z, Z, Z, Z});
    // Both operand numbers come first, in bytes 4 and 5, and both kind letters follow in 6 and 7.
    // Operand 11 is T3 and 33 is CA, which gives '3', 'A', 'T', 'C'. The reference "5" is 500
    // hundredths, stored as 05 00.
    EncodeComparatorRecord({3, {0, ReadHundredths("5")}, 11, 33}, r);
    EXPECT_EQ(bytesOf(r), (Bytes{0x30, 0x05, 0x00, '3', 'A', 'T', 'C', Z, Z}));
    EncodeComparatorRecord({1, {0, ReadHundredths(".5")}, 1, 2}, r);
    EXPECT_EQ(bytesOf(r), (Bytes{0x10, 0x00, 0x50, '1', '2', 'A', 'A', Z, Z}));
    bool repaired = false;
    EXPECT_EQ(DecodeComparatorRecord(record({0x50, 0xB3, 0, 'F', '8', 'C', 'A', 0, 0}), repaired),
              (ComparatorParams{5, {11, 0}, 38, 8}));
    EXPECT_FALSE(repaired);
}

TEST(ClockRecord, WeeklyAndDateSwitches)
{
    BlockRecord r = record({Z, Z, Z, Z, Z, Z, Z, Z, Z});
    // Sunday to Saturday, 08:00 to 17:30.
    EncodeClockRecord({1, WeekdayCodeOfIndex(0), WeekdayCodeOfIndex(6), {8, 0, 17, 30}}, r);
    EXPECT_EQ(bytesOf(r), (Bytes{0x10, 0x07, 0x06, 0x08, 0x00, 0x17, 0x30, Z, Z}));
    // Bytes 2 and 3 hold the years here and bytes 4 to 7 month and day twice. The last year may be
    // lower than the first, and 29 February stands because year 4 is a leap year.
    EncodeClockRecord({3, 5, 4, {3, 1, 2, 29}}, r);
    EXPECT_EQ(bytesOf(r), (Bytes{0x30, 0x05, 0x04, 0x03, 0x01, 0x02, 0x29, Z, Z}));
    EXPECT_EQ(LastDayOfMonth(2, 5), 28);
    EXPECT_EQ(LastDayOfMonth(2, 4), 29);
    EXPECT_EQ(LastDayOfMonth(2, 0), 29);
    EXPECT_EQ(LastDayOfMonth(11, 1), 30);
    EXPECT_EQ(LastDayOfMonth(12, 1), 31);
}

TEST(PwmRecord, StepTimesAndSelectors)
{
    PwmRecord p{};
    // Each step takes six bytes, three per value, so step 3 starts at byte 14. 32767 is written as
    // 03 27 67.
    EncodePwmStep(p, 3, {500, 32767});
    EXPECT_EQ(p[14], 0x00);
    EXPECT_EQ(p[15], 0x05);
    EXPECT_EQ(p[16], 0x00);
    EXPECT_EQ(p[17], 0x03);
    EXPECT_EQ(p[18], 0x27);
    EXPECT_EQ(p[19], 0x67);
    EncodePwmSelector(p, 2, {'m', 'A'});
    EXPECT_EQ(p[52], 'm');
    EXPECT_EQ(p[53], 'A');
    bool repaired = false;
    EXPECT_EQ(DecodePwmStep(p, 3, repaired), (PwmStep{500, 32767}));
    EXPECT_EQ(DecodePwmSelector(p, 2, repaired), (OperandRef{'m', 'A'}));
    EXPECT_FALSE(repaired);
}

TEST(LinkRecord, PointsAndWords)
{
    BlockRecord r = record({Z, Z, Z, Z, Z, Z, Z, Z, Z});
    // W25..W28 into M3..M6.
    EncodeLinkRecord({4, 2, 'M', 3, 3}, r);
    // The words are stored as the two decimal digits of the first one: group 3 starts at W25 and
    // gives 0x25.
    EXPECT_EQ(bytesOf(r), (Bytes{0x42, 'M', '3', 0x25, Z, Z, Z, Z, Z}));
    bool repaired = false;
    EXPECT_EQ(DecodeLinkRecord(r, repaired), (LinkParams{4, 2, 'M', 3, 3}));
    EXPECT_FALSE(repaired);
    // The group is the station number modulo 8, so 10 gives 2 and 08 gives 0. A tens character
    // that is not a digit counts as zero, so x9 gives 1.
    const struct { std::array<char, 2> id; int group; } stations[] = {
        {{'1', '0'}, 2}, {{'0', '7'}, 7}, {{'0', '0'}, 0}, {{'0', '8'}, 0}, {{'x', '9'}, 1},
    };
    for (const auto& s : stations) EXPECT_EQ(StationWordGroup(s.id), s.group) << s.id[0] << s.id[1];
}

TEST(TextDisplayRecord, ModeKeepsTheLowNibble)
{
    BlockRecord r = record({0x2B, 0, 0, 0, 0, 0, 0, 0, 0});
    EncodeTextDisplayMode(1, r);
    EXPECT_EQ(r[1], 0x1B);
    bool repaired = false;
    EXPECT_EQ(DecodeTextDisplayMode(r, repaired), 1);
    EXPECT_FALSE(repaired);
}

// Records from a damaged file or a garbled relay reply are shown in range and flagged.
TEST(DamagedRecords, ReadInRangeAndFlagged)
{
    // The flag is cleared before each damaged record, since a true left from the one before could
    // hide a missing report.
    bool repaired = false;
    const TimerParams t = DecodeTimerRecord(record({0x95, 0xAF, 0x00, 'Z', '0', 0, 0, 0, 0}), repaired);
    EXPECT_TRUE(repaired);
    EXPECT_EQ(t, (TimerParams{1, 1, {0, 0}, FirstInput}));

    repaired = false;
    // A digit nibble above 9 reads as 9, so 9F 00 becomes 9900 rather than being dropped.
    const TimerParams t2 = DecodeTimerRecord(record({0x23, 0x9F, 0x00, ' ', ' ', 0, 0, 0, 0}), repaired);
    EXPECT_TRUE(repaired);                        // mode 2 needs a reset operand
    EXPECT_EQ(t2, (TimerParams{2, 3, {0, 9900}, FirstInput}));

    repaired = false;
    // The number 9 is out of range for q and falls back to 1 while the letter is kept; input 5
    // falls back to 1 too.
    const CounterParams c = DecodeCounterRecord(record({0x75, 0x00, 0x00, ' ', ' ', 'q', '9', 0, 0}), repaired);
    EXPECT_TRUE(repaired);
    EXPECT_EQ(c.HighSpeedInput, 1);
    EXPECT_EQ(c.Reset, (OperandRef{'q', '1'}));

    repaired = false;
    // Month 13 is cut to 12 and day 0 raised to 1. Day 31 is cut to the end of February in year 5,
    // which is 28.
    const ClockParams k = DecodeClockRecord(record({0x30, 0x05, 0x05, 0x13, 0x00, 0x02, 0x31, 0, 0}), repaired);
    EXPECT_TRUE(repaired);
    EXPECT_EQ(k.Fields, (std::array<int, 4>{12, 1, 2, 28}));

    repaired = false;
    const ClockParams w = DecodeClockRecord(record({0x10, 0x00, 0x09, 0x25, 0x61, 0x00, 0x00, 0, 0}), repaired);
    EXPECT_TRUE(repaired);
    EXPECT_EQ(WeekdayIndexOfCode(w.First), 0);    // 0 reads as Sunday
    EXPECT_EQ(w.Last, 7);
    EXPECT_EQ(w.Fields, (std::array<int, 4>{23, 59, 0, 0}));

    repaired = false;
    // Each part is limited separately: 8 to 4, 3 to 2, and the word byte 0x99 to the last group,
    // 7. The valid target Q5 survives.
    const LinkParams l = DecodeLinkRecord(record({0x83, 'Q', '5', 0x99, 0, 0, 0, 0, 0}), repaired);
    EXPECT_TRUE(repaired);
    EXPECT_EQ(l, (LinkParams{4, 2, 'Q', 5, 7}));

    repaired = false;
    PwmRecord p{};
    p[1] = 12;
    p[2] = 0x07;                                  // ten-thousands digit 7: 70000 ms
    EXPECT_EQ(DecodePwmShownStep(p, repaired), 1);
    EXPECT_EQ(DecodePwmStep(p, 1, repaired), (PwmStep{32767, 0}));
    EXPECT_TRUE(repaired);

    repaired = false;
    EXPECT_EQ(DecodeTextDisplayMode(record({0x00, 0, 0, 0, 0, 0, 0, 0, 0}), repaired), 2);
    EXPECT_TRUE(repaired);
}

/*
 * Checks the text form of parameter records in both directions: encoding against literal strings,
 * decoding against the table bytes it must produce, and the two against each other. A record's
 * text begins with its kind letter and two-digit number, such as T01, and decoding takes the same
 * kind and number to say which record it expects. FullProgram supplies changed records to send,
 * NewProgram the defaults to receive them. Encoding can also write to the program it reads, since
 * it blanks zeros in text screens, and the round trip depends on that.
 */
#include "ladder/link/ParamRecordTransfer.h"
#include "LinkTestPrograms.h"

#include <gtest/gtest.h>

using namespace selvan;
using namespace selvan::linktest;

TEST(ParamRecordTransfer, RecordsOnTheLineByteForByte)
{
    auto t = FullProgram();
    // 0xD3 is sent as T03, but a T reference is stored with high nibble 0xB when read, so this
    // record would not come back byte for byte.
    t->block(BlockKind::T, 4) = {0x84, 0x11, 0xD3, 0x00, 'M', 'F', 0, 0, 0, 0};
    struct Case { char kind; int number; const char* text; };
    // The literals are split at field borders. In T01, byte 1 is 0x23 and travels low nibble first
    // with a 0 between, giving 302. A counter's digits are not contiguous in its record: C01 takes
    // 001234 from bytes 2, 3 and 8, while in mode 8 C03 takes its on value from bytes 2, 3 and 6,
    // its off value from 4, 5 and 7, and its gate from 8 and 9.
    const Case cases[] = {
        {'T', 1, "T01" "i03302" "01234"},            // preset 1234 as "01234"
        {'T', 2, "T02" " 0 205" "C05  "},            // a reference to counter C5
        {'T', 4, "T04" "M0F101" "T03  "},            // high nibble 0xD travels as a timer
        {'C', 1, "C01" "X05m0A3" "001234"},
        {'C', 2, "C02" "I02I047" "999999"},          // mode 7, high-speed input 2
        {'C', 3, "C03" "I01   8" "00100" "001234" "000100"},   // mode 8: gate, on, off
        {'C', 4, "C04" "I02   8" "A01  " "T03   " "C04   "},
        {'G', 1, "G01" "3A03T05" "0450"},
        {'G', 2, "G02" "5C0AA08" "T09 "},
        {'R', 1, "R01" "106" "08001730"},            // Sunday (7) travels as '0'
        {'R', 2, "R02" "3" "242512240107"},
        {'L', 1, "L01" "24M03" "25"},
        {'L', 8, "L08" "18Q01" "57"},
    };
    for (const Case& c : cases) EXPECT_EQ(EncodeParamRecord(*t, c.kind, c.number), c.text) << c.kind << c.number;

    const std::string pwm = EncodeParamRecord(*t, 'P', 1);
    // 3 for the name, 9 for three selectors, 1 for the step shown and 8 steps of 10 characters
    // make 93.
    ASSERT_EQ(pwm.size(), 93u);
    EXPECT_EQ(pwm.substr(0, 13), "P01" "M02X01q03" "3");
    // The table holds the period before the width, so the text swaps them. Step 8 starts at 13 + 7
    // * 10 = 83, and its bytes 03 71 50 00 77 25 become 07725, then 37150.
    EXPECT_EQ(pwm.substr(13, 10), "00025" "00150") << "step 1: pulse width, then period";
    EXPECT_EQ(pwm.substr(83, 10), "07725" "37150") << "step 8";
}

TEST(ParamRecordTransfer, TextScreenZerosAreSentAsBlanksAndBlankedInTheTable)
{
    auto t = FullProgram();
    const std::string text = EncodeParamRecord(*t, 'H', 2);
    EXPECT_EQ(text, "H02" "2" + std::string(5, ' ') + "X" + std::string(42, ' '));
    EXPECT_EQ(t->textScreen(2)[0], ' ');
    EXPECT_EQ(t->textScreen(2)[5], 'X');
}

TEST(ParamRecordTransfer, EveryRecordRoundTrips)
{
    auto source = FullProgram();
    auto copy = NewProgram();
    for (char kind : ParamRecordKinds)
        for (int n = 1; n <= ParamRecordCount(kind); ++n) {
            const std::string text = EncodeParamRecord(*source, kind, n);
            const TransferCheck r = DecodeParamRecord(*copy, kind, n, text);
            ASSERT_TRUE(r) << kind << n << ": " << r.problem;
        }
    // Whole tables are compared, so a byte the text does not carry, such as byte 7 of a timer,
    // must hold its default in FullProgram or this fails.
    for (BlockKind k : {BlockKind::T, BlockKind::C, BlockKind::G, BlockKind::R, BlockKind::H, BlockKind::L})
        EXPECT_EQ(copy->BlockParamTable[static_cast<std::size_t>(k)], source->BlockParamTable[static_cast<std::size_t>(k)])
            << BlockKindLetter[static_cast<int>(k)];
    EXPECT_EQ(copy->PwmParams, source->PwmParams);
    // Screen 2 starts out with zeros in the source. It matches only because encoding has already
    // turned them into blanks there too.
    for (int n = 1; n <= TextScreenCount; ++n)
        EXPECT_TRUE(std::equal(copy->textScreen(n).begin(), copy->textScreen(n).begin() + TextScreenCells,
                               source->textScreen(n).begin()))
            << "screen " << n;
}

TEST(ParamRecordTransfer, ReadingKeepsTheBytesTheTextDoesNotCarry)
{
    auto t = NewProgram();
    t->block(BlockKind::T, 5)[7] = 0x42;
    // Base 2 and mode 1 pack into 0x12, and T0D becomes 0xBD with a zero byte after it. Byte 7 has
    // no place in the text and must survive.
    ASSERT_TRUE(DecodeParamRecord(*t, 'T', 5, "T05" "c05201" "T0D  "));
    const BlockRecord& r = t->block(BlockKind::T, 5);
    EXPECT_EQ(r[0], 0x85);
    EXPECT_EQ(r[1], 0x12);
    EXPECT_EQ(r[2], 0xBD);
    EXPECT_EQ(r[3], 0x00);
    EXPECT_EQ(r[4], 'c');
    EXPECT_EQ(r[7], 0x42);

    ASSERT_TRUE(DecodeParamRecord(*t, 'R', 3, "R03" "100" "00000000"));
    EXPECT_EQ(t->block(BlockKind::R, 3)[2], 7) << "'0' reads as Sunday, 7";
    ASSERT_TRUE(DecodeParamRecord(*t, 'H', 3, "H03" "1" + std::string(47, 'A') + "\xFF"));
    EXPECT_EQ(t->textScreen(3)[47], ' ') << "0xFF is stored as a blank";
}

TEST(ParamRecordTransfer, AnyWrongFieldEndsTheReadAndStoresNothing)
{
    struct Case { char kind; int number; std::string text; const char* what; };
    const Case cases[] = {
        {'T', 1, "T02" "i03302" "01234", "another record's reply"},
        {'T', 1, "T01" "i03302" "0123", "one character short"},
        {'T', 1, "T01" "i03308" "01234", "timer mode 8"},
        {'T', 1, "T01" "i03302" "0123:", "BCD digit ':'"},
        {'T', 1, "T01" "i03302" "11234", "a fifth preset digit"},
        {'T', 1, "T01" "i03302" "X05  ", "reference letter X"},
        {'T', 1, "T01" "i03302" "A09  ", "analog input 9"},
        {'T', 1, "T01" "i03302" "T00  ", "timer 0"},
        {'T', 1, "T01" "Z03302" "01234", "operand letter Z"},
        {'T', 1, "T01" "q09302" "01234", "output 9"},
        {'C', 1, "C01" "X05m0A9" "001234", "counter mode 9"},
        {'C', 3, "C03" "I01I018" "001234", "mode 8 in the short form"},
        {'C', 2, "C02" "I03I047" "999999", "high-speed input 3"},
        {'G', 1, "G01" "3Q03T05" "0450", "comparing an output"},
        {'G', 1, "G01" "6A03T05" "0450", "comparator mode 6"},
        {'R', 1, "R01" "3" "06" "08001730", "date switch in the short form"},
        {'R', 1, "R01" "186" "08001730", "weekday 8"},
        {'H', 1, "H01" "3" + std::string(48, ' '), "text display mode 3"},
        {'L', 1, "L01" "29M03" "25", "nine points"},
        {'L', 1, "L01" "24T03" "25", "a timer as a link point"},
        {'T', 1, "T01" "i03004" "01234", "time base 0 of a timer in use"},
        {'P', 1, "P01" "I01I01I01" "9" + std::string(80, '0'), "step 9"},
    };
    for (const Case& c : cases) {
        // A fresh program for each case keeps one failure from hiding another. Storing before the
        // last check would show here: the rejected H01 text is all blanks and would wipe the
        // greeting on screen 1.
        auto t = FullProgram();
        const ProgramTables before = *t;
        const TransferCheck r = DecodeParamRecord(*t, c.kind, c.number, c.text);
        EXPECT_FALSE(r) << c.what;
        EXPECT_EQ(t->BlockParamTable, before.BlockParamTable) << c.what;
        EXPECT_EQ(t->PwmParams, before.PwmParams) << c.what;
        EXPECT_EQ(t->TextScreens, before.TextScreens) << c.what;
    }
}

TEST(ParamRecordTransfer, DefaultRecordsAreLeftOut)
{
    auto t = NewProgram();
    for (char kind : ParamRecordKinds)
        for (int n = 1; n <= ParamRecordCount(kind); ++n) EXPECT_TRUE(ParamRecordIsDefault(*t, kind, n)) << kind << n;
    t->block(BlockKind::T, 1)[7] = 0x55;   // not one of the compared bytes
    EXPECT_TRUE(ParamRecordIsDefault(*t, 'T', 1));
    t->textScreen(4)[9] = 0;
    EXPECT_TRUE(ParamRecordIsDefault(*t, 'H', 4)) << "0 and blanks both count as empty";

    auto full = FullProgram();
    // H 2 counts as changed although most of its cells are 0, because it also has a display mode
    // and an X.
    for (auto [kind, n] : {std::pair{'T', 1}, {'C', 3}, {'G', 2}, {'R', 1}, {'H', 1}, {'H', 2}, {'P', 1}, {'L', 8}})
        EXPECT_FALSE(ParamRecordIsDefault(*full, kind, n)) << kind << n;
}

// Codes shared by the parameter records, the value texts and the picture masks.
#include "ladder/params/ParamCodes.h"
#include "ladder/params/PictureMask.h"
#include "ladder/params/ValueText.h"

#include <gtest/gtest.h>

using namespace selvan;

// Each decimal digit takes one nibble, so 57 becomes 0x57, and a number too large for two digits
// is held at 0x99. On the way back a nibble above nine counts as nine and raises the flag: the low
// nibble of 0x5C is 12, so the result is 50 + 9 = 59, not 62.
TEST(ParamCodes, BcdBytesRepairNibblesAboveNine)
{
    EXPECT_EQ(ToBcd(0), 0x00);
    EXPECT_EQ(ToBcd(57), 0x57);
    EXPECT_EQ(ToBcd(123), 0x99);
    bool repaired = false;
    EXPECT_EQ(FromBcd(0x59, repaired), 59);
    EXPECT_FALSE(repaired);
    EXPECT_EQ(FromBcd(0x5C, repaired), 59);
    EXPECT_TRUE(repaired);
}

TEST(ParamCodes, ReferenceListAndRefBytes)
{
    // The indexes run on through three groups: 1 to 8 for A, 9 to 23 for T and 24 to 38 for C. TF
    // is therefore 9 + 14 = 23 and CF is 24 + 14 = 38. Rows at the ends of a group catch an offset
    // that is wrong by one.
    const struct { int index; const char* name; std::uint8_t ref; } cases[] = {
        {0, "N", 0x00},   {1, "A1", 0xA1}, {8, "A8", 0xA8},  {9, "T1", 0xB1},
        {11, "T3", 0xB3}, {23, "TF", 0xBF}, {24, "C1", 0xC1}, {38, "CF", 0xCF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReferenceName(c.index), c.name);
        EXPECT_EQ(RefByteOfIndex(c.index), c.ref) << c.name;
        // The byte of N, 0x00, is also a plain pair of BCD digits, so N is checked in one
        // direction only.
        if (c.index == 0) continue;
        bool repaired = false;
        EXPECT_EQ(ReferenceIndexOfByte(c.ref, repaired), c.index) << c.name;
        EXPECT_FALSE(repaired);
    }
    // Bytes of 0xA0 and more that name no item read as the constant 0, flagged.
    for (const std::uint8_t bad : {0xA0, 0xA9, 0xAF, 0xB0, 0xC0, 0xD1, 0xFF}) {
        // A new flag for each byte: one left true by the byte before would satisfy the check below
        // whatever this call did.
        bool repaired = false;
        EXPECT_EQ(ReferenceIndexOfByte(bad, repaired), 0) << int(bad);
        EXPECT_TRUE(repaired) << int(bad);
    }
}

TEST(ParamCodes, ValuesOfBcdBytesOrAReference)
{
    bool repaired = false;
    EXPECT_EQ(DecodeBcdValue({0x12, 0x34, 0x56}, repaired), (ParamValue{0, 123456}));
    // The first byte decides. 0xB3 names T3, index 11, and the 0x99 behind it does not reach the
    // number, which stays 0.
    EXPECT_EQ(DecodeBcdValue({0xB3, 0x99}, repaired), (ParamValue{11, 0}));
    EXPECT_FALSE(repaired);
    // Starting from 0xFF shows that the zero bytes expected below are really written and not just
    // left over.
    std::uint8_t a = 0xFF, b = 0xFF, c = 0xFF;
    EncodeBcdValue({0, 1234}, {&a, &b, &c});
    EXPECT_EQ((std::array{a, b, c}), (std::array<std::uint8_t, 3>{0x00, 0x12, 0x34}));
    // With a reference the number is dropped: 777 leaves no trace, and the two bytes after 0xC1
    // are cleared.
    EncodeBcdValue({24, 777}, {&a, &b, &c});
    EXPECT_EQ((std::array{a, b, c}), (std::array<std::uint8_t, 3>{0xC1, 0x00, 0x00}));
}

TEST(ParamCodes, OperandListAndNumberCharacters)
{
    EXPECT_EQ(OperandIndexOfByte('I'), 0);
    EXPECT_EQ(OperandIndexOfByte('g'), 17);
    EXPECT_EQ(OperandIndexOfByte(5), 5);        // a stored index
    EXPECT_EQ(OperandIndexOfByte('Z'), 0);      // outside the table: I
    EXPECT_EQ(OperandLetterOfIndex(9), 'i');
    EXPECT_EQ(OperandNumberCharacters('q'), "12345678");
    EXPECT_EQ(OperandNumberCharacters('Y'), "123456789ABC");
    EXPECT_EQ(OperandNumberCharacters('t'), "123456789ABCDEF");
    EXPECT_EQ(OperandNumberCharacters('I', true), "12");
    EXPECT_FALSE(IsOperandNumberCharacter('Q', '9'));
    EXPECT_FALSE(IsOperandNumberCharacter('M', 'a'));
}

TEST(ParamCodes, ComparatorOperands)
{
    const struct { int index; char number; char letter; } cases[] = {
        {1, '1', 'A'}, {8, '8', 'A'}, {11, '3', 'T'}, {23, 'F', 'T'}, {33, 'A', 'C'}, {38, 'F', 'C'},
    };
    for (const auto& c : cases) {
        const auto b = CompareOperandBytesOf(c.index);
        EXPECT_EQ(b.Number, c.number);
        EXPECT_EQ(b.Letter, c.letter);
        bool repaired = false;
        // The third argument is the index that comes back when the two characters name no operand.
        // For the row with index 1 it equals the expected result, so there only the flag tells a
        // real match from the fallback.
        EXPECT_EQ(CompareOperandIndexOf(b.Number, b.Letter, 1, repaired), c.index);
        EXPECT_FALSE(repaired);
    }
    bool repaired = false;
    EXPECT_EQ(CompareOperandIndexOf('9', 'A', 2, repaired), 2);   // there is no A9
    EXPECT_TRUE(repaired);
}

TEST(ParamCodes, WeekdaysSundayFirst)
{
    EXPECT_EQ(WeekdayNames(0)[0], "SU");
    EXPECT_EQ(WeekdayNames(4)[1], "MO");
    EXPECT_EQ(WeekdayNames(5)[3], "QA");
    EXPECT_EQ(WeekdayNames(6)[6], "SA");      // Chinese menus: the English names
    // Sunday is first in the list but has code 7; Monday to Saturday have the same index and code.
    // On reading, code 0 counts as Sunday too.
    EXPECT_EQ(WeekdayCodeOfIndex(0), 7);
    EXPECT_EQ(WeekdayCodeOfIndex(6), 6);
    EXPECT_EQ(WeekdayIndexOfCode(0), 0);
    EXPECT_EQ(WeekdayIndexOfCode(7), 0);
    EXPECT_EQ(WeekdayIndexOfCode(3), 3);
}

// The count is the typed digits without their point, padded to the decimals of the base: two for
// base 1, one for base 2, none for 3 and 4. So "1.5" is 150 at base 1, and "12" is 120 at base 2.
TEST(ValueText, TimerValuesKeepTheirDigitsAcrossTimeBases)
{
    const struct { const char* typed; int base; int count; const char* shown; } cases[] = {
        {"1.5", 1, 150, "01.50"},  {"12", 1, 1200, "12.00"}, {".5", 1, 50, "00.50"}, {"12.34", 1, 1234, "12.34"},
        {"5.", 1, 500, "05.00"},   {"12.3", 2, 123, "012.3"}, {"12", 2, 120, "012.0"}, {"45", 3, 45, "0045"},
        {"9999", 4, 9999, "9999"}, {"", 1, 0, "00.00"},      {" 1.5", 1, 150, "01.50"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadTimerValue(c.typed, c.base), c.count) << c.typed;
        EXPECT_EQ(FormatTimerValue(c.count, c.base), c.shown) << c.typed;
    }
    // 12.00 at 0.01 s is 120.0 at 0.1 s and 1200 at 1 s.
    EXPECT_EQ(FormatTimerValue(1200, 2), "120.0");
    EXPECT_EQ(FormatTimerValue(1200, 3), "1200");
}

TEST(ValueText, FieldsReadTheWayAtolDoes)
{
    EXPECT_EQ(ReadField("08"), 8);
    EXPECT_EQ(ReadField(" 7x"), 7);
    EXPECT_EQ(ReadField("a1"), 0);
    EXPECT_EQ(ReadField("-5"), -5);
    // A blank between digits holds a place as zero, so "3 2" gives 302. The second argument is the
    // upper limit, at which a longer number is held.
    EXPECT_EQ(ReadDigits("3 2", 99999), 302);
    EXPECT_EQ(ReadDigits("123456789", 999999), 999999);
    EXPECT_EQ(FormatSixDigits(1234), "001234");
    EXPECT_EQ(FormatHundredths(567), "05.67");
}

TEST(PictureMask, AlternativesCompletePartialAndLiterals)
{
    const std::string_view p = HundredthsPicture;
    EXPECT_EQ(MatchPicture(p, "12.34"), PictureMatch::Complete);
    EXPECT_EQ(MatchPicture(p, "12."), PictureMatch::Complete);
    EXPECT_EQ(MatchPicture(p, "12.3"), PictureMatch::Complete);
    EXPECT_EQ(MatchPicture(p, ""), PictureMatch::Partial);
    EXPECT_EQ(MatchPicture(p, "123"), PictureMatch::Invalid);
    EXPECT_EQ(MatchPicture(p, "1a"), PictureMatch::Invalid);
    // "123" is invalid as it stands, but it fits once the point is put in. "12345" has a fifth
    // digit with no place left, so there is no result.
    EXPECT_EQ(FillPictureLiterals(p, "123"), std::optional<std::string>("12.3"));
    EXPECT_EQ(FillPictureLiterals(p, "12345"), std::nullopt);
    EXPECT_EQ(MatchPicture(SixDigitPicture, "1234567"), PictureMatch::Invalid);
    EXPECT_TRUE(AcceptsCharacters("12", "2"));
    EXPECT_FALSE(AcceptsCharacters("12", "3"));
    // An empty character list sets no restriction.
    EXPECT_TRUE(AcceptsCharacters("", "x"));
}

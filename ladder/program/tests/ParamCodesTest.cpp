// Codes shared by the parameter records.
#include "ladder/program/ParamCodes.h"

#include <gtest/gtest.h>

using namespace selvan;

TEST(ParamCodes, BcdBytesRepairNibblesAboveNine)
{
    EXPECT_EQ(ToBcd(0), 0x00);
    EXPECT_EQ(ToBcd(57), 0x57);
    // Two digits are the limit, so anything above 99 is held at 99.
    EXPECT_EQ(ToBcd(123), 0x99);
    bool repaired = false;
    EXPECT_EQ(FromBcd(0x59, repaired), 59);
    EXPECT_FALSE(repaired);
    // The low nibble C is cut to 9, which gives 59, and the flag reports the change.
    EXPECT_EQ(FromBcd(0x5C, repaired), 59);
    EXPECT_TRUE(repaired);
}

TEST(ParamCodes, ReferenceListAndRefBytes)
{
    // Index 0 is the constant, 1 to 8 are A1 to A8, 9 to 23 are T1 to TF and 24 to 38 are C1 to
    // CF. In the byte, the high nibble gives the letter and the low nibble the number: T3 is 9 + 2
    // = 11 and 0xB3.
    const struct { int index; const char* name; std::uint8_t ref; } cases[] = {
        {0, "N", 0x00},   {1, "A1", 0xA1}, {8, "A8", 0xA8},  {9, "T1", 0xB1},
        {11, "T3", 0xB3}, {23, "TF", 0xBF}, {24, "C1", 0xC1}, {38, "CF", 0xCF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReferenceName(c.index), c.name);
        EXPECT_EQ(RefByteOfIndex(c.index), c.ref) << c.name;
        // Index 0 has no reference byte of its own: 0x00 is also a plain pair of BCD digits.
        if (c.index == 0) continue;
        bool repaired = false;
        EXPECT_EQ(ReferenceIndexOfByte(c.ref, repaired), c.index) << c.name;
        EXPECT_FALSE(repaired);
    }
    // Bytes of 0xA0 and more that name no item read as the constant 0, flagged.
    for (const std::uint8_t bad : {0xA0, 0xA9, 0xAF, 0xB0, 0xC0, 0xD1, 0xFF}) {
        // Declared anew for each byte, so a flag raised by an earlier one cannot hide a missing
        // one.
        bool repaired = false;
        EXPECT_EQ(ReferenceIndexOfByte(bad, repaired), 0) << int(bad);
        EXPECT_TRUE(repaired) << int(bad);
    }
}

TEST(ParamCodes, ValuesOfBcdBytesOrAReference)
{
    bool repaired = false;
    // The bytes run from the highest digits to the lowest. A first byte such as 0xB3 makes the
    // whole a reference, and the digits after it, here 0x99, are ignored.
    EXPECT_EQ(DecodeBcdValue({0x12, 0x34, 0x56}, repaired), (ParamValue{0, 123456}));
    EXPECT_EQ(DecodeBcdValue({0xB3, 0x99}, repaired), (ParamValue{11, 0}));
    EXPECT_FALSE(repaired);
    // Starting at 0xFF shows that the zero bytes are really written.
    std::uint8_t a = 0xFF, b = 0xFF, c = 0xFF;
    EncodeBcdValue({0, 1234}, {&a, &b, &c});
    EXPECT_EQ((std::array{a, b, c}), (std::array<std::uint8_t, 3>{0x00, 0x12, 0x34}));
    // With a reference the value 777 is dropped, and the bytes after 0xC1 become zero.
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
    // The indexes are those of the reference list: 33 is 24 + 9, the tenth C, whose number
    // character is 'A'.
    const struct { int index; char number; char letter; } cases[] = {
        {1, '1', 'A'}, {8, '8', 'A'}, {11, '3', 'T'}, {23, 'F', 'T'}, {33, 'A', 'C'}, {38, 'F', 'C'},
    };
    for (const auto& c : cases) {
        const auto b = CompareOperandBytesOf(c.index);
        EXPECT_EQ(b.Number, c.number);
        EXPECT_EQ(b.Letter, c.letter);
        bool repaired = false;
        EXPECT_EQ(CompareOperandIndexOf(b.Number, b.Letter, 1, repaired), c.index);
        EXPECT_FALSE(repaired);
    }
    bool repaired = false;
    // The third argument is the index to fall back on when the pair names no operand.
    EXPECT_EQ(CompareOperandIndexOf('9', 'A', 2, repaired), 2);   // there is no A9
    EXPECT_TRUE(repaired);
}

TEST(ParamCodes, WeekdaysSundayFirst)
{
    EXPECT_EQ(WeekdayNames(0)[0], "SU");
    EXPECT_EQ(WeekdayNames(4)[1], "MO");
    EXPECT_EQ(WeekdayNames(5)[3], "QA");
    EXPECT_EQ(WeekdayNames(6)[6], "SA");      // Chinese menus: the English names
    // The list starts with Sunday, whose code is 7, while Monday to Saturday have codes equal to
    // their indexes.
    EXPECT_EQ(WeekdayCodeOfIndex(0), 7);
    EXPECT_EQ(WeekdayCodeOfIndex(6), 6);
    // Code 0 is also read as Sunday, so both 0 and 7 lead to index 0.
    EXPECT_EQ(WeekdayIndexOfCode(0), 0);
    EXPECT_EQ(WeekdayIndexOfCode(7), 0);
    EXPECT_EQ(WeekdayIndexOfCode(3), 3);
}

/*
 * Checks the length limits of the program information fields and the rule that guards a page count
 * against cutting off used pages.
 */
#include "diagram/model/DiagramInfo.h"

#include <gtest/gtest.h>

using namespace dorvik;

TEST(ProgramInfo, LimitsCountDoubleByteCharactersTwice)
{
    EXPECT_TRUE(ProgramInfoFits(0, std::string(70, 'a')));
    EXPECT_FALSE(ProgramInfoFits(0, std::string(71, 'a')));
    EXPECT_TRUE(ProgramInfoFits(3, std::string(110, 'a')));
    EXPECT_FALSE(ProgramInfoFits(4, std::string(26, 'a')));
    // Twelve Chinese characters are 24 bytes, thirteen are 26.
    std::string twelve;
    // One character of three UTF-8 bytes: twelve take 36 bytes here but count as 24.
    for (int i = 0; i < 12; ++i) twelve += "\xE6\xB0\xB4";
    EXPECT_EQ(CodePageLength(twelve), 24u);
    // 24 + 1 = 25 still fits field 5; one more Chinese character makes 26.
    EXPECT_TRUE(ProgramInfoFits(5, twelve + "a"));
    EXPECT_FALSE(ProgramInfoFits(5, twelve + "\xE6\xB0\xB4"));
    // Index 6 names no field, so even an empty text is refused.
    EXPECT_FALSE(ProgramInfoFits(6, ""));
}

TEST(PageCount, SmallerThanTheHighestUsedPageNeedsConfirmation)
{
    EXPECT_EQ(HighestBlockPage({}), 1);
    const int pages[] = {1, 3};
    const int highest = HighestBlockPage(pages);
    EXPECT_EQ(highest, 3);
    EXPECT_FALSE(PageCountNeedsConfirm(3, highest));
    EXPECT_TRUE(PageCountNeedsConfirm(2, highest));
    EXPECT_EQ(RefusedPageCount(4, highest), 4);
    // Page 3 is in use, so a refused 2 becomes 3.
    EXPECT_EQ(RefusedPageCount(2, highest), 3);
    for (int n = 1; n <= 8; ++n) EXPECT_FALSE(PageCountNeedsConfirm(n, HighestBlockPage({})));
}

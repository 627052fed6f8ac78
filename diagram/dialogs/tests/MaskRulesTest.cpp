/*
 * Checks how an input mask such as "##.##" filters whole texts, answers typed characters and
 * limits deleting. The rules take plain values and return a text or a decision, so no widget is
 * needed.
 */
#include "diagram/dialogs/MaskRules.h"

#include <gtest/gtest.h>

using namespace dorvik;

TEST(MaskValidText, FiltersTextThroughTheMask)
{
    // Each case is mask, text and expected result. A missing literal is put in, as 1234 becomes
    // 12.34, but a character that doesn't fit ends the text: 12x4 gives 12, not 124. An empty mask
    // lets the text through unchanged.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"##.##", "1234", "12.34"}, {"##.##", "123", "12.3"}, {"##.##", "12.3", "12.3"},
        {"##.##", "1.5", "1"},      {"##.##", "12x4", "12"},  {"##.##", "12345", "12.34"},
        {"####", "12.34", "12"},    {"#.##", "1.00", "1.00"}, {"", "abc", "abc"},
        {"######", "", ""},         {"###.#", "9999", "999.9"},
    };
    for (const auto& [mask, text, valid] : cases) EXPECT_EQ(MaskValidText(text, mask), valid) << mask << " " << text;
}

TEST(MaskOnChar, TypingFollowsTheMask)
{
    using A = MaskCharAction;
    // The two numbers passed with the mask are the text's length and the caret position.
    const std::string mask = "##.##";
    EXPECT_EQ(MaskOnChar(mask, 0, 0, '1').action, A::Default);
    EXPECT_EQ(MaskOnChar(mask, 0, 0, 'x').action, A::Ignore);
    // A digit where the mask has a literal: the literal is written, then the digit again.
    const MaskCharDecision fill = MaskOnChar(mask, 2, 2, '3');
    EXPECT_EQ(fill.action, A::FillLiterals);
    EXPECT_EQ(fill.fillLength, 1u);
    EXPECT_EQ(MaskOnChar(mask, 2, 2, '.').action, A::Default);
    EXPECT_EQ(MaskOnChar(mask, 5, 1, '7').action, A::Overwrite);
    EXPECT_EQ(MaskOnChar(mask, 5, 5, '7').action, A::Ignore);  // full field
    EXPECT_EQ(MaskOnChar(mask, 5, 5, 0x16).action, A::Ignore); // Ctrl+V typed as a character
    EXPECT_EQ(MaskOnChar(mask, 5, 2, 8).action, A::CaretLeft); // backspace inside
    EXPECT_EQ(MaskOnChar(mask, 5, 5, 8).action, A::Default);   // backspace at the end
    EXPECT_EQ(MaskOnChar("", 3, 1, 'q').action, A::Default);
    EXPECT_EQ(MaskOnChar("##", 0, 0, '.').action, A::Ignore);
    EXPECT_EQ(MaskOnChar("#.", 1, 1, '5').action, A::Ignore); // no '#' after the literal
}

TEST(MaskDelete, OnlyAtTheEnd)
{
    // The numbers are the length and the selection's start and end. Deleting is allowed where
    // nothing remains behind the gap to shift against the mask: at caret 4 of 5 only the last
    // character goes.
    EXPECT_FALSE(MaskDeleteAllowed(5, 1, 1));
    EXPECT_TRUE(MaskDeleteAllowed(5, 4, 4));
    EXPECT_TRUE(MaskDeleteAllowed(5, 2, 5));
    EXPECT_FALSE(MaskDeleteAllowed(5, 0, 3));
    EXPECT_FALSE(MaskDeleteAllowed(0, 0, 1));
}

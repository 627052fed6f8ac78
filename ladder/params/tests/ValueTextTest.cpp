// The value texts and the picture masks of the parameter dialogs.
#include "ladder/params/PictureMask.h"
#include "ladder/params/ValueText.h"

#include <gtest/gtest.h>

using namespace selvan;

TEST(ValueText, TimerValuesKeepTheirDigitsAcrossTimeBases)
{
    // `count` is the value without its decimal point. Base 1 keeps two decimals, base 2 one, and
    // bases 3 and 4 none, so "12" becomes 1200 at base 1, 120 at base 2, and would be 12 at base
    // 3.
    const struct { const char* typed; int base; int count; const char* shown; } cases[] = {
        {"1.5", 1, 150, "01.50"},  {"12", 1, 1200, "12.00"}, {".5", 1, 50, "00.50"}, {"12.34", 1, 1234, "12.34"},
        {"5.", 1, 500, "05.00"},   {"12.3", 2, 123, "012.3"}, {"12", 2, 120, "012.0"}, {"45", 3, 45, "0045"},
        {"9999", 4, 9999, "9999"}, {"", 1, 0, "00.00"},      {" 1.5", 1, 150, "01.50"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadTimerValue(c.typed, c.base), c.count) << c.typed;
        // Formats the count, not the typed text, so the shown form is padded to full width: ".5"
        // comes back as "00.50".
        EXPECT_EQ(FormatTimerValue(c.count, c.base), c.shown) << c.typed;
    }
    // 12.00 at 0.01 s is 120.0 at 0.1 s and 1200 at 1 s.
    EXPECT_EQ(FormatTimerValue(1200, 2), "120.0");
    EXPECT_EQ(FormatTimerValue(1200, 3), "1200");
}

TEST(ValueText, FieldsReadTheWayAtolDoes)
{
    // A leading zero does not make the number octal.
    EXPECT_EQ(ReadField("08"), 8);
    EXPECT_EQ(ReadField(" 7x"), 7);
    EXPECT_EQ(ReadField("a1"), 0);
    EXPECT_EQ(ReadField("-5"), -5);
    // Unlike ReadField, which stops at the first other character, ReadDigits goes on past the
    // blank and counts it as a zero: "3 2" is 302.
    EXPECT_EQ(ReadDigits("3 2", 99999), 302);
    // Too large a number is held at the given maximum.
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
    // The point is filled in after two digits, so "123", invalid as it stands above, becomes
    // "12.3". Five digits leave one too many after the point and give nullopt.
    EXPECT_EQ(FillPictureLiterals(p, "123"), std::optional<std::string>("12.3"));
    EXPECT_EQ(FillPictureLiterals(p, "12345"), std::nullopt);
    EXPECT_EQ(MatchPicture(SixDigitPicture, "1234567"), PictureMatch::Invalid);
    EXPECT_TRUE(AcceptsCharacters("12", "2"));
    EXPECT_FALSE(AcceptsCharacters("12", "3"));
    // An empty set of allowed characters places no limit.
    EXPECT_TRUE(AcceptsCharacters("", "x"));
}

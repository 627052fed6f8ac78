// The double-width glyphs of the panel, as the build drew them from unifont.
#include "lcd/LcdGlyphTable.h"
#include "lcd/LcdWideGlyphs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace lcd {
namespace {

// The code point of the first UTF-8 character of `s` (up to four bytes).
char32_t FirstCodePoint(const std::string& s)
{
    // The bytes go through unsigned char because a plain char may be signed, and a lead byte such
    // as 0xE4 would then be negative and pass the test below 0x80. at() throws when the text ends
    // too early, which fails the test.
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s.at(i)); };
    if (b(0) < 0x80) return b(0);
    if ((b(0) & 0xE0) == 0xC0) return ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
    // For example E4 B8 AD gives 0x4000 + 0xE00 + 0x2D, which is U+4E2D.
    if ((b(0) & 0xF0) == 0xE0) return ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
    return ((b(0) & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) | (b(3) & 0x3Fu);
}

TEST(LcdWideGlyphs, TheListNamesEachHanziByItsCodePointAndTheBuildTookThemAll)
{
    // The path is joined from string literals at compile time, so LRT_SOURCE_DIR has to be a
    // literal itself.
    std::ifstream list(LRT_SOURCE_DIR "/resources/selvan/lcd-wide-glyphs.txt");
    ASSERT_TRUE(list.good());
    std::string line;
    int listed = 0;
    while (std::getline(list, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int number = 0;
        std::string point, hanzi;
        fields >> number >> point >> hanzi;
        // This has to stop the test on a mismatch, since substr(2) on the next line throws for a
        // text shorter than two characters.
        ASSERT_EQ(point.substr(0, 2), "U+") << line;
        EXPECT_EQ(FirstCodePoint(hanzi), static_cast<char32_t>(std::stoul(point.substr(2), nullptr, 16))) << line;
        EXPECT_TRUE(number >= 53 && (number <= 121 || number == 128)) << line;
        ++listed;
    }
    // Together with the lookups below, the equal counts show that no listed line was dropped by
    // the build.
    EXPECT_EQ(static_cast<std::size_t>(listed), LcdWideGlyphSources().size());
    const LcdWideGlyphs glyphs;
    for (const LcdWideGlyphSource& s : LcdWideGlyphSources()) {
        const LcdWideGlyphBitmap* g = glyphs.forNumber(s.number);
        ASSERT_NE(g, nullptr) << s.number;
        EXPECT_GT(g->inkCount(), 10) << s.number;
        // Centred: the two columns on either side stay paper.
        for (int y = 0; y < LcdWideGlyphBitmap::Height; ++y)
            for (int x : {0, 1, 18, 19}) EXPECT_FALSE(g->ink(x, y)) << s.number;
    }
}

TEST(LcdWideGlyphs, PicturesMapBackToTheirNumbers)
{
    for (int n = 0; n < 256; ++n) {
        const int picture = LcdWideGlyphPicture(static_cast<std::uint8_t>(n));
        // Numbers without a picture of their own share the blank one, which cannot lead back to a
        // single number.
        if (picture == BlankGlyphPicture) continue;
        EXPECT_EQ(LcdWideGlyphNumberOfPicture(picture), n) << n;
    }
    EXPECT_FALSE(LcdWideGlyphNumberOfPicture(BlankGlyphPicture).has_value());
    EXPECT_FALSE(LcdWideGlyphNumberOfPicture(382).has_value());
    EXPECT_FALSE(WideGlyphFromHex("01").has_value());
    // These are 64 characters, of which only the last is not a hex digit.
    EXPECT_FALSE(WideGlyphFromHex(std::string(63, '0') + "G").has_value());
}

} // namespace
} // namespace lcd

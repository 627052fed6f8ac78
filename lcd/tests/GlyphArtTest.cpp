/*
 * Checks the parser of glyph pictures written as text, with # for ink and a dot for paper. One
 * test reads well-formed text and looks at ids, a title, heights and pixels; the other feeds
 * damaged texts and expects no pictures and an error that names the line. Both build their input
 * from repeated rows.
 */
#include "lcd/GlyphArt.h"

#include <gtest/gtest.h>

using namespace lcd;

namespace {

std::string rows(int n, const char* row = "#........#")
{
    std::string s;
    for (int i = 0; i < n; ++i) s += std::string(row) + "\n";
    return s;
}

} // namespace

TEST(GlyphArt, ReadsCellsAndStripsWithTheirTitles)
{
    // The text mixes comments, blank lines (one ending in a carriage return) and a two-row strip
    // with a full cell made of 15 equal rows and a different last one.
    const std::string text = "# a comment\n\npicture 283 code 12 strip on\n" + rows(2, "##########") +
                             "\r\npicture 7 a cell\n" + rows(15) + "....##....\n# trailing comment\n";
    const GlyphArtResult r = ParseGlyphArt(text);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.pictures.size(), 2u);
    EXPECT_EQ(r.pictures[0].id, 283);
    EXPECT_EQ(r.pictures[0].title, "code 12 strip on");
    EXPECT_EQ(r.pictures[0].bitmap.height, 2);
    EXPECT_EQ(r.pictures[0].bitmap.inkCount(), 20);
    EXPECT_EQ(r.pictures[1].id, 7);
    EXPECT_EQ(r.pictures[1].bitmap.height, 16);
    EXPECT_TRUE(r.pictures[1].bitmap.ink(0, 0));
    EXPECT_TRUE(r.pictures[1].bitmap.ink(9, 14));
    EXPECT_FALSE(r.pictures[1].bitmap.ink(0, 15));
    EXPECT_TRUE(r.pictures[1].bitmap.ink(4, 15));
    EXPECT_EQ(r.pictures[1].bitmap.rows[15], 0b0000110000);
}

TEST(GlyphArt, DamagedTextIsRefusedWithItsLine)
{
    struct Case { std::string text; const char* error; };
    const Case cases[] = {
        {"picture 5\n" + rows(3), "line 1: a picture must have 16 rows"},
        {"picture 5\n" + rows(16) + "##########\n", "line 18: more than 16 rows"},
        {"picture 5\n" + rows(4) + "#######\n", "line 6: a row must be 10 characters"},
        {"picture 5\n" + rows(16) + "picture 5\n" + rows(16), "line 18: picture 5 given twice"},
        {"picture 0\n" + rows(16), "line 1: picture id must be"},
        {"picture 1000\n" + rows(16), "line 1: picture id must be"},
        {"picture x\n" + rows(16), "line 1: picture id must be"},
        {"glyph 5\n" + rows(16), "line 1: expected \"picture <id>\""},
        {"picture 5\n" + rows(8) + "....x.....\n" + rows(7), "line 1: a picture must have 16 rows"},
    };
    for (const Case& c : cases) {
        const GlyphArtResult r = ParseGlyphArt(c.text);
        EXPECT_FALSE(r.ok()) << c.error;
        EXPECT_TRUE(r.pictures.empty()) << c.error;
        // A backward search from position 0 can match only at the start, so the listed text is a
        // prefix and the message may go on after it.
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
    }
}

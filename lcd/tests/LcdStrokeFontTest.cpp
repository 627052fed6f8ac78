/*
 * Checks the stroke table of the display font: which of the 256 codes have an entry, how many
 * segments they hold, and which glyphs repeat or mirror the strokes of others. The helpers copy a
 * glyph, or a run of its segments, into vectors so that == compares them element by element. That
 * comparison demands the same drawing order and direction; asSet removes both where only the
 * picture matters. The expected totals cover the whole table, so a change to one glyph can move
 * several of them at once.
 */
#include "lcd/LcdStrokeFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace lcd;

namespace {

std::vector<StrokeSegment> glyph(int code)
{
    const StrokeGlyph g = LcdStrokeFont::Glyph(code);
    return {g.begin(), g.end()};
}

// A run that reaches past the end of the glyph gives an empty vector, not a shorter one, so a
// wrong index cannot pass as a partial match. SharedStrokes depends on this when it checks that
// its left side is not empty.
std::vector<StrokeSegment> part(int code, std::size_t from, std::size_t count)
{
    const auto g = glyph(code);
    if (from + count > g.size()) return {};
    return {g.begin() + static_cast<std::ptrdiff_t>(from), g.begin() + static_cast<std::ptrdiff_t>(from + count)};
}

std::vector<StrokeSegment> concat(std::vector<StrokeSegment> a, const std::vector<StrokeSegment>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The segments as undirected lines, in a fixed order: for relations that hold whatever
// the drawing order and direction.
std::vector<StrokeSegment> asSet(std::vector<StrokeSegment> v)
{
    // The end that sorts first, by x and then by y, becomes the start: 12,3-7,3 turns into
    // 7,3-12,3. The braces build a whole new segment before the assignment, so no coordinate is
    // overwritten while it is still needed.
    for (auto& s : v)
        if (std::tie(s.x2, s.y2) < std::tie(s.x1, s.y1)) s = {s.x2, s.y2, s.x1, s.y1};
    // All four coordinates take part in the order, so equal pictures give equal vectors. Repeated
    // segments stay, and a stroke drawn twice therefore still differs from one drawn once.
    std::sort(v.begin(), v.end(), [](const StrokeSegment& a, const StrokeSegment& b) {
        return std::tie(a.x1, a.y1, a.x2, a.y2) < std::tie(b.x1, b.y1, b.x2, b.y2);
    });
    return v;
}

template <class F>
std::vector<StrokeSegment> mapped(std::vector<StrokeSegment> v, F f)
{
    for (auto& s : v) s = f(s);
    return v;
}

enum class Slope { Horizontal, Vertical, Diagonal, Other };

Slope slope(const StrokeSegment& s)
{
    // Only the size of the slope counts, not its sign, so both diagonals fall together. A segment
    // of no length would pass as horizontal, which is why the totals test rejects those
    // separately. 10,3-14,8 has dx 4 and dy 5 and is Other.
    const int dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    if (dy == 0) return Slope::Horizontal;
    if (dx == 0) return Slope::Vertical;
    if (std::abs(dx) == std::abs(dy)) return Slope::Diagonal;
    return Slope::Other;
}

// Codes that have an entry without strokes, 24 in all. They stand in ascending order because the
// totals test collects them by counting up and compares the vectors directly.
const std::vector<int> BlankCodes = {18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32,
                                     229, 230, 231, 239, 240, 241, 242, 243, 247};

} // namespace

TEST(LcdStrokeFont, TotalsOfTheTable)
{
    int entries = 0, drawn = 0, segments = 0, most = 0, fewest = 99;
    int horizontal = 0, vertical = 0, diagonal = 0;
    std::vector<int> blank, otherSlope;
    for (int code = 0; code < 256; ++code) {
        // A code without an entry must still answer with an empty glyph, and it is counted neither
        // as an entry nor as blank. That keeps "no entry" and "blank entry" apart.
        if (!LcdStrokeFont::HasEntry(code)) {
            EXPECT_TRUE(LcdStrokeFont::Glyph(code).empty()) << code;
            continue;
        }
        ++entries;
        const auto g = glyph(code);
        if (g.empty()) {
            blank.push_back(code);
            continue;
        }
        ++drawn;
        segments += static_cast<int>(g.size());
        most = std::max(most, static_cast<int>(g.size()));
        fewest = std::min(fewest, static_cast<int>(g.size()));
        for (const auto& s : g) {
            EXPECT_TRUE(s.x1 >= 7 && s.x1 <= 16 && s.x2 >= 7 && s.x2 <= 16) << code;
            EXPECT_TRUE(s.y1 >= 3 && s.y1 <= 16 && s.y2 >= 3 && s.y2 <= 16) << code;
            EXPECT_FALSE(s.x1 == s.x2 && s.y1 == s.y2) << "zero length in " << code;
            switch (slope(s)) {
            case Slope::Horizontal: ++horizontal; break;
            case Slope::Vertical: ++vertical; break;
            case Slope::Diagonal: ++diagonal; break;
            // The code is added once per segment, so a glyph with two such strokes would be listed
            // twice. The expected 38 and 225 therefore have one each.
            case Slope::Other: otherSlope.push_back(code); break;
            }
        }
    }
    // The totals check each other: 238 entries less 24 blank ones leave 214 drawn, and 965 + 698 +
    // 443 segments plus the 2 of other slope make 2108. An intended change to the table has to
    // keep these sums in step.
    EXPECT_EQ(entries, 238);
    EXPECT_EQ(drawn, 214);
    EXPECT_EQ(blank, BlankCodes);
    EXPECT_EQ(segments, 2108);
    EXPECT_EQ(static_cast<int>(LcdStrokeFont::AllSegments().size()), 2108);
    EXPECT_EQ(fewest, 2);
    EXPECT_EQ(most, 20);
    EXPECT_EQ(glyph(38).size(), 20u) << "the ampersand has the most strokes";
    EXPECT_EQ(horizontal, 965);
    EXPECT_EQ(vertical, 698);
    EXPECT_EQ(diagonal, 443);
    EXPECT_EQ(otherSlope, (std::vector<int>{38, 225}));
}

TEST(LcdStrokeFont, SegmentsOfOneRangeAndSingleGlyphs)
{
    int kana = 0;
    for (int code = 160; code <= 191; ++code) kana += static_cast<int>(glyph(code).size());
    EXPECT_EQ(kana, 288);
    EXPECT_EQ(glyph(65).front(), (StrokeSegment{9, 3, 14, 3}));
    EXPECT_EQ(glyph(124), (std::vector<StrokeSegment>{{11, 3, 11, 16}, {12, 3, 12, 16}}));
    EXPECT_EQ(glyph(45), (std::vector<StrokeSegment>{{7, 9, 16, 9}, {7, 10, 16, 10}}));
    EXPECT_EQ(glyph(225)[1], (StrokeSegment{10, 3, 14, 8})) << "the one arm that is not at 45 degrees";
}

TEST(LcdStrokeFont, SharedStrokes)
{
    // The first four strokes of code 131 serve as the two dots. Its own row below thus tests only
    // what follows them, while the row for 252 also tests that the dots are the same.
    const auto diaeresis = part(131, 0, 4);
    struct Case { std::vector<StrokeSegment> a, b; const char* what; };
    const Case cases[] = {
        {glyph(47), part(37, 4, 3), "the slash is the stroke of the percent sign"},
        {glyph(45), part(43, 0, 2), "the minus is the bar of the plus"},
        {part(50, 0, 7), part(63, 0, 7), "2 and ? share their first seven strokes"},
        {part(64, 0, 5), part(50, 0, 5), "@ begins like 2"},
        {part(48, 0, 8), part(79, 0, 8), "the slashed zero is the outline of O"},
        {glyph(70), part(69, 0, 6), "F is the first six strokes of E"},
        {part(82, 0, 10), glyph(80), "R is P and a leg"},
        {part(81, 0, 4), part(79, 0, 4), "Q begins like O"},
        {part(226, 0, 6), glyph(16), "the set arrow begins with the chevron"},
        {part(226, 6, 2), part(227, 6, 2), "set and reset arrows share their shaft"},
        {glyph(131), concat(diaeresis, glyph(97)), "a diaeresis is a diaeresis over a"},
        {glyph(252), concat(diaeresis, glyph(117)), "u diaeresis is a diaeresis over u"},
        {part(137, 3, 6), part(105, 2, 6), "the accented i has no dot"},
        {part(140, 4, 6), part(105, 2, 6), "the i diaeresis has no dot"},
        {part(193, 2, 8), glyph(204), "nu is a bar over me"},
        {part(186, 0, 14), glyph(178), "ta begins with ku"},
        {glyph(195), part(210, 2, 5), "no is the right stroke of ri"},
        {part(244, 8, 8), part(142, 4, 8), "A tilde has the A of A diaeresis"},
        {part(245, 3, 8), part(142, 4, 8), "A acute has the A of A diaeresis"},
        {part(253, 4, 8), part(142, 4, 8), "A circumflex has the A of A diaeresis"},
    };
    // Two runs that are both out of range would compare equal as empty vectors, so the left side
    // must hold something before the comparison means anything.
    for (const Case& c : cases) {
        EXPECT_FALSE(c.a.empty()) << c.what;
        EXPECT_EQ(c.a, c.b) << c.what;
    }
    EXPECT_NE(glyph(50)[7], glyph(63)[7]) << "2 and ? part at the eighth stroke";
    // The first ten strokes are those of P, as the table above checks, so the leg takes the
    // remaining three.
    EXPECT_EQ(glyph(82).size(), 13u);
}

TEST(LcdStrokeFont, MirrorImages)
{
    struct Case { int code, mirrorOf; bool upDown; };
    const Case cases[] = {{62, 60, false}, {93, 91, false}, {125, 123, false}, {227, 226, true}};
    for (const Case& c : cases) {
        // The mirror function works on one segment at a time and leaves the drawing order as it
        // was. The glyphs need not be drawn in matching order, hence asSet on both sides.
        const auto mirrored = mapped(glyph(c.mirrorOf), c.upDown ? MirrorUpDown : MirrorLeftRight);
        EXPECT_EQ(asSet(glyph(c.code)), asSet(mirrored)) << c.code << " mirrors " << c.mirrorOf;
    }
    EXPECT_EQ(asSet(glyph(219)), asSet(mapped(glyph(219), MirrorLeftRight))) << "omega is symmetric";
    EXPECT_EQ(asSet(glyph(218)), asSet(mapped(glyph(218), MirrorUpDown))) << "sigma is symmetric";

    // The grave is the acute mirrored and taken in reverse order.
    auto acute = mapped(part(128, 0, 3), MirrorLeftRight);
    std::reverse(acute.begin(), acute.end());
    EXPECT_EQ(part(130, 0, 3), acute);

    // The parentheses mirror each other but for two fill strokes each.
    auto left = glyph(40), right = glyph(41);
    // std::erase matches the exact ends and direction and does nothing when the stroke is absent.
    // The size checks after it catch that: a ten-stroke glyph must be down to eight.
    std::erase(left, StrokeSegment{10, 6, 12, 6});
    std::erase(left, StrokeSegment{10, 13, 12, 13});
    std::erase(right, StrokeSegment{11, 4, 11, 6});
    std::erase(right, StrokeSegment{11, 13, 11, 15});
    ASSERT_EQ(left.size(), 8u);
    ASSERT_EQ(right.size(), 8u);
    EXPECT_EQ(asSet(right), asSet(mapped(left, MirrorLeftRight)));
}

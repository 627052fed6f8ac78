/*
 * Checks how a text label keeps a measure of its text and derives its hit area from it.
 * SetMeasured takes a position, a size in pixels, the zoom and the size in diagram units; until it
 * has run, a label cannot be hit.
 */
#include "diagram/model/CTextLabel.h"

#include <gtest/gtest.h>

using namespace dorvik;

namespace {

CTextLabel comment(int x, int y, std::string text = "pump")
{
    CTextLabel t;
    t.m_x = x;
    t.m_y = y;
    t.m_strText = std::move(text);
    return t;
}

TEST(TextLabel, PageAndSizeOfAMeasure)
{
    CTextLabel t = comment(50, 700);
    // The result tells whether anything changed. The rectangle is the position plus the pixel
    // size: 50 + 40 = 90 and 700 + 16 = 716.
    EXPECT_TRUE(t.SetMeasured({50, 700}, {40, 16}, 1.0f, {42, 17}));
    EXPECT_EQ(t.m_nPage, 2);
    EXPECT_EQ(t.m_rcText, (LogicalRect{50, 700, 90, 716}));
    EXPECT_FLOAT_EQ(t.m_fZoom, 1.0f);
    EXPECT_EQ(t.m_textUnits, (LogicalPoint{42, 17}));
    EXPECT_FALSE(t.SetMeasured({50, 700}, {40, 16}, 1.0f, {42, 17})); // the same again changes nothing
    EXPECT_TRUE(t.SetMeasured({50, 700}, {40, 16}, 1.0f, {43, 17}));
}

// The hit area is the text's size in diagram units, whatever the zoom of the measure and
// the pixels the text took there.
TEST(TextLabel, HitUsesTheSizeInDiagramUnits)
{
    CTextLabel t = comment(100, 200);
    EXPECT_FALSE(t.HitTest(100, 200)); // never measured: no hit area
    EXPECT_FALSE(t.IntersectsRect({0, 0, 1000, 1000}));

    struct Measure {
        LogicalPoint pixels;
        float zoom;
    };
    // Dividing pixels by zoom would give widths of 100, 103.75 and 95, yet the hit area must stay
    // 100 wide each time.
    for (const Measure& m : {Measure{{80, 16}, 0.8f}, Measure{{83, 17}, 0.8f}, Measure{{190, 38}, 2.0f}}) {
        SCOPED_TRACE(m.zoom);
        t.SetMeasured({85, 165}, m.pixels, m.zoom, {100, 20});
        EXPECT_EQ(t.HitRect(), (LogicalRect{100, 200, 200, 220}));
        struct Case {
            int x, y;
            bool hit;
        };
        const Case cases[] = {
            {100, 200, true}, {199, 219, true}, {200, 210, false}, {150, 220, false}, {99, 210, false},
        };
        for (const Case& c : cases) EXPECT_EQ(t.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
        EXPECT_TRUE(t.IntersectsRect({190, 215, 400, 400}));
        // The label's right edge, 200, is outside it, so a rectangle starting there only touches
        // it.
        EXPECT_FALSE(t.IntersectsRect({200, 215, 400, 400}));
    }
}

TEST(TextLabelList, HitsTheLaterAndRemoves)
{
    CTextLabelList list;
    for (int y : {100, 110, 800}) {
        CTextLabel t = comment(100, y);
        t.SetMeasured({0, 0}, {64, 32}, 1.0f, {64, 32});
        list.Append(t);
    }
    // Here the later label wins and its index is returned: the first covers y 100 to 131, the
    // second 110 to 141, so y = 120 is in both and 105 only in the first.
    EXPECT_EQ(list.HitTest(110, 120), 1);
    EXPECT_EQ(list.HitTest(110, 105), 0);
    EXPECT_EQ(list.HitTest(0, 0), -1);
    EXPECT_EQ(list.At(3), nullptr);
    EXPECT_FALSE(list.Remove(3));
    EXPECT_TRUE(list.Remove(0));
    EXPECT_EQ(list.Count(), 2u);
}

} // namespace

/*
 * Lays out the panel for several model codes, both live and plain, and checks sizes, positions and
 * hit testing. Live layouts carry terminals and analog channels, plain ones have none. Expected
 * positions are written as sums of a centred origin and offsets, so a failure shows which part
 * moved. Hit tests feed points taken from the layout back in and expect the index they came from,
 * or -1.
 */
#include "diagram/panel/PanelGeometry.h"

#include <gtest/gtest.h>

namespace dorvik {
namespace {

// Averages the corners to get a point to click, which lies inside any convex key. The polygon must
// not be empty, as its size is the divisor; the casts keep the division signed.
PanelPoint Centre(const PanelPolygon& p)
{
    int x = 0, y = 0;
    for (const auto& pt : p) {
        x += pt.x;
        y += pt.y;
    }
    return {x / static_cast<int>(p.size()), y / static_cast<int>(p.size())};
}

TEST(PanelGeometry, TerminalsAndKnobsPerModel)
{
    struct Case { int code; std::size_t inputs; std::size_t outputs; int channels; int pictureWidth; };
    // Code 24 shows that width does not imply analog channels: it has the wide picture and the
    // most terminals, but no channels.
    const Case cases[] = {
        {8, 6, 4, 0, 398}, {0, 6, 4, 2, 398}, {4, 6, 4, 2, 398}, {24, 12, 8, 0, 590},
        {16, 8, 8, 4, 590}, {20, 8, 8, 4, 590}, {48, 8, 8, 4, 590}, {52, 8, 8, 4, 590},
    };
    for (const Case& c : cases) {
        const PanelGeometry live = LayoutPanel(c.code, true, 800, 600);
        EXPECT_EQ(live.inputs.size(), c.inputs) << c.code;
        EXPECT_EQ(live.outputs.size(), c.outputs) << c.code;
        EXPECT_EQ(live.analogChannels, c.channels) << c.code;
        EXPECT_EQ(live.picture.width(), c.pictureWidth) << c.code;
        // Slots 0, 3, 6 and 9 are sampled, one per possible channel. With two channels, 0 and 3
        // must hold a rectangle while 6 and 9 stay empty.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(live.anaButtons[static_cast<std::size_t>(3 * k)].empty(), k >= c.channels) << c.code << " channel " << k;
        const PanelGeometry plain = LayoutPanel(c.code, false, 800, 600);
        EXPECT_TRUE(plain.inputs.empty());
        EXPECT_TRUE(plain.outputs.empty());
        EXPECT_EQ(plain.analogChannels, 0);
    }
}

TEST(PanelGeometry, EveryKeyIsHitInsideItsRegionOnlyForEveryModel)
{
    for (int code : {0, 4, 8, 16, 20, 24, 48, 52}) {
        for (bool live : {false, true}) {
            const PanelGeometry g = LayoutPanel(code, live, 800, 600);
            for (int k = 0; k < 8; ++k) {
                const PanelPoint c = Centre(g.keys[static_cast<std::size_t>(k)]);
                EXPECT_EQ(HitTestPanelKey(g, c.x, c.y), k) << code << (live ? " live" : " plain") << " key " << k;
            }
            // The LCD and the picture's corner are no key.
            EXPECT_EQ(HitTestPanelKey(g, g.lcdCells[0].left + 2, g.lcdCells[0].top + 2), -1);
            EXPECT_EQ(HitTestPanelKey(g, g.picture.left, g.picture.top), -1);
        }
    }
}

TEST(PanelGeometry, PlacesFollowTheTables)
{
    // Plain narrow picture centred; LCD at (X0 + 18, Y0 + 147), cells 10 x 21.
    const PanelGeometry plain = LayoutPanel(8, false, 800, 600);
    // The plain picture is 263 wide, against 398 when live, and 377 high: (800 - 263) / 2 rounds
    // down to 268 and (600 - 377) / 2 to 111.
    EXPECT_EQ(plain.picture, (PanelRect{268, 111, 531, 488}));
    // Cell 13 is the second cell of the second row, so it sits one cell width and one cell height
    // from the LCD's corner.
    EXPECT_EQ(plain.lcdCells[13], (PanelRect{268 + 28, 111 + 147 + 21, 268 + 38, 111 + 147 + 42}));
    EXPECT_EQ(plain.keyPictures[4], (PanelPoint{268 + 179, 111 + 137}));
    // Live wide on an 800-pixel screen: 70 right, 15 up; expansion 33 further up.
    const PanelGeometry wide = LayoutPanel(16, true, 800, 600, 800);
    EXPECT_EQ(wide.picture.left, (800 - 590) / 2 + 70);
    EXPECT_EQ(wide.picture.top, (600 - 400) / 2 - 15);
    // The expansion hangs off the picture's already shifted top: 85 + 400 + 10 - 33 = 462, while x
    // is centred separately, 108 - 80 = 28.
    EXPECT_EQ(wide.expOrigin, (PanelPoint{(800 - 583) / 2 - 80, wide.picture.top + 400 + 10 - 33}));
    const PanelGeometry narrow = LayoutPanel(0, true, 800, 600, 800);
    EXPECT_EQ(narrow.picture.top, (600 - 377) / 2 - 32);
    EXPECT_EQ(narrow.inputs[0], (PanelRect{narrow.picture.left + 101 - 13, narrow.picture.top + 12,
                                           narrow.picture.left + 101, narrow.picture.top + 41}));
}

TEST(PanelGeometry, ExpansionHitsCountOnlyConfiguredUnits)
{
    const PanelGeometry g = LayoutPanel(16, true, 800, 600);
    // One point inside input 5 is tested with three unit counts; index 5 is reported only once the
    // last argument exceeds it, so 0 and 4 miss and 8 hits.
    const PanelRect r = g.expInputs[5];
    EXPECT_EQ(HitTestRectList(g.expInputs.data(), 12, r.left + 1, r.top + 1, 0), -1);
    EXPECT_EQ(HitTestRectList(g.expInputs.data(), 12, r.left + 1, r.top + 1, 4), -1);
    EXPECT_EQ(HitTestRectList(g.expInputs.data(), 12, r.left + 1, r.top + 1, 8), 5);
}

} // namespace
} // namespace dorvik

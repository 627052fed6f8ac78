/*
 * Checks where a window goes so that it stays on the screen and off other boxes. KeepClearOf looks
 * for the nearest clear place and keeps the window where it was if there is none, while ClearPlace
 * reports that case as an empty optional. LeastCoveringPlace always answers, weighing several sets
 * of boxes in order of priority. Hand-made cases fix the exact places; random ones compare the
 * result with a search of every position and with shuffled input.
 */
#include "lcd/PanelWindowPlacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace lcd {
namespace {

// Boxes are given as x, y, width and height, so the right edge is 1280 and the bottom edge 1024.
const WindowBox Screen{0, 0, 1280, 1024};

TEST(PanelWindowPlacement, AWindowMovesToTheNearestPlaceClearOfWhatItMustNotCover)
{
    struct Case {
        const char* what;
        WindowBox window;
        std::vector<WindowBox> avoid;
        WindowBox expected;
    };
    // A moved window keeps 4 pixels from a box but may touch the screen's edge: left of a box at
    // 400, a window 200 wide lands on 196. For the band from 120 to 320, below means 324, a move
    // of 124, and above means 16, a move of 184, so below wins. Between 978 and the screen's edge
    // only 302 pixels are free, too few for 300 and the gap, so the window goes to 980.
    const Case cases[] = {
        {"clear already", {2, 200, 200, 100}, {{400, 200, 300, 200}}, {2, 200, 200, 100}},
        {"left of it has room", {250, 200, 200, 100}, {{400, 150, 300, 200}}, {196, 200, 200, 100}},
        {"no room on the left: to the right", {2, 200, 200, 100}, {{100, 0, 300, 900}}, {404, 200, 200, 100}},
        {"a full-width band: below it, the nearer side", {2, 200, 200, 100}, {{0, 120, 1280, 200}}, {2, 324, 200, 100}},
        {"below is off the screen: above it", {2, 900, 200, 100}, {{0, 850, 1280, 174}}, {2, 746, 200, 100}},
        {"left of the first is on the second: right of the first", {250, 200, 200, 100},
         {{400, 0, 300, 800}, {0, 0, 240, 800}}, {704, 200, 200, 100}},
        {"off the screen: brought on first", {1200, -50, 200, 100}, {{0, 300, 1280, 100}}, {1080, 0, 200, 100}},
        // Right of a column and below a band that ends there: only a move along both
        // edges is clear.
        {"clear only when moved both ways", {300, 100, 200, 100},
         {{250, 0, 100, 1024}, {350, 0, 930, 300}, {0, 0, 250, 400}}, {354, 304, 200, 100}},
        {"between two: against the screen's edge", {500, 500, 300, 100},
         {{0, 0, 1280, 400}, {0, 400, 978, 624}}, {980, 500, 300, 100}},
        {"nowhere clear: kept where it was", {2, 0, 200, 1024}, {{0, 0, 1280, 1024}}, {2, 0, 200, 1024}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeepClearOf(c.window, c.avoid, Screen), c.expected) << c.what;
}

TEST(PanelWindowPlacement, ThereIsNoClearPlaceWhenEveryPlaceOnTheScreenIsCovered)
{
    // The two boxes overlap between 600 and 700 and together span the full width and height, so
    // any window on the screen touches one of them.
    const WindowBox everything[] = {{0, 0, 700, 1024}, {600, 0, 680, 1024}};
    EXPECT_FALSE(ClearPlace({100, 100, 200, 100}, everything, Screen).has_value());
    // A box without size covers nothing, so the window stays where it is.
    const WindowBox nothing[] = {{0, 0, 0, 0}};
    EXPECT_EQ(ClearPlace({100, 100, 200, 100}, nothing, Screen), (WindowBox{100, 100, 200, 100}));
}

TEST(PanelWindowPlacement, WhereNoPlaceIsClearAWindowCoversTheLeastOfWhatItShouldSpare)
{
    struct Case {
        const char* what;
        WindowBox window;
        std::vector<WindowBox> avoid;
        std::vector<WindowBox> spare;
        WindowBox expected;
    };
    // In the case that covers least, the window is 400 high and can go no lower than 624, so it
    // covers 76 rows of the band above 700 wherever it stands. At x 100 it would also cover the
    // second box, so it moves to 644, that box's right edge at 640 plus the gap.
    const Case cases[] = {
        {"clear already", {2, 800, 200, 100}, {}, {{0, 0, 1280, 700}}, {2, 800, 200, 100}},
        {"a clear place: the nearest, as for what it must not cover", {250, 200, 200, 100}, {},
         {{400, 150, 300, 200}}, {196, 200, 200, 100}},
        {"too tall for the room below a band: against the screen's bottom", {100, 100, 200, 400}, {},
         {{0, 0, 1280, 700}}, {100, 624, 200, 400}},
        {"the place that covers least, not the nearest", {100, 100, 200, 400}, {},
         {{0, 0, 1280, 700}, {0, 700, 640, 324}}, {644, 624, 200, 400}},
        {"what it must not cover comes first", {100, 100, 200, 300}, {{0, 824, 1280, 200}},
         {{0, 0, 1280, 700}}, {100, 524, 200, 300}},
        {"nowhere clear of what it must not cover: kept on the screen", {1200, 100, 200, 100},
         {{0, 0, 1280, 1024}}, {}, {1080, 100, 200, 100}},
        {"nowhere clear of what it must not cover: the least of it first", {100, 100, 200, 300},
         {{0, 0, 1280, 800}}, {{0, 724, 640, 300}}, {644, 724, 200, 300}},
        {"room for less than the gap: as far from both sides as it goes", {100, 100, 300, 100},
         {{0, 0, 1280, 400}, {0, 400, 978, 624}}, {}, {980, 404, 300, 100}},
    };
    for (const Case& c : cases) {
        // The position in the array is the priority: the set that must not be covered comes first,
        // and the second decides only between places that cover equally little of the first.
        const std::vector<WindowBox> spare[] = {c.avoid, c.spare};
        EXPECT_EQ(LeastCoveringPlace(c.window, spare, Screen), c.expected) << c.what;
    }
}

// Over random windows and boxes on a small screen, no place of all covers less than the
// one chosen, of the first set, then of the second.
TEST(PanelWindowPlacement, NoPlaceOnTheScreenCoversLessThanTheLeastCoveringPlace)
{
    const WindowBox small{10, 20, 120, 90};
    // The fixed seed gives the same rounds on each run with the same standard library, so the
    // round number in a failure is enough to find it again.
    std::mt19937 random(51);
    const auto upTo = [&random](int n) { return std::uniform_int_distribution<int>(0, n)(random); };
    const auto someBoxes = [&] {
        std::vector<WindowBox> boxes(static_cast<std::size_t>(upTo(5)));
        // The boxes may begin up to 10 pixels outside the screen's left and top edges and may run
        // past the other two, but each is at least one pixel wide and high.
        for (WindowBox& b : boxes) b = {small.x - 10 + upTo(130), small.y - 10 + upTo(100), 1 + upTo(60), 1 + upTo(50)};
        return boxes;
    };
    for (int round = 0; round < 200; ++round) {
        const std::vector<WindowBox> spare[] = {someBoxes(), someBoxes()};
        // The window is at most 70 by 60 and always fits into the 120 by 90 screen, so a place on
        // it exists. It may start partly outside.
        const WindowBox window{small.x + upTo(120), small.y + upTo(90), 10 + upTo(60), 10 + upTo(50)};
        const WindowBox placed = LeastCoveringPlace(window, spare, small);
        ASSERT_TRUE(placed.x >= small.x && placed.y >= small.y && placed.right() <= small.right() &&
                    placed.bottom() <= small.bottom())
            << "round " << round;
        // std::pair compares its first member and looks at the second only on a tie, which is the
        // same priority as that of the sets.
        const auto cover = [&](const WindowBox& b) {
            return std::pair{CoveredArea(b, spare[0]), CoveredArea(b, spare[1])};
        };
        // Each position where the whole window is on the screen is tried, those touching the right
        // and bottom edges included. The small screen keeps this search affordable.
        for (int y = small.y; y + window.height <= small.bottom(); ++y)
            for (int x = small.x; x + window.width <= small.right(); ++x)
                ASSERT_GE(cover({x, y, window.width, window.height}), cover(placed))
                    << "round " << round << ": at " << x << ", " << y << " less than at " << placed.x << ", "
                    << placed.y;
    }
}

// Callers remember a place by the boxes it spares in any order: the place found does not
// depend on the order of a set's boxes, ties between places included (boxes on a coarse
// grid, many alike, a set large or small).
TEST(PanelWindowPlacement, TheLeastCoveringPlaceDoesNotDependOnTheOrderOfASetsBoxes)
{
    const WindowBox small{0, 0, 400, 300};
    std::mt19937 random(7);
    const auto upTo = [&random](int n) { return std::uniform_int_distribution<int>(0, n)(random); };
    const auto someBoxes = [&](int most) {
        std::vector<WindowBox> boxes(static_cast<std::size_t>(upTo(most)));
        // Multiples of 20 make equal edges and equal covered areas frequent, so that ties really
        // occur. With free coordinates they would be rare and the test would show little.
        for (WindowBox& b : boxes) b = {20 * upTo(20) - 20, 20 * upTo(15) - 20, 20 + 20 * upTo(8), 20 + 20 * upTo(6)};
        return boxes;
    };
    for (int round = 0; round < 300; ++round) {
        std::vector<WindowBox> spare[] = {someBoxes(2), someBoxes(4), someBoxes(16)};
        const WindowBox window{20 * upTo(15), 20 * upTo(10), 40 + 20 * upTo(8), 40 + 20 * upTo(6)};
        const WindowBox placed = LeastCoveringPlace(window, spare, small);
        // Only the boxes within a set are shuffled. The sets keep their places, because their
        // order is the priority and may change the result.
        for (std::vector<WindowBox>& set : spare) std::shuffle(set.begin(), set.end(), random);
        ASSERT_EQ(LeastCoveringPlace(window, spare, small), placed) << "round " << round;
    }
}

} // namespace
} // namespace lcd

#include "lcd/PanelWindowPlacement.h"

#include <gtest/gtest.h>

#include <vector>

namespace lcd {
namespace {

const WindowBox Screen{0, 0, 1280, 1024};

TEST(PanelWindowPlacement, AWindowMovesToTheNearestPlaceClearOfWhatItMustNotCover)
{
    struct Case {
        const char* what;
        WindowBox window;
        std::vector<WindowBox> avoid;
        WindowBox expected;
    };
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
    const WindowBox everything[] = {{0, 0, 700, 1024}, {600, 0, 680, 1024}};
    EXPECT_FALSE(ClearPlace({100, 100, 200, 100}, everything, Screen).has_value());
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
    const Case cases[] = {
        {"clear already", {2, 800, 200, 100}, {}, {{0, 0, 1280, 700}}, {2, 800, 200, 100}},
        {"a clear place: the nearest, as for what it must not cover", {250, 200, 200, 100}, {},
         {{400, 150, 300, 200}}, {196, 200, 200, 100}},
        {"too tall for the room below a band: against the screen's bottom", {100, 100, 200, 400}, {},
         {{0, 0, 1280, 700}}, {100, 624, 200, 400}},
        {"the place that covers least, not the nearest", {100, 100, 200, 400}, {},
         {{0, 0, 1280, 700}, {0, 700, 640, 324}}, {644, 624, 200, 400}},
        {"what it must not cover comes first", {100, 100, 200, 300}, {{0, 824, 1280, 200}},
         {{0, 0, 1280, 700}}, {100, 520, 200, 300}},
        {"nowhere clear of what it must not cover: kept on the screen", {1200, 100, 200, 100},
         {{0, 0, 1280, 1024}}, {}, {1080, 100, 200, 100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LeastCoveringPlace(c.window, c.avoid, c.spare, Screen), c.expected) << c.what;
}

} // namespace
} // namespace lcd

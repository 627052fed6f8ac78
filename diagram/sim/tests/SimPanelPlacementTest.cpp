#include "diagram/sim/SimPanelPlacement.h"

#include <gtest/gtest.h>

namespace dorvik {
namespace {

const WindowBox Screen{0, 0, 1280, 1024};
// A second screen to the right, with a task bar of 40 pixels along its bottom.
const WindowBox RightScreen{1280, 0, 1024, 768};
const WindowBox RightArea{1280, 0, 1024, 728};

TEST(SimPanelPlacement, PanelsComeWhereTheirPlacesAreAndStayOnTheScreen)
{
    // I/O and frequency panels: (2, 200) of the screen the window is on.
    EXPECT_EQ(PlaceAtScreenPoint(400, 300, Screen, Screen), (WindowBox{2, 200, 400, 300}));
    EXPECT_EQ(PlaceAtScreenPoint(400, 300, RightScreen, RightArea), (WindowBox{1282, 200, 400, 300}));
    // Taller than what is left below 200: pushed up, never above the screen's top.
    EXPECT_EQ(PlaceAtScreenPoint(400, 600, RightScreen, RightArea), (WindowBox{1282, 128, 400, 600}));
    EXPECT_EQ(PlaceAtScreenPoint(400, 900, RightScreen, RightArea), (WindowBox{1282, 0, 400, 728}));

    // Analog panels: beside the view's right edge, the second below the first.
    const WindowBox view{100, 80, 700, 500};
    const WindowBox first = PlaceBesideView(300, 150, view, nullptr, Screen);
    EXPECT_EQ(first, (WindowBox{800, 80, 300, 150}));
    EXPECT_EQ(PlaceBesideView(300, 150, view, &first, Screen), (WindowBox{800, 230, 300, 150}));
    // A view that reaches the screen's right edge: the panel comes over its right part.
    const WindowBox wideView{0, 60, 1280, 900};
    EXPECT_EQ(PlaceBesideView(300, 150, wideView, nullptr, Screen), (WindowBox{980, 60, 300, 150}));

    // Link-bit panel: right edge on the view's right edge, 200 pixels down.
    EXPECT_EQ(PlaceAtViewRightEdge(280, 240, view, Screen), (WindowBox{520, 280, 280, 240}));
    EXPECT_EQ(PlaceAtViewRightEdge(280, 240, WindowBox{0, 900, 200, 100}, Screen), (WindowBox{0, 784, 280, 240}));
}

} // namespace
} // namespace dorvik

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

// The panels opened one after the other, as the simulation start and the panel commands
// open them, in windows of a few sizes: none covers one shown before it, and each lies
// on the screen.
TEST(SimPanelPlacement, NoPanelCoversAnotherShownBeforeIt)
{
    struct Panel {
        SimPanelKind kind;
        int width, height;
    };
    // The outer sizes of the panels as the program shows them.
    const Panel panels[] = {{SimPanelKind::Io, 528, 458},
                            {SimPanelKind::AnalogSliders, 536, 136},
                            {SimPanelKind::Analog, 332, 136},
                            {SimPanelKind::LinkBits, 280, 232},
                            {SimPanelKind::HsFrequency, 259, 106}};
    struct Window {
        const char* what;
        WindowBox screen, area, view;
    };
    const Window windows[] = {
        {"maximized on 1280 x 800", {0, 0, 1280, 800}, {0, 0, 1280, 760}, {0, 110, 1280, 560}},
        {"maximized on 1920 x 1080", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, {0, 110, 1920, 840}},
        {"maximized on 1280 x 1024", Screen, Screen, {0, 110, 1280, 820}},
        {"a smaller window", Screen, Screen, {150, 200, 700, 500}},
        {"maximized on a second screen", RightScreen, RightArea, {1280, 110, 1024, 520}},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.what);
        SimPanelSurroundings at{w.screen, w.area, w.view, {}, {}};
        for (const Panel& p : panels) {
            const WindowBox box = PlaceSimPanel(p.kind, p.width, p.height, at);
            EXPECT_EQ(box.width, p.width);
            EXPECT_EQ(box.height, p.height);
            EXPECT_TRUE(box.x >= w.area.x && box.y >= w.area.y && box.right() <= w.area.right() &&
                        box.bottom() <= w.area.bottom())
                << static_cast<int>(p.kind);
            for (const auto& [kind, shown] : at.shown)
                EXPECT_FALSE(box.intersects(shown)) << static_cast<int>(p.kind) << " covers " << static_cast<int>(kind);
            at.shown.emplace_back(p.kind, box);
        }
    }
}

// The panels keep their own places where those are clear: the second analog panel
// below the first, the link-bit panel at the view's right edge.
TEST(SimPanelPlacement, PanelsKeepTheirOwnPlacesWhereTheyAreClear)
{
    const WindowBox view{100, 100, 600, 700};
    SimPanelSurroundings at{Screen, Screen, view, {}, {}};
    const WindowBox sliders = PlaceSimPanel(SimPanelKind::AnalogSliders, 300, 200, at);
    EXPECT_EQ(sliders, (WindowBox{700, 100, 300, 200}));
    at.shown.emplace_back(SimPanelKind::AnalogSliders, sliders);
    EXPECT_EQ(PlaceSimPanel(SimPanelKind::Analog, 300, 200, at), (WindowBox{700, 300, 300, 200}));
    EXPECT_EQ(PlaceSimPanel(SimPanelKind::LinkBits, 280, 240, at), (WindowBox{420, 300, 280, 240}));
    EXPECT_EQ(PlaceSimPanel(SimPanelKind::Io, 400, 300, at), (WindowBox{2, 200, 400, 300}));
    // In the panel view they keep clear of the LCD and keys too.
    at.lcdAndKeys = {0, 150, 500, 400};
    EXPECT_FALSE(PlaceSimPanel(SimPanelKind::Io, 400, 300, at).intersects(at.lcdAndKeys));
}

} // namespace
} // namespace dorvik

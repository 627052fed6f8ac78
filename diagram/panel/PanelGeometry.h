#pragma once
// Where everything of the panel view lies, per device model, in canvas pixels: the
// picture, the LCD cells, the key regions, the input terminals, output LEDs, analog
// cells and buttons and the expansion unit. The painter draws from these tables and
// the mouse tests against them, so pictures and hit areas always agree.
#include "lcd/PanelRect.h"

#include <array>
#include <vector>

namespace dorvik {

using lcd::PanelPoint;
using lcd::PanelRect;

using PanelPolygon = std::vector<PanelPoint>;

struct PanelGeometry {
    bool live = false;
    bool wide = false;
    bool analog = false;
    PanelRect picture;                      // the panel picture
    std::array<PanelRect, 84> lcdCells{};   // 7 rows of 12; the LCD uses the first 48
    std::array<PanelPolygon, 8> keys;       // DEL, SEL, ESC, OK, UP, DOWN, LEFT, RIGHT
    std::array<PanelPoint, 8> keyPictures{};
    std::vector<PanelRect> inputs;
    std::vector<PanelRect> outputs;
    std::array<PanelRect, 12> expInputs{};
    std::array<PanelRect, 12> expOutputs{};
    PanelPoint expOrigin;
    std::array<PanelRect, 16> anaCells{};
    std::array<PanelRect, 12> anaButtons{};
    int analogChannels = 0;
    friend bool operator==(const PanelGeometry&, const PanelGeometry&) = default;
};

// The model's panel: model code bit 0x10 makes it wide, bit 0x08 takes the analog
// inputs away. `screenWidth` 800 moves the live picture up as on a small screen.
PanelGeometry LayoutPanel(int modelCode, bool live, int cxPanel, int cyPanel, int screenWidth = 1024);

// Winding-rule test of a point against a polygon.
bool PolygonContains(const PanelPolygon& polygon, int x, int y);
// The first key whose region holds the point (0..7), -1 none.
int HitTestPanelKey(const PanelGeometry& g, int x, int y);
// The first rectangle holding the point, -1 none; `usable` limits the rectangles that
// count (the expansion lists count 4 per configured unit).
int HitTestRectList(const PanelRect* rects, int count, int x, int y, int usable);

} // namespace dorvik

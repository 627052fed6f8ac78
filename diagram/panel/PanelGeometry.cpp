/*
 * Computes the pixel positions of the panel from the model code, the view and the canvas size, and
 * tests points against them. LayoutPanel centres the picture first and derives the other positions
 * from its origin, or for the expansion unit from its own centring and the picture's lower edge.
 * The key tables hold offsets from that origin, one set for each view. The hit tests keep no
 * state: they take a finished geometry or rectangle list and return an index into it, or -1.
 */
#include "diagram/panel/PanelGeometry.h"

#include <algorithm>

namespace dorvik {

namespace {

// Offsets from the picture's top left corner. Only the first `count` points are used; a
// three-point key leaves the fourth at its default.
struct KeyShape {
    std::array<PanelPoint, 4> points;
    int count;
    PanelPoint picture;
};

// The order is the key index that HitTestPanelKey returns. Points may run in either direction
// round the key, because PolygonContains accepts any winding but zero.
constexpr std::array<KeyShape, 8> PlainKeys{{
    {{{{155, 134}, {183, 134}, {155, 162}}}, 3, {154, 132}},
    {{{{215, 134}, {243, 134}, {243, 162}}}, 3, {214, 132}},
    {{{{155, 198}, {155, 225}, {185, 225}}}, 3, {154, 197}},
    {{{{215, 225}, {245, 225}, {245, 196}}}, 3, {214, 197}},
    {{{{200, 139}, {181, 158}, {200, 169}, {218, 158}}}, 4, {179, 137}},
    {{{{200, 192}, {181, 204}, {200, 222}, {219, 204}}}, 4, {179, 189}},
    {{{{176, 161}, {158, 180}, {176, 200}, {188, 180}}}, 4, {157, 159}},
    {{{{224, 162}, {211, 180}, {224, 199}, {241, 189}}}, 4, {209, 159}},
}};

// The same keys in the same order for the live picture; both tables must keep to the order of
// PanelGeometry::keys.
constexpr std::array<KeyShape, 8> LiveKeys{{
    {{{{155, 143}, {155, 170}, {186, 143}}}, 3, {154, 141}},
    {{{{214, 143}, {245, 143}, {245, 170}}}, 3, {214, 141}},
    {{{{155, 206}, {155, 234}, {186, 234}}}, 3, {154, 206}},
    {{{{215, 234}, {245, 206}, {245, 234}}}, 3, {214, 206}},
    {{{{201, 140}, {188, 166}, {201, 174}, {215, 166}}}, 4, {179, 146}},
    {{{{202, 203}, {188, 210}, {202, 235}, {215, 210}}}, 4, {179, 198}},
    {{{{178, 174}, {155, 188}, {178, 203}, {186, 188}}}, 4, {157, 168}},
    {{{{225, 174}, {217, 188}, {225, 203}, {248, 188}}}, 4, {209, 168}},
}};

// Right edge 120 with width 13 spans x from 107 to 120.
PanelRect RightEdged(int right, int width, int top, int bottom) { return {right - width, top, right, bottom}; }

} // namespace

PanelGeometry LayoutPanel(int modelCode, bool live, int cxPanel, int cyPanel, int screenWidth)
{
    PanelGeometry g;
    g.live = live;
    // Model code 24 (0x18) sets both bits and is wide without analog inputs, 16 is wide with them,
    // 8 narrow without and 0 narrow with them.
    g.wide = (modelCode & 0x10) != 0;
    g.analog = (modelCode & 0x08) == 0;
    const int width = live ? (g.wide ? 590 : 398) : (g.wide ? 449 : 263);
    const int height = live ? (g.wide ? 400 : 377) : 377;
    // Centred in the canvas; the origin turns negative when the canvas is smaller than the
    // picture.
    int x0 = (cxPanel - width) / 2;
    int y0 = (cyPanel - height) / 2;
    if (live) {
        if (screenWidth == 800) y0 -= g.wide ? 15 : 32;
        // The live wide picture sits 70 pixels right of the centre, and everything placed from x0
        // moves with it.
        if (g.wide) x0 += 70;
    }
    g.picture = {x0, y0, x0 + width, y0 + height};

    // Cells are 10 by 21 pixels and numbered row by row, so cell 13 is the second cell of the
    // second row, at lcdX + 10 and lcdY + 21.
    const int lcdX = x0 + 18, lcdY = y0 + (live ? 156 : 147);
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 12; ++c)
            g.lcdCells[static_cast<std::size_t>(r * 12 + c)] = {lcdX + 10 * c, lcdY + 21 * r, lcdX + 10 * c + 10, lcdY + 21 * r + 21};

    const auto& keys = live ? LiveKeys : PlainKeys;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        PanelPolygon polygon;
        for (int i = 0; i < keys[k].count; ++i)
            polygon.push_back({x0 + keys[k].points[static_cast<std::size_t>(i)].x, y0 + keys[k].points[static_cast<std::size_t>(i)].y});
        g.keys[k] = polygon;
        g.keyPictures[k] = {x0 + keys[k].picture.x, y0 + keys[k].picture.y};
    }

    // The plain view ends here with empty terminal lists, no analog channels and default expansion
    // rectangles.
    if (!live) return g;

    // Inputs, outputs and analog channels.
    if (g.wide) {
        // Groups of four terminals: 8 inputs with analog channels, 12 without.
        const int groups = g.analog ? 2 : 3;
        for (int grp = 0; grp < groups; ++grp)
            for (int i = 0; i < 4; ++i)
                g.inputs.push_back(RightEdged(x0 + 120 + 90 * grp + 18 * i, 13, y0 + 12, y0 + 40));
        for (int k = 0; k < 8; ++k) g.outputs.push_back(RightEdged(x0 + 51 + 54 * k, 19, y0 + 352, y0 + 371));
        // Cells are stored four to a channel and buttons three to a channel, so button 7 is the
        // second button of the third channel.
        if (g.analog) {
            g.analogChannels = 4;
            for (int k = 0; k < 4; ++k) {
                for (int i = 0; i < 4; ++i) {
                    const int l = x0 + 496 + 10 * i, t = y0 + 66 + 88 * k;
                    g.anaCells[static_cast<std::size_t>(4 * k + i)] = {l, t, l + 10, t + 10};
                }
                for (int j = 0; j < 3; ++j) {
                    const int l = x0 + 480 + 27 * j, t = y0 + 96 + 88 * k;
                    g.anaButtons[static_cast<std::size_t>(3 * k + j)] = {l, t, l + 22, t + 14};
                }
            }
        }
    } else {
        const int first = g.analog ? 101 : 137;
        for (int k = 0; k < 6; ++k) g.inputs.push_back(RightEdged(x0 + first + 18 * k, 13, y0 + 12, y0 + 41));
        for (int k = 0; k < 4; ++k) g.outputs.push_back(RightEdged(x0 + 68 + 54 * k, 19, y0 + 352, y0 + 371));
        if (g.analog) {
            // Two channels fill the first 8 cells and 6 buttons; the rest of the arrays stays at
            // its default, so users must go by analogChannels.
            g.analogChannels = 2;
            const std::array<int, 2> cellTop{y0 + 72, y0 + 182}, buttonTop{y0 + 108, y0 + 220};
            for (int k = 0; k < 2; ++k) {
                for (int i = 0; i < 4; ++i) {
                    const int l = x0 + 310 + 10 * i;
                    g.anaCells[static_cast<std::size_t>(4 * k + i)] = {l, cellTop[static_cast<std::size_t>(k)], l + 10, cellTop[static_cast<std::size_t>(k)] + 10};
                }
                for (int j = 0; j < 3; ++j) {
                    const int l = x0 + 296 + 27 * j;
                    g.anaButtons[static_cast<std::size_t>(3 * k + j)] = {l, buttonTop[static_cast<std::size_t>(k)], l + 22, buttonTop[static_cast<std::size_t>(k)] + 14};
                }
            }
        }
    }

    // The expansion unit.
    int xe = (cxPanel - 583) / 2;
    // The unit is centred on its own width of 583 and moved left by 80 for a wide model; it lies
    // 10 pixels below the picture, or higher on an 800-pixel screen.
    if (g.wide) xe -= 80;
    int ye = y0 + height + 10;
    if (g.wide && screenWidth == 800) ye -= 33;
    g.expOrigin = {xe, ye};
    // Three groups of four lie in index order 0..3, 4..7 and 8..11, so that a `usable` count of 4
    // per unit takes whole groups from the front. The first input group is placed by its left edge
    // and is 16 wide, the others by their right edge and 13 wide.
    for (int i = 0; i < 4; ++i) {
        g.expInputs[static_cast<std::size_t>(i)] = {xe + 18 * i, ye + 8, xe + 18 * i + 16, ye + 35};
        g.expInputs[static_cast<std::size_t>(4 + i)] = RightEdged(xe + 101 + 18 * i, 13, ye + 8, ye + 35);
        g.expInputs[static_cast<std::size_t>(8 + i)] = RightEdged(xe + 189 + 18 * i, 13, ye + 8, ye + 35);
        g.expOutputs[static_cast<std::size_t>(i)] = RightEdged(xe + 299 + 23 * i, 16, ye + 17, ye + 47);
        g.expOutputs[static_cast<std::size_t>(4 + i)] = RightEdged(xe + 413 + 23 * i, 16, ye + 17, ye + 47);
        g.expOutputs[static_cast<std::size_t>(8 + i)] = RightEdged(xe + 527 + 23 * i, 16, ye + 17, ye + 47);
    }
    return g;
}

bool PolygonContains(const PanelPolygon& polygon, int x, int y)
{
    // Non-zero winding number.
    int winding = 0;
    // An empty polygon skips the loop, and with it the modulo by n, and contains nothing.
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const PanelPoint a = polygon[i], b = polygon[(i + 1) % n];
        // The sign tells on which side of the edge the point lies. For the plain first key and the
        // point (160, 140), the edge from (183, 134) to (155, 162) gives -168 + 644 = 476, counted
        // as +1; the other two edges add nothing, so the point is inside.
        const long cross = static_cast<long>(b.x - a.x) * (y - a.y) - static_cast<long>(x - a.x) * (b.y - a.y);
        // One end of an edge is taken inclusively and the other exclusively, so a corner level
        // with the point is not counted twice and horizontal edges never count.
        if (a.y <= y) {
            if (b.y > y && cross > 0) ++winding;
        } else if (b.y <= y && cross < 0) {
            --winding;
        }
    }
    return winding != 0;
}

int HitTestPanelKey(const PanelGeometry& g, int x, int y)
{
    // Where regions overlap, the lower key index wins.
    for (std::size_t k = 0; k < g.keys.size(); ++k)
        if (PolygonContains(g.keys[k], x, y)) return static_cast<int>(k);
    return -1;
}

int HitTestRectList(const PanelRect* rects, int count, int x, int y, int usable)
{
    // A `usable` of 0 or less rejects every rectangle.
    const int n = std::min(count, usable);
    for (int i = 0; i < n; ++i)
        if (rects[i].contains(x, y)) return i;
    return -1;
}

} // namespace dorvik

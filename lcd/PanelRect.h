#pragma once
// The points and rectangles of the device-panel views of both programs, in canvas
// pixels. A rectangle holds its left and top edges and stops before its right and bottom
// ones, so a rectangle of width w spans the pixels left to left + w - 1.

namespace lcd {

struct PanelPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const PanelPoint&, const PanelPoint&) = default;
};

struct PanelRect {
    int left = 0;
    int top = 0;
    int right = 0;  // excluded
    int bottom = 0; // excluded

    // The rectangle with its top-left corner at (x, y) and the given size.
    static constexpr PanelRect Sized(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr bool empty() const { return right <= left || bottom <= top; }
    constexpr bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    // The same rectangle shifted by (dx, dy).
    constexpr PanelRect moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    friend bool operator==(const PanelRect&, const PanelRect&) = default;
};

} // namespace lcd

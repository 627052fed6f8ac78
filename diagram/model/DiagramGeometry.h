#pragma once
// Logical coordinates of a diagram (pages of PageWidth by PageHeight units stacked
// vertically): the rectangle and conversions that the blocks, wires and comments share.
#include "diagram/model/ViewGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dorvik {

// A point in logical units.
struct LogicalPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const LogicalPoint&, const LogicalPoint&) = default;
};

// A rectangle; right and bottom edges lie outside it.
struct LogicalRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    // The same area with left <= right and top <= bottom (a rubber band may be drawn
    // in any direction).
    LogicalRect Normalized() const
    {
        return {std::min(left, right), std::min(top, bottom), std::max(left, right),
                std::max(top, bottom)};
    }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool IsEmpty() const { return left == right || top == bottom; }
    // True when the two normalised rectangles share any point; an empty one shares none.
    bool Intersects(const LogicalRect& other) const
    {
        const LogicalRect a = Normalized();
        const LogicalRect b = other.Normalized();
        return !a.IsEmpty() && !b.IsEmpty() && a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    }
    friend bool operator==(const LogicalRect&, const LogicalRect&) = default;
};

// The canvas of a diagram of `pages` pages: the page width by the pages' height.
inline LogicalRect CanvasOf(int pages)
{
    return {0, 0, PageWidth, pages * PageHeight};
}

// A point held inside a rectangle (right and bottom edges outside): each coordinate that
// lies outside is moved to the nearest one inside.
inline LogicalPoint HeldIn(LogicalPoint p, const LogicalRect& r)
{
    return {std::clamp(p.x, r.left, std::max(r.left, r.right - 1)), std::clamp(p.y, r.top, std::max(r.top, r.bottom - 1))};
}

// The 1-based page that holds a logical y (not clamped to the view's pages).
inline int PageOfY(int y)
{
    return y / PageHeight + 1;
}

// A floating-point coordinate as an int, truncated toward zero and held to the int
// range (NaN gives 0), so that no position, however far out, converts out of range.
inline int SaturatedInt(double v)
{
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// One output coordinate: zoom x u - scroll + off, computed in floating point and
// truncated toward zero.
inline int ToOutput(int u, float zoom, int scroll, int off)
{
    return SaturatedInt(zoom * static_cast<float>(u) - static_cast<float>(scroll) + static_cast<float>(off));
}

} // namespace dorvik

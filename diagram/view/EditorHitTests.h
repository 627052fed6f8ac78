#pragma once
// The editor's own hit tests in diagram units: a point on a segment (box widened by 1,
// within one unit of the line) and a point on a wire end's handle.
#include <algorithm>
#include <cmath>

namespace dorvik {

inline bool HitTestSegment(int x, int y, int ax, int ay, int bx, int by)
{
    if (x < std::min(ax, bx) - 1 || x >= std::max(ax, bx) + 1 || y < std::min(ay, by) - 1 ||
        y >= std::max(ay, by) + 1) {
        return false;
    }
    const double dx = bx - ax;
    const double dy = by - ay;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0) return true;
    const double px = x - ax;
    const double py = y - ay;
    const double distance = std::sqrt(px * px + py * py);
    return std::fabs((dx * px + dy * py) / length - distance) < 1.0;
}

inline bool HitTestHandle(int x, int y, int px, int py)
{
    return x >= px - 4 && x < px + 4 && y >= py - 4 && y < py + 4;
}

} // namespace dorvik

#pragma once
// The editor's own hit tests in diagram units: a point on a segment (box widened by 1,
// within one unit of the line) and a point on a wire end's handle.
#include <algorithm>
#include <cmath>

namespace dorvik {

// Computed in 64-bit and floating point, so that coordinates anywhere in the int range
// (a damaged file's) give an answer and never overflow.
inline bool HitTestSegment(int x, int y, int ax, int ay, int bx, int by)
{
    const long long px0 = x, py0 = y;
    if (px0 < static_cast<long long>(std::min(ax, bx)) - 1 || px0 >= static_cast<long long>(std::max(ax, bx)) + 1 ||
        py0 < static_cast<long long>(std::min(ay, by)) - 1 || py0 >= static_cast<long long>(std::max(ay, by)) + 1) {
        return false;
    }
    const double dx = static_cast<double>(bx) - ax;
    const double dy = static_cast<double>(by) - ay;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0) return true;
    const double px = static_cast<double>(x) - ax;
    const double py = static_cast<double>(y) - ay;
    const double distance = std::sqrt(px * px + py * py);
    return std::fabs((dx * px + dy * py) / length - distance) < 1.0;
}

inline bool HitTestHandle(int x, int y, int px, int py)
{
    const long long dx = static_cast<long long>(x) - px, dy = static_cast<long long>(y) - py;
    return dx >= -4 && dx < 4 && dy >= -4 && dy < 4;
}

} // namespace dorvik

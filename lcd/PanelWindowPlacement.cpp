#include "lcd/PanelWindowPlacement.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace lcd {

namespace {

// Room left between a moved window and what it keeps clear of.
constexpr int Gap = 4;

bool OnScreen(const WindowBox& box, const WindowBox& screen)
{
    if (screen.empty()) return true;
    return box.x >= screen.x && box.y >= screen.y && box.right() <= screen.right() && box.bottom() <= screen.bottom();
}

} // namespace

long long CoveredArea(const WindowBox& box, std::span<const WindowBox> others)
{
    long long area = 0;
    for (const WindowBox& o : others) {
        if (!box.intersects(o)) continue;
        const long long w = std::min(box.right(), o.right()) - std::max(box.x, o.x);
        const long long h = std::min(box.bottom(), o.bottom()) - std::max(box.y, o.y);
        area += w * h;
    }
    return area;
}

WindowBox KeepOnScreen(WindowBox box, const WindowBox& screen)
{
    if (screen.empty()) return box;
    box.width = std::min(box.width, screen.width);
    box.height = std::min(box.height, screen.height);
    box.x = std::clamp(box.x, screen.x, screen.right() - box.width);
    box.y = std::clamp(box.y, screen.y, screen.bottom() - box.height);
    return box;
}

namespace {

// The place clear of `avoid` that covers the least of `spare`, the nearest of equals.
std::optional<WindowBox> NearestPlace(const WindowBox& box, std::span<const WindowBox> avoid,
                                      std::span<const WindowBox> spare, const WindowBox& screen)
{
    const WindowBox start = KeepOnScreen(box, screen);
    const auto clear = [&](const WindowBox& b) {
        return std::none_of(avoid.begin(), avoid.end(), [&](const WindowBox& a) { return b.intersects(a); });
    };
    const auto covered = [&](const WindowBox& b) { return CoveredArea(b, spare); };
    if (clear(start) && covered(start) == 0) return start;
    // The left edges and top edges to try: where it is, beside each box, and against
    // the screen's edges; every pair of them is a place.
    std::vector<int> xs{start.x};
    std::vector<int> ys{start.y};
    for (const auto* boxes : {&avoid, &spare}) {
        for (const WindowBox& a : *boxes) {
            xs.insert(xs.end(), {a.x - Gap - start.width, a.right() + Gap});
            ys.insert(ys.end(), {a.y - Gap - start.height, a.bottom() + Gap});
        }
    }
    if (!screen.empty()) {
        xs.insert(xs.end(), {screen.x, screen.right() - start.width});
        ys.insert(ys.end(), {screen.y, screen.bottom() - start.height});
    }
    std::optional<WindowBox> best;
    long long bestCovered = 0;
    int bestDistance = 0;
    for (const int y : ys) {
        for (const int x : xs) {
            const WindowBox c{x, y, start.width, start.height};
            if (!OnScreen(c, screen) || !clear(c)) continue;
            const long long area = covered(c);
            const int distance = std::abs(c.x - start.x) + std::abs(c.y - start.y);
            if (!best || area < bestCovered || (area == bestCovered && distance < bestDistance)) {
                best = c;
                bestCovered = area;
                bestDistance = distance;
            }
        }
    }
    return best;
}

} // namespace

std::optional<WindowBox> ClearPlace(const WindowBox& box, std::span<const WindowBox> avoid, const WindowBox& screen)
{
    return NearestPlace(box, avoid, {}, screen);
}

WindowBox KeepClearOf(const WindowBox& box, std::span<const WindowBox> avoid, const WindowBox& screen)
{
    return ClearPlace(box, avoid, screen).value_or(KeepOnScreen(box, screen));
}

WindowBox LeastCoveringPlace(const WindowBox& box, std::span<const WindowBox> avoid, std::span<const WindowBox> spare,
                             const WindowBox& screen)
{
    return NearestPlace(box, avoid, spare, screen).value_or(KeepOnScreen(box, screen));
}

} // namespace lcd

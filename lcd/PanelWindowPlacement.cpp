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

WindowBox KeepOnScreen(WindowBox box, const WindowBox& screen)
{
    if (screen.empty()) return box;
    box.width = std::min(box.width, screen.width);
    box.height = std::min(box.height, screen.height);
    box.x = std::clamp(box.x, screen.x, screen.right() - box.width);
    box.y = std::clamp(box.y, screen.y, screen.bottom() - box.height);
    return box;
}

std::optional<WindowBox> ClearPlace(const WindowBox& box, std::span<const WindowBox> avoid, const WindowBox& screen)
{
    const WindowBox start = KeepOnScreen(box, screen);
    const auto clear = [&](const WindowBox& b) {
        return std::none_of(avoid.begin(), avoid.end(), [&](const WindowBox& a) { return b.intersects(a); });
    };
    if (clear(start)) return start;
    // The left edges and top edges to try: where it is, beside each box to avoid, and
    // against the screen's edges; every pair of them is a place.
    std::vector<int> xs{start.x};
    std::vector<int> ys{start.y};
    for (const WindowBox& a : avoid) {
        xs.insert(xs.end(), {a.x - Gap - start.width, a.right() + Gap});
        ys.insert(ys.end(), {a.y - Gap - start.height, a.bottom() + Gap});
    }
    if (!screen.empty()) {
        xs.insert(xs.end(), {screen.x, screen.right() - start.width});
        ys.insert(ys.end(), {screen.y, screen.bottom() - start.height});
    }
    std::optional<WindowBox> best;
    int bestDistance = 0;
    for (const int y : ys) {
        for (const int x : xs) {
            const WindowBox c{x, y, start.width, start.height};
            if (!OnScreen(c, screen) || !clear(c)) continue;
            const int distance = std::abs(c.x - start.x) + std::abs(c.y - start.y);
            if (!best || distance < bestDistance) {
                best = c;
                bestDistance = distance;
            }
        }
    }
    return best;
}

WindowBox KeepClearOf(const WindowBox& box, std::span<const WindowBox> avoid, const WindowBox& screen)
{
    return ClearPlace(box, avoid, screen).value_or(KeepOnScreen(box, screen));
}

} // namespace lcd

#include "diagram/sim/SimPanelPlacement.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace dorvik {

namespace {

// Room left between a moved panel and what it keeps clear of.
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

WindowBox PlaceAtScreenPoint(int width, int height, const WindowBox& screen, const WindowBox& screenArea)
{
    return KeepOnScreen({screen.x + PanelScreenX, screen.y + PanelScreenY, width, height}, screenArea);
}

WindowBox PlaceBesideView(int width, int height, const WindowBox& view, const WindowBox* above, const WindowBox& screen)
{
    WindowBox box{view.right(), view.y, width, height};
    if (above && !above->empty()) box.y = above->bottom();
    return KeepOnScreen(box, screen);
}

WindowBox PlaceAtViewRightEdge(int width, int height, const WindowBox& view, const WindowBox& screen)
{
    return KeepOnScreen({view.right() - width, view.y + LinkPanelDrop, width, height}, screen);
}

WindowBox KeepClearOf(const WindowBox& box, std::span<const WindowBox> avoid, const WindowBox& screen)
{
    const WindowBox start = KeepOnScreen(box, screen);
    const auto clear = [&](const WindowBox& b) {
        return std::none_of(avoid.begin(), avoid.end(), [&](const WindowBox& a) { return b.intersects(a); });
    };
    if (clear(start)) return start;
    std::optional<WindowBox> best;
    int bestDistance = 0;
    for (const WindowBox& a : avoid) {
        const WindowBox candidates[] = {
            {a.x - Gap - box.width, start.y, box.width, box.height},
            {a.right() + Gap, start.y, box.width, box.height},
            {start.x, a.bottom() + Gap, box.width, box.height},
            {start.x, a.y - Gap - box.height, box.width, box.height},
        };
        for (const WindowBox& c : candidates) {
            if (!OnScreen(c, screen) || !clear(c)) continue;
            const int distance = std::abs(c.x - start.x) + std::abs(c.y - start.y);
            if (!best || distance < bestDistance) {
                best = c;
                bestDistance = distance;
            }
        }
    }
    return best ? *best : start;
}

WindowBox PlaceSimPanel(SimPanelKind kind, int width, int height, const SimPanelSurroundings& at)
{
    const auto shownOf = [&at](SimPanelKind k) -> const WindowBox* {
        for (const auto& [shownKind, box] : at.shown)
            if (shownKind == k) return &box;
        return nullptr;
    };
    WindowBox box;
    switch (kind) {
    case SimPanelKind::Io:
    case SimPanelKind::HsFrequency: box = PlaceAtScreenPoint(width, height, at.screen, at.area); break;
    case SimPanelKind::AnalogSliders:
    case SimPanelKind::Analog:
        box = PlaceBesideView(width, height, at.view,
                              shownOf(kind == SimPanelKind::Analog ? SimPanelKind::AnalogSliders : SimPanelKind::Analog),
                              at.area);
        break;
    case SimPanelKind::LinkBits: box = PlaceAtViewRightEdge(width, height, at.view, at.area); break;
    }
    std::vector<WindowBox> avoid;
    for (const auto& [shownKind, shownBox] : at.shown)
        if (shownKind != kind) avoid.push_back(shownBox);
    if (!at.lcdAndKeys.empty()) avoid.push_back(at.lcdAndKeys);
    return KeepClearOf(box, avoid, at.area);
}

} // namespace dorvik

/*
 * Works out where a simulation panel opens. Each kind has a preferred spot, relative to the screen
 * or to the diagram view, which is kept on the screen area; PlaceSimPanel then passes it to
 * KeepClearOf with the boxes already taken.
 */
#include "diagram/sim/SimPanelPlacement.h"

namespace dorvik {

WindowBox PlaceAtScreenPoint(int width, int height, const WindowBox& screen, const WindowBox& screenArea)
{
    return KeepOnScreen({screen.x + PanelScreenX, screen.y + PanelScreenY, width, height}, screenArea);
}

WindowBox PlaceBesideView(int width, int height, const WindowBox& view, const WindowBox* above, const WindowBox& screen)
{
    WindowBox box{view.right(), view.y, width, height};
    // A panel already there pushes this one down to its lower edge, so the two stack in one
    // column.
    if (above && !above->empty()) box.y = above->bottom();
    return KeepOnScreen(box, screen);
}

WindowBox PlaceAtViewRightEdge(int width, int height, const WindowBox& view, const WindowBox& screen)
{
    return KeepOnScreen({view.right() - width, view.y + LinkPanelDrop, width, height}, screen);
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
        // Each analog panel looks for the other, so either may open first.
        box = PlaceBesideView(width, height, at.view,
                              shownOf(kind == SimPanelKind::Analog ? SimPanelKind::AnalogSliders : SimPanelKind::Analog),
                              at.area);
        break;
    case SimPanelKind::LinkBits: box = PlaceAtViewRightEdge(width, height, at.view, at.area); break;
    }
    std::vector<WindowBox> avoid;
    // The panel's own kind is left out, or a panel placed again would have to avoid itself.
    for (const auto& [shownKind, shownBox] : at.shown)
        if (shownKind != kind) avoid.push_back(shownBox);
    if (!at.lcdAndKeys.empty()) avoid.push_back(at.lcdAndKeys);
    return KeepClearOf(box, avoid, at.area);
}

} // namespace dorvik

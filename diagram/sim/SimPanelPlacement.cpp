#include "diagram/sim/SimPanelPlacement.h"

namespace dorvik {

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

} // namespace dorvik

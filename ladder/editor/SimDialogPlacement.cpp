#include "ladder/editor/SimDialogPlacement.h"

#include "ladder/editor/LadderGeometry.h"

#include <algorithm>
#include <vector>

namespace selvan {

namespace {

WindowBox AtItsPlace(SimDialog dialog, int width, int height, const SimDialogScreen& s)
{
    const int x0 = LadderOriginXFor(s.screen);
    const int y0 = PanelOriginYFor(s.screen);
    // The editor's screen starts where the editor's margin does.
    const int screenX = s.editorX - EditorLeft;
    const int screenY = s.editorY - EditorTop;
    switch (dialog) {
    case SimDialog::SimIn: return {s.editorX + 1, s.editorY + y0 + 13, width, height};
    case SimDialog::SimAnaIn: return {screenX + x0 + 476, screenY + y0 + 95, width, height};
    case SimDialog::SimHighIn: return {screenX + x0 + 200, screenY + y0 + 240, width, height};
    case SimDialog::SimExtAnaIn: break;
    }
    return {screenX + x0 + 335, screenY + y0 + 95, width, height};
}

std::vector<WindowBox> Avoided(const SimDialogScreen& s, std::span<const WindowBox> shown,
                               std::span<const lcd::PanelRect> work)
{
    std::vector<WindowBox> avoid(shown.begin(), shown.end());
    for (const lcd::PanelRect& r : work)
        avoid.push_back({s.editorX + r.left, s.editorY + r.top, r.width(), r.height()});
    return avoid;
}

} // namespace

WindowBox PlaceSimDialog(SimDialog dialog, int width, int height, const SimDialogScreen& s,
                         std::span<const WindowBox> shown, std::span<const lcd::PanelRect> work)
{
    const WindowBox box = AtItsPlace(dialog, width, height, s);
    if (const auto clear = lcd::ClearPlace(box, Avoided(s, shown, work), s.area)) return *clear;
    return lcd::KeepClearOf(box, shown, s.area);
}

void KeepSimDialogsClear(std::span<ShownSimDialog> shown, const SimDialogScreen& s,
                         std::span<const lcd::PanelRect> work)
{
    // Those clear of the work and of the ones kept before them stay; the others are
    // placed anew, clear of every dialog that stays and of those placed before them.
    std::vector<WindowBox> kept;
    std::vector<bool> stays;
    for (const ShownSimDialog& d : shown) {
        const std::vector<WindowBox> avoid = Avoided(s, kept, work);
        stays.push_back(std::none_of(avoid.begin(), avoid.end(), [&](const WindowBox& a) { return d.box.intersects(a); }));
        if (stays.back()) kept.push_back(d.box);
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (stays[i]) continue;
        ShownSimDialog& d = shown[i];
        d.box = PlaceSimDialog(d.dialog, d.box.width, d.box.height, s, kept, work);
        kept.push_back(d.box);
    }
}

lcd::PanelRect LadderCoilColumn(const ScreenMetrics& screen, int rowsPerPage)
{
    namespace g = ladder_geometry;
    const int x0 = LadderOriginXFor(screen);
    return {g::CellLeft(x0, g::CoilGridColumn), g::GridTop, g::RightRailX(x0) + 1, g::PageBottom(rowsPerPage)};
}

} // namespace selvan

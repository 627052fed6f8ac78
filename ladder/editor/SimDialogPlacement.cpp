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

// The view's work on the real screen.
std::vector<WindowBox> WorkOnScreen(const SimDialogScreen& s, std::span<const lcd::PanelRect> work)
{
    std::vector<WindowBox> boxes;
    for (const lcd::PanelRect& r : work) boxes.push_back({s.editorX + r.left, s.editorY + r.top, r.width(), r.height()});
    return boxes;
}

std::vector<WindowBox> Avoided(const SimDialogScreen& s, std::span<const WindowBox> shown,
                               std::span<const lcd::PanelRect> work)
{
    std::vector<WindowBox> avoid(shown.begin(), shown.end());
    const std::vector<WindowBox> onScreen = WorkOnScreen(s, work);
    avoid.insert(avoid.end(), onScreen.begin(), onScreen.end());
    return avoid;
}

// What an arrangement of the dialogs costs: the work they cover and, far above that, the
// dialogs that lie over each other.
long long Cost(std::span<const ShownSimDialog> shown, std::span<const WindowBox> work)
{
    constexpr long long OverEachOther = 1000;
    long long cost = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        cost += lcd::CoveredArea(shown[i].box, work);
        for (std::size_t j = 0; j < i; ++j) cost += OverEachOther * lcd::CoveredArea(shown[i].box, {&shown[j].box, 1});
    }
    return cost;
}

// The dialogs placed afresh one after another from a corner of the screen, each at the
// place nearest that corner that covers none of those before it and the least of the
// work: they pack against the screen's edges and each other where their own places
// leave no room for all of them.
std::vector<ShownSimDialog> PackedFrom(bool left, bool top, std::span<const ShownSimDialog> shown,
                                       const SimDialogScreen& s, std::span<const WindowBox> work)
{
    std::vector<ShownSimDialog> packed;
    std::vector<WindowBox> placed;
    for (const ShownSimDialog& d : shown) {
        const WindowBox corner{left ? s.area.x : s.area.right() - d.box.width,
                               top ? s.area.y : s.area.bottom() - d.box.height, d.box.width, d.box.height};
        placed.push_back(lcd::LeastCoveringPlace(corner, placed, work, s.area));
        packed.push_back({d.dialog, placed.back()});
    }
    return packed;
}

} // namespace

WindowBox PlaceSimDialog(SimDialog dialog, int width, int height, const SimDialogScreen& s,
                         std::span<const WindowBox> shown, std::span<const lcd::PanelRect> work)
{
    return lcd::LeastCoveringPlace(AtItsPlace(dialog, width, height, s), shown, WorkOnScreen(s, work), s.area);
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
    // Where that leaves work covered, the dialogs are packed from a corner of the screen
    // instead, when one of the corners gives an arrangement that covers less.
    const std::vector<WindowBox> workBoxes = WorkOnScreen(s, work);
    long long best = Cost(shown, workBoxes);
    if (best == 0 || s.area.empty()) return;
    std::vector<ShownSimDialog> arrangement(shown.begin(), shown.end());
    for (const bool top : {true, false}) {
        for (const bool left : {true, false}) {
            std::vector<ShownSimDialog> packed = PackedFrom(left, top, shown, s, workBoxes);
            if (const long long cost = Cost(packed, workBoxes); cost < best) {
                best = cost;
                arrangement = std::move(packed);
            }
        }
    }
    std::copy(arrangement.begin(), arrangement.end(), shown.begin());
}

lcd::PanelRect LadderCoilColumn(const ScreenMetrics& screen, int rowsPerPage)
{
    namespace g = ladder_geometry;
    const int x0 = LadderOriginXFor(screen);
    return {g::CellLeft(x0, g::CoilGridColumn), g::GridTop, g::RightRailX(x0) + 1, g::PageBottom(rowsPerPage)};
}

} // namespace selvan

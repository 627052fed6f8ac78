#include "ladder/editor/SimDialogPlacement.h"

#include "ladder/editor/LadderGeometry.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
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

// What a dialog covers: of the bars, of the other dialogs, of the work; the less of an
// earlier one the better, whatever the later ones.
using Cover = std::array<long long, 3>;

Cover CoverOf(const WindowBox& box, const SimDialogScreen& s, std::span<const WindowBox> others,
              std::span<const WindowBox> work)
{
    return {lcd::CoveredArea(box, s.bars), lcd::CoveredArea(box, others), lcd::CoveredArea(box, work)};
}

// The place where a dialog covers the least, starting from `box`.
WindowBox LeastCoveringUnremembered(const WindowBox& box, const SimDialogScreen& s, std::span<const WindowBox> others,
                                   std::span<const WindowBox> work)
{
    const std::vector<WindowBox> spare[] = {s.bars, {others.begin(), others.end()}, {work.begin(), work.end()}};
    return lcd::LeastCoveringPlace(box, spare, s.area);
}

// The places found so far in one search, by the box and the dialogs it spares: the
// search comes to the same arrangements from many starts.
using PlaceMemo = std::map<std::vector<int>, WindowBox>;

WindowBox LeastCovering(const WindowBox& box, const SimDialogScreen& s, std::span<const WindowBox> others,
                        std::span<const WindowBox> work, PlaceMemo* memo = nullptr)
{
    std::vector<int> key;
    if (memo) {
        key = {box.x, box.y, box.width, box.height};
        for (const WindowBox& o : others) key.insert(key.end(), {o.x, o.y, o.width, o.height});
        if (const auto found = memo->find(key); found != memo->end()) return found->second;
    }
    const WindowBox place = LeastCoveringUnremembered(box, s, others, work);
    if (memo) memo->emplace(std::move(key), place);
    return place;
}

std::vector<WindowBox> BoxesBut(std::span<const ShownSimDialog> shown, std::size_t except)
{
    std::vector<WindowBox> boxes;
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (i != except) boxes.push_back(shown[i].box);
    return boxes;
}

// What an arrangement of the dialogs covers: of the bars, of each other (each pair
// counted once), of the work.
Cover CoverOf(std::span<const ShownSimDialog> shown, const SimDialogScreen& s, std::span<const WindowBox> work)
{
    Cover cover{};
    std::vector<WindowBox> before;
    for (const ShownSimDialog& d : shown) {
        const Cover c = CoverOf(d.box, s, before, work);
        for (std::size_t k = 0; k < cover.size(); ++k) cover[k] += c[k];
        before.push_back(d.box);
    }
    return cover;
}

// The dialogs placed afresh one after another from a corner of the screen, each at the
// place nearest that corner that covers least: they pack against the screen's edges and
// each other where their own places leave no room for all of them.
std::vector<ShownSimDialog> PackedFrom(bool left, bool top, std::span<const ShownSimDialog> shown,
                                       const SimDialogScreen& s, std::span<const WindowBox> work, PlaceMemo* memo)
{
    std::vector<ShownSimDialog> packed;
    std::vector<WindowBox> placed;
    for (const ShownSimDialog& d : shown) {
        const WindowBox corner{left ? s.area.x : s.area.right() - d.box.width,
                               top ? s.area.y : s.area.bottom() - d.box.height, d.box.width, d.box.height};
        placed.push_back(LeastCovering(corner, s, placed, work, memo));
        packed.push_back({d.dialog, placed.back()});
    }
    return packed;
}

// The dialogs of `placed` in the order of `shown` (the same dialogs).
std::vector<ShownSimDialog> Reordered(std::vector<ShownSimDialog> placed, std::span<const ShownSimDialog> shown)
{
    std::vector<ShownSimDialog> ordered;
    for (const ShownSimDialog& d : shown)
        for (const ShownSimDialog& p : placed)
            if (p.dialog == d.dialog) ordered.push_back(p);
    return ordered;
}

// Each dialog in turn moves to where it covers less, while one can. Every move lessens
// what the arrangement covers, so it comes to an end; the bound is a guard only.
void MoveWhileOneCoversLess(std::span<ShownSimDialog> shown, const SimDialogScreen& s, std::span<const WindowBox> work,
                            PlaceMemo* memo)
{
    constexpr int MaxRounds = 32;
    for (int round = 0; round < MaxRounds; ++round) {
        bool moved = false;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const std::vector<WindowBox> others = BoxesBut(shown, i);
            const WindowBox there = LeastCovering(shown[i].box, s, others, work, memo);
            if (CoverOf(there, s, others, work) < CoverOf(shown[i].box, s, others, work)) {
                shown[i].box = there;
                moved = true;
            }
        }
        if (!moved) return;
    }
}

// Two dialogs move together while that covers less: one goes where it covers least as
// if the other were not there, the other then to where it covers least, and the rest
// follow one by one. This leaves arrangements where one dialog alone could go nowhere
// better because the other holds the place it needs.
void MoveTwoWhileTheyCoverLess(std::vector<ShownSimDialog>& shown, const SimDialogScreen& s,
                               std::span<const WindowBox> work, PlaceMemo* memo)
{
    constexpr int MaxRounds = 8;   // a guard only: every move covers less
    Cover best = CoverOf(shown, s, work);
    for (int round = 0; round < MaxRounds && best != Cover{}; ++round) {
        bool moved = false;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            for (std::size_t j = 0; j < shown.size(); ++j) {
                if (i == j) continue;
                std::vector<ShownSimDialog> tried = shown;
                std::vector<WindowBox> others;
                for (std::size_t k = 0; k < tried.size(); ++k)
                    if (k != i && k != j) others.push_back(tried[k].box);
                tried[i].box = LeastCovering(tried[i].box, s, others, work, memo);
                tried[j].box = LeastCovering(tried[j].box, s, BoxesBut(tried, j), work, memo);
                MoveWhileOneCoversLess(tried, s, work, memo);
                if (const Cover cover = CoverOf(tried, s, work); cover < best) {
                    best = cover;
                    shown = std::move(tried);
                    moved = true;
                }
            }
        }
        if (!moved) return;
    }
}

// The places a dialog's near edge (left or top, by `across`) can have in some least
// covering arrangement, from `low` to `high` less its size. With the other dialogs' rows
// fixed, what the arrangement covers changes evenly with the dialogs' columns between the
// places where two edges meet; so it is least at a corner of such a piece, where each
// dialog's edge meets an edge of the screen, of a bar or of the work, or an edge of a
// dialog that meets one in turn: such an edge moved by a sum of the dialogs' sizes, each
// added, taken away or left out. Likewise the rows.
std::vector<int> EdgePlaces(int size, int low, int high, std::span<const WindowBox> fixed,
                            std::span<const ShownSimDialog> shown, bool across)
{
    std::vector<int> anchors{low, high};
    for (const WindowBox& b : fixed)
        if (!b.empty()) anchors.insert(anchors.end(), {across ? b.x : b.y, across ? b.right() : b.bottom()});
    std::vector<int> offsets{0};
    for (const ShownSimDialog& d : shown) {
        const int by = across ? d.box.width : d.box.height;
        const std::size_t n = offsets.size();
        for (std::size_t k = 0; k < n; ++k) offsets.insert(offsets.end(), {offsets[k] + by, offsets[k] - by});
        std::sort(offsets.begin(), offsets.end());
        offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    }
    std::vector<int> places;
    for (const int a : anchors)
        for (const int o : offsets)
            if (a + o >= low && a + o + size <= high) places.push_back(a + o);
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    return places;
}

// The least covering arrangement of the dialogs among those whose edges lie at their
// EdgePlaces, which hold a least covering one: every dialog at each of its places in
// turn, a branch given up as soon as it cannot cover less than the best so far. `shown`
// holds the best found so far, replaced only by one that covers less. The tries (each
// place weighed, each branch) are bounded so that no case holds the window up (a few
// milliseconds at the bound): where the bound is reached, or the places alone would pass
// it, the best found by then stays. Small cases end well within it; at simulation start
// on 1024 x 768 three or four windows in the ladder view reach it, and so do four on
// 1280 x 1024, and two in the panel view have too many places.
void LeastCoveringArrangement(std::span<ShownSimDialog> shown, const SimDialogScreen& s,
                              std::span<const WindowBox> work)
{
    constexpr long long MaxTries = 300'000;
    const std::size_t n = shown.size();
    Cover best = CoverOf(std::span<const ShownSimDialog>(shown.data(), n), s, work);
    // No arrangement covers less than each dialog at its least covering place alone: where
    // they cover that much, nothing is left to search.
    {
        Cover least{};
        const std::vector<WindowBox> spare[] = {s.bars, {}, {work.begin(), work.end()}};
        for (const ShownSimDialog& d : shown) {
            const Cover c = CoverOf(lcd::LeastCoveringPlace(d.box, spare, s.area), s, {}, work);
            for (std::size_t k = 0; k < least.size(); ++k) least[k] += c[k];
        }
        if (!(least < best)) return;
    }
    struct Place {
        WindowBox box;
        Cover alone;   // of the bars and the work; nothing of the dialogs
    };
    std::vector<WindowBox> fixed(s.bars.begin(), s.bars.end());
    fixed.insert(fixed.end(), work.begin(), work.end());
    std::vector<std::vector<Place>> places(n);
    long long tries = 0;
    std::vector<std::vector<int>> xs(n), ys(n);
    for (std::size_t i = 0; i < n; ++i) {
        const WindowBox& b = shown[i].box;
        xs[i] = EdgePlaces(b.width, s.area.x, s.area.right(), fixed, shown, true);
        ys[i] = EdgePlaces(b.height, s.area.y, s.area.bottom(), fixed, shown, false);
        // Each place is weighed against every bar and piece of work: that counts too.
        tries += static_cast<long long>(xs[i].size() * ys[i].size() * (fixed.size() + 1));
    }
    if (tries > MaxTries) return;
    for (std::size_t i = 0; i < n; ++i) {
        const WindowBox& b = shown[i].box;
        for (const int y : ys[i])
            for (const int x : xs[i]) {
                const WindowBox there{x, y, b.width, b.height};
                places[i].push_back({there, CoverOf(there, s, {}, work)});
            }
        // The places that cover least alone first: the best is found early, and once a
        // place cannot do better, none after it can.
        std::stable_sort(places[i].begin(), places[i].end(),
                         [](const Place& a, const Place& b) { return a.alone < b.alone; });
    }
    std::vector<WindowBox> placed;
    std::vector<WindowBox> bestBoxes;
    const auto sum = [](const Cover& a, const Cover& b) { return Cover{a[0] + b[0], a[1] + b[1], a[2] + b[2]}; };
    // What a dialog at `p` covers at least: of the bars and the work alone, of the dialogs
    // placed so far; the dialogs placed after it add to that.
    const auto atLeast = [&placed](const Place& p) {
        return Cover{p.alone[0], lcd::CoveredArea(p.box, placed), p.alone[2]};
    };
    const auto search = [&](const auto& self, const Cover& sofar) -> void {
        const std::size_t i = placed.size();
        if (i == n) {
            best = sofar;
            bestBoxes = placed;
            return;
        }
        // The least each dialog after this one adds wherever it goes (never less than the
        // least of its places against the bars, the work and the dialogs placed so far):
        // sums of such bounds bound the sums, the parts compared in their order.
        Cover later{};
        for (std::size_t k = i + 1; k < n; ++k) {
            std::optional<Cover> least;
            for (const Place& p : places[k]) {
                if (least && p.alone[0] > (*least)[0]) break;
                if (++tries > MaxTries) return;
                const Cover c = atLeast(p);
                if (!least || c < *least) least = c;
            }
            if (least) later = sum(later, *least);
        }
        if (!(sum(sofar, later) < best)) return;
        for (const Place& p : places[i]) {
            if (++tries > MaxTries) return;
            if (!(sum(sum(sofar, Cover{p.alone[0], 0, p.alone[2]}), later) < best)) break;
            const Cover with = sum(sofar, atLeast(p));
            if (!(sum(with, later) < best)) continue;
            placed.push_back(p.box);
            self(self, with);
            placed.pop_back();
        }
    };
    search(search, Cover{});
    if (bestBoxes.size() == n)
        for (std::size_t i = 0; i < n; ++i) shown[i].box = bestBoxes[i];
}

} // namespace

WindowBox PlaceSimDialog(SimDialog dialog, int width, int height, const SimDialogScreen& s,
                         std::span<const WindowBox> shown, std::span<const lcd::PanelRect> work)
{
    return LeastCovering(AtItsPlace(dialog, width, height, s), s, shown, WorkOnScreen(s, work));
}

void KeepSimDialogsClear(std::span<ShownSimDialog> shown, const SimDialogScreen& s,
                         std::span<const lcd::PanelRect> work)
{
    const std::vector<WindowBox> workBoxes = WorkOnScreen(s, work);
    // Those that cover nothing of the bars, the work and the ones kept before them stay;
    // the others are placed anew, against every dialog that stays and those placed before
    // them.
    std::vector<WindowBox> kept;
    std::vector<bool> stays;
    for (const ShownSimDialog& d : shown) {
        stays.push_back(CoverOf(d.box, s, kept, workBoxes) == Cover{});
        if (stays.back()) kept.push_back(d.box);
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (stays[i]) continue;
        ShownSimDialog& d = shown[i];
        d.box = PlaceSimDialog(d.dialog, d.box.width, d.box.height, s, kept, work);
        kept.push_back(d.box);
    }
    Cover best = CoverOf(shown, s, workBoxes);
    if (best == Cover{} || s.area.empty()) return;
    // Something is still covered: the least covering arrangement of them all. Placing the
    // dialogs one after another and then moving each alone while it covers less ends
    // where no single move helps, which depends on where it started and can cover twice
    // what another arrangement does. So it also starts from the dialogs packed from each
    // corner of the screen, each dialog first in turn (the first takes the corner, the
    // others pack against it), and the arrangement that covers least wins; of equal ones
    // the first, which is where they are.
    PlaceMemo memo;
    std::vector<ShownSimDialog> arrangement(shown.begin(), shown.end());
    MoveWhileOneCoversLess(arrangement, s, workBoxes, &memo);
    best = CoverOf(arrangement, s, workBoxes);
    std::vector<ShownSimDialog> inOrder(shown.begin(), shown.end());
    for (std::size_t first = 0; first < shown.size(); ++first) {
        for (const bool top : {true, false}) {
            for (const bool left : {true, false}) {
                std::vector<ShownSimDialog> start =
                    Reordered(PackedFrom(left, top, inOrder, s, workBoxes, &memo), shown);
                MoveWhileOneCoversLess(start, s, workBoxes, &memo);
                if (const Cover cover = CoverOf(start, s, workBoxes); cover < best) {
                    best = cover;
                    arrangement = std::move(start);
                }
            }
        }
        std::rotate(inOrder.begin(), inOrder.begin() + 1, inOrder.end());
    }
    MoveTwoWhileTheyCoverLess(arrangement, s, workBoxes, &memo);
    // Those moves can still end short of the least (a case of three small dialogs covered
    // twice the work it had to): the places where the least must lie are searched through,
    // with what the moves found as the bound to beat.
    LeastCoveringArrangement(arrangement, s, workBoxes);
    std::copy(arrangement.begin(), arrangement.end(), shown.begin());
}

lcd::PanelRect LadderCoilColumn(const ScreenMetrics& screen, int rowsPerPage)
{
    namespace g = ladder_geometry;
    const int x0 = LadderOriginXFor(screen);
    return {g::CellLeft(x0, g::CoilGridColumn), g::GridTop, g::RightRailX(x0) + 1, g::PageBottom(rowsPerPage)};
}

} // namespace selvan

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

// The place clear of `avoid`, the nearest.
std::optional<WindowBox> NearestClearPlace(const WindowBox& box, std::span<const WindowBox> avoid,
                                           const WindowBox& screen)
{
    const WindowBox start = KeepOnScreen(box, screen);
    const auto clear = [&](const WindowBox& b) {
        return std::none_of(avoid.begin(), avoid.end(), [&](const WindowBox& a) { return b.intersects(a); });
    };
    if (clear(start)) return start;
    // The left edges and top edges to try: where it is, beside each box, and against
    // the screen's edges; every pair of them is a place.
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

// A box of one set that a row of places meets, with the height it shares with the row.
struct RowPart {
    int left;
    int right;
    long long height;
};

// The boxes of one set that the row of places from `top` to `bottom` meets, in the order
// of their left edges.
void PartsInRow(std::vector<RowPart>& parts, std::span<const WindowBox> boxes, int top, int bottom)
{
    parts.clear();
    for (const WindowBox& b : boxes) {
        if (b.empty()) continue;
        const int h = std::min(bottom, b.bottom()) - std::max(top, b.y);
        if (h > 0) parts.push_back({b.x, b.right(), h});
    }
    std::sort(parts.begin(), parts.end(), [](const RowPart& a, const RowPart& b) { return a.left < b.left; });
}

long long AreaInRow(std::span<const RowPart> parts, int left, int right)
{
    long long area = 0;
    for (const RowPart& p : parts) {
        if (p.left >= right) break;
        const int w = std::min(right, p.right) - std::max(left, p.left);
        if (w > 0) area += w * p.height;
    }
    return area;
}

// Where an edge of a box of `size` meets an edge of one of `boxes` (its near or its far
// edge on either of theirs), along the rows (`across`) or the columns.
void AddMeetings(std::vector<int>& at, std::span<const WindowBox> boxes, int size, bool across)
{
    for (const WindowBox& b : boxes) {
        if (b.empty()) continue;
        const int lo = across ? b.x : b.y;
        const int hi = across ? b.right() : b.bottom();
        at.insert(at.end(), {lo - size, lo, hi - size, hi});
    }
}

// Those of `at` from `first` to `last`, with those two, each once and in order.
void KeepBetween(std::vector<int>& at, int first, int last)
{
    at.insert(at.end(), {first, last});
    std::erase_if(at, [&](int v) { return v < first || v > last; });
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
}

} // namespace

std::optional<WindowBox> ClearPlace(const WindowBox& box, std::span<const WindowBox> avoid, const WindowBox& screen)
{
    return NearestClearPlace(box, avoid, screen);
}

WindowBox KeepClearOf(const WindowBox& box, std::span<const WindowBox> avoid, const WindowBox& screen)
{
    return ClearPlace(box, avoid, screen).value_or(KeepOnScreen(box, screen));
}

WindowBox Grown(const WindowBox& box, int by)
{
    return box.empty() ? box : WindowBox{box.x - by, box.y - by, box.width + 2 * by, box.height + 2 * by};
}

WindowBox LeastCoveringPlace(const WindowBox& box, std::span<const std::vector<WindowBox>> spare,
                             const WindowBox& screen)
{
    const WindowBox start = KeepOnScreen(box, screen);
    // The sets in their order, and last all of them grown by the gap.
    std::vector<std::vector<WindowBox>> sets(spare.begin(), spare.end());
    std::vector<WindowBox> all;
    for (const std::vector<WindowBox>& set : spare) all.insert(all.end(), set.begin(), set.end());
    std::vector<WindowBox> grown;
    for (const WindowBox& b : all) grown.push_back(Grown(b, Gap));
    sets.push_back(grown);

    // Along a row or a column of places the area covered grows or shrinks evenly between
    // the places where an edge of the box meets an edge of a box to spare, so the least is
    // at one of those places, or at the screen's edge; and so it is over the plane. The
    // places a gap away beside each box are tried too: there the box keeps its distance.
    std::vector<int> xs{start.x};
    std::vector<int> ys{start.y};
    AddMeetings(xs, all, start.width, true);
    AddMeetings(ys, all, start.height, false);
    for (const WindowBox& b : grown) {
        if (b.empty()) continue;
        xs.insert(xs.end(), {b.x - start.width, b.right()});
        ys.insert(ys.end(), {b.y - start.height, b.bottom()});
    }
    if (!screen.empty()) {
        KeepBetween(xs, screen.x, screen.right() - start.width);
        KeepBetween(ys, screen.y, screen.bottom() - start.height);
    }

    WindowBox best = start;
    std::vector<long long> bestAreas;
    std::vector<long long> areas(sets.size());
    int bestDistance = 0;
    std::vector<std::vector<RowPart>> rows(sets.size());
    for (const int y : ys) {
        for (std::size_t i = 0; i < sets.size(); ++i) PartsInRow(rows[i], sets[i], y, y + start.height);
        for (const int x : xs) {
            // Set by set, given up as soon as it covers more than the best so far.
            std::size_t done = 0;
            int order = bestAreas.empty() ? -1 : 0;
            for (; done < rows.size() && order == 0; ++done) {
                areas[done] = AreaInRow(rows[done], x, x + start.width);
                order = areas[done] < bestAreas[done] ? -1 : areas[done] > bestAreas[done] ? 1 : 0;
            }
            if (order > 0) continue;
            const int distance = std::abs(x - start.x) + std::abs(y - start.y);
            if (order == 0 && distance >= bestDistance) continue;
            for (; done < rows.size(); ++done) areas[done] = AreaInRow(rows[done], x, x + start.width);
            best = {x, y, start.width, start.height};
            bestAreas = areas;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace lcd

#include "lcd/PanelWindowPlacement.h"

#include <algorithm>
#include <climits>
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

// Where what a place covers of a box changes how it grows as the place moves along a
// row: past `at` it grows by `turn` (1 or -1) times the height the box shares with the row
// more per pixel. Each box has four: where the place's right edge meets the box's left
// edge (it starts to grow), where their left edges meet and where their right edges meet
// (it grows less), and where the place's left edge meets the box's right edge (it stops
// shrinking).
struct Turn {
    int at;
    int turn;
    std::size_t box;
};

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
    // An empty box covers nothing anywhere: it is nearest where it is.
    if (start.empty()) return start;
    // The boxes of the sets in their order, and after them all of them grown by the gap,
    // the last set; set k holds those from its begin to its end.
    std::size_t count = 0;
    for (const std::vector<WindowBox>& set : spare) count += set.size();
    const std::size_t sets = spare.size() + 1;
    std::vector<WindowBox> boxes;
    boxes.reserve(2 * count);
    std::vector<std::size_t> ends;
    ends.reserve(sets);
    for (const std::vector<WindowBox>& set : spare) {
        boxes.insert(boxes.end(), set.begin(), set.end());
        ends.push_back(boxes.size());
    }
    for (std::size_t b = 0; b < count; ++b) boxes.push_back(Grown(boxes[b], Gap));
    ends.push_back(boxes.size());
    const auto firstOf = [&](std::size_t set) { return set == 0 ? 0 : ends[set - 1]; };
    const std::span<const WindowBox> all(boxes.data(), count);
    const std::span<const WindowBox> grown(boxes.data() + count, count);

    // Along a row or a column of places the area covered grows or shrinks evenly between
    // the places where an edge of the box meets an edge of a box to spare, so the least is
    // at one of those places, or at the screen's edge; and so it is over the plane. The
    // places a gap away beside each box are tried too: there the box keeps its distance.
    std::vector<int> xs;
    std::vector<int> ys;
    xs.reserve(6 * count + 3);
    ys.reserve(6 * count + 3);
    xs.push_back(start.x);
    ys.push_back(start.y);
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

    // What a place covers of a set along a row is the sum of the set's turns before the
    // place, each times its distance to the place: one sweep along the columns in order
    // weighs the set at every place of the row. The columns are the places' left edges in
    // order, each once; on a screen that is the order they are tried in, else they are
    // tried in the order found.
    std::vector<int> ordered;
    if (screen.empty()) {
        ordered = xs;
        std::sort(ordered.begin(), ordered.end());
        ordered.erase(std::unique(ordered.begin(), ordered.end()), ordered.end());
    }
    const std::span<const int> columns = screen.empty() ? ordered : xs;
    const auto columnOf = [&](std::size_t i) {
        return screen.empty()
                   ? static_cast<std::size_t>(std::lower_bound(columns.begin(), columns.end(), xs[i]) - columns.begin())
                   : i;
    };
    std::vector<Turn> turns;   // each set's in order of place, found at its first sweep
    std::vector<std::pair<std::size_t, std::size_t>> turnRanges(sets);
    std::vector<long long> heights(boxes.size());   // what each box shares with the row
    std::vector<long long> swept(columns.size());   // what each column of the row covers of a set
    const auto sweep = [&](std::size_t set) {
        auto& [first, last] = turnRanges[set];
        if (first == last) {
            first = turns.size();
            for (std::size_t b = firstOf(set); b < ends[set]; ++b) {
                const WindowBox& o = boxes[b];
                if (o.empty()) continue;
                turns.insert(turns.end(), {{o.x - start.width, 1, b}, {o.x, -1, b}, {o.right() - start.width, -1, b},
                                           {o.right(), 1, b}});
            }
            last = turns.size();
            std::sort(turns.begin() + static_cast<std::ptrdiff_t>(first), turns.end(),
                      [](const Turn& l, const Turn& r) { return l.at < r.at; });
        }
        long long area = 0;
        long long slope = 0;
        long long at = 0;
        std::size_t t = first;
        for (std::size_t column = 0; column < columns.size(); ++column) {
            const int x = columns[column];
            for (; t < last && turns[t].at < x; ++t) {
                area += slope * (turns[t].at - at);
                at = turns[t].at;
                slope += turns[t].turn * heights[turns[t].box];
            }
            area += slope * (x - at);
            at = x;
            swept[column] = area;
        }
    };
    // What the place at `x` of the row covers of a set, box by box.
    const auto areaAt = [&](std::size_t set, int x) {
        long long area = 0;
        for (std::size_t b = firstOf(set); b < ends[set]; ++b) {
            if (heights[b] == 0) continue;
            const int w = std::min(x + start.width, boxes[b].right()) - std::max(x, boxes[b].x);
            if (w > 0) area += w * heights[b];
        }
        return area;
    };

    // Row by row, set by set, the places of the row that cover the least of the set of
    // those left; the row is given up as soon as they cover more than the best so far, and
    // of the places that cover equally the nearest stays, then the first tried.
    WindowBox best = start;
    std::vector<long long> bestAreas;   // none before the first row
    int bestDistance = 0;
    std::vector<long long> rowAreas(sets);
    std::vector<std::size_t> live;   // the row's places left, by index in xs
    live.reserve(xs.size());
    // Keeps those of the places left that cover the least, in their order; the least.
    const auto keepLeast = [&live](auto areaOf) {
        long long least = LLONG_MAX;
        std::size_t kept = 0;
        for (std::size_t k = 0; k < live.size(); ++k) {
            const long long area = areaOf(live[k]);
            if (area > least) continue;
            if (area < least) {
                least = area;
                kept = 0;
            }
            live[kept++] = live[k];
        }
        live.resize(kept);
        return least;
    };
    for (const int y : ys) {
        for (std::size_t b = 0; b < boxes.size(); ++b)
            heights[b] = boxes[b].empty()
                             ? 0
                             : std::max(0, std::min(y + start.height, boxes[b].bottom()) - std::max(y, boxes[b].y));
        live.resize(xs.size());
        for (std::size_t i = 0; i < xs.size(); ++i) live[i] = i;
        bool less = bestAreas.empty();   // the row's least covers less than the best
        bool more = false;
        for (std::size_t set = 0; set < sets && !more; ++set) {
            // A sweep along the row where it costs less than each place's boxes.
            const std::size_t size = ends[set] - firstOf(set);
            long long least = 0;
            if (live.size() * size > 4 * size + columns.size()) {
                sweep(set);
                least = keepLeast([&](std::size_t i) { return swept[columnOf(i)]; });
            } else {
                least = keepLeast([&](std::size_t i) { return areaAt(set, xs[i]); });
            }
            if (!less && least < bestAreas[set])
                less = true;
            else if (!less && least > bestAreas[set])
                more = true;
            rowAreas[set] = least;
        }
        if (more) continue;
        std::size_t nearest = live.front();
        int distance = std::abs(xs[nearest] - start.x) + std::abs(y - start.y);
        for (const std::size_t i : live)
            if (const int d = std::abs(xs[i] - start.x) + std::abs(y - start.y); d < distance) {
                nearest = i;
                distance = d;
            }
        if (!less && distance >= bestDistance) continue;
        best = {xs[nearest], y, start.width, start.height};
        bestAreas = rowAreas;
        bestDistance = distance;
    }
    return best;
}

} // namespace lcd

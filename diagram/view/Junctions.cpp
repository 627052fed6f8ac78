/*
 * Finds the points where wires leaving the same output pin part from each other. Dots groups the
 * wires by start pin, reduces each routed path to four points and has DotOf compare every pair of
 * one pin's wires. An optional area leaves out pairs that lie wholly outside it. JunctionsByPage
 * then sorts the resulting points by page.
 */
#include "diagram/view/Junctions.h"

#include "diagram/view/EditorHitTests.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

namespace dorvik {

namespace {

struct WireShape {
    LogicalPoint s, r0, r1, e;
};

bool OnSegment(LogicalPoint p, LogicalPoint a, LogicalPoint b) { return HitTestSegment(p.x, p.y, a.x, a.y, b.x, b.y); }

bool OnWire(LogicalPoint p, const WireShape& w)
{
    return OnSegment(p, w.s, w.r0) || OnSegment(p, w.r0, w.r1) || OnSegment(p, w.r1, w.e);
}

// One unit of tolerance in x or y, the same slack as the segment hit test has.
bool AlignedWith(LogicalPoint x, LogicalPoint s) { return std::abs(x.x - s.x) <= 1 || std::abs(x.y - s.y) <= 1; }

// Both wires start at S. The bends are tried from the far one back, so the dot lands where the
// shared run ends: with S (0,0), j through (50,0), (50,40) to (100,40) and m through (50,0),
// (50,80) to (100,80), j.r1 lies on m and the dot is (50,40). With no bend shared it falls on S.
LogicalPoint DotOf(const WireShape& j, const WireShape& m)
{
    const LogicalPoint S = j.s;
    if (OnWire(j.r1, m)) {
        if (AlignedWith(j.e, S) && m.e.x >= S.x) return OnSegment(m.r0, S, j.e) ? m.r0 : j.e;
        return j.r1;
    }
    if (OnWire(m.r1, j)) {
        if (AlignedWith(m.e, S) && j.e.x > S.x) return OnSegment(j.r0, S, m.e) ? j.r0 : m.e;
        return m.r1;
    }
    if (OnWire(j.r0, m)) {
        // A first bend within one unit of S says nothing about a shared run, so m's first bend
        // decides.
        if (std::abs(j.r0.x - S.x) <= 1 && std::abs(j.r0.y - S.y) <= 1) return OnWire(m.r0, j) ? m.r0 : S;
        return j.r0;
    }
    return OnWire(m.r0, j) ? m.r0 : S;
}

} // namespace

namespace {

std::vector<LogicalPoint> Dots(const CPinList& pins, const CWireList& wires, const LogicalRect& canvas, const LogicalRect* area)
{
    // The wires by the pin they leave, in list order, and the last pin of each id (as
    // CPinList::FindLastById finds it): one pass over each list.
    std::unordered_map<int, std::vector<const CWire*>> leaving;
    for (const CWire& w : wires) {
        leaving[w.m_nStartPin].push_back(&w);
    }
    std::unordered_map<int, const CPin*> last;
    last.reserve(pins.Count());
    for (const CPin& p : pins.Pins()) last[p.m_nId] = &p;
    const auto pinOf = [&last](int id) -> const CPin* {
        const auto it = last.find(id);
        return it == last.end() ? nullptr : it->second;
    };
    // Compares the wire's bounding box, edges included; without an area every wire counts.
    const auto reaches = [area](const WireShape& w) {
        if (area == nullptr) return true;
        const LogicalRect a = area->Normalized();
        const auto [left, right] = std::minmax({w.s.x, w.r0.x, w.r1.x, w.e.x});
        const auto [top, bottom] = std::minmax({w.s.y, w.r0.y, w.r1.y, w.e.y});
        return right >= a.left && left <= a.right && bottom >= a.top && top <= a.bottom;
    };
    std::vector<LogicalPoint> dots;
    std::vector<WireShape> shapes;
    std::vector<bool> near;
    for (const CPin& p : pins.Pins()) {
        if (!p.IsOutput() || p.FanOut <= 1) continue;
        const auto from = leaving.find(p.m_nId);
        if (from == leaving.end()) continue;
        shapes.clear();
        near.clear();
        for (const CWire* w : from->second) {
            // Along the path it is drawn on, whether its route is made yet or not.
            const CPin* s = pinOf(w->m_nStartPin);
            const CPin* e = pinOf(w->m_nEndPin);
            if (s == nullptr || e == nullptr) continue;
            const WirePath path = w->RoutedPath({s->m_x, s->m_y}, {e->m_x, e->m_y}, canvas);
            // DotOf needs a start, two bends and an end; shorter paths give no dot.
            if (path.points.size() < 4) continue;
            const auto& pt = path.points;
            shapes.push_back({pt[0], pt[1], pt[2], pt.back()});
            // Kept in step with `shapes`: the same index means the same wire.
            near.push_back(reaches(shapes.back()));
        }
        for (std::size_t j = 1; j < shapes.size(); ++j) {
            // A dot is always a point of one of its two wires, so skipping pairs with neither near
            // loses none inside the area. Three wires give three pairs, and equal dots may repeat.
            for (std::size_t m = 0; m < j; ++m)
                if (near[j] || near[m]) dots.push_back(DotOf(shapes[j], shapes[m]));
        }
    }
    return dots;
}

} // namespace

std::vector<LogicalPoint> JunctionDots(const CPinList& pins, const CWireList& wires, const LogicalRect& canvas)
{
    return Dots(pins, wires, canvas, nullptr);
}

std::vector<LogicalPoint> JunctionDots(const CPinList& pins, const CWireList& wires, const LogicalRect& canvas,
                                       const LogicalRect& area)
{
    return Dots(pins, wires, canvas, &area);
}

JunctionLists JunctionsByPage(const std::vector<LogicalPoint>& dots)
{
    JunctionLists lists;
    for (const LogicalPoint& d : dots) {
        // Division rounds toward zero, so a slightly negative y would otherwise land on page 0.
        if (d.y < 0) continue;
        const int page = d.y / PageHeight;
        // Pages 0 to 7 are kept and dots below them dropped; coordinates stay those of the whole
        // diagram.
        if (page < 8) lists[static_cast<std::size_t>(page)].push_back(d);
    }
    return lists;
}

} // namespace dorvik

/*
 * Routes wires between their pins and tests them against points and rectangles. A wire stores just
 * its inner route points; its ends come from pin positions, looked up by id or passed in.
 * RoutedRoute computes the points, which RoutedPath returns within a polyline and Route stores.
 * Hit tests use the stored route as it is, so a wire must be routed again after its pins move for
 * the tests to match what is drawn.
 */
#include "diagram/model/CWire.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace dorvik {

std::optional<WirePath> CWire::Path(const CPinList& pins) const
{
    const CPin* start = pins.FindLastById(m_nStartPin);
    const CPin* end = pins.FindLastById(m_nEndPin);
    if (start == nullptr || end == nullptr) {
        return std::nullopt;
    }
    WirePath path;
    path.points.reserve(m_route.size() + 2);
    path.points.push_back({start->m_x, start->m_y});
    path.points.insert(path.points.end(), m_route.begin(), m_route.end());
    path.points.push_back({end->m_x, end->m_y});
    return path;
}

std::vector<LogicalPoint> CWire::RoutedRoute(LogicalPoint s, LogicalPoint e, const LogicalRect& canvas) const
{
    std::vector<LogicalPoint> route = m_route;
    if (route.empty()) {
        if (m_strFrom == m_strTo) {
            route = {{s.x, e.y + 60}, {e.x, e.y + 60}};
        } else if (s.x < e.x) {
            // For pins at (100, 40) and (200, 80), m is 150 and the points are (150, 40) and (150,
            // 80).
            const int m = s.x + (e.x - s.x) / 2;
            route = {{m, s.y}, {m, e.y}};
        } else {
            // Also taken when both x are equal. From (200, 40) to (100, 120), n is 80: down to
            // (200, 80), across to (100, 80), then down to the pin.
            const int n = s.y + (e.y - s.y) / 2;
            route = {{s.x, n}, {e.x, n}};
        }
    }
    // Across first, so that the two points of a route of the first kind stay one over
    // the other; then level, each end with its pin as far down as the canvas reaches.
    for (LogicalPoint& p : route) p.x = HeldIn(p, canvas).x;
    // x is compared after it was held, so two points brought onto the same side edge are levelled
    // as well. Holding y has to follow, since a pin's own y may lie off the canvas.
    if (route.size() >= 2 && route[0].x == route[1].x) {
        route[0].y = s.y;
        route[1].y = e.y;
    }
    for (LogicalPoint& p : route) p.y = HeldIn(p, canvas).y;
    return route;
}

std::optional<WirePath> CWire::RoutedPath(const CPinList& pins, const LogicalRect& canvas) const
{
    const CPin* start = pins.FindLastById(m_nStartPin);
    const CPin* end = pins.FindLastById(m_nEndPin);
    if (start == nullptr || end == nullptr) {
        return std::nullopt;
    }
    return RoutedPath(LogicalPoint{start->m_x, start->m_y}, LogicalPoint{end->m_x, end->m_y}, canvas);
}

WirePath CWire::RoutedPath(LogicalPoint s, LogicalPoint e, const LogicalRect& canvas) const
{
    std::vector<LogicalPoint> route = RoutedRoute(s, e, canvas);
    WirePath path;
    path.points.reserve(route.size() + 2);
    path.points.push_back(s);
    path.points.insert(path.points.end(), route.begin(), route.end());
    path.points.push_back(e);
    return path;
}

bool CWire::Route(LogicalPoint start, LogicalPoint end, const LogicalRect& canvas)
{
    std::vector<LogicalPoint> route = RoutedRoute(start, end, canvas);
    // An unchanged route also gives false, so the result says whether the wire was altered, not
    // whether its pins were found.
    if (route == m_route) return false;
    m_route = std::move(route);
    return true;
}

bool CWire::Route(const CPinList& pins, const LogicalRect& canvas)
{
    const CPin* start = pins.FindLastById(m_nStartPin);
    const CPin* end = pins.FindLastById(m_nEndPin);
    if (start == nullptr || end == nullptr) {
        return false;
    }
    return Route(LogicalPoint{start->m_x, start->m_y}, LogicalPoint{end->m_x, end->m_y}, canvas);
}

void RouteWires(CWireList& wires, const CPinList& pins, const LogicalRect& canvas)
{
    // The last pin of each id, as CPinList::FindLastById finds it, in one pass.
    std::unordered_map<int, const CPin*> last;
    last.reserve(pins.Count());
    for (const CPin& p : pins.Pins()) last[p.m_nId] = &p;
    for (CWire& w : wires) {
        const auto s = last.find(w.m_nStartPin);
        const auto e = last.find(w.m_nEndPin);
        // Such a wire keeps the route it has.
        if (s == last.end() || e == last.end()) continue;
        w.Route(LogicalPoint{s->second->m_x, s->second->m_y}, LogicalPoint{e->second->m_x, e->second->m_y}, canvas);
    }
}

bool CWire::HitSegment(int x, int y, int x1, int y1, int x2, int y2)
{
    const LogicalRect box{std::min(x1, x2) - 3, std::min(y1, y2) - 3, std::max(x1, x2) + 3,
                          std::max(y1, y2) + 3};
    if (!box.Contains(x, y)) {
        return false;
    }
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Both ends coincide: the box test has already decided, and a division by zero is avoided.
    if (length == 0.0) {
        return true;
    }
    const double px = x - x1;
    const double py = y - y1;
    const double distance = std::sqrt(px * px + py * py);
    // The dot product over length is how far along the segment the point's projection lies;
    // distance runs straight from the start. They agree for a point on the line: on (0, 0) to
    // (100, 0), point (50, 2) gives 50 against about 50.04, a hit, while (0, 2) gives 0 against 2,
    // a miss.
    return std::fabs((dy * py + dx * px) / length - distance) <= 1.0;
}

bool CWire::HitTest(int x, int y, const CPinList& pins) const
{
    const auto path = Path(pins);
    if (!path) {
        return false;
    }
    const auto& p = path->points;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        if (HitSegment(x, y, p[i].x, p[i].y, p[i + 1].x, p[i + 1].y)) {
            return true;
        }
    }
    return false;
}

bool CWire::InRect(const LogicalRect& rc, const CPinList& pins) const
{
    const auto path = Path(pins);
    if (!path) {
        return false;
    }
    // The path holds at least its two pins, so the iterators can be dereferenced.
    const auto [minX, maxX] = std::minmax_element(
        path->points.begin(), path->points.end(),
        [](const LogicalPoint& a, const LogicalPoint& b) { return a.x < b.x; });
    const auto [minY, maxY] = std::minmax_element(
        path->points.begin(), path->points.end(),
        [](const LogicalPoint& a, const LogicalPoint& b) { return a.y < b.y; });
    const LogicalRect area = rc.Normalized();
    return area.Contains(minX->x, minY->y) && area.Contains(maxX->x, maxY->y);
}

void CWire::Clear()
{
    m_bSelected = 0;
    m_route.clear();
    // Pin ids start at 1, so with 0 the wire finds no pins and is no longer hit or routed; its two
    // labels stay.
    m_nStartPin = 0;
    m_nEndPin = 0;
}

int CWireList::HitTest(int x, int y, const CPinList& pins) const
{
    for (std::size_t i = items_.size(); i-- > 0;) {
        if (items_[i].HitTest(x, y, pins)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace dorvik

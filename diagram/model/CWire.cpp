#include "diagram/model/CWire.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

std::optional<WirePath> CWire::PrepareDraw(const CPinList& pins)
{
    const CPin* start = pins.FindLastById(m_nStartPin);
    const CPin* end = pins.FindLastById(m_nEndPin);
    if (start == nullptr || end == nullptr) {
        return std::nullopt;
    }
    const int x1 = start->m_x;
    const int y1 = start->m_y;
    const int x2 = end->m_x;
    const int y2 = end->m_y;
    m_nStartPage = PageOfY(y1);
    m_nEndPage = PageOfY(y2);

    if (m_route.empty()) {
        if (m_strFrom == m_strTo) {
            // A block feeding itself: a loop 60 units below the input.
            m_route = {{x1, y2 + 60}, {x2, y2 + 60}};
        } else if (x1 < x2) {
            const int m = x1 + (x2 - x1) / 2;
            m_route = {{m, y1}, {m, y2}};
        } else {
            const int n = y1 + (y2 - y1) / 2;
            m_route = {{x1, n}, {x2, n}};
        }
    }
    if (m_route.size() >= 2 && m_route[0].x == m_route[1].x) {
        m_route[0].y = y1;
        m_route[1].y = y2;
    }
    return Path(pins);
}

int CWire::PrintScrollY(int scrollY, float zoom) const
{
    if (m_bPrinting == 0) {
        return scrollY;
    }
    const int page = (m_nStartPage == m_nPrintPage) ? m_nStartPage : m_nEndPage;
    return dorvik::PrintScrollY(scrollY, page, zoom);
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
    if (length == 0.0) {
        return true;
    }
    const double px = x - x1;
    const double py = y - y1;
    const double distance = std::sqrt(px * px + py * py);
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
    m_nStartPin = 0;
    m_nEndPin = 0;
}

CWire* CWireList::At(std::ptrdiff_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= wires_.size()) {
        return nullptr;
    }
    return &wires_[static_cast<std::size_t>(index)];
}

const CWire* CWireList::At(std::ptrdiff_t index) const
{
    return const_cast<CWireList*>(this)->At(index);
}

bool CWireList::Remove(std::ptrdiff_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= wires_.size()) {
        return false;
    }
    wires_.erase(wires_.begin() + index);
    return true;
}

int CWireList::HitTest(int x, int y, const CPinList& pins) const
{
    for (std::size_t i = wires_.size(); i-- > 0;) {
        if (wires_[i].HitTest(x, y, pins)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace dorvik

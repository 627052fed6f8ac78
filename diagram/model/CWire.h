#pragma once
// The drawn line of one link: from an output pin to an input pin through two route
// points. A wire names its blocks by label and its pins by id and finds the pins'
// positions in the link table each time, so it follows its blocks when they move.
// Whether a wire carries a 1 is kept in the simulation's run-time table, by its pin ids.
#include "diagram/model/CPin.h"
#include "diagram/model/DiagramGeometry.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace dorvik {

// Where a draw puts a wire: its whole polyline in logical units, start pin first.
struct WirePath {
    std::vector<LogicalPoint> points;
};

class CWire {
public:
    CWire() = default;
    CWire(const CWire&) = default;
    CWire& operator=(const CWire&) = default;
    CWire(CWire&&) noexcept = default;
    CWire& operator=(CWire&&) noexcept = default;
    virtual ~CWire() = default;

    // What a draw does before painting: finds both pins (the last of each id), records
    // their pages, makes the first route when there is none and keeps a route of the
    // first kind level with both pins. Nothing when a pin is missing from the list:
    // such a wire is neither routed nor drawn.
    std::optional<WirePath> PrepareDraw(const CPinList& pins);
    // The scroll y that puts the wire's page at the top of the output while printing.
    int PrintScrollY(int scrollY, float zoom) const;

    // True when the point hits a segment: start pin to the first route point, point
    // to point, last route point to end pin (pin to pin when there is no route).
    // False when a pin is missing.
    bool HitTest(int x, int y, const CPinList& pins) const;
    static bool HitSegment(int x, int y, int x1, int y1, int x2, int y2);
    // True when the smallest rectangle holding both pins and every route point lies
    // inside rc (its corners inside, right and bottom edges excluded); false when a
    // pin is missing.
    bool InRect(const LogicalRect& rc, const CPinList& pins) const;
    // Deselects the wire, removes its route and sets both pin ids to 0.
    void Clear();

    std::string m_strFrom;
    std::string m_strTo;
    int m_bSelected = 0;
    int m_nStartPin = 0;
    int m_nEndPin = 0;
    std::vector<LogicalPoint> m_route;
    int m_nPrintPage = 0;
    int m_nStartPage = 0;
    int m_nEndPage = 0;
    int m_bPrinting = 0;

private:
    // The polyline through both pins and the route; nothing when a pin is missing.
    std::optional<WirePath> Path(const CPinList& pins) const;
};

class CWireList {
public:
    CWireList() = default;
    CWireList(const CWireList&) = default;
    CWireList& operator=(const CWireList&) = default;
    CWireList(CWireList&&) noexcept = default;
    CWireList& operator=(CWireList&&) noexcept = default;
    virtual ~CWireList() = default;

    void Append(CWire wire) { wires_.push_back(std::move(wire)); }
    CWire* At(std::ptrdiff_t index);
    const CWire* At(std::ptrdiff_t index) const;
    bool Remove(std::ptrdiff_t index);
    std::size_t Count() const { return wires_.size(); }
    void Clear() { wires_.clear(); }

    // The index of the last wire hit (drawn on top); -1 none.
    int HitTest(int x, int y, const CPinList& pins) const;

private:
    std::vector<CWire> wires_;
};

} // namespace dorvik

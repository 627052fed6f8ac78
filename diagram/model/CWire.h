#pragma once
// The drawn line of one link: from an output pin to an input pin through two route
// points. A wire names its blocks by label and its pins by id and finds the pins'
// positions in the link table each time, so it follows its blocks when they move.
// Whether a wire carries a 1 is kept in the simulation's run-time table, by its pin ids.
#include "diagram/model/CPin.h"
#include "diagram/model/DiagramGeometry.h"
#include "diagram/model/ItemList.h"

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

    // The polyline a wire is drawn and printed along, found without changing the wire:
    // both pins (the last of each id) and the route the wire has once routed (Route) on
    // `canvas` (the diagram's, Diagram::Canvas). Nothing when a pin is missing from the
    // list: such a wire is neither routed nor drawn.
    std::optional<WirePath> RoutedPath(const CPinList& pins, const LogicalRect& canvas) const;
    // The same with the pins' positions given.
    WirePath RoutedPath(LogicalPoint start, LogicalPoint end, const LogicalRect& canvas) const;
    // Stores that route: makes the first route when there is none (a block feeding
    // itself: a loop 60 units below the input; an output left of its input: down the
    // middle; else across the middle), keeps a route of the first kind (its two points
    // one over the other) level with both pins, and holds every route point on the
    // canvas: a pin may reach past its right or bottom edge (a block stands where its
    // corner was put), the points of its route are brought onto the edge. The edits
    // that connect, move or reconnect call it, so the stored route is the one drawn.
    // False (nothing changed) when a pin is missing.
    bool Route(const CPinList& pins, const LogicalRect& canvas);
    // The same with both pins given (the pins' positions).
    bool Route(LogicalPoint start, LogicalPoint end, const LogicalRect& canvas);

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
    friend bool operator==(const CWire&, const CWire&) = default;

    std::string m_strFrom;
    std::string m_strTo;
    int m_bSelected = 0;
    int m_nStartPin = 0;
    int m_nEndPin = 0;
    std::vector<LogicalPoint> m_route;

private:
    // The polyline through both pins and the route; nothing when a pin is missing.
    std::optional<WirePath> Path(const CPinList& pins) const;
    // The route stored, or made, levelled and held as Route would store it.
    std::vector<LogicalPoint> RoutedRoute(LogicalPoint start, LogicalPoint end, const LogicalRect& canvas) const;
};


class CWireList : public ItemList<CWire> {
public:
    // The index of the last wire hit (drawn on top); -1 none.
    int HitTest(int x, int y, const CPinList& pins) const;
};

// Routes every wire of the list whose pins are in the link table on the canvas
// (CWire::Route).
void RouteWires(CWireList& wires, const CPinList& pins, const LogicalRect& canvas);

} // namespace dorvik

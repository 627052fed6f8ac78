#pragma once
// The dots where wires leaving one output part from each other, and the per-page
// lists of them that printing reads.
#include "diagram/model/CPin.h"
#include "diagram/model/CWire.h"
#include "diagram/model/DiagramGeometry.h"

#include <array>
#include <vector>

namespace dorvik {

using JunctionLists = std::array<std::vector<LogicalPoint>, 8>;

// The dot of every pair of wires that leave the same output with a fan-out above 1,
// in link-table order, pairs (j, m < j) in wire-list order, each wire along the path it
// is drawn on (CWire::RoutedPath on `canvas`, the diagram's Diagram::Canvas).
std::vector<LogicalPoint> JunctionDots(const CPinList& pins, const CWireList& wires, const LogicalRect& canvas);
// The same dots in the same order, but for the pairs of which neither wire reaches into
// `area` (diagram units, edges included): every dot that lies in the area is among
// them, as a dot is a point of one of its two wires. A repaint of a part of the view
// asks only for these.
std::vector<LogicalPoint> JunctionDots(const CPinList& pins, const CWireList& wires, const LogicalRect& canvas,
                                       const LogicalRect& area);
// The dots by page: index y / 680; points on no page 1..8 are in no list.
JunctionLists JunctionsByPage(const std::vector<LogicalPoint>& dots);

} // namespace dorvik

#pragma once
// How the diagram sits in the view's client area: the centring offsets, the conversion
// of a client point to canvas pixels and diagram units, the areas in which a press
// places or connects, and the zoom steps.
#include "diagram/model/DiagramGeometry.h"
#include "diagram/model/ViewGeometry.h"

#include <vector>

namespace dorvik {

// What the conversion needs of the view: client size, scroll position (pixels), zoom
// and page count.
struct ViewPort {
    int clientWidth = 0;
    int clientHeight = 0;
    int scrollX = 0;
    int scrollY = 0;
    float zoom = DefaultZoom;
    int pages = 1;
};

struct CentringOffsets {
    int offX = 0;
    int offY = 0;
    friend bool operator==(const CentringOffsets&, const CentringOffsets&) = default;
};

// offX = (W - 1090 z) / 2 truncated when the canvas is narrower than the client, else
// 0; offY the same with pages x 680 z and the client height.
CentringOffsets OffsetsOf(const ViewPort& vp);

// A client point: the canvas point (client + scroll) and the diagram point
// ((canvas - offset) / zoom, truncated toward zero).
struct MappedPoint {
    LogicalPoint client;
    LogicalPoint canvas;
    LogicalPoint diagram;
};
MappedPoint MapClientPoint(const ViewPort& vp, LogicalPoint client);

// A diagram point in output pixels of the client area (zoom x u - scroll + offset).
LogicalPoint ToClient(const ViewPort& vp, LogicalPoint diagram);

// Where a comment's text starts in output pixels of the client area: its canvas pixel
// (zoom x u + offset, truncated), then the scroll taken off.
LogicalPoint CommentOutputCorner(const ViewPort& vp, LogicalPoint diagram);

// The canvas right and bottom edges in canvas pixels.
double CanvasRight(const ViewPort& vp);
double CanvasBottom(const ViewPort& vp);

// The areas a canvas point is tested against; right and bottom edges excluded.
enum class CanvasArea { Text, Connect, BlockPlace, ContextMenu };
bool InCanvasArea(const ViewPort& vp, CanvasArea area, LogicalPoint canvas);

// The page 1..8 whose zoomed band holds the canvas point (all four comparisons strict),
// pages beyond the page count included; 0 outside every page.
int PageUnderPoint(const ViewPort& vp, LogicalPoint canvas);

// Zoom steps: in x1.25 while below 4.16, out x0.8 while above 0.2402; the product is
// taken in double precision and stored as float.
inline constexpr float ZoomInLimit = 4.16f;
inline constexpr float ZoomOutLimit = 0.2402f;
bool CanZoomIn(float zoom);
bool CanZoomOut(float zoom);
float ZoomedIn(float zoom);
float ZoomedOut(float zoom);
// Every zoom the zoom commands reach from the default zoom, each once, smallest first
// (the steps in and out multiply in single precision, so a way there and back may end a
// little off the zoom it started from).
const std::vector<float>& ReachableZooms();

// The whole diagram units that hold `pixels` output pixels at `zoom` in each direction:
// the smallest n with n x zoom >= pixels.
LogicalPoint UnitsHolding(LogicalPoint pixels, float zoom);

} // namespace dorvik

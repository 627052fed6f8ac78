/*
 * Converts between client pixels, canvas pixels and diagram units, and steps the zoom. The
 * conversions, the canvas edges and the page and area tests all take their centring from
 * OffsetsOf, so drawing and mouse handling agree on where the canvas begins. Nothing is kept
 * between calls but the list of reachable zooms, built on first use.
 */
#include "diagram/view/ViewMapping.h"

#include <cmath>
#include <set>

namespace dorvik {

CentringOffsets OffsetsOf(const ViewPort& vp)
{
    CentringOffsets o;
    const float w = static_cast<float>(PageWidth) * vp.zoom;
    const float h = static_cast<float>(vp.pages * PageHeight) * vp.zoom;
    // A client 1200 wide at zoom 0.5 leaves 1200 - 545 = 655 pixels, so offX is 327; a canvas as
    // wide as the client or wider keeps 0.
    if (w < static_cast<float>(vp.clientWidth)) o.offX = static_cast<int>((static_cast<float>(vp.clientWidth) - w) * 0.5f);
    if (h < static_cast<float>(vp.clientHeight)) o.offY = static_cast<int>((static_cast<float>(vp.clientHeight) - h) * 0.5f);
    return o;
}

MappedPoint MapClientPoint(const ViewPort& vp, LogicalPoint client)
{
    const CentringOffsets o = OffsetsOf(vp);
    MappedPoint m;
    m.client = client;
    m.canvas = {client.x + vp.scrollX, client.y + vp.scrollY};
    // Zoom must not be 0 here. Truncation also turns a point just left of or above the canvas into
    // unit 0, so a diagram coordinate of 0 does not prove a hit.
    m.diagram = {static_cast<int>(static_cast<float>(m.canvas.x - o.offX) / vp.zoom),
                 static_cast<int>(static_cast<float>(m.canvas.y - o.offY) / vp.zoom)};
    return m;
}

LogicalPoint ToClient(const ViewPort& vp, LogicalPoint diagram)
{
    const CentringOffsets o = OffsetsOf(vp);
    return {ToOutput(diagram.x, vp.zoom, vp.scrollX, o.offX), ToOutput(diagram.y, vp.zoom, vp.scrollY, o.offY)};
}

LogicalPoint CommentOutputCorner(const ViewPort& vp, LogicalPoint diagram)
{
    const CentringOffsets o = OffsetsOf(vp);
    // Scroll goes in as 0 and comes off after rounding, so the text keeps the same canvas pixel at
    // every scroll position.
    return {ToOutput(diagram.x, vp.zoom, 0, o.offX) - vp.scrollX, ToOutput(diagram.y, vp.zoom, 0, o.offY) - vp.scrollY};
}

double CanvasRight(const ViewPort& vp)
{
    return static_cast<double>(static_cast<float>(PageWidth) * vp.zoom) + OffsetsOf(vp).offX;
}

double CanvasBottom(const ViewPort& vp)
{
    return static_cast<double>(static_cast<float>(vp.pages * PageHeight) * vp.zoom) + OffsetsOf(vp).offY;
}

bool InCanvasArea(const ViewPort& vp, CanvasArea area, LogicalPoint canvas)
{
    int cutRight = 0;
    int cutBottom = 0;
    switch (area) {
    case CanvasArea::Text:
    case CanvasArea::Connect: cutRight = 15; cutBottom = 10; break;
    case CanvasArea::BlockPlace: cutRight = 25; cutBottom = 30; break;
    case CanvasArea::ContextMenu: break;
    }
    const CentringOffsets o = OffsetsOf(vp);
    // The cuts are canvas pixels, not scaled by zoom: with offX 55 at zoom 1 the edge is 1145, and
    // BlockPlace accepts x up to 1119.
    const int right = static_cast<int>(CanvasRight(vp) - cutRight);
    const int bottom = static_cast<int>(CanvasBottom(vp) - cutBottom);
    return canvas.x >= o.offX && canvas.y >= o.offY && canvas.x < right && canvas.y < bottom;
}

int PageUnderPoint(const ViewPort& vp, LogicalPoint canvas)
{
    const CentringOffsets o = OffsetsOf(vp);
    const double z = vp.zoom;
    const double px = canvas.x;
    const double py = canvas.y;
    if (!(o.offX < px && px < o.offX + PageWidth * z)) return 0;
    for (int k = 1; k <= MaxPages; ++k) {
        // A point exactly on the line between two pages belongs to neither.
        if ((k - 1) * PageHeight * z + o.offY < py && py < k * PageHeight * z + o.offY) return k;
    }
    return 0;
}

// The limits test the zoom before the step, so a step may land beyond them: about 3.815 still goes
// to 4.768.
bool CanZoomIn(float zoom) { return zoom < ZoomInLimit; }
bool CanZoomOut(float zoom) { return zoom > ZoomOutLimit; }
float ZoomedIn(float zoom) { return CanZoomIn(zoom) ? static_cast<float>(static_cast<double>(zoom) * 1.25) : zoom; }
float ZoomedOut(float zoom) { return CanZoomOut(zoom) ? static_cast<float>(static_cast<double>(zoom) * 0.8) : zoom; }

const std::vector<float>& ReachableZooms()
{
    static const std::vector<float> zooms = [] {
        std::set<float> seen;
        std::vector<float> next{DefaultZoom};
        while (!next.empty()) {
            const float z = next.back();
            next.pop_back();
            // Stepping in and back out meets the same values again; skipping those already seen
            // ends the walk.
            if (!seen.insert(z).second) continue;
            if (CanZoomIn(z)) next.push_back(ZoomedIn(z));
            if (CanZoomOut(z)) next.push_back(ZoomedOut(z));
        }
        return std::vector<float>(seen.begin(), seen.end());
    }();
    return zooms;
}

LogicalPoint UnitsHolding(LogicalPoint pixels, float zoom)
{
    const auto units = [zoom](int px) {
        if (px <= 0 || !(zoom > 0.0f)) return 0;
        // 10 pixels at zoom 0.8 give 12.5, so 13 units; the loop makes up for a quotient rounded
        // down.
        int n = static_cast<int>(std::ceil(static_cast<double>(px) / static_cast<double>(zoom)));
        while (static_cast<double>(n) * static_cast<double>(zoom) < static_cast<double>(px)) ++n;
        return n;
    };
    return {units(pixels.x), units(pixels.y)};
}

} // namespace dorvik

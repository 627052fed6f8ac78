#pragma once
// Paints a diagram into an output the size of the view's client area, or the visible
// part of it: the canvas with its page lines, comments, blocks with their pictures, texts
// and handles, wires, the caption of the hovered block, the highlighted pin, the junction
// dots, the rubber lines and the rubber band. Reads the diagram only: where things land
// is computed here from the view port, each wire along its routed path
// (CWire::RoutedPath), the values under a block as its words give them now.
#include "diagram/model/Diagram.h"
#include "diagram/sim/RunState.h"
#include "diagram/view/BlockPictures.h"
#include "diagram/view/ViewMapping.h"

#include <QPainter>
#include <QRegion>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dorvik {

// The editing state the painter shows, taken from the editor before painting.
struct DiagramOverlay {
    int tool = 0;
    int hoverBlock = -1;
    int hoverPinId = 0;
    bool connecting = false;
    LogicalPoint connectStart; // connect: canvas pixels; wire-end drag: diagram units
    LogicalPoint mouse;        // canvas pixels
    bool wireEndDrag = false;
    bool rubberBand = false;
    std::array<LogicalPoint, 2> rubber{}; // client pixels
    // The values and modes of a simulation or a monitored relay that the blocks and
    // wires show; none: every value at rest.
    const DiagramRunState* run = nullptr;
};

// The size in output pixels of a comment's text at the paint's zoom (the view passes its
// cache of measured texts); without one the painter measures with its device's fonts.
using CommentMeasure = std::function<LogicalPoint(const std::string&)>;

// Paints the whole client area.
void PaintDiagram(QPainter& p, const Diagram& diagram, const ViewPort& vp, const DiagramOverlay& overlay,
                  const std::vector<LogicalPoint>& junctions, BlockPictures& pictures);
// Paints the part of the client area inside `visible` (client pixels): blocks, wires,
// comments and junction dots that do not reach into it are skipped, so a repaint costs
// what is visible, not the size of the diagram. Inside `visible` the pixels are those of
// a full paint; outside it they are left unfinished.
void PaintDiagram(QPainter& p, const Diagram& diagram, const ViewPort& vp, const DiagramOverlay& overlay,
                  const std::vector<LogicalPoint>& junctions, BlockPictures& pictures, const QRect& visible,
                  const CommentMeasure& measure = {});
// The same for the part of the client area inside `visible`, in one pass however many
// rectangles it has.
void PaintDiagram(QPainter& p, const Diagram& diagram, const ViewPort& vp, const DiagramOverlay& overlay,
                  const std::vector<LogicalPoint>& junctions, BlockPictures& pictures, const QRegion& visible,
                  const CommentMeasure& measure = {});

// Where a paint at a view port draws one block or one wire (client pixels): every pixel
// the object paints lies inside, so that a paint of that area draws it anew. Texts are
// laid out as a paint on `device` lays them out.
class PaintAreas {
public:
    PaintAreas(const Diagram& diagram, const ViewPort& vp, QPaintDevice* device);
    ~PaintAreas();
    PaintAreas(const PaintAreas&) = delete;
    PaintAreas& operator=(const PaintAreas&) = delete;
    // Block `b` with `underLine` under its body.
    QRect Block(const CItemBase& b, const std::string& underLine) const;
    // Wire `w` along its route; empty when a pin of it is missing.
    QRect Wire(const CWire& w) const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// The line of values under a block's body: an analog input's values, a function block's
// parameters, a high-speed input's frequency, the setting of a PWM that is on.
std::string UnderLine(const CItemBase& b, const BlockRunState& run, RunModes modes);

// The face and size of the diagram's texts at a zoom (zoom x 10 points).
QFont DiagramFont(float zoom, bool functionBlock = false);

} // namespace dorvik

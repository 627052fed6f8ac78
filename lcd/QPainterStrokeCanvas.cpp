/*
 * Maps pen handles onto a painter and keeps the current position that lines start from. Selecting
 * a made pen while none is current stores the painter's own pen under a fresh handle; selecting
 * that handle puts the pen back and drops the entry. Made pens stay in the map until they are
 * released.
 */
#include "lcd/QPainterStrokeCanvas.h"

#include <QPainter>

namespace lcd {

QPainterStrokeCanvas::QPainterStrokeCanvas(QPainter& painter) : painter_(painter) {}

PenHandle QPainterStrokeCanvas::makeSolidPen(PenColour colour, int width)
{
    QPen pen(QColor(colour.red, colour.green, colour.blue), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const PenHandle handle = next_++;
    pens_.emplace(handle, Held{pen, true});
    return handle;
}

PenHandle QPainterStrokeCanvas::selectPen(PenHandle pen)
{
    const auto it = pens_.find(pen);
    if (it == pens_.end()) return 0; // not a pen of this canvas: nothing changes

    // With no made pen current, the painter's pen is saved under a new handle. Inserting into a
    // std::map leaves the iterator found above valid.
    PenHandle previous = current_;
    if (previous == 0) {
        previous = next_++;
        pens_.emplace(previous, Held{painter_.pen(), false});
    }
    // The painter must take its copy before the entry that holds the pen is erased below.
    painter_.setPen(it->second.pen);
    if (it->second.made) {
        current_ = pen;
    } else {
        current_ = 0; // the caller's own pen is back with the painter
        pens_.erase(it);
    }
    return previous;
}

void QPainterStrokeCanvas::moveTo(int x, int y) { position_ = QPoint(x, y); }

void QPainterStrokeCanvas::lineTo(int x, int y)
{
    const QPoint to(x, y);
    painter_.drawLine(position_, to);
    position_ = to;
}

void QPainterStrokeCanvas::releasePen(PenHandle pen)
{
    const auto it = pens_.find(pen);
    if (it == pens_.end() || !it->second.made || pen == current_) return; // still in use or not ours
    pens_.erase(it);
}

} // namespace lcd

#pragma once
// StrokeCanvas on a QPainter (printer, preview image or widget), in the painter's
// device units. Pens are solid with round caps and joins, as the printer's wide pens
// are. The painter has no current position, so the canvas keeps it.
//
// Selecting a pen returns a handle to the pen the painter held before, also when the
// caller had set that pen on the painter directly; selecting that handle again puts the
// caller's pen back exactly, after which the handle is spent.
#include "lcd/StrokeCanvas.h"

#include <QPen>
#include <QPoint>

#include <map>

class QPainter;

namespace lcd {

class QPainterStrokeCanvas : public StrokeCanvas {
public:
    explicit QPainterStrokeCanvas(QPainter& painter);

    PenHandle makeSolidPen(PenColour colour, int width) override;
    PenHandle selectPen(PenHandle pen) override;
    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void releasePen(PenHandle pen) override;

    // Pens made and not yet released, plus handed-back caller pens not yet selected again.
    std::size_t heldPenCount() const { return pens_.size(); }

private:
    struct Held {
        QPen pen;
        bool made = false; // false: a caller's pen handed back by selectPen
    };

    QPainter& painter_;
    std::map<PenHandle, Held> pens_;
    PenHandle next_ = 1;
    PenHandle current_ = 0; // the made pen the painter holds, 0 when it holds another
    QPoint position_;
};

} // namespace lcd

#pragma once
// The pens, text colours and font of the editor window's views.
//
// Pens by number, as the views name them:
//   1 blue 1 solid          element outlines, links
//   2 black 3 solid         rails, end-of-program line
//   3 white 3 solid         clearing under the end-of-program line
//   4 green (0,150,0) 1 dotted
//   5 white 1 dotted        erasing the balloon frame
//   6 white 35 solid
//   7 black 2 solid         balloon separators and tick marks
//   8 white 2 solid         erasing balloon lines, re-stroking inactive elements
//   9 magenta 2 solid       live colour while monitoring
//  10 light grey 1 dotted   grid lines, the divider of a double balloon
//  11 black 1 solid         balloon frame
//  12 green (0,250,0) 2     live colour while simulating
// Dotted pens draw their gaps white.
#include "ladder/editor/ViewColour.h"

#include <QColor>
#include <QFont>
#include <QLine>
#include <QPainter>
#include <QPen>

#include <array>

namespace selvan {

constexpr int EditorPenCount = 12;

class EditorPens {
public:
    EditorPens();

    // Pen `number` 1..12; pen 1 for any other number.
    const QPen& pen(int number) const;
    bool dotted(int number) const { return number == 4 || number == 5 || number == 10; }

    // A line with pen `number`, its gaps white for a dotted pen.
    void line(QPainter& p, int number, QPoint from, QPoint to) const;
    void line(QPainter& p, int number, int x1, int y1, int x2, int y2) const { line(p, number, {x1, y1}, {x2, y2}); }

private:
    std::array<QPen, EditorPenCount> pens_;
    QPen gap_;
};

QColor ViewColourRgb(ViewColour colour);

// The views' text font: a fixed-pitch face with character cells 8 pixels wide and 17
// high (Liberation Mono, metric twin of Courier New; DejaVu Sans Mono otherwise).
QFont EditorViewFont();

} // namespace selvan

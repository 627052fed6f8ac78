/*
 * Builds the numbered pens once, and strokes lines, maps view colours to RGB and sets up the text
 * font for the views. Pen numbers start at 1 and index the array one lower, so the order of the
 * constructor's list is the numbering.
 */
#include "ladder/editor/EditorPens.h"

#include "ladder/editor/LadderGeometry.h"

#include <QFontMetricsF>

#include <cmath>

namespace selvan {

namespace {

// Dash lengths count in pen widths, so a 1-pixel dotted pen alternates one pixel on and one off;
// the flat cap keeps dashes from growing into the gaps.
QPen makePen(QColor colour, int width, bool dotted)
{
    QPen pen(colour, width, dotted ? Qt::CustomDashLine : Qt::SolidLine, width > 1 ? Qt::RoundCap : Qt::FlatCap,
             Qt::RoundJoin);
    if (dotted) pen.setDashPattern({1.0, 1.0});
    return pen;
}

} // namespace

// The dotted entries must match the numbers that dotted() lists, or line() leaves gaps unpainted.
EditorPens::EditorPens()
    : pens_{makePen(QColor(0, 0, 255), 1, false),     makePen(QColor(0, 0, 0), 3, false),
            makePen(QColor(255, 255, 255), 3, false), makePen(QColor(0, 150, 0), 1, true),
            makePen(QColor(255, 255, 255), 1, true),  makePen(QColor(255, 255, 255), 35, false),
            makePen(QColor(0, 0, 0), 2, false),       makePen(QColor(255, 255, 255), 2, false),
            makePen(QColor(255, 0, 255), 2, false),   makePen(QColor(200, 200, 200), 1, true),
            makePen(QColor(0, 0, 0), 1, false),       makePen(QColor(0, 250, 0), 2, false)},
      gap_(makePen(QColor(255, 255, 255), 1, false))
{
}

const QPen& EditorPens::pen(int number) const
{
    return pens_[static_cast<std::size_t>(number >= 1 && number <= EditorPenCount ? number - 1 : 0)];
}

void EditorPens::line(QPainter& p, int number, QPoint from, QPoint to) const
{
    // The white stroke goes first, since afterwards it would cover the dots. The painter keeps the
    // last pen set.
    if (dotted(number)) {
        p.setPen(gap_);
        p.drawLine(from, to);
    }
    p.setPen(pen(number));
    p.drawLine(from, to);
}

QColor ViewColourRgb(ViewColour colour)
{
    switch (colour) {
    case ViewColour::Blue: return QColor(0, 0, 255);
    case ViewColour::Green: return QColor(0, 150, 0);
    case ViewColour::Olive: return QColor(135, 135, 0);
    case ViewColour::Magenta: return QColor(255, 0, 255);
    case ViewColour::Black: break;
    }
    // Black and any unlisted value end here.
    return QColor(0, 0, 0);
}

QFont EditorViewFont()
{
    QFont font(QStringLiteral("Liberation Mono"));
    font.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(15);
    font.setStretch(89);
    font.setWeight(QFont::Normal);
    // Whatever face was found, every character takes one 8-pixel cell.
    const qreal advance = QFontMetricsF(font).horizontalAdvance(QLatin1Char('M'));
    // Measured after size, stretch and weight, which all alter the advance; a 9-pixel advance gets
    // a spacing of -1.
    if (std::abs(advance - ladder_geometry::CharWidth) > 0.01)
        font.setLetterSpacing(QFont::AbsoluteSpacing, ladder_geometry::CharWidth - advance);
    return font;
}

} // namespace selvan

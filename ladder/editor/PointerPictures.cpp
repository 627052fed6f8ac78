/*
 * Draws the ladder view's pointer shapes with QPainter and turns them into cursors. A shape number
 * is first translated into a description (element, label, refused or not, colour), and the drawing
 * helpers then paint from that description in layers on a transparent image; the two hands skip
 * this and are drawn directly. PointerCursors sits on top: it asks for picture and hot spot on
 * first use and keeps the result. Coordinates are fixed pixels of the 32 by 32 picture, so a moved
 * drawing needs its hot spot moved with it.
 */
#include "ladder/editor/PointerPictures.h"

#include "ladder/editor/PointerShapes.h"

#include <QPainter>
#include <QPainterPath>

#include <string>
#include <string_view>

namespace selvan {

namespace {
const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);
const QColor Yellow(255, 220, 0);

enum class Element { Contact, ClosedContact, Line, Link, Coil, Eraser, InsertLine, InsertComment };

struct ShapeInfo {
    Element element;
    std::string label;        // the operand letter; "" none; "*" any operand
    bool refused;             // under the no-entry sign
    QColor colour;
};

// What shapes 3..35 show.
std::optional<ShapeInfo> shapeInfo(int id)
{
    for (const char letter : std::string_view("IQMTCRGDXY")) {
        const auto lower = static_cast<char>(letter - 'A' + 'a');
        if (id == ContactPointerShape(letter, false))
            return ShapeInfo{Element::Contact, letter == 'D' ? "D-" : std::string(1, letter), false, Blue};
        if (id == ContactPointerShape(letter, true))
            return ShapeInfo{Element::ClosedContact, letter == 'D' ? "d-" : std::string(1, lower), false, Blue};
    }
    switch (id) {
    case Pointer::ContactRefused: return ShapeInfo{Element::Contact, "*", true, Blue};
    case Pointer::LineOk: return ShapeInfo{Element::Line, "", false, Blue};
    case Pointer::LineRefused: return ShapeInfo{Element::Line, "", true, Blue};
    case Pointer::LinkOk: return ShapeInfo{Element::Link, "", false, Blue};
    case Pointer::LinkRefused: return ShapeInfo{Element::Link, "", true, Blue};
    case Pointer::CoilOk: return ShapeInfo{Element::Coil, "*", false, Blue};
    case Pointer::CoilRefused: return ShapeInfo{Element::Coil, "*", true, Blue};
    case Pointer::EraserOk: return ShapeInfo{Element::Eraser, "", false, Red};
    // Blue here, unlike the red of the allowed eraser, keeps the eraser's cross distinct from the
    // red sign drawn over it.
    case Pointer::EraserRefused: return ShapeInfo{Element::Eraser, "", true, Blue};
    case Pointer::InsertLineOk: return ShapeInfo{Element::InsertLine, "", false, Blue};
    case Pointer::InsertLineRefused: return ShapeInfo{Element::InsertLine, "", true, Blue};
    case Pointer::InsertCommentOk: return ShapeInfo{Element::InsertComment, "", false, Blue};
    case Pointer::InsertCommentRefused: return ShapeInfo{Element::InsertComment, "", true, Blue};
    default: return std::nullopt;
    }
}

// The small black arrow with its tip at (3, 4).
void drawArrow(QPainter& p)
{
    const QPointF points[] = {{3, 4}, {3, 17}, {6, 14}, {8.5, 19}, {10.5, 18}, {8, 13}, {12, 13}};
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::black);
    p.drawPolygon(points, 7);
}

// The yellow pencil in the top right corner, its point down to the left.
void drawPencil(QPainter& p)
{
    // The shift and rotation must be undone at the end, because the arrow is painted next with the
    // same painter and would otherwise land in the wrong place. With them the pencil's point (-8,
    // 0) comes out near (19.8, 12.2).
    p.save();
    p.translate(25.5, 6.5);
    p.rotate(-45);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Yellow);
    p.drawRect(QRectF(-4, -2, 9, 4));
    p.setBrush(QColor(230, 120, 150));
    p.drawRect(QRectF(5, -2, 2, 4));
    const QPointF tip[] = {{-4, -2}, {-8, 0}, {-4, 2}};
    p.setBrush(QColor(240, 210, 160));
    p.drawPolygon(tip, 3);
    p.restore();
}

// A small cross of 3 by 3 pixels with its centre at (x, y).
void drawSmallCross(QPainter& p, double x, double y)
{
    // Uses whatever pen the caller has set, which is how the cross gets the label's colour.
    p.drawLine(QPointF(x - 1.5, y - 1.5), QPointF(x + 1.5, y + 1.5));
    p.drawLine(QPointF(x - 1.5, y + 1.5), QPointF(x + 1.5, y - 1.5));
}

// The operand letter and a small cross, or two small crosses for any operand, above
// the element.
void drawLabel(QPainter& p, const std::string& label, const QColor& colour)
{
    if (label.empty()) return;
    p.setPen(QPen(colour, 1));
    if (label == "*") {
        drawSmallCross(p, 15, 16);
        drawSmallCross(p, 20, 16);
        return;
    }
    QFont font = p.font();
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    const QString text = QString::fromStdString(label);
    p.drawText(QRectF(12, 11, 12, 10), Qt::AlignLeft | Qt::AlignVCenter, text);
    // The cross follows the measured width of the letter: with an advance of 7 its centre is at x
    // = 22 and its left edge at 20.5, 1.5 pixels after the text. The two-character labels "D-" and
    // "d-" get no cross.
    if (text.size() == 1) drawSmallCross(p, 12 + p.fontMetrics().horizontalAdvance(text) + 3, 16.5);
}

void drawElement(QPainter& p, const ShapeInfo& s)
{
    const double y = 26;
    p.setBrush(Qt::NoBrush);
    // Flat caps end each line exactly at its coordinates, so the 2-pixel pen does not eat into the
    // gap between the contact's bars at x = 12 and x = 20.
    p.setPen(QPen(s.colour, 2, Qt::SolidLine, Qt::FlatCap));
    switch (s.element) {
    case Element::Contact:
    case Element::ClosedContact:
        p.drawLine(QPointF(4, y), QPointF(12, y));
        p.drawLine(QPointF(20, y), QPointF(28, y));
        p.drawLine(QPointF(12, y - 5), QPointF(12, y + 5));
        p.drawLine(QPointF(20, y - 5), QPointF(20, y + 5));
        if (s.element == Element::ClosedContact) p.drawLine(QPointF(9, y + 5), QPointF(23, y - 5));
        break;
    case Element::Line: p.drawLine(QPointF(4, y), QPointF(28, y)); break;
    case Element::Link:
        p.drawLine(QPointF(16, 18), QPointF(16, 31));
        p.drawLine(QPointF(10, 19), QPointF(22, 19));
        p.drawLine(QPointF(10, 30), QPointF(22, 30));
        break;
    case Element::Coil:
        p.drawLine(QPointF(4, y), QPointF(11, y));
        p.drawLine(QPointF(21, y), QPointF(28, y));
        // The radius of 5 around x = 16 makes the circle meet the two wires, which stop at 11 and
        // start again at 21.
        p.drawEllipse(QPointF(16, y), 5, 5);
        break;
    case Element::Eraser:
        p.setPen(QPen(s.colour, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(11, 21), QPointF(21, 31));
        p.drawLine(QPointF(11, 31), QPointF(21, 21));
        break;
    case Element::InsertLine:
    case Element::InsertComment: {
        // Without a pen only the fill counts, so the triangle's tip stays at y = 24, two pixels
        // above the bar of the line shape.
        p.setPen(Qt::NoPen);
        p.setBrush(Red);
        const QPointF triangle[] = {{10, 18}, {22, 18}, {16, 24}};
        p.drawPolygon(triangle, 3);
        if (s.element == Element::InsertLine) {
            p.setBrush(s.colour);
            p.drawRect(QRectF(5, 26, 22, 4));
        } else {
            p.setPen(QPen(s.colour, 1));
            p.setBrush(Qt::white);
            // With a 1-pixel pen, half-pixel coordinates cover whole pixels and stay sharp under
            // antialiasing. The outline from 5.5 to 26.5 fills 5 to 27, the same width as the bar
            // above.
            p.drawRect(QRectF(5.5, 25.5, 21, 6));
            p.drawLine(QPointF(8, 27.5), QPointF(20, 27.5));
            p.drawLine(QPointF(8, 29.5), QPointF(16, 29.5));
        }
        break;
    }
    }
}

// The red no-entry sign over the element.
void drawNoEntry(QPainter& p)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Red, 2));
    p.drawEllipse(QPointF(16, 25), 7, 7);
    // Each end lies 5 pixels across and 5 down or up from the centre, about 7.07 away, so the
    // stroke ends on the ring of radius 7.
    p.drawLine(QPointF(11, 20), QPointF(21, 30));
}

// A pointing hand with the tip of its index finger at (tipX, 10): white, outlined, the
// fingers marked off from each other.
void drawHand(QPainter& p, double tipX)
{
    // The index finger is 4 wide, so its left edge lies 2 before the tip; the other parts are
    // placed from this edge.
    const double x = tipX - 2;
    QPainterPath hand;
    // The parts overlap; with the default odd-even rule the overlaps would become holes.
    hand.setFillRule(Qt::WindingFill);
    hand.addRoundedRect(QRectF(x, 10, 4, 13), 2, 2);                  // index finger
    hand.addRoundedRect(QRectF(x + 4, 16, 4, 8), 2, 2);               // middle finger
    hand.addRoundedRect(QRectF(x + 8, 17, 4, 7), 2, 2);               // ring finger
    hand.addRoundedRect(QRectF(x + 12, 18, 3.5, 6), 1.5, 1.5);        // little finger
    hand.addRoundedRect(QRectF(x - 5, 19, 7, 4), 2, 2);               // thumb
    hand.addRoundedRect(QRectF(x - 1, 21, 16.5, 9), 3, 3);            // palm
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    // Merging the parts first leaves one outer outline. Drawn as they are, the edges inside the
    // hand would be stroked as well, so the finger gaps are added separately below.
    p.drawPath(hand.simplified());
    for (double gap : {x + 4, x + 8, x + 12}) p.drawLine(QPointF(gap, 18.5), QPointF(gap, 23));
}
} // namespace

// The order of the layers matters: the sign must come after the element it covers, while label,
// pencil and arrow go on last and stay on top.
QImage PointerPicture(int id)
{
    if (id < 1 || id >= Pointer::Count) return {};
    QImage image(PointerPictureSize, PointerPictureSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (id == Pointer::Hand) {
        drawHand(p, 12);
        return image;
    }
    if (id == Pointer::HandSelect) {
        // The tip at 6 puts the finger between x = 4 and 8, clear of the label box that starts at
        // 13; at 12, as for the plain hand, it would reach 14 and run into the box.
        drawHand(p, 6);
        QFont font = p.font();
        font.setPixelSize(9);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::NoPen);
        p.setBrush(Red);
        p.drawRoundedRect(QRectF(13, 1, 19, 11), 2, 2);
        p.setPen(Qt::white);
        p.drawText(QRectF(13, 1, 19, 11), Qt::AlignCenter, QStringLiteral("Sel+"));
        return image;
    }
    const auto info = shapeInfo(id);
    if (!info) return {};
    drawElement(p, *info);
    if (info->refused) drawNoEntry(p);
    drawLabel(p, info->label, info->colour);
    drawPencil(p);
    drawArrow(p);
    return image;
}

// These points repeat the tips used in the drawing: the tipX given to drawHand with its fixed y of
// 10, and the first point of the arrow.
QPoint PointerHotSpot(int id)
{
    if (id == Pointer::Hand) return {12, 10};
    if (id == Pointer::HandSelect) return {6, 10};
    return {3, 4};
}

QCursor PointerCursors::cursor(int id)
{
    // This test also guards the array index below, so slot 0 stays empty.
    if (id <= 0 || id >= Pointer::Count) return QCursor(Qt::ArrowCursor);
    auto& slot = cursors_[static_cast<std::size_t>(id)];
    // An empty slot means not made yet. A shape without a picture stores the arrow cursor, so it
    // is not tried again on the next call.
    if (!slot) {
        const QImage picture = PointerPicture(id);
        const QPoint hot = PointerHotSpot(id);
        slot = picture.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(QPixmap::fromImage(picture), hot.x(), hot.y());
    }
    return *slot;
}

} // namespace selvan

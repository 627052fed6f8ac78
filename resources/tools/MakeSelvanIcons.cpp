// Draws Selvan's toolbar and element-palette pictures and its application icon, and
// writes them as PNG files: "<number>.png" (20 x 20, or 40 x 20 for the contact-and-coil
// tools) and "<number>@2x.png" at twice the size, plus "selvan.png" and its smaller
// sizes. Run by scripts/make-icons.sh; the PNG files are kept in resources/selvan/bitmaps.
#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

namespace {

// Every picture is a function that draws with a QPainter on a grid 20 units high, 20 or 40 wide,
// without knowing how many pixels a unit becomes. main pairs each file number with such a function
// and hands it to writePicture, which makes the image, scales the painter, runs the function and
// saves the result. The painter's pen, brush and font are shared state: helpers leave theirs set,
// so a function sets its own before it draws the next shape. Later shapes cover earlier ones, so
// the order of the calls is part of each picture. Text needs the QGuiApplication that main creates
// first.
const QColor Ink(0x24, 0x2c, 0x36);
const QColor Paper(0xff, 0xff, 0xff);
const QColor PaperShade(0xdf, 0xe6, 0xee);
const QColor Blue(0x2f, 0x6f, 0xb5);
const QColor BlueLight(0x8d, 0xb9, 0xe8);
const QColor Green(0x2e, 0x9e, 0x44);
const QColor GreenDark(0x1d, 0x6b, 0x2d);
const QColor Red(0xd2, 0x38, 0x2f);
const QColor Orange(0xe0, 0x7b, 0x1a);
const QColor Yellow(0xf4, 0xc4, 0x30);
const QColor YellowLight(0xfc, 0xe8, 0x8a);
const QColor LcdGreen(0xa6, 0xd6, 0x8c);
const QColor LcdInk(0x1e, 0x3d, 0x1c);
const QColor Body(0xd5, 0xdb, 0xe2);
const QColor BodyEdge(0x5b, 0x66, 0x72);
// The same value as Ink under a second name. Changing it recolours contactSymbol, coilSymbol and
// the line, link and insert pictures, but not pictureLadderView, which draws its wires in Ink.
const QColor Wire(0x24, 0x2c, 0x36);

// The square cap lengthens a line by half its width at both ends: a 1.4 wide line from 0.5 to 7
// covers -0.2 to 7.7. Coordinates in the pictures count on this to close small gaps between
// strokes. The miter join keeps the corners of outlines sharp.
QPen pen(const QColor& c, double w = 1.0)
{
    QPen p(c, w);
    p.setJoinStyle(Qt::MiterJoin);
    p.setCapStyle(Qt::SquareCap);
    return p;
}

// Centres the text in the box. The size is in grid units, since the painter is already scaled: 9
// gives 9 pixels at scale 1 and 18 at scale 2. A fraction is cut off by the cast. The painter's
// pen and font stay changed afterwards, so a caller sets its pen again before drawing lines.
void letter(QPainter& p, const QRectF& box, const QString& text, const QColor& color, double size)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(static_cast<int>(size));
    p.setFont(f);
    p.setPen(color);
    p.drawText(box, Qt::AlignCenter, text);
}

// ---- ladder symbols --------------------------------------------------------------------

// A contact in a 20 x 20 cell at x0: wire, two bars, wire; the operand letter above.
void contactSymbol(QPainter& p, double x0, const QString& operand)
{
    // The box ends at y = 9.5, just where the bars begin once their square caps are counted (10.5
    // less half of 2.0), so letter and bars share the height without overlapping.
    letter(p, QRectF(x0, -0.5, 20, 10), operand, Blue, 9);
    // The wires run into the bars: the left one reaches 7.7 with its cap and the bar at 7.5 covers
    // 6.5 to 8.5. At the outer ends they pass the cell edge by 0.2, so symbols placed side by side
    // join without a gap.
    p.setPen(pen(Wire, 1.4));
    p.drawLine(QPointF(x0 + 0.5, 14.5), QPointF(x0 + 7, 14.5));
    p.drawLine(QPointF(x0 + 13, 14.5), QPointF(x0 + 19.5, 14.5));
    p.setPen(pen(Wire, 2.0));
    p.drawLine(QPointF(x0 + 7.5, 10.5), QPointF(x0 + 7.5, 18.5));
    p.drawLine(QPointF(x0 + 12.5, 10.5), QPointF(x0 + 12.5, 18.5));
}

// A coil in a 20 x 20 cell at x0: wire, "( )", wire; the operand letter above.
void coilSymbol(QPainter& p, double x0, const QString& operand)
{
    letter(p, QRectF(x0, -0.5, 20, 10), operand, Orange, 9);
    p.setPen(pen(Wire, 1.4));
    p.drawLine(QPointF(x0 + 0.5, 14.5), QPointF(x0 + 5.5, 14.5));
    p.drawLine(QPointF(x0 + 14.5, 14.5), QPointF(x0 + 19.5, 14.5));
    p.setPen(pen(Wire, 1.8));
    p.setBrush(Qt::NoBrush);
    // drawArc takes sixteenths of a degree, counter-clockwise from three o'clock. This arc runs
    // from 100 to 260 degrees, the left bracket; the next runs from -80 to 80, the right one. The
    // outer edges lie at 5.5 and 14.5, where the wires end.
    p.drawArc(QRectF(x0 + 5.5, 10, 6, 9), 100 * 16, 160 * 16);
    p.drawArc(QRectF(x0 + 8.5, 10, 6, 9), -80 * 16, 160 * 16);
}

void contactAndCoil(QPainter& p, const QString& operand)
{
    // Both symbols carry the same operand letter. The coil's cell starts at 20, so the picture
    // needs a canvas 40 units wide; the pale divider goes on last, over the point where the two
    // wires meet.
    contactSymbol(p, 0, operand);
    coilSymbol(p, 20, operand);
    p.setPen(pen(QColor(0xb8, 0xc2, 0xcc), 1.0));
    p.drawLine(QPointF(20, 2), QPointF(20, 18));
}

// ---- shared shapes ---------------------------------------------------------------------

void page(QPainter& p, const QRectF& r, bool lines)
{
    // Side of the folded corner at the top right. The outline cuts the corner off diagonally, and
    // the small triangle drawn after it fills in the turned-down paper.
    const double fold = 4;
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(pen(Ink, 1));
    p.setBrush(Paper);
    p.drawPath(path);
    // This path stays open on purpose of shape: filling closes it by itself, while the pen draws
    // just the two fold edges. The diagonal is already there from the page outline.
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(PaperShade);
    p.drawPath(corner);
    if (lines) {
        p.setPen(pen(BlueLight, 1));
        // The first line lies 6 units down, below the fold, and the last stays more than 2 above
        // the bottom edge. For the page in picturePreview, 1.5 to 17.5, that gives lines at 7.5,
        // 10.5 and 13.5.
        for (double y = r.top() + 6; y < r.bottom() - 2; y += 3)
            p.drawLine(QPointF(r.left() + 2.5, y), QPointF(r.right() - 2.5, y));
    }
}

// The base for the monitor, simulation and end-monitor pictures, which draw their own sign on top.
// The bright area spans x 3 to 17 and y 4 to 13; a sign has to stay inside it to look as if it
// were on the screen.
void pcScreen(QPainter& p)
{
    p.setPen(pen(Ink, 1));
    p.setBrush(QColor(0x3a, 0x44, 0x50));
    p.drawRoundedRect(QRectF(1.5, 2.5, 17, 12), 1.5, 1.5);
    p.setBrush(QColor(0xe9, 0xf2, 0xfb));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(3, 4, 14, 9));
    p.setPen(pen(Ink, 1));
    p.setBrush(Body);
    p.drawRect(QRectF(8.5, 14.5, 3, 2));
    p.drawRect(QRectF(5.5, 16.5, 9, 2));
}

// The point c is a reference inside the triangle, not the middle of its box: the shape reaches
// 0.45 of the size to the left and 0.6 to the right. For pictureRun, c = (9, 10) and size 15 give
// x from 2.25 to 18 and y from 1.75 to 18.25.
void playTriangle(QPainter& p, const QPointF& c, double size, const QColor& fill)
{
    QPolygonF tri;
    tri << QPointF(c.x() - size * 0.45, c.y() - size * 0.55) << QPointF(c.x() + size * 0.6, c.y())
        << QPointF(c.x() - size * 0.45, c.y() + size * 0.55);
    p.setPen(pen(fill.darker(140), 1));
    p.setBrush(fill);
    p.drawPolygon(tri);
}

// A small relay module: grey body, green LCD, two keys.
void relayModule(QPainter& p, const QRectF& r)
{
    p.setPen(pen(BodyEdge, 1));
    p.setBrush(Body);
    p.drawRoundedRect(r, 1.2, 1.2);
    p.setPen(pen(LcdInk, 0.8));
    p.setBrush(LcdGreen);
    // The LCD takes 42 % of the height, and the keys sit at 72 %. For the 13 x 9 module at y = 1.5
    // the LCD ends at 6.78 and the keys are centred at 7.98. Their radius of 1.1 does not scale
    // with the rectangle, so a much flatter module would push them into the LCD.
    const QRectF lcd(r.left() + 1.5, r.top() + 1.5, r.width() - 3, r.height() * 0.42);
    p.drawRect(lcd);
    p.setPen(Qt::NoPen);
    p.setBrush(BodyEdge);
    const double ky = r.top() + r.height() * 0.72;
    p.drawEllipse(QPointF(r.left() + r.width() * 0.32, ky), 1.1, 1.1);
    p.drawEllipse(QPointF(r.left() + r.width() * 0.68, ky), 1.1, 1.1);
}

// Works for any direction by way of the unit vector u along the arrow and n at right angles to it.
// The two points must differ, because their distance is a divisor.
void arrow(QPainter& p, QPointF from, QPointF to, const QColor& color)
{
    p.setPen(pen(color, 2.4));
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    // The shaft stops 3 units short of the tip. With its cap of 1.2 it ends 1.8 before the tip,
    // where the head is still 1.47 wide to each side, so the shaft's corners stay hidden within
    // the head.
    p.drawLine(from, to - u * 3.0);
    QPolygonF head;
    // For the arrow in pictureReadFromRelay, from (10, 10.5) to (10, 19.5), u is (0, 1) and n is
    // (-1, 0): the base of the head lies at y = 14, from x = 5.5 to 14.5.
    head << to << to - u * 5.5 + n * 4.5 << to - u * 5.5 - n * 4.5;
    p.setPen(pen(color, 1.0));
    p.setBrush(color);
    p.drawPolygon(head);
}

// ---- toolbar pictures ------------------------------------------------------------------

void pictureNew(QPainter& p)
{
    page(p, QRectF(3.5, 1.5, 12, 16), false);
    // The plus sign overlaps the page's lower right corner, so it comes after the page. With its
    // caps it reaches 19.6, just inside the canvas.
    p.setPen(pen(Green, 2.2));
    p.drawLine(QPointF(15, 11.5), QPointF(15, 18.5));
    p.drawLine(QPointF(11.5, 15), QPointF(18.5, 15));
}

void pictureOpen(QPainter& p)
{
    p.setPen(pen(QColor(0x9a, 0x6b, 0x10), 1));
    p.setBrush(QColor(0xe0, 0xa8, 0x2c));
    QPainterPath back;
    back.moveTo(1.5, 4.5);
    back.lineTo(7.5, 4.5);
    back.lineTo(9, 6.5);
    back.lineTo(16.5, 6.5);
    back.lineTo(16.5, 16.5);
    back.lineTo(1.5, 16.5);
    back.closeSubpath();
    p.drawPath(back);
    // The sheet goes between the folder's back and its front flap. It reaches down to 11.5, but
    // the flap drawn next covers it from 9.5 on, so it seems to stick out of the folder.
    p.setBrush(Paper);
    p.drawRect(QRectF(4.5, 3.5, 9, 8));
    p.setBrush(Yellow);
    QPolygonF flap;
    flap << QPointF(4.5, 9.5) << QPointF(19.5, 9.5) << QPointF(16.5, 16.5) << QPointF(1.5, 16.5);
    p.drawPolygon(flap);
}

void pictureSave(QPainter& p)
{
    p.setPen(pen(QColor(0x1b, 0x3f, 0x6b), 1));
    p.setBrush(Blue);
    QPainterPath disk;
    disk.moveTo(2.5, 2.5);
    disk.lineTo(15.5, 2.5);
    disk.lineTo(17.5, 4.5);
    disk.lineTo(17.5, 17.5);
    disk.lineTo(2.5, 17.5);
    disk.closeSubpath();
    p.drawPath(disk);
    p.setBrush(Paper);
    p.drawRect(QRectF(5.5, 2.5, 9, 6));
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    p.drawRect(QRectF(11, 3.5, 2, 4));
    // A dark rectangle with a lighter one laid over it makes the label's frame: 1 unit wide at the
    // sides and top, half a unit at the bottom.
    p.setBrush(QColor(0x1b, 0x3f, 0x6b));
    p.drawRect(QRectF(5, 11, 10, 6));
    p.setBrush(PaperShade);
    p.drawRect(QRectF(6, 12, 8, 4.5));
}

void picturePrint(QPainter& p)
{
    p.setPen(pen(Ink, 1));
    p.setBrush(Paper);
    p.drawRect(QRectF(5.5, 1.5, 9, 6));
    p.setBrush(Body);
    p.drawRoundedRect(QRectF(1.5, 6.5, 17, 8), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Green);
    p.drawEllipse(QPointF(15.5, 9), 1, 1);
    // This sheet comes after the printer's body and lies over it, as paper coming out. The upper
    // sheet was drawn before the body, which hides its lower end.
    p.setPen(pen(Ink, 1));
    p.setBrush(Paper);
    p.drawRect(QRectF(5.5, 11.5, 9, 7));
    p.setPen(pen(BlueLight, 1));
    p.drawLine(QPointF(7, 14), QPointF(13, 14));
    p.drawLine(QPointF(7, 16.5), QPointF(12, 16.5));
}

void picturePreview(QPainter& p)
{
    page(p, QRectF(1.5, 1.5, 12, 16), true);
    p.setPen(pen(Ink, 1.6));
    // The glass is partly transparent (alpha 200 of 255), so the page's lines show through it
    // faintly.
    p.setBrush(QColor(0xdd, 0xee, 0xff, 200));
    p.drawEllipse(QPointF(12, 11), 4, 4);
    p.setPen(pen(Ink, 2.6));
    p.drawLine(QPointF(15, 14), QPointF(18.5, 17.5));
}

void picturePanelView(QPainter& p)
{
    p.setPen(pen(BodyEdge, 1));
    p.setBrush(Body);
    p.drawRoundedRect(QRectF(1.5, 1.5, 17, 17), 2, 2);
    p.setPen(pen(LcdInk, 1));
    p.setBrush(LcdGreen);
    p.drawRect(QRectF(3.5, 3.5, 13, 7));
    p.setPen(Qt::NoPen);
    p.setBrush(LcdInk);
    for (int i = 0; i < 4; ++i) p.drawRect(QRectF(5 + i * 3, 5, 2, 1.5));
    for (int i = 0; i < 3; ++i) p.drawRect(QRectF(5 + i * 3, 7.5, 2, 1.5));
    p.setBrush(BodyEdge);
    // The last key starts at 14 and ends at 16.5, level with the right edge of the LCD above.
    for (int i = 0; i < 4; ++i) p.drawRoundedRect(QRectF(3.5 + i * 3.5, 13, 2.5, 3), 0.6, 0.6);
}

void pictureLadderView(QPainter& p)
{
    p.setPen(pen(Ink, 1.6));
    p.drawLine(QPointF(1.5, 1.5), QPointF(1.5, 18.5));
    p.drawLine(QPointF(18.5, 1.5), QPointF(18.5, 18.5));
    // One rung for each height: wire, contact, wire, coil, wire. The pen is set anew for every
    // part, as the second pass would otherwise start with the coil's orange.
    for (double y : {5.5, 14.5}) {
        p.setPen(pen(Ink, 1));
        p.drawLine(QPointF(1.5, y), QPointF(5.5, y));
        p.drawLine(QPointF(8.5, y), QPointF(11.5, y));
        p.drawLine(QPointF(16, y), QPointF(18.5, y));
        p.setPen(pen(Blue, 1.5));
        p.drawLine(QPointF(5.5, y - 3), QPointF(5.5, y + 3));
        p.drawLine(QPointF(8.5, y - 3), QPointF(8.5, y + 3));
        p.setPen(pen(Orange, 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(11.5, y - 3, 3.5, 6), 100 * 16, 160 * 16);
        p.drawArc(QRectF(12.5, y - 3, 3.5, 6), -80 * 16, 160 * 16);
    }
}

void pictureTextScreens(QPainter& p)
{
    p.setPen(pen(BodyEdge, 1));
    p.setBrush(Body);
    p.drawRoundedRect(QRectF(0.5, 2.5, 19, 15), 2, 2);
    p.setPen(pen(LcdInk, 1));
    p.setBrush(LcdGreen);
    p.drawRect(QRectF(2.5, 4.5, 15, 11));
    // A fixed-width font, set here because letter() centres its text and uses a proportional one;
    // left-aligned, the characters of the two rows stand in columns as on a text display.
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setBold(true);
    f.setPixelSize(5);
    p.setFont(f);
    p.setPen(LcdInk);
    p.drawText(QRectF(3, 4.5, 14, 5.5), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ABC"));
    p.drawText(QRectF(3, 9.5, 14, 5.5), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("=12"));
}

void pictureSymbols(QPainter& p)
{
    QPainterPath tag;
    tag.moveTo(1.5, 6.5);
    tag.lineTo(6.5, 2.5);
    tag.lineTo(18.5, 2.5);
    tag.lineTo(18.5, 10.5);
    tag.lineTo(6.5, 10.5);
    tag.closeSubpath();
    p.setPen(pen(QColor(0x9a, 0x6b, 0x10), 1));
    p.setBrush(YellowLight);
    p.drawPath(tag);
    p.setBrush(Paper);
    p.drawEllipse(QPointF(5, 6.5), 1.2, 1.2);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(7);
    p.setFont(f);
    p.setPen(Blue);
    p.drawText(QRectF(7, 2.5, 11.5, 8), Qt::AlignCenter, QStringLiteral("I1"));
    p.setPen(pen(Ink, 1.2));
    p.drawLine(QPointF(3.5, 13.5), QPointF(16.5, 13.5));
    p.drawLine(QPointF(3.5, 16.5), QPointF(12.5, 16.5));
}

void pictureMonitor(QPainter& p)
{
    pcScreen(p);
    p.setPen(pen(GreenDark, 1.3));
    QPolygonF wave;
    // A square wave between y = 11 and y = 6, within the bright area of pcScreen. drawPolyline
    // neither closes nor fills it, so the brush left over from the stand does no harm.
    wave << QPointF(3.5, 11) << QPointF(6, 11) << QPointF(6, 6) << QPointF(10, 6) << QPointF(10, 11)
         << QPointF(13, 11) << QPointF(13, 6) << QPointF(16.5, 6);
    p.drawPolyline(wave);
}

void pictureSimulation(QPainter& p)
{
    pcScreen(p);
    playTriangle(p, QPointF(9.5, 8.5), 6.5, Green);
}

void pictureRun(QPainter& p) { playTriangle(p, QPointF(9, 10), 15, Green); }

void pictureStop(QPainter& p)
{
    p.setPen(pen(Red.darker(140), 1));
    p.setBrush(Red);
    p.drawRoundedRect(QRectF(3.5, 3.5, 13, 13), 1.5, 1.5);
}

void pictureEndMonitor(QPainter& p)
{
    pcScreen(p);
    p.setPen(pen(Red.darker(140), 1));
    p.setBrush(Red);
    p.drawRect(QRectF(6.5, 5.5, 7, 6));
}

// Read: the program comes out of the relay (blue arrow down); write: it goes in (orange
// arrow up).
void pictureReadFromRelay(QPainter& p)
{
    relayModule(p, QRectF(3.5, 1.5, 13, 9));
    // The arrow starts at 10.5, the module's lower edge. pictureWriteToRelay swaps the two points,
    // so there the tip touches that edge.
    arrow(p, QPointF(10, 10.5), QPointF(10, 19.5), Blue);
}

void pictureWriteToRelay(QPainter& p)
{
    relayModule(p, QRectF(3.5, 1.5, 13, 9));
    arrow(p, QPointF(10, 19.5), QPointF(10, 10.5), Orange);
}

void pictureHelp(QPainter& p)
{
    p.setPen(pen(Blue.darker(130), 1));
    p.setBrush(Blue);
    p.drawEllipse(QPointF(10, 10), 8.5, 8.5);
    letter(p, QRectF(1, 1.5, 18, 17), QStringLiteral("?"), Paper, 13);
}

// ---- palette pictures ------------------------------------------------------------------

void pictureHorizontalLine(QPainter& p)
{
    p.setPen(pen(Wire, 2.2));
    p.drawLine(QPointF(1.5, 10), QPointF(18.5, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    p.drawEllipse(QPointF(2.5, 10), 1.8, 1.8);
    p.drawEllipse(QPointF(17.5, 10), 1.8, 1.8);
}

void pictureVerticalLink(QPainter& p)
{
    p.setPen(pen(Wire, 1.4));
    p.drawLine(QPointF(1.5, 4.5), QPointF(18.5, 4.5));
    p.drawLine(QPointF(1.5, 15.5), QPointF(18.5, 15.5));
    p.setPen(pen(Blue, 2.4));
    p.drawLine(QPointF(10, 4.5), QPointF(10, 15.5));
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    p.drawEllipse(QPointF(10, 4.5), 2, 2);
    p.drawEllipse(QPointF(10, 15.5), 2, 2);
}

void pictureDelete(QPainter& p)
{
    p.setPen(pen(Red, 3.0));
    p.drawLine(QPointF(4.5, 4.5), QPointF(15.5, 15.5));
    p.drawLine(QPointF(15.5, 4.5), QPointF(4.5, 15.5));
}

void pictureInsertLine(QPainter& p)
{
    p.setPen(pen(QColor(0x8a, 0x96, 0xa3), 1.2));
    p.drawLine(QPointF(1.5, 3.5), QPointF(18.5, 3.5));
    p.drawLine(QPointF(1.5, 16.5), QPointF(18.5, 16.5));
    p.setPen(pen(Wire, 1.6));
    p.drawLine(QPointF(1.5, 10), QPointF(11, 10));
    p.setPen(pen(Green, 2.2));
    p.drawLine(QPointF(15, 6.5), QPointF(15, 13.5));
    p.drawLine(QPointF(11.5, 10), QPointF(18.5, 10));
}

void pictureCommentRow(QPainter& p)
{
    p.setPen(pen(QColor(0x9a, 0x6b, 0x10), 1));
    p.setBrush(YellowLight);
    // A note with a pointer: the outline leaves the lower edge at x = 8.5, runs down to (4.5,
    // 17.5) and returns straight up to the edge.
    QPainterPath note;
    note.moveTo(1.5, 3.5);
    note.lineTo(18.5, 3.5);
    note.lineTo(18.5, 13.5);
    note.lineTo(8.5, 13.5);
    note.lineTo(4.5, 17.5);
    note.lineTo(4.5, 13.5);
    note.lineTo(1.5, 13.5);
    note.closeSubpath();
    p.drawPath(note);
    p.setPen(pen(Ink, 1));
    p.drawLine(QPointF(4, 6.5), QPointF(16, 6.5));
    p.drawLine(QPointF(4, 9.5), QPointF(13, 9.5));
}

// ---- application icon ------------------------------------------------------------------

void pictureApplication(QPainter& p)
{
    // A relay module on a 20 x 20 grid: body, LCD showing a rung, four keys.
    p.setPen(pen(BodyEdge, 0.8));
    p.setBrush(Body);
    p.drawRoundedRect(QRectF(1, 1.5, 18, 17), 2.2, 2.2);
    p.setPen(pen(LcdInk, 0.6));
    p.setBrush(LcdGreen);
    p.drawRect(QRectF(3, 3.5, 14, 8));
    // This pen serves the whole rung, from x = 4 to 16 inside the LCD: wire, the contact's bars at
    // 7 and 8.6, wire, the coil's brackets from 11.5 to 15, and the closing wire.
    p.setPen(pen(LcdInk, 0.8));
    p.drawLine(QPointF(4, 7.5), QPointF(7, 7.5));
    p.drawLine(QPointF(7, 5.5), QPointF(7, 9.5));
    p.drawLine(QPointF(8.6, 5.5), QPointF(8.6, 9.5));
    p.drawLine(QPointF(8.6, 7.5), QPointF(11.5, 7.5));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(11.5, 5.5, 2.2, 4), 100 * 16, 160 * 16);
    p.drawArc(QRectF(12.8, 5.5, 2.2, 4), -80 * 16, 160 * 16);
    p.drawLine(QPointF(15, 7.5), QPointF(16, 7.5));
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    for (int i = 0; i < 4; ++i) p.drawRoundedRect(QRectF(3.5 + i * 3.5, 13.5, 2.4, 2.6), 0.5, 0.5);
}

using Drawer = std::function<void(QPainter&)>;

// Width and height are in grid units, and the image gets them times the scale: a 40 x 20 picture
// at scale 2 becomes 80 x 40 pixels. A failed save is reported on stderr and returned as false, so
// that the caller can go on with the other pictures.
bool writePicture(const QString& dir, const QString& name, int width, int height, int scale, const Drawer& draw)
{
    QImage image(width * scale, height * scale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without this the places no shape covers would show
    // garbage instead of being transparent.
    image.fill(Qt::transparent);
    {
        // The painter lives in a block of its own so that it has finished with the image before
        // the image is saved.
        QPainter p(&image);
        // With antialiasing, a one-unit pen centred on a half coordinate such as 1.5 covers 1 to
        // 2, exactly one pixel at scale 1. That is why so many outlines use .5 values: on whole
        // numbers they would blur over two pixels.
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(scale, scale);
        draw(p);
    }
    // "@2x" before the extension is the name under which Qt looks for the high-resolution variant
    // of a picture; scale 1 gets no suffix.
    const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
    const QString file = dir + QLatin1Char('/') + name + suffix + QStringLiteral(".png");
    if (!image.save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    // Must be set before the application object is made, since that is when Qt picks its platform
    // plugin. Offscreen lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after the application object is made, which takes the options Qt knows out of argc,
    // so only the tool's own arguments are counted here.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    // Creates missing parent folders too and accepts a folder that exists. If it cannot be made,
    // the saves below fail and report it.
    QDir().mkpath(dir);

    // The key becomes the file name. A number must not occur twice: within one map the later entry
    // is dropped silently, and a number also in the wide map has its file overwritten by the wide
    // picture.
    const std::map<int, Drawer> narrow = {
        {1, pictureNew},         {2, pictureOpen},        {3, pictureSave},        {4, picturePrint},
        {5, picturePreview},     {6, picturePanelView},   {7, pictureLadderView},  {8, pictureTextScreens},
        {9, pictureSymbols},     {10, pictureMonitor},    {11, pictureSimulation}, {12, pictureRun},
        {13, pictureStop},       {293, pictureEndMonitor}, {14, pictureReadFromRelay},
        {15, pictureWriteToRelay}, {16, pictureHelp},
        {17, [](QPainter& p) { contactSymbol(p, 0, QStringLiteral("I")); }},
        {308, [](QPainter& p) { contactSymbol(p, 0, QStringLiteral("X")); }},
        {24, [](QPainter& p) { contactSymbol(p, 0, QStringLiteral("D")); }},
        {25, [](QPainter& p) { coilSymbol(p, 0, QStringLiteral("H")); }},
        {310, [](QPainter& p) { coilSymbol(p, 0, QStringLiteral("P")); }},
        {311, [](QPainter& p) { coilSymbol(p, 0, QStringLiteral("L")); }},
        {26, pictureHorizontalLine}, {27, pictureVerticalLink}, {28, pictureDelete},
        {29, pictureInsertLine},     {290, pictureCommentRow},
    };
    const std::map<int, QString> wide = {
        {18, QStringLiteral("Q")}, {309, QStringLiteral("Y")}, {19, QStringLiteral("M")}, {20, QStringLiteral("T")},
        {21, QStringLiteral("C")}, {22, QStringLiteral("R")},  {23, QStringLiteral("G")},
    };

    // In the lines below the call stands before "&& ok", so every picture is still attempted after
    // one has failed; the other way round, the first failure would skip all the rest.
    bool ok = true;
    for (int scale : {1, 2}) {
        for (const auto& [number, draw] : narrow)
            ok = writePicture(dir, QString::number(number), 20, 20, scale, draw) && ok;
        for (const auto& [number, operand] : wide)
            ok = writePicture(dir, QString::number(number), 40, 20, scale,
                              [&operand](QPainter& p) { contactAndCoil(p, operand); }) && ok;
    }
    // Here the size itself is the canvas and the scale is 1, so the names get no suffix:
    // "selvan-16.png" to "selvan-256.png".
    for (int size : {16, 32, 48, 64, 128, 256}) {
        ok = writePicture(dir, QStringLiteral("selvan-%1").arg(size), size, size, 1, [size](QPainter& p) {
            // Fits the 20-unit drawing to the canvas: 0.8 for 16 pixels, 12.8 for 256. The divisor
            // has to be a floating-point number; whole-number division would give 0 for 16.
            p.scale(size / 20.0, size / 20.0);
            pictureApplication(p);
        }) && ok;
    }
    // Status 1 means at least one file could not be written; 2, above, is kept for a wrong call.
    return ok ? 0 : 1;
}

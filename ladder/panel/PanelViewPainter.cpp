/*
 * Draws the emulated relay's front from a prepared PanelPaintModel, which supplies the places,
 * labels and states. The painting runs from back to front: body, expansion modules, analog boxes,
 * lamps and switches, keys and knobs, and last the LCD, so later parts cover earlier ones. Steps
 * that turn antialiasing on turn it off again at their end, and the analog step counts on that.
 * The LCD is put together from ready-made pictures taken from glyphs_, which is given the ink and
 * paper colours once, at construction.
 */
#include "ladder/panel/PanelViewPainter.h"

#include "ladder/editor/EditorPens.h"

#include <QPainterPath>
#include <QPolygon>

#include <vector>

namespace selvan {

namespace {

const QColor BodyColour(0xde, 0xdb, 0xd2);
const QColor BodyEdge(0x86, 0x83, 0x7a);
const QColor FaceColour(0x3b, 0x46, 0x52);
const QColor StripColour(0xc9, 0xc5, 0xb8);
const QColor LcdPaper(0xc4, 0xd8, 0x8c);
const QColor LcdInk(0x1b, 0x29, 0x12);
const QColor KeyColour(0xee, 0xee, 0xea);
const QColor KeyPressed(0x9c, 0xa6, 0xb0);
const QColor LabelColour(0x30, 0x30, 0x30);

QRect ToQt(const PanelRect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

QPolygon ToQt(const std::vector<PanelPoint>& points)
{
    QPolygon poly;
    for (const PanelPoint& pt : points) poly << QPoint(pt.x, pt.y);
    return poly;
}

// A small triangle pointing along (dx, dy) around a centre.
QPolygonF Arrow(QPointF c, int dx, int dy)
{
    // The tip lies 5 from the centre and the base 3 behind it. As y grows downwards, (0, -1) puts
    // the tip at y - 5 and the base at y + 3, pointing up.
    const double s = 5.0;
    if (dx != 0) return QPolygonF({c + QPointF(dx * s, 0), c + QPointF(-dx * s * 0.6, -s), c + QPointF(-dx * s * 0.6, s)});
    return QPolygonF({c + QPointF(0, dy * s), c + QPointF(-s, -dy * s * 0.6), c + QPointF(s, -dy * s * 0.6)});
}

} // namespace

PanelViewPainter::PanelViewPainter() : valueFont_(EditorViewFont()), labelFont_(EditorViewFont()), glyphs_(LcdInk, LcdPaper)
{
    // Sized in pixels, not points, because the labels go into boxes of fixed pixel height, such as
    // 12.
    labelFont_.setPixelSize(10);
    labelFont_.setBold(true);
}

// save and restore keep the steps' pens, brushes and fonts from reaching the caller. The order
// matters: front fills the whole body and would wipe out anything drawn inside it earlier.
void PanelViewPainter::paint(QPainter& p, const PanelPaintModel& m) const
{
    p.save();
    front(p, m);
    modules(p, m);
    analog(p, m);
    lamps(p, m);
    keys(p, m);
    lcd(p, m);
    p.restore();
}

void PanelViewPainter::front(QPainter& p, const PanelPaintModel& m) const
{
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRect body = ToQt(m.front.rect);
    p.setPen(QPen(BodyEdge, 1.5));
    p.setBrush(BodyColour);
    p.drawRoundedRect(QRectF(body).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);

    if (m.front.simulation) {
        // The terminal strip of the inputs and the output strip.
        p.setPen(Qt::NoPen);
        p.setBrush(StripColour);
        p.drawRoundedRect(QRect(body.x() + 8, body.y() + 4, body.width() - 16, 50), 4, 4);
        p.drawRoundedRect(QRect(body.x() + 8, body.y() + 334, body.width() - 16, 42), 4, 4);
    } else {
        // Screw terminals of the supply and the inputs above, of the outputs below.
        for (int row : {body.y() + 14, body.bottom() - 30}) {
            p.setPen(Qt::NoPen);
            p.setBrush(StripColour);
            // The strip runs from row - 4 to row + 20, which centres it on the screws at row + 8.
            p.drawRoundedRect(QRect(body.x() + 12, row - 4, body.width() - 24, 24), 3, 3);
            p.setPen(QPen(QColor(0x55, 0x55, 0x50), 1));
            for (int x = body.x() + 24; x + 8 < body.right() - 12; x += 21) {
                p.setBrush(QColor(0xb0, 0xb0, 0xa8));
                p.drawEllipse(QPointF(x, row + 8), 6.5, 6.5);
                p.drawLine(QPointF(x - 4, row + 8), QPointF(x + 4, row + 8));
            }
        }
    }

    // The dark face around the LCD and the keys.
    const QRect lcd = ToQt(m.lcd);
    // The first and fourth entries stand for the extent of the whole key pad, so m.keys needs at
    // least four entries, with opposite corners in these two places.
    const QRect keys = ToQt(m.keys.front().picture).united(ToQt(m.keys[3].picture));
    // The 22 pixels added above make room for the face label, which takes 3 to 17 from the top.
    const QRect face = lcd.united(keys).adjusted(-12, -22, 10, 14);
    p.setPen(QPen(QColor(0x22, 0x28, 0x30), 1));
    p.setBrush(FaceColour);
    p.drawRoundedRect(face, 6, 6);
    p.setFont(labelFont_);
    p.setPen(QColor(0xd8, 0xdc, 0xe0));
    p.drawText(QRect(face.x() + 10, face.y() + 3, 120, 14), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("KDV %1").arg(m.front.face));
    p.setRenderHint(QPainter::Antialiasing, false);
}

void PanelViewPainter::modules(QPainter& p, const PanelPaintModel& m) const
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setFont(labelFont_);
    const auto module = [&](const PanelRect& r, const QString& title) {
        p.setPen(QPen(BodyEdge, 1.2));
        p.setBrush(BodyColour);
        p.drawRoundedRect(QRectF(ToQt(r)).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        p.setPen(LabelColour);
        p.drawText(QRect(r.left, r.bottom + 1, r.width(), 12), Qt::AlignCenter, title);
    };
    // A module covers four points, and the last one is written in hex: k = 2 gives X9-XC, since 4
    // * 2 + 4 = 12 is C.
    for (std::size_t k = 0; k < m.inputModules.size(); ++k)
        module(m.inputModules[k], QStringLiteral("X%1-X%2").arg(4 * k + 1).arg(QString::number(4 * k + 4, 16).toUpper()));
    for (std::size_t k = 0; k < m.outputModules.size(); ++k)
        module(m.outputModules[k], QStringLiteral("Y%1-Y%2").arg(4 * k + 1).arg(QString::number(4 * k + 4, 16).toUpper()));
    p.setRenderHint(QPainter::Antialiasing, false);
}

void PanelViewPainter::lamps(QPainter& p, const PanelPaintModel& m) const
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setFont(labelFont_);
    for (const PanelLampPaint& led : m.leds) {
        const QRectF r = QRectF(ToQt(led.rect)).adjusted(1.5, 1.5, -1.5, -1.5);
        p.setPen(QPen(QColor(0x30, 0x10, 0x10), 1));
        // The glow starts 2 pixels up and left of the lamp's centre, which gives a highlight; past
        // its radius the outer colour continues.
        QRadialGradient glow(r.center() - QPointF(2, 2), r.width() / 2);
        glow.setColorAt(0, led.on ? QColor(0xff, 0xb0, 0xa0) : QColor(0x8a, 0x3a, 0x3a));
        glow.setColorAt(1, led.on ? QColor(0xe0, 0x18, 0x10) : QColor(0x4a, 0x12, 0x12));
        p.setBrush(glow);
        p.drawEllipse(r);
        p.setPen(LabelColour);
        p.drawText(QRect(led.rect.left - 6, led.rect.top - 13, led.rect.width() + 12, 12), Qt::AlignCenter,
                   QString::fromStdString(led.label));
    }
    for (const PanelLampPaint& sw : m.switches) {
        const QRect r = ToQt(sw.rect);
        p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
        p.setBrush(QColor(0x50, 0x50, 0x50));
        p.drawRoundedRect(QRectF(r).adjusted(2.5, 0.5, -2.5, -0.5), 3, 3);
        // The lever takes the upper half when on and the lower half when off. In a switch 20 high
        // it is 9 high and starts at 2 or at 9, so 2 pixels stay free at the outer end.
        const QRectF lever = sw.on ? QRectF(r.x() + 4, r.y() + 2, r.width() - 8, r.height() / 2 - 1)
                                   : QRectF(r.x() + 4, r.y() + r.height() / 2 - 1, r.width() - 8, r.height() / 2 - 1);
        p.setBrush(sw.on ? QColor(0x2e, 0xa0, 0x44) : QColor(0xd0, 0xd0, 0xcc));
        p.drawRoundedRect(lever, 2, 2);
        p.setPen(LabelColour);
        p.drawText(QRect(r.x() - 4, r.y() + r.height() + 1, r.width() + 8, 11), Qt::AlignCenter,
                   QString::fromStdString(sw.label));
    }
    p.setRenderHint(QPainter::Antialiasing, false);
}

void PanelViewPainter::keys(QPainter& p, const PanelPaintModel& m) const
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setFont(labelFont_);
    // The arrows first: where a corner key's box overlaps an arrow's, the corner key
    // takes the pointer, so it is drawn on top.
    std::vector<const PanelKeyPaint*> order;
    // An empty label marks an arrow key. The list points into m.keys, so the model must stay
    // unchanged while it is in use.
    for (const PanelKeyPaint& k : m.keys)
        if (k.label.empty()) order.push_back(&k);
    for (const PanelKeyPaint& k : m.keys)
        if (!k.label.empty()) order.push_back(&k);
    for (const PanelKeyPaint* key : order) {
        const PanelKeyPaint& k = *key;
        p.setPen(QPen(QColor(0x15, 0x18, 0x1c), 1));
        p.setBrush(k.pressed ? KeyPressed : KeyColour);
        const QPolygon outline = ToQt(k.outline);
        p.drawPolygon(outline);
        const QRect box = outline.boundingRect();
        const QPointF c = QRectF(box).center();
        p.setPen(LabelColour);
        if (!k.label.empty()) {
            // The label sits in the key's outer corner, away from the arrows.
            const bool left = k.key == 1 || k.key == 3, top = k.key == 1 || k.key == 2;
            // right() and bottom() name the last pixel inside the box, so starting at right() - 23
            // with a width of 23 leaves one pixel free, matching x() + 1 on the left.
            const QRect corner(left ? box.x() + 1 : box.right() - 23, top ? box.y() + 2 : box.bottom() - 13, 23, 12);
            p.drawText(corner, (left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, QString::fromStdString(k.label));
            continue;
        }
        p.setBrush(LabelColour);
        p.setPen(Qt::NoPen);
        switch (k.key) {
        case 5: p.drawPolygon(Arrow(c, 0, -1)); break;
        case 6: p.drawPolygon(Arrow(c, 0, 1)); break;
        case 7: p.drawPolygon(Arrow(c, -1, 0)); break;
        default: p.drawPolygon(Arrow(c, 1, 0)); break;
        }
    }
    for (const PanelKnobPaint& k : m.knobs) {
        const QRectF r = QRectF(ToQt(k.rect)).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
        p.setBrush(k.pressed ? KeyPressed : KeyColour);
        p.drawRoundedRect(r, 4, 4);
        p.setBrush(LabelColour);
        p.setPen(Qt::NoPen);
        const QPointF c = r.center();
        // The roles are those of PanelViewInput::Knob: 0 moves the digit cursor and gets a dot, 1
        // lowers the value and points down, 2 raises it and points up.
        if (k.role == 0) p.drawEllipse(c, 2.5, 2.5);
        else p.drawPolygon(Arrow(c, 0, k.role == 1 ? 1 : -1));
    }
    p.setRenderHint(QPainter::Antialiasing, false);
}

// Sets no render hint itself: the one-pixel frame and the cursor bar stay sharp because modules
// left antialiasing off.
void PanelViewPainter::analog(QPainter& p, const PanelPaintModel& m) const
{
    for (const PanelAnalogPaint& a : m.analog) {
        // The frame's pen runs along the box's last column and row.
        const QRect box = ToQt(a.box).adjusted(0, 0, -1, -1);
        p.setPen(QPen(BodyEdge, 1));
        p.setBrush(Qt::white);
        p.drawRect(box);
        p.setFont(labelFont_);
        p.setPen(LabelColour);
        p.drawText(QRect(box.x() + 3, box.y(), 24, box.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QString::fromStdString(a.label));
        p.setFont(valueFont_);
        // drawText takes the baseline, so the ascent is added to the top of the text.
        const QFontMetrics metrics(valueFont_);
        p.setPen(Qt::black);
        // Characters are placed 8 pixels apart whatever their width in the font, in step with the
        // 8-pixel cursor bar. A four-character value puts the V at 4 * 8 + 2 = 34 from the start.
        for (std::size_t i = 0; i < a.value.size(); ++i)
            p.drawText(a.text.x + 8 * static_cast<int>(i), a.text.y + metrics.ascent(), QString(QChar(a.value[i])));
        p.drawText(a.text.x + 8 * static_cast<int>(a.value.size()) + 2, a.text.y + metrics.ascent(), QStringLiteral("V"));
        p.fillRect(QRect(a.cursorX, a.text.y + 14, 8, 2), Qt::black);
    }
}

void PanelViewPainter::lcd(QPainter& p, const PanelPaintModel& m) const
{
    const QRect cells = ToQt(m.lcd);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(0x10, 0x10, 0x10), 1));
    p.setBrush(QColor(0x18, 0x1c, 0x20));
    p.drawRoundedRect(QRectF(cells.adjusted(-9, -9, 9, 7)), 4, 4);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The paper reaches 5 pixels past the cells at the left, top and right and 3 at the bottom,
    // which leaves 4 pixels of the dark frame all round.
    p.fillRect(cells.adjusted(-5, -5, 5, 3), LcdPaper);
    for (const LcdCellPaint& c : m.cells) {
        // A wide glyph is fitted into 20 by 16 pixels; the others are drawn at their picture's own
        // size.
        if (c.wide) {
            const QImage& image = glyphs_.picture(c.picture);
            p.drawImage(QRect(c.x, c.y, 20, 16), image);
            continue;
        }
        const QImage& image = glyphs_.picture(c.picture);
        p.drawImage(QPoint(c.x, c.y), image);
    }
    // Bars come after the cells so that they lie on top. The off strip is drawn too, covering its
    // place instead of leaving the cell showing.
    for (const LcdBarPaint& b : m.bars)
        p.drawImage(QPoint(b.x, b.y), glyphs_.picture(b.ink ? lcd::CursorStripOnPicture : lcd::CursorStripOffPicture));
}

} // namespace selvan

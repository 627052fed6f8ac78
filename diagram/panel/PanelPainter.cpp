#include "diagram/panel/PanelPainter.h"

#include "diagram/dialogs/screens/ScreenCodes.h"
#include "diagram/panel/PanelGlyphs.h"

#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace dorvik {

namespace {

const QColor Background(Qt::white);
const QColor BodyColour(0xe4, 0xe1, 0xd8);
const QColor BodyEdge(0x80, 0x7d, 0x74);
const QColor FaceColour(0x3a, 0x47, 0x55);
const QColor LcdPaper(0xbd, 0xd3, 0x87);
const QColor LcdInk(0x1a, 0x28, 0x10);
const QColor KeyColour(0xf0, 0xf0, 0xec);
const QColor KeyPressed(0x8c, 0x96, 0xa2);
const QColor LedOn(0xe0, 0x20, 0x20);
const QColor LedOff(0x70, 0x30, 0x30);
const QColor TerminalOn(0x30, 0xc0, 0x30);
const QColor TerminalOff(0x9a, 0x9a, 0x90);

QRect ToQt(const PanelRect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

QPolygon ToQt(const PanelPolygon& poly)
{
    QPolygon q;
    for (const PanelPoint& pt : poly) q << QPoint(pt.x, pt.y);
    return q;
}

} // namespace

PanelPainter::PanelPainter() = default;

void PanelPainter::drawWide(QPainter& p, int x, int y, const PanelGlyph16& glyph) const
{
    p.fillRect(x, y, 20, 20, LcdPaper);
    for (int row = 0; row < 16; ++row) {
        const int bits = glyph[static_cast<std::size_t>(2 * row)] << 8 | glyph[static_cast<std::size_t>(2 * row + 1)];
        for (int col = 0; col < 16; ++col)
            if (bits & (0x8000 >> col)) p.fillRect(x + col + 2, y + row + 2, 1, 1, LcdInk);
    }
}

void PanelPainter::drawGlyph(QPainter& p, int x, int y, int glyph) const
{
    if (glyph == Glyph::FullBlock) {
        p.fillRect(x, y + 2, 10, 14, LcdInk);
        return;
    }
    if (glyph == Glyph::Mark) {
        // The mark of the chosen line: a small filled diamond.
        p.setPen(Qt::NoPen);
        p.setBrush(LcdInk);
        p.drawPolygon(QPolygon({QPoint(x + 5, y + 4), QPoint(x + 9, y + 9), QPoint(x + 5, y + 14), QPoint(x + 1, y + 9)}));
        return;
    }
    // The line pieces of the program browser's block pictures (the browser's clock and
    // comparison signs are the characters of their glyph numbers).
    {
        const auto h = [&](int x0, int x1, int yy) { p.fillRect(x + x0, y + yy, x1 - x0 + 1, 1, LcdInk); };
        const auto v = [&](int xx, int y0, int y1) { p.fillRect(x + xx, y + y0, 1, y1 - y0 + 1, LcdInk); };
        constexpr int mx = 5, my = 9, top = 2, bottom = 17, low = 14, high = 4;
        switch (glyph) {
        case 477: h(mx, 9, my); v(mx, my, bottom); return;               // top-left corner
        case 476: h(0, mx, my); v(mx, my, bottom); return;               // top-right corner
        case 472: h(mx, 9, my); v(mx, 0, my); return;                    // bottom-left corner
        case 474: h(0, mx, my); v(mx, 0, my); return;                    // bottom-right corner
        case 371: v(mx, 0, bottom); return;                              // side
        case 407: v(mx, 0, bottom); h(0, mx, my); return;                // side with an input
        case 373: h(0, 9, my); v(mx, my, bottom); return;                // top corner with an input
        case 372: h(0, 9, my); v(mx, 0, my); return;                     // bottom corner with an input
        case 374: v(mx, 0, bottom); h(mx, 9, my); return;                // side with the output
        case 408: v(mx, high, low); return;                              // an edge
        case 486: h(0, 9, high); return;                                 // high level
        case 265: h(0, mx, low); v(mx, high, low); h(mx, 9, high); return;   // rising step
        case 266: h(0, mx, high); v(mx, high, low); h(mx, 9, low); return;   // falling step
        case 267: v(0, high, low); h(0, 9, low); return;
        case 268: h(0, 9, high); v(9, high, low); return;
        case 269: h(0, 3, low); v(3, high, low); h(3, 6, high); v(6, high, low); h(6, 9, low); return;
        case 270: h(0, 9, low); v(5, top, low); return;
        case 805: v(0, high, low); h(0, 9, high); return;
        default: break;
        }
    }
    // The character of a glyph number is the one the screen editor's table names: the
    // renderer gives some codes the glyphs of others (229..231 those of 232..234), and
    // the screen shows the characters the editor placed.
    const auto code = GlyphCharCode(glyph);
    // A glyph number with no picture draws nothing in its cell.
    if (!code) return;
    const lcd::LcdGlyphBitmap& bitmap = pictures_.forCode(lcd::LcdGlyphTableKind::Panel, *code);
    for (int row = 0; row < bitmap.height && row < 18; ++row)
        for (int col = 0; col < lcd::LcdGlyphBitmap::Width; ++col)
            if (bitmap.ink(col, row)) p.fillRect(x + col, y + row, 1, 1, LcdInk);
}

void PanelPainter::paint(QPainter& p, const PanelPaintModel& m) const
{
    paint(p, m, QRegion(0, 0, m.canvasWidth + 1, m.canvasHeight + 1));
}

void PanelPainter::paint(QPainter& p, const PanelPaintModel& m, const QRegion& exposed) const
{
    const PanelGeometry& g = m.geometry;
    p.save();
    p.fillRect(0, 0, m.canvasWidth + 1, m.canvasHeight + 1, Background);

    // The relay front.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(BodyEdge, 1.5));
    p.setBrush(BodyColour);
    p.drawRoundedRect(QRectF(ToQt(g.picture)).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    // Terminal strips above and below; screws on the plain front, where no terminal
    // can be clicked.
    {
        const QRect pic = ToQt(g.picture);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xcc, 0xc8, 0xbb));
        const QRect top(pic.left() + 10, pic.top() + 6, pic.width() - 20, 40);
        const QRect bottom(pic.left() + 10, pic.bottom() - 48, pic.width() - 20, 40);
        p.drawRoundedRect(top, 4, 4);
        p.drawRoundedRect(bottom, 4, 4);
        if (!g.live) {
            p.setPen(QPen(QColor(0x60, 0x60, 0x58), 1));
            p.setBrush(QColor(0xb0, 0xad, 0xa2));
            for (const QRect& strip : {top, bottom})
                for (int x = strip.left() + 14; x + 7 < strip.right(); x += 18) {
                    p.drawEllipse(QPoint(x, strip.center().y()), 6, 6);
                    p.drawLine(x - 4, strip.center().y(), x + 4, strip.center().y());
                }
        }
    }
    // The face around the LCD and the keys.
    const PanelRect& first = g.lcdCells[0];
    const PanelRect& last = g.lcdCells[47];
    const QRect lcdRect(first.left - 6, first.top - 6, last.right - first.left + 12, last.bottom - first.top + 12);
    int keysRight = lcdRect.right();
    int keysBottom = lcdRect.bottom();
    for (const auto& key : g.keys)
        for (const PanelPoint& pt : key) {
            keysRight = std::max(keysRight, pt.x);
            keysBottom = std::max(keysBottom, pt.y);
        }
    p.setPen(Qt::NoPen);
    p.setBrush(FaceColour);
    p.drawRoundedRect(QRect(lcdRect.left() - 8, lcdRect.top() - 10, keysRight - lcdRect.left() + 24, keysBottom - lcdRect.top() + 22), 6, 6);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(lcdRect, LcdPaper);

    // Keys, exactly their hit regions.
    p.setRenderHint(QPainter::Antialiasing, true);
    for (std::size_t k = 0; k < g.keys.size(); ++k) {
        const bool pressed = m.keyDown && m.pressedKey == static_cast<int>(k);
        p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
        p.setBrush(pressed ? KeyPressed : KeyColour);
        p.drawPolygon(ToQt(g.keys[k]), Qt::WindingFill);
    }
    p.setRenderHint(QPainter::Antialiasing, false);

    if (g.live) {
        // Input terminals and output LEDs.
        for (std::size_t i = 0; i < g.inputs.size(); ++i)
            p.fillRect(ToQt(g.inputs[i]), m.inputs[std::min<std::size_t>(i, 11)] ? TerminalOn : TerminalOff);
        for (std::size_t i = 0; i < g.outputs.size(); ++i) {
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(Qt::NoPen);
            p.setBrush(m.outputs[std::min<std::size_t>(i, 11)] ? LedOn : LedOff);
            p.drawEllipse(ToQt(g.outputs[i]));
            p.setRenderHint(QPainter::Antialiasing, false);
        }
        // The expansion unit with the inputs and outputs of its configured modules.
        const int units = std::clamp(m.expUnits, 0, 3);
        if (units > 0) {
            const int inputWidth = units == 1 ? 70 : units == 2 ? 158 : 246;
            p.setPen(QPen(BodyEdge, 1));
            p.setBrush(BodyColour);
            p.drawRect(g.expOrigin.x, g.expOrigin.y, inputWidth, 55);
            for (int u = 0; u < units; ++u) p.drawRect(g.expOrigin.x + 282 + 114 * u, g.expOrigin.y, 91, 43);
            for (int i = 0; i < 4 * units; ++i) {
                p.fillRect(ToQt(g.expInputs[static_cast<std::size_t>(i)]), m.expInputs[static_cast<std::size_t>(i)] ? TerminalOn : TerminalOff);
                p.fillRect(ToQt(g.expOutputs[static_cast<std::size_t>(i)]), m.expOutputs[static_cast<std::size_t>(i)] ? LedOn : LedOff);
            }
        }
        // Analog channels: the value in four small cells, the step underline, buttons.
        for (int k = 0; k < g.analogChannels; ++k) {
            char text[16];
            const double v = std::clamp(static_cast<double>(m.analog[static_cast<std::size_t>(k)]), 0.0, 9.99);
            std::snprintf(text, sizeof text, "%.2f", std::floor((v + 0.001) * 100.0) / 100.0);
            for (int i = 0; i < 4; ++i) {
                const QRect cell = ToQt(g.anaCells[static_cast<std::size_t>(4 * k + i)]);
                p.fillRect(cell, LcdPaper);
                p.save();
                p.translate(cell.left(), cell.top());
                p.scale(1.0, 10.0 / 16.0);
                drawGlyph(p, 0, 0, LcdGlyphFromChar(text[i]));
                p.restore();
            }
            const int step = std::clamp(m.anaStepCell[static_cast<std::size_t>(k)], 0, 3);
            const QRect under = ToQt(g.anaCells[static_cast<std::size_t>(4 * k + step)]);
            p.fillRect(under.left(), under.bottom() + 2, 10, 2, LcdInk);
            for (int j = 0; j < 3; ++j) {
                const int index = 3 * k + j;
                const QRect b = ToQt(g.anaButtons[static_cast<std::size_t>(index)]);
                p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
                p.setBrush(m.anaButtonDown == index ? KeyPressed : KeyColour);
                p.drawRect(b.adjusted(0, 0, -1, -1));
                p.setPen(QColor(0x20, 0x20, 0x20));
                p.drawText(b, Qt::AlignCenter, j == 0 ? QStringLiteral("<") : j == 1 ? QStringLiteral("-") : QStringLiteral("+"));
            }
        }
    }

    // The LCD: each drawing stays inside its cells, and one that lies outside what is
    // exposed would be clipped away whole.
    for (const LcdDrawing& d : LcdDrawings(m.cells)) {
        const PanelRect& cell = g.lcdCells[static_cast<std::size_t>(d.cell)];
        const PanelRect& end = g.lcdCells[static_cast<std::size_t>(d.cell + d.cells - 1)];
        if (!exposed.intersects(QRect(cell.left, cell.top, end.right - cell.left, end.bottom - cell.top))) continue;
        if (d.cells == 2) {
            const auto& table = d.code == Glyph::BuiltinPair ? m.builtinGlyphs : m.userGlyphs;
            // A glyph number outside its table draws nothing.
            if (d.wide >= 0 && static_cast<std::size_t>(d.wide) < table.size())
                drawWide(p, cell.left, cell.top, table[static_cast<std::size_t>(d.wide)]);
            continue;
        }
        drawGlyph(p, cell.left, cell.top, d.code);
    }
    if (m.cursorCell >= 0 && m.cursorCell < LcdShownCells) {
        const PanelRect& cell = g.lcdCells[static_cast<std::size_t>(m.cursorCell)];
        p.fillRect(cell.left, cell.bottom - 5, 10, 2, LcdInk);
    }
    p.restore();
}

} // namespace dorvik

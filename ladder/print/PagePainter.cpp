/*
 * Replays recorded page operations on a Qt painter, in order and with antialiasing off. Positions
 * are already device units and are used unscaled; only the fonts and the character pictures have
 * to be fitted to the size asked for. Both are cached in the painter object under what was asked,
 * so a repeated text size or character is fitted once.
 */
#include "ladder/print/PagePainter.h"

#include "lcd/LcdGlyphImage.h"
#include "lcd/LcdGlyphPictures.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace selvan {

namespace {

QColor colourOf(PageColour c) { return QColor(c.r, c.g, c.b); }

QPen penOf(int width)
{
    // Width 0 is one device pixel, as a zero-width pen is.
    return QPen(Qt::black, std::max(0, width), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The picture shrunk (or grown) to width x height: a target pixel is ink when any source
// pixel it covers is ink.
QImage stretchBlackOnWhite(const lcd::LcdGlyphBitmap& bitmap, int width, int height)
{
    // Sizes below 1 are raised to 1, so the divisions by the output size never divide by zero.
    QImage out(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    out.fill(Qt::white);
    for (int y = 0; y < out.height(); ++y) {
        // Twelve source rows shrunk to five cover 0-1, 2-3, 4-6, 7-8 and 9-11, without gap or
        // overlap. When growing, the computed end can equal y0, and the maximum still keeps one
        // source row.
        const int y0 = y * bitmap.height / out.height();
        const int y1 = std::max(y0 + 1, (y + 1) * bitmap.height / out.height());
        for (int x = 0; x < out.width(); ++x) {
            const int x0 = x * lcd::LcdGlyphBitmap::Width / out.width();
            const int x1 = std::max(x0 + 1, (x + 1) * lcd::LcdGlyphBitmap::Width / out.width());
            bool ink = false;
            for (int sy = y0; sy < y1 && !ink; ++sy)
                for (int sx = x0; sx < x1 && !ink; ++sx) ink = bitmap.ink(sx, sy);
            if (ink) out.setPixel(x, y, qRgb(0, 0, 0));
        }
    }
    return out;
}

} // namespace

// The pictures are held by reference and must outlive this object.
PagePainter::PagePainter(const lcd::LcdGlyphPictures& pictures) : pictures_(pictures) {}

QFont PagePainter::font(QPainter& painter, PageFont id, int height)
{
    const auto key = std::make_pair(static_cast<int>(id), height);
    if (const auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    QFont f(FontSerif(id) ? QStringLiteral("Liberation Serif") : QStringLiteral("Liberation Mono"));
    f.setStyleHint(FontSerif(id) ? QFont::Serif : QFont::Monospace);
    f.setBold(FontBold(id));
    f.setKerning(false);
    // Size the em so that ascent + descent come to the requested line height.
    constexpr int probe = 1000;
    f.setPixelSize(probe);
    const QFontMetricsF m(f, painter.device());
    const double lineHeight = m.ascent() + m.descent();
    // If the probe measures 1133 from ascent to descent, a height of 100 gives 100 x 1000 / 1133,
    // rounded to 88 pixels.
    const int pixels = lineHeight > 0 ? static_cast<int>(std::lround(height * probe / lineHeight)) : height;
    f.setPixelSize(std::max(1, pixels));
    fonts_.emplace(key, f);
    return f;
}

const QImage& PagePainter::glyph(int picture, int width, int height)
{
    const auto key = std::make_tuple(picture, width, height);
    if (const auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    const lcd::LcdGlyphBitmap* bitmap = pictures_.find(picture);
    // A picture that is not found is cached as a null image, which paint skips. The returned
    // reference stays valid as the cache grows, since std::map does not move its elements.
    QImage image = bitmap ? stretchBlackOnWhite(*bitmap, width, height) : QImage();
    return glyphs_.emplace(key, std::move(image)).first->second;
}

void PagePainter::paint(QPainter& painter, const PageDrawing& page)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    for (const PageOp& op : page.ops) {
        if (const auto* l = std::get_if<PageLine>(&op)) {
            painter.setPen(penOf(l->penWidth));
            painter.drawLine(l->x1, l->y1, l->x2, l->y2);
        } else if (const auto* e = std::get_if<PageEllipse>(&op)) {
            painter.setPen(penOf(e->penWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QRect(e->left, e->top, e->right - e->left, e->bottom - e->top));
        } else if (const auto* r = std::get_if<PageRect>(&op)) {
            painter.setPen(penOf(r->penWidth));
            painter.setBrush(colourOf(r->fill));
            // Qt draws a rectangle's outline one pixel beyond its width and height, so one is
            // taken off each; with a one-pixel pen the right and bottom coordinates then stay
            // outside.
            painter.drawRect(QRect(r->left, r->top, r->right - r->left - 1, r->bottom - r->top - 1));
            painter.setBrush(Qt::NoBrush);
        } else if (const auto* t = std::get_if<PageText>(&op)) {
            const QFont f = font(painter, t->font, t->fontHeight);
            painter.setFont(f);
            painter.setPen(colourOf(t->colour));
            const QFontMetricsF m(f, painter.device());
            // drawText takes the baseline, so adding the ascent turns the recorded top edge into
            // it.
            painter.drawText(QPointF(t->x, t->y + m.ascent()), QString::fromStdString(t->text));
        } else if (const auto* g = std::get_if<PageGlyph>(&op)) {
            const QImage& image = glyph(g->picture, g->width, g->height);
            if (!image.isNull()) painter.drawImage(QPoint(g->x, g->y), image);
        }
    }
    painter.restore();
}

} // namespace selvan

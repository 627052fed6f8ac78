/*
 * Paints the operations of a composed page one after another, so a later one covers an earlier
 * one. paint() tests each operation for its kind and draws it in whole device pixels; fonts and
 * block pictures are prepared on first use and kept in maps for the following pages. Using one
 * PrintPainter for a whole job therefore saves that work. The caches are filled without locking,
 * so one object must not paint from two threads at once.
 */
#include "diagram/print/PrintPainter.h"

#include "lcd/LcdGlyphPictures.h"

#include <QFontMetricsF>
#include <QPainter>

namespace dorvik {

QFont PrintPainter::font(int pixelSize, bool serif)
{
    if (const auto it = fonts_.find({pixelSize, serif}); it != fonts_.end()) return it->second;
    // Liberation Serif stands in for "Times New Roman" as Liberation Mono does for
    // "Courier New".
    QFont f(serif ? QStringLiteral("Liberation Serif") : QStringLiteral("Liberation Mono"));
    f.setStyleHint(serif ? QFont::Serif : QFont::Monospace);
    // Kerning would shift letters against the fixed advance by which the composed texts are
    // centred.
    f.setKerning(false);
    // QFont does not accept a pixel size of zero or less.
    f.setPixelSize(std::max(1, pixelSize));
    return fonts_.emplace(std::pair{pixelSize, serif}, f).first->second;
}

const QImage& PrintPainter::blockPicture(int id)
{
    if (const auto it = inkOnly_.find(id); it != inkOnly_.end()) return it->second;
    // White leaves the page as it is, like the view's AND of the picture onto the
    // canvas; a printer or PDF has no raster operations, so the ground is made clear.
    QImage image = blockPictures_.Picture(id).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        // Writing through scanLine() detaches the image, so the picture held by blockPictures_
        // keeps its white. The test ignores alpha and clears pure white only; 0xFFFFFE stays
        // visible.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFFu) == 0xFFFFFFu) line[x] = qRgba(255, 255, 255, 0);
    }
    // A std::map keeps its elements in place, so the returned reference stays valid as more
    // pictures are added.
    return inkOnly_.emplace(id, std::move(image)).first->second;
}

void PrintPainter::paint(QPainter& painter, const PrintPageDrawing& page)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Width 0 is a cosmetic pen: one device pixel whatever the painter's transform.
    const QPen black(Qt::black, 0);
    for (const PrintOp& op : page.ops) {
        if (const auto* l = std::get_if<PrintLine>(&op)) {
            painter.setPen(black);
            painter.drawLine(l->x1, l->y1, l->x2, l->y2);
        } else if (const auto* r = std::get_if<PrintRect>(&op)) {
            // A QRect built from two points includes both, while the operation's right and bottom
            // are exclusive: left 10 and right 20 fill pixels 10 to 19.
            const QRect rect(QPoint(r->left, r->top), QPoint(r->right - 1, r->bottom - 1));
            if (r->whiteFill) {
                painter.fillRect(rect, Qt::white);
            } else {
                painter.setPen(black);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(rect);
            }
        } else if (const auto* d = std::get_if<PrintDot>(&op)) {
            painter.setPen(black);
            painter.setBrush(Qt::black);
            painter.drawEllipse(QRect(QPoint(d->left, d->top), QPoint(d->right - 1, d->bottom - 1)));
            painter.setBrush(Qt::NoBrush);
        } else if (const auto* t = std::get_if<PrintText>(&op)) {
            const QFont f = font(t->pixelSize, t->serif);
            painter.setFont(f);
            // fromRgb ignores the alpha byte, so 0x000000 is opaque black and not transparent.
            painter.setPen(QColor::fromRgb(static_cast<QRgb>(t->rgb)));
            const QFontMetricsF m(f, painter.device());
            const QStringList lines = QString::fromStdString(t->text).split(QLatin1Char('\n'));
            // drawText takes the baseline, so the ascent is added to reach it from the top edge.
            // The metrics are those of the target device, which keeps the line spacing right on a
            // printer. Empty lines keep their height.
            for (qsizetype i = 0; i < lines.size(); ++i)
                painter.drawText(QPointF(t->x, t->y + m.ascent() + static_cast<double>(i) * m.lineSpacing()), lines[i]);
        } else if (const auto* g = std::get_if<PrintLcdGlyph>(&op)) {
            const lcd::LcdGlyphBitmap* bitmap = pictures_.find(g->picture);
            if (!bitmap) continue;
            constexpr int W = lcd::LcdGlyphBitmap::Width;
            const int H = bitmap->height;
            for (int py = 0; py < H; ++py)
                for (int px = 0; px < W; ++px)
                    if (bitmap->ink(px, py))
                        painter.fillRect(QRect(QPoint(g->x + px * g->width / W, g->y + py * g->height / H),
                                               QPoint(g->x + (px + 1) * g->width / W - 1,
                                                      g->y + (py + 1) * g->height / H - 1)),
                                         Qt::black);
        } else if (const auto* b = std::get_if<PrintBlockPicture>(&op)) {
            const QImage& image = blockPicture(b->picture);
            // A null picture is cached like any other and simply draws nothing.
            if (!image.isNull()) painter.drawImage(QRect(b->x, b->y, b->width, b->height), image);
        } else if (const auto* w = std::get_if<PrintWideGlyph>(&op)) {
            painter.fillRect(QRect(w->x, w->y, w->width, w->height), Qt::white);
            constexpr int Dots = 20;
            for (int row = 0; row < 16; ++row) {
                // Each row is two bytes, high byte first, with the top bit leftmost: 0x80 and 0x01
                // give 0x8001, dots in columns 0 and 15.
                const int bits = (w->pattern[static_cast<std::size_t>(2 * row)] << 8) | w->pattern[static_cast<std::size_t>(2 * row + 1)];
                for (int c = 0; c < 16; ++c) {
                    if (!(bits & (0x8000 >> c))) continue;
                    // The 16 dots sit in a field of 20, two empty dots on each side. Each dot ends
                    // where the next begins, so rounding leaves no gaps: at width 53, column 0
                    // covers pixels 5 and 6, and column 1 covers 7 to 9.
                    const int px = c + 2, py = row + 2;
                    painter.fillRect(QRect(QPoint(w->x + px * w->width / Dots, w->y + py * w->height / Dots),
                                           QPoint(w->x + (px + 1) * w->width / Dots - 1,
                                                  w->y + (py + 1) * w->height / Dots - 1)),
                                     Qt::black);
                }
            }
        }
    }
    painter.restore();
}

} // namespace dorvik

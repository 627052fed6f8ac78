/*
 * Paints the LCD preview with its blinking underline and the palette of the current page below it,
 * and turns presses into editor calls. One ScreenLayout, chosen in the constructor, supplies the
 * rectangles for both drawing and hit testing, so the two agree. The canvas keeps no screen
 * content of its own: a paint reads screen, cursor, page and user glyphs from the ScreenEditor. A
 * press changes the editor first, then requests a repaint and emits a signal, so a listener finds
 * the new state.
 */
#include "diagram/dialogs/screens/ScreenCanvas.h"

#include "lcd/LcdGlyphImages.h"

#include <QMouseEvent>
#include <QPainter>

namespace dorvik {

namespace {

const QColor Ink(0, 0, 0);
const QColor Paper(255, 255, 255);
const QColor LcdPaper(196, 214, 160);

} // namespace

// Fills the cell lists only; areas, sizes and origins keep the defaults of the struct. Cells are
// appended row by row, so an index is 12 x row + column as in the editor: cell 13 lies at (24,
// 80).
ScreenLayout ScreenLayout::Normal()
{
    ScreenLayout l;
    for (int r = 0; r < ScreenRows; ++r)
        for (int c = 0; c < ScreenColumns; ++c) {
            l.previewCells.emplace_back(12 + 12 * c, 60 + 20 * r, 10, 18);
            l.cursorCells.emplace_back(12 + 12 * c, 76 + 20 * r, 10, 2);
        }
    // This gives 216 cells for 215 characters; HitPalette stops at the page size, so the last one
    // takes no press.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 36; ++c) l.charCells.emplace_back(10 + 12 * c, 305 + 19 * r, 11, 16);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 20; ++c) l.glyphCells.emplace_back(15 + 22 * c, 305 + 22 * r, 20, 18);
    return l;
}

ScreenLayout ScreenLayout::Large()
{
    ScreenLayout l;
    l.canvasSize = QSize(610, 500);
    // A QRect made from two points includes both corners, so this area is 212 - 20 + 1 = 193
    // pixels wide.
    l.previewArea = QRect(QPoint(20, 70), QPoint(212, 178));
    l.paletteArea = QRect(QPoint(20, 355), QPoint(596, 493));
    for (int r = 0; r < ScreenRows; ++r)
        for (int c = 0; c < ScreenColumns; ++c) {
            l.previewCells.emplace_back(20 + 16 * c, 70 + 27 * r, 14, 23);
            l.cursorCells.emplace_back(20 + 16 * c, 91 + 27 * r, 13, 2);
        }
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 36; ++c) l.charCells.emplace_back(20 + 16 * c, 355 + 23 * r, 13, 20);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 20; ++c) l.glyphCells.emplace_back(50 + 24 * c, 355 + 24 * r, 20, 20);
    l.previewGlyph = QSize(13, 23);
    // Two cells wide: the 16 pixel step to the second cell plus its 13 pixel picture.
    l.pairPicture = QSize(29, 23);
    l.pairOrigin = QPoint(7, 3);
    l.paletteChar = QSize(13, 20);
    l.paletteGlyph = QSize(20, 20);
    return l;
}

QImage GlyphPicture(const UserGlyph& glyph, QSize size, QPoint origin, const QColor& paper)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(paper);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // A row is two bytes with the leftmost dot in the high bit: dot (10, 3) is bit 0x20 of
            // byte 7.
            const std::uint8_t byte = glyph[static_cast<std::size_t>(2 * y + x / 8)];
            if ((byte & (0x80 >> (x % 8))) == 0) continue;
            const QPoint p = origin + QPoint(x, y);
            if (image.rect().contains(p)) image.setPixelColor(p, Ink);
        }
    return image;
}

ScreenCanvas::ScreenCanvas(ScreenEditor& editor, const GlyphFont* font, const BuiltinGlyphTable* builtin,
                           QWidget* parent, bool largeFonts)
    : QWidget(parent), editor_(editor), font_(font), builtin_(builtin),
      layout_(largeFonts ? ScreenLayout::Large() : ScreenLayout::Normal()),
      images_(std::make_unique<lcd::LcdGlyphImages>(Ink, LcdPaper)),
      paletteImages_(std::make_unique<lcd::LcdGlyphImages>(Ink, Paper))
{
    // Without tracking, Qt reports moves only while a button is held, and the hand cursor would
    // not follow a plain hover.
    setMouseTracking(true);
    setFixedSize(layout_.canvasSize);
}

// Defined here because the header only declares LcdGlyphImages, and unique_ptr needs the complete
// type to delete it.
ScreenCanvas::~ScreenCanvas() = default;

const UserGlyph* ScreenCanvas::PairGlyph(int prefixGlyph, int number) const
{
    if (prefixGlyph == GlyphBuiltinPrefix) {
        if (!builtin_ || number < 0 || number >= BuiltinGlyphCount) return nullptr;
        return &(*builtin_)[static_cast<std::size_t>(number)];
    }
    if (number < 0 || number >= static_cast<int>(UserGlyphCount)) return nullptr;
    return &editor_.UserGlyphs()[static_cast<std::size_t>(number)];
}

void ScreenCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const CScreenItem& screen = editor_.Current();
    p.fillRect(layout_.previewArea.adjusted(-4, -4, 4, 4), LcdPaper);
    const QImage& blank = images_->forCode(BlankChar);
    for (int k = 0; k < ScreenCellCount; ++k) {
        const int g = screen.m_nCellGlyph[static_cast<std::size_t>(k)];
        const QRect cell(layout_.previewCells[static_cast<std::size_t>(k)].topLeft(), layout_.previewGlyph);
        const bool pair = g == GlyphBuiltinPrefix || g == GlyphUserPrefix;
        // A prefix in the last cell has no second half; it falls through to GlyphCharCode, which
        // knows no such number, and is drawn blank.
        if (pair && k + 1 < ScreenCellCount) {
            const QRect next(layout_.previewCells[static_cast<std::size_t>(k + 1)].topLeft(), layout_.previewGlyph);
            const UserGlyph* glyph =
                font_ ? PairGlyph(g, screen.m_nCellGlyph[static_cast<std::size_t>(k + 1)]) : nullptr;
            if (glyph) {
                p.drawImage(cell.topLeft(), GlyphPicture(*glyph, layout_.pairPicture, layout_.pairOrigin, LcdPaper));
            } else {
                p.drawImage(cell, blank);
                p.drawImage(next, blank);
            }
            // The second cell holds a slot number, which must not be looked up as a character
            // glyph.
            ++k;
            continue;
        }
        const std::optional<std::uint8_t> code = GlyphCharCode(g);
        p.drawImage(cell, code ? images_->forCode(*code) : blank);
    }
    // The cursor underline.
    const QRect under = layout_.cursorCells[static_cast<std::size_t>(editor_.Cursor())];
    p.fillRect(under, phase_ ? Ink : LcdPaper);

    // The palette of the current page.
    p.fillRect(layout_.paletteArea, Paper);
    const int items = editor_.PageSize();
    const PaletteTables& palette = ScreenPalette();
    const bool anyGlyphs = editor_.Page() != PalettePage::Characters;
    for (int j = 0; j < items; ++j) {
        const auto i = static_cast<std::size_t>(j);
        if (!anyGlyphs) {
            const QRect cell = layout_.charCells[i];
            p.drawImage(QRect(cell.topLeft(), layout_.paletteChar), paletteImages_->forCode(palette.m_chPaletteCode[i]));
            continue;
        }
        const QRect cell = layout_.glyphCells[i];
        const UserGlyph* glyph =
            PairGlyph(editor_.Page() == PalettePage::BuiltinGlyphs ? GlyphBuiltinPrefix : GlyphUserPrefix,
                      editor_.Page() == PalettePage::BuiltinGlyphs ? palette.m_chBuiltinSlot[i] : j);
        // A missing glyph is drawn as an empty one, so the grid keeps its cell.
        p.drawImage(cell.topLeft(), GlyphPicture(glyph ? *glyph : UserGlyph{}, layout_.paletteGlyph, QPoint(2, 2), Paper));
        p.setPen(QColor(200, 200, 200));
        // A one-pixel pen draws one pixel beyond the rectangle's width and height, hence the
        // shrink.
        p.drawRect(cell.adjusted(0, 0, -1, -1));
    }
}

std::optional<int> ScreenCanvas::HitPreview(QPoint pt) const
{
    for (std::size_t k = 0; k < layout_.previewCells.size(); ++k)
        if (layout_.previewCells[k].contains(pt)) return static_cast<int>(k);
    return std::nullopt;
}

std::optional<int> ScreenCanvas::HitPalette(QPoint pt) const
{
    const std::vector<QRect>& cells =
        editor_.Page() == PalettePage::Characters ? layout_.charCells : layout_.glyphCells;
    for (int j = 0; j < editor_.PageSize() && j < static_cast<int>(cells.size()); ++j)
        if (cells[static_cast<std::size_t>(j)].contains(pt)) return j;
    return std::nullopt;
}

void ScreenCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const QPoint pt = event->position().toPoint();
    // In both layouts the preview ends above y = 200 (at most 70 + 81 + 23 = 174) and the palette
    // starts below it, at 305 or 355.
    if (pt.y() < 200) {
        if (const auto cell = HitPreview(pt)) {
            editor_.ClickPreview(*cell);
            // Starting in the on phase shows the underline at its new place at once, not after the
            // next blink.
            phase_ = true;
            update();
            emit previewClicked();
        }
        return;
    }
    if (const auto item = HitPalette(pt)) {
        editor_.ClickPalette(*item);
        update();
        emit paletteClicked();
    }
}

void ScreenCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    const bool over = pt.y() < 200 ? HitPreview(pt).has_value() : HitPalette(pt).has_value();
    setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

} // namespace dorvik

/*
 * Paints the LCD preview and the character palette, and turns mouse events over either grid into
 * hover state and clicks. The base view moves its grid so that cell (0, 0) sits at the margin,
 * which lets painting and hit testing share one set of widget coordinates. A mouse position goes
 * through the grid lookup and then the view's own say on clicks before it sets the hover cell or
 * emits the signal. The model and the glyph images are held by reference, so they must outlive the
 * views.
 */
#include "ladder/params/TextScreenViews.h"

#include "ladder/params/CharPalette.h"
#include "ladder/params/DisplayTextModel.h"
#include "lcd/LcdGlyphImages.h"
#include "lcd/LcdGlyphTable.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace selvan {

namespace {
constexpr int LcdMargin = 16;       // from the widget's edge to the first LCD cell
constexpr int PaletteMargin = 6;
const QColor BezelColor(0x3b, 0x42, 0x4a);
const QColor GlassColor(0xc3, 0xd0, 0xa4);
const QColor PaletteBackground(0xfa, 0xfa, 0xf7);
const QColor PaletteCellFrame(0xd8, 0xdb, 0xe0);
const QColor HoverFrame(0x2f, 0x6f, 0xc6);

QSize GridExtent(const CellGrid& g) { return QSize(g.columns * g.pitchX, g.rows * g.pitchY); }
} // namespace

// ---- CellGridView -----------------------------------------------------------------------

CellGridView::CellGridView(const CellGrid& grid, int margin, QWidget* parent)
    : QWidget(parent), margin_(margin), grid_(grid.movedTo(margin, margin))
{
    // Without tracking, Qt delivers move events only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QPoint CellGridView::cellPoint(GridCell cell) const
{
    // Half the hit size lies within 1..hit, so cellAt finds the same cell again: a 10 x 18 hit
    // area gives offset (5, 9).
    return QPoint(grid_.cellX(cell.column) + grid_.hitWidth / 2, grid_.cellY(cell.row) + grid_.hitHeight / 2);
}

std::optional<GridCell> CellGridView::clickableCellAt(QPoint p) const
{
    const auto cell = grid_.cellAt(p.x(), p.y());
    if (cell && takesClicks(*cell)) return cell;
    return std::nullopt;
}

void CellGridView::mouseMoveEvent(QMouseEvent* event)
{
    const auto cell = clickableCellAt(event->position().toPoint());
    if (cell) setCursor(Qt::PointingHandCursor);
    else unsetCursor();
    if (cell != hover_) {
        hover_ = cell;
        update();
    }
}

void CellGridView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) update();
}

void CellGridView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    // Only the release point decides the cell; where the button went down is not remembered.
    if (const auto cell = clickableCellAt(event->position().toPoint())) emit cellClicked(cell->column, cell->row);
    update();
}

void CellGridView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // No move event follows once the pointer is outside, so without this reset the hover frame
    // would stay.
    hover_.reset();
    unsetCursor();
    update();
}

// ---- LcdPreviewView ---------------------------------------------------------------------

LcdPreviewView::LcdPreviewView(const DisplayTextModel& model, const TextScreenEditorGrids& grids,
                               const lcd::LcdGlyphImages& glyphs, QWidget* parent)
    : CellGridView(grids.lcd, LcdMargin, parent), model_(model), grids_(grids), glyphs_(glyphs)
{
    setObjectName(QStringLiteral("LcdPreview"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(sizeHint());
}

QSize LcdPreviewView::sizeHint() const
{
    return GridExtent(grid()) + QSize(2 * margin_, 2 * margin_);
}

void LcdPreviewView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // With the opaque-paint attribute Qt does not clear the background, so the corners outside the
    // rounded bezel have to be filled here.
    p.fillRect(rect(), palette().window());
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath bezel;
    bezel.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p.fillPath(bezel, BezelColor);
    const CellGrid& g = grid();
    // Drops the gap after the last cell and adds 6 pixels on each side: the normal layout gives
    // 144 - 2 + 12 = 154 wide and 80 - 2 + 12 = 90 high.
    const QRect glass(g.originX - 6, g.originY - 6, g.columns * g.pitchX - (g.pitchX - grids_.glyphWidth) + 12,
                      g.rows * g.pitchY - (g.pitchY - grids_.glyphHeight - grids_.stripHeight) + 12);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(glass, GlassColor);

    // Read anew at each paint. The view makes no connection to the model, so a change shows only
    // after something calls update().
    const TextScreenCellsArray& image = model_.Preview();
    const TextCell cursor = model_.Cursor();
    for (int r = 0; r < g.rows; ++r) {
        for (int c = 0; c < g.columns; ++c) {
            const int x = g.cellX(c), y = g.cellY(r);
            const std::uint8_t code = image[static_cast<std::size_t>(r * TextScreenColumns + c)];
            p.drawImage(QRect(x, y, grids_.glyphWidth, grids_.glyphHeight), glyphs_.forCode(code));
            const bool on = model_.BlinkPhase() && cursor == TextCell{c, r};
            p.drawImage(QRect(x, y + grids_.glyphHeight, grids_.glyphWidth, grids_.stripHeight),
                        glyphs_.picture(on ? lcd::CursorStripOnPicture : lcd::CursorStripOffPicture));
        }
    }
}

// ---- CharPaletteView --------------------------------------------------------------------

CharPaletteView::CharPaletteView(const TextScreenEditorGrids& grids, const lcd::LcdGlyphImages& glyphs, QWidget* parent)
    : CellGridView(grids.palette, PaletteMargin, parent), grids_(grids), glyphs_(glyphs)
{
    setObjectName(QStringLiteral("CharPalette"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(sizeHint());
}

QSize CharPaletteView::sizeHint() const
{
    // Unlike the preview, leaves out the gap after the last cell: the normal layout gives 324 + 12
    // - 2 = 334 by 160 + 12 - 4 = 168.
    return GridExtent(grid()) + QSize(2 * margin_ - (grids_.palette.pitchX - grids_.glyphWidth),
                                      2 * margin_ - (grids_.palette.pitchY - grids_.glyphHeight));
}

// Positions without a character code get no hand cursor, hover frame or click, matching the cells
// that paintEvent skips.
bool CharPaletteView::takesClicks(GridCell cell) const { return CharPaletteCode(cell.column, cell.row).has_value(); }

void CharPaletteView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), PaletteBackground);
    p.setPen(PaletteCellFrame);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const CellGrid& g = grid();
    for (int r = 0; r < g.rows; ++r) {
        for (int c = 0; c < g.columns; ++c) {
            const auto code = CharPaletteCode(c, r);
            if (!code) continue;
            const QRect cell(g.cellX(c), g.cellY(r), grids_.glyphWidth, grids_.glyphHeight);
            p.setPen(PaletteCellFrame);
            p.drawRect(cell.adjusted(-1, -1, 0, 0));
            p.drawImage(cell, glyphs_.forCode(*code));
        }
    }
    // Drawn after all the cells because the two-pixel frame overlaps the thin frames of its
    // neighbours.
    if (const auto h = hoverCell()) {
        const QRect cell(g.cellX(h->column), g.cellY(h->row), grids_.glyphWidth, grids_.glyphHeight);
        p.setPen(QPen(HoverFrame, 2));
        p.drawRect(cell.adjusted(-2, -2, 1, 1));
    }
}

} // namespace selvan

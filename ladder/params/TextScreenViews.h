#pragma once
// The two drawn parts of the text-screen editor: the LCD preview of the current screen
// with its blinking cursor strip, and the character palette. Both are grids of LCD cells
// that take mouse clicks: over a cell the pointer becomes a pointing hand, and releasing
// the left button over a cell reports the cell.
#include "ladder/params/TextScreenEditorGrids.h"

#include <QWidget>

#include <optional>

namespace lcd {
class LcdGlyphImages;
}

namespace selvan {

class DisplayTextModel;

class CellGridView : public QWidget {
    Q_OBJECT
public:
    CellGridView(const CellGrid& grid, int margin, QWidget* parent);

    // The grid in this widget's coordinates.
    const CellGrid& grid() const { return grid_; }
    // A point on the glyph of `cell` (for pointing at it).
    QPoint cellPoint(GridCell cell) const;
    std::optional<GridCell> hoverCell() const { return hover_; }

signals:
    void cellClicked(int column, int row);

protected:
    // Whether a cell takes clicks; all do unless a view says otherwise.
    virtual bool takesClicks(GridCell) const { return true; }
    std::optional<GridCell> clickableCellAt(QPoint p) const;

    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

    int margin_;

private:
    CellGrid grid_;
    std::optional<GridCell> hover_;
};

class LcdPreviewView : public CellGridView {
    Q_OBJECT
public:
    LcdPreviewView(const DisplayTextModel& model, const TextScreenEditorGrids& grids, const lcd::LcdGlyphImages& glyphs,
                   QWidget* parent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const DisplayTextModel& model_;
    TextScreenEditorGrids grids_;
    const lcd::LcdGlyphImages& glyphs_;
};

class CharPaletteView : public CellGridView {
    Q_OBJECT
public:
    CharPaletteView(const TextScreenEditorGrids& grids, const lcd::LcdGlyphImages& glyphs, QWidget* parent);
    QSize sizeHint() const override;

protected:
    bool takesClicks(GridCell cell) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    TextScreenEditorGrids grids_;
    const lcd::LcdGlyphImages& glyphs_;
};

} // namespace selvan

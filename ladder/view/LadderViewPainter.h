#pragma once
// Draws a LadderPaintModel onto any QPainter: the editor window, a QImage, a printer.
// It computes nothing: every text, state and choice comes from the model; it only puts
// them where the ladder view keeps them, with the view's pens, colours and font.
//
// The painter does not clear the target first: the window erases its background (or
// the caller fills the image white), and every area the view uses is drawn over at
// each paint, with blanks and white strokes where something was switched off.
#include "ladder/editor/EditorPens.h"
#include "ladder/view/LadderPaintModel.h"

#include <QFont>
#include <QPainter>

#include <string>

namespace selvan {

class LadderViewPainter {
public:
    LadderViewPainter();

    // The common header of both views, then, when model.ladderView is set, the ladder view.
    void paint(QPainter& p, const LadderPaintModel& model) const;

    const EditorPens& pens() const { return pens_; }
    const QFont& font() const { return font_; }

private:
    enum class Fill { Opaque, Clear };

    void text(QPainter& p, int x, int y, const std::string& s, ViewColour colour, Fill fill = Fill::Opaque) const;
    void blanks(QPainter& p, int x, int y, int count) const;

    void header(QPainter& p, const LadderPaintModel& m) const;
    void statusList(QPainter& p, const LadderPaintModel& m) const;
    void balloon(QPainter& p, const LadderPaintModel& m) const;
    void balloonLines(QPainter& p, int originX, const BalloonShape& shape, int framePen, int linePen,
                      int dividerPen) const;
    void balloonTexts(QPainter& p, int originX, const BalloonShape& shape, const BalloonTexts& t) const;
    void eraseBalloonTexts(QPainter& p, int originX, const BalloonShape& shape) const;
    void lineNumbers(QPainter& p, const LadderPaintModel& m) const;
    void cellsAndGrid(QPainter& p, const LadderPaintModel& m) const;
    void elements(QPainter& p, const LadderPaintModel& m) const;
    void commentRow(QPainter& p, const LadderPaintModel& m, int k, const PageRowPaint& row) const;
    void ladderRow(QPainter& p, const LadderPaintModel& m, int k, const PageRowPaint& row) const;
    void liveOverlay(QPainter& p, const LadderPaintModel& m) const;
    void masks(QPainter& p, const LadderPaintModel& m) const;
    void railsAndBottom(QPainter& p, const LadderPaintModel& m) const;

    void contactShape(QPainter& p, int pen, int x, int ym, int column, ContactShape shape) const;
    void coilShape(QPainter& p, int pen, int x, int ym) const;
    void coilMark(QPainter& p, int x, int ym, CoilMark mark) const;
    void links(QPainter& p, int pen, const LadderPaintModel& m, int k, const PageRowPaint& row,
               bool activeOnly = false) const;

    EditorPens pens_;
    QFont font_;
    int ascent_ = 0;
};

} // namespace selvan

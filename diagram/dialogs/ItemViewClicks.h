#pragma once
// Clicks on the item views of the dialogs (the block list, the operand-name grid, the
// screen editor's block and value lists).
#include <QObject>
#include <QTimer>

class QAbstractItemView;

namespace dorvik {

// A click on `view` is a click, not a drag that selects: while the left button is down
// and the pointer has not moved the drag distance from the press, the view sees no
// move. Otherwise the pointer stirring by a pixel as the hand clicks a row cut at the
// view's edge starts the view's scrolling under a dragging pointer, which brings the
// next row under the second click of a double click.
void HoldStillUnderClicks(QAbstractItemView& view);

// Scrolls a view to show its current row, for a dialog that keeps that row in view as
// it changes. Not while the mouse may be clicking the view: a row a press took (one cut
// at the view's edge) would move from under the pointer, and the release, or the second
// click of a double click, would take the row that came there instead. While the button
// is down on the view, and for a double click's time after it is up, the scroll waits.
class CurrentRowInView : public QObject {
public:
    // Belongs to `view`.
    explicit CurrentRowInView(QAbstractItemView& view);

    // Shows the current row now, or once a click on the view can be over.
    void Keep();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView& view_;
    QTimer afterClicks_;
    bool pressed_ = false;
    bool due_ = false;
};

} // namespace dorvik

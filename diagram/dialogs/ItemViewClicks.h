#pragma once
// Clicks on the item views of the dialogs (the block list, the operand-name grid).
class QAbstractItemView;

namespace dorvik {

// A click on `view` is a click, not a drag that selects: while the left button is down
// and the pointer has not moved the drag distance from the press, the view sees no
// move. Otherwise the pointer stirring by a pixel as the hand clicks a row cut at the
// view's edge starts the view's scrolling under a dragging pointer, which brings the
// next row under the second click of a double click.
void HoldStillUnderClicks(QAbstractItemView& view);

} // namespace dorvik

#pragma once
// What the ladder view shows in its window, part by part, as its paints left it, and the
// region of the window that a new paint model would change. The parts are the header
// line, the I/O status list, the column of the information balloon and each page row
// (with the rows its vertical links are carried into); the rest of the model (where the
// view lies, how many rows a page has, whether and in which colour the live states are
// drawn, the end of the page) is the layout of the whole view.
//
// The window repaints only that region when the editor's tick may have changed what the
// view shows: a tick that changes nothing paints nothing. The painter draws every part
// over what was there wherever it is asked to paint, so the pixels of such a repaint are
// those of a whole one.
#include "ladder/view/LadderPaintModel.h"

#include <QRect>
#include <QRegion>

#include <optional>
#include <vector>

namespace selvan {

class LadderViewShown {
public:
    // A paint drew `model` over `painted` (window pixels) of a window of `window`: the parts
    // it covered whole show `model` from now on, those it covered in part show something
    // unknown (which differs from every model).
    void Painted(const LadderPaintModel& model, const QRegion& painted, const QRect& window);
    // The region of `window` in which the view would change if `model` were painted: all
    // of it when its layout differs from what is shown (or nothing is known of it yet),
    // else the areas of the parts that differ, as shown and as they would be drawn.
    QRegion Changes(const LadderPaintModel& model, const QRect& window) const;

private:
    struct Layout {
        int originX = 0;
        int screenWidth = 0;
        int rowsPerPage = 0;
        bool ladderView = false;
        bool live = false;
        LiveColour liveColour = LiveColour::Simulation;
        bool pageEndsProgram = false;
        bool operator==(const Layout&) const = default;
    };
    static Layout LayoutOf(const LadderPaintModel& model);

    // The window pixels each part may draw on, generously: as shown (when known) and as
    // it would be drawn from `model`.
    QRegion HeaderArea(const QRect& window) const;
    QRegion StatusArea(const LadderPaintModel& model) const;
    QRegion BalloonArea(const LadderPaintModel& model, const QRect& window) const;
    QRegion RowArea(const LadderPaintModel& model, int k) const;

    std::optional<Layout> layout_;
    std::optional<HeaderPaint> header_;
    std::optional<StatusListPaint> status_;
    std::optional<BalloonPaint> balloon_;
    std::vector<std::optional<PageRowPaint>> rows_;
};

} // namespace selvan

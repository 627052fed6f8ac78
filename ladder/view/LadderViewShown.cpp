#include "ladder/view/LadderViewShown.h"

#include "ladder/editor/LadderGeometry.h"

#include <algorithm>
#include <string>

namespace selvan {

namespace g = ladder_geometry;

namespace {

constexpr std::size_t at(int i) { return static_cast<std::size_t>(i); }

// The right end of a text written at x, with a character to spare: as many characters
// as it has bytes (never fewer than it shows), each a character cell wide.
int TextRight(int x, const std::string& s) { return x + g::CharWidth * (static_cast<int>(s.size()) + 1); }

int BalloonTextsRight(int X, const BalloonTexts& t)
{
    int right = 0;
    const auto text = [&](int x, const std::string& s) { right = std::max(right, TextRight(x, s)); };
    text(g::BalloonTitleX(X), t.title);
    text(g::BalloonTitleX(X), t.secondTitle);
    text(g::BalloonExtraX(X), t.extra);
    text(g::BalloonLeftColumnX(X), t.left6);
    text(g::BalloonLeftColumnX(X), t.left8);
    for (const std::string& s : t.left) text(g::BalloonLeftColumnX(X), s);
    for (const std::string& s : t.value) text(g::BalloonValueX(X), s);
    for (const std::string& s : t.secondValue) text(g::BalloonValueX(X), s);
    return right;
}

int StatusTextsRight(const StatusListPaint& s)
{
    int right = TextRight(g::StatusX, s.heading);
    for (const std::string_view label : StatusRowLabel) right = std::max(right, TextRight(g::StatusX, std::string(label)));
    for (const std::string& state : s.list.states) right = std::max(right, TextRight(g::StatusX, state));
    return std::max(right, TextRight(g::StatusOneShotCountX, s.list.oneShot));
}

// How far a row's vertical links reach into the rows above and below it.
struct Carried {
    int up = 0;
    int down = 0;
};
Carried CarriedOf(const PageRowPaint& row)
{
    Carried c;
    for (const LinkPaint& link : row.links) {
        c.up = std::max(c.up, link.carriedUp);
        c.down = std::max(c.down, link.carriedDown);
    }
    return c;
}

int CommentRight(int X, const PageRowPaint& row)
{
    int right = 0;
    for (const std::string& line : row.commentLines) right = std::max(right, TextRight(g::CommentX(X), line));
    return right;
}

// What a part leaves on the window: the erasure of what an earlier paint drew is white
// where the window is painted, as the window is filled white before every paint.
HeaderPaint Seen(HeaderPaint h)
{
    h.eraseFreeCount = false;
    return h;
}
StatusListPaint Seen(StatusListPaint s)
{
    s.erase = false;
    return s;
}
BalloonPaint Seen(BalloonPaint b)
{
    b.erase = false;
    b.erased = {};
    return b;
}

} // namespace

LadderViewShown::Layout LadderViewShown::LayoutOf(const LadderPaintModel& m)
{
    return {m.originX, m.screenWidth, m.rowsPerPage, m.ladderView, m.live, m.liveColour, m.pageEndsProgram};
}

QRegion LadderViewShown::HeaderArea(const QRect& window) const
{
    // Every header text stands on its first two text lines, above the grid.
    return QRect(0, 0, window.width(), g::GridTop);
}

QRegion LadderViewShown::StatusArea(const LadderPaintModel& model) const
{
    int right = std::max(StatusTextsRight(model.status), g::StatusX + g::CharWidth * (g::StatusBlankCount + 1));
    if (status_) right = std::max(right, StatusTextsRight(*status_));
    const int top = g::StatusHeadingY - 2;
    const int bottom = g::StatusLabelY(0) + g::CharHeight * g::StatusBlankLines + 2;
    return QRect(0, top, right, bottom - top);
}

QRegion LadderViewShown::BalloonArea(const LadderPaintModel& model, const QRect& window) const
{
    // The whole column: a balloon near the page's end is shifted up, and its erasure
    // follows the balloon drawn before.
    const int X = model.originX;
    int right = std::max(g::BalloonRight(X) + 3, BalloonTextsRight(X, model.balloon.texts));
    if (balloon_) right = std::max(right, BalloonTextsRight(X, balloon_->texts));
    const int left = g::BalloonStubX(X) - 2;
    return QRect(left, 0, right - left, window.height());
}

QRegion LadderViewShown::RowArea(const LadderPaintModel& model, int k) const
{
    const int X = model.originX;
    const PageRowPaint& row = model.rows[at(k)];
    Carried reach = CarriedOf(row);
    int right = std::max(g::RightRailX(X) + 6, CommentRight(X, row));
    if (at(k) < rows_.size() && rows_[at(k)]) {
        const Carried before = CarriedOf(*rows_[at(k)]);
        reach.up = std::max(reach.up, before.up);
        reach.down = std::max(reach.down, before.down);
        right = std::max(right, CommentRight(X, *rows_[at(k)]));
    }
    // Text of a comment row begins a little above the row; thick strokes reach a pixel
    // past the row's edges.
    const int top = g::RowTop(k - reach.up) - 6;
    const int bottom = g::RowTop(k + reach.down) + g::CellSize + 6;
    const int left = g::LineNumberX(X) - 4;
    return QRect(left, top, right - left, bottom - top);
}

QRegion LadderViewShown::Changes(const LadderPaintModel& model, const QRect& window) const
{
    if (layout_ != LayoutOf(model)) return window;
    QRegion changed;
    if (header_ != Seen(model.header)) changed += HeaderArea(window);
    if (!model.ladderView) return changed & window;
    if (status_ != Seen(model.status)) changed += StatusArea(model);
    if (balloon_ != Seen(model.balloon)) changed += BalloonArea(model, window);
    for (int k = 0; k < static_cast<int>(model.rows.size()); ++k)
        if (at(k) >= rows_.size() || rows_[at(k)] != model.rows[at(k)]) changed += RowArea(model, k);
    return changed & window;
}

void LadderViewShown::Painted(const LadderPaintModel& model, const QRegion& painted, const QRect& window)
{
    if ((QRegion(window) - painted).isEmpty()) {
        layout_ = LayoutOf(model);
        header_ = Seen(model.header);
        status_ = Seen(model.status);
        balloon_ = Seen(model.balloon);
        rows_.assign(model.rows.begin(), model.rows.end());
        return;
    }
    if (layout_ != LayoutOf(model)) {
        layout_.reset();
        return;
    }
    // A part painted whole shows the model; one painted in part with something else than
    // it showed shows a mix.
    const auto take = [&](auto& shown, const auto& now, const QRegion& area) {
        const QRegion inWindow = area & window;
        if ((inWindow - painted).isEmpty()) shown = now;
        else if (shown != now && inWindow.intersects(painted)) shown.reset();
    };
    take(header_, Seen(model.header), HeaderArea(window));
    if (!model.ladderView) return;
    take(status_, Seen(model.status), StatusArea(model));
    take(balloon_, Seen(model.balloon), BalloonArea(model, window));
    rows_.resize(model.rows.size());
    for (int k = 0; k < static_cast<int>(model.rows.size()); ++k) take(rows_[at(k)], model.rows[at(k)], RowArea(model, k));
}

} // namespace selvan

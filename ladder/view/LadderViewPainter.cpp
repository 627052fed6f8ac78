/*
 * Draws a finished LadderPaintModel with a QPainter, in one fixed order in which later steps lie
 * over earlier ones. The old balloon is wiped before the new one is drawn, the cells are whitened
 * before the shapes go in, live colours go over the plain shapes, the cursor mask tints the
 * result, and the rails close the page. Positions come from the model's origin, the page row and
 * the geometry helpers, on a row pitch of 60 pixels. Nothing is remembered between paints:
 * whatever must be wiped is described in the model.
 */
#include "ladder/view/LadderViewPainter.h"

#include "ladder/editor/LadderGeometry.h"
#include "ladder/view/ViewText.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QStringDecoder>

namespace selvan {

namespace g = ladder_geometry;

namespace {

constexpr std::size_t at(int i) { return static_cast<std::size_t>(i); }

// These numbers only select a pen in pens_. Several names serve more than one part of the picture,
// so changing a number changes each place that uses it.
constexpr int OutlinePen = 1;
constexpr int RailPen = 2;
constexpr int ClearPen = 3;
constexpr int BalloonErasePen = 5;
constexpr int BalloonLinePen = 7;
constexpr int WhiteStrokePen = 8;
constexpr int MonitorPen = 9;
constexpr int GridPen = 10;
constexpr int BalloonFramePen = 11;
constexpr int SimulationPen = 12;

const QColor White(255, 255, 255);
// ANDed with white this gives exactly (0, 128, 128), while black stays black; multiplying gives
// the same for both, so either blending mode in masks() suits it.
const QColor CursorMask(0, 128, 128);

// Stored texts are UTF-8 when they decode as such, else one character per byte; control
// bytes show as blanks.
QString displayText(const std::string& s)
{
    // Stateless makes a sequence cut off at the end count as an error too. A lone byte E9
    // therefore fails as UTF-8 and is read again as Latin-1, where it is one letter.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString q = utf8.decode(QByteArrayView(s.data(), static_cast<qsizetype>(s.size())));
    if (utf8.hasError()) q = QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
    // Each control character is replaced one for one, so the character count, and with it the
    // width of the white box in text(), stays the same.
    for (QChar& c : q)
        if (c.unicode() < 0x20) c = QLatin1Char(' ');
    return q;
}

} // namespace

// The ascent is measured on font_, so font_ must stay declared before ascent_ in the class.
LadderViewPainter::LadderViewPainter() : font_(EditorViewFont()), ascent_(QFontMetrics(font_).ascent()) {}

// x and y are the top left corner of the text box; the ascent is added because drawText wants the
// baseline. An empty string leaves the canvas untouched, without even a white box, so wiping old
// text is the task of blanks().
void LadderViewPainter::text(QPainter& p, int x, int y, const std::string& s, ViewColour colour, Fill fill) const
{
    if (s.empty()) return;
    const QString q = displayText(s);
    if (fill == Fill::Opaque)
        p.fillRect(QRect(x, y, g::CharWidth * static_cast<int>(q.size()), g::CharHeight), White);
    p.setPen(ViewColourRgb(colour));
    p.drawText(x, y + ascent_, q);
}

// The count is in character cells, so the white area equals the box that text() fills for a string
// of that many characters.
void LadderViewPainter::blanks(QPainter& p, int x, int y, int count) const
{
    p.fillRect(QRect(x, y, g::CharWidth * count, g::CharHeight), White);
}

void LadderViewPainter::paint(QPainter& p, const LadderPaintModel& m) const
{
    p.save();
    p.setFont(font_);
    p.setBrush(Qt::NoBrush);
    // Lines must have hard edges: an antialiased edge mixes with what lies below it, and a later
    // white stroke along the same path would leave a faint trace.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    header(p, m);
    if (m.ladderView) {
        statusList(p, m);
        balloon(p, m);
        lineNumbers(p, m);
        cellsAndGrid(p, m);
        text(p, g::ElementLabelX, g::ElementLabelY, m.header.elementLabel, ViewColour::Green);
        text(p, g::ElementLabelX, g::SymbolLabelY, m.header.symbolLabel, ViewColour::Green);
        elements(p, m);
        // The overlay has to come before the masks. Its white strokes would otherwise cut untinted
        // lines into highlighted cells.
        if (m.live) liveOverlay(p, m);
        masks(p, m);
        text(p, g::ElementTextX, g::ElementLabelY, m.header.elementText, ViewColour::Blue);
        text(p, g::SymbolTextX, g::SymbolLabelY, m.header.symbolText, ViewColour::Blue);
        railsAndBottom(p, m);
    }
    p.restore();
}

void LadderViewPainter::header(QPainter& p, const LadderPaintModel& m) const
{
    const HeaderPaint& h = m.header;
    text(p, g::ModeCaptionX(m.screenWidth), g::HeaderY, h.modeCaption, ViewColour::Blue);
    if (h.showFreeCount) {
        text(p, g::FreeLabelX(m.originX), g::HeaderY, h.freeLabel, ViewColour::Green);
        text(p, g::FreeCountX(m.originX), g::HeaderY, h.freeCount, ViewColour::Blue);
    } else if (h.eraseFreeCount) {
        // One run of blanks, starting at the label, has to reach over both the label and the
        // count.
        blanks(p, g::FreeLabelX(m.originX), g::HeaderY, g::FreeBlankCount);
    }
}

void LadderViewPainter::statusList(QPainter& p, const LadderPaintModel& m) const
{
    const StatusListPaint& s = m.status;
    if (s.erase) {
        // The heading goes with the rows, so that no heading stands over an empty list.
        blanks(p, g::StatusX, g::StatusHeadingY, g::StatusBlankCount);
        for (int j = 0; j < g::StatusBlankLines; ++j) blanks(p, g::StatusX, g::StatusLabelY(0) + 17 * j, g::StatusBlankCount);
        return;
    }
    if (!s.show) return;
    text(p, g::StatusX, g::StatusHeadingY, s.heading, s.running ? ViewColour::Magenta : ViewColour::Blue);
    for (int r = 0; r < StatusRowCount; ++r)
        text(p, g::StatusX, g::StatusLabelY(r), std::string(StatusRowLabel[at(r)]), ViewColour::Black);
    // The one-shot label and its count appear only while the program is not running; the same flag
    // turns the heading and the states from blue to magenta.
    if (!s.running) text(p, g::StatusX, g::StatusOneShotY, std::string(OneShotLabel), ViewColour::Black);
    const ViewColour marks = s.running ? ViewColour::Magenta : ViewColour::Blue;
    for (int r = 0; r < StatusRowCount; ++r) text(p, g::StatusX, g::StatusStateY(r), s.list.states[at(r)], marks);
    if (!s.running) text(p, g::StatusOneShotCountX, g::StatusOneShotY, s.list.oneShot, marks);
}

// The frame, the stub to the grid, the separators and the tick marks of a balloon.
void LadderViewPainter::balloonLines(QPainter& p, int X, const BalloonShape& b, int framePen, int linePen,
                                     int dividerPen) const
{
    const int y0 = b.y0;
    // The box starts at y0 + 35, so a single balloon is 102 pixels high and a paired one 204, with
    // the divider at y0 + 137 halving it. The stub is placed from the row, not from y0: it keeps
    // its height beside the row, at 185 for row 2, however far the box is shifted.
    const int bottom = y0 + (b.paired ? 239 : 137);
    const int stubY = 60 * b.row + 65;
    pens_.line(p, framePen, g::BalloonStubX(X), stubY, g::BalloonLeft(X), stubY);
    pens_.line(p, framePen, g::BalloonLeft(X), y0 + 35, g::BalloonRight(X), y0 + 35);
    pens_.line(p, framePen, g::BalloonRight(X), y0 + 35, g::BalloonRight(X), bottom);
    pens_.line(p, framePen, g::BalloonRight(X), bottom, g::BalloonLeft(X), bottom);
    pens_.line(p, framePen, g::BalloonLeft(X), bottom, g::BalloonLeft(X), y0 + 35);
    if (b.paired) pens_.line(p, dividerPen, g::BalloonLeft(X), y0 + 137, g::BalloonRight(X), y0 + 137);

    for (int t : b.ticks) pens_.line(p, linePen, X + 500, y0 + t, X + 504, y0 + t);
    // Draws two facing brackets at X + 504 and X + 568 with 4-pixel hooks at top and bottom, and a
    // line from the right one to the title. The second call is the first moved down by 102 pixels,
    // the height of one half: 61, 112 and 95 become 163, 214 and 197.
    const auto separators = [&](int top, int low, int middle) {
        pens_.line(p, linePen, X + 504, y0 + top, X + 504, y0 + low);
        pens_.line(p, linePen, X + 568, y0 + top, X + 568, y0 + low);
        pens_.line(p, linePen, X + 504, y0 + top, X + 508, y0 + top);
        pens_.line(p, linePen, X + 564, y0 + top, X + 568, y0 + top);
        pens_.line(p, linePen, X + 568, y0 + middle, g::BalloonTitleX(X), y0 + middle);
        pens_.line(p, linePen, X + 504, y0 + low, X + 508, y0 + low);
        pens_.line(p, linePen, X + 564, y0 + low, X + 568, y0 + low);
    };
    separators(61, 112, 95);
    if (b.paired) separators(163, 214, 197);
}

// Must stay in step with balloonTexts: each row and column written there needs its blanks here, or
// old characters remain after the balloon goes. In the second half the left column has texts only
// at 171 and 205, so only those two are wiped.
void LadderViewPainter::eraseBalloonTexts(QPainter& p, int X, const BalloonShape& b) const
{
    const int y0 = b.y0;
    const int rows[] = {52, 69, 86, 103};
    blanks(p, g::BalloonTitleX(X), y0 + 86, 2);
    for (int y : rows) {
        blanks(p, g::BalloonLeftColumnX(X), y0 + y, 2);
        blanks(p, g::BalloonValueX(X), y0 + y, 6);
    }
    if (!b.paired) return;
    blanks(p, g::BalloonTitleX(X), y0 + 188, 2);
    for (int y : {171, 205}) blanks(p, g::BalloonLeftColumnX(X), y0 + y, 2);
    for (int y : {154, 171, 188, 205}) blanks(p, g::BalloonValueX(X), y0 + y, 6);
}

// Text rows are 17 pixels apart from y0 + 52, and the second half repeats them 102 pixels lower,
// from 154. The extra text is written after the first value, so it stays on top should the two
// meet.
void LadderViewPainter::balloonTexts(QPainter& p, int X, const BalloonShape& b, const BalloonTexts& t) const
{
    const int y0 = b.y0;
    const int rows[] = {52, 69, 86, 103};
    text(p, g::BalloonTitleX(X), y0 + 86, t.title, ViewColour::Black);
    for (int i = 0; i < 4; ++i) text(p, g::BalloonLeftColumnX(X), y0 + rows[i], t.left[at(i)], ViewColour::Black);
    text(p, g::BalloonValueX(X), y0 + rows[0], t.value[0], t.valueColour[0]);
    text(p, g::BalloonExtraX(X), y0 + rows[0], t.extra, ViewColour::Magenta);
    for (int i = 1; i < 4; ++i) text(p, g::BalloonValueX(X), y0 + rows[i], t.value[at(i)], t.valueColour[at(i)]);
    if (!b.paired) return;
    const int second[] = {154, 171, 188, 205};
    text(p, g::BalloonTitleX(X), y0 + 188, t.secondTitle, ViewColour::Black);
    text(p, g::BalloonLeftColumnX(X), y0 + 171, t.left6, ViewColour::Black);
    text(p, g::BalloonLeftColumnX(X), y0 + 205, t.left8, ViewColour::Black);
    for (int i = 0; i < 4; ++i) text(p, g::BalloonValueX(X), y0 + second[i], t.secondValue[at(i)], t.secondValueColour[at(i)]);
}

void LadderViewPainter::balloon(QPainter& p, const LadderPaintModel& m) const
{
    const BalloonPaint& b = m.balloon;
    // One paint may both erase and draw. The old shape goes first, since the two balloons can
    // overlap and wiping later would damage the new one. The same line routine serves both, so the
    // wiping strokes follow exactly the lines drawn before.
    if (b.erase) {
        balloonLines(p, m.originX, b.erased, BalloonErasePen, WhiteStrokePen, WhiteStrokePen);
        eraseBalloonTexts(p, m.originX, b.erased);
    }
    if (!b.draw) return;
    balloonLines(p, m.originX, b.shape, BalloonFramePen, BalloonLinePen, GridPen);
    balloonTexts(p, m.originX, b.shape, b.texts);
}

// Numbers have at least three digits: 7 shows as 007, while 1234 keeps its four. Rows past the end
// of the program get one as well.
void LadderViewPainter::lineNumbers(QPainter& p, const LadderPaintModel& m) const
{
    for (int k = 0; k < static_cast<int>(m.rows.size()); ++k)
        text(p, g::LineNumberX(m.originX), g::LineNumberY(k), FormatText("%03d", m.rows[at(k)].lineNumber),
             ViewColour::Black);
}

void LadderViewPainter::cellsAndGrid(QPainter& p, const LadderPaintModel& m) const
{
    const int X = m.originX;
    const int R = m.rowsPerPage;
    // Whitening each cell removes the shapes, texts and cursor tint of the paint before. Grid
    // lines follow only between columns and between rows; the outer edges are left to
    // railsAndBottom.
    for (int k = 0; k < R; ++k)
        for (int c = 0; c < g::GridColumns; ++c)
            p.fillRect(QRect(g::CellLeft(X, c), g::RowTop(k), g::CellSize, g::CellSize), White);
    for (int j = 1; j <= 6; ++j)
        pens_.line(p, GridPen, g::CellLeft(X, j), g::GridTop, g::CellLeft(X, j), g::RailBottom(R));
    for (int k = 1; k < R; ++k) pens_.line(p, GridPen, g::GridLeft(X), g::RowTop(k), X + 465, g::RowTop(k));
}

// x is the left edge of the contact's cell and ym the middle of its row. The wire runs on to x +
// 90, and beyond column 0 it starts at x - 30. On a column pitch of 60 the contact in column 2
// thus begins exactly where the one in column 0 ends, and a row of contacts forms an unbroken
// line.
void LadderViewPainter::contactShape(QPainter& p, int pen, int x, int ym, int column, ContactShape shape) const
{
    const int from = column == 0 ? x : x - 30;
    switch (shape) {
    case ContactShape::Line: pens_.line(p, pen, from, ym, x + 90, ym); break;
    case ContactShape::Open:
    case ContactShape::Closed:
        pens_.line(p, pen, from, ym, x + 25, ym);
        pens_.line(p, pen, x + 25, ym - 15, x + 25, ym + 15);
        pens_.line(p, pen, x + 35, ym - 15, x + 35, ym + 15);
        pens_.line(p, pen, x + 35, ym, x + 90, ym);
        // A closed contact is the open one plus a diagonal across the 10-pixel gap between its
        // plates.
        if (shape == ContactShape::Closed) pens_.line(p, pen, x + 35, ym - 15, x + 25, ym + 15);
        break;
    case ContactShape::None: break;
    }
}

// The circle is filled white, which covers anything inside it, including a mark drawn earlier;
// coilMark must therefore follow each call. The brush is put back to none because the rest of the
// painting relies on the setting made in paint().
void LadderViewPainter::coilShape(QPainter& p, int pen, int x, int ym) const
{
    pens_.line(p, pen, x - 30, ym, x + 21, ym);
    p.setPen(pens_.pen(pen));
    p.setBrush(White);
    p.drawEllipse(QRect(x + 21, ym - 12, 24, 24));
    p.setBrush(Qt::NoBrush);
    pens_.line(p, pen, x + 45, ym, x + 65, ym);
}

// The arrows stand at x + 33, the centre of the circle that spans x + 21 to x + 45. The letter is
// drawn without a white box, which could cut into the outline.
void LadderViewPainter::coilMark(QPainter& p, int x, int ym, CoilMark mark) const
{
    switch (mark) {
    case CoilMark::Pulse: text(p, x + 30, ym - 8, "P", ViewColour::Black, Fill::Clear); break;
    case CoilMark::Set:
        pens_.line(p, OutlinePen, x + 33, ym - 5, x + 33, ym + 5);
        pens_.line(p, OutlinePen, x + 33, ym - 5, x + 30, ym - 2);
        pens_.line(p, OutlinePen, x + 33, ym - 5, x + 36, ym - 2);
        break;
    case CoilMark::Reset:
        pens_.line(p, OutlinePen, x + 33, ym - 5, x + 33, ym + 5);
        pens_.line(p, OutlinePen, x + 33, ym + 5, x + 30, ym + 2);
        pens_.line(p, OutlinePen, x + 33, ym + 5, x + 36, ym + 2);
        break;
    case CoilMark::Plain: break;
    }
}

// The vertical links of a ladder row with their continuations through comment rows.
void LadderViewPainter::links(QPainter& p, int pen, const LadderPaintModel& m, int k, const PageRowPaint& row,
                              bool activeOnly) const
{
    const int ym = g::RowCentre(k);
    for (int j = 0; j < 3; ++j) {
        const LinkPaint& link = row.links[at(j)];
        if (activeOnly && !link.active) continue;
        const int x = g::LinkX(m.originX, j);
        // Each glyph reaches 30 pixels from the row's centre, to the edge of its 60-pixel row. A
        // position without a known glyph is skipped altogether, so its carried counts have no
        // effect.
        switch (link.glyph) {
        case 3: pens_.line(p, pen, x, ym, x, ym + 30); break;
        case 13: pens_.line(p, pen, x, ym - 30, x, ym + 1); break;
        case 5: pens_.line(p, pen, x, ym - 30, x, ym + 30); break;
        default: continue;
        }
        // Each step crosses one comment row of 60 pixels, starting where the glyph ends. With ym
        // at 100 and two rows to cross downward, the glyph stops at 130 and the pieces run 130 to
        // 190 and 190 to 250.
        for (int i = 0; i < link.carriedDown; ++i) pens_.line(p, pen, x, ym + 30 + 60 * i, x, ym + 90 + 60 * i);
        for (int i = 0; i < link.carriedUp; ++i) pens_.line(p, pen, x, ym - 90 - 60 * i, x, ym - 30 - 60 * i);
    }
}

void LadderViewPainter::commentRow(QPainter& p, const LadderPaintModel& m, int k, const PageRowPaint& row) const
{
    for (int j = 0; j < CommentLinesPerRow; ++j)
        text(p, g::CommentX(m.originX), g::CommentY(k, j), row.commentLines[at(j)], ViewColour::Olive, Fill::Clear);
    // The row draws its own link pieces over its full height, so a link shows here even if the
    // ladder row it belongs to is not on this page. Where links() has carried a line through, both
    // strokes fall on the same path.
    for (int j = 0; j < 3; ++j)
        if (row.commentLinks[at(j)])
            pens_.line(p, OutlinePen, g::LinkX(m.originX, j), g::RowTop(k), g::LinkX(m.originX, j), g::RowTop(k) + 60);
}

void LadderViewPainter::ladderRow(QPainter& p, const LadderPaintModel& m, int k, const PageRowPaint& row) const
{
    const int ym = g::RowCentre(k);
    // Names first, so that no text box cuts into a shape.
    const auto names = [&](int x, const std::string& label, const std::string& symbol) {
        text(p, x + 23, ym - 29, label, ViewColour::Black, Fill::Clear);
        text(p, x + 1, ym + 13, symbol, ViewColour::Black, Fill::Clear);
    };
    for (int cell = 0; cell < 3; ++cell) {
        const ContactPaint& c = row.contacts[at(cell)];
        // Contacts 0, 1 and 2 sit in grid columns 0, 2 and 4, because each shape needs room beyond
        // its own cell.
        const int x = g::CellLeft(m.originX, 2 * cell);
        names(x, c.label, c.symbol);
        contactShape(p, OutlinePen, x, ym, 2 * cell, c.shape);
    }
    links(p, OutlinePen, m, k, row);
    if (row.coil.present) {
        const int x = g::CellLeft(m.originX, g::CoilGridColumn);
        names(x, row.coil.label, row.coil.symbol);
        coilShape(p, OutlinePen, x, ym);
        coilMark(p, x, ym, row.coil.mark);
    }
}

void LadderViewPainter::elements(QPainter& p, const LadderPaintModel& m) const
{
    for (int k = 0; k < static_cast<int>(m.rows.size()); ++k) {
        const PageRowPaint& row = m.rows[at(k)];
        // A row that is neither a comment nor a ladder line lies past the end of the program and
        // stays an empty grid.
        if (row.comment) commentRow(p, m, k, row);
        else if (row.ladder) ladderRow(p, m, k, row);
    }
}

// Works in two passes over the page. Contacts and coils come first for all rows, since the white
// strokes around inactive ones can cross a vertical link; the live links follow, so that nothing
// cuts into them. Inactive links are not stroked again here.
void LadderViewPainter::liveOverlay(QPainter& p, const LadderPaintModel& m) const
{
    const int livePen = m.liveColour == LiveColour::Simulation ? SimulationPen : MonitorPen;
    // Active elements thick in the live colour, the others thin blue again.
    const auto stroke = [&](bool active, const auto& shape) {
        if (active) {
            shape(livePen);
        } else {
            shape(WhiteStrokePen);
            shape(OutlinePen);
        }
    };
    for (int k = 0; k < static_cast<int>(m.rows.size()); ++k) {
        const PageRowPaint& row = m.rows[at(k)];
        if (!row.ladder) continue;
        const int ym = g::RowCentre(k);
        for (int cell = 0; cell < 3; ++cell) {
            const ContactPaint& c = row.contacts[at(cell)];
            if (c.shape == ContactShape::None) continue;
            const int x = g::CellLeft(m.originX, 2 * cell);
            stroke(c.active, [&](int pen) { contactShape(p, pen, x, ym, 2 * cell, c.shape); });
        }
        if (row.coil.present) {
            const int x = g::CellLeft(m.originX, g::CoilGridColumn);
            stroke(row.coil.active, [&](int pen) { coilShape(p, pen, x, ym); });
            // The circle was just filled again, so its mark has to be put back.
            coilMark(p, x, ym, row.coil.mark);
        }
    }
    // The vertical links that carry power in the live colour.
    for (int k = 0; k < static_cast<int>(m.rows.size()); ++k) {
        const PageRowPaint& row = m.rows[at(k)];
        if (row.comment) {
            for (int j = 0; j < 3; ++j)
                if (row.commentLinksActive[at(j)])
                    pens_.line(p, livePen, g::LinkX(m.originX, j), g::RowTop(k), g::LinkX(m.originX, j),
                               g::RowTop(k) + 60);
        } else if (row.ladder) {
            links(p, livePen, m, k, row, true);
        }
    }
}

void LadderViewPainter::masks(QPainter& p, const LadderPaintModel& m) const
{
    // The cursor mask is ANDed into the cell: white turns teal, lines darken.
    QPaintEngine* engine = p.paintEngine();
    QPainter::CompositionMode mode = QPainter::RasterOp_SourceAndDestination;
    // Paint engines differ in what they support. Without raster operations the mask is multiplied
    // in instead, and without blending either, the highlight is left out rather than painted as a
    // solid block that would hide the cell.
    if (engine == nullptr || !engine->hasFeature(QPaintEngine::RasterOpModes)) {
        if (engine == nullptr || !engine->hasFeature(QPaintEngine::BlendModes)) return;
        mode = QPainter::CompositionMode_Multiply;
    }
    // The mode must not outlive this method, or the rails drawn next would be blended as well.
    p.save();
    p.setCompositionMode(mode);
    for (int k = 0; k < static_cast<int>(m.rows.size()); ++k)
        for (int c = 0; c < g::GridColumns; ++c)
            if (m.rows[at(k)].highlighted[at(c)])
                p.fillRect(QRect(g::CellLeft(m.originX, c), g::RowTop(k), g::CellSize, g::CellSize), CursorMask);
    p.restore();
}

void LadderViewPainter::railsAndBottom(QPainter& p, const LadderPaintModel& m) const
{
    const int X = m.originX;
    const int R = m.rowsPerPage;
    pens_.line(p, RailPen, g::LeftRailX(X), g::GridTop, g::LeftRailX(X), g::RailBottom(R));
    pens_.line(p, RailPen, g::RightRailX(X), g::GridTop, g::RightRailX(X), g::RailBottom(R));
    const int y = g::PageBottom(R);
    // On a page that does not end the program, the end mark's place at y + 1 is cleared before the
    // grid line is drawn at y, so the clearing cannot cut into it. On the last page a rail line at
    // y + 1 closes the ladder, followed by two clearing strokes at steps of 3 pixels.
    if (!m.pageEndsProgram) {
        pens_.line(p, ClearPen, X + 41, y + 1, X + 463, y + 1);
        pens_.line(p, GridPen, X + 40, y, X + 465, y);
    } else {
        pens_.line(p, RailPen, X + 41, y + 1, X + 463, y + 1);
        pens_.line(p, ClearPen, X + 41, y + 4, X + 463, y + 4);
        pens_.line(p, ClearPen, X + 41, y + 7, X + 463, y + 7);
    }
}

} // namespace selvan

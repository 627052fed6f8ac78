#include "diagram/view/DiagramPainter.h"

#include "diagram/model/BlockClasses.h"
#include "diagram/model/ItemType.h"
#include "diagram/view/DiagramLabels.h"

#include <QFontMetrics>

namespace dorvik {

namespace {

const QColor HandleRed(250, 0, 0);
const QColor TextBlue(0, 0, 250);
const QColor LabelGreen(0, 200, 0);

struct Mapper {
    const ViewPort& vp;
    CentringOffsets o;
    int X(int u) const { return ToOutput(u, vp.zoom, vp.scrollX, o.offX); }
    int Y(int v) const { return ToOutput(v, vp.zoom, vp.scrollY, o.offY); }
    QPoint P(LogicalPoint pt) const { return {X(pt.x), Y(pt.y)}; }
    QRect R(int l, int t, int r, int b) const { return QRect(QPoint(X(l), Y(t)), QPoint(X(r) - 1, Y(b) - 1)); }
};

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

void Text(QPainter& p, QPoint at, const QString& text)
{
    p.drawText(QRect(at, QSize(4000, 4000)), Qt::AlignLeft | Qt::AlignTop, text);
}

// The green label box: the text's extent at its corner, outlined with the current pen.
void LabelBox(QPainter& p, QPoint at, const QString& text)
{
    const QRect extent = text.isEmpty() ? QRect(at, QSize(0, 0))
                                        : p.fontMetrics().boundingRect(QRect(at, QSize(4000, 4000)), Qt::AlignLeft | Qt::AlignTop, text);
    p.setBrush(LabelGreen);
    p.drawRect(QRect(at, extent.size()));
    p.setBrush(Qt::NoBrush);
    const QPen pen = p.pen();
    p.setPen(Qt::black);
    Text(p, at, text);
    p.setPen(pen);
}

void Handles(QPainter& p, const Mapper& m, int x, int y, int w, int h)
{
    p.setPen(Qt::black);
    p.setBrush(HandleRed);
    for (const auto& [cx, cy] : {std::pair{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}})
        p.drawRect(m.R(cx - 4, cy - 4, cx + 4, cy + 4));
    p.setBrush(Qt::NoBrush);
}

void DrawBlock(QPainter& p, const Mapper& m, const CItemBase& b, BlockPictures& pictures)
{
    const bool fn = b.m_nType >= 20 && b.m_nType <= 23;
    p.setFont(DiagramFont(m.vp.zoom, fn));
    p.setPen(Qt::black);
    const bool split = b.IsSplit();
    const int width = split ? 48 : BlockSize;
    if (!b.m_strComment.empty())
        Text(p, {m.X(b.m_x + (width - 8 * static_cast<int>(b.m_strComment.size())) / 2), m.Y(b.m_y - (split ? 16 : 32))},
             Q(b.m_strComment));
    if (!split) Text(p, {m.X(b.CentredTextX(b.m_strLabel.size())), m.Y(b.m_y - 16)}, Q(b.m_strLabel));
    if (const auto pic = BlockPicture(b)) {
        const QImage& image = pictures.Picture(pic->id);
        const float z = m.vp.zoom;
        const QRect target(m.X(b.m_x), m.Y(b.m_y), static_cast<int>(z * static_cast<float>(split ? 48 : 60)),
                           static_cast<int>(z * static_cast<float>(split ? 24 : 60)));
        // Dark picture pixels darken the output, white ones leave it as it is.
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        p.drawImage(target, image);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    // The line of values under the body.
    QString under;
    if (const auto* ai = dynamic_cast<const CAinput*>(&b)) under = Q(ai->ValueLine());
    else if (fn || b.m_nType == 4 || (b.m_nType == 11 && b.m_nValue != 0)) under = Q(b.m_strParam);
    if (!under.isEmpty()) {
        p.setPen(b.m_nType == 11 ? Qt::black : TextBlue);
        Text(p, {m.X(b.m_x), m.Y(b.m_y + 60)}, under);
        p.setPen(Qt::black);
    }
    if (b.m_bSelected != 0) {
        if (split) Handles(p, m, b.m_x, b.m_y, 48, 24);
        else Handles(p, m, b.m_x, b.m_y, 60, 60);
    }
}

void DrawWire(QPainter& p, const Mapper& m, const CWire& w, const CPinList& pins)
{
    const CPin* s = pins.FindLastById(w.m_nStartPin);
    const CPin* e = pins.FindLastById(w.m_nEndPin);
    if (s == nullptr || e == nullptr) return;
    QColor colour = Qt::black;
    if (w.m_nValue != 0) colour = w.m_bSimulating != 0 ? QColor(0, 250, 0) : QColor(255, 0, 0);
    p.setPen(QPen(colour, 1));
    std::vector<QPoint> pts;
    pts.push_back(m.P({s->m_x, s->m_y}));
    for (const LogicalPoint& r : w.m_route) pts.push_back(m.P(r));
    pts.push_back(m.P({e->m_x, e->m_y}));
    p.drawPolyline(pts.data(), static_cast<int>(pts.size()));
    if (w.m_bSelected != 0) {
        p.setBrush(QColor(0, 0, 255));
        for (const CPin* pin : {s, e}) p.drawRect(m.R(pin->m_x - 4, pin->m_y - 4, pin->m_x + 4, pin->m_y + 4));
        p.setBrush(QColor(255, 0, 0));
        for (const LogicalPoint& r : w.m_route) p.drawRect(m.R(r.x - 4, r.y - 4, r.x + 4, r.y + 4));
        p.setBrush(Qt::NoBrush);
    }
}

void DrawComment(QPainter& p, const Mapper& m, const CTextLabel& c)
{
    p.setFont(DiagramFont(m.vp.zoom));
    p.setPen(Qt::black);
    const QRect rc(QPoint(c.m_rcText.left, c.m_rcText.top), QPoint(c.m_rcText.right - 1, c.m_rcText.bottom - 1));
    p.drawText(QRect(rc.topLeft(), QSize(4000, 4000)), Qt::AlignLeft | Qt::AlignTop, Q(c.m_strText));
    if (c.m_bSelected != 0) {
        const int h = static_cast<int>(8 * m.vp.zoom);
        const LogicalRect r = c.m_rcText;
        p.setBrush(HandleRed);
        p.drawRect(QRect(r.left - h, r.top - h, h, h));
        p.drawRect(QRect(r.left - h, r.bottom, h, h));
        p.drawRect(QRect(r.right, r.top - h, h, h));
        p.drawRect(QRect(r.right, r.bottom, h, h));
        p.setBrush(Qt::NoBrush);
    }
}

void DrawCaption(QPainter& p, const Mapper& m, const Diagram& d, int index)
{
    const CItemBase* b = d.m_blockList.At(index);
    if (b == nullptr) return;
    const auto caption = BlockCaption(b->m_nType);
    if (!caption) return;
    p.setFont(DiagramFont(m.vp.zoom));
    p.setPen(QPen(Qt::black, 1));
    LabelBox(p, {m.X(b->m_x), m.Y(b->m_y + 50)}, Q(*caption));
}

void DrawPinHighlight(QPainter& p, const Mapper& m, const Diagram& d, int pinId)
{
    const CPin* pin = nullptr;
    for (const CPin& c : d.m_linkList.Pins())
        if (c.m_nId == pinId) { pin = &c; break; }
    if (pin == nullptr) return;
    p.setPen(QPen(QColor(0, 0, 255), 1));
    p.setFont(DiagramFont(m.vp.zoom));
    const int owner = d.m_blockList.FindLabel(pin->m_strLabel);
    if (owner >= 0) {
        const CItemBase& b = *d.m_blockList.At(owner);
        if (!pin->IsOutput()) LabelBox(p, {m.X(pin->m_x - 40), m.Y(pin->m_y + 20)}, Q(InputPinName(b, *pin)));
        else if (const auto name = OutputPinName(b, *pin)) LabelBox(p, {m.X(pin->m_x + 20), m.Y(pin->m_y + 10)}, Q(*name));
    }
    p.setPen(QPen(QColor(0, 0, 255), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(m.R(pin->m_x - 8, pin->m_y - 8, pin->m_x + 8, pin->m_y + 8));
}

} // namespace

QFont DiagramFont(float zoom, bool functionBlock)
{
    QFont f(functionBlock ? QStringLiteral("Times New Roman") : QStringLiteral("Courier New"));
    f.setStyleHint(functionBlock ? QFont::Serif : QFont::TypeWriter);
    f.setPointSizeF(std::max(1.0, static_cast<double>(static_cast<int>(zoom * 100.0f)) / 10.0));
    return f;
}

void PaintDiagram(QPainter& p, const Diagram& d, const ViewPort& vp, const DiagramOverlay& overlay,
                  const std::vector<LogicalPoint>& junctions, BlockPictures& pictures)
{
    const Mapper m{vp, OffsetsOf(vp)};
    const int cw = vp.clientWidth;
    const int ch = vp.clientHeight;
    const float z = vp.zoom;
    const int canvasW = static_cast<int>(static_cast<float>(PageWidth) * z);
    const int canvasH = static_cast<int>(static_cast<float>(vp.pages * PageHeight) * z);
    const bool small = cw < canvasW && ch < static_cast<int>(static_cast<float>(PageHeight) * z);
    // The canvas in client pixels.
    const QRect canvas(QPoint(m.o.offX - vp.scrollX, m.o.offY - vp.scrollY), QSize(canvasW, canvasH));
    p.setBrush(Qt::NoBrush);
    if (small) {
        p.fillRect(QRect(0, 0, cw + 1, ch + 1), Qt::white);
    } else {
        p.fillRect(QRect(0, 0, cw + 1, ch + 1), QColor(128, 128, 128));
        p.fillRect(canvas, Qt::white);
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(canvas.adjusted(-1, -1, 0, 0));
    }
    // Page lines, the last on the canvas bottom.
    if (vp.pages > 1) {
        p.setPen(QPen(Qt::black, 2));
        for (int k = 1; k <= vp.pages; ++k) {
            const int y = static_cast<int>(static_cast<float>(k * PageHeight) * z) - vp.scrollY + m.o.offY;
            p.drawLine(m.o.offX - vp.scrollX, y, canvasW + m.o.offX - vp.scrollX, y);
        }
    }
    const auto blocks = [&] {
        for (std::size_t i = 0; i < d.m_blockList.Count(); ++i) DrawBlock(p, m, *d.m_blockList.At(static_cast<std::ptrdiff_t>(i)), pictures);
    };
    const auto comments = [&] {
        for (std::size_t i = 0; i < d.m_commentList.Count(); ++i) DrawComment(p, m, *d.m_commentList.At(static_cast<std::ptrdiff_t>(i)));
    };
    const auto wires = [&] {
        for (std::size_t i = 0; i < d.m_wireList.Count(); ++i) DrawWire(p, m, *d.m_wireList.At(static_cast<std::ptrdiff_t>(i)), d.m_linkList);
    };
    if (small) {
        blocks();
        comments();
        wires();
        if (overlay.hoverBlock >= 0) DrawCaption(p, m, d, overlay.hoverBlock);
    } else {
        comments();
        blocks();
        if (overlay.hoverBlock >= 0) DrawCaption(p, m, d, overlay.hoverBlock);
        wires();
    }
    if (overlay.tool == 35 && overlay.hoverPinId > 0) DrawPinHighlight(p, m, d, overlay.hoverPinId);
    if (overlay.wireEndDrag && overlay.hoverPinId > 0) DrawPinHighlight(p, m, d, overlay.hoverPinId);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::black);
    for (const LogicalPoint& dot : junctions) p.drawEllipse(m.R(dot.x - 3, dot.y - 3, dot.x + 3, dot.y + 3));
    p.setBrush(Qt::NoBrush);
    const QPoint scroll(vp.scrollX, vp.scrollY);
    if (overlay.connecting)
        p.drawLine(QPoint(overlay.connectStart.x, overlay.connectStart.y) - scroll, QPoint(overlay.mouse.x, overlay.mouse.y) - scroll);
    if (overlay.wireEndDrag) {
        const QPoint mouse = QPoint(overlay.mouse.x, overlay.mouse.y) - scroll;
        p.drawLine(m.P(overlay.connectStart), mouse);
        const int h = static_cast<int>(4 * z);
        p.drawRect(QRect(mouse - QPoint(h, h), mouse + QPoint(h, h) - QPoint(1, 1)));
    }
    if (!small) {
        // Whatever reached past the canvas is covered by the margins again.
        const QColor grey(128, 128, 128);
        p.fillRect(QRect(QPoint(0, 0), QPoint(canvas.left() - 2, ch)), grey);
        p.fillRect(QRect(QPoint(canvas.right() + 2, 0), QPoint(cw + 1, ch)), grey);
        p.fillRect(QRect(QPoint(0, 0), QPoint(cw, canvas.top() - 2)), grey);
        p.fillRect(QRect(QPoint(0, canvas.bottom() + 2), QPoint(cw, ch + 1)), grey);
    }
    if (overlay.rubberBand) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        const QRect band = QRect(QPoint(overlay.rubber[0].x, overlay.rubber[0].y), QPoint(overlay.rubber[1].x, overlay.rubber[1].y)).normalized();
        p.drawRect(band);
    }
}

} // namespace dorvik

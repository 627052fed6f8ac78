#include "diagram/view/DiagramPainter.h"

#include "diagram/model/BlockClasses.h"
#include "diagram/model/ItemType.h"
#include "diagram/view/DiagramLabels.h"

#include <QFontMetrics>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <utility>

namespace dorvik {

namespace {

const QColor HandleRed(250, 0, 0);
const QColor TextBlue(0, 0, 250);
const QColor LabelGreen(0, 200, 0);

struct Mapper {
    const ViewPort& vp;
    CentringOffsets o;
    QFont plain;    // DiagramFont(zoom), made once a paint
    QFont function; // DiagramFont(zoom, true)
    int X(int u) const { return ToOutput(u, vp.zoom, vp.scrollX, o.offX); }
    int Y(int v) const { return ToOutput(v, vp.zoom, vp.scrollY, o.offY); }
    QPoint P(LogicalPoint pt) const { return {X(pt.x), Y(pt.y)}; }
    QRect R(int l, int t, int r, int b) const { return QRect(QPoint(X(l), Y(t)), QPoint(X(r) - 1, Y(b) - 1)); }
    // A comment's text corner: its canvas pixel, then scrolled.
    QPoint CommentCorner(const CTextLabel& c) const
    {
        const LogicalPoint at = CommentOutputCorner(vp, {c.m_x, c.m_y});
        return {at.x, at.y};
    }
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

// Draws `image` at `at` so that each output pixel keeps only the bits the image's pixel
// has too (the painter's RasterOp_SourceAndDestination). Into an image of 32-bit pixels
// without a transform or clip it is done here, pixel by pixel as the painter does it,
// which spares the painter's generic path its per-call cost.
void AndImage(QPainter& p, QPoint at, const QImage& image)
{
    QPaintDevice* device = p.device();
    const bool direct = device != nullptr && device->devType() == QInternal::Image && !p.hasClipping() &&
                        p.worldTransform().isIdentity() && image.format() == QImage::Format_RGB32;
    QImage* out = direct ? static_cast<QImage*>(device) : nullptr;
    // A shared image would be copied by the first write here, away from the painter's.
    if (out == nullptr || !out->isDetached() ||
        (out->format() != QImage::Format_RGB32 && out->format() != QImage::Format_ARGB32_Premultiplied)) {
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        p.drawImage(at, image);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        return;
    }
    const QRect area = QRect(at, image.size()) & out->rect();
    const int width = area.width();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QRgb* __restrict dest = reinterpret_cast<QRgb*>(out->scanLine(y)) + area.left();
        const QRgb* __restrict src = reinterpret_cast<const QRgb*>(image.constScanLine(y - at.y())) + (area.left() - at.x());
        for (int x = 0; x < width; ++x) dest[x] = (src[x] & dest[x]) | 0xff000000u;
    }
}

bool IsSettingsBlock(const CItemBase& b) { return InFamily(b.m_nType, family::SettingsBlock); }

void DrawBlock(QPainter& p, const Mapper& m, const CItemBase& b, const BlockRunState& run, RunModes modes,
               const std::string& underLine, BlockPictures& pictures)
{
    const bool fn = IsSettingsBlock(b);
    p.setFont(fn ? m.function : m.plain);
    p.setPen(Qt::black);
    const bool split = b.IsSplit();
    const int width = split ? 48 : BlockSize;
    if (!b.m_strComment.empty())
        Text(p, {m.X(b.m_x + (width - 8 * static_cast<int>(b.m_strComment.size())) / 2), m.Y(b.m_y - (split ? 16 : 32))},
             Q(b.m_strComment));
    if (!split) Text(p, {m.X(b.CentredTextX(b.m_strLabel.size())), m.Y(b.m_y - 16)}, Q(b.m_strLabel));
    if (const auto pic = BlockPicture(b, run.m_nValue, modes.m_bSimulating != 0)) {
        const float z = m.vp.zoom;
        const QRect target(m.X(b.m_x), m.Y(b.m_y), static_cast<int>(z * static_cast<float>(split ? 48 : 60)),
                           static_cast<int>(z * static_cast<float>(split ? 24 : 60)));
        // Dark picture pixels darken the output, white ones leave it as it is; the picture
        // is scaled once for each zoom.
        AndImage(p, target.topLeft(), pictures.Scaled(pic->id, target.size()));
    }
    const QString under = Q(underLine);
    if (!under.isEmpty()) {
        p.setPen(b.m_nType == ItemType::Pwm ? Qt::black : TextBlue);
        Text(p, {m.X(b.m_x), m.Y(b.m_y + 60)}, under);
        p.setPen(Qt::black);
    }
    if (b.m_bSelected != 0) {
        if (split) Handles(p, m, b.m_x, b.m_y, 48, 24);
        else Handles(p, m, b.m_x, b.m_y, 60, 60);
    }
}

// The wire's polyline in client pixels: start pin, route, end pin.
std::vector<QPoint> WirePoints(const Mapper& m, const WirePath& path)
{
    std::vector<QPoint> pts;
    pts.reserve(path.points.size());
    for (const LogicalPoint& q : path.points) pts.push_back(m.P(q));
    return pts;
}

void DrawWire(QPainter& p, const Mapper& m, const CWire& w, const WireRunState& run, RunModes modes,
              const WirePath& path, const std::vector<QPoint>& pts)
{
    QColor colour = Qt::black;
    if (run.m_nValue != 0) colour = modes.m_bSimulating != 0 ? QColor(0, 250, 0) : QColor(255, 0, 0);
    p.setPen(QPen(colour, 1));
    p.drawPolyline(pts.data(), static_cast<int>(pts.size()));
    if (w.m_bSelected != 0) {
        const auto square = [&](LogicalPoint q) { p.drawRect(m.R(q.x - 4, q.y - 4, q.x + 4, q.y + 4)); };
        p.setBrush(QColor(0, 0, 255));
        square(path.points.front());
        square(path.points.back());
        p.setBrush(QColor(255, 0, 0));
        for (std::size_t k = 1; k + 1 < path.points.size(); ++k) square(path.points[k]);
        p.setBrush(Qt::NoBrush);
    }
}

// A comment's text at its output corner `at`, `size` pixels measured.
void DrawComment(QPainter& p, const Mapper& m, const CTextLabel& c, QPoint at, LogicalPoint size)
{
    p.setFont(m.plain);
    p.setPen(Qt::black);
    p.drawText(QRect(at, QSize(4000, 4000)), Qt::AlignLeft | Qt::AlignTop, Q(c.m_strText));
    if (c.m_bSelected != 0) {
        const int h = static_cast<int>(8 * m.vp.zoom);
        const LogicalRect r{at.x(), at.y(), at.x() + size.x, at.y() + size.y};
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
    p.setFont(m.plain);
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
    p.setFont(m.plain);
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

// How far a text may reach from the corner it is drawn at, in output pixels, found
// without laying it out: every byte of its longest line twice the font's line height
// wide (more than any character of the diagram's fonts; a character of several bytes is
// never wider than that many), each tab a whole tab stop, a line height for every line, and a
// character's width of slack on every side for overhanging glyphs. The bounds used to
// skip what is not visible are built on it, so they are never smaller than what the
// text paints.
class TextReach {
public:
    TextReach(const QFont& font, QPaintDevice* device)
    {
        const QFontMetrics fm = device != nullptr ? QFontMetrics(font, device) : QFontMetrics(font);
        // Not maxWidth(): a font's widest glyph anywhere in it can be many times an em.
        perByte_ = std::max(2 * fm.height(), 1);
        line_ = std::max({fm.lineSpacing(), fm.height(), 1});
        tab_ = std::max(80, 8 * perByte_);
    }
    QRect At(QPoint at, const std::string& text) const
    {
        if (text.empty()) return {};
        long long lines = 1;
        long long widest = 0;
        long long line = 0;
        for (const char c : text) {
            if (c == '\n') {
                ++lines;
                line = 0;
                continue;
            }
            line += c == '\t' ? tab_ : perByte_;
            widest = std::max(widest, line);
        }
        const long long limit = 1 << 24;
        const auto width = static_cast<int>(std::min(limit, widest));
        const auto height = static_cast<int>(std::min(limit, line_ * lines));
        return QRect(at, QSize(width, height)).adjusted(-perByte_, -perByte_, perByte_, perByte_);
    }

private:
    int perByte_ = 1;
    int line_ = 1;
    int tab_ = 80;
};

// Everything a block paints: the body with its picture and selection handles, the
// comment over it, its label and the line of values under it.
template <class TextMeasure>
QRect BlockReach(const Mapper& m, const CItemBase& b, const std::string& underLine, const TextMeasure& text)
{
    const bool split = b.IsSplit();
    const int width = split ? 48 : BlockSize;
    const int height = split ? 24 : BlockSize;
    QRect r = m.R(b.m_x - 4, b.m_y - 4, b.m_x + width + 4, b.m_y + height + 4);
    r |= text.At({m.X(b.m_x + (width - 8 * static_cast<int>(b.m_strComment.size())) / 2), m.Y(b.m_y - (split ? 16 : 32))},
                 b.m_strComment);
    if (!split) r |= text.At({m.X(b.CentredTextX(b.m_strLabel.size())), m.Y(b.m_y - 16)}, b.m_strLabel);
    r |= text.At({m.X(b.m_x), m.Y(b.m_y + 60)}, underLine);
    return r.adjusted(-2, -2, 2, 2);
}

// Everything a wire paints: its polyline and, when selected, the squares on its pins and
// route points.
QRect WireReach(const Mapper& m, const std::vector<QPoint>& pts)
{
    int left = pts.front().x();
    int right = left;
    int top = pts.front().y();
    int bottom = top;
    for (const QPoint& q : pts) {
        left = std::min(left, q.x());
        right = std::max(right, q.x());
        top = std::min(top, q.y());
        bottom = std::max(bottom, q.y());
    }
    const int h = static_cast<int>(std::ceil(4.0f * m.vp.zoom)) + 3;
    return QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(-h, -h, h, h);
}

// Everything a comment paints: its text from its corner and the selection handles
// outside its measured rectangle (`measured`: none yet, the text's reach alone).
QRect CommentReach(const Mapper& m, QPoint at, const std::string& text, const TextReach& reach,
                   LogicalPoint measured = {})
{
    QRect r = QRect(at, QSize(std::max(0, measured.x), std::max(0, measured.y))) | reach.At(at, text) |
              QRect(at, QSize(1, 1));
    const int h = static_cast<int>(8 * m.vp.zoom) + 3;
    return r.adjusted(-h, -h, h, h);
}

// The pins of the link table by id, the last of each id winning as in CPinList::FindLastById.
class PinsById {
public:
    explicit PinsById(const CPinList& list) : pins_(list.Pins())
    {
        byId_.reserve(pins_.size());
        for (std::size_t i = 0; i < pins_.size(); ++i) byId_.emplace_back(pins_[i].m_nId, i);
        std::sort(byId_.begin(), byId_.end());
    }
    const CPin* Last(int id) const
    {
        const auto it = std::upper_bound(byId_.begin(), byId_.end(), std::pair{id, pins_.size()});
        if (it == byId_.begin() || std::prev(it)->first != id) return nullptr;
        return &pins_[std::prev(it)->second];
    }

private:
    const std::vector<CPin>& pins_;
    std::vector<std::pair<int, std::size_t>> byId_;
};

} // namespace

std::string UnderLine(const CItemBase& b, const BlockRunState& run, RunModes modes)
{
    if (const auto* ai = BlockAs<CAinput>(&b)) return ai->ValueLine();
    if (IsSettingsBlock(b) || b.m_nType == ItemType::HsInput || (b.m_nType == ItemType::Pwm && run.m_nValue != 0)) return b.ParamText(run, modes);
    return {};
}

// Where a text drawn at a corner lands, laid out as the paint lays it out, with a
// character's height of slack on every side for glyphs that reach past their advances.
class TextArea {
public:
    TextArea(const QFont& font, QPaintDevice* device)
        : metrics_(device != nullptr ? QFontMetrics(font, device) : QFontMetrics(font)),
          slack_(std::max(metrics_.height(), 1))
    {
    }
    QRect At(QPoint at, const std::string& text) const
    {
        if (text.empty()) return {};
        return metrics_.boundingRect(QRect(at, QSize(4000, 4000)), Qt::AlignLeft | Qt::AlignTop, Q(text))
            .adjusted(-slack_, -slack_, slack_, slack_);
    }

private:
    QFontMetrics metrics_;
    int slack_;
};

struct PaintAreas::Parts {
    Parts(const Diagram& diagram, const ViewPort& port, QPaintDevice* device)
        : vp(port), m{vp, OffsetsOf(vp), DiagramFont(vp.zoom), DiagramFont(vp.zoom, true)}, plainText(m.plain, device),
          blockText(m.function, device), pins(diagram.m_linkList), canvas(diagram.Canvas())
    {
    }
    const ViewPort vp;
    const Mapper m;
    const TextArea plainText;
    const TextArea blockText;
    const PinsById pins;
    const LogicalRect canvas;
};

PaintAreas::PaintAreas(const Diagram& diagram, const ViewPort& vp, QPaintDevice* device)
    : parts_(std::make_unique<Parts>(diagram, vp, device))
{
}

PaintAreas::~PaintAreas() = default;

QRect PaintAreas::Block(const CItemBase& b, const std::string& underLine) const
{
    const Parts& a = *parts_;
    return BlockReach(a.m, b, underLine, IsSettingsBlock(b) ? a.blockText : a.plainText);
}

QRect PaintAreas::Wire(const CWire& w) const
{
    const Parts& a = *parts_;
    const CPin* s = a.pins.Last(w.m_nStartPin);
    const CPin* e = a.pins.Last(w.m_nEndPin);
    if (s == nullptr || e == nullptr) return {};
    return WireReach(a.m, WirePoints(a.m, w.RoutedPath({s->m_x, s->m_y}, {e->m_x, e->m_y}, a.canvas)));
}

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
    PaintDiagram(p, d, vp, overlay, junctions, pictures, QRect(0, 0, std::max(1, vp.clientWidth), std::max(1, vp.clientHeight)));
}

void PaintDiagram(QPainter& p, const Diagram& d, const ViewPort& vp, const DiagramOverlay& overlay,
                  const std::vector<LogicalPoint>& junctions, BlockPictures& pictures, const QRect& visible,
                  const CommentMeasure& measure)
{
    PaintDiagram(p, d, vp, overlay, junctions, pictures, QRegion(visible), measure);
}

void PaintDiagram(QPainter& p, const Diagram& d, const ViewPort& vp, const DiagramOverlay& overlay,
                  const std::vector<LogicalPoint>& junctions, BlockPictures& pictures, const QRegion& visible,
                  const CommentMeasure& measure)
{
    const Mapper m{vp, OffsetsOf(vp), DiagramFont(vp.zoom), DiagramFont(vp.zoom, true)};
    const DiagramRunState rest;
    const DiagramRunState& run = overlay.run ? *overlay.run : rest;
    const RunModes modes = run.Modes();
    const int cw = vp.clientWidth;
    const int ch = vp.clientHeight;
    const float z = vp.zoom;
    const int canvasW = static_cast<int>(static_cast<float>(PageWidth) * z);
    const int canvasH = static_cast<int>(static_cast<float>(vp.pages * PageHeight) * z);
    const bool small = cw < canvasW && ch < static_cast<int>(static_cast<float>(PageHeight) * z);
    // The canvas in client pixels.
    const QRect canvas(QPoint(m.o.offX - vp.scrollX, m.o.offY - vp.scrollY), QSize(canvasW, canvasH));
    p.setBrush(Qt::NoBrush);
    // The background of the visible part of the client area: white, or the canvas white
    // in grey margins, each pixel filled once.
    const QRect background(0, 0, cw + 1, ch + 1);
    if (small) {
        for (const QRect& part : visible & background) p.fillRect(part, Qt::white);
    } else {
        const QRect sheet = canvas & background;
        for (const QRect& margin : (QRegion(background) - QRegion(sheet)) & visible) p.fillRect(margin, QColor(128, 128, 128));
        for (const QRect& part : visible & sheet) p.fillRect(part, Qt::white);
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
    // Only what reaches into the visible rectangle is drawn; each object's reach is
    // taken generously, so that the pixels inside are those of a full paint.
    const TextReach plainText(m.plain, p.device());
    const TextReach blockText(m.function, p.device());
    const auto blocks = [&] {
        for (const CItemBase& b : d.m_blockList) {
            const BlockRunState& state = run.Of(b);
            const std::string under = UnderLine(b, state, modes);
            if (visible.intersects(BlockReach(m, b, under, IsSettingsBlock(b) ? blockText : plainText)))
                DrawBlock(p, m, b, state, modes, under, pictures);
        }
    };
    const auto measured = [&](const std::string& text) {
        if (measure) return measure(text);
        if (text.empty()) return LogicalPoint{};
        const QRect r = QFontMetrics(m.plain, p.device())
                            .boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignLeft | Qt::AlignTop, Q(text));
        return LogicalPoint{r.width(), r.height()};
    };
    const auto comments = [&] {
        for (const CTextLabel& c : d.m_commentList) {
            const QPoint at = m.CommentCorner(c);
            // Measured only when its text's reach comes into view.
            if (!visible.intersects(CommentReach(m, at, c.m_strText, plainText))) continue;
            const LogicalPoint size = measured(c.m_strText);
            if (visible.intersects(CommentReach(m, at, c.m_strText, plainText, size))) DrawComment(p, m, c, at, size);
        }
    };
    const PinsById pins(d.m_linkList);
    const LogicalRect wireCanvas = d.Canvas();
    const auto wires = [&] {
        for (const CWire& w : d.m_wireList) {
            const CPin* s = pins.Last(w.m_nStartPin);
            const CPin* e = pins.Last(w.m_nEndPin);
            if (s == nullptr || e == nullptr) continue;
            const WirePath path = w.RoutedPath({s->m_x, s->m_y}, {e->m_x, e->m_y}, wireCanvas);
            const std::vector<QPoint> pts = WirePoints(m, path);
            if (visible.intersects(WireReach(m, pts))) DrawWire(p, m, w, run.Wire(w), modes, path, pts);
        }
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
    for (const LogicalPoint& dot : junctions) {
        const QRect r = m.R(dot.x - 3, dot.y - 3, dot.x + 3, dot.y + 3);
        if (visible.intersects(r.adjusted(-2, -2, 2, 2))) p.drawEllipse(r);
    }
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
        // Whatever reached past the canvas is covered by the margins again, inside the
        // visible part.
        const QColor grey(128, 128, 128);
        p.save();
        p.setClipRegion(visible, Qt::IntersectClip);
        p.fillRect(QRect(QPoint(0, 0), QPoint(canvas.left() - 2, ch)), grey);
        p.fillRect(QRect(QPoint(canvas.right() + 2, 0), QPoint(cw + 1, ch)), grey);
        p.fillRect(QRect(QPoint(0, 0), QPoint(cw, canvas.top() - 2)), grey);
        p.fillRect(QRect(QPoint(0, canvas.bottom() + 2), QPoint(cw, ch + 1)), grey);
        p.restore();
    }
    if (overlay.rubberBand) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        const QRect band = QRect(QPoint(overlay.rubber[0].x, overlay.rubber[0].y), QPoint(overlay.rubber[1].x, overlay.rubber[1].y)).normalized();
        p.drawRect(band);
    }
}

} // namespace dorvik

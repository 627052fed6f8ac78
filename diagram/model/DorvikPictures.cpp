/*
 * Draws the toolbar, palette, application and device pictures with QPainter. CommandIcon turns a
 * command into a drawing function, looking first among the block tools and then in its switch, and
 * wraps that function in a DrawnIconEngine. The engine runs it on the first request for a size or
 * a picture, and keeps the result in a state shared by its copies. The command drawings work in a
 * square of 24 by 24 units and choose their own pens, brushes and fonts. ApplicationIcon and
 * DevicePicture use larger coordinates and paint at once.
 */
#include "diagram/model/DorvikPictures.h"

#include "diagram/model/Commands.h"
#include "diagram/model/ItemType.h"
#include "diagram/model/ModelInfo.h"

#include <QFont>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <functional>
#include <memory>

namespace dorvik {

namespace {

const QColor Ink(40, 48, 64);
const QColor Blue(38, 102, 186);
const QColor Green(44, 150, 80);
const QColor Red(200, 60, 50);
const QColor Paper(252, 252, 248);
const QColor Amber(230, 170, 40);

using Drawing = std::function<void(QPainter&)>;

// The picture at its size and at twice its size.
QIcon drawIcon(const Drawing& draw)
{
    QIcon icon;
    // The second pass makes a pixmap of 48 by 48 pixels with ratio 2, so the painter still sees 24
    // by 24 units and a drawing need not know its scale.
    for (int scale : {1, 2}) {
        QPixmap pm(24 * scale, 24 * scale);
        // Has to be set before the painter is opened, as QPainter takes its coordinate scale from
        // the pixmap at that moment.
        pm.setDevicePixelRatio(scale);
        // A new QPixmap has undefined contents, so it is cleared before the first stroke.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
        // Painting ends before the icon takes its copy, so what is shared is a finished picture
        // that no painter holds.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

// An icon whose pictures are drawn when it is first shown, then kept: every command's
// picture is made at start, and most are seen only once a menu opens or a palette is
// chosen. Once drawn it answers as the drawn icon itself does; its copies share it.
class DrawnIconEngine final : public QIconEngine {
public:
    // The icon starts out null, which icon() reads as "not drawn yet".
    explicit DrawnIconEngine(Drawing draw) : shared_(std::make_shared<Shared>(Shared{std::move(draw), {}})) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // The explicit ratio of 1.0 asks for `size` in real pixels; the overload without a ratio
        // would bring in the application's own device pixel ratio.
        return icon().pixmap(size, 1.0, mode, state);
    }
    // QIcon::pixmap expects a logical size with the ratio beside it, hence the division: 48 by 48
    // at scale 2 is asked for as 24 by 24 at ratio 2, which the larger picture of drawIcon matches
    // exactly.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // `size` is in device pixels here.
        return icon().pixmap(size / scale, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // Size questions are answered from the drawn pictures, so asking for one also triggers the
        // drawing.
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // Answered without calling icon(), so a mere null test does not draw anything.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("DorvikDrawn"); }
    // The implicit copy constructor copies only the shared pointer, so whichever copy is shown
    // first draws the pictures for the others too.
    QIconEngine* clone() const override { return new DrawnIconEngine(*this); }

private:
    // The drawing function and its result live together, so that a copy made before the first
    // showing still finds the icon drawn later through another copy.
    struct Shared {
        Drawing draw;
        QIcon icon;
    };
    const QIcon& icon()
    {
        // Drawing happens once as long as the function leaves a non-null icon, which drawIcon does
        // by adding two pixmaps. There is no lock: pixmaps are used on the GUI thread.
        if (shared_->icon.isNull()) shared_->icon = drawIcon(shared_->draw);
        return shared_->icon;
    }
    std::shared_ptr<Shared> shared_;
};

// QIcon takes ownership of the engine and deletes it.
QIcon drawnIcon(Drawing draw) { return QIcon(new DrawnIconEngine(std::move(draw))); }

QPen pen(const QColor& c, qreal w = 1.6) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

void sheet(QPainter& p)
{
    QPainterPath path;
    path.moveTo(5, 2.5);
    path.lineTo(15, 2.5);
    path.lineTo(19.5, 7);
    path.lineTo(19.5, 21.5);
    path.lineTo(5, 21.5);
    path.closeSubpath();
    p.setPen(pen(Ink, 1.2));
    p.setBrush(Paper);
    p.drawPath(path);
    // The outline already cuts the corner from (15, 2.5) to (19.5, 7); these two lines add the
    // folded flap inside it.
    p.drawLine(QPointF(15, 2.5), QPointF(15, 7));
    p.drawLine(QPointF(15, 7), QPointF(19.5, 7));
}

void folder(QPainter& p)
{
    p.setPen(pen(Ink, 1.2));
    p.setBrush(Amber);
    QPainterPath path;
    path.moveTo(2.5, 6);
    path.lineTo(9, 6);
    path.lineTo(11, 8);
    path.lineTo(20.5, 8);
    path.lineTo(20.5, 19.5);
    path.lineTo(2.5, 19.5);
    path.closeSubpath();
    p.drawPath(path);
    // The lighter front is painted last and covers the lower part of the back, leaving the tab
    // visible above y = 10.5.
    p.setBrush(QColor(246, 204, 96));
    p.drawRect(QRectF(2.5, 10.5, 18, 9));
}

void disk(QPainter& p)
{
    p.setPen(pen(Ink, 1.2));
    p.setBrush(Blue);
    p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
    // Label and shutter are painted over the blue body, so the body has to come first.
    p.setBrush(Paper);
    p.drawRect(QRectF(7, 3.5, 10, 6));
    p.setBrush(QColor(220, 226, 236));
    p.drawRect(QRectF(6.5, 13, 11, 7.5));
}

void printer(QPainter& p, bool lens)
{
    p.setPen(pen(Ink, 1.2));
    p.setBrush(Paper);
    p.drawRect(QRectF(7, 3, 10, 6));
    p.setBrush(QColor(200, 205, 215));
    p.drawRoundedRect(QRectF(3, 9, 18, 8), 1.5, 1.5);
    // The lower sheet starts at y = 14, inside the body that ends at 17, and is painted after it
    // so that the paper seems to come out of the front.
    p.setBrush(Paper);
    p.drawRect(QRectF(7, 14, 10, 7));
    if (lens) {
        // An alpha of 200 lets the printer show faintly through the lens.
        p.setBrush(QColor(255, 255, 255, 200));
        p.setPen(pen(Blue, 1.8));
        p.drawEllipse(QPointF(15, 15), 4.5, 4.5);
        p.drawLine(QPointF(18.3, 18.3), QPointF(22, 22));
    }
}

void arrow(QPainter& p, bool back)
{
    p.setPen(pen(Blue, 2.2));
    // The shaft is an open curve; with a brush set, drawPath would close and fill it. The brush
    // comes back only for the head.
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    if (back) {
        path.moveTo(18, 18);
        path.cubicTo(20, 10, 14, 6, 7, 9);
        p.drawPath(path);
        p.setBrush(Blue);
        p.drawPolygon(QPolygonF({QPointF(4, 9), QPointF(9, 5), QPointF(9, 13)}));
    } else {
        // The mirror image of the other arrow about x = 12: each x becomes 24 - x, so the start
        // moves from 18 to 6 and the tip from 4 to 20. A change to one side needs the same change
        // on the other.
        path.moveTo(6, 18);
        path.cubicTo(4, 10, 10, 6, 17, 9);
        p.drawPath(path);
        p.setBrush(Blue);
        p.drawPolygon(QPolygonF({QPointF(20, 9), QPointF(15, 5), QPointF(15, 13)}));
    }
}

void magnifier(QPainter& p, int sign)
{
    p.setPen(pen(Ink, 1.8));
    p.setBrush(QColor(235, 242, 252));
    p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
    p.drawLine(QPointF(14.8, 14.8), QPointF(20.5, 20.5));
    p.setPen(pen(Blue, 2));
    // A positive sign draws both strokes and makes a plus, a negative one only this stroke and
    // makes a minus, and zero draws neither and writes the ratio instead.
    if (sign != 0) p.drawLine(QPointF(7, 10), QPointF(13, 10));
    if (sign > 0) p.drawLine(QPointF(10, 7), QPointF(10, 13));
    if (sign == 0) {
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 6, QFont::Bold));
        p.drawText(QRectF(3.5, 3.5, 13, 13), Qt::AlignCenter, QStringLiteral("1:1"));
    }
}

void scissors(QPainter& p)
{
    p.setPen(pen(Ink, 1.6));
    p.drawLine(QPointF(7, 3), QPointF(15, 15));
    p.drawLine(QPointF(17, 3), QPointF(9, 15));
    // Without a brush the rings stay hollow.
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(Red, 1.8));
    p.drawEllipse(QPointF(7, 18), 3.2, 3.2);
    p.drawEllipse(QPointF(17, 18), 3.2, 3.2);
}

void twoSheets(QPainter& p)
{
    p.setPen(pen(Ink, 1.2));
    p.setBrush(QColor(225, 230, 238));
    p.drawRect(QRectF(3.5, 3.5, 11, 13));
    // Painted second so that the front sheet hides the overlapping corner of the rear one.
    p.setBrush(Paper);
    p.drawRect(QRectF(9.5, 8.5, 11, 13));
}

void clipboard(QPainter& p)
{
    p.setPen(pen(Ink, 1.2));
    p.setBrush(QColor(196, 150, 96));
    p.drawRoundedRect(QRectF(4, 4, 14, 17), 1.5, 1.5);
    p.setBrush(QColor(190, 195, 205));
    p.drawRect(QRectF(8, 2.5, 6, 3.5));
    p.setBrush(Paper);
    // The paper reaches to x = 20 and y = 22, past the board's edges at 18 and 21, so it stands
    // out from the board.
    p.drawRect(QRectF(10, 10, 10, 12));
}

void cross(QPainter& p)
{
    p.setPen(pen(Red, 2.6));
    p.drawLine(QPointF(6, 6), QPointF(18, 18));
    p.drawLine(QPointF(18, 6), QPointF(6, 18));
}

void play(QPainter& p)
{
    p.setPen(pen(Ink, 1.2));
    p.setBrush(Green);
    p.drawPolygon(QPolygonF({QPointF(7, 4), QPointF(20, 12), QPointF(7, 20)}));
}

void panel(QPainter& p)
{
    p.setPen(pen(Ink, 1.2));
    p.setBrush(QColor(220, 224, 214));
    p.drawRoundedRect(QRectF(2.5, 4.5, 19, 15), 2, 2);
    p.setBrush(QColor(150, 190, 120));
    p.drawRect(QRectF(5, 7, 9, 6));
    p.setBrush(Ink);
    // The three keys lie at y = 8, 12 and 16, to the right of the display that ends at x = 14.
    for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF(17.5, 8 + i * 4), 1.2, 1.2);
}

void plug(QPainter& p)
{
    p.setPen(pen(Ink, 1.6));
    p.setBrush(QColor(200, 205, 215));
    p.drawRoundedRect(QRectF(5, 8, 10, 9), 2, 2);
    p.drawLine(QPointF(8, 8), QPointF(8, 3.5));
    p.drawLine(QPointF(12, 8), QPointF(12, 3.5));
    // The brush is cleared because the cable is an open curve that would otherwise be filled.
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(Blue, 2));
    QPainterPath cable;
    cable.moveTo(10, 17);
    cable.cubicTo(10, 22, 20, 22, 20, 15);
    p.drawPath(cable);
}

void transfer(QPainter& p, bool toRelay)
{
    p.setPen(pen(Ink, 1.2));
    p.setBrush(QColor(220, 224, 214));
    p.drawRoundedRect(QRectF(12.5, 4.5, 9, 15), 1.5, 1.5);
    p.setBrush(QColor(150, 190, 120));
    p.drawRect(QRectF(14.5, 7, 5, 3.5));
    // Direction shows in both colour and shape: red with the tip at x = 11, next to the relay's
    // edge at 12.5, for a transfer to it; green with the tip at 2.5, pointing away, for one from
    // it.
    p.setPen(pen(toRelay ? Red : Green, 2.2));
    p.setBrush(toRelay ? Red : Green);
    if (toRelay) {
        p.drawLine(QPointF(2.5, 13), QPointF(8, 13));
        p.drawPolygon(QPolygonF({QPointF(11, 13), QPointF(7, 9.5), QPointF(7, 16.5)}));
    } else {
        p.drawLine(QPointF(6, 13), QPointF(11, 13));
        p.drawPolygon(QPolygonF({QPointF(2.5, 13), QPointF(6.5, 9.5), QPointF(6.5, 16.5)}));
    }
}

void pointer(QPainter& p)
{
    p.setPen(pen(Ink, 1.2));
    p.setBrush(Paper);
    p.drawPolygon(QPolygonF({QPointF(6, 3), QPointF(6, 19), QPointF(10, 15), QPointF(13, 21.5), QPointF(15.5, 20.5),
                             QPointF(12.5, 14), QPointF(18, 14)}));
}

void textTool(QPainter& p)
{
    p.setPen(Ink);
    p.setFont(QFont(QStringLiteral("DejaVu Serif"), 14, QFont::Bold));
    // Centred in the whole 24 by 24 square; the text takes its colour from the pen, not from the
    // brush.
    p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("A"));
}

void connectTool(QPainter& p)
{
    p.setPen(pen(Blue, 1.8));
    p.drawLine(QPointF(4, 6), QPointF(12, 6));
    p.drawLine(QPointF(12, 6), QPointF(12, 18));
    p.drawLine(QPointF(12, 18), QPointF(20, 18));
    p.setBrush(Blue);
    p.drawEllipse(QPointF(4, 6), 2, 2);
    p.drawEllipse(QPointF(20, 18), 2, 2);
}

void splitTool(QPainter& p)
{
    p.setPen(pen(Blue, 1.8));
    p.drawLine(QPointF(3, 12), QPointF(12, 12));
    p.drawLine(QPointF(12, 12), QPointF(20, 5));
    p.drawLine(QPointF(12, 12), QPointF(20, 19));
    p.setBrush(Blue);
    p.drawEllipse(QPointF(12, 12), 2.4, 2.4);
}

void palette(QPainter& p, const QString& label)
{
    p.setPen(pen(Ink, 1.2));
    p.setBrush(QColor(236, 240, 246));
    p.drawRect(QRectF(3.5, 3.5, 17, 17));
    p.setBrush(QColor(180, 196, 220));
    p.drawRect(QRectF(3.5, 3.5, 17, 5));
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 7, QFont::Bold));
    // The label is centred below the title strip: the strip takes 5 of the 17 units, so the text
    // area starts at 8.5 and is 12 high.
    p.drawText(QRectF(3.5, 8.5, 17, 12), Qt::AlignCenter, label);
}

void help(QPainter& p)
{
    p.setPen(pen(Blue, 1.4));
    p.setBrush(QColor(232, 240, 252));
    p.drawEllipse(QPointF(12, 12), 9, 9);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 12, QFont::Bold));
    p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("?"));
}

void info(QPainter& p)
{
    p.setPen(pen(Blue, 1.4));
    p.setBrush(QColor(232, 240, 252));
    p.drawEllipse(QPointF(12, 12), 9, 9);
    p.setFont(QFont(QStringLiteral("DejaVu Serif"), 12, QFont::Bold));
    p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("i"));
}

// A block of the diagram as its tool picture: a box with its short name, an input pin
// on the left and an output pin on the right (sources and sinks have one side only).
void block(QPainter& p, const QString& label, int pins, const QColor& fill)
{
    p.setPen(pen(Ink, 1.2));
    // `pins` is a bit mask: 1 draws the left pin, 2 the right, 3 both. The pins end at x = 5 and x
    // = 19, the edges of the box.
    if (pins & 1) p.drawLine(QPointF(1, 12), QPointF(5, 12));
    if (pins & 2) p.drawLine(QPointF(19, 12), QPointF(23, 12));
    p.setBrush(fill);
    p.drawRect(QRectF(5, 4.5, 14, 15));
    // The box is only 14 units wide, so a label of three or more characters drops from 7 to 5
    // points.
    QFont f(QStringLiteral("DejaVu Sans Condensed"), label.size() > 2 ? 5 : 7, QFont::Bold);
    p.setFont(f);
    p.drawText(QRectF(5, 4.5, 14, 15), Qt::AlignCenter, label);
}

QIcon blockIcon(int itemType)
{
    // Filled by palette: inputs and outputs, logic, function blocks.
    static const std::array<QColor, 3> fills = {QColor(222, 236, 252), QColor(236, 246, 226), QColor(252, 240, 220)};
    const auto info = FindItemType(itemType);
    // An unknown item type, or one with a negative palette, gets a null icon. The palette also
    // indexes `fills`, so a further palette needs a further colour there.
    if (info && info->palette >= 0) {
        const QString label = QString::fromUtf8(info->iconText.data(), static_cast<qsizetype>(info->iconText.size()));
        const int pins = info->iconSides;
        const QColor fill = fills[static_cast<std::size_t>(info->palette)];
        // Captured by value, because the drawing runs long after this function has returned and
        // its locals are gone.
        return drawnIcon([=](QPainter& p) { block(p, label, pins, fill); });
    }
    return {};
}

} // namespace

QIcon CommandIcon(int command)
{
    // Block tools are looked up first, and a match returns at once even if its icon is null, so a
    // command listed here does not reach the switch.
    for (const BlockTool& t : BlockTools)
        if (t.command == command) return blockIcon(t.itemType);
    switch (command) {
    case cmd::NewDiagram: return drawnIcon(sheet);
    case cmd::FileOpen: return drawnIcon(folder);
    case cmd::FileSave: return drawnIcon(disk);
    // A Drawing takes only the painter, so drawings with a further argument are wrapped in a
    // lambda that fixes it.
    case cmd::Print: return drawnIcon([](QPainter& p) { printer(p, false); });
    case cmd::PrintPreview: return drawnIcon([](QPainter& p) { printer(p, true); });
    case cmd::Undo: return drawnIcon([](QPainter& p) { arrow(p, true); });
    case cmd::Redo: return drawnIcon([](QPainter& p) { arrow(p, false); });
    case cmd::Cut: return drawnIcon(scissors);
    case cmd::Copy: return drawnIcon(twoSheets);
    case cmd::Paste: return drawnIcon(clipboard);
    case cmd::Delete: return drawnIcon(cross);
    case cmd::ZoomIn: return drawnIcon([](QPainter& p) { magnifier(p, 1); });
    case cmd::ZoomOut: return drawnIcon([](QPainter& p) { magnifier(p, -1); });
    case cmd::ZoomReset: return drawnIcon([](QPainter& p) { magnifier(p, 0); });
    case cmd::Simulation: return drawnIcon(play);
    case cmd::PanelView: return drawnIcon(panel);
    case cmd::DeviceConnect: return drawnIcon(plug);
    case cmd::DeviceRead: return drawnIcon([](QPainter& p) { transfer(p, false); });
    case cmd::DeviceWrite: return drawnIcon([](QPainter& p) { transfer(p, true); });
    case cmd::ToolSelect: return drawnIcon(pointer);
    case cmd::ToolText: return drawnIcon(textTool);
    case cmd::ToolConnect: return drawnIcon(connectTool);
    case cmd::ToolSplit: return drawnIcon(splitTool);
    case cmd::PaletteA: return drawnIcon([](QPainter& p) { palette(p, QStringLiteral("I/Q")); });
    // drawText treats "&" as a mnemonic mark only when Qt::TextShowMnemonic is passed, so a single
    // one is enough here.
    case cmd::PaletteB: return drawnIcon([](QPainter& p) { palette(p, QStringLiteral("&")); });
    case cmd::PaletteC: return drawnIcon([](QPainter& p) { palette(p, QStringLiteral("T/C")); });
    case cmd::Help: return drawnIcon(help);
    case cmd::About: return drawnIcon(info);
    default: return {};
    }
}

QIcon ApplicationIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // The picture is laid out on 64 by 64 units and redrawn for every size instead of being
        // resampled: at 16 pixels the scale is 0.25 and the 2.5 unit outline becomes 0.625 pixels.
        p.scale(size / 64.0, size / 64.0);
        p.setPen(QPen(Ink, 2.5));
        p.setBrush(QColor(54, 110, 190));
        p.drawRoundedRect(QRectF(3, 3, 58, 58), 10, 10);
        p.setPen(QPen(Qt::white, 3));
        p.drawLine(QPointF(9, 22), QPointF(20, 22));
        p.drawLine(QPointF(9, 42), QPointF(20, 42));
        p.drawLine(QPointF(44, 32), QPointF(55, 32));
        p.setBrush(QColor(250, 250, 245));
        p.setPen(QPen(Qt::white, 2));
        p.drawRect(QRectF(20, 14, 24, 36));
        p.setPen(Ink);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 14, QFont::Bold));
        p.drawText(QRectF(20, 14, 24, 36), Qt::AlignCenter, QStringLiteral("&"));
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

// The housing width follows from a bit of `modelCode`, the terminals and the texts from `model`,
// so both must describe the same relay. `width` must be positive, as it sets the scale and the
// pixmap size.
QPixmap DevicePicture(const CModelInfo& model, int modelCode, int width)
{
    const bool wide = (modelCode & ModelBitWide) != 0;
    const int units = wide ? 9 : 6;       // width in modules of 10 units
    // This gives 98 units for a wide model and 68 for a narrow one, including a margin of 4 on
    // each side of the housing.
    const qreal w = units * 10.0 + 8.0;   // picture coordinates
    const qreal h = 96.0;
    const qreal scale = width / w;
    // The extra row makes up for the truncation: a narrow model at width 200 has scale 2.94 and
    // height 282.35, which becomes 283 instead of losing its last partial row.
    QPixmap pm(width, static_cast<int>(h * scale) + 1);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    // Housing.
    p.setPen(QPen(QColor(120, 124, 130), 0.8));
    p.setBrush(QColor(226, 228, 222));
    p.drawRoundedRect(QRectF(4, 4, w - 8, h - 8), 3, 3);
    // Terminal rows: inputs on top, outputs below.
    auto terminals = [&](qreal y, int count) {
        // The row keeps 8 units free at each end, and max guards the division against a count of
        // zero. Ten terminals on a narrow model get (68 - 16) / 10 = 5.2 units each.
        const qreal step = (w - 16) / std::max(count, 1);
        for (int i = 0; i < count; ++i) {
            p.setBrush(QColor(170, 174, 178));
            // The body takes the middle 70 percent of its step, leaving 15 percent on either side
            // as the gap between neighbours.
            p.drawRect(QRectF(8 + i * step + step * 0.15, y, step * 0.7, 7));
            p.setBrush(QColor(90, 94, 98));
            p.drawEllipse(QPointF(8 + i * step + step * 0.5, y + 3.5), 1.6, 1.6);
        }
    };
    terminals(8, model.m_nInputs + 2);
    // The row starts at 81 and is 7 high, so it ends 8 units above the lower edge, matching the
    // upper row's distance from the top.
    terminals(h - 15, model.m_nOutputs + 2);
    // The LCD and the eight keys.
    p.setPen(QPen(QColor(60, 70, 60), 0.8));
    p.setBrush(QColor(168, 200, 130));
    const QRectF lcd(12, 24, 36, 22);
    p.drawRect(lcd);
    p.setPen(QColor(60, 80, 50));
    p.setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 3));
    // A fixed sample text, the same for every model, inset a little from the display's frame.
    p.drawText(lcd.adjusted(2, 1, -1, -1), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("I 123456\nQ 1234\n12:00"));
    p.setPen(QPen(QColor(80, 84, 90), 0.6));
    p.setBrush(QColor(96, 100, 110));
    // Four keys at a pitch of 9.5 end at x = 47.5, just within the display's right edge at 48.
    for (int i = 0; i < 4; ++i) p.drawRoundedRect(QRectF(12 + i * 9.5, 50, 7, 5), 1, 1);
    p.setBrush(QColor(60, 110, 180));
    for (int i = 0; i < 4; ++i) p.drawRoundedRect(QRectF(12 + i * 9.5, 58, 7, 5), 1, 1);
    // Name plate.
    p.setPen(QColor(40, 48, 64));
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 4, QFont::Bold));
    // The text area runs from x = 52 to w - 6: 40 units on a wide model, 10 on a narrow one.
    p.drawText(QRectF(52, 24, w - 58, 12), Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(model.m_strName));
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 3));
    p.drawText(QRectF(52, 36, w - 58, 30), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("IN %1  OUT %2").arg(model.m_nInputs).arg(model.m_nOutputs));
    // The painter is closed first because `pm` must not be handed out while it is still being
    // painted on.
    p.end();
    return pm;
}

} // namespace dorvik

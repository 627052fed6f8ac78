/*
 * Draws the picture for a picture number with QPainter instead of loading an image. The number is
 * first turned into a subject (block type, variant and state), which then selects the shape, the
 * tint and the symbol. Finished pictures are kept by number, and scaled copies by number and size,
 * so a repeated request is only a lookup. A number that stands for nothing gives a null image,
 * which is kept in the same way.
 */
#include "diagram/view/BlockPictures.h"

#include "diagram/model/ItemType.h"
#include "diagram/model/PinLayout.h"
#include "diagram/view/DiagramLabels.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace dorvik {

namespace {

// The order matters: SubjectOf casts a position 0 to 2 in a picture list to this type, so the
// lists must hold normal, simulation and monitor in that order.
enum class State { Normal, Simulation, Monitor };

// What a picture number shows: the block type, a variant (timer, counter, comparator
// modes; split halves) and the state.
struct Subject {
    int type = 0;
    int variant = 0;
    State state = State::Normal;
};

struct Explicit {
    int type;
    int variant;
    std::array<int, 3> ids;
};

// Numbers tied to a certain variant, or that must be found before the descriptors are searched.
// Where a row repeats one number, as 206 does, the first position matches and the picture is drawn
// in its normal state.
constexpr std::array<Explicit, 12> kExplicit = {{
    {3, 0, {206, 206, 206}}, {4, 0, {517, 517, 517}}, {11, 0, {230, 543, 619}},
    {20, 0, {200, 550, 625}}, {20, 1, {234, 551, 626}}, {20, 6, {950, 951, 952}},
    {21, 0, {201, 528, 606}}, {21, 7, {515, 529, 607}}, {22, 0, {202, 546, 622}},
    {23, 0, {203, 523, 602}}, {23, 3, {245, 525, 603}},
    {SplitBlockType, 0, {574, 548, 623}},
}};

// Searches this table first, then the second split half, then the type descriptors, and the first
// match wins. Number 551 is at position 1 of the row for type 20, variant 1, so it gives that
// variant in the simulation state. A 0 in a descriptor never matches.
std::optional<Subject> SubjectOf(int id)
{
    for (const Explicit& e : kExplicit)
        for (int s = 0; s < 3; ++s)
            if (e.ids[static_cast<std::size_t>(s)] == id) return Subject{e.type, e.variant, static_cast<State>(s)};
    // The second half of a split pair, variant 1; the first half stands in the table above as
    // variant 0.
    for (const int id2 : {575, 549, 624}) {
        if (id2 == id) return Subject{SplitBlockType, 1, id == 575 ? State::Normal : id == 549 ? State::Simulation : State::Monitor};
    }
    for (const ItemTypeInfo& t : AllItemTypes())
        for (int s = 0; s < 3; ++s)
            if (id != 0 && t.pictures[static_cast<std::size_t>(s)] == id) return Subject{t.type, 0, static_cast<State>(s)};
    return std::nullopt;
}

QString SymbolOf(const Subject& s)
{
    // The variants with a symbol of their own; every type's symbol is in its descriptor.
    if (s.type == ItemType::Timer && s.variant == 6) return QStringLiteral("T2");
    if (s.type == ItemType::Counter && s.variant == 7) return QStringLiteral("HC");
    if (s.type == ItemType::Comparator && s.variant == 3) return QStringLiteral("A>");
    const auto info = FindItemType(s.type);
    // The length is passed along, so the symbol need not end in a zero byte. An unknown type gives
    // an empty string, and DrawBlock then leaves the text out.
    return info ? QString::fromUtf8(info->symbol.data(), static_cast<qsizetype>(info->symbol.size())) : QString();
}

QColor TintOf(State s)
{
    switch (s) {
    case State::Simulation: return QColor(150, 240, 150);
    case State::Monitor: return QColor(250, 160, 160);
    default: return Qt::white;
    }
}

void DrawSplit(QPainter& p, const Subject& s)
{
    // A half of a split pair: a connector tab pointing the way the signal runs.
    QPainterPath path;
    // Variant 0 ends in a point at the right; the other half has a notch at the left, where the
    // signal comes in.
    if (s.variant == 0) {
        path.moveTo(2, 4); path.lineTo(34, 4); path.lineTo(45, 12); path.lineTo(34, 20); path.lineTo(2, 20);
    } else {
        path.moveTo(2, 4); path.lineTo(46, 4); path.lineTo(46, 20); path.lineTo(2, 20); path.lineTo(13, 12);
    }
    path.closeSubpath();
    p.setBrush(TintOf(s.state));
    p.setPen(QPen(Qt::black, 2));
    p.drawPath(path);
}

void DrawBlock(QPainter& p, const Subject& s)
{
    const QColor ink(0, 0, 0);
    const QRectF body(6.5, 3.5, 35, 41);
    // Kept wider than the first branch below needs, because the text box at the end uses it too.
    // That branch then leaves out outputs and markers, which have shapes of their own.
    const bool operand = InFamily(s.type, family::Operand) || InFamily(s.type, family::ConstantInput);
    const bool output = s.type == ItemType::Output || s.type == ItemType::YOut;
    p.setPen(QPen(ink, 2));
    p.setBrush(TintOf(s.state));
    if (operand && !output && s.type != ItemType::Marker && s.type != ItemType::NMarker) {
        // Inputs: a contact tab with its output to the right.
        QPainterPath path;
        path.moveTo(8, 10); path.lineTo(34, 10); path.lineTo(42, 24); path.lineTo(34, 38); path.lineTo(8, 38);
        path.closeSubpath();
        p.drawPath(path);
        p.drawLine(QPointF(42, 24), QPointF(47, 24));
    } else if (output) {
        // Outputs: a coil-like tab fed from the left.
        QPainterPath path;
        path.moveTo(14, 10); path.lineTo(40, 10); path.lineTo(40, 38); path.lineTo(14, 38); path.lineTo(6, 24);
        path.closeSubpath();
        p.drawPath(path);
        p.drawLine(QPointF(1, 24), QPointF(6, 24));
    } else if (s.type == ItemType::Marker || s.type == ItemType::NMarker) {
        p.drawEllipse(QRectF(9, 9, 30, 30));
        p.drawLine(QPointF(1, 24), QPointF(9, 24));
        p.drawLine(QPointF(39, 24), QPointF(47, 24));
    } else {
        // The pin stubs where the type's pins sit (60 units are 48 pixels).
        const int mode = s.variant;
        // The variant doubles as the mode for the pin layout, so a picture shows the pins of its
        // own mode. A type without a layout gets the body alone.
        if (const auto pins = PinsOfType(s.type, mode)) {
            const int count = PinCountOf(s.type, mode).value_or(1);
            p.setPen(QPen(ink, 1.5));
            for (const PinSpec& pin : *pins) {
                const auto at = PinPosition(s.type, mode, count, pin, {0, 0});
                if (!at) continue;
                // Converts diagram units to pixels: a pin 30 units down is drawn at 30 * 0.8 = 24,
                // the middle of the picture.
                const double y = at->y * 0.8;
                if (pin.direction == PinOutput) p.drawLine(QPointF(42, y), QPointF(48, y));
                else p.drawLine(QPointF(0, y), QPointF(6, y));
            }
            // Back to the wider pen for the body after the thinner stubs.
            p.setPen(QPen(ink, 2));
        }
        p.drawRect(body);
        if (s.type == ItemType::NAnd || s.type == ItemType::NAndEdge || s.type == ItemType::NOr || s.type == ItemType::Not) {
            // Negated output: the small circle on the right edge.
            p.setBrush(Qt::white);
            p.drawEllipse(QRectF(41, 20.5, 6, 6));
        }
        if (s.type == ItemType::AndEdge || s.type == ItemType::NAndEdge) {
            // Edge-triggered: the wedge on the left edge.
            p.drawLine(QPointF(7, 18), QPointF(13, 24));
            p.drawLine(QPointF(13, 24), QPointF(7, 30));
        }
        if (s.type == ItemType::Rtc) {
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(14, 18, 20, 20));
            p.drawLine(QPointF(24, 28), QPointF(24, 21));
            p.drawLine(QPointF(24, 28), QPointF(29, 28));
        }
        if (s.type == ItemType::Pulse || s.type == ItemType::Dif || s.type == ItemType::Ddif) {
            // A pulse outline under the symbol.
            p.setPen(QPen(ink, 1.5));
            QPainterPath wave;
            // The y axis points down, so 40 is the low level and 32 the high one. The other two
            // types start at 40 and rise to 32 in the middle; Ddif starts at 32 and dips to 40.
            const bool falling = s.type == ItemType::Ddif;
            wave.moveTo(11, falling ? 32 : 40); wave.lineTo(19, falling ? 32 : 40); wave.lineTo(19, falling ? 40 : 32);
            wave.lineTo(29, falling ? 40 : 32); wave.lineTo(29, falling ? 32 : 40); wave.lineTo(37, falling ? 32 : 40);
            p.setBrush(Qt::NoBrush);
            p.drawPath(wave);
        }
    }
    const QString symbol = SymbolOf(s);
    // The clock face already drawn takes the place of a text for this type.
    if (s.type == ItemType::Rtc || symbol.isEmpty()) return;
    QFont f(QStringLiteral("DejaVu Sans"));
    // Symbols of three or more characters get the smaller size to fit the width of the box.
    f.setPixelSize(symbol.size() >= 3 ? 10 : 15);
    f.setBold(true);
    p.setFont(f);
    p.setPen(ink);
    const bool edge = s.type == ItemType::Pulse || s.type == ItemType::Dif || s.type == ItemType::Ddif;
    // For the pulse types the box ends at 4 + 26 = 30, which keeps the symbol above the wave that
    // starts at 32.
    QRectF textRect = operand || output ? QRectF(8, 10, 30, 28) : QRectF(7, 4, 34, edge ? 26 : 40);
    p.drawText(textRect, Qt::AlignCenter, symbol);
}

} // namespace

QImage BlockPictures::Draw(int id)
{
    const auto subject = SubjectOf(id);
    if (!subject) return {};
    const bool split = subject->type == SplitBlockType;
    QImage image(48, split ? 24 : 48, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the ground must be filled before drawing.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    if (split) DrawSplit(p, *subject);
    else DrawBlock(p, *subject);
    return image;
}

const QImage& BlockPictures::Picture(int id)
{
    auto it = cache_.find(id);
    if (it == cache_.end()) it = cache_.insert(id, Draw(id));
    return it.value();
}

const QImage& BlockPictures::Scaled(int id, QSize size)
{
    // Packs number, width and height into one key: the height takes bits 0 to 15, the width bits
    // 20 to 35, and the number starts at bit 40, so the parts do not overlap. Keys are distinct
    // for picture numbers below 2 to the 24th.
    const quint64 key = (static_cast<quint64>(static_cast<quint32>(id)) << 40) ^
                        (static_cast<quint64>(static_cast<quint16>(size.width())) << 20) ^
                        static_cast<quint64>(static_cast<quint16>(size.height()));
    if (const auto it = scaled_.constFind(key); it != scaled_.constEnd()) return it.value();
    const QImage& picture = Picture(id);
    QImage image;
    // With no picture or an empty size the null image stays and is stored below, so the next
    // request ends at the lookup.
    if (!picture.isNull() && !size.isEmpty()) {
        // Drawn through a painter as a paint would draw the picture, so the pixels are
        // those of the paint.
        image = QImage(size, picture.format());
        image.fill(Qt::transparent);
        QPainter p(&image);
        // Source mode replaces the pixels beneath instead of blending with them. No smoothing is
        // asked for, so scaling repeats or drops whole pixels.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QRect(QPoint(0, 0), size), picture);
    }
    // Pictures of earlier zooms are dropped now and then.
    if (scaled_.size() >= 1024) scaled_.clear();
    // The insert comes after the clearing, so the returned reference is to a live entry.
    // References from earlier calls end when the cache is cleared, so a caller must not keep one
    // across calls.
    return scaled_.insert(key, image).value();
}

} // namespace dorvik

/*
 * Draws a push button itself, from face and edges to caption and focus frame, with colours that
 * follow hover, press and focus. Each pair in m_clrPairs holds a face and a caption colour: entry
 * 0 for hover or press, 1 for rest, 2 for focus. Event handlers change m_bMouseOver and ask for a
 * repaint; paintEvent refreshes the press and focus flags before anything reads them.
 */
#include "diagram/dialogs/CPictureButton.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace dorvik {

// The red part rises by 3 and stops at 255, so 240 becomes 243 and 254 becomes 255.
QColor LatchedFaceColor(const QColor& face)
{
    return QColor(std::min(face.red() + 3, 255), face.green(), face.blue());
}

CPictureButton::CPictureButton(const QString& text, QWidget* parent, bool checkStyle)
    : QPushButton(text, parent), m_bCheckStyle(checkStyle)
{
    // The pairs are taken from the palette once, here, whereas paintEvent reads the edge colours
    // afresh each time.
    const QColor face = palette().color(QPalette::Button);
    const QColor ink = palette().color(QPalette::ButtonText);
    m_clrPairs.fill({face, ink});
    setAttribute(Qt::WA_Hover);
}

int CPictureButton::SetDrawOption(bool hoverMode, bool repaint)
{
    m_bHoverMode = hoverMode;
    if (repaint) update();
    return 0;
}

void CPictureButton::FillFace(QPainter& p, const QRect& r)
{
    // Hover or press wins over focus, and the latched tint is applied last, to whichever face was
    // chosen.
    QColor fill = m_clrPairs[1].first;
    if (m_bMouseOver || m_bPressed) fill = m_clrPairs[0].first;
    else if (m_bFocused) fill = m_clrPairs[2].first;
    if (m_bLatched) fill = LatchedFaceColor(fill);
    p.fillRect(r, fill);
}

void CPictureButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    m_bPressed = isDown();
    m_bFocused = hasFocus();
    FillFace(p, r);

    const QPalette& pal = palette();
    const QColor highlight = pal.color(QPalette::Light);
    const QColor light = pal.color(QPalette::Midlight);
    const QColor darkShadow = pal.color(QPalette::Shadow);
    const QColor shadow = pal.color(QPalette::Dark);
    // QRect::right() is the last column inside, so right and bottom here lie one pixel outside:
    // 100 for a button 100 wide.
    const int left = r.left(), top = r.top(), right = r.right() + 1, bottom = r.bottom() + 1;
    // Each line stops one pixel before its end point.
    auto path = [&p](const QColor& c, QPoint a, QPoint b, QPoint e) {
        p.setPen(QPen(c, 1));
        const QPoint ab = b - a;
        const QPoint be = e - b;
        auto step = [](QPoint d) { return QPoint(d.x() > 0 ? 1 : d.x() < 0 ? -1 : 0, d.y() > 0 ? 1 : d.y() < 0 ? -1 : 0); };
        // For a button of 100 by 30, the points (0,29), (0,0), (100,0) draw (0,29) to (0,1), then
        // (0,0) to (99,0). The second line covers the corner.
        p.drawLine(a, b - step(ab));
        p.drawLine(b, e - step(be));
    };
    // Pressed and latched buttons have dark lines at the top left and light ones at the bottom
    // right; the raised look swaps them. Later paths overwrite shared corner pixels, so their
    // order matters.
    if (m_bPressed || m_bLatched) {
        p.setPen(QPen(shadow, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        path(darkShadow, {left, bottom - 1}, {left, top}, {right, top});
        path(shadow, {left + 1, bottom - 1}, {left + 1, top + 1}, {right, top + 1});
        path(highlight, {left, bottom - 1}, {right - 1, bottom - 1}, {right - 1, top - 1});
        path(light, {left + 1, bottom - 2}, {right - 2, bottom - 2}, {right - 2, top});
    } else {
        path(highlight, {left, bottom - 1}, {left, top}, {right, top});
        path(light, {left + 1, bottom - 1}, {left + 1, top + 1}, {right, top + 1});
        path(darkShadow, {left, bottom - 1}, {right - 1, bottom - 1}, {right - 1, top - 1});
        path(shadow, {left + 1, bottom - 2}, {right - 2, bottom - 2}, {right - 2, top});
    }

    if (!text().isEmpty()) {
        QRect caption = r;
        if (m_bPressed && !m_bCheckStyle) caption.translate(1, 1);
        // The order of tests must match FillFace, or the caption would take its colour from
        // another pair than the face.
        const QColor ink = (m_bMouseOver || m_bPressed) ? m_clrPairs[0].second
                           : m_bFocused                 ? m_clrPairs[2].second
                                                        : m_clrPairs[1].second;
        p.setPen(isEnabled() ? ink : pal.color(QPalette::Disabled, QPalette::ButtonText));
        p.drawText(caption, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, text());
    }
    // In hover mode focus shows through the colours of pair 2 instead of this frame.
    if (!m_bHoverMode && m_bFocused) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = r.adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
    }
}

void CPictureButton::enterEvent(QEnterEvent* event)
{
    QPushButton::enterEvent(event);
    if (!m_bHoverMode || m_bMouseOver) return;
    // A move in with the button held elsewhere changes nothing.
    if (QGuiApplication::mouseButtons() & Qt::LeftButton) return;
    m_bMouseOver = true;
    update();
}

void CPictureButton::endHover()
{
    if (m_bHoverMode && m_bMouseOver) {
        m_bMouseOver = false;
        update();
    }
}

void CPictureButton::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    endHover();
}

// Losing focus ends the hover look even with the pointer still inside; it returns with the next
// enter event.
void CPictureButton::focusOutEvent(QFocusEvent* event)
{
    QPushButton::focusOutEvent(event);
    endHover();
}

void CPictureButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A quick second click is a second press.
    mousePressEvent(event);
}

void CPictureButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        if (hasFocus()) {
            // The next widget in the focus chain may lie outside this parent; focus then goes to
            // the parent itself.
            if (QWidget* next = nextInFocusChain(); next && next != this && parentWidget() &&
                                                   parentWidget()->isAncestorOf(next))
                next->setFocus();
            else if (parentWidget())
                parentWidget()->setFocus();
        }
        endHover();
    }
}

} // namespace dorvik

#include "diagram/view/DiagramView.h"

#include "diagram/model/StringIds.h"
#include "platform/Messages.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace dorvik {

namespace {
constexpr int Margin = 16;        // gray border around the pages, in pixels
constexpr int GridStep = 10;      // logical units between grid dots
const QColor Desk(134, 140, 150);
const QColor PageColor(255, 255, 255);
const QColor GridColor(196, 204, 216);
const QColor FrameColor(150, 160, 176);
} // namespace

DiagramView::DiagramView(CMirelPCDoc& doc, const platform::StringTable& strings, QWidget* parent)
    : QAbstractScrollArea(parent), doc_(doc), strings_(strings)
{
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFrameShape(QFrame::NoFrame);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

void DiagramView::OnInitialUpdate()
{
    updateScrollBars();
    viewport()->update();
}

void DiagramView::SetPageCount(int pages)
{
    doc_.m_diagram.m_nPages = std::clamp(pages, MinPages, MaxPages);
    OnInitialUpdate();
}

void DiagramView::SetZoom(float zoom)
{
    zoom = std::clamp(zoom, MinZoom, MaxZoom);
    if (zoom == m_fZoom) return;
    m_fZoom = zoom;
    OnInitialUpdate();
    emit zoomChanged(m_fZoom);
}

void DiagramView::updateScrollBars()
{
    const ScrollSize size = GetScrollSize();
    const QSize view = viewport()->size();
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setPageStep(view.height());
    horizontalScrollBar()->setRange(0, std::max(0, size.width + 2 * Margin - view.width()));
    verticalScrollBar()->setRange(0, std::max(0, size.height + 2 * Margin - view.height()));
}

QPoint DiagramView::origin() const
{
    const ScrollSize size = GetScrollSize();
    const int free = viewport()->width() - (size.width + 2 * Margin);
    const int x = free > 0 ? free / 2 + Margin : Margin - horizontalScrollBar()->value();
    return {x, Margin - verticalScrollBar()->value()};
}

QPointF DiagramView::toLogical(const QPoint& p) const
{
    const QPoint o = origin();
    return {(p.x() - o.x()) / m_fZoom, (p.y() - o.y()) / m_fZoom};
}

void DiagramView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), Desk);
    const QPoint o = origin();
    const qreal pw = PageWidth * m_fZoom;
    const qreal ph = PageHeight * m_fZoom;
    QFont labelFont = font();
    labelFont.setPointSizeF(std::max(6.0, 8.0 * m_fZoom / DefaultZoom));
    for (int page = 0; page < Pages(); ++page) {
        const QRectF sheet(o.x(), o.y() + page * ph, pw, ph - 6);
        if (!sheet.intersects(QRectF(viewport()->rect()))) continue;
        p.fillRect(sheet.translated(3, 3), QColor(90, 96, 106));
        p.fillRect(sheet, PageColor);
        // The placement grid.
        const qreal step = GridStep * m_fZoom;
        if (step >= 4) {
            p.setPen(QPen(GridColor, 1));
            for (qreal y = sheet.top() + step; y < sheet.bottom() - 1; y += step)
                for (qreal x = sheet.left() + step; x < sheet.right() - 1; x += step) p.drawPoint(QPointF(x, y));
        }
        p.setPen(QPen(FrameColor, 1));
        p.drawRect(sheet.adjusted(0, 0, -1, -1));
        p.setFont(labelFont);
        p.setPen(QColor(110, 120, 136));
        const QString label =
            QString::fromStdString(platform::formatMessageText(strings_.text(StrPageLabel), {std::to_string(page + 1)}));
        p.drawText(sheet.adjusted(6, 4, -6, -4), Qt::AlignRight | Qt::AlignTop, label);
    }
}

void DiagramView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void DiagramView::scrollContentsBy(int, int) { viewport()->update(); }

void DiagramView::mousePressEvent(QMouseEvent* event)
{
    // The emulated panel takes the clicks in panel view; otherwise the diagram editor,
    // which ignores the left button while the relay is monitored.
    if (m_bPanelMode) return;
    if (m_bMonitoring && event->button() == Qt::LeftButton) return;
    diagramButtonDown(event->button(), toLogical(event->position().toPoint()));
}

void DiagramView::mouseMoveEvent(QMouseEvent* event) { QAbstractScrollArea::mouseMoveEvent(event); }

void DiagramView::mouseReleaseEvent(QMouseEvent* event) { QAbstractScrollArea::mouseReleaseEvent(event); }

void DiagramView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->angleDelta().y() > 0) OnZoomIn();
        else if (event->angleDelta().y() < 0) OnZoomOut();
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void DiagramView::diagramButtonDown(Qt::MouseButton button, const QPointF& logical)
{
    if (button != Qt::LeftButton) return;
    if (logical.x() < 0 || logical.x() >= PageWidth || logical.y() < 0) return;
    emit pageClicked(PageAt(static_cast<int>(logical.y()), Pages()));
}

} // namespace dorvik

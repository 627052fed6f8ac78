#pragma once
// The view of one diagram window: the diagram's pages, one under the other, at a zoom,
// in a scrolled area. The diagram and its settings belong to the document; the view
// holds the zoom and the mode flags by which mouse input goes to the emulated panel or
// to the diagram editor.
#include "diagram/model/DiagramDocument.h"
#include "diagram/model/DiagramInfo.h"
#include "diagram/model/ViewGeometry.h"
#include "platform/StringTable.h"

#include <QAbstractScrollArea>
#include <QPointer>

namespace dorvik {

class CPageCountDlg;

class DiagramView : public QAbstractScrollArea {
    Q_OBJECT
public:
    DiagramView(CMirelPCDoc& doc, const platform::StringTable& strings, QWidget* parent = nullptr);

    CMirelPCDoc& GetDocument() { return doc_; }
    const CMirelPCDoc& GetDocument() const { return doc_; }

    // Scroll sizes from the page count and zoom (after a diagram was read or created).
    void OnInitialUpdate();
    ScrollSize GetScrollSize() const { return DiagramScrollSize(Pages(), m_fZoom); }
    // The diagram's page count (1 to 8), kept by the diagram.
    int Pages() const { return doc_.m_diagram.m_nPages; }
    void SetPageCount(int pages);
    void SetZoom(float zoom);
    void OnZoomIn() { SetZoom(ZoomStep(m_fZoom, true)); }
    void OnZoomOut() { SetZoom(ZoomStep(m_fZoom, false)); }
    void OnZoomReset() { SetZoom(DefaultZoom); }

    float m_fZoom = DefaultZoom;
    // The modes other parts switch; the view dispatches by them.
    bool m_bSimulating = false;
    bool m_bMonitoring = false;
    bool m_bPanelMode = false;
    bool m_bConnected = false;
    bool m_bUploading = false;
    bool m_bDownloading = false;
    std::string m_strDeviceText;
    // The page-count dialog of this view while it is open.
    QPointer<CPageCountDlg> m_dlgPageCount;

    // The highest page on which a block lies; 1 while the diagram has no blocks.
    int HighestUsedPage() const { return doc_.m_diagram.HighestUsedPage(); }

signals:
    // The page under the cursor at a click in the diagram (status pane 5).
    void pageClicked(int page);
    void zoomChanged(float zoom);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void updateScrollBars();
    // Where the first page starts in the viewport (pages are centred when narrower).
    QPoint origin() const;
    // The logical diagram point under a viewport point.
    QPointF toLogical(const QPoint& p) const;
    void diagramButtonDown(Qt::MouseButton button, const QPointF& logical);

    CMirelPCDoc& doc_;
    const platform::StringTable& strings_;
};

} // namespace dorvik

/*
 * Shows one page of the plan at a time and keeps the scroll bar, the index current_ and the plan
 * in step. SetupWindow has to run first, as it loads the labels and builds the plan. Scroll
 * actions and the page-turning messages end in goToPage, which asks for a repaint only when the
 * page changes, and painting composes the page afresh from the tables. Closing by message, by
 * close event or by destruction goes through closingSteps, which acts once.
 */
#include "ladder/print/PrintPreviewWindow.h"

#include "ladder/print/PreviewSteps.h"

#include <QCloseEvent>
#include <QPainter>
#include <QScrollBar>

namespace selvan {

PrintPreviewWindow::PrintPreviewWindow(ProgramTables& t, const SimClock& clock, const platform::StringTable& strings,
                           const lcd::LcdGlyphPictures& pictures, PreviewServices& services, QWidget* parent)
    : QWidget(parent), t_(t), clock_(clock), strings_(strings), services_(services), painter_(pictures)
{
    setObjectName(QStringLiteral("PrintPreviewWindow"));
    // Qt no longer erases the background with this attribute, so paintEvent must cover the whole
    // widget, which its grey fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    scroll_ = new QScrollBar(Qt::Vertical, this);
    scroll_->setObjectName(QStringLiteral("PreviewScrollBar"));
    scroll_->setPageStep(1);
    // Qt emits actionTriggered after sliderPosition has moved but before value follows, so the
    // handler can still put the bar on the page chosen here.
    connect(scroll_, &QScrollBar::actionTriggered, this, [this](int action) {
        int code = -1;
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub: code = 0; break;
        case QAbstractSlider::SliderSingleStepAdd: code = 1; break;
        case QAbstractSlider::SliderPageStepSub: code = 2; break;
        case QAbstractSlider::SliderPageStepAdd: code = 3; break;
        case QAbstractSlider::SliderMove: code = 5; break;
        case QAbstractSlider::SliderToMinimum: code = 6; break;
        case QAbstractSlider::SliderToMaximum: code = 7; break;
        default: return;
        }
        EvVScroll(code, scroll_->sliderPosition());
        // The bar follows the page, not its own step.
        scroll_->setSliderPosition(current_);
    });
}

// A window destroyed without a close event still sends its closing codes here, so the tables and
// the services must outlive it.
PrintPreviewWindow::~PrintPreviewWindow() { closingSteps(); }

void PrintPreviewWindow::SetupWindow()
{
    labels_ = PrintLabels(strings_, true);
    rebuild();
}

void PrintPreviewWindow::rebuild()
{
    plan_ = MakePagePlan(t_);
    scroll_->setRange(0, std::max(0, plan_.TotalPages - 1));
    current_ = 0;
    scroll_->setValue(0);
    // Asked for directly because goToPage(0) would skip the repaint when page 1 was already shown,
    // even though the plan may have changed.
    update();
}

void PrintPreviewWindow::goToPage(int page)
{
    // setValue does not emit actionTriggered, so this call does not come back through EvVScroll.
    scroll_->setValue(page);
    if (page == current_) return;
    current_ = page;
    update();
}

int PrintPreviewWindow::EvPreviewCode(int code, int tag)
{
    if (tag != PreviewCodeTag) return 0;
    const auto pv = previewCodeFromInt(code);
    if (!pv) return 0;
    switch (*pv) {
    case PreviewCode::pvRebuild: rebuild(); break;
    case PreviewCode::pvClose:
        // Runs before the close, so the close event or destructor that follows finds the steps
        // done.
        closingSteps();
        if (QWidget* frame = parentWidget()) frame->close();
        else close();
        break;
    case PreviewCode::pvPrevPage:
        if (current_ - 1 >= 0) goToPage(current_ - 1);
        break;
    case PreviewCode::pvNextPage:
        if (current_ + 1 <= plan_.TotalPages - 1) goToPage(current_ + 1);
        break;
    case PreviewCode::pvRebuildTexts: update(); break;
    }
    return 0;
}

void PrintPreviewWindow::EvVScroll(int code, int position)
{
    goToPage(PreviewScrollTarget(code, position, current_, plan_.TotalPages));
}

void PrintPreviewWindow::EvMDIActivate()
{
    if (t_.Mode.PreviewOpen) t_.Mode.Busy = true;
}

std::pair<int, int> PrintPreviewWindow::PreviewPageLines() const
{
    const int rows = plan_.RowsPerPage;
    // With 16 rows a page and FirstLine 5, index 1 gives rows 21 to 36; a LastLine of 30 cuts the
    // end to 30.
    const int first = current_ * rows + plan_.FirstLine;
    int last = first + rows - 1;
    if (current_ < plan_.LadderPageCount && last > plan_.LastLine) last = plan_.LastLine;
    return {first, last};
}

PageDrawing PrintPreviewWindow::composeCurrentPage() const
{
    const PageCanvas canvas = PreviewCanvas(t_.PrintOptions.TwelveRungsPerPage == 1, t_.Mode.LargeFonts);
    const PageContext ctx{t_, clock_, labels_, plan_, canvas, current_ + 1, plan_.TotalPages};
    PlannedPage page;
    if (plan_.TotalPages > 0) {
        page = plan_.page(current_ + 1);
    } else {
        // An empty document shows the frame of an empty ladder page.
        page = PlannedPage{PageSection::Ladder, plan_.FirstLine - 1, 0};
    }
    return ComposePage(ctx, page);
}

void PrintPreviewWindow::paintEvent(QPaintEvent*)
{
    ++paints_;
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 128, 128));
    painter_.paint(painter, composeCurrentPage());
}

void PrintPreviewWindow::closeEvent(QCloseEvent* event)
{
    closingSteps();
    QWidget::closeEvent(event);
}

void PrintPreviewWindow::closingSteps()
{
    if (closed_) return;
    // Set before the service calls, so a close reached from within them returns at once instead of
    // sending the codes twice.
    closed_ = true;
    const bool ladder = t_.Mode.LadderView;
    const std::vector<EditorCode> codes = PreviewClosingCodes(t_);
    if (ladder) services_.RestorePalette();
    for (EditorCode c : codes) services_.SendEditor(c);
}

void PrintPreviewWindow::resizeEvent(QResizeEvent*)
{
    const int w = scroll_->sizeHint().width();
    scroll_->setGeometry(width() - w, 0, w, height());
}

} // namespace selvan

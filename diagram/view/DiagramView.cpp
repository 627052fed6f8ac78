#include "diagram/view/DiagramView.h"

#include "diagram/model/Commands.h"
#include "diagram/model/MessageDialogs.h"
#include "diagram/model/StringIds.h"
#include "diagram/editor/DiagramEditor.h"
#include "diagram/view/DiagramPainter.h"
#include "platform/LargeImage.h"

#include <QCursor>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHideEvent>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace dorvik {

namespace {

LogicalPoint PointOf(const QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    return {p.x(), p.y()};
}

} // namespace

DiagramView::DiagramView(CMirelPCDoc& doc, const DiagramModes& modes, const platform::StringTable& strings,
                         QWidget* parent)
    : QAbstractScrollArea(parent), doc_(doc), modes_(modes), strings_(strings), ownMessages_(strings),
      measureComment_([this](CTextLabel& c) { MeasureComment(c); }),
      editor_(doc, modes, messages_, measureComment_, *this, run_)
{
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
    ownMessages_.setParent(this);
    menuRunner_ = [](QMenu& menu) {
        const QAction* chosen = menu.exec(QCursor::pos());
        return chosen ? chosen->data().toInt() : 0;
    };
    // Whoever changed the diagram (an edit, undo, redo, a read file, an upload, the page
    // count), the run-time table, the scroll range and the comments' measures follow here.
    doc_.m_onDiagramChanged = [view = QPointer<DiagramView>(this)] {
        if (!view) return;
        view->RunState().Reconcile(view->doc_.m_diagram);
        view->OnInitialUpdate();
    };
}

DiagramView::~DiagramView() = default;


void DiagramView::OnInitialUpdate()
{
    updateScrollBars();
    MeasureComments();
    viewport()->update();
}

void DiagramView::MeasureComments()
{
    const ViewPort vp = Port();
    commentsDpi_ = QSize(viewport()->logicalDpiX(), viewport()->logicalDpiY());
    dorvik::MeasureComments(doc_.m_diagram, vp, commentMeasure(vp.zoom));
}

void DiagramView::MeasureComment(CTextLabel& comment)
{
    const ViewPort vp = Port();
    dorvik::MeasureComment(comment, vp, commentMeasure(vp.zoom));
}

CommentTextMeasure DiagramView::commentMeasure(float zoom)
{
    return [this, zoom](const std::string& text) { return MeasuredText{MeasureText(text, zoom), CommentTextUnits(text)}; };
}

void DiagramView::measureOnNewScreen()
{
    // The sizes depend on the screen's resolution, read here before the hit tests of a
    // press: a window moved to another screen measures its comments again.
    if (QSize(viewport()->logicalDpiX(), viewport()->logicalDpiY()) != commentsDpi_) MeasureComments();
}

void DiagramView::SetPageCount(int pages)
{
    // The page count is no step of its own: a drag it ends is recorded first.
    editor_.EndGesture();
    editor::DiagramEditor(doc_, editor_.m_sel, Messages(), measureComment_).SetPageCount(pages);
}

void DiagramView::SetZoom(float zoom)
{
    // Every point conversion divides by the zoom.
    if (!(zoom > 0.0f) || !std::isfinite(zoom) || zoom == m_fZoom) return;
    m_fZoom = zoom;
    OnInitialUpdate();
    emit zoomChanged(m_fZoom);
}

void DiagramView::OnZoomIn()
{
    if (modes_.panelView) return;
    SetZoom(ZoomedIn(m_fZoom));
}

void DiagramView::OnZoomOut()
{
    if (modes_.panelView) return;
    SetZoom(ZoomedOut(m_fZoom));
}

void DiagramView::OnZoomReset() { SetZoom(DefaultZoom); }

ViewPort DiagramView::Port() const
{
    return {viewport()->width(), viewport()->height(), horizontalScrollBar()->value(), verticalScrollBar()->value(),
            m_fZoom, Pages()};
}

void DiagramView::updateScrollBars()
{
    const ScrollSize size = GetScrollSize();
    const QSize view = viewport()->size();
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setPageStep(view.height());
    horizontalScrollBar()->setRange(0, std::max(0, size.width - view.width()));
    verticalScrollBar()->setRange(0, std::max(0, size.height - view.height()));
}

QImage DiagramView::RenderDiagram() { return RenderDiagram(QRect(0, 0, std::max(1, viewport()->width()), std::max(1, viewport()->height()))); }

QImage DiagramView::RenderDiagram(const QRect& area)
{
    QImage image;
    render(image, area);
    return area == image.rect() ? image : image.copy(area);
}

void DiagramView::render(QImage& image, const QRegion& region)
{
    const ViewPort vp = Port();
    // The paint reads the diagram only. Of the junction dots, those that may reach into
    // the area: the area in diagram units, widened by a dot and a few pixels.
    const QRect area = region.boundingRect();
    const CentringOffsets o = OffsetsOf(vp);
    const double z = vp.zoom;
    const double margin = 6.0 + 4.0 / z;
    const auto units = [&](int client, int scroll, int off, double by) {
        return SaturatedInt(std::floor((client + scroll - off) / z + by));
    };
    const LogicalRect reach{units(area.left(), vp.scrollX, o.offX, -margin), units(area.top(), vp.scrollY, o.offY, -margin),
                            units(area.right() + 1, vp.scrollX, o.offX, margin),
                            units(area.bottom() + 1, vp.scrollY, o.offY, margin)};
    const Diagram& d = doc_.m_diagram;
    const std::vector<LogicalPoint> dots = JunctionDots(d.m_linkList, d.m_wireList, d.Canvas(), reach);
    DiagramOverlay overlay;
    overlay.run = &run_;
    overlay.tool = editor_.Tool();
    const Hover& hover = editor_.HoverState();
    overlay.hoverBlock = hover.block;
    overlay.hoverPinId = hover.pinId;
    overlay.mouse = hover.mouse;
    const Gesture& gesture = editor_.CurrentGesture();
    if (const auto* c = std::get_if<gesture::Connecting>(&gesture)) {
        overlay.connecting = true;
        overlay.connectStart = c->start;
    } else if (const auto* w = std::get_if<gesture::WireEndDrag>(&gesture)) {
        overlay.wireEndDrag = true;
        overlay.connectStart = w->from;
    } else if (const auto* band = std::get_if<gesture::RubberBand>(&gesture)) {
        overlay.rubberBand = true;
        overlay.rubber = band->corners;
    }
    // Painted at the client's own coordinates: text and pictures drawn through a shifted
    // painter can land a pixel apart.
    const QSize size(std::max(1, vp.clientWidth), std::max(1, vp.clientHeight));
    if (image.size() != size || image.format() != QImage::Format_RGB32) image = platform::LargeImage(size, QImage::Format_RGB32);
    QPainter p(&image);
    PaintDiagram(p, doc_.m_diagram, vp, overlay, dots, pictures_, region,
                 [this, &vp](const std::string& text) { return MeasureText(text, vp.zoom); });
}

void DiagramView::paintEvent(QPaintEvent* event)
{
    // Only the exposed part is drawn, off screen, then shown in one step.
    const QRegion region = event->region() & viewport()->rect();
    if (region.isEmpty()) return;
    // The client-sized image is kept from paint to paint.
    render(frame_, region);
    ShownRun now = shownRunNow();
    if ((QRegion(viewport()->rect()) - region).isEmpty()) shownRun_ = std::move(now);
    else if (shownRun_ != now) shownRun_.reset();
    QPainter p(viewport());
    for (const QRect& part : region) p.drawImage(part.topLeft(), frame_, part);
}

void DiagramView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void DiagramView::scrollContentsBy(int, int) { viewport()->update(); }

void DiagramView::mousePressEvent(QMouseEvent* event)
{
    // The emulated panel takes the mouse in panel view.
    if (modes_.panelView) return;
    measureOnNewScreen();
    if (event->button() == Qt::LeftButton) {
        // A drag still under way lost its release.
        editor_.MouseLost(false);
        editor_.LButtonDown(Port(), PointOf(event));
    } else if (event->button() == Qt::RightButton) {
        const bool rightOnly = event->buttons() == Qt::RightButton && event->modifiers() == Qt::NoModifier;
        editor_.RButtonDown(Port(), PointOf(event), rightOnly);
    }
    emit diagramEdited();
}

void DiagramView::mouseMoveEvent(QMouseEvent* event)
{
    if (modes_.panelView) return;
    // The left button is up while its drag goes on: the release went elsewhere.
    if (!(event->buttons() & Qt::LeftButton) && editor_.MouseLost(false)) emit diagramEdited();
    const bool leftOnly = event->buttons() == Qt::LeftButton && event->modifiers() == Qt::NoModifier;
    editor_.MouseMove(Port(), PointOf(event), leftOnly);
}

void DiagramView::mouseReleaseEvent(QMouseEvent* event)
{
    if (modes_.panelView || event->button() != Qt::LeftButton) return;
    editor_.LButtonUp(Port(), PointOf(event));
    emit diagramEdited();
}

void DiagramView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (modes_.panelView || event->button() != Qt::LeftButton) return;
    measureOnNewScreen();
    editor_.LButtonDblClk(Port(), PointOf(event));
    emit diagramEdited();
}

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

void DiagramView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // A menu, a dialog or another window took the keys: a held button's release will not
    // reach the view. Any other reason: another diagram or the panel took its place.
    const Qt::FocusReason reason = event->reason();
    const bool toMenuOrWindow = reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason ||
                                reason == Qt::ActiveWindowFocusReason;
    if (editor_.MouseLost(!toMenuOrWindow)) emit diagramEdited();
}

void DiagramView::hideEvent(QHideEvent* event)
{
    QAbstractScrollArea::hideEvent(event);
    if (editor_.MouseLost(true)) emit diagramEdited();
}

void DiagramView::OnEditDelete()
{
    editor_.DeleteSelection();
    emit diagramEdited();
}

void DiagramView::OnEditSelectAll()
{
    editor::DiagramEditor(doc_, editor_.m_sel, Messages()).SelectAll();
    viewport()->update();
    emit diagramEdited();
}

bool DiagramView::CanRunEditCommand(int command) const
{
    const bool busy = modes_.Running();
    const bool editing = !busy && !modes_.panelView;
    const bool clip = clipboard_ != nullptr && clipboard_->HasData();
    switch (command) {
    case cmd::Cut:
    case cmd::Copy:
    case cmd::Delete: return editing && editor_.m_sel.m_bHasSelection != 0;
    case cmd::Paste: return editing && clip;
    case cmd::PasteHere: return !busy && clip;
    case cmd::AlignTop:
    case cmd::AlignBottom:
    case cmd::AlignLeft:
    case cmd::AlignRight: return !modes_.panelView && !modes_.simulating && editor::CanAlign(editor_.m_sel);
    case cmd::SelectAll: return !modes_.panelView;
    default: return false;
    }
}

bool DiagramView::RunEditCommand(int command)
{
    editor::DiagramEditor edit(doc_, editor_.m_sel, Messages(), measureComment_);
    switch (command) {
    case cmd::Cut:
        if (clipboard_ == nullptr) return true;
        editor_.HoverState().block = -1;
        edit.Cut(*clipboard_);
        break;
    case cmd::Copy:
        if (clipboard_ != nullptr) edit.Copy(*clipboard_);
        return true;
    case cmd::Paste:
    case cmd::PasteHere:
        if (clipboard_ == nullptr) return true;
        if (command == cmd::Paste) edit.Paste(*clipboard_);
        else edit.PasteAtPoint(*clipboard_, editor_.ContextPoint());
        break;
    case cmd::Delete: OnEditDelete(); return true;
    case cmd::SelectAll: OnEditSelectAll(); return true;
    case cmd::AlignTop: edit.Align(editor::AlignEdge::Top); break;
    case cmd::AlignBottom: edit.Align(editor::AlignEdge::Bottom); break;
    case cmd::AlignLeft: edit.Align(editor::AlignEdge::Left); break;
    case cmd::AlignRight: edit.Align(editor::AlignEdge::Right); break;
    default: return false;
    }
    viewport()->update();
    emit diagramEdited();
    return true;
}

void DiagramView::OnDiagramReplaced()
{
    editor_.OnDiagramReplaced();
    OnInitialUpdate();
}

void DiagramView::ShowFoundBlock(int index)
{
    const CItemBase* b = doc_.m_diagram.m_blockList.At(index);
    if (b == nullptr) return;
    editor_.ClearSelection();
    editor_.SelectBlock(index);
    verticalScrollBar()->setValue(static_cast<int>(static_cast<float>(b->m_y) * m_fZoom) - viewport()->height() / 2);
    viewport()->update();
    emit diagramEdited();
}

// ---- what the editor asks of the window ----------------------------------------------

void DiagramView::ShowMessage(int text)
{
    CMessageDlg dlg;
    dlg.m_nText = text;
    dlg.DoModal(messages());
}

void DiagramView::ShowErrorText(std::string_view text)
{
    QMessageBox::information(this, QString::fromStdString(strings_.text(StrAppTitle)),
                             QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

bool DiagramView::AskText(std::string& text)
{
    if (hooks_ != nullptr) return hooks_->AskText(text);
    bool ok = false;
    const QString entered = QInputDialog::getMultiLineText(this, QString::fromStdString(strings_.text(StrAppTitle)),
                                                           QString(), QString::fromStdString(text), &ok);
    if (ok) text = entered.toStdString();
    return ok;
}

bool DiagramView::RunPlacementDialog(CItemBase& block, BlockRunWords& run)
{
    // Without the block dialogs a function block is placed with its default settings.
    return hooks_ != nullptr ? hooks_->RunPlacementDialog(block, run) : true;
}

void DiagramView::EditBlockParameters(int index)
{
    if (hooks_ != nullptr) hooks_->EditBlockParameters(index);
}

void DiagramView::ShowContextMenu(int menuId, const ContextMenuState& state)
{
    QMenu menu(this);
    const auto add = [&](int command, bool enabled) {
        QString text = QString::fromStdString(strings_.text(command));
        if (const int tab = text.indexOf(QLatin1Char('\t')); tab >= 0) text.truncate(tab);
        QAction* a = menu.addAction(text);
        a->setData(command);
        a->setEnabled(enabled);
    };
    if (menuId == MenuOnSelection) {
        add(cmd::Cut, true);
        add(cmd::Copy, true);
        add(cmd::Delete, true);
        menu.addSeparator();
        add(cmd::AlignTop, true);
        add(cmd::AlignBottom, true);
        add(cmd::AlignLeft, true);
        add(cmd::AlignRight, true);
        menu.addSeparator();
        add(cmd::BlockListOfSelection, !editor_.m_sel.m_selBlocks.empty());
    } else {
        add(cmd::PasteHere, state.paste);
        menu.addSeparator();
        add(cmd::Undo, state.undo);
        add(cmd::Redo, state.redo);
        menu.addSeparator();
        add(cmd::BlockListOfSelection, state.blockList);
    }
    // The view's own edit commands run here; the others go to the frame.
    if (const int command = menuRunner_(menu); command != 0 && !RunEditCommand(command)) emit commandRequested(command);
}

namespace {

// The simulation cursors, drawn here: an arrow whose tip points at the block, with a
// small sign below it: a switch lever for the blocks a click switches, a square wave for
// the high-speed input whose frequency a click sets.
QCursor SimulationCursor(int cursor)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QPolygon arrow({QPoint(0, 0), QPoint(0, 15), QPoint(4, 11), QPoint(7, 17), QPoint(9, 16), QPoint(6, 10),
                          QPoint(11, 10)});
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::black);
    p.drawPolygon(arrow);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    if (cursor == CursorToggle) {
        // A lever on its pivot, thrown to the right.
        p.drawLine(14, 27, 28, 27);
        p.drawLine(21, 27, 27, 19);
        p.setBrush(Qt::black);
        p.drawEllipse(QPoint(27, 19), 2, 2);
    } else {
        // A square wave.
        const QPolygon wave({QPoint(12, 28), QPoint(16, 28), QPoint(16, 20), QPoint(21, 20), QPoint(21, 28),
                             QPoint(26, 28), QPoint(26, 20), QPoint(30, 20)});
        p.drawPolyline(wave);
    }
    p.end();
    return QCursor(pixmap, 0, 0);
}

} // namespace

std::optional<QCursor> DiagramCursor(int cursor)
{
    switch (cursor) {
    case CursorText: return QCursor(Qt::IBeamCursor);
    case CursorPlace: return QCursor(Qt::CrossCursor);
    case CursorConnect: return QCursor(Qt::PointingHandCursor);
    case CursorVertical: return QCursor(Qt::SizeHorCursor);
    case CursorHorizontal: return QCursor(Qt::SizeVerCursor);
    case CursorSplit: return QCursor(Qt::SplitHCursor);
    case CursorToggle: {
        static const QCursor toggle = SimulationCursor(CursorToggle);
        return toggle;
    }
    case CursorHsInput: {
        static const QCursor hs = SimulationCursor(CursorHsInput);
        return hs;
    }
    default: return std::nullopt;
    }
}

void DiagramView::SetCursorShape(int cursor)
{
    if (const auto shape = DiagramCursor(cursor)) viewport()->setCursor(*shape);
    else viewport()->unsetCursor();
}

void DiagramView::SelectPointerTool() { emit commandRequested(cmd::ToolSelect); }

void DiagramView::Repaint() { viewport()->update(); }

DiagramView::ShownRun DiagramView::shownRunNow() const
{
    ShownRun shown{run_.m_bSimulating, run_.m_bMonitoring, {}, {}, {}};
    const Diagram& d = doc_.m_diagram;
    for (const CItemBase& b : d.m_blockList) {
        const BlockRunState& state = run_.Of(b);
        shown.blocks.push_back(state);
        shown.lines.push_back(UnderLine(b, state, run_.Modes()));
    }
    for (const CWire& w : d.m_wireList) shown.wires.push_back(run_.Wire(w));
    return shown;
}

void DiagramView::RepaintRunChanges()
{
    // A view out of sight (the window shows the panel) is drawn whole as it comes back.
    if (!viewport()->isVisible()) return;
    ShownRun now = shownRunNow();
    if (shownRun_ == now) return;
    const ShownRun* shown = shownRun_ ? &*shownRun_ : nullptr;
    if (shown == nullptr || frame_.isNull() || shown->simulating != now.simulating || shown->monitoring != now.monitoring
        || shown->blocks.size() != now.blocks.size() || shown->wires.size() != now.wires.size()) {
        viewport()->update();
        return;
    }
    // Only the blocks and wires that show differently are drawn again: a block where its
    // texts reached and where they reach now, a wire along its route. The paint that
    // follows shows what is recorded here.
    const Diagram& d = doc_.m_diagram;
    const PaintAreas areas(d, Port(), &frame_);
    QRegion changed;
    std::size_t i = 0;
    for (const CItemBase& b : d.m_blockList) {
        if (shown->blocks[i] != now.blocks[i] || shown->lines[i] != now.lines[i])
            changed |= QRegion(areas.Block(b, shown->lines[i])) | areas.Block(b, now.lines[i]);
        ++i;
    }
    i = 0;
    for (const CWire& w : d.m_wireList) {
        if (shown->wires[i] != now.wires[i]) changed |= areas.Wire(w);
        ++i;
    }
    shownRun_ = std::move(now);
    viewport()->update(changed & viewport()->rect());
}

void DiagramView::followScreen()
{
    const QSize dpi(viewport()->logicalDpiX(), viewport()->logicalDpiY());
    if (dpi == measuredDpi_) return;
    measuredDpi_ = dpi;
    measured_.clear();
    measuredUnits_.clear();
    zoomFonts_.clear();
}

LogicalPoint DiagramView::MeasureText(const std::string& text, float zoom)
{
    if (text.empty()) return {};
    // Paints, presses and edits measure comments; the size changes only with the text,
    // the zoom and the screen, so it is measured once for each.
    followScreen();
    if (zoom != measuredZoom_) {
        measuredZoom_ = zoom;
        measured_.clear();
    }
    if (const auto known = measured_.find(text); known != measured_.end()) return known->second;
    const QFontMetrics fm(DiagramFont(zoom), viewport());
    const QRect r = fm.boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(text));
    // Texts no comment holds any more are dropped now and then.
    if (measured_.size() >= MeasuredTextsKept) measured_.clear();
    const LogicalPoint size{r.width(), r.height()};
    measured_.emplace(text, size);
    return size;
}

LogicalPoint DiagramView::CommentTextUnits(const std::string& text)
{
    if (text.empty()) return {};
    // The size changes only with the text and the screen: it is measured once for each.
    followScreen();
    if (const auto known = measuredUnits_.find(text); known != measuredUnits_.end()) return known->second;
    if (zoomFonts_.empty()) {
        // The zooms come smallest first, and a larger zoom never draws with a smaller
        // font: the zooms of one font follow each other, its smallest first.
        for (const float zoom : ReachableZooms()) {
            QFont font = DiagramFont(zoom);
            if (!zoomFonts_.empty() && zoomFonts_.back().font == font) continue;
            QFontMetrics metrics(font, viewport());
            zoomFonts_.push_back({zoom, std::move(font), std::move(metrics)});
        }
    }
    const QString s = QString::fromStdString(text);
    LogicalPoint units;
    for (const ZoomFont& f : zoomFonts_) {
        const QRect r = f.metrics.boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignLeft | Qt::AlignTop, s);
        const LogicalPoint held = UnitsHolding({r.width(), r.height()}, f.zoom);
        units = {std::max(units.x, held.x), std::max(units.y, held.y)};
    }
    if (measuredUnits_.size() >= MeasuredTextsKept) measuredUnits_.clear();
    measuredUnits_.emplace(text, units);
    return units;
}

} // namespace dorvik

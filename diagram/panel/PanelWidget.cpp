/*
 * Hands Qt mouse and key events to the panel machine and paints its state with as little redrawing
 * as it can. Mouse handlers pass a freshly computed geometry along with the point, and the machine
 * changes the shared PanelState. refreshBeforePaint then rebuilds the screens that follow the
 * clock or live values, and it has to run before a paint model is taken. paintEvent keeps the
 * model it drew in shown_, and refresh compares the next model with that one to find the areas to
 * repaint.
 */
#include "diagram/panel/PanelWidget.h"

#include "diagram/model/ItemType.h"

#include <QFocusEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <vector>

namespace dorvik {

namespace {

// Overlapping rectangles merge in the union, and an empty list gives an empty region, which
// refresh takes as nothing to repaint.
QRegion RegionOf(const std::vector<PanelRect>& areas)
{
    QRegion region;
    for (const PanelRect& r : areas) region += QRect(r.left, r.top, r.width(), r.height());
    return region;
}

} // namespace

PanelWidget::PanelWidget(PanelMachine& machine, PanelHost& host, Diagram& diagram, QWidget* parent)
    : QWidget(parent), machine_(machine), host_(host), diagram_(diagram)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends moves only while a button is down, and the cursor shape could not
    // follow the pointer over the keys.
    setMouseTracking(true);
    // Every paint covers all it is given (the canvas is the widget's fixed size): nothing
    // beneath it need be drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PanelGeometry PanelWidget::geometry() const
{
    // Computed on each call and not cached, because the model and the run state can change between
    // two events.
    return LayoutPanel(host_.ModelCode(), host_.IsSimulating() || host_.IsMonitoring(), CanvasWidth, CanvasHeight);
}

QRect PanelWidget::lcdAndKeysRect() const
{
    const PanelGeometry g = geometry();
    // A null rectangle united with another gives the other, so the first cell sets the start and
    // the origin is not drawn in.
    QRect r;
    for (std::size_t i = 0; i < 48; ++i) {
        const PanelRect& c = g.lcdCells[i];
        r |= QRect(c.left, c.top, c.width(), c.height());
    }
    for (const PanelPolygon& key : g.keys)
        for (const PanelPoint& p : key) r |= QRect(p.x, p.y, 1, 1);
    return r;
}

PanelPaintModel PanelWidget::paintModel() const
{
    PanelPaintModel m = BuildPanelPaintModel(machine_, host_, diagram_, CanvasWidth, CanvasHeight);
    m.builtinGlyphs = builtin_;
    return m;
}

void PanelWidget::refreshBeforePaint()
{
    // The home page and the clock screen follow the clock and the run states: they are
    // rebuilt before each paint, never by the painter.
    const PanelState& s = machine_.state();
    // Text displays and the password entry use the LCD at home level too; rebuilding the home page
    // then would overwrite them.
    if (s.Level() == LevelHome && !s.m_bTextDisplayMode && s.m_nActiveDisplays == 0 && !s.m_bPanelPwEntry)
        machine_.menu().ShowHomeScreen();
    // A parameter page shows the running values next to the presets.
    const bool live = host_.IsSimulating() || host_.IsMonitoring();
    const CItemBase* block = diagram_.m_blockList.At(s.m_nPanelBlock);
    if (live && s.Level() == LevelMenu && s.Screen() == 2 && block != nullptr) {
        // The cursor and the edit value go along only during a field edit, so the rebuild keeps
        // the value being typed; otherwise both are -1.
        const bool editing = s.m_nPanelPwState == PwFieldEdit;
        if (!InFamily(block->m_nType, family::IoPage)) machine_.params().ShowBlockParamPage(s.m_nPanelBlock, -1, -1);
        else machine_.ioPages().ShowIoBlockPage(s.m_nPanelBlock, editing ? s.m_nLcdCursor : -1, editing ? s.m_nEditValue : -1);
    }
    const bool clockScreen = s.Screen() == 8 || (s.Screen() == 5 && host_.IsDeviceRun());
    if (s.Level() == LevelMenu && clockScreen && s.m_nPanelPwState != PwEditing) {
        machine_.menu().ShowClockScreen();
        // The rebuild may have changed the cell below the cursor, so the saved glyph is taken
        // again from the new screen.
        machine_.state().m_nGlyphUnderCursor = s.m_lcd[static_cast<std::size_t>(s.m_nLcdCursor)];
    }
}

void PanelWidget::blinkTick()
{
    machine_.lcd().OnBlinkTick();
    refresh();
}

void PanelWidget::refresh()
{
    refreshBeforePaint();
    // Only what shows differently from the last paint is drawn again: a blinking colon or
    // cursor is one cell.
    if (!shown_) {
        update();
        return;
    }
    const QRegion changed = RegionOf(ChangedPanelAreas(*shown_, paintModel()));
    if (!changed.isEmpty()) update(changed);
}

QImage PanelWidget::render() const
{
    // Paints the state as it stands: refreshBeforePaint is not called, so clock and live values
    // are those of the last rebuild.
    QImage image(CanvasWidth, CanvasHeight, QImage::Format_RGB32);
    QPainter p(&image);
    painter_.paint(p, paintModel());
    return image;
}

void PanelWidget::paintEvent(QPaintEvent* event)
{
    PanelPaintModel model = paintModel();
    QPainter p(this);
    painter_.paint(p, model, event->region());
    // What shows is this model's when the part in sight left undrawn showed it already.
    const QRegion undrawn = visibleRegion() - event->region();
    // If the undrawn part overlaps a changed area, the widget shows a mix of two models and
    // neither describes it. Dropping shown_ makes the next refresh repaint everything.
    if (undrawn.isEmpty() || (shown_ && !undrawn.intersects(RegionOf(ChangedPanelAreas(*shown_, model)))))
        shown_ = std::move(model);
    else shown_.reset();
}

void PanelWidget::mousePressEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        machine_.mouse().RightButton();
        if (machine_.state().m_bPanelKeyLock) setCursor(Qt::ForbiddenCursor);
    } else if (event->button() == Qt::LeftButton) machine_.mouse().MousePress(geometry(), pt.x(), pt.y());
    update();
}

void PanelWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const QPoint pt = event->position().toPoint();
    machine_.mouse().MouseRelease(geometry(), pt.x(), pt.y());
    refreshBeforePaint();
    update();
}

void PanelWidget::mouseMoveEvent(QMouseEvent* event)
{
    // The left button is up while a key is held: the release went elsewhere.
    if (!(event->buttons() & Qt::LeftButton)) machine_.mouse().MouseLost();
    const QPoint pt = event->position().toPoint();
    const PanelGeometry g = geometry();
    // The comparison is exact: with left and right held together the move does not count as a left
    // drag, though the key is not let go either.
    machine_.mouse().MouseMove(g, pt.x(), pt.y(), event->buttons() == Qt::LeftButton);
    // While simulating, the input terminals and the analog buttons take clicks as well.
    const int units = diagram_.m_settings.m_nExpUnits;
    const bool simulating = host_.IsSimulating();
    // Expansion units bring four inputs each, so 2 units test 8 rectangles; a count outside 1 to 3
    // tests none. Analog buttons come three to a channel.
    const bool onTarget = HitTestPanelKey(g, pt.x(), pt.y()) >= 0
        || (simulating && HitTestRectList(g.inputs.data(), static_cast<int>(g.inputs.size()), pt.x(), pt.y(), 12) >= 0)
        || (simulating && HitTestRectList(g.expInputs.data(), 12, pt.x(), pt.y(), units >= 1 && units <= 3 ? 4 * units : 0) >= 0)
        || (simulating && HitTestRectList(g.anaButtons.data(), 3 * g.analogChannels, pt.x(), pt.y(), 3 * g.analogChannels) >= 0);
    setCursor(machine_.state().m_bPanelKeyLock ? Qt::ForbiddenCursor : onTarget ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void PanelWidget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    machine_.mouse().MouseLost();
    update();
}

void PanelWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    machine_.mouse().MouseLost();
}

void PanelWidget::keyPressEvent(QKeyEvent* event)
{
    PanelKey key;
    switch (event->key()) {
    case Qt::Key_Up: key = PanelKey::Up; break;
    case Qt::Key_Down: key = PanelKey::Down; break;
    case Qt::Key_Left: key = PanelKey::Left; break;
    case Qt::Key_Right: key = PanelKey::Right; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: key = PanelKey::Ok; break;
    case Qt::Key_Escape: key = PanelKey::Esc; break;
    case Qt::Key_Delete: key = PanelKey::Del; break;
    case Qt::Key_Space: key = PanelKey::Sel; break;
    // Returning here leaves unmapped keys to the base class, which ignores them so that a parent
    // can use them, and keeps key from being read unset.
    default: QWidget::keyPressEvent(event); return;
    }
    machine_.keys().Press(key);
    refreshBeforePaint();
    update();
}

} // namespace dorvik

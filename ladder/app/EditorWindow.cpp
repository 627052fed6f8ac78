/*
 * Ties the ladder editor's parts into one widget: the constructor builds them over the shared
 * program, run and panel tables, and paint, mouse and key events are passed on to them. Painting
 * draws the ladder picture and, while the ladder view is off, the device panel over it. The panel
 * gets input only while it is shown, and answers with an effect that ApplyPanelEffect carries out.
 * The hub calls back through the private view interface to repaint, scroll or close the window.
 */
#include "ladder/app/EditorWindow.h"

#include "ladder/editor/CommentDialog.h"
#include "ladder/editor/EditorGeometry.h"
#include "ladder/editor/LadderGeometry.h"
#include "ladder/panel/SimDialogWork.h"
#include "ladder/view/LadderPaintModel.h"

#include <QPainter>

#include <algorithm>
#include <ctime>
#include <random>
#include <QCursor>
#include <QMouseEvent>
#include <QPaintEvent>

namespace selvan {

namespace {

// Busy is held while a panel button runs, and given back as it was.
class BusyHold {
public:
    // The earlier value is kept, so a hold taken while Busy was already true leaves it true at the
    // end.
    explicit BusyHold(ModeFlags& m) : m_(m), was_(m.Busy) { m_.Busy = true; }
    ~BusyHold() { m_.Busy = was_; }
    BusyHold(const BusyHold&) = delete;
    BusyHold& operator=(const BusyHold&) = delete;

private:
    ModeFlags& m_;
    bool was_;
};

} // namespace

// The parts are built in the order the header declares them, so a part that uses another while
// being built must be declared after it. The callbacks that use hub_ capture this and must not be
// called before hub_ exists.
EditorWindow::EditorWindow(EditorContext context, QWidget* parent)
    : QWidget(parent), context_(context),
      elementDialogs_(this, context.tables, &context.run, context.strings, context.messages,
                      [this](CommentDialogModel& model) { return RunCommentDialog(model, context_.strings, this); }),
      ops_(context.tables, context.editor, context.run, context.panel, context.messages, elementDialogs_,
           [] {
               const std::time_t now = std::time(nullptr);
               std::tm local{};
               localtime_r(&now, &local);
               return local;
           },
           [this] { return context_.link && context_.link->ClearInsteadChosen; }),
      viewInput_(*this, context.tables, context.editor, ops_.editor(), *this, context.strings),
      find_(context.tables, context.editor, *this, context.messages, context.strings, this,
            [this](EditorCode code) { hub_.Send(code); }),
      runningDigits_(std::random_device{}()), panelRoutines_(context.tables, context.run, context.panel, runningDigits_),
      dialogs_(*this, context.tables, context.run, context.strings),
      hub_(HubState{context.tables, context.editor, context.run, context.panel},
           HubCollaborators{*this, ops_, find_, panelRoutines_, dialogs_, scan_, context.client}),
      panelRefresh_(context.tables, context.run, context.panel, context.editor, panelRoutines_, localClock_,
                    runningDigits_, [this] {
                        // Asked while the view is brought up to date: handled after it.
                        QMetaObject::invokeMethod(this, [this] { hub_.Send(EditorCode::ecReqClock); },
                                                  Qt::QueuedConnection);
                    }),
      panelKeys_(PanelKeyContext{context.tables, context.run, context.panel, panelRoutines_, hub_, ops_.editor(),
                                 context.modeText}),
      panelKeyHandler_(context.editor, panelKeys_, *this),
      panelInput_(context.tables, context.editor, context.run, context.panel, panelKeyHandler_)
{
    setObjectName(QStringLiteral("EditorWindow"));
    // Qt does not clear the background of an opaque widget, so paintEvent has to fill the area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);   // the client takes the keys and forwards them
    // ops_ is built before viewInput_ and panelKeyHandler_, so it gets them by setter once they
    // exist.
    ops_.SetLadderInput(&viewInput_.input());
    ops_.SetView(this);
    features_.findReplace = true;
    features_.mouseTools = true;
    features_.simulationDialogs = true;
    features_.panelView = true;
    dialogs_.setWork([this] { return SimDialogWork(context_.tables, context_.editor, context_.run, context_.panel); });
    ops_.SetPanelSetup(&panelRoutines_);
    ops_.SetPanelKeyInput(this);
    ops_.SetPanelKeyHandler(&panelKeyHandler_);
}

EditorWindow::~EditorWindow() = default;

LadderPaintEnvironment EditorWindow::paintEnvironment() const
{
    return {LadderOriginXFor(StoredScreenMetrics(context_.tables)), localClock_.Now(), &viewTexts_};
}

// The picture is prepared anew from the tables at each paint, and shown_ is told what was painted
// where; RepaintChanges compares against that record.
void EditorWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    ProgramTables& t = context_.tables;
    const LadderPaintModel model = PrepareLadderPaint(t, context_.editor, context_.run, paintEnvironment());
    painter_.paint(painter, model);
    shown_.Painted(model, event->region(), rect());
    if (!t.Mode.LadderView) {
        const ScreenMetrics screen = StoredScreenMetrics(t);
        panelPainter_.paint(painter, PreparePanelPaint(t, context_.editor, context_.run, context_.panel,
                                                       PanelOriginXFor(screen), PanelOriginYFor(screen)));
    }
}

void EditorWindow::Repaint(bool)
{
    // The emulated LCD follows the panel's state, and shows the firmware version the
    // relay last reported, before the view is drawn again.
    if (context_.link) {
        panelLink_.VersionMajor = context_.link->FirmwareVersion[0];
        panelLink_.VersionMinor = context_.link->FirmwareVersion[1];
    }
    if (!context_.tables.Mode.LadderView) panelRefresh_.Refresh(panelLink_);
    // update() only queues a paint event, so the LCD state refreshed above is in place when
    // paintEvent reads it.
    update();
}

void EditorWindow::RepaintChanges()
{
    // What is drawn comes from the tables; what would change is found from them before
    // anything is painted, against what the window shows.
    update(shown_.Changes(PreviewLadderPaint(context_.tables, context_.editor, context_.run, paintEnvironment()), rect()));
}

void EditorWindow::SetScrollRange(int first, int last)
{
    scrollFirst_ = first;
    scrollLast_ = last;
    viewInput_.SetScrollRange(first, last);
}

void EditorWindow::SetScrollPos(int position)
{
    scrollPos_ = position;
    viewInput_.SetScrollPos(position);
}

// Besides answering, this places the panel's origin for the stored screen metrics, so a handler
// asks it before passing on a position. With the ladder view on it returns false and leaves the
// origin as it was.
bool EditorWindow::PanelViewShown()
{
    const ProgramTables& t = context_.tables;
    if (t.Mode.LadderView) return false;
    const ScreenMetrics screen = StoredScreenMetrics(t);
    panelInput_.SetOrigin(PanelOriginXFor(screen), PanelOriginYFor(screen));
    return true;
}

// Each part acts only when it is set. The new pointer position is in window coordinates, while
// QCursor works in global ones, hence the mapping.
void EditorWindow::ApplyPanelEffect(const PanelInputEffect& effect)
{
    if (effect.movePointer) QCursor::setPos(mapToGlobal(QPoint(effect.movePointer->x, effect.movePointer->y)));
    if (effect.pointer) viewInput_.SetPointerShape(static_cast<int>(*effect.pointer));
    if (effect.repaint) Repaint(false);
}

// A key code brings no position, so the place under the pointer is read from the cursor and mapped
// into the window.
void EditorWindow::PanelKeyDown(int key)
{
    if (PanelViewShown()) {
        const QPoint at = mapFromGlobal(QCursor::pos());
        ApplyPanelEffect(panelInput_.KeyDown(key, {at.x(), at.y()}));
    }
}

void EditorWindow::PanelKeyUp(int key)
{
    if (PanelViewShown()) ApplyPanelEffect(panelInput_.KeyUp(key));
}

void EditorWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (PanelViewShown()) {
        const QPoint at = event->position().toPoint();
        ApplyPanelEffect(panelInput_.MouseMove(at.x(), at.y()));
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void EditorWindow::mousePressEvent(QMouseEvent* event)
{
    if (PanelViewShown()) {
        // A click acts where it happens, whether or not a move came there first.
        const QPoint at = event->position().toPoint();
        ApplyPanelEffect(panelInput_.MouseMove(at.x(), at.y()));
        if (event->button() == Qt::LeftButton) {
            // Busy covers the left button's action and the effect it brings, and is given back
            // when this branch ends; the right button runs without it.
            const BusyHold busy(context_.tables.Mode);
            ApplyPanelEffect(panelInput_.LeftButtonDown());
        } else if (event->button() == Qt::RightButton) {
            ApplyPanelEffect(panelInput_.RightButtonDown());
        }
        return;
    }
    QWidget::mousePressEvent(event);
}

// No move is passed on first, unlike for a press: the release acts at the last position the panel
// was given.
void EditorWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (PanelViewShown()) {
        if (event->button() == Qt::LeftButton) {
            const BusyHold busy(context_.tables.Mode);
            ApplyPanelEffect(panelInput_.LeftButtonUp());
        } else if (event->button() == Qt::RightButton) {
            ApplyPanelEffect(panelInput_.RightButtonUp());
        }
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

// Qt sends press, release, double click, release, so the second press arrives here and not in
// mousePressEvent. The panel acts at the last position it was given. Other buttons, and the ladder
// view, leave the event to the base class.
void EditorWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (PanelViewShown() && event->button() == Qt::LeftButton) {
        const BusyHold busy(context_.tables.Mode);
        ApplyPanelEffect(panelInput_.DoubleClick());
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void EditorWindow::CloseEditorWindow()
{
    if (QWidget* frame = parentWidget()) frame->close();
    else close();
}

} // namespace selvan

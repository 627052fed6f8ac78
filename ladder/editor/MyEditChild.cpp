/*
 * Draws the ladder and, outside the ladder view, the emulated panel, and wires the editor's
 * helpers to one shared set of tables and states. The hub gets this widget and the helpers as
 * collaborators. A repaint request first brings the panel's state up to date and then schedules a
 * paint event, which prepares a paint model from the tables and hands it to the painters.
 */
#include "ladder/editor/MyEditChild.h"

#include "ladder/app/EditorGeometry.h"
#include "ladder/paint/LadderPaintModel.h"

#include <QPainter>

#include <ctime>
#include <random>
#include <QPaintEvent>

namespace selvan {

MyEditChild::MyEditChild(EditorContext context, QWidget* parent)
    : QWidget(parent), context_(context),
      ops_(context.tables, context.editor, context.run, context.panel, context.messages, elementDialogs_,
           [] {
               const std::time_t now = std::time(nullptr);
               std::tm local{};
               localtime_r(&now, &local);
               return local;
           }),
      runningDigits_(std::random_device{}()), panelRoutines_(context.tables, context.run, context.panel, runningDigits_),
      dialogs_(*this, context.tables, context.run, context.strings),
      hub_(HubState{context.tables, context.editor, context.run, context.panel},
           HubCollaborators{*this, ops_, find_, panelRoutines_, dialogs_, scan_, context.client}),
      panelRefresh_(context.tables, context.run, context.panel, context.editor, panelRoutines_, localClock_,
                    runningDigits_, [this] {
                        // Asked while the view is brought up to date: handled after it.
                        QMetaObject::invokeMethod(this, [this] { hub_.Send(EditorCode::ecReqClock); },
                                                  Qt::QueuedConnection);
                    })
{
    setObjectName(QStringLiteral("MyEditChild"));
    // Qt does not erase the background of an opaque widget, so paintEvent has to fill the whole
    // exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);   // the client takes the keys and forwards them
    features_.simulationDialogs = true;
    features_.panelView = true;
    ops_.SetPanelSetup(&panelRoutines_);
}

MyEditChild::~MyEditChild() = default;

void MyEditChild::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    ProgramTables& t = context_.tables;
    const LadderPaintEnvironment env{LadderOriginXFor(StoredScreenMetrics(t)), localClock_.Now(), &viewTexts_};
    painter_.paint(painter, PrepareLadderPaint(t, context_.editor, context_.run, env));
    // The panel is painted after the ladder, so it lies on top where the two overlap.
    if (!t.Mode.LadderView) {
        const ScreenMetrics screen = StoredScreenMetrics(t);
        panelPainter_.paint(painter, PreparePanelPaint(t, context_.editor, context_.run, context_.panel,
                                                       PanelOriginXFor(screen), PanelOriginYFor(screen)));
    }
}

void MyEditChild::Repaint(bool)
{
    // The emulated LCD follows the panel's state before the view is drawn again.
    if (!context_.tables.Mode.LadderView) panelRefresh_.Refresh(panelLink_);
    // update() only schedules the painting, so several requests in a row may end in a single paint
    // event.
    update();
}

void MyEditChild::InvalidateBalloonColumn() { update(); }

void MyEditChild::SetScrollRange(int first, int last)
{
    scrollFirst_ = first;
    scrollLast_ = last;
}

void MyEditChild::SetScrollPos(int position) { scrollPos_ = position; }

// Closes the parent widget when there is one, since closing this child alone would leave its frame
// open.
void MyEditChild::CloseEditorWindow()
{
    if (QWidget* frame = parentWidget()) frame->close();
    else close();
}

} // namespace selvan

#include "ladder/editor/MyEditChild.h"

#include "ladder/app/EditorGeometry.h"
#include "ladder/editor/CommentDialog.h"
#include "ladder/paint/LadderPaintModel.h"

#include <QPainter>

#include <ctime>
#include <QPaintEvent>

namespace selvan {

MyEditChild::MyEditChild(EditorContext context, QWidget* parent)
    : QWidget(parent), context_(context),
      elementDialogs_(this, context.tables, &context.run, context.strings, context.messages,
                      [this](CommentDialogModel& model) { return RunCommentDialog(model, context_.strings, this); }),
      ops_(context.tables, context.editor, context.run, context.panel, context.messages, elementDialogs_,
           [] {
               const std::time_t now = std::time(nullptr);
               std::tm local{};
               localtime_r(&now, &local);
               return local;
           }),
      viewInput_(*this, context.tables, context.editor, ops_.editor(), *this, context.strings),
      find_(context.tables, context.editor, *this, context.messages, context.strings, this,
            [this](EditorCode code) { hub_.Send(code); }),
      dialogs_(*this, context.tables, context.run, context.strings),
      hub_(HubState{context.tables, context.editor, context.run, context.panel},
           HubCollaborators{*this, ops_, find_, panelRoutines_, dialogs_, scan_, context.client})
{
    setObjectName(QStringLiteral("MyEditChild"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);   // the client takes the keys and forwards them
    ops_.SetLadderInput(&viewInput_.input());
    ops_.SetView(this);
    features_.findReplace = true;
    features_.mouseTools = true;
    features_.simulationDialogs = true;
}

MyEditChild::~MyEditChild() = default;

void MyEditChild::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    ProgramTables& t = context_.tables;
    const LadderPaintEnvironment env{LadderOriginXFor(StoredScreenMetrics(t)), localClock_.Now(), &viewTexts_};
    painter_.paint(painter, PrepareLadderPaint(t, context_.editor, context_.run, env));
}

void MyEditChild::Repaint(bool) { update(); }

void MyEditChild::InvalidateBalloonColumn() { update(); }

void MyEditChild::SetScrollRange(int first, int last)
{
    scrollFirst_ = first;
    scrollLast_ = last;
    viewInput_.SetScrollRange(first, last);
}

void MyEditChild::SetScrollPos(int position)
{
    scrollPos_ = position;
    viewInput_.SetScrollPos(position);
}

void MyEditChild::CloseEditorWindow()
{
    if (QWidget* frame = parentWidget()) frame->close();
    else close();
}

} // namespace selvan

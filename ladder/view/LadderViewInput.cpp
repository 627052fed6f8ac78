/*
 * Turns Qt events on the editor window into calls on LadderInput, and carries its answers back as
 * a pointer shape, a beep or the row popup. An event filter takes the mouse and wheel while the
 * ladder view is shown and leaves them to the window otherwise; the scroll bar reports through its
 * own signal. Popup commands bypass LadderInput: they act on the editor, then refresh the scroll
 * range, position and picture through the view. Pointer events need the current ladder origin
 * first, so it is set just before the position is handed on.
 */
#include "ladder/view/LadderViewInput.h"

#include "ladder/editor/EditorGeometry.h"
#include "ladder/program/DisplayRows.h"
#include "ladder/program/ShellText.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

namespace selvan {

// The scroll bar and the popup are children of the window, which deletes them. input_ receives
// *this before both pointers are set, so it may keep the reference but must not call back during
// construction.
LadderViewInput::LadderViewInput(QWidget& window, ProgramTables& tables, EditorState& state, LadderEditor& editor,
                                 EditorView& view, const platform::StringTable& strings)
    : QObject(&window), window_(window), tables_(tables), editor_(editor), view_(view),
      input_(tables, state, editor, view, *this), scrollBar_(new QScrollBar(Qt::Vertical, &window)),
      popup_(new QMenu(&window))
{
    scrollBar_->setObjectName(QStringLiteral("EditorScrollBar"));
    scrollBar_->setRange(0, 0);
    scrollBar_->setPageStep(1);
    scrollBar_->hide();
    // actionTriggered reports user actions only; setting the range or value from code does not
    // raise it, so the handler cannot call itself in a loop.
    connect(scrollBar_, &QScrollBar::actionTriggered, this, &LadderViewInput::scrollAction);

    popup_->setObjectName(QStringLiteral("RowPopup"));
    for (int id : {MarkFirstRowId, MarkLastRowId, CutRowsId, CopyRowsId, PasteRowsId}) {
        if (id == CutRowsId) popup_->addSeparator();
        QAction* a = popup_->addAction(shellText(strings, id));
        a->setObjectName(QStringLiteral("Popup%1").arg(id));
        a->setData(id);
        connect(a, &QAction::triggered, this, [this, id] { popupCommand(id); });
    }

    // Without tracking, Qt sends moves only while a button is held, and the pointer shape would
    // not follow a hovering mouse.
    window.setMouseTracking(true);
    window.installEventFilter(this);
    placeScrollBar();
}

LadderViewInput::~LadderViewInput() = default;

QAction* LadderViewInput::popupAction(int id) const
{
    for (QAction* a : popup_->actions())
        if (a->data().toInt() == id) return a;
    return nullptr;
}

void LadderViewInput::SetScrollRange(int first, int last)
{
    const QSignalBlocker block(scrollBar_);
    // An empty program range such as 0 to -1 becomes 0 to 0, and the bar is hidden because last is
    // not above first.
    scrollBar_->setRange(first, std::max(first, last));
    scrollBar_->setPageStep(std::max(1, tables_.RowsPerPage()));
    scrollBar_->setVisible(last > first);
}

void LadderViewInput::SetScrollPos(int position)
{
    const QSignalBlocker block(scrollBar_);
    scrollBar_->setValue(position);
}

void LadderViewInput::SetPointerShape(int id)
{
    pointerShape_ = id;
    if (id == 0) window_.unsetCursor();
    else window_.setCursor(cursors_.cursor(id));
}

void LadderViewInput::WarningBeep() { QApplication::beep(); }

void LadderViewInput::TrackRowPopup(int x, int y)
{
    const bool mark = editor_.CeMarkRows();
    popupAction(MarkFirstRowId)->setEnabled(mark);
    popupAction(MarkLastRowId)->setEnabled(mark);
    popupAction(CutRowsId)->setEnabled(editor_.CeCutCopyRows());
    popupAction(CopyRowsId)->setEnabled(editor_.CeCutCopyRows());
    popupAction(PasteRowsId)->setEnabled(editor_.CePasteRows());
    // popup() returns at once; the choice arrives later through popupCommand, with the enabled
    // states as they were on opening.
    popup_->popup(window_.mapToGlobal(QPoint(x, y)));
}

void LadderViewInput::popupCommand(int id)
{
    switch (id) {
    case MarkFirstRowId: editor_.CmMarkFirstRow(); break;
    case MarkLastRowId: editor_.CmMarkLastRow(); break;
    case CutRowsId: editor_.CmCutRows(); break;
    case CopyRowsId: editor_.CmCopyRows(); break;
    case PasteRowsId: editor_.CmPasteRows(); break;
    default: return;
    }
    // Cutting or pasting can change the row count, so the range goes before the position: a scroll
    // bar clamps a position to the range it has at that moment.
    view_.SetScrollRange(0, LastDisplayRow(tables_));
    view_.SetScrollPos(editor_.CursorDisplayRow());
    view_.Repaint(false);
}

// The scroll bar's own actions; the position it shows is the one the handler sets.
void LadderViewInput::scrollAction(int action)
{
    if (!ladderView()) return;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: input_.EvVScroll(ScrollCode::LineUp, 0); break;
    case QAbstractSlider::SliderSingleStepAdd: input_.EvVScroll(ScrollCode::LineDown, 0); break;
    case QAbstractSlider::SliderPageStepSub: input_.EvVScroll(ScrollCode::PageUp, 0); break;
    case QAbstractSlider::SliderPageStepAdd: input_.EvVScroll(ScrollCode::PageDown, 0); break;
    case QAbstractSlider::SliderMove: input_.EvVScroll(ScrollCode::ThumbTrack, scrollBar_->sliderPosition()); break;
    default: break;
    }
    // Qt has already moved the slider position but copies it into the value only after this
    // handler. Overwriting it here makes the editor's row win: if Qt stepped to 18 and the cursor
    // stopped at 17, the bar shows 17.
    scrollBar_->setSliderPosition(editor_.CursorDisplayRow());
}

void LadderViewInput::placeScrollBar()
{
    const int width = scrollBar_->sizeHint().width();
    scrollBar_->setGeometry(window_.width() - width, 0, width, window_.height());
}

void LadderViewInput::updateOrigin() { input_.SetLadderOriginX(LadderOriginXFor(StoredScreenMetrics(tables_))); }

bool LadderViewInput::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &window_) return false;
    if (event->type() == QEvent::Resize) {
        placeScrollBar();
        // Resize is passed on in either view, so the window still does its own layout.
        return false;
    }
    if (!ladderView()) return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        updateOrigin();
        input_.EvMouseMove(at.x(), at.y());
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        const QPoint at = e->position().toPoint();
        updateOrigin();
        input_.EvMouseMove(at.x(), at.y());            // a click acts where it happens
        if (e->button() == Qt::LeftButton) input_.EvLButtonDown();
        else if (e->button() == Qt::RightButton) input_.EvRButtonDown(at.x(), at.y());
        return true;
    }
    // Qt sends this instead of the second press, so EvLButtonDown does not run for that click.
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) input_.EvLButtonDblClk();
        return true;
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) input_.EvLButtonUp();
        else if (e->button() == Qt::RightButton) input_.EvRButtonUp();
        return true;
    }
    case QEvent::Wheel: {
        // One row per notch of the wheel, as the scroll bar's arrows.
        wheelRest_ += static_cast<QWheelEvent*>(event)->angleDelta().y();
        // Small deltas from fine wheels add up until a notch of 120 is full: three events of 50
        // make 150, which gives one LineUp and keeps 30. One delta of 300 gives two steps and
        // keeps 60.
        while (wheelRest_ >= 120) {
            wheelRest_ -= 120;
            input_.EvVScroll(ScrollCode::LineUp, 0);
        }
        while (wheelRest_ <= -120) {
            wheelRest_ += 120;
            input_.EvVScroll(ScrollCode::LineDown, 0);
        }
        return true;
    }
    default: return false;
    }
}

} // namespace selvan

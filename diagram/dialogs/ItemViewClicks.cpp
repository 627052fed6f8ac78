/*
 * Two event filters on an item view's viewport keep rows from moving under a clicking mouse.
 * ClickFilter swallows small moves made with the left button down. CurrentRowInView lets all
 * events through and only tracks the button: a Keep called during a press is noted in due_, the
 * release turns that note into a timer, and the timer calls Keep again to scroll.
 */
#include "diagram/dialogs/ItemViewClicks.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>

#include <utility>

namespace dorvik {

namespace {

// Watches the mouse on a view's viewport, where the view gets it.
class ClickFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        // The second press of a double click arrives as this event type, not as a press.
        case QEvent::MouseButtonDblClick:
            pressedAt_ = static_cast<QMouseEvent*>(event)->position().toPoint();
            break;
        case QEvent::MouseMove: {
            const auto* move = static_cast<QMouseEvent*>(event);
            const int moved = (move->position().toPoint() - pressedAt_).manhattanLength();
            // With a drag distance of 10, a press at (10,10) and a move to (13,14) gives 7 and is
            // swallowed; (16,15) gives 11 and reaches the view.
            if ((move->buttons() & Qt::LeftButton) && moved < QApplication::startDragDistance()) return true;
            break;
        }
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPoint pressedAt_;
};

} // namespace

void HoldStillUnderClicks(QAbstractItemView& view)
{
    view.viewport()->installEventFilter(new ClickFilter(&view));
}

CurrentRowInView::CurrentRowInView(QAbstractItemView& view) : QObject(&view), view_(view)
{
    // A single-shot timer is already inactive when it signals the timeout, so Keep then scrolls
    // instead of putting itself off again.
    afterClicks_.setSingleShot(true);
    connect(&afterClicks_, &QTimer::timeout, this, &CurrentRowInView::Keep);
    view.viewport()->installEventFilter(this);
}

void CurrentRowInView::Keep()
{
    if (pressed_ || afterClicks_.isActive()) {
        due_ = true;
        return;
    }
    due_ = false;
    if (view_.currentIndex().isValid()) view_.scrollTo(view_.currentIndex());
}

bool CurrentRowInView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        pressed_ = true;
        // A second click has come: the wait starts again once it is over.
        if (afterClicks_.isActive()) {
            afterClicks_.stop();
            due_ = true;
        }
        break;
    case QEvent::MouseButtonRelease:
        // On a release, buttons() holds the buttons still down; the press lasts until the final
        // one is up.
        if (static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton) break;
        pressed_ = false;
        // The view takes the release where the press was before anything moves.
        if (std::exchange(due_, false)) afterClicks_.start(QApplication::doubleClickInterval());
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace dorvik

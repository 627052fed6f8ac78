#include "diagram/dialogs/ItemViewClicks.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>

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
        case QEvent::MouseButtonDblClick:
            pressedAt_ = static_cast<QMouseEvent*>(event)->position().toPoint();
            break;
        case QEvent::MouseMove: {
            const auto* move = static_cast<QMouseEvent*>(event);
            const int moved = (move->position().toPoint() - pressedAt_).manhattanLength();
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

} // namespace dorvik

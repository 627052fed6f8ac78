/*
 * Compares a window's frame margins with those last seen whenever it moves, resizes, shows or
 * paints, and reports differences through one deferred callback.
 */
#include "platform/FrameWatch.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace platform {

QMargins FrameMargins(const QWidget& window)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    // QRect's right() and bottom() lie one short of the true edge in both rectangles, so the
    // differences come out exact.
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

FrameWatch::FrameWatch(QWidget& window, std::function<void()> framed)
    : QObject(&window), window_(window), framed_(std::move(framed)), margins_(FrameMargins(window))
{
    window.installEventFilter(this);
}

bool FrameWatch::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Paint:
        if (watched == &window_ && window_.isVisible() && FrameMargins(window_) != margins_) {
            margins_ = FrameMargins(window_);
            // Once, after the events of the moment: not from inside the window's own event.
            if (!pending_) {
                pending_ = true;
                QTimer::singleShot(0, this, [this] {
                    // Cleared before the callback, so that a frame change arising while framed_()
                    // runs can queue another call.
                    pending_ = false;
                    framed_();
                });
            }
        }
        break;
    default: break;
    }
    // The event is only observed; the window still handles it.
    return false;
}

} // namespace platform

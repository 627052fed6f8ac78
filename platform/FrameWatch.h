#pragma once
// Tells when a window manager has given a top-level window its frame. A window manager
// decorates a window (border, title bar) only after it is shown, in its own time, so a
// window placed when it opens was placed by its client area alone: its title bar may then
// lie over what it should leave uncovered, and its bottom below the screen. The watch
// calls back when the window's frame is first known and whenever it changes, so that the
// window can be placed again by its frame. Without a window manager the frame never
// changes and the watch stays silent. A window manager tells of a new frame by moving or
// resizing the window, at the latest when the window paints.
#include <QMargins>
#include <QObject>

#include <functional>

class QWidget;

namespace platform {

// The frame a window has around its client area now.
QMargins FrameMargins(const QWidget& window);

class FrameWatch : public QObject {
public:
    // Watches `window` (and goes with it); `framed` is called, after the events of the
    // moment, when the window is shown with a frame other than the one seen last.
    FrameWatch(QWidget& window, std::function<void()> framed);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    std::function<void()> framed_;
    QMargins margins_;
    bool pending_ = false;
};

} // namespace platform

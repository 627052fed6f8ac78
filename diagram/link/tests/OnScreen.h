#pragma once
// What reached the screen of a window, against what the window would draw now. A box that
// was shown while the thread was held is on the screen only once the window system has
// exposed it and it was drawn into it; until then its place shows nothing of it (blank
// grey under X, and on the offscreen platform no picture at all: there the screen of a
// window is its backing store as last flushed).
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace dorvik::linktest {

struct OnScreen {
    QImage screen;   // what the screen shows of the window; null: nothing
    QImage drawn;    // what the window draws now

    // The screen shows the window as it is now.
    bool current() const { return !screen.isNull() && screen == drawn; }
    // Pixels of `area` (window coordinates) on the screen that are not `background`: the
    // ink of a text, the chunk of a bar.
    int inkIn(const QRect& area, QRgb background) const
    {
        int ink = 0;
        const QRect inside = area.intersected(screen.rect());
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (screen.pixel(x, y) != background) ++ink;
        return ink;
    }
};

// Grabs what the screen shows of `w`'s window (w a window) and what it draws.
inline OnScreen GrabOnScreen(QWidget& w)
{
    OnScreen out;
    QWindow* window = w.windowHandle();
    QScreen* screen = window ? window->screen() : QGuiApplication::primaryScreen();
    if (window && screen) out.screen = screen->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    out.drawn = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    return out;
}

} // namespace dorvik::linktest

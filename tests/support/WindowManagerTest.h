#pragma once
// What the tests under a real window manager share: they run under lrt_with_window_manager
// (Xvfb and openbox, Qt's X11 platform; the ctest entries start them so), skip where they
// do not, and wait for the window manager, which frames, places and maps windows in its
// own time.
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lrt::test {

inline std::string Describe(const QRect& r)
{
    return "(" + std::to_string(r.x()) + ", " + std::to_string(r.y()) + ", " + std::to_string(r.width()) + " x " +
           std::to_string(r.height()) + ")";
}

// The test on the fixture `Shell` of a program's main window, under the window manager.
template <class Shell>
class UnderWindowManager : public Shell {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "no window manager: the test runs under lrt_with_window_manager";
        Shell::SetUp();
    }

    static QSize screenSize() { return QGuiApplication::primaryScreen()->size(); }
    static std::string screenName()
    {
        return std::to_string(screenSize().width()) + " x " + std::to_string(screenSize().height());
    }

    // Events handled for `ms` milliseconds.
    static void run(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // Waits until the windows have their frames and none has moved for a while.
    static bool settled(const std::vector<QWidget*>& windows)
    {
        QElapsedTimer t;
        t.start();
        std::vector<QRect> last;
        qint64 stableSince = 0;
        while (t.elapsed() < 10000) {
            run(50);
            std::vector<QRect> now;
            bool framed = true;
            for (QWidget* w : windows) {
                now.push_back(w->frameGeometry());
                framed = framed && w->frameGeometry() != w->geometry();
            }
            if (now != last || !framed) {
                last = now;
                stableSince = t.elapsed();
            } else if (t.elapsed() - stableSince >= 700) {
                return true;
            }
        }
        return false;
    }
};

} // namespace lrt::test

#include "diagram/link/WindowUpkeep.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace dorvik {

namespace {

// A window's close (the window manager's close button) that comes while an exchange is
// under way is refused: closing would take the windows and the link away under it.
class CloseHold final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::Close) return false;
        e->ignore();
        return true;
    }
};

} // namespace

void WindowUpkeep::Keep()
{
    if (keeping_ || !QCoreApplication::instance()) return;
    struct Keeping {
        bool& flag;
        CloseHold hold;
        explicit Keeping(bool& f) : flag(f)
        {
            flag = true;
            QCoreApplication::instance()->installEventFilter(&hold);
        }
        ~Keeping()
        {
            if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(&hold);
            flag = false;
        }
    } keeping(keeping_);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers
                                    | QEventLoop::X11ExcludeTimers);
}

void WindowUpkeep::ShowDrawn(QWidget& box)
{
    box.show();
    QElapsedTimer waited;
    waited.start();
    Keep();
    // The window system maps the window when it (or its window manager) is ready: until
    // then nothing drawn reaches the screen.
    while (!(box.windowHandle() && box.windowHandle()->isExposed()) && waited.elapsed() < ShowLimit.count()) {
        QThread::msleep(2);
        Keep();
    }
    box.repaint();
    Keep();
}

} // namespace dorvik

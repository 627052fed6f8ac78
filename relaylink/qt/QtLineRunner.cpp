#include "relaylink/qt/QtLineRunner.h"

#include <algorithm>

namespace relaylink {

QtLineRunner::QtLineRunner(QtSerialLine& line, QObject* parent) : QObject(parent), line_(line)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { resume(); });
    line_.onInput(this, [this] {
        if (busy()) resume();
    });
}

QtLineRunner::~QtLineRunner() = default;

void QtLineRunner::wakeAt(const LineWait& wait)
{
    const auto left = std::max<Millis::rep>((wait.until - line_.now()).count(), 0);
    const int leftMs = static_cast<int>(std::min<Millis::rep>(left, 600000));
    // A reply's end the line took in while the task stepped (or bytes handed over without
    // one) wakes the task at once, whatever their count of bytes. Else the line's notifier
    // wakes it once a reply's end is in (the terminal hands input over a reply at a time,
    // whatever its pace and length, never byte by byte: see QtSerialLine), or once an
    // unended reply's bytes have paused as the task's rule says, or its time is up.
    if (line_.replyIn()) {
        timer_.start(0);
        return;
    }
    timer_.start(leftMs);
    line_.watchForPause();
}

void QtLineRunner::stopWaiting()
{
    timer_.stop();
    line_.stopWatching();
}

void QtLineRunner::stepping(bool on) { line_.setStepping(on); }

} // namespace relaylink

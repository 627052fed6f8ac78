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

void QtLineRunner::wakeAt(const LineWait& wait)
{
    const auto left = std::max<Millis::rep>((wait.until - line_.now()).count(), 0);
    timer_.start(static_cast<int>(std::min<Millis::rep>(left, 600000)));
    // Input that came while the task stepped wakes it at once.
    if (line_.inputWaiting()) timer_.start(0);
}

void QtLineRunner::stopWaiting() { timer_.stop(); }

} // namespace relaylink

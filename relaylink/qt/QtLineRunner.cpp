#include "relaylink/qt/QtLineRunner.h"

#include <algorithm>
#include <cstddef>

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
    // Input the line took in while the task stepped counts: enough of it wakes the task
    // at once. The rest wakes it through the line's notifier once the device holds it
    // (the terminal's minimum count), whatever its pace, never byte by byte; or its time
    // is up. (On a device that hands bytes over at the line's pace, the line watches for
    // them only once they can be in: see QtSerialLine::signalInputFrom.)
    const std::size_t wanted = std::max<std::size_t>(wait.bytes, 1);
    const std::size_t held = line_.inputWaiting();
    if (held >= wanted) {
        timer_.start(0);
        return;
    }
    line_.signalInputFrom(wanted - held);
    timer_.start(leftMs);
}

void QtLineRunner::stopWaiting() { timer_.stop(); }

void QtLineRunner::stepping(bool on) { line_.setStepping(on); }

} // namespace relaylink

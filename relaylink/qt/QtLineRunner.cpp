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
    // Input the line took in while the task stepped wakes the task at once: it is whole
    // replies (or what a reader whose time was up asked for), whatever their count of
    // bytes. Else the line's notifier wakes it once a reply's end is in (the terminal
    // hands input over a reply at a time, whatever its pace and length, never byte by
    // byte: see QtSerialLine), or its time is up.
    if (line_.inputWaiting() > 0) {
        timer_.start(0);
        return;
    }
    timer_.start(leftMs);
}

void QtLineRunner::stopWaiting() { timer_.stop(); }

void QtLineRunner::stepping(bool on) { line_.setStepping(on); }

} // namespace relaylink

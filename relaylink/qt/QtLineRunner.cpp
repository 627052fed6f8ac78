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

QtLineRunner::~QtLineRunner() { line_.watchInput(); }

void QtLineRunner::wakeAt(const LineWait& wait)
{
    const auto left = std::max<Millis::rep>((wait.until - line_.now()).count(), 0);
    const int leftMs = static_cast<int>(std::min<Millis::rep>(left, 600000));
    // Input the line took in while the task stepped wakes it at once; what the device
    // holds wakes it through the line's notifier.
    if (line_.inputWaiting()) {
        timer_.start(0);
        return;
    }
    // A begun reply that still owes bytes: the task is woken once they should be in (or
    // at its time), not by each of them as it comes.
    if (wait.expect > 0)
        if (const auto due = line_.pauseInput(wait.expect)) {
            const auto ms = std::chrono::ceil<std::chrono::milliseconds>(*due).count();
            timer_.start(static_cast<int>(std::min<Millis::rep>(ms, leftMs)));
            return;
        }
    // A reply not begun yet, from a relay that begins its replies at a steady time: the
    // task is woken once the whole of it should be in, not first by its first bytes.
    if (wait.whole > 0)
        if (const auto due = line_.timeReply(wait.whole)) {
            const auto ms = std::chrono::ceil<std::chrono::milliseconds>(*due).count();
            timer_.start(static_cast<int>(std::min<Millis::rep>(ms, leftMs)));
            return;
        }
    // Else it wakes the task once its first bytes tell how long it is.
    line_.signalInputFrom(std::max<std::size_t>(wait.head, 1));
    line_.watchInput();
    timer_.start(leftMs);
}

void QtLineRunner::stopWaiting()
{
    timer_.stop();
    line_.watchInput();
}

void QtLineRunner::stepping(bool on) { line_.setStepping(on); }

} // namespace relaylink

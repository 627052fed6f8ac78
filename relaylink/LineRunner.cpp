#include "relaylink/LineRunner.h"

namespace relaylink {

LineRunner::~LineRunner()
{
    if (task_) task_->abandon();
}

void LineRunner::start(std::shared_ptr<LineTask> task, std::function<void()> over, std::function<void()> abandoned)
{
    // The owner of the task left may start another from its `abandoned`: that one is
    // left too (its owner told), so that no task is dropped without a word.
    while (task_) abandon();
    task_ = std::move(task);
    over_ = std::move(over);
    abandoned_ = std::move(abandoned);
    starting_ = true;
    resume();
    starting_ = false;
}

void LineRunner::abandon()
{
    if (!task_) return;
    stopWaiting();
    task_->abandon();
    task_.reset();
    ended_ = false;
    over_ = nullptr;
    const auto abandoned = std::move(abandoned_);
    abandoned_ = nullptr;
    if (abandoned) abandoned();
}

void LineRunner::resume()
{
    if (!task_) return;
    if (stepping_) {
        again_ = true;   // input came while the task read: step once more after
        return;
    }
    if (!ended_) {
        const std::shared_ptr<LineTask> task = task_;
        std::optional<LineWait> wait;
        stepping_ = true;
        stepping(true);
        do {
            again_ = false;
            wait = task->step();
        } while (wait && again_);
        stepping(false);
        stepping_ = false;
        if (task_ != task) return;   // abandoned meanwhile
        if (wait) {
            wakeAt(*wait);
            return;
        }
        ended_ = true;
        if (starting_) {
            // Over at once (a closed port): the owner hears of it from the runner's next
            // wake, never from inside the call that started it, which it may have made
            // from its own `over` (one level deeper each time).
            wakeAt(LineWait{Millis{0}});
            return;
        }
    }
    stopWaiting();
    ended_ = false;
    task_.reset();
    abandoned_ = nullptr;
    const auto over = std::move(over_);
    over_ = nullptr;
    if (over) over();
}

} // namespace relaylink

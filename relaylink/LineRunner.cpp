#include "relaylink/LineRunner.h"

namespace relaylink {

LineRunner::~LineRunner()
{
    if (task_) task_->abandon();
}

void LineRunner::start(std::shared_ptr<LineTask> task, std::function<void()> over, std::function<void()> abandoned)
{
    abandon();
    task_ = std::move(task);
    over_ = std::move(over);
    abandoned_ = std::move(abandoned);
    resume();
}

void LineRunner::abandon()
{
    if (!task_) return;
    stopWaiting();
    task_->abandon();
    task_.reset();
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
    stopWaiting();
    task_.reset();
    abandoned_ = nullptr;
    const auto over = std::move(over_);
    over_ = nullptr;
    if (over) over();
}

} // namespace relaylink

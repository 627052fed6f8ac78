#pragma once
// Runs a LineTask without waiting on it: the runner wakes the task when input comes or
// its time is up, from the program's event loop (QtLineRunner) or a test's virtual clock,
// and says when it is over. One task at a time on a line. Code that makes one exchange
// after another on a runner is written as a LineCoroutine (LineCoroutine.h).
#include "relaylink/LineTask.h"

#include <functional>
#include <memory>

namespace relaylink {

class LineRunner {
public:
    // A task still under way is left (no callback is called).
    virtual ~LineRunner();
    LineRunner() = default;
    LineRunner(const LineRunner&) = delete;
    LineRunner& operator=(const LineRunner&) = delete;

    // Starts `task` (it takes its first step now): `over` is called from the runner once
    // the task has ended, always from a later wake, never from inside this call, even when
    // the task ends at once; if it is abandoned first, `abandoned` is called instead
    // (from abandon()).
    void start(std::shared_ptr<LineTask> task, std::function<void()> over, std::function<void()> abandoned);
    // Leaves the task under way where it is: a frame it wrote stays open on the line
    // (see LateReplies), so that its late reply is not taken for another's.
    void abandon();
    bool busy() const { return task_ != nullptr; }

protected:
    // Steps the task as far as it goes now, then has the runner wake it again.
    void resume();
    // Arranges resume() for when input comes or at `wait.until`.
    virtual void wakeAt(const LineWait& wait) = 0;
    virtual void stopWaiting() = 0;
    // Called with true before the task steps and false after: a runner whose line can
    // write without waiting has it do so meanwhile (a task on a runner never waits).
    virtual void stepping(bool on) { (void)on; }

private:
    std::shared_ptr<LineTask> task_;
    std::function<void()> over_;
    std::function<void()> abandoned_;
    bool stepping_ = false;
    bool again_ = false;
    bool starting_ = false;   // inside start()
    bool ended_ = false;      // the task is over; its owner is told at the next wake
};

} // namespace relaylink

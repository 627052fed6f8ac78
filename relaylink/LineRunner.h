#pragma once
// Runs a LineTask without waiting on it: the runner wakes the task when input comes or
// its time is up, from the program's event loop (QtLineRunner) or a test's virtual clock,
// and says when it is over. One task at a time on a line.
//
// ExchangeReplay runs code that makes one exchange after another on a runner, so that
// the code never waits on the line either, by running it again from its start after
// each exchange. Such code is better written as a LineCoroutine (LineCoroutine.h), which
// keeps the exchanges' order by construction.
#include "relaylink/LineTask.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// Thrown out of code run by an ExchangeReplay when it asks for an exchange that is under
// way; the code runs again from its start once the exchange is over.
struct ExchangePending {};
// Thrown out of such code when the exchange it asks for would have to wait for an
// earlier frame's late reply (see LateReplies): the code gives up its turn rather than
// hold the line meanwhile. It is thrown again in that place on every later run.
struct ExchangeHeld {};

// Code that makes exchanges one after another, run so that it never waits on the line.
// The first time the code asks for an exchange not yet made, the exchange is started on
// the runner and the code is left (ExchangePending); when the exchange is over, `resume`
// runs the code again from its start, and it gets the outcomes of the exchanges it has
// made, in order, at once, until it asks for the next. So code run this way must ask for
// the same exchanges in the same order as long as nothing else changed, and what it
// stores before it is left it stores again on the next run. When it asks for another
// exchange than the one made in that place (something changed), what was made from there
// on no longer counts.
// The runner may go before the replay (the program's link closes first): the replay
// then has nothing to leave.
template <class Outcome>
class ExchangeReplay {
public:
    ExchangeReplay(std::weak_ptr<LineRunner> runner, std::function<void()> resume, std::function<void()> abandoned)
        : runner_(std::move(runner)), resume_(std::move(resume)), abandoned_(std::move(abandoned))
    {
    }
    ~ExchangeReplay() { clear(); }
    ExchangeReplay(const ExchangeReplay&) = delete;
    ExchangeReplay& operator=(const ExchangeReplay&) = delete;

    // Before each run of the code.
    void rewind() { next_ = 0; }
    // The code's next exchange, told apart by `key` (the frame and how it is made): its
    // outcome when made, else it is started from `make` and ExchangePending is thrown;
    // ExchangeHeld when `held` says it would wait for an earlier frame's late reply.
    template <class Task>
    Outcome take(const std::string& key, const std::function<std::shared_ptr<Task>()>& make,
                 const std::function<bool()>& held)
    {
        if (next_ < made_.size()) {
            if (made_[next_].key == key) {
                if (!made_[next_].outcome) throw ExchangeHeld{};
                return *made_[next_++].outcome;
            }
            made_.resize(next_);
        }
        if (!running_ && held()) {
            made_.push_back({key, std::nullopt});
            throw ExchangeHeld{};
        }
        const std::shared_ptr<LineRunner> runner = runner_.lock();
        if (!runner) throw ExchangeHeld{};   // no runner any more: nothing runs
        if (!running_) {
            std::shared_ptr<Task> task = make();
            running_ = true;
            runner->start(
                task,
                [this, task, key] {
                    running_ = false;
                    made_.push_back({key, task->outcome()});
                    resume_();
                },
                [this] {
                    running_ = false;
                    made_.clear();
                    abandoned_();
                });
        }
        throw ExchangePending{};
    }
    // An exchange of the code is under way.
    bool waiting() const { return running_; }
    // Forgets what was made, and leaves the exchange under way (without `abandoned`).
    void clear()
    {
        made_.clear();
        next_ = 0;
        if (running_) {
            running_ = false;
            if (const std::shared_ptr<LineRunner> runner = runner_.lock()) {
                const auto keep = std::move(abandoned_);
                abandoned_ = [] {};
                runner->abandon();
                abandoned_ = keep;
            }
        }
    }

private:
    struct Made {
        std::string key;
        std::optional<Outcome> outcome;   // none: it was held
    };
    std::weak_ptr<LineRunner> runner_;
    std::function<void()> resume_;
    std::function<void()> abandoned_;
    std::vector<Made> made_;
    std::size_t next_ = 0;
    bool running_ = false;
};

} // namespace relaylink

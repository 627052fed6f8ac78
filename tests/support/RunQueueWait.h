#pragma once
// How long the calling thread has waited for a processor while it could have run: the
// kernel's run-queue wait of the thread (/proc/thread-self/schedstat, its second field).
// A test that times the window's thread (how long the event loop went without running, how
// long a command held the window) takes that wait out: it is the busy machine's, not the
// program's. Time the thread spent running or asleep (waiting on the line, a timer, a
// lock) still counts, so a program that holds the window by waiting on the relay is caught
// whatever the load. Zero where the kernel does not say.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <dirent.h>

#include <sys/types.h>
#include <unistd.h>

namespace relaytest {

inline std::chrono::nanoseconds runQueueWait()
{
    std::FILE* f = std::fopen("/proc/thread-self/schedstat", "r");
    if (!f) return std::chrono::nanoseconds{0};
    unsigned long long ran = 0, waited = 0;
    const int n = std::fscanf(f, "%llu %llu", &ran, &waited);
    std::fclose(f);
    return std::chrono::nanoseconds(n == 2 ? static_cast<long long>(waited) : 0);
}

// The kernel's id of the calling thread.
inline pid_t threadId()
{
    return ::gettid();
}

// The run-queue wait of thread `tid` of this process (read from any thread).
inline std::chrono::nanoseconds runQueueWaitOf(pid_t tid)
{
    const std::string path = "/proc/self/task/" + std::to_string(tid) + "/schedstat";
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return std::chrono::nanoseconds{0};
    unsigned long long ran = 0, waited = 0;
    const int n = std::fscanf(f, "%llu %llu", &ran, &waited);
    std::fclose(f);
    return std::chrono::nanoseconds(n == 2 ? static_cast<long long>(waited) : 0);
}

// The run-queue wait of every thread of this process but `except`, summed.
inline std::chrono::nanoseconds processRunQueueWait(pid_t except = 0)
{
    std::chrono::nanoseconds sum{0};
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks) return sum;
    while (const dirent* e = ::readdir(tasks)) {
        if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
        const auto tid = static_cast<pid_t>(std::stol(e->d_name));
        if (tid != except) sum += runQueueWaitOf(tid);
    }
    ::closedir(tasks);
    return sum;
}

// Times between moments seen on any thread (when the relay heard a frame, when the window
// showed a box), less what the process's threads waited for a processor in between: the
// time a chain of threads (the window, the line's, the relay's) took of its own, which a
// busy machine does not stretch. A thread of its own notes the process's run-queue wait
// every few milliseconds from construction to destruction (its own waits left out); of each
// stretch between two notes it takes out the threads' waits, no more than the stretch
// (threads waiting side by side count once). It may take out more than the chain's wait
// (a thread off the chain waiting at the same time), never the time every thread spent
// asleep: a program that waits on the line or a timer is caught whatever the load.
class ProcessOwnClock {
public:
    using Clock = std::chrono::steady_clock;
    explicit ProcessOwnClock(std::chrono::milliseconds every = std::chrono::milliseconds(5))
        : sampler_([this, every] {
              self_ = threadId();
              while (!quit_.load()) {
                  note();
                  std::this_thread::sleep_for(every);
              }
          })
    {
    }
    ~ProcessOwnClock()
    {
        quit_ = true;
        sampler_.join();
    }
    ProcessOwnClock(const ProcessOwnClock&) = delete;
    ProcessOwnClock& operator=(const ProcessOwnClock&) = delete;

    // Milliseconds from `from` to `to`, less the process's run-queue wait in between (as
    // noted at the samples around each moment: the wait until the sample after `from` and
    // up to the sample before `to`, so no more than happened between them is taken out).
    long long ownMs(Clock::time_point from, Clock::time_point to)
    {
        note();
        const auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
        std::lock_guard lock(mutex_);
        std::chrono::nanoseconds atFrom{-1}, atTo{0};
        for (const Sample& s : samples_) {
            if (atFrom.count() < 0 && s.at >= from) atFrom = s.waited;
            if (s.at <= to) atTo = s.waited;
        }
        if (atFrom.count() < 0 || atTo <= atFrom) return wall;
        return wall - std::chrono::duration_cast<std::chrono::milliseconds>(atTo - atFrom).count();
    }
    // The process's run-queue wait from `from` to `to`, in milliseconds.
    long long queuedMs(Clock::time_point from, Clock::time_point to)
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count() - ownMs(from, to);
    }

private:
    // A note: when, the threads' summed run-queue wait then, and the time taken out up to
    // then (each stretch's growth of that sum, at most the stretch).
    struct Sample {
        Clock::time_point at;
        std::chrono::nanoseconds queued;
        std::chrono::nanoseconds waited;
    };
    void note()
    {
        const auto queued = processRunQueueWait(self_.load());
        const auto at = Clock::now();
        std::lock_guard lock(mutex_);
        std::chrono::nanoseconds waited{0};
        if (!samples_.empty()) {
            const Sample& last = samples_.back();
            const auto grew = std::max(queued - last.queued, std::chrono::nanoseconds{0});
            waited = last.waited + std::min<std::chrono::nanoseconds>(grew, at - last.at);
        }
        samples_.push_back({at, queued, waited});
    }
    std::mutex mutex_;
    std::vector<Sample> samples_;
    std::atomic<bool> quit_{false};
    std::atomic<pid_t> self_{0};   // the sampler's own thread, whose waits are not the chain's
    std::thread sampler_;
};

// A stopwatch of one thread's own time (the window's), that another thread may start: a
// test's user thread starts it the moment it sees what the user acts on (a frame the
// relay heard), and the window's thread reads it once it has acted. What the window's
// thread waited for a processor meanwhile is taken out; its time asleep (on the line, a
// lock, its event loop's next turn) counts.
class ThreadOwnTime {
public:
    explicit ThreadOwnTime(pid_t tid) : tid_(tid) {}
    // Starts it now; any thread.
    void start()
    {
        queued_.store(runQueueWaitOf(tid_).count());
        wall_.store(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    // Milliseconds since start(), the thread's run-queue wait taken out; any thread.
    long long elapsed() const
    {
        const std::chrono::steady_clock::time_point from{std::chrono::steady_clock::duration(wall_.load())};
        const auto wall = std::chrono::steady_clock::now() - from;
        const auto queued = runQueueWaitOf(tid_) - std::chrono::nanoseconds(queued_.load());
        return std::chrono::duration_cast<std::chrono::milliseconds>(wall - queued).count();
    }
    // Milliseconds the thread waited for a processor since start().
    long long queued() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(runQueueWaitOf(tid_)
                                                                     - std::chrono::nanoseconds(queued_.load()))
            .count();
    }

private:
    pid_t tid_;
    std::atomic<std::chrono::steady_clock::rep> wall_{0};
    std::atomic<long long> queued_{0};
};

// A stopwatch of the calling thread's own time: the time since start() less what the
// thread waited for a processor meanwhile. Read it on the thread that started it.
class OwnTime {
public:
    OwnTime() { start(); }
    void start()
    {
        wall_ = std::chrono::steady_clock::now();
        queued_ = runQueueWait();
    }
    // Milliseconds since start(), the run-queue wait taken out.
    long long elapsed() const
    {
        const auto wall = std::chrono::steady_clock::now() - wall_;
        const auto queued = runQueueWait() - queued_;
        return std::chrono::duration_cast<std::chrono::milliseconds>(wall - queued).count();
    }
    // Milliseconds the thread waited for a processor since start().
    long long queued() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(runQueueWait() - queued_).count();
    }
    // elapsed(), and start() again.
    long long restart()
    {
        const long long e = elapsed();
        start();
        return e;
    }

private:
    std::chrono::steady_clock::time_point wall_;
    std::chrono::nanoseconds queued_{0};
};

} // namespace relaytest

#pragma once
// How long the calling thread has waited for a processor while it could have run: the
// kernel's run-queue wait of the thread (/proc/thread-self/schedstat, its second field).
// A test that times the window's thread (how long the event loop went without running, how
// long a command held the window) takes that wait out: it is the busy machine's, not the
// program's. Time the thread spent running or asleep (waiting on the line, a timer, a
// lock) still counts, so a program that holds the window by waiting on the relay is caught
// whatever the load. Zero where the kernel does not say.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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

// Times between moments seen on any thread of a chain (when the relay heard a frame, when
// the window showed a box), less what the chain's threads waited for a processor in
// between: the time the chain (the window's thread, the relay's) took of its own, which a
// busy machine does not stretch. The chain is the threads named: the one that makes the
// clock and those given or added (the relay's); no other thread's wait is taken out, so
// that the time a thread of the chain spends asleep (on the line, a timer: the program's
// own waits) counts whole however busy the process's other threads are. A thread of the
// clock's own notes each chain thread's run-queue wait every few milliseconds from
// construction to destruction. The kernel adds a wait to a thread's count when the thread
// gets the processor, so a note may find a long wait added at once: each thread's wait up
// to a moment is read between the notes around it, the stretch's growth shared out evenly
// over the stretch. The chain's threads' waits are summed (two of them seldom wait side by
// side: the relay's thread waits for a processor only while it answers a frame), never to
// more than the time measured.
class ChainOwnClock {
public:
    using Clock = std::chrono::steady_clock;
    explicit ChainOwnClock(std::vector<pid_t> others = {}, std::chrono::milliseconds every = std::chrono::milliseconds(5))
        : chain_(std::move(others))
    {
        chain_.push_back(threadId());
        for (const pid_t t : chain_) {
            start_.push_back(runQueueWaitOf(t));
            last_.push_back(start_.back());
        }
        samples_.push_back({Clock::now(), std::vector<std::chrono::nanoseconds>(chain_.size())});
        sampler_ = std::thread([this, every] {
            while (!quit_.load()) {
                note();
                std::this_thread::sleep_for(every);
            }
        });
    }
    ~ChainOwnClock()
    {
        quit_ = true;
        sampler_.join();
    }
    ChainOwnClock(const ChainOwnClock&) = delete;
    ChainOwnClock& operator=(const ChainOwnClock&) = delete;

    // Thread `tid` of this process joins the chain from now on.
    void add(pid_t tid)
    {
        const auto waited = runQueueWaitOf(tid);
        std::lock_guard lock(mutex_);
        chain_.push_back(tid);
        start_.push_back(waited);
        last_.push_back(waited);
    }

    // Milliseconds from `from` to `to`, less the chain's run-queue wait in between.
    long long ownMs(Clock::time_point from, Clock::time_point to)
    {
        note();
        const auto wall = std::chrono::duration_cast<std::chrono::nanoseconds>(to - from);
        std::lock_guard lock(mutex_);
        std::chrono::nanoseconds taken{0};
        for (std::size_t i = 0; i < chain_.size(); ++i) taken += waitedAt(i, to) - waitedAt(i, from);
        taken = std::clamp(taken, std::chrono::nanoseconds{0}, std::max(wall, std::chrono::nanoseconds{0}));
        return std::chrono::duration_cast<std::chrono::milliseconds>(wall - taken).count();
    }
    // The chain's run-queue wait from `from` to `to`, in milliseconds.
    long long queuedMs(Clock::time_point from, Clock::time_point to)
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count() - ownMs(from, to);
    }

private:
    // A note: when, and each chain thread's run-queue wait since it joined (a thread that
    // joined after the note: none).
    struct Sample {
        Clock::time_point at;
        std::vector<std::chrono::nanoseconds> waited;
    };
    static std::chrono::nanoseconds of(const Sample& s, std::size_t i)
    {
        return i < s.waited.size() ? s.waited[i] : std::chrono::nanoseconds{0};
    }
    // Chain thread `i`'s wait up to `t`, read between the notes around `t` (the mutex held).
    std::chrono::nanoseconds waitedAt(std::size_t i, Clock::time_point t) const
    {
        if (t <= samples_.front().at) return of(samples_.front(), i);
        for (std::size_t k = 1; k < samples_.size(); ++k) {
            const Sample& a = samples_[k - 1];
            const Sample& b = samples_[k];
            if (t > b.at) continue;
            const auto span = b.at - a.at;
            if (span.count() <= 0) return of(b, i);
            const double part = std::chrono::duration<double>(t - a.at) / std::chrono::duration<double>(span);
            return of(a, i) + std::chrono::duration_cast<std::chrono::nanoseconds>((of(b, i) - of(a, i)) * part);
        }
        return of(samples_.back(), i);
    }
    void note()
    {
        std::lock_guard lock(mutex_);
        std::vector<std::chrono::nanoseconds> waited(chain_.size());
        for (std::size_t i = 0; i < chain_.size(); ++i) {
            // A thread that has ended reads as zero: it keeps its last count.
            last_[i] = std::max(last_[i], runQueueWaitOf(chain_[i]));
            waited[i] = last_[i] - start_[i];
        }
        samples_.push_back({Clock::now(), std::move(waited)});
    }
    std::mutex mutex_;
    std::vector<pid_t> chain_;
    std::vector<std::chrono::nanoseconds> start_;   // each chain thread's wait when it joined
    std::vector<std::chrono::nanoseconds> last_;    // and at the last note
    std::vector<Sample> samples_;
    std::atomic<bool> quit_{false};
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

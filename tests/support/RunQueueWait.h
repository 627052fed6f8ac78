#pragma once
// How long the calling thread has waited for a processor while it could have run: the
// kernel's run-queue wait of the thread (/proc/thread-self/schedstat, its second field).
// A test that times the window's thread (how long the event loop went without running, how
// long a command held the window) takes that wait out: it is the busy machine's, not the
// program's. Time the thread spent running or asleep (waiting on the line, a timer, a
// lock) still counts, so a program that holds the window by waiting on the relay is caught
// whatever the load. Zero where the kernel does not say.
#include <chrono>
#include <cstdio>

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

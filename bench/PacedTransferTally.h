#pragma once
// What a transfer over the paced virtual relay costs against the time its bytes take on
// the line: each run adds the time taken, the bytes that crossed the line and the work
// of the thread that ran the transfer, and the report gives the ratio, the floor that
// the relay's own answer time sets, what the program adds above that floor, and the
// host's processor time and sleeps per frame.
//
// The relay runs on a thread of its own in this process; the processor time and the
// sleeps counted are those of the calling thread alone, which runs the whole transfer
// (exchanges, progress box, rebuilding what was read).
#include "tests/support/VirtualRelay.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <ctime>
#include <sys/resource.h>

namespace benchsupport {

class PacedTransferTally {
public:
    PacedTransferTally(int baud, double relayMs) : baud_(baud), relayMs_(relayMs) {}

    // Where a run began.
    struct Mark {
        std::chrono::steady_clock::time_point wall;
        double cpuMs;
        long sleeps;
    };
    static Mark start() { return {std::chrono::steady_clock::now(), threadCpuMs(), threadSleeps()}; }

    // One run that began at `from`; the relay's recording holds this run alone.
    void add(const Mark& from, relaytest::VirtualRelay& relay)
    {
        takenMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from.wall).count();
        cpuMs_ += threadCpuMs() - from.cpuMs;
        sleeps_ += threadSleeps() - from.sleeps;
        std::size_t bytes = 0;
        for (const auto& f : relay.receivedFrames()) bytes += f.size();
        for (const auto& r : relay.sentReplies()) bytes += r.size();
        wireMs_ += static_cast<double>(bytes) * 10.0 / baud_ * 1000.0;   // 10 bits a byte
        frames_ = relay.receivedFrames().size();
        totalFrames_ += frames_;
        ++runs_;
    }

    void report(benchmark::State& state) const
    {
        if (runs_ == 0 || wireMs_ <= 0.0 || totalFrames_ == 0) return;
        const double frames = static_cast<double>(totalFrames_);
        state.counters["frames"] = static_cast<double>(frames_);
        state.counters["wire_ms"] = wireMs_ / runs_;
        const double ratio = takenMs_ / wireMs_;
        state.counters["ratio"] = ratio;
        // What a program that costs nothing would reach: the wire time and the relay time.
        const double relayMs = relayMs_ * frames;
        const double floor = (wireMs_ + relayMs) / wireMs_;
        state.counters["ratio_floor"] = floor;
        state.counters["over_floor"] = ratio - floor;
        state.counters["host_cpu_ms_per_frame"] = cpuMs_ / frames;
        // How often the transfer's thread went to sleep (waiting for the line, a
        // progress paint): once per reply byte is the cost this figure watches.
        state.counters["sleeps_per_frame"] = static_cast<double>(sleeps_) / frames;
    }

private:
    static double threadCpuMs()
    {
        timespec t{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    }
    static long threadSleeps()
    {
        rusage u{};
        ::getrusage(RUSAGE_THREAD, &u);
        return u.ru_nvcsw;
    }

    int baud_;
    double relayMs_;
    double takenMs_ = 0.0;
    double wireMs_ = 0.0;
    double cpuMs_ = 0.0;
    long sleeps_ = 0;
    std::size_t frames_ = 0;
    std::size_t totalFrames_ = 0;
    int runs_ = 0;
};

} // namespace benchsupport

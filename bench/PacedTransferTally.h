#pragma once
// What a transfer over the paced virtual relay costs against the time its bytes take on
// the line: each run adds the time taken and the bytes that crossed the line, and the
// report gives the ratio and the floor that the relay's own answer time sets.
#include "tests/support/VirtualRelay.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>

namespace benchsupport {

class PacedTransferTally {
public:
    PacedTransferTally(int baud, double relayMs) : baud_(baud), relayMs_(relayMs) {}

    // One run that began at `start`; the relay's recording holds this run alone.
    void add(std::chrono::steady_clock::time_point start, relaytest::VirtualRelay& relay)
    {
        takenMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::size_t bytes = 0;
        for (const auto& f : relay.receivedFrames()) bytes += f.size();
        for (const auto& r : relay.sentReplies()) bytes += r.size();
        wireMs_ += static_cast<double>(bytes) * 10.0 / baud_ * 1000.0;   // 10 bits a byte
        frames_ = relay.receivedFrames().size();
        ++runs_;
    }

    void report(benchmark::State& state) const
    {
        if (runs_ == 0 || wireMs_ <= 0.0) return;
        state.counters["frames"] = static_cast<double>(frames_);
        state.counters["wire_ms"] = wireMs_ / runs_;
        state.counters["ratio"] = takenMs_ / wireMs_;
        // What a program that costs nothing would reach: the wire time and the relay time.
        const double relayMs = relayMs_ * static_cast<double>(frames_) * runs_;
        state.counters["ratio_floor"] = (wireMs_ + relayMs) / wireMs_;
    }

private:
    int baud_;
    double relayMs_;
    double takenMs_ = 0.0;
    double wireMs_ = 0.0;
    std::size_t frames_ = 0;
    int runs_ = 0;
};

} // namespace benchsupport

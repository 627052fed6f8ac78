#pragma once
// A serial line that hands every call to another line and counts the waits for input
// that ran out their time: a test can tell that an exchange ended on what came (a
// reply, a refusal) and not by one of its time limits, whatever the machine's load
// made of the time it took.
#include "relaylink/SerialLine.h"

#include <cstddef>
#include <optional>

namespace relaytest {

class WaitWatchingLine : public relaylink::SerialLine {
public:
    explicit WaitWatchingLine(relaylink::SerialLine& line) : line_(line) {}

    // Waits for input (with a time limit above zero) that ended without it.
    int waitsRunOut() const { return runOut_; }
    // Waits for input with a time limit above zero.
    int waits() const { return waits_; }
    // Frames written through this line.
    int writes() const { return writes_; }

    bool write(std::span<const std::uint8_t> bytes, relaylink::Millis timeout) override
    {
        ++writes_;
        return line_.write(bytes, timeout);
    }
    std::size_t read(std::span<std::uint8_t> into, relaylink::Millis timeout) override
    {
        const std::size_t n = line_.read(into, timeout);
        if (timeout > relaylink::Millis{0}) {
            ++waits_;
            if (n == 0) ++runOut_;
        }
        return n;
    }
    bool waitForInput(relaylink::Millis timeout, std::size_t bytes = 1) override
    {
        const bool came = line_.waitForInput(timeout, bytes);
        if (timeout > relaylink::Millis{0}) {
            ++waits_;
            if (!came) ++runOut_;
        }
        return came;
    }
    void purgeInput() override { line_.purgeInput(); }
    void handOverUnended() override { line_.handOverUnended(); }
    std::optional<relaylink::Millis> unreadSince() const override { return line_.unreadSince(); }
    bool closedItself() const override { return line_.closedItself(); }
    std::chrono::nanoseconds byteTime() const override { return line_.byteTime(); }
    relaylink::Millis now() const override { return line_.now(); }

private:
    relaylink::SerialLine& line_;
    int waits_ = 0;
    int writes_ = 0;
    int runOut_ = 0;
};

} // namespace relaytest

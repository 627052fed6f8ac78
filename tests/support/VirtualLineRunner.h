#pragma once
// Runs line tasks on a ScriptedSerialLine by its virtual clock, as the program's runner
// does from the event loop: the test lets time pass, and the task under way is woken
// when bytes arrive or its wait is over. Nothing else waits meanwhile, so a test sees
// what the window could do at any moment of an exchange.
#include "relaylink/LineRunner.h"
#include "tests/support/ScriptedSerialLine.h"

#include <optional>

namespace relaytest {

class VirtualLineRunner final : public relaylink::LineRunner {
public:
    explicit VirtualLineRunner(ScriptedSerialLine& line) : line_(line) {}

    // Lets the virtual clock run to `time`, waking the task under way (and any started
    // after it) as its waits end or bytes arrive.
    void runUntil(Millis time);
    void runFor(Millis time) { runUntil(line_.now() + time); }
    // Runs until no task is under way, at most `limit` of virtual time; false when one
    // still is.
    bool runUntilIdle(Millis limit = Millis{120000});

protected:
    void wakeAt(const relaylink::LineWait& wait) override { wait_ = wait; }
    void stopWaiting() override { wait_.reset(); }

private:
    void runTo(Millis time);

    ScriptedSerialLine& line_;
    std::optional<relaylink::LineWait> wait_;
};

} // namespace relaytest

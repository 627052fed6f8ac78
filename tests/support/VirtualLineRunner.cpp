/*
 * Steps a line task from wake-up to wake-up, moving the line's clock to the next arrival or the
 * wait's end, whichever is sooner.
 */
#include "tests/support/VirtualLineRunner.h"

#include <algorithm>

namespace relaytest {

void VirtualLineRunner::runUntil(Millis time)
{
    runTo(time);
    line_.advanceTo(time);
}

void VirtualLineRunner::runTo(Millis time)
{
    while (busy() && wait_) {
        Millis next = wait_->until;
        // Bytes left unread wake the task again without time passing.
        if (line_.waiting() > 0) next = line_.now();
        else if (const auto arrival = line_.nextArrival()) next = std::min(next, *arrival);
        next = std::max(next, line_.now());
        if (next > time) break;
        line_.advanceTo(next);
        resume();
    }
}

bool VirtualLineRunner::runUntilIdle(Millis limit)
{
    runTo(line_.now() + limit);
    return !busy();
}

} // namespace relaytest

/*
 * Answers contact and value queries through the simulation's own functions, and reaches the
 * counter fields directly once the counter number is checked.
 */
#include "ladder/editor/RunTimeCounters.h"

#include "ladder/sim/BlockValues.h"
#include "ladder/sim/RungSolver.h"

namespace selvan {

namespace {
std::size_t slot(int number) { return static_cast<std::size_t>(number); }
// Numbers count from 1 and index the tables unshifted, so entry 0 is not used here and the tables
// must reach index BlockRecordsPerKind.
bool isBlockNumber(int n) { return n >= 1 && n <= BlockRecordsPerKind; }
} // namespace

bool RunTimeCounters::SimContactState(char letter, std::uint8_t numberChar) const
{
    // Where char is signed, the cast keeps a letter above 127 from turning negative.
    return selvan::SimContactState(run_, static_cast<unsigned char>(letter), numberChar);
}

std::int32_t RunTimeCounters::ReferencedValue(std::uint8_t ref) const
{
    return selvan::ReferencedValue(t_, run_, ref);
}

std::int32_t RunTimeCounters::CounterRetained(int number) const
{
    // A number out of range reads as 0, just like a counter that retained 0.
    return isBlockNumber(number) ? run_.Blocks.CounterRetained[slot(number)] : 0;
}

void RunTimeCounters::SetCounterCurrent(int number, std::int32_t value)
{
    // A number out of range is dropped without notice to the caller.
    if (isBlockNumber(number)) run_.Blocks.CounterCurrent[slot(number)] = value;
}

void RunTimeCounters::SetCounterLoadedPreset(int number, std::int32_t value)
{
    if (isBlockNumber(number)) run_.Blocks.CounterLoadedPreset[slot(number)] = value;
}

} // namespace selvan

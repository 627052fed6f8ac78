#include "ladder/editor/RunTimeCounters.h"

#include "ladder/sim/RungSolver.h"

namespace selvan {

namespace {
std::size_t slot(int number) { return static_cast<std::size_t>(number); }
bool isBlockNumber(int n) { return n >= 1 && n <= BlockRecordsPerKind; }
} // namespace

bool RunTimeCounters::SimContactState(char letter, std::uint8_t numberChar) const
{
    return selvan::SimContactState(run_, static_cast<unsigned char>(letter), numberChar);
}

std::int32_t RunTimeCounters::ReferencedValue(std::uint8_t ref) const
{
    static constexpr int analogSetting[8] = {Setting::SimA1, Setting::SimA2, Setting::SimA3, Setting::SimA4,
                                             Setting::SimA5, Setting::SimA6, Setting::SimA7, Setting::SimA8};
    const int n = ref & 0x0F;
    if (isAnalogRef(ref)) return t_.setting(analogSetting[n - 1]);
    if (isTimerRef(ref)) return run_.Blocks.TimerCurrent[slot(n)];
    if (isCounterRef(ref)) return run_.Blocks.CounterCurrent[slot(n)];
    return 0;
}

std::int32_t RunTimeCounters::CounterRetained(int number) const
{
    return isBlockNumber(number) ? run_.Blocks.CounterRetained[slot(number)] : 0;
}

void RunTimeCounters::SetCounterCurrent(int number, std::int32_t value)
{
    if (isBlockNumber(number)) run_.Blocks.CounterCurrent[slot(number)] = value;
}

void RunTimeCounters::SetCounterLoadedPreset(int number, std::int32_t value)
{
    if (isBlockNumber(number)) run_.Blocks.CounterLoadedPreset[slot(number)] = value;
}

} // namespace selvan

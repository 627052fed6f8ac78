// Timers T1..TF.
#include "ladder/program/Operands.h"
#include "ladder/sim/BlockEvaluators.h"
#include "ladder/sim/BlockValues.h"
#include "ladder/sim/RungSolver.h"
#include "ladder/sim/SimSettings.h"

namespace selvan {

namespace {

constexpr int LastTimer = BlockRecordsPerKind;

// The run-time values of one timer.
struct Timer {
    int n;
    std::int32_t& value;
    std::int32_t& word;
    std::int32_t& baseMemory;
    std::uint8_t& state;
};

Timer timerAt(ScanContext& ctx, int n)
{
    BlockStateArrays& b = ctx.run.Blocks;
    return Timer{n, blockAt(b.TimerCurrent, n), blockAt(b.TimerCoilWord, n), blockAt(b.TimerBaseMemory, n),
                 *ctx.run.state(StateRow::T, n)};
}

std::int32_t timerPreset(const ScanContext& ctx, const TimerView& r)
{
    return PresetValue(ctx.tables, ctx.run, r.preset(), MaxFourDigits);
}

void clear(Timer& x)
{
    x.value = 0;
    x.state = 0;
    x.word = 0;
    x.baseMemory = 0;
}

// Advances and stops at the preset: the on-delay of modes 1 and 2.
void advanceToPreset(ScanContext& ctx, Timer& x, std::int32_t preset)
{
    SimAdvanceTimer(ctx, x.n);
    if (x.value >= preset) {
        x.value = preset;
        x.state = 1;
    } else {
        x.state = 0;
    }
}

void onDelay(ScanContext& ctx, Timer& x, std::int32_t preset)
{
    if (x.word == 1) advanceToPreset(ctx, x, preset);
    else clear(x);
}

void accumulatingOnDelay(ScanContext& ctx, Timer& x, std::int32_t preset, bool reset)
{
    if (reset) {
        clear(x);
    } else if (x.word == 1) {
        advanceToPreset(ctx, x, preset);
    } else {
        x.word = 0;
        x.baseMemory = 0;
    }
}

// Modes 3 and 4: timing runs after the coil went off. Mode 3 (off-delay) is on while
// the coil has power and stays on for the delay; mode 4 (pulse) is off while the coil
// has power and on for the delay.
void afterPowerOff(ScanContext& ctx, Timer& x, std::int32_t preset, bool reset, bool pulse)
{
    if (reset) {
        clear(x);
        return;
    }
    if (x.word == CoilMemoryBit) {
        // The falling edge stays in the word while the delay runs.
        if (pulse) x.state = 1;
        SimAdvanceTimer(ctx, x.n);
        if (x.value >= preset) clear(x);
        return;
    }
    if ((x.word & CoilPowerBit) != 0) {
        x.state = pulse ? 0 : 1;
        x.value = 0;
        x.baseMemory = 0;
    }
    EdgeBookkeeping(x.word);
}

// Modes 5 and 6: the output comes on at the coil's rising edge and toggles each time
// the preset has passed, while the word has one of `runningBits`. False when it does
// not run.
bool flicker(ScanContext& ctx, Timer& x, std::int32_t preset, std::int32_t runningBits)
{
    if (x.word == 1 && x.value == 0) {
        x.state = 1;
        x.word = CoilMemoryBit | CoilPowerBit;
    }
    if ((x.word & runningBits) == 0) return false;
    SimAdvanceTimer(ctx, x.n);
    if (x.value >= preset) {
        x.value = 0;
        x.state = x.state ? 0 : 1;
    }
    return true;
}

// Mode 7: timer n is on for its preset, then off while its partner n + 1 times the
// partner's preset; the partner's state is on for one scan at the end of each off time.
void paired(ScanContext& ctx, Timer& x, std::int32_t preset, const TimerView& record)
{
    if (x.n >= LastTimer || record.operandLetter() != 'T'
        || record.operandNumber() != static_cast<std::uint8_t>(numberCharacter(x.n + 1)))
        return;
    Timer partner = timerAt(ctx, x.n + 1);
    const std::int32_t partnerPreset = timerPreset(ctx, TimerView{ctx.tables.block(BlockKind::T, partner.n)});

    if ((x.word & CoilPowerBit) == 0) {
        x.state = 0;
        x.value = 0;
        x.baseMemory = 0;
        clear(partner);
        return;
    }
    if (partner.state == 1) {
        x.value = 0;
        x.baseMemory = 0;
    } else {
        if (x.word == 1 && x.value == 0) x.state = 1;
        if (x.word == 1) {
            if (x.state == 1) SimAdvanceTimer(ctx, x.n);
            if (x.value >= preset) {
                x.value = preset;
                x.state = 0;
                partner.word = 1;
            }
        }
    }
    if (partner.state == 1) {
        clear(partner);
    } else {
        if (partner.word == 1 && partner.value == 0) partner.state = 0;
        if (partner.word == 1) {
            SimAdvanceTimer(ctx, partner.n);
            if (partner.value >= partnerPreset) {
                partner.value = partnerPreset;
                partner.state = 1;
            }
        }
    }
}

} // namespace

void SimAdvanceTimer(ScanContext& ctx, int n)
{
    if (n < 1 || n > LastTimer) return;
    const SimTimeCounters& e = ctx.editor;
    std::int32_t ticks = 0;
    switch (TimerView{ctx.tables.block(BlockKind::T, n)}.timeBase()) {
    case 1: ticks = e.SimHundredths; break;
    case 2: ticks = e.SimTenths; break;
    case 3: ticks = e.SimSeconds; break;
    case 4: ticks = e.SimMinutes; break;
    default: return;
    }
    BlockStateArrays& b = ctx.run.Blocks;
    std::int32_t& memory = blockAt(b.TimerBaseMemory, n);
    if (memory == 0) memory = ticks;
    std::int32_t& value = blockAt(b.TimerCurrent, n);
    value = AddSaturated(value, TickDistance(ticks, memory));
    memory = ticks;
}

void SimEvalTimer(ScanContext& ctx)
{
    const int n = ScanBlockNumber(ctx.tables, Setting::ScanIndexT, LastTimer);
    if (n == 0) return;
    const TimerView r{ctx.tables.block(BlockKind::T, n)};
    const std::int32_t preset = timerPreset(ctx, r);
    blockAt(ctx.run.Blocks.TimerPreset, n) = preset;

    Timer x = timerAt(ctx, n);
    const bool reset = SimContactState(ctx.run, r.operandLetter(), r.operandNumber());
    switch (r.mode()) {
    case 1: onDelay(ctx, x, preset); break;
    case 2: accumulatingOnDelay(ctx, x, preset, reset); break;
    case 3: afterPowerOff(ctx, x, preset, reset, false); break;
    case 4: afterPowerOff(ctx, x, preset, reset, true); break;
    case 5:
        // While the coil has power; power-off clears it.
        if (!flicker(ctx, x, preset, CoilPowerBit)) clear(x);
        break;
    case 6:
        // Once started, until the reset clears it.
        if (reset) clear(x);
        else flicker(ctx, x, preset, CoilPowerBit | CoilMemoryBit);
        break;
    case 7: paired(ctx, x, preset, r); break;
    default: break;
    }
}

} // namespace selvan

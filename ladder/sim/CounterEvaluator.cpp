// Counters C1..CF.
#include "ladder/sim/BlockEvaluators.h"
#include "ladder/sim/BlockValues.h"
#include "ladder/sim/CounterPresets.h"
#include "ladder/sim/RungSolver.h"
#include "ladder/sim/SimSettings.h"

#include <algorithm>

namespace selvan {

namespace {

constexpr int LastCounter = BlockRecordsPerKind;

// The run-time values of one counter.
struct Counter {
    int n;
    std::int32_t& value;
    std::int32_t& word;
    std::uint8_t& state;
    std::uint8_t& armed;
};

std::size_t at(int n) { return static_cast<std::size_t>(n); }

// The simulated high-speed input Ik (I1 or I2 by the record) is on.
bool inputOn(const RunTimeTables& run, int k)
{
    const std::uint8_t* s = k >= 1 && k <= 12 ? run.state(StateRow::I, k) : nullptr;
    return s != nullptr && *s == 1;
}

// The value one rising edge of high-speed input k adds: the first input's value for
// k = 1, the second's otherwise.
std::int32_t highSpeedValue(const ProgramTables& t, int k)
{
    return std::clamp(t.setting(k == 1 ? Setting::HighSpeedValue1 : Setting::HighSpeedValue2), 0, MaxSixDigits);
}

// The preset of modes 1..7: six BCD digits or a RefByte in byte 2, at most 999999.
std::int32_t countPreset(const ScanContext& ctx, const CounterView& r)
{
    return PresetValue(ctx.tables, ctx.run, r.preset().first(), CounterPresetDigits(r).value_or(0), MaxSixDigits);
}

void clearCount(Counter& x, std::int32_t value)
{
    x.value = value;
    x.state = 0;
    x.word = 0;
    x.armed = 0;
}

// Modes 1..6. Modes 1 and 3 stop at the preset; 2, 4, 5 and 6 count past it up to
// 999999. Down counting in modes 1..4 starts from the preset and turns on at 0; in
// modes 5 and 6 it starts from 0 and is on while the value is at or above the preset.
void upDown(ScanContext& ctx, Counter& x, const CounterView& r, int mode)
{
    const std::int32_t preset = countPreset(ctx, r);
    std::uint8_t& presetLoaded = ctx.run.CounterPresetLoaded[at(x.n)];
    std::int32_t& loadedPreset = blockAt(ctx.run.Blocks.CounterLoadedPreset, x.n);
    const bool down = SimContactState(ctx.run, r.directionLetter(), r.directionNumber());
    const bool fromPreset = down && mode <= 4;
    if (!down) presetLoaded = 1;
    const bool edge = x.word == 1 && x.armed != 0;
    const bool reset = SimContactState(ctx.run, r.resetLetter(), r.resetNumber());

    if (fromPreset && preset != loadedPreset && presetLoaded == 0) {
        x.value = preset;
        loadedPreset = preset;
        presetLoaded = 1;
    }

    if (reset) {
        clearCount(x, fromPreset ? preset : 0);
    } else if (edge && !down) {
        x.value = std::min(AddSaturated(x.value, 1), MaxSixDigits);
        x.state = x.value >= preset ? 1 : 0;
        if (x.state == 1 && (mode == 1 || mode == 3)) x.value = preset;   // stops at the preset
    } else if (edge) {
        x.value = std::max(AddSaturated(x.value, -1), 0);
        if (mode <= 4) x.state = x.value == 0 ? 1 : 0;
        else x.state = x.value >= preset ? 1 : 0;
    }
    EdgeBookkeeping(x.word);
}

// Mode 7: while the coil is on, each rising edge of the high-speed input adds the
// input's value.
void highSpeed(ScanContext& ctx, Counter& x, const CounterView& r)
{
    const std::int32_t preset = countPreset(ctx, r);
    const int k = r.highSpeedInput();
    std::int32_t& inputWord = blockAt(ctx.run.Blocks.HighSpeedWord, x.n);
    std::uint8_t& inputArmed = ctx.run.HighSpeedArmed[at(x.n)];
    if (SimContactState(ctx.run, r.resetLetter(), r.resetNumber()) || x.word != 1) {
        clearCount(x, 0);
        inputWord = 0;
        inputArmed = 0;
        return;
    }
    if (inputOn(ctx.run, k)) {
        inputWord |= CoilPowerBit;
    } else {
        inputWord &= 0xFE;
        inputArmed = 1;
    }
    if (inputWord == 1 && inputArmed != 0) x.value = AddSaturated(x.value, highSpeedValue(ctx.tables, k));
    x.state = x.value >= preset ? 1 : 0;
    x.value = std::min(x.value, MaxSixDigits);
    EdgeBookkeeping(inputWord);
}

// Mode 8: the input's values are summed over each gate time; at the end of the gate
// the sum is compared with the on threshold H and the off threshold L.
void frequency(ScanContext& ctx, Counter& x, const CounterView& r)
{
    const std::int32_t high = PresetValue(ctx.tables, ctx.run, r.onThreshold(), MaxSixDigits);
    const std::int32_t low = PresetValue(ctx.tables, ctx.run, r.offThreshold(), MaxSixDigits);
    const std::int32_t gate = PresetValue(ctx.tables, ctx.run, r.gateTime(), MaxFourDigits);
    const int k = r.highSpeedInput();
    const bool in = inputOn(ctx.run, k);
    BlockStateArrays& b = ctx.run.Blocks;
    std::int32_t& gateStart = blockAt(b.FreqGateStart, x.n);
    std::int32_t& elapsed = blockAt(b.FreqGateElapsed, x.n);
    std::int32_t& level = blockAt(b.FreqInputLevel, x.n);
    std::int32_t& latch = blockAt(b.FreqLatch, x.n);
    std::int32_t& sum = blockAt(b.FreqAccumulator, x.n);

    if (x.word != 1) {
        elapsed = 0;
        gateStart = 0;
        level = in ? 1 : 0;
        latch = 0;
        sum = 0;
        x.value = 0;
        x.state = 0;
        x.armed = 0;
        return;
    }

    const std::int32_t now = ctx.editor.SimHundredths;
    if (gateStart == 0) gateStart = now;
    elapsed = AddSaturated(elapsed, TickDistance(now, gateStart));
    gateStart = now;

    if (level == 1) {
        level = in ? 1 : 0;
    } else if (in) {
        level = 1;
        sum = AddSaturated(sum, highSpeedValue(ctx.tables, k));
        x.value = std::min(sum, MaxSixDigits);
    } else {
        level = 0;
    }

    if (elapsed >= gate) {
        elapsed = 0;
        gateStart = 0;
        if (high == low) latch = sum > high ? 1 : 0;
        else if (high > low) latch = sum <= low ? 0 : (sum >= high ? 1 : latch);   // between: holds
        else latch = sum > low ? 1 : 0;
        sum = 0;
        x.value = 0;
    }
    x.state = latch == 1 ? 1 : 0;
}

} // namespace

void SimEvalCounter(ScanContext& ctx)
{
    const int n = ScanBlockNumber(ctx.tables, Setting::ScanIndexC, LastCounter);
    if (n == 0) return;
    const CounterView r{ctx.tables.block(BlockKind::C, n)};
    BlockStateArrays& b = ctx.run.Blocks;
    Counter x{n, blockAt(b.CounterCurrent, n), blockAt(b.CounterCoilWord, n), *ctx.run.state(StateRow::C, n),
              ctx.run.CounterArmed[at(n)]};
    const int mode = r.mode();
    if (mode >= 1 && mode <= 6) upDown(ctx, x, r, mode);
    else if (mode == 7) highSpeed(ctx, x, r);
    else if (mode == 8) frequency(ctx, x, r);

    // A counter that no coil drives reads off.
    if (ctx.run.CoilPresence[at(n)] != 1) x.state = 0;
}

} // namespace selvan

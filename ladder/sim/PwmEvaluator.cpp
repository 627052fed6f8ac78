// The PWM block P1.
#include "ladder/sim/BlockEvaluators.h"
#include "ladder/sim/BlockValues.h"
#include "ladder/sim/RungSolver.h"
#include "ladder/sim/SimSettings.h"

namespace selvan {

namespace {

// Five digits: the ten-thousands digit in the low nibble of its byte, then four BCD
// digits.
std::int32_t fiveDigits(std::uint8_t tenThousands, const RecordValue& digits)
{
    return (tenThousands & 0x0F) * 10000 + digits.lenient();
}

} // namespace

void SimEvalPwm(ScanContext& ctx)
{
    ProgramTables& t = ctx.tables;
    std::int32_t& phase = t.setting(Setting::PwmPhase);
    std::int32_t& elapsed = t.setting(Setting::PwmElapsed);
    std::int32_t& pattern = t.setting(Setting::PwmPattern);
    std::int32_t& lastMs = t.setting(Setting::PwmLastMs);
    std::uint8_t& output = *ctx.run.state(StateRow::P, 1);

    if (ctx.run.Blocks.PwmCoilWord != 1) {
        elapsed = phase = pattern = lastMs = 0;
        output = 0;
        return;
    }

    // The selector operands choose pattern 1..8.
    const PwmView p{t.PwmParams};
    int k = 1;
    for (int i = 0; i < PwmSelectorCount; ++i) {
        if (SimContactState(ctx.run, p.selectorLetter(i + 1), p.selectorNumber(i + 1))) k += 1 << i;
    }
    const int previous = pattern;
    pattern = k;
    const std::int32_t period = fiveDigits(p.periodTenThousands(k), p.periodDigits(k));
    const std::int32_t width = fiveDigits(p.pulseTenThousands(k), p.pulseDigits(k));
    if (k != previous) elapsed = phase = lastMs = 0;   // a new pattern starts its period

    // A millisecond clock that advances 400 per scan; it wraps like the tick counters.
    const auto now = static_cast<std::int32_t>(static_cast<std::uint32_t>(ctx.editor.SimHundredths) * 10u);
    if (lastMs == 0) lastMs = now;
    elapsed = AddSaturated(elapsed, TickDistance(now, lastMs));
    phase = elapsed < width ? elapsed : 0;
    lastMs = now;
    if (elapsed >= period) elapsed = phase = 0;

    // On from the start of each period until the width has passed.
    output = width == 0 || (width < elapsed && elapsed <= period) ? 0 : 1;
}

} // namespace selvan

// Analog comparators G1..GF.
#include "ladder/program/Operands.h"
#include "ladder/sim/BlockEvaluators.h"
#include "ladder/sim/BlockValues.h"
#include "ladder/sim/SimSettings.h"
#include "ladder/sim/TextScreenLiveFill.h"

namespace selvan {

namespace {

constexpr int LastComparator = BlockRecordsPerKind;

// An operand of a comparator: kind 'C' a counter's value, 'T' a timer's, any other
// kind an analog input (a channel outside 1..8 reads `defaultChannel`). A timer or
// counter number that is not 1..15 reads 0.
std::int32_t operandValue(const ScanContext& ctx, std::uint8_t kind, std::uint8_t numberChar, int defaultChannel)
{
    const BlockStateArrays& b = ctx.run.Blocks;
    if (kind == 'C' || kind == 'T') {
        const auto n = operandNumber(static_cast<char>(kind), numberChar);
        if (!n) return 0;
        return blockAt(kind == 'C' ? b.CounterCurrent : b.TimerCurrent, *n);
    }
    const auto channel = hexDigitValue(numberChar);
    const int a = channel && *channel >= 1 && *channel <= 8 ? *channel : defaultChannel;
    return SimulatedAnalogInput(ctx.tables, a);
}

} // namespace

void SimEvalComparator(ScanContext& ctx)
{
    const int n = ScanBlockNumber(ctx.tables, Setting::ScanIndexG, LastComparator);
    if (n == 0) return;
    const ComparatorView r{ctx.tables.block(BlockKind::G, n)};

    // The reference is resolved on every scan, also while the coil is off.
    std::int32_t& reference = ctx.tables.setting(Setting::ComparatorReference0 + n);
    reference = PresetValue(ctx.tables, ctx.run, r.reference(), MaxFourDigits);

    std::uint8_t& state = *ctx.run.state(StateRow::G, n);
    if (blockAt(ctx.run.Blocks.ComparatorCoilWord, n) == 0) {
        state = 0;
        return;
    }
    const std::int64_t ax = operandValue(ctx, r.operandLetter(0), r.operandNumber(0), 1);
    const std::int64_t ay = operandValue(ctx, r.operandLetter(1), r.operandNumber(1), 2);
    const std::int64_t ref = reference;
    switch (r.mode()) {
    case 1: state = ay - ref <= ax && ax <= ay + ref; break;
    case 2: state = ax <= ay; break;
    case 3: state = ax >= ay; break;
    case 4: state = ax <= ref; break;
    case 5: state = ax >= ref; break;
    default: break;   // the state stays as it was
    }
}

} // namespace selvan

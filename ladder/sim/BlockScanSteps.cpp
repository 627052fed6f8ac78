/*
 * Forwards each block step to the free evaluator of the same name, adding the clock or panel where
 * needed. Both are held by reference and must outlive this object.
 */
#include "ladder/sim/BlockScanSteps.h"

#include "ladder/sim/BlockEvaluators.h"

namespace selvan {

// Without selvan:: the name would find this member and recurse endlessly.
void BlockScanSteps::SimEvalComparator(ScanContext& ctx) { selvan::SimEvalComparator(ctx); }
void BlockScanSteps::SimEvalRtc(ScanContext& ctx) { selvan::SimEvalRtc(ctx, clock_); }
void BlockScanSteps::SimEvalTimer(ScanContext& ctx) { selvan::SimEvalTimer(ctx); }
void BlockScanSteps::SimEvalCounter(ScanContext& ctx) { selvan::SimEvalCounter(ctx); }
void BlockScanSteps::SimEvalPwm(ScanContext& ctx) { selvan::SimEvalPwm(ctx); }
void BlockScanSteps::SimEvalTextDisplay(ScanContext& ctx) { selvan::SimEvalTextDisplay(ctx, panel_); }
void BlockScanSteps::SimEvalDataLink(ScanContext& ctx) { selvan::SimEvalDataLink(ctx); }

} // namespace selvan

// Text displays H1..HF.
#include "ladder/sim/BlockEvaluators.h"
#include "ladder/sim/BlockValues.h"
#include "ladder/sim/SimSettings.h"

namespace selvan {

void SimEvalTextDisplay(ScanContext& ctx, PanelRoutines& panel)
{
    const int n = ScanBlockNumber(ctx.tables, Setting::ScanIndexH, TextScreenCount);
    if (n == 0 || blockAt(ctx.run.Blocks.TextCoilWord, n) != 1) return;
    // Displays are evaluated 1..15, so the highest one that is on is copied last.
    panel.RenderTextScreen(n);
    ctx.run.ActiveTextImage = ctx.tables.TextScreenImage[static_cast<std::size_t>(n - 1)];
    const ModeFlags& m = ctx.tables.Mode;
    if (m.MonitorMode && m.RunState) ctx.run.ActiveTextScreen = n;
}

} // namespace selvan

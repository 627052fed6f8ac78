/*
 * Resets the panel's state variables around its kept screens, and copies four program lines out of
 * the ladder grid.
 */
#include "ladder/sim/PanelState.h"

#include "ladder/sim/RunTimeTables.h"

#include <algorithm>

namespace selvan {

void ResetPanelState(PanelState& panel, RunTimeTables& run)
{
    PanelState fresh;
    // Copies the base part only, so the buffers survive.
    static_cast<PanelScreens&>(fresh) = panel;
    panel = fresh;
    run.ActiveTextScreen = 0;
    run.StartupTextScreen = 0;
}

void CopyLcdWindowLines(const ProgramTables& tables, int windowLine, LcdScreenBuffer& screen)
{
    // Integer division falls back to a line start: 30 gives 24.
    const int line = std::clamp(windowLine, 0, LastGroupOffsetValue) / LadderLineBytes * LadderLineBytes;
    std::copy_n(tables.LadderGrid.begin() + line, LcdCells, screen.begin());
}

} // namespace selvan

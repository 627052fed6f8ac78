/*
 * Converts between the client area, a notional screen size and the editor's rectangle, then
 * derives the page's row count and the drawing origins from that screen. One height allowance
 * serves both directions, so placement undoes the client conversion unless a minimum applies. The
 * program tables keep the metrics and the row count.
 */
#include "ladder/editor/EditorGeometry.h"

#include <algorithm>

namespace selvan {

namespace {
constexpr int EditorWidthMargin = 15;
constexpr int MinEditorHeight = LadderGridTop + LadderRowHeight;

int heightAllowance(bool largeFonts, bool paletteVisible)
{
    const int allowance = paletteVisible ? 133 : 100;
    return largeFonts ? allowance + 13 : allowance;
}
} // namespace

// A 1024 x 700 client with the palette and small fonts gives 1035 x 829, which EditorPlacement
// turns back into 1020 x 696, the client less its margins. Height has no minimum here.
ScreenMetrics ScreenMetricsForClient(int clientWidth, int clientHeight, bool largeFonts,
                                     bool paletteVisible)
{
    ScreenMetrics s;
    s.largeFonts = largeFonts;
    s.width = std::max(clientWidth - 2 * EditorLeft + EditorWidthMargin, MinScreenWidth);
    s.height = clientHeight - 2 * EditorTop + heightAllowance(largeFonts, paletteVisible);
    return s;
}

EditorRect EditorPlacement(const ScreenMetrics& screen, bool paletteVisible)
{
    EditorRect r;
    r.width = std::max(std::max(screen.width, MinScreenWidth) - EditorWidthMargin, 1);
    r.height = std::max(screen.height - heightAllowance(screen.largeFonts, paletteVisible),
                        MinEditorHeight);
    return r;
}

int RowsPerPageFor(const ScreenMetrics& screen)
{
    const int editorHeight = screen.height - heightAllowance(screen.largeFonts, true);
    return std::max((editorHeight - LadderGridTop) / LadderRowHeight, 1);
}

int LadderOriginXFor(const ScreenMetrics& screen)
{
    return (std::max(screen.width, MinScreenWidth) - 475) / 2;
}

int PanelOriginXFor(const ScreenMetrics& screen)
{
    return (std::max(screen.width, MinScreenWidth) - 679) / 2;
}

int PanelOriginYFor(const ScreenMetrics& screen)
{
    return std::max((screen.height - 476) / 2, 0);
}

// Scroll offset is top row times page size, so both must change together. Going from 10 rows to 5
// with offset 30 and cursor row 8, display row 11 stays selected: top becomes 7, offset 35, cursor
// row 4.
void FitRowsPerPage(ProgramTables& t, EditorState& e, int rows)
{
    rows = std::max(rows, 1);
    const int old = std::max(t.RowsPerPage(), 1);
    // Compares the stored value, not the clamped one, so a stored 0 is still replaced.
    if (rows == t.RowsPerPage()) return;
    const int displayRows = std::clamp(t.CommentRowCount(), 0, MaxCommentRows) + LadderLineCount;
    const int cursor = std::clamp(e.ScrollOffset / old + e.CursorRow, 0, displayRows - 1);
    int top = std::clamp(e.ScrollOffset / old, 0, std::max(displayRows - rows, 0));
    if (cursor < top) top = cursor;
    if (cursor > top + rows - 1) top = cursor - rows + 1;
    e.ScrollOffset = top * rows;
    e.CursorRow = cursor - top;
    t.setting(Setting::RowsPerPage) = rows;
}

void StoreScreenMetrics(ProgramTables& t, const ScreenMetrics& screen)
{
    t.setting(Setting::ScreenWidth) = std::max(screen.width, MinScreenWidth);
    t.setting(Setting::ScreenHeight) = screen.height;
    t.Mode.LargeFonts = screen.largeFonts;
}

ScreenMetrics StoredScreenMetrics(const ProgramTables& t)
{
    return {t.setting(Setting::ScreenWidth), t.setting(Setting::ScreenHeight), t.Mode.LargeFonts};
}

} // namespace selvan

#pragma once
// Where the editor window goes and how many rows a page of the ladder view holds.
//
// The sizes follow a "screen" of ScreenWidth x ScreenHeight pixels: the editor sits at
// (2, 2), ScreenWidth - 15 wide and ScreenHeight - 133 high while the element palette is
// shown (- 100 without it; 13 pixels less in both cases with large fonts). The screen
// size is derived from the window the editor lives in, so that the editor fills it
// whatever the real screen is; every result is clamped so that a page always holds at
// least one row.
#include "ladder/editor/EditorState.h"
#include "ladder/program/ProgramTables.h"

namespace selvan {

constexpr int MinScreenWidth = 800;
constexpr int EditorLeft = 2;
constexpr int EditorTop = 2;
constexpr int LadderGridTop = 35;        // first row of the ladder grid inside the editor
constexpr int LadderRowHeight = 60;

struct ScreenMetrics {
    int width = 0;
    int height = 0;
    bool largeFonts = false;
};

struct EditorRect {
    int x = EditorLeft;
    int y = EditorTop;
    int width = 0;
    int height = 0;
};

// Large fonts: the screen's logical resolution is above 96 dots per inch.
constexpr bool LargeFontsForDpi(double logicalDpiX) { return logicalDpiX > 96.0; }

// The screen on which an editor placed by EditorPlacement exactly fills a client area of
// clientWidth x clientHeight (minus the 2-pixel margins). The width is at least 800.
ScreenMetrics ScreenMetricsForClient(int clientWidth, int clientHeight, bool largeFonts,
                                     bool paletteVisible);

// The editor's place and size on a screen; width and height are never below one row.
EditorRect EditorPlacement(const ScreenMetrics& screen, bool paletteVisible);

// Rows of 60 pixels below the 35-pixel header of an editor placed with the palette shown:
// (ScreenHeight - 168) / 60, (ScreenHeight - 181) / 60 with large fonts; at least 1.
int RowsPerPageFor(const ScreenMetrics& screen);

// Left edge reference of the ladder grid and top-left of the device panel picture.
int LadderOriginXFor(const ScreenMetrics& screen);
int PanelOriginXFor(const ScreenMetrics& screen);
int PanelOriginYFor(const ScreenMetrics& screen);

// A new RowsPerPage for a window that got taller or shorter: the page keeps its top
// row where it can, never starts past the last page, and keeps the cursor on its
// display row and inside the page. ScrollOffset and CursorRow follow.
void FitRowsPerPage(ProgramTables& t, EditorState& e, int rows);

// Stores ScreenWidth, ScreenHeight and LargeFonts in the program tables.
void StoreScreenMetrics(ProgramTables& t, const ScreenMetrics& screen);
// The screen as the program tables hold it.
ScreenMetrics StoredScreenMetrics(const ProgramTables& t);

} // namespace selvan

#pragma once
// Where the simulation input dialogs open, in real-screen pixels. Each has its place
// from the screen the editor is laid out for (X0 = (width - 475) / 2, Y0 = (height -
// 476) / 2, that screen's origin at the editor's 2-pixel margin): SimIn at (1, Y0 + 13)
// of the editor, SimAnaIn at (X0 + 476, Y0 + 95), SimHighIn at (X0 + 200, Y0 + 240) and
// SimExtAnaIn at (X0 + 335, Y0 + 95). Our dialogs are larger than those places leave room
// for, so a dialog that would cover a dialog already shown or the view's work (the
// ladder's coil column; the panel's switches, LCD, keys, lamps, knobs and analog values)
// goes to the nearest place clear of both, or, where there is none, to the place that
// covers the least of the dialogs and then of the work; always on the screen, and never
// over the main window's menu bar and toolbar where the screen has room below them.
#include "ladder/editor/EditorGeometry.h"
#include "ladder/sim/SimInterfaces.h"
#include "lcd/PanelRect.h"
#include "lcd/PanelWindowPlacement.h"

#include <span>
#include <vector>

namespace selvan {

using lcd::WindowBox;

// The editor on the real screen.
struct SimDialogScreen {
    ScreenMetrics screen;   // the screen the editor is laid out for
    int editorX = 0;        // the editor's client origin on the real screen
    int editorY = 0;
    WindowBox area;         // the real screen's usable area
    // The main window's menu bar and toolbar on the real screen: no dialog covers them.
    std::vector<WindowBox> bars;
};

// The box of a dialog of the given outer size opened while the dialogs `shown` are
// shown; `work` in the editor's client pixels.
WindowBox PlaceSimDialog(SimDialog dialog, int width, int height, const SimDialogScreen& s,
                         std::span<const WindowBox> shown, std::span<const lcd::PanelRect> work);

// A shown dialog and its box.
struct ShownSimDialog {
    SimDialog dialog;
    WindowBox box;
};

// After the view changed or a dialog opened, the shown dialogs in their order: each stays
// where it is when it lies on the screen and covers neither the bars, the work nor a
// dialog before it that stays; the others are placed anew, clear of those that stay.
// Where that leaves some of the work or a dialog covered, each dialog moves alone to where
// it covers less while one can, and from there the arrangement that covers least (of the
// bars, then of the dialogs, then of the work) is searched for through every arrangement
// of the places where the least must lie (each edge on an edge of the screen, a bar, the
// work or a dialog so placed), branches that cannot cover less than the best found given
// up, a dialog's range of places along which none of its overlaps starts or ends narrowed
// to its two ends (the least lies at one of them); a guard on the branches ends a search
// that would hold the window up, keeping the best found by then. True where the
// arrangement kept is the least covering one (the search ended, or nothing is covered);
// false where the guard ended the search.
bool KeepSimDialogsClear(std::span<ShownSimDialog> shown, const SimDialogScreen& s,
                         std::span<const lcd::PanelRect> work);

// The ladder view's coil column, from the grid's top to the page's last row and out to
// the right rail, in the editor's client pixels.
lcd::PanelRect LadderCoilColumn(const ScreenMetrics& screen, int rowsPerPage);

} // namespace selvan

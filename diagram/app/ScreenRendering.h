#pragma once
// The text-display screens as the emulated panel's renderer builds them, for the
// printed text-display page and the screen editor's preview. Each screen is built on a
// panel state of its own, so that printing or opening the editor never disturbs what
// the panel shows.
#include "diagram/dialogs/screens/ScreenEditor.h"
#include "diagram/model/Diagram.h"
#include "diagram/panel/PanelHost.h"
#include "diagram/print/PrintPages.h"

#include <array>

namespace dorvik {

// The run state the screens are built for: live values while a simulation or monitoring
// runs, the placeholders of the value fields otherwise.
struct ScreenRunState {
    bool simulating = false;
    bool monitoring = false;
    bool deviceRun = false;  // the simulation runs, or the monitored relay runs
    PanelClock localTime;    // the PC's clock, which a simulation's clock rows show
    PanelClock deviceClock;  // the relay's clock as last read, which monitoring shows
    DiagramRunState* run = nullptr; // the blocks' values; null: every value at rest
};

// The 48 LCD glyph numbers of text display n (1..15): blank cells when the diagram has
// no text display of that number.
std::array<int, 48> RenderTextDisplay(Diagram& diagram, int n, const ScreenRunState& state);

// Glyph numbers as LCD character codes for the print page: a two-cell glyph as 0xFF and
// its built-in slot or 0xFE and its user glyph number + 5; a glyph that is no character
// prints blank.
TextDisplayCells TextDisplayCellsOf(const std::array<int, 48>& glyphs);

// The printed text-display page's screens, built at the moment of printing.
class RenderedTextDisplays final : public TextDisplaySource {
public:
    RenderedTextDisplays(Diagram& diagram, const ScreenRunState& state) : diagram_(diagram), state_(state) {}
    // `diagram` is the one this source was made for; another diagram gets its stored
    // screens.
    TextDisplayCells Cells(const Diagram& diagram, int n) const override;

private:
    Diagram& diagram_;
    ScreenRunState state_;
};

// The screen editor's renderer: each screen as the renderer draws it while the device is
// stopped (the value fields show their placeholders; analog values stay live while a
// simulation or monitoring runs).
ScreenRenderer EditorScreenRenderer(Diagram& diagram, const ScreenRunState& state);

} // namespace dorvik

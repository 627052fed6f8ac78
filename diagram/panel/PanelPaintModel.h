#pragma once
// What one paint of the panel view shows, derived from the panel state, the diagram
// and the run state before painting.
#include "diagram/panel/PanelGeometry.h"
#include "diagram/panel/PanelState.h"

#include <array>
#include <cstdint>
#include <span>

namespace dorvik {

class PanelMachine;
class PanelHost;
class Diagram;

using PanelGlyph16 = std::array<std::uint8_t, 32>;

// Everything one paint shows.
struct PanelPaintModel {
    PanelGeometry geometry;
    int canvasWidth = 0;
    int canvasHeight = 0;
    std::array<int, LcdShownCells> cells{};   // glyph codes of the four shown lines
    int cursorCell = -1;                      // shown cell that gets the underline, -1 none
    int pressedKey = -1;                      // drawn pressed while keyDown
    bool keyDown = false;
    std::array<int, 12> inputs{};             // I states
    std::array<int, 12> outputs{};            // Q states
    std::array<int, 12> expInputs{};
    std::array<int, 12> expOutputs{};
    int expUnits = 0;
    std::array<float, 4> analog{};
    std::array<int, 4> anaStepCell{};
    int anaButtonDown = -1;
    std::span<const PanelGlyph16> builtinGlyphs;  // the pairs 1216 n
    std::span<const PanelGlyph16> userGlyphs;     // the pairs 1210 n
};

// Whether two paint models show the same picture: every field alike, the glyph tables
// by their contents.
bool SamePicture(const PanelPaintModel& a, const PanelPaintModel& b);

// The paint model of the panel now: geometry for the model and run state, the shown
// LCD cells with the cursor applied, the I/O states and analog values.
PanelPaintModel BuildPanelPaintModel(const PanelMachine& machine, const PanelHost& host, const Diagram& diagram,
                                     int canvasWidth, int canvasHeight);

} // namespace dorvik

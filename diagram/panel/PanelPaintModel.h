#pragma once
// What one paint of the panel view shows, derived from the panel state, the diagram
// and the run state before painting.
#include "diagram/panel/PanelGeometry.h"
#include "diagram/panel/PanelState.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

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

// One drawing on the LCD: the glyph of a shown cell, or the wide glyph that a pair of
// cells on one line (the pair code, then the glyph's number in its table) draws over both.
struct LcdDrawing {
    int cell = 0;    // the shown cell it starts at
    int cells = 1;   // the cells it covers: 1, or 2 for a wide glyph
    int code = 0;    // the cell's glyph, or the pair code
    int wide = -1;   // a wide glyph's number in its table; -1 for a cell's own glyph
    friend bool operator==(const LcdDrawing&, const LcdDrawing&) = default;
};

// The drawings of the shown cells, line by line, left to right: each cell is covered by
// exactly one, and a drawing stays inside the cells it covers.
std::vector<LcdDrawing> LcdDrawings(const std::array<int, LcdShownCells>& cells);

// Where the pictures of two paint models differ, in canvas pixels: nothing when they show
// the same; the LCD cells that show differently (their drawing or the cursor's underline)
// when only the LCD's cells or cursor differ; else the whole canvas.
std::vector<PanelRect> ChangedPanelAreas(const PanelPaintModel& shown, const PanelPaintModel& now);

// The paint model of the panel now: geometry for the model and run state, the shown
// LCD cells with the cursor applied, the I/O states and analog values.
PanelPaintModel BuildPanelPaintModel(const PanelMachine& machine, const PanelHost& host, const Diagram& diagram,
                                     int canvasWidth, int canvasHeight);

} // namespace dorvik

#pragma once
// Everything the device-panel view shows, computed from the program tables, the editor
// state, the run-time tables and the emulated panel: the relay front of the model, the
// expansion modules, the output LEDs, the input switches, the eight keys, the knobs and
// values of the analog inputs, and the 48 LCD cells as glyph pictures with their cursor
// bars. The painter draws this model and computes nothing.
#include "ladder/editor/EditorState.h"
#include "ladder/panel/PanelGeometry.h"
#include "ladder/program/ProgramTables.h"
#include "ladder/sim/PanelState.h"
#include "ladder/sim/RunTimeTables.h"

#include <string>
#include <vector>

namespace selvan {

struct PanelFrontPaint {
    PanelRect rect;            // the relay front, cut at 630 x 400
    int face = 2100;           // 2100, 2104, 2108 (10-point fronts), 2216, 2220, 2224 (20-point)
    bool simulation = false;   // with the switch row, the LED row and the analog area
    bool wide = false;
    bool display = true;       // the model has an LCD and keys
};

struct PanelLampPaint {        // an output LED or an input switch
    PanelRect rect;
    bool on = false;
    std::string label;
};

struct PanelKeyPaint {
    int key = 0;               // 1..8
    PanelRect picture;
    std::vector<PanelPoint> outline;
    bool pressed = false;
    std::string label;
};

struct PanelKnobPaint {
    PanelRect rect;
    int role = 0;              // 0 digit selector, 1 down, 2 up
    bool pressed = false;
};

struct PanelAnalogPaint {
    PanelRect box;             // the framed box of the label and the value, its frame included
    std::string label;         // "A1".."A4"
    PanelPoint text;           // top-left of the value "d.dd" (8 pixels a character)
    std::string value;
    int cursorX = 0;           // x of the underscore under the digit the knobs change
};

struct LcdCellPaint {
    int x = 0;
    int y = 0;
    int picture = 0;
    bool wide = false;         // a 20-pixel double-width glyph
    bool strip = false;        // a 2-row picture over the cell's top rows only
};

struct LcdBarPaint {
    int x = 0;
    int y = 0;
    bool ink = false;
};

struct PanelPaintModel {
    PanelFrontPaint front;
    std::vector<PanelRect> inputModules;    // expansion input modules
    std::vector<PanelRect> outputModules;   // expansion output modules
    std::vector<PanelLampPaint> leds;       // Q and Y LEDs
    std::vector<PanelLampPaint> switches;   // I and X switches
    std::vector<PanelKeyPaint> keys;
    std::vector<PanelKnobPaint> knobs;
    std::vector<PanelAnalogPaint> analog;
    PanelRect lcd;                          // the 12 x 4 cells with their bars
    std::vector<LcdCellPaint> cells;
    std::vector<LcdBarPaint> bars;
};

// The LCD cells of `screen` drawn from (x0, y0) as the panel shows them, with the
// cursor bars of the panel's state.
void AppendLcdCells(PanelPaintModel& model, const LcdScreenBuffer& screen, const PanelState& panel, int x0, int y0);

PanelPaintModel PreparePanelPaint(const ProgramTables& t, const EditorState& e, const RunTimeTables& run,
                                  const PanelState& panel, int originX, int originY);

} // namespace selvan

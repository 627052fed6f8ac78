#pragma once
// Where the simulation panels come when their windows are created, in screen pixels:
// the I/O and frequency panels at (2, 200) of the screen, the analog panels beside the
// view's right edge (one below the other), the link-bit panel with its right edge on the
// view's right edge 200 pixels down. Every place is kept on the screen, and a panel is
// moved clear of what it must not cover (the emulated LCD and its keys in the panel
// view, every other panel already shown).
#include "lcd/PanelWindowPlacement.h"

#include <utility>
#include <vector>

namespace dorvik {

using lcd::KeepClearOf;
using lcd::KeepOnScreen;
using lcd::WindowBox;

// The place of the I/O and frequency panels, from the screen's origin.
inline constexpr int PanelScreenX = 2;
inline constexpr int PanelScreenY = 200;
// How far below the view's top the link-bit panel comes.
inline constexpr int LinkPanelDrop = 200;

// The I/O panel and the frequency panel: at (2, 200) of the screen.
WindowBox PlaceAtScreenPoint(int width, int height, const WindowBox& screen, const WindowBox& screenArea);

// An analog panel: its left edge on the view's right edge, at the view's top, or below
// `above` when another analog panel is shown there.
WindowBox PlaceBesideView(int width, int height, const WindowBox& view, const WindowBox* above, const WindowBox& screen);

// The link-bit panel: its right edge on the view's right edge, 200 pixels below the
// view's top.
WindowBox PlaceAtViewRightEdge(int width, int height, const WindowBox& view, const WindowBox& screen);

// The simulation panels that are placed when their windows are made.
enum class SimPanelKind { Io, HsFrequency, AnalogSliders, Analog, LinkBits };

// What a new panel is placed against, in screen pixels: the screen and its usable area,
// the diagram window's face, the panels shown now, and in the panel view the emulated
// LCD with its keys (empty otherwise).
struct SimPanelSurroundings {
    WindowBox screen;
    WindowBox area;
    WindowBox view;
    std::vector<std::pair<SimPanelKind, WindowBox>> shown;
    WindowBox lcdAndKeys;
};

// Where a new panel of `kind` with this outer size comes: at its own place (an analog
// panel below the other one when that is shown), moved clear of every panel shown and
// of the LCD and keys, on the screen's usable area.
WindowBox PlaceSimPanel(SimPanelKind kind, int width, int height, const SimPanelSurroundings& at);

} // namespace dorvik

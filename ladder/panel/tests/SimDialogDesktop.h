#pragma once
// A desktop as the simulation windows meet it, for the placement tests and benchmark: the
// main window maximized on the screen's usable area (the desktop's own panel at one side
// or none), its menu bar and toolbar, the editor laid out for the client area left, and
// the windows' outer sizes as Qt lays them out with the English texts.
#include "ladder/editor/EditorGeometry.h"
#include "ladder/editor/PanelLayout.h"
#include "ladder/editor/SimDialogPlacement.h"
#include "ladder/program/ModelGroups.h"
#include "ladder/program/ProgramTables.h"

#include <vector>

namespace selvan::test {

// A window's outer size with a frame of 4 pixels and a title bar of 28. The analog window
// shows two channels, or four on the four-analog models.
struct DialogSize {
    SimDialog dialog;
    int width;
    int height;
};
constexpr DialogSize SimInSize{SimDialog::SimIn, 498, 455};
constexpr DialogSize SimAnaTwoSize{SimDialog::SimAnaIn, 288, 266};
constexpr DialogSize SimAnaFourSize{SimDialog::SimAnaIn, 552, 266};
constexpr DialogSize SimHighSize{SimDialog::SimHighIn, 520, 203};
constexpr DialogSize SimExtSize{SimDialog::SimExtAnaIn, 552, 262};

constexpr int MenuAndTools = 56;   // the main window's menu bar and toolbar
constexpr int Palette = 32;        // the element palette, at the bottom in the ladder view
constexpr int StatusBar = 22;
constexpr int DesktopPanel = 40;   // the desktop's own panel

enum class PanelSide { Bottom, Top, Left, Right, None };   // None: no desktop panel

struct Desktop {
    int width;
    int height;
    PanelSide side;
};

// The main window maximized on the desktop's usable area lays the editor out for `t`'s
// model in the view asked, simulating.
inline SimDialogScreen LayDesktop(ProgramTables& t, EditorState& e, const Desktop& d, bool ladderView, int model,
                                  int modules)
{
    InitStartValues(t);
    t.setting(Setting::ModelCode) = model;
    t.DeviceOptions[5] = static_cast<std::uint8_t>(modules);
    SetPanelLayoutOffsets(e.Layout, model);
    t.Mode.LadderView = ladderView;
    t.Mode.SimulationMode = t.Mode.RunState = true;
    SimDialogScreen s;
    s.area = {0, 0, d.width, d.height};
    switch (d.side) {
    case PanelSide::Bottom: s.area.height -= DesktopPanel; break;
    case PanelSide::Top: s.area.y += DesktopPanel; s.area.height -= DesktopPanel; break;
    case PanelSide::Left: s.area.x += DesktopPanel; s.area.width -= DesktopPanel; break;
    case PanelSide::Right: s.area.width -= DesktopPanel; break;
    case PanelSide::None: break;
    }
    s.bars = {{s.area.x, s.area.y, s.area.width, MenuAndTools}};
    const int clientHeight = s.area.height - MenuAndTools - StatusBar - (ladderView ? Palette : 0);
    s.screen = ScreenMetricsForClient(s.area.width, clientHeight, false, ladderView);
    StoreScreenMetrics(t, s.screen);
    t.setting(Setting::RowsPerPage) = RowsPerPageFor(s.screen);
    s.editorX = s.area.x + EditorLeft;
    s.editorY = s.area.y + MenuAndTools + EditorTop;
    return s;
}

// The windows a view shows while simulating, in the order it opens them, with the frame
// and title bar a window manager gives them.
inline std::vector<DialogSize> FramedWindowsOf(bool ladderView, int model)
{
    std::vector<DialogSize> shown;
    if (ladderView) shown.push_back(SimInSize);
    if (ladderView && isAnalogModel(model)) shown.push_back(isFourAnalogModel(model) ? SimAnaFourSize : SimAnaTwoSize);
    if (isAnalogModel(model)) shown.push_back(SimHighSize);
    shown.push_back(SimExtSize);
    return shown;
}

} // namespace selvan::test

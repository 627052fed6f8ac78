/*
 * Decides from a snapshot of the active window's state whether a command is enabled. It is one
 * switch without side effects, so the answer depends on the two arguments alone. Most rules need
 * an active view and then exclude certain modes or ask for content such as blocks or wires.
 */
#include "diagram/app/CommandRules.h"

#include "diagram/model/Commands.h"

namespace dorvik {

std::optional<bool> FrameCommandEnabled(int command, const CommandState& s)
{
    const bool busy = s.modes.Running();
    switch (command) {
    // Monitoring counts only with an active view, so this stays enabled when no window is active.
    case cmd::NewDiagram: return !(s.view && s.modes.monitoring);
    case cmd::FileOpen: return s.canReadDiagrams && !(s.view && s.modes.monitoring);
    case cmd::FileSave:
    case cmd::FileSaveAs: return s.canReadDiagrams && s.view && !busy;
    case cmd::Undo: return s.canUndo;
    case cmd::Redo: return s.canRedo;
    case cmd::ChangeModel: return s.view && !busy && s.modelChangeAllowed;
    case cmd::DeleteAllTexts: return s.view && !s.modes.panelView && !busy && s.comments > 0;
    case cmd::FileClose:
    case cmd::WindowCascade:
    case cmd::WindowTile:
    case cmd::NameTable:
    case cmd::ToolSelect:
    case cmd::DeviceStop: return s.view;
    case cmd::PageCount:
    case cmd::ZoomReset:
    case cmd::Find: return s.view && !s.modes.panelView;
    case cmd::ProgramInfo: return s.view && !busy;
    case cmd::Print:
    case cmd::PrintPreview: return s.view && !busy && !s.modes.panelView;
    case cmd::ScreenEditor:
    case cmd::PaletteA:
    case cmd::PaletteB:
    case cmd::PaletteC:
    case cmd::ToolText:
    case cmd::ToolConnect: return s.view && !s.modes.monitoring;
    case cmd::ToolSplit: return s.view && s.wires > 0 && !busy;
    case cmd::ZoomIn: return s.view && s.canZoomIn;
    case cmd::ZoomOut: return s.view && s.canZoomOut;
    case cmd::BlockList: return s.view && s.blocks > 0 && !s.modes.monitoring && !s.modes.panelView;
    case cmd::AutoArrange: return s.view && s.blocks > 0 && !busy && !s.modes.panelView;
    // Open windows with none active are enough here.
    case cmd::CloseAll: return s.anyWindow && !(s.view && busy);
    // An optional that holds false still tests as true, so a caller must look at the value as
    // well.
    default: return std::nullopt;
    }
}

} // namespace dorvik

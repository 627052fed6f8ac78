#pragma once
// When the main window's own commands (files, view, diagram, windows) are enabled: one
// rule per command over the state of the active diagram window. The relay, simulation,
// panel, edit and block-tool commands have their rules beside their handlers.
#include "diagram/model/DiagramModes.h"

#include <optional>

namespace dorvik {

struct CommandState {
    bool view = false;         // a diagram window is active
    bool anyWindow = false;    // a diagram window is open
    DiagramModes modes;        // the active window's
    bool canReadDiagrams = true;
    bool canUndo = false;
    bool canRedo = false;
    bool canZoomIn = false;
    bool canZoomOut = false;
    bool modelChangeAllowed = true; // the panel allows a model change now
    int blocks = 0;
    int wires = 0;
    int comments = 0;
    friend bool operator==(const CommandState&, const CommandState&) = default;
};

// The rule of `command`; nothing for a command whose rule lives elsewhere.
std::optional<bool> FrameCommandEnabled(int command, const CommandState& s);

} // namespace dorvik

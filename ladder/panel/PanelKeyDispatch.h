#pragma once
// The emulated relay's key handling as the panel view's input calls it: a released key
// (EditorState::PanelKey 1..8, acting when PanelKeyArmed is set) runs the panel key
// state machine, and the editor window is repainted without erasing, except after SEL
// in the program view while the program runs. ESC is also run by the hub's panel reset.
#include "ladder/editor/EditorState.h"
#include "ladder/editor/HubInterfaces.h"
#include "ladder/panel/PanelKeys.h"
#include "ladder/panel/PanelViewInput.h"

namespace selvan {

class PanelKeyDispatch : public PanelKeyHandler {
public:
    PanelKeyDispatch(EditorState& editor, PanelKeys& keys, EditorView& view) : e_(editor), keys_(keys), view_(view) {}

    bool PanelKeyPress() override
    {
        if (!e_.PanelKeyArmed) return false;
        if (keys_.Press(e_.PanelKey, e_.SelHoldTicks)) view_.Repaint(false);
        return true;
    }
    void PanelEscape() override { keys_.PanelEscape(); }

private:
    EditorState& e_;
    PanelKeys& keys_;
    EditorView& view_;
};

} // namespace selvan

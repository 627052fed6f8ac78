// The editor's reset at every new or loaded program: the model's panel layout, the
// simulated inputs, the emulated panel and clock, and the view.
#include "ladder/editor/LadderEditor.h"

namespace selvan {

void LadderEditor::ApplyModelLayout()
{
    SetPanelLayoutOffsets(state_.Layout, t_.ModelCode());

    t_.setting(Setting::PanelShiftX) = 0;
    t_.setting(Setting::PanelShiftY) = 5;
    t_.Mode.FullRedraw = true;

    for (int s : {Setting::SimA1, Setting::SimA2, Setting::SimA3, Setting::SimA4, Setting::SimA5, Setting::SimA6,
                  Setting::SimA7, Setting::SimA8})
        t_.setting(s) = 0;
    state_.AnalogDigitCursor = {};

    // The emulated panel: its own state through the panel, the editor's part here.
    if (panel_) panel_->ResetPanelState();
    state_.SelHoldActive = false;
    state_.SelHoldTicks = 0;
    state_.PanelKey = 0;
    for (int i = 0; i < 4; ++i) t_.setting(Setting::MonitorList0 + i) = 0;

    if (!panel_ || !panel_->ClearInsteadChosen()) {
        if (panel_) panel_->SetEmulatedClockFromPc();
        t_.DeviceInitialMode = 0;
    }
    if (panel_) panel_->ResetClockSeconds();

    // The view. The row clipboard stays.
    state_.ScrollOffset = 0;
    state_.CursorColumn = 0;
    state_.CursorRow = 0;
    state_.HoverColumn = 0;
    state_.HoverRow = 0;
    state_.LastShownTextScreen = 0;
    state_.CurrentTool = 0;
    state_.LastNumber.fill(1);
    state_.LastNcFlag.fill(0);
    state_.ShiftDown = false;
    state_.EditorCtrlDown = false;
    state_.PaintMemories = {};
    state_.ElementInfo = {};
    state_.SelectionFirstRow = 0;
    state_.SelectionLastRow = 0;
    state_.SelectionDrawnFirst = 0;
    state_.SelectionDrawnLast = 0;

    if (panel_) panel_->ShowHomeScreenTemplate();
}

} // namespace selvan

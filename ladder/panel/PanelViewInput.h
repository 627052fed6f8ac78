#pragma once
// The mouse and the keyboard on the device-panel view: the pointer makes the key,
// switch or knob under it the current item, the left button operates a switch or knob
// at once and performs a key on release, the keyboard chooses items (and moves the
// pointer onto them), Tab and Space walk and operate the switches and knobs while
// simulating, and numeric-pad 9 held with another key plays a SEL chord. Performing a
// key is the panel key handler's business; this only calls it.
#include "ladder/editor/EditorState.h"
#include "ladder/editor/PanelKeyInterfaces.h"
#include "ladder/panel/PanelGeometry.h"
#include "ladder/program/ProgramTables.h"
#include "ladder/sim/PanelState.h"
#include "ladder/sim/RunTimeTables.h"

#include <optional>

namespace selvan {

// Pointer shapes of the panel view.
enum class PanelPointer : int { Arrow = 0, Hand = 1, SelChord = 2 };

// What the window does after an input step: move the pointer (client coordinates),
// change its shape, repaint.
struct PanelInputEffect {
    std::optional<PanelPoint> movePointer;
    std::optional<PanelPointer> pointer;
    bool repaint = false;
};

class PanelViewInput {
public:
    PanelViewInput(ProgramTables& tables, EditorState& editor, RunTimeTables& run, PanelState& panel,
                   PanelKeyHandler& keys)
        : t_(tables), e_(editor), run_(run), p_(panel), keys_(keys)
    {
    }

    // The panel's origin in the window (PanelOriginX, PanelOriginY).
    void SetOrigin(int x, int y)
    {
        originX_ = x;
        originY_ = y;
    }

    PanelInputEffect MouseMove(int x, int y);
    PanelInputEffect LeftButtonDown();
    PanelInputEffect LeftButtonUp();
    PanelInputEffect DoubleClick();
    PanelInputEffect RightButtonDown();
    PanelInputEffect RightButtonUp();
    // `pointer` is the pointer's current place in client coordinates (for Space).
    PanelInputEffect KeyDown(int key, PanelPoint pointer);
    PanelInputEffect KeyUp(int key);

    // Keyboard focus among the switches and knobs (Tab); 0 = none. Starting and ending a
    // simulation or the monitor resets it.
    int FocusPanelKey = 0;
    bool PanelShiftHeld = false;
    bool XKeyHeld = false;
    bool SelHeld = false;

private:
    PanelFrame Frame() const;
    PanelPointer ChordShape(bool overItem) const;
    void Operate(int code);
    void Knob(int channel, int role);
    void Toggle(StateRow row, int n);
    int ChooseKeyCode(int key);
    int NextFocus(int from) const;
    int PreviousFocus(int from) const;

    ProgramTables& t_;
    EditorState& e_;
    RunTimeTables& run_;
    PanelState& p_;
    PanelKeyHandler& keys_;
    int originX_ = 0;
    int originY_ = 0;
};

} // namespace selvan

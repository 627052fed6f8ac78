#pragma once
// What the mouse does on a simulated diagram: over an input or marker block the cursor
// says it switches; a release on one switches its value by hand; a press on a high-speed
// input opens its value dialog, and a press beside every block closes that dialog. None
// of it is an edit of the diagram. The view finds the block under the mouse and hands
// its index here.
#include "diagram/model/DiagramDocument.h"
#include "diagram/model/DiagramGeometry.h"
#include "diagram/sim/RunState.h"

namespace dorvik {

// The cursor shapes over a switchable block and over a high-speed input.
inline constexpr int CursorHsInput = 565;
inline constexpr int CursorToggle = 567;

// What a click shows in the window: a cursor shape and a repaint.
class ClickFeedback {
public:
    virtual ~ClickFeedback() = default;
    virtual void SetCursorShape(int cursor) = 0;
    virtual void Repaint() = 0;
};

// What clicks on input blocks do to a running simulation beyond the block itself; the
// simulation's window provides it.
class SimulationInput {
public:
    virtual ~SimulationInput() = default;
    // Operand n (1..15) of kind 'I', 'X', 'M' or 'N' was switched by hand to `value`:
    // the simulated I/O states, the I/O panel and, for I9..IC, the analog slider panel
    // follow.
    virtual void OperandSwitched(char kind, int n, int value) = 0;
    // The value dialog of the high-speed input block `index`, opened anew with its
    // top-left corner at the client point.
    virtual void OpenHsValueDialog(int index, LogicalPoint client) = 0;
    // Closes the value dialog when it is open.
    virtual void CloseValueDialog() = 0;
};

class SimulationClicks {
public:
    // `run`: the run-time table of the window's diagram, whose block values the clicks
    // switch.
    SimulationClicks(CMirelPCDoc& doc, DiagramRunState& run) : doc_(doc), run_(run) {}
    // Where the clicks go besides the blocks (none: only the blocks change).
    void SetInput(SimulationInput* input) { input_ = input; }

    // `block`: the index of the block under the mouse, -1 for none.
    void Hover(int block, ClickFeedback& window);
    void Press(int block, LogicalPoint client, ClickFeedback& window);
    void Release(int block, ClickFeedback& window);

private:
    CMirelPCDoc& doc_;
    DiagramRunState& run_;
    SimulationInput* input_ = nullptr;
};

} // namespace dorvik

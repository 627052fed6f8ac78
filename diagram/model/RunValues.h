#pragma once
// The run-time words of one block, one pin and one wire: what a simulation scan or the
// monitoring of a running relay computes and what the drawing shows. None of them
// belongs to the diagram: they live in the run-time table of the simulation
// (diagram/sim/RunState.h), apart from the blocks, pins and wires, so that a file, an
// undo snapshot or the clipboard never holds them. The plain records are defined here,
// below the simulation, so that the block texts and the dialogs can be handed them.
namespace dorvik {

// The simulation words of a block.
struct BlockRunState {
    int m_nPrevValue = 0; // output value of the previous scan
    int m_nValue = 0;     // current output value; nonzero selects the energised picture
    int m_bEvaluated = 0; // evaluated in this scan
    int m_bHeld = 0;      // held in this scan (set by the panels, shift registers, links)
};

// The edge memory of an input pin.
struct PinRunState {
    int m_nInput = 0;     // value seen at the pin in the current scan
    int m_nPrevInput = 0; // value of the previous scan
};

// Whether a wire carries a 1.
struct WireRunState {
    int m_nValue = 0;
};

// Whose values the table holds: the simulation's, or a monitored relay's (both 0: the
// values are at rest and the blocks show their normal pictures).
struct RunModes {
    int m_bSimulating = 0;
    int m_bMonitoring = 0;
    bool Running() const { return m_bSimulating != 0 || m_bMonitoring != 0; }
};

} // namespace dorvik

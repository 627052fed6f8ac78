#pragma once
// What the digital input dialog shows and does: an on/off pair of boxes per input
// I1..IC, marker M1..MF and expansion input X1..XC. A click writes the operand's state
// into ElementStateTable and marks it in ForcedInputChanged, so that the monitor also
// forces it on a linked relay. The inputs that the relay model lacks are disabled.
#include "ladder/program/ProgramTables.h"
#include "ladder/sim/RunTimeTables.h"

#include <array>
#include <optional>

namespace selvan {

// One switchable operand and the ids of its two boxes.
struct SimInOperand {
    StateRow row;        // I, M or X
    int number;          // 1..15
    int onBox;
    int offBox;
};

constexpr int SimInOperandCount = 39;   // 12 inputs, 15 markers, 12 expansion inputs
extern const std::array<SimInOperand, SimInOperandCount> SimInOperands;

// Where an operand is found in SimInOperands, and which box of it an id names.
struct SimInBox {
    int operand;         // index into SimInOperands
    bool on;             // the on box (else the off box)
};
std::optional<SimInBox> simInBoxOfId(int id);

class SimInModel {
public:
    SimInModel(ProgramTables& tables, RunTimeTables& run) : t_(tables), run_(run) {}

    // The set-up of a new dialog: clears every ForcedInputChanged flag.
    void SetUp();

    // False for the inputs that the relay model lacks: I7..IC on models 0..11, 64, 66
    // and 67; I9..IC on the wide analog models, where they are the analog inputs
    // driven from the analog input dialog.
    bool Enabled(int operand) const;

    // The operand's state in ElementStateTable (1 = on).
    bool State(int operand) const;

    // A click on the operand's on box (on) or off box: sets the state and the
    // operand's change flag. Refused (false, nothing changes) for a disabled operand
    // or an index outside 0..38.
    bool Switch(int operand, bool on);

private:
    ProgramTables& t_;
    RunTimeTables& run_;
};

} // namespace selvan

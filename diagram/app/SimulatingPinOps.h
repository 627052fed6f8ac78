#pragma once
// The pin operations of a block dialog in a diagram window: the editor's link and pin
// operations, and, while the window's diagram is simulated, the simulation's hold on a
// counter's count when its preset or mode changes.
#include "diagram/dialogs/BlockEditing.h"
#include "diagram/sim/DiagramSimulation.h"

namespace dorvik {

class SimulatingPinOps final : public DiagramPinOps {
public:
    // `simulation`: the window's simulation, or null when it has none.
    SimulatingPinOps(Diagram& diagram, DiagramSimulation* simulation) : DiagramPinOps(diagram), sim_(simulation) {}

    void ClampCounterCount(const std::string& label) override
    {
        if (sim_ && sim_->IsSimulating()) sim_->ClampCounterCount(label);
    }

private:
    DiagramSimulation* sim_;
};

} // namespace dorvik

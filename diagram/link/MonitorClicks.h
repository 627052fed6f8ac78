#pragma once
// What a press on a block does while a relay is monitored: an input or marker block has
// its bit forced on the relay to the other state than the one the relay last reported;
// other blocks, and the canvas beside them, do nothing. The blocks keep showing what the
// relay reports, not the click.
#include "diagram/sim/RunState.h"
#include "diagram/view/EditorController.h"

#include <functional>
#include <string>

namespace dorvik {

class MonitorClicks final : public MonitorClickHandler {
public:
    // `run`: the run-time table the monitor fills; `force`: forces a bit on the relay
    // (label, new state).
    MonitorClicks(DiagramRunState& run, std::function<void(const std::string& label, int state)> force)
        : run_(run), force_(std::move(force))
    {
    }
    void Press(const CItemBase* block) override;

private:
    DiagramRunState& run_;
    std::function<void(const std::string& label, int state)> force_;
};

} // namespace dorvik

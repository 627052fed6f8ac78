#pragma once
// The parameter pages of text display, PWM, shift and data-link blocks and the edit of
// their one field.
#include "diagram/panel/PanelScreenBase.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dorvik {

class PanelIoBlockPages : public PanelScreenBase {
public:
    PanelIoBlockPages(Diagram& diagram, PanelHost& host, PanelState& state)
        : PanelScreenBase(diagram, host, state)
    {
    }

    // The page of a text display, PWM, shift or data-link block; a value of 0 or more
    // (text display, PWM) or above 0 (shift, data link) replaces the field's shown value.
    void ShowIoBlockPage(int blockIndex, int fieldCell, int value);
    bool StepIoField(bool up);
    bool CommitIoField();
};

} // namespace dorvik

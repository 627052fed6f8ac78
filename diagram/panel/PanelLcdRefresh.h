#pragma once
// What the LCD shows: the display picked after each scan, the blink, and the 48 cells
// with the cursor and the blinking colons applied as the painter draws them.
#include "diagram/panel/PanelScreenBase.h"
#include "diagram/panel/PanelScreenLinks.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dorvik {

class PanelLcdRefresh : public PanelScreenBase {
public:
    PanelLcdRefresh(Diagram& diagram, PanelHost& host, PanelState& state,
                    MenuNavigation& menu, TextDisplayScreens& displays)
        : PanelScreenBase(diagram, host, state), menu_(menu), displays_(displays)
    {
    }

    // timer 10
    void OnBlinkTick();
    // after each simulation scan: pick and build the display
    void OnScan();
    // The first buffer line that the LCD shows.
    int FirstShownLine() const;
    // The 48 cells the LCD shows now, with the cursor and the blinking colons applied as
    // the painter draws them; `underline` tells whether the cursor cell gets the
    // underline instead of a glyph change.
    std::array<int, LcdShownCells> ShownCells(bool* underline = nullptr) const;

private:
    MenuNavigation& menu_;
    TextDisplayScreens& displays_;
};

} // namespace dorvik

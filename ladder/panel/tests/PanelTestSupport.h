#pragma once
// Helpers of the emulated panel's tests: LCD rows as strings and a running digit that
// is always the same.
#include "ladder/panel/PanelTexts.h"
#include "ladder/sim/TextScreenLiveFill.h"

#include <string>
#include <string_view>

namespace selvan::test {

// Row `row` (12 cells) of a screen buffer.
template <typename Cells>
std::string Row(const Cells& cells, int row)
{
    return std::string(cells.begin() + row * 12, cells.begin() + row * 12 + 12);
}

// The 12 cells that a panel text spec gives.
inline std::string Text(std::string_view spec)
{
    const LcdRow r = MakeLcdRow(spec);
    return std::string(r.begin(), r.end());
}

class FixedDigits : public RunningDigitSource {
public:
    int Draw() override { return 3; }
};

} // namespace selvan::test

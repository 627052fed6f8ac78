#pragma once
// The text displays on the panel: which display shows, and its screen built from the
// display's 48 bytes with the live values of its fields.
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

class PanelTextDisplays : public PanelScreenBase, public TextDisplayScreens {
public:
    PanelTextDisplays(Diagram& diagram, PanelHost& host, PanelState& state)
        : PanelScreenBase(diagram, host, state)
    {
    }

    void BuildTextDisplayScreen(int n) override;
    void PickTextDisplay() override;
    void ShowTextDisplay(int n, bool up) override;
    // The four glyphs of analog input `channel` (gain and offset applied), or the state
    // of the block `name` in out[0]; out is left alone when nothing matches.
    void ReadFieldValue(std::string_view name, int channel, std::span<int, 4> out) const;
    void FormatLcdNumber(int type, int mode, int liveValue, std::span<int, 6> out, double value) const;

private:
    void RenderTextRow(const std::array<std::uint8_t, 48>& cells, int row);
    void RenderWholeRow(const std::array<std::uint8_t, 48>& cells, int row);
    void RenderInlineField(char kind, char numberChar, int cell, int rowEnd, int* consumed);
    void PutDigits(int cell, std::span<const int> digits);
    void PutOnOff(int cell, bool on, int width);
    float AnalogVolts(int channel) const;
    PanelClock ClockForRows() const;
};

} // namespace dorvik

#include "diagram/panel/PanelPaintModel.h"

#include "diagram/model/Diagram.h"
#include "diagram/panel/PanelMachine.h"

#include <algorithm>

namespace dorvik {

bool SamePicture(const PanelPaintModel& a, const PanelPaintModel& b)
{
    return a.geometry == b.geometry && a.canvasWidth == b.canvasWidth && a.canvasHeight == b.canvasHeight
        && a.cells == b.cells && a.cursorCell == b.cursorCell && a.pressedKey == b.pressedKey && a.keyDown == b.keyDown
        && a.inputs == b.inputs && a.outputs == b.outputs && a.expInputs == b.expInputs && a.expOutputs == b.expOutputs
        && a.expUnits == b.expUnits && a.analog == b.analog && a.anaStepCell == b.anaStepCell
        && a.anaButtonDown == b.anaButtonDown && std::ranges::equal(a.builtinGlyphs, b.builtinGlyphs)
        && std::ranges::equal(a.userGlyphs, b.userGlyphs);
}

PanelPaintModel BuildPanelPaintModel(const PanelMachine& machine, const PanelHost& host, const Diagram& diagram,
                                     int canvasWidth, int canvasHeight)
{
    PanelPaintModel m;
    const PanelState& s = machine.state();
    const bool live = host.IsSimulating() || host.IsMonitoring();
    m.geometry = LayoutPanel(host.ModelCode(), live, canvasWidth, canvasHeight);
    m.canvasWidth = canvasWidth;
    m.canvasHeight = canvasHeight;
    bool underline = false;
    m.cells = machine.lcd().ShownCells(&underline);
    const int shownCursor = s.m_nLcdCursor - machine.lcd().FirstShownLine() * 12;
    m.cursorCell = underline && shownCursor >= 0 && shownCursor < LcdShownCells ? shownCursor : -1;
    m.pressedKey = s.m_lcd[LcdPressedKey];
    m.keyDown = s.m_lcd[LcdKeyDown] != 0;
    for (int n = 1; n <= 12; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        m.inputs[i] = host.IoState('I', n);
        m.outputs[i] = host.IoState('Q', n);
        m.expInputs[i] = host.IoState('X', n);
        m.expOutputs[i] = host.IoState('Y', n);
    }
    m.expUnits = std::clamp(diagram.m_settings.m_nExpUnits, 0, 3);
    for (std::size_t k = 0; k < 4; ++k) m.analog[k] = diagram.m_fAnalog[k];
    m.anaStepCell = s.m_nAnaStepCell;
    m.anaButtonDown = s.m_nAnaButtonDown;
    m.userGlyphs = std::span<const PanelGlyph16>(diagram.m_glyphs.data(), diagram.m_glyphs.size());
    return m;
}

} // namespace dorvik

/*
 * Collects what the panel shows into one plain model and works out which parts of the canvas
 * differ between two such models. BuildPanelPaintModel reads the machine, host and diagram once,
 * so that painting needs none of them. SamePicture and ChangedPanelAreas share one comparison for
 * everything beyond the LCD text, and a field added to the model has to be added there too, or its
 * change goes unnoticed. LcdDrawings decides which cells belong together, and the area comparison
 * builds on it. The user glyphs are a view into the diagram's own table, so a model must not
 * outlive that table.
 */
#include "diagram/panel/PanelPaintModel.h"

#include "diagram/model/Diagram.h"
#include "diagram/panel/PanelGlyphs.h"
#include "diagram/panel/PanelMachine.h"

#include <algorithm>

namespace dorvik {

namespace {

// Whether everything but the LCD's cells and cursor is alike.
bool SameBeyondLcdText(const PanelPaintModel& a, const PanelPaintModel& b)
{
    return a.geometry == b.geometry && a.canvasWidth == b.canvasWidth && a.canvasHeight == b.canvasHeight
        && a.pressedKey == b.pressedKey && a.keyDown == b.keyDown && a.inputs == b.inputs && a.outputs == b.outputs
        && a.expInputs == b.expInputs && a.expOutputs == b.expOutputs && a.expUnits == b.expUnits
        && a.analog == b.analog && a.anaStepCell == b.anaStepCell && a.anaButtonDown == b.anaButtonDown
        && std::ranges::equal(a.builtinGlyphs, b.builtinGlyphs) && std::ranges::equal(a.userGlyphs, b.userGlyphs);
}

// What each shown cell shows: the drawing that covers it and whether the cursor's
// underline is on it.
struct CellPicture {
    LcdDrawing drawing;
    bool underline = false;
    friend bool operator==(const CellPicture&, const CellPicture&) = default;
};

// Spreads the drawings over the cells they cover. Both cells of a wide glyph hold the same
// drawing, so when only its number in the second cell changes, the first cell counts as changed
// too.
std::array<CellPicture, LcdShownCells> CellPictures(const PanelPaintModel& m)
{
    std::array<CellPicture, LcdShownCells> shown{};
    for (const LcdDrawing& d : LcdDrawings(m.cells))
        for (int i = d.cell; i < d.cell + d.cells; ++i) shown[static_cast<std::size_t>(i)].drawing = d;
    if (m.cursorCell >= 0 && m.cursorCell < LcdShownCells) shown[static_cast<std::size_t>(m.cursorCell)].underline = true;
    return shown;
}

} // namespace

bool SamePicture(const PanelPaintModel& a, const PanelPaintModel& b)
{
    return a.cells == b.cells && a.cursorCell == b.cursorCell && SameBeyondLcdText(a, b);
}

std::vector<LcdDrawing> LcdDrawings(const std::array<int, LcdShownCells>& cells)
{
    std::vector<LcdDrawing> drawings;
    drawings.reserve(LcdShownCells);
    for (int i = 0; i < LcdShownCells; ++i) {
        const int code = cells[static_cast<std::size_t>(i)];
        // A pair code in a line's last column, such as cell 23, has no partner on its line and
        // stays a single drawing.
        if ((code == Glyph::BuiltinPair || code == Glyph::UserPair) && i + 1 < LcdShownCells && i % 12 != 11) {
            drawings.push_back({i, 2, code, cells[static_cast<std::size_t>(i + 1)]});
            // Steps over the cell with the glyph's number, which would otherwise be drawn as a
            // character of its own.
            ++i;
            continue;
        }
        drawings.push_back({i, 1, code, -1});
    }
    return drawings;
}

std::vector<PanelRect> ChangedPanelAreas(const PanelPaintModel& shown, const PanelPaintModel& now)
{
    if (!SameBeyondLcdText(shown, now)) return {PanelRect::Sized(0, 0, now.canvasWidth, now.canvasHeight)};
    std::vector<PanelRect> changed;
    if (shown.cells == now.cells && shown.cursorCell == now.cursorCell) return changed;
    // A drawing alike in both covers its cells with the same pixels; the cells whose
    // drawing or underline differs are all that differ.
    const auto before = CellPictures(shown);
    const auto after = CellPictures(now);
    // The new geometry serves for both models, since the check above has shown their geometries
    // equal.
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i]) changed.push_back(now.geometry.lcdCells[i]);
    return changed;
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
    // The painter indexes 4 terminals per unit into arrays of 12, so 3 is the limit.
    m.expUnits = std::clamp(diagram.m_settings.m_nExpUnits, 0, 3);
    for (std::size_t k = 0; k < 4; ++k) m.analog[k] = diagram.m_fAnalog[k];
    m.anaStepCell = s.m_nAnaStepCell;
    m.anaButtonDown = s.m_nAnaButtonDown;
    m.userGlyphs = std::span<const PanelGlyph16>(diagram.m_glyphs.data(), diagram.m_glyphs.size());
    return m;
}

} // namespace dorvik

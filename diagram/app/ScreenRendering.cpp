/*
 * Builds a text-display screen by running the panel's renderer on a temporary PanelMachine, whose
 * host only answers from a given run state, and copies the glyph numbers out of its LCD. For
 * printing these are turned into character codes; the editor gets the glyph numbers themselves
 * through a returned function. No panel state is kept from one screen to the next.
 */
#include "diagram/app/ScreenRendering.h"

#include "diagram/dialogs/screens/ScreenCodes.h"
#include "diagram/model/VfxFile.h"
#include "diagram/panel/PanelGlyphs.h"
#include "diagram/panel/PanelMachine.h"

namespace dorvik {

namespace {

// A host that answers the renderer's questions from a fixed run state and does nothing
// when asked to act: building a screen starts no command.
class RenderHost final : public PanelHost {
public:
    explicit RenderHost(const ScreenRunState& s) : s_(s) {}
    // With a run state given, the renderer gets the view's own object and not a copy; rest_ stands
    // in when there is none.
    DiagramRunState& RunState() override { return s_.run ? *s_.run : rest_; }
    bool IsSimulating() const override { return s_.simulating; }
    bool IsMonitoring() const override { return s_.monitoring; }
    bool IsDeviceRun() const override { return s_.deviceRun; }
    bool IsConnected() const override { return s_.monitoring; }
    int ModelCode() const override { return 0; }
    int IoState(char, int) const override { return 0; }
    int ModelItemCount(char) const override { return 0; }
    PanelClock LocalTime() const override { return s_.localTime; }
    PanelClock DeviceClock() const override { return s_.deviceClock; }
    std::string DeviceText() const override { return {}; }
    void RunOrStop() override {}
    void WriteToDevice() override {}
    void ReadFromDevice() override {}
    void WriteDeviceClock(const PanelClock&) override {}
    void ClearProgram() override {}
    void MarkModified() override {}
    void ShowMessage(int) override {}
    void SetTimer(PanelTimer, int) override {}
    void KillTimer(PanelTimer) override {}
    std::optional<std::string> Exchange(std::string_view, std::string_view) override { return std::nullopt; }
    void SetLinkStation(int) override {}
    void ToggleInput(char, int) override {}

private:
    ScreenRunState s_;
    DiagramRunState rest_;
};

} // namespace

std::array<int, 48> RenderTextDisplay(Diagram& diagram, int n, const ScreenRunState& state)
{
    RenderHost host(state);
    PanelMachine panel(diagram, host);
    panel.textDisplays().BuildTextDisplayScreen(n);
    std::array<int, 48> glyphs{};
    std::copy_n(panel.state().m_lcd.begin(), glyphs.size(), glyphs.begin());
    return glyphs;
}

// Cells start blank, and whatever has no valid character stays so. A user pair with number 0 in
// cells 10 and 11 becomes 0xFE in cell 10 and 0 + 5 = 5 in cell 11.
TextDisplayCells TextDisplayCellsOf(const std::array<int, 48>& glyphs)
{
    TextDisplayCells cells;
    cells.fill(' ');
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const int g = glyphs[i];
        // A pair marker in the last cell has no number after it, so it is looked up as a single
        // glyph instead.
        if ((g == Glyph::BuiltinPair || g == Glyph::UserPair) && i + 1 < glyphs.size()) {
            const int number = glyphs[i + 1];
            const bool user = g == Glyph::UserPair;
            if (number >= 0 && number < (user ? static_cast<int>(UserGlyphCount) : BuiltinGlyphCount)) {
                cells[i] = user ? ScreenUserGlyph : ScreenBuiltInGlyph;
                cells[i + 1] = static_cast<std::uint8_t>(user ? number + UserGlyphByteOffset : number);
            }
            // The number cell is skipped even when its number is out of range, as it would
            // otherwise be read as a glyph of its own.
            ++i;
            continue;
        }
        // The glyph numbers of the screen's characters are those of the screen editor's
        // table, which names one character for each number.
        if (const auto code = GlyphCharCode(g)) cells[i] = *code;
    }
    return cells;
}

TextDisplayCells RenderedTextDisplays::Cells(const Diagram& diagram, int n) const
{
    // Compared by address: an equal copy of the diagram counts as another one.
    if (&diagram != &diagram_) return TextDisplaySource::Cells(diagram, n);
    return TextDisplayCellsOf(RenderTextDisplay(diagram_, n, state_));
}

// The returned function holds the diagram by reference and the run state's pointer to the block
// values, so both must outlive it. It ignores the CHMI it is given and builds from the diagram by
// screen number.
ScreenRenderer EditorScreenRenderer(Diagram& diagram, const ScreenRunState& state)
{
    ScreenRunState stopped = state;
    stopped.deviceRun = false;
    return [&diagram, stopped](const CHMI&, int number) { return RenderTextDisplay(diagram, number, stopped); };
}

} // namespace dorvik

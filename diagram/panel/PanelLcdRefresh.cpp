// What the LCD shows: the display picked after each scan, the blink, and the shown
// cells with the cursor and the blinking colons.
#include "diagram/panel/PanelMachine.h"

#include <algorithm>

namespace dorvik {

// Turns the stored LCD cells into the picture to paint. At home level OnScan rewrites the buffer
// with a text display or the home screen, while OnBlinkTick flips a flag kept in the same buffer.
// ShownCells reads that flag, lays the cursor and colons over a copy, and cuts out the lines
// chosen by FirstShownLine.
void PanelLcdRefresh::OnBlinkTick() { s_.m_lcd[LcdBlink] ^= 1; }

void PanelLcdRefresh::OnScan()
{
    if (s_.Level() != LevelHome || s_.m_bPanelPwEntry) return;
    displays_.PickTextDisplay();
    if (s_.m_nActiveDisplays > 0 || s_.m_bTextDisplayMode) displays_.BuildTextDisplayScreen(s_.m_nTextDisplay);
    else menu_.ShowHomeScreen();
}

int PanelLcdRefresh::FirstShownLine() const
{
    if (s_.Level() == LevelMenu) {
        const int screen = s_.Screen();
        // The clamp keeps four whole lines inside the buffer. A top line of 3 makes ShownCells
        // start at cell 3 * 12 = 36.
        if (screen == 0) return std::clamp(s_.m_nMenuTopLine, 0, LcdLines - 4);
        if (screen == 11 || (screen == 7 && Running())) return std::clamp(s_.m_nListTopLine, 0, LcdLines - 4);
    }
    return 0;
}

std::array<int, LcdShownCells> PanelLcdRefresh::ShownCells(bool* underline) const
{
    // Working on a copy keeps the blink effects out of the stored screen, so the next phase starts
    // from the real glyphs.
    auto lcd = s_.m_lcd;
    const bool blink = s_.m_lcd[LcdBlink] == 1;
    const int cursor = Cursor();
    bool under = false;
    if (s_.Level() == LevelHome) {
        if (!s_.m_bTextDisplayMode && s_.m_nActiveDisplays == 0 && s_.m_lcd[LcdHomePage] == 0 && !s_.m_bPanelPwEntry)
            lcd[45] = blink ? Glyph::Colon : Glyph::Blank;
        if (s_.m_bFieldSelect && !s_.m_bFieldEdit)
            lcd[static_cast<std::size_t>(cursor)] = blink ? Glyph::FullBlock : s_.m_nGlyphUnderCursor;
        if (s_.m_bFieldEdit && blink) under = true;
        if (s_.m_bPanelPwEntry) {
            // While digits are edited the cell keeps its glyph and gains an underline in the lit
            // phase; otherwise a full block alternates with the glyph.
            if (blink && s_.m_nPanelPwState == PwEditing) under = true;
            else lcd[static_cast<std::size_t>(cursor)] = blink ? Glyph::FullBlock : s_.m_nGlyphUnderCursor;
        }
    } else if (!s_.m_bPanelPwNotice) {
        const int screen = s_.Screen();
        const bool clockScreen = screen == 8 || (screen == 5 && Running());
        if (clockScreen) lcd[30] = (s_.m_nPanelPwState == PwEditing || blink) ? Glyph::Colon : Glyph::Blank;
        // Clock screens never get the block, only an underline during editing.
        if (!blink || clockScreen) lcd[static_cast<std::size_t>(cursor)] = s_.m_nGlyphUnderCursor;
        else if (s_.m_nPanelPwState == PwBrowsing) lcd[static_cast<std::size_t>(cursor)] = Glyph::FullBlock;
        else {
            lcd[static_cast<std::size_t>(cursor)] = s_.m_nGlyphUnderCursor;
            under = true;
        }
        if (clockScreen && blink && s_.m_nPanelPwState == PwEditing) under = true;
    }
    if (underline) *underline = under;
    std::array<int, LcdShownCells> out{};
    const int first = FirstShownLine() * 12;
    for (int i = 0; i < LcdShownCells; ++i) out[static_cast<std::size_t>(i)] = lcd[static_cast<std::size_t>(first + i)];
    return out;
}

} // namespace dorvik

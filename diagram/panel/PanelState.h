#pragma once
// Every word of the emulated panel's state: the LCD buffer with its state words, the
// cursor, the sub-state of the shown screen and the edit fields.
#include "diagram/panel/PanelGlyphs.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace dorvik {

inline constexpr int LcdCells = 144;
inline constexpr int LcdLines = 12;
inline constexpr int LcdColumns = 12;
inline constexpr int LcdShownCells = 48;

// Indices of the state words behind the cells of m_lcd.
inline constexpr int LcdLevel = 144;
inline constexpr int LcdHomePage = 145;
inline constexpr int LcdSubmenu = 146;
inline constexpr int LcdBlink = 147;
inline constexpr int LcdPressedKey = 148;
inline constexpr int LcdKeyDown = 149;

inline constexpr int LevelHome = 1;
inline constexpr int LevelMenu = 2;

// Sub-states of m_nPanelPwState.
inline constexpr int PwAfterHome = -1;
inline constexpr int PwBrowsing = 0;
inline constexpr int PwSourceEdit = 1;
inline constexpr int PwFieldEdit = 2;
inline constexpr int PwEditing = 10;
inline constexpr int PwLongPress = 9999;

enum class PanelKey { Del = 0, Sel, Esc, Ok, Up, Down, Left, Right };

struct PanelState {
    PanelState()
    {
        m_lcd.fill(Glyph::Blank);
        m_lcd[LcdLevel] = LevelHome;
        m_lcd[LcdHomePage] = 0;
        m_lcd[LcdSubmenu] = 0;
        m_lcd[LcdBlink] = 0;
        m_lcd[LcdPressedKey] = -1;
        m_lcd[LcdKeyDown] = 0;
    }

    std::array<int, 150> m_lcd{};
    int m_nLcdCursor = 0;
    int m_nGlyphUnderCursor = Glyph::Blank;
    int m_nMenuTopLine = 0;
    int m_nListTopLine = 0;

    int m_nPanelPwState = PwAfterHome;
    int m_bPanelPwEntry = 0;
    int m_bPanelPwNotice = 0;
    int m_nPanelPwTicks = 0;
    int m_bPanelKeyLock = 0;
    int m_bPanelEdited = 0;
    // A link was made on the panel since it was shown: its wire is new to the layout.
    int m_bPanelLinked = 0;

    std::array<int, 48> m_editCells{};
    int m_nEditWeekday = 0;
    int m_nEditWeekdayTo = 0;
    int m_nEditHour = 0;
    int m_nEditMinute = 0;
    int m_nEditMonth = 1;
    int m_nEditDay = 1;
    int m_nEditOffHour = 0;
    int m_nEditOffMinute = 0;
    int m_nEditOffMonth = 1;
    int m_nEditOffDay = 1;

    int m_bInitialLadder = 0;
    int m_nSettingsPage = 1;
    int m_nAnalogPair = 0;

    // Text displays.
    int m_bTextDisplayMode = 0;
    int m_bFieldSelect = 0;
    int m_bFieldEdit = 0;
    int m_nTextDisplay = 1;
    int m_nActiveDisplays = 0;
    std::array<int, 48> m_lcdFieldStops{};

    // Parameter pages.
    std::vector<std::size_t> m_paramList;
    std::size_t m_nParamListPos = 0;
    int m_nPanelBlock = -1;   // index into the block list, -1 none
    int m_bParamFromBlockPage = 0;
    int m_nEditValue = 0;
    int m_nEditBitState = 0;

    // Program browser: the block whose page is shown, the path of blocks walked from
    // (the last one is fed by the shown block), the output kind and number chosen.
    std::string m_strPanelLabel;
    std::vector<std::string> m_panelBlocks;
    int m_nSinkKind = 0;
    int m_nLabelNumber = 1;

    // Analog knobs of the live panel.
    int m_nAnaButtonDown = -1;
    std::array<int, 4> m_nAnaStepCell{};

    int Level() const { return m_lcd[LcdLevel]; }
    int Screen() const { return m_lcd[LcdSubmenu]; }
};

} // namespace dorvik

#pragma once
// The texts of the emulated relay panel in the relay's seven menu languages (0 English,
// 1 French, 2 Spanish, 3 Italian, 4 German, 5 Portuguese, 6 Chinese) and the fixed
// screen templates that the panel composes its screens from. The per-language tables
// are constant; WritePanelTemplates puts the templates and the English texts into the
// panel's buffers, and the panel's language load copies another language over them.
//
// Texts are written as LCD rows: an ASCII character stands for its own code, "{n}" for
// one cell holding code n, "[n]" for the double-width glyph n (the pair 255, n, two
// cells); cells after the text are blanks.
#include "ladder/sim/PanelState.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace selvan {

constexpr int PanelLanguageCount = 7;
constexpr int PanelMenuItemCount = 12;
constexpr std::uint8_t LcdWideGlyphLead = 255;
constexpr std::uint8_t LcdTickMark = 228;
constexpr std::uint8_t LcdCrossMark = 241;
constexpr std::uint8_t LcdFullBlock = 239;

using LcdRow = std::array<std::uint8_t, LcdColumns>;

// Writes the cells of `text` into `cells` from `at`; nothing is written outside `cells`.
// Returns the number of cells the text takes.
int PutLcdText(std::span<std::uint8_t> cells, int at, std::string_view text);
// One row: `text` from `column`, blanks elsewhere.
LcdRow MakeLcdRow(std::string_view text, int column = 0);

// A language number that the tables know: 0..6, anything else 0.
int PanelLanguage(int language);

// The 12 main-menu items of a language (item k in cells 12k..12k + 11, column 0 blank).
std::array<std::uint8_t, PanelMenuItemCount * LcdColumns> PanelMenuTexts(int language);
// The yes/no screen of a language: rows 0 and 1 blank, yes in row 2, no in row 3.
LcdScreenBuffer PanelYesNoTexts(int language);
// The eight rows of the SET screen of a language (row 7 blank).
std::array<std::uint8_t, 8 * LcdColumns> PanelSettingsTexts(int language);
// The seven language names, one row each, in language order.
std::array<std::uint8_t, PanelLanguageCount * LcdColumns> PanelLanguageList();

// Rows of the language-dependent words of the prompts and screens.
LcdRow DeleteLinePromptRow(int language);        // row 2 of the delete-line prompt
LcdRow PasswordWordRow(int language);            // cells 0..9 of the PASSWORD screen's row 0
LcdRow InitialTitleRow(int language);            // row 0 of the INITIAL screen
LcdRow InitialFirstChoiceRow(int language);      // row 2 (LADDER)
LcdRow InitialSecondChoiceRow(int language);     // row 3 (ZIR)
LcdRow AnalogGainLabel(int language);            // cells 3..8 of the gain rows
LcdRow AnalogOffsetLabel(int language);          // cells 0..8 of the offset rows
// The word of the RUN item (cells 1..4 of item 2): the stop word while running.
std::array<std::uint8_t, 4> RunStopWord(int language, bool running);

// The two letters of weekday `day` (0 Sunday .. 6) in `language` as the RTC SET screen
// shows them (Portuguese Saturday 'S' and code 128); nothing for another day.
std::optional<std::array<std::uint8_t, 2>> WeekdayLetterCells(int language, int day);
// The same as the home screen shows them (Portuguese Saturday "SA").
std::optional<std::array<std::uint8_t, 2>> HomeWeekdayCells(int language, int day);

// Every template and the English texts into the panel's buffers: the home screen, the
// RTC SET screen in PanelWorkScreen, the program view's status row, the password,
// prompt, clear-program, INITIAL and ANALOG SET screens, the RUN rows and the seven
// block parameter screens; the main menu, SET and yes/no buffers in English.
void WritePanelTemplates(PanelState& panel);

} // namespace selvan

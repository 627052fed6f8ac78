// The main menu, the home pages and the settings screens of the emulated panel: the
// screens OK opens from the main menu, their UP, DOWN, LEFT and RIGHT keys, and what
// OK writes from each.
#include "ladder/panel/PanelKeys.h"

#include "ladder/program/DefaultParams.h"
#include "ladder/program/ModelGroups.h"
#include "ladder/program/TextScreenRender.h"

#include <algorithm>
#include <cstdio>

namespace selvan {

using namespace PanelStates;

namespace {

constexpr int MenuLastTop = 96;          // the last four of the twelve items
constexpr int LanguageLastTop = 36;      // the last four of the seven languages
constexpr int SetLastTop = 48;           // lines 4..7 of the SET screen

std::size_t cell(int row, int column) { return static_cast<std::size_t>(row * LcdColumns + column); }

// Clamping keeps both cells decimal digits: 7 is written as "07" and 123 as "99". The caller must
// leave room for two cells from at on.
void putTwoDigits(std::span<std::uint8_t> cells, std::size_t at, int value)
{
    value = std::clamp(value, 0, 99);
    cells[at] = static_cast<std::uint8_t>('0' + value / 10);
    cells[at + 1] = static_cast<std::uint8_t>('0' + value % 10);
}

// Lets stars, blanks and other marks in an edited field count as 0, so reading a field back cannot
// fail.
int digitOr0(std::uint8_t c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// The year is the two-digit one of the clock, 0 to 99, so the plain rule of four is enough: years
// 0 and 24 give February 29 days, year 23 gives 28.
int lastDayOf(int month, int year)
{
    switch (month) {
    case 4: case 6: case 9: case 11: return 30;
    case 2: return year % 4 == 0 ? 29 : 28;
    default: return 31;
    }
}

bool hasOptionDigit(int model)
{
    switch (model) {
    case 1: case 3: case 5: case 7: case 9: case 11: case 17: case 19: case 21: case 23: case 25: case 27:
    case 67: case 83: return false;
    default: return true;
    }
}

} // namespace

// The values are filled in by position, so their order must follow the members of RtcEditValues.
// The seconds are left out because the RTC screen does not show them; RtcOk sets them to zero.
RtcEditValues RtcFieldsOf(const SimClock& c)
{
    return {c.Weekday, c.Hour, c.MinuteTens, c.MinuteUnits, c.Year, c.Month, c.Day};
}

// Returns 0 for Sunday to 6 for Saturday, with year 0 taken as 2000. The offsets are the days
// before each month, equal modulo 7 to the true count, and leap adds a day from March on. For
// 24-03-01: k = 3 + 1 = 4, then 4 + 1 + 24 + 23 / 4 + 6 = 40, and 40 % 7 = 5, a Friday.
int PanelKeys::ComputeWeekday(int year, int month, int day)
{
    static constexpr std::array<int, 12> offsets{0, 3, 3, 6, 8, 11, 13, 16, 19, 21, 24, 26};
    year = std::clamp(year, 0, 99);
    month = std::clamp(month, 1, 12);
    const int leap = (year % 4 == 0 && month >= 3) ? 1 : 0;
    const int k = offsets[static_cast<std::size_t>(month - 1)] + leap;
    // Year 0 has no earlier years to count leap days from, so it has its own constant: 00-01-01
    // gives (0 + 1 + 5) % 7 = 6, a Saturday.
    if (year == 0) return (k + day + 5) % 7;
    return (k + day + year + (year - 1) / 4 + 6) % 7;
}

// Follows DeviceRunning, not RunState, and does nothing when no receiver for the mode text has
// been set.
void PanelKeys::ShowRunStopMode()
{
    if (modeText_) modeText_(t_.Mode.DeviceRunning ? ModeTextRunning : ModeTextStopped);
}

// The case numbers are the positions of the items in the menu, so a change of the menu order has
// to be made here too. Items that are refused, such as CLEAR, SET and INITIAL while RunState is on
// or the analog screen on a model without analog inputs, leave the menu on the display without a
// notice.
void PanelKeys::MainMenuOk()
{
    const ModeFlags& m = t_.Mode;
    switch (p_.PanelMenuItem) {
    case 0:
        if (m.ProgramPasswordSet) {
            p_.PanelMenuState = ProtectionNotice;
            p_.PanelOverlayTicks = 0;          // the notice starts
        } else {
            p_.LcdProgramCursor = {0, 0};
            p_.ModeNoticePending = true;
            p_.PanelOverlayTicks = 0;          // the notice starts
            p_.PanelMenuState = LcdProgram;
            RefreshWindow();
        }
        break;
    case 1:
        if (m.ProgramPasswordSet) {
            p_.PanelMenuState = ProtectionNotice;
            p_.PanelOverlayTicks = 0;          // the notice starts
        } else {
            p_.PanelFunBlockBrowse = true;
            p_.PanelFieldCursor = {2, 10};
            ShowBlockParamScreen(ParamFirst, 1);
        }
        break;
    case 2: OpenRunScreen(); break;
    case 3:
        if (!m.RunState) {
            p_.ClearChoiceRow = 3;
            p_.LcdScreen = p_.PanelClearProgScreen;
            p_.PanelMenuState = ClearProg;
        }
        break;
    case 4: Send(EditorCode::ecReqWrite); break;
    case 5: Send(EditorCode::ecReqRead); break;
    case 6:
        if (!m.RunState) OpenSetScreen();
        break;
    case 7: OpenRtcScreen(); break;
    case 8:
        if (isAnalogModel(t_.ModelCode())) OpenAnalogSetScreen();
        break;
    case 9: OpenPasswordScreen(); break;
    case 10: OpenLanguageScreen(); break;
    case 11:
        if (!m.RunState) OpenInitialScreen();
        break;
    default: break;
    }
}

// Builds the prompt from the common yes/no screen and puts one of two question lines over its
// first line: the first line of PanelRunStopRows when the program is stopped, the second when it
// runs. Simulation takes the running state from RunState, the other modes from DeviceRunning.
void PanelKeys::OpenRunScreen()
{
    p_.RunChoiceRow = 2;
    p_.PanelMenuState = RunPrompt;
    const bool running = t_.Mode.SimulationMode ? t_.Mode.RunState : t_.Mode.DeviceRunning;
    // RunScreenOk reads the answer against this stored flag, so yes and no keep the meaning of the
    // question that was displayed even if the running state changes before OK.
    p_.RunPromptOffersRun = !running;
    p_.PanelWorkScreen = p_.PanelYesNoScreen;
    std::copy_n(p_.PanelRunStopRows.begin() + (running ? LcdColumns : 0), LcdColumns, p_.PanelWorkScreen.begin());
    p_.LcdScreen = p_.PanelWorkScreen;
}

// Row 2 is yes and row 3 is no. The answer is turned into the wanted state by comparing it with
// the question: yes to "run" and no to "stop" both mean run, the other two pairs mean stop. The
// main menu comes back in either case.
void PanelKeys::RunScreenOk()
{
    ModeFlags& m = t_.Mode;
    const bool yes = p_.RunChoiceRow == 2;
    if (!m.SimulationMode && !m.MonitorMode) {
        if (yes == p_.RunPromptOffersRun) Send(EditorCode::ecReqRun);
        else m.DeviceRunning = false;
        ShowRunStopMode();
    } else {
        // With a stop question on the display RunPromptOffersRun is false; a no makes yes false as
        // well, the two are equal, and the program goes on running.
        const bool run = yes == p_.RunPromptOffersRun;
        if (run) {
            if (m.MonitorMode) {
                Send(EditorCode::ecReqRun2);
            } else {
                // Plain simulation has no relay to ask, so the run flags are set directly here,
                // while monitor mode sends a request.
                m.RunState = true;
                m.DeviceRunning = true;
            }
        } else if (m.SimulationMode) {
            Send(EditorCode::ecReqStop);
        } else {
            Send(EditorCode::ecReqStop2);
        }
        if (m.RunState) {
            if (modeText_) modeText_(ModeTextRunning);
        } else {
            if (modeText_) modeText_(ModeTextStopped);
            t_.setting(218) = 5;
            // The reset puts the simulated run-time values into their stopped form. Monitor mode
            // skips it and leaves the tables as they are.
            if (!m.MonitorMode) ResetRunTimeTables(run_, t_, ResetForm::Stop);
        }
    }
    ShowMainMenu();
}

// Empties the ladder, the links, the block records, the PWM parameters, the text screens and the
// password. The station number, the device options and the language are settings, not program, and
// stay. It does not test the run state itself: MainMenuOk opens the CLEAR screen only while
// RunState is off.
void PanelKeys::ClearProgram()
{
    t_.LadderGrid.fill(' ');
    t_.LinkPlane.fill(0);
    for (int k = 0; k < BlockKindCount; ++k)
        for (int n = 1; n <= BlockRecordsPerKind; ++n)
            t_.block(static_cast<BlockKind>(k), n) = DefaultBlockRecord(static_cast<BlockKind>(k), n);
    t_.PwmParams = DefaultPwmParams();
    for (auto& screen : t_.TextScreens) std::fill_n(screen.begin(), TextScreenCells, LcdBlank);
    t_.Mode.ProgramPasswordSet = false;
    t_.ProgramPassword = 0;
    t_.Mode.Modified = true;
    if (t_.Mode.Linked) Send(EditorCode::ecReqClear);
}

// Rebuilds the value cells of PanelSettingsScreen from the station number and the options. The
// cells then serve as the edit buffer until SetScreenOk reads them back, so edits that were left
// without OK vanish the next time the screen is opened.
void PanelKeys::OpenSetScreen()
{
    p_.SetScreenCursor = {11, 0, 0};
    auto& s = p_.PanelSettingsScreen;
    const int station = digitOr0(static_cast<std::uint8_t>(t_.StationId[0])) * 10
                        + digitOr0(static_cast<std::uint8_t>(t_.StationId[1]));
    putTwoDigits(s, cell(0, 10), station);
    const auto& o = t_.DeviceOptions;
    s[cell(1, 11)] = o[0] == 2 ? 'M' : o[0] == 3 ? 'S' : 'N';
    s[cell(2, 11)] = o[3] == 1 ? LcdTickMark : LcdCrossMark;
    s[cell(3, 11)] = o[1] != 0 ? LcdCrossMark : LcdTickMark;
    s[cell(4, 11)] = static_cast<std::uint8_t>('0' + std::clamp(o[5], 0, 9));
    s[cell(5, 11)] = o[4] != 0 ? LcdCrossMark : LcdTickMark;
    s[cell(6, 11)] = o[2] == 1 ? LcdTickMark : LcdCrossMark;
    std::copy_n(s.begin(), LcdCells, p_.LcdScreen.begin());
    p_.PanelMenuState = Set;
}

// Reads the edited cells back into the options, the reverse of OpenSetScreen. Without an edit in
// progress OK writes nothing and sends nothing.
void PanelKeys::SetScreenOk()
{
    if (!p_.PanelEditActive) return;
    const auto& s = p_.PanelSettingsScreen;
    auto& o = t_.DeviceOptions;
    const std::uint8_t role = s[cell(1, 11)];
    // An N or a blank is stored as 1, so an option that held 0 and was shown as N becomes 1 after
    // OK.
    o[0] = (role == 'N' || role == ' ') ? 1 : role == 'M' ? 2 : 3;
    for (int i = 0; i < 2; ++i) {
        const std::uint8_t c = s[cell(0, 10 + i)];
        t_.StationId[static_cast<std::size_t>(i)] = static_cast<char>(c >= '0' && c <= '9' ? c : '0');
    }
    o[3] = s[cell(2, 11)] != LcdCrossMark ? 1 : 0;
    o[1] = s[cell(3, 11)] == LcdCrossMark ? 1 : 0;
    o[5] = digitOr0(s[cell(4, 11)]);
    o[4] = s[cell(5, 11)] == LcdCrossMark ? 1 : 0;
    o[2] = s[cell(6, 11)] != LcdCrossMark ? 1 : 0;
    Send(EditorCode::ecReqShowId);
    p_.PanelEditActive = false;
    t_.Mode.Modified = true;
}

// Draws the whole screen from RtcEditFields into the work screen and copies it to the LCD. The
// cell positions used here are the ones RtcStep tests the cursor against, so the two must change
// together.
void PanelKeys::WriteRtcScreen()
{
    auto& s = p_.PanelWorkScreen;
    const RtcEditValues& f = p_.RtcEditFields;
    s.fill(LcdBlank);
    PutLcdText(s, 0, "RTC SET V");
    // The firmware version of the linked relay is not known here: shown as x.x.
    s[cell(0, 9)] = 'x';
    s[cell(0, 10)] = '.';
    s[cell(0, 11)] = 'x';
    putTwoDigits(s, cell(1, 1), f.Year);
    s[cell(1, 3)] = '.';
    putTwoDigits(s, cell(1, 4), f.Month);
    s[cell(1, 6)] = '.';
    putTwoDigits(s, cell(1, 7), f.Day);
    // When there are no letters for this language and weekday, the two cells stay blank from the
    // fill above.
    if (const auto letters = WeekdayLetterCells(t_.DeviceLanguage, f.Weekday)) {
        s[cell(2, 1)] = (*letters)[0];
        s[cell(2, 2)] = (*letters)[1];
    }
    putTwoDigits(s, cell(2, 4), f.Hour);
    s[cell(2, 6)] = ':';
    putTwoDigits(s, cell(2, 7), f.MinuteTens * 10 + f.MinuteUnits);
    p_.LcdScreen = s;
}

// The keys change a copy of the clock. The simulated clock runs on untouched until RtcOk writes
// the fields to it.
void PanelKeys::OpenRtcScreen()
{
    p_.RtcCursor = {1, 1};
    p_.PanelMenuState = RtcSet;
    p_.RtcEditFields = RtcFieldsOf(run_.Clock);
    WriteRtcScreen();
}

// Takes the edited fields over into the simulated clock and, with a known model linked, asks for
// the relay's clock to be written too.
void PanelKeys::RtcOk()
{
    if (!p_.PanelEditActive) return;
    const RtcEditValues& f = p_.RtcEditFields;
    SimClock& c = run_.Clock;
    // The screen has no seconds, so the clock starts at the beginning of the minute that was set.
    c.Seconds = 0.0f;
    c.Weekday = f.Weekday;
    c.Hour = f.Hour;
    c.MinuteTens = f.MinuteTens;
    c.MinuteUnits = f.MinuteUnits;
    c.Year = f.Year;
    c.Month = f.Month;
    c.Day = f.Day;
    p_.PanelEditActive = false;
    if (t_.Mode.Linked && isKnownModel(t_.ModelCode())) {
        t_.Mode.RequestPending = true;
        Send(EditorCode::ecReqClockWrite);
    } else {
        t_.Mode.RequestPending = false;
    }
}

// Changes the field under the cursor by one, or by ten on the tens digit of the year. Each field
// wraps within its own range and carries nothing over: 59 minutes plus one gives 0 and leaves the
// hour alone. A cursor position without a field changes nothing.
void PanelKeys::RtcStep(bool up)
{
    if (!p_.PanelEditActive) return;
    RtcEditValues& f = p_.RtcEditFields;
    const int d = up ? 1 : -1;
    const auto wrap = [](int v, int lo, int hi) { return v > hi ? lo : v < lo ? hi : v; };
    const PanelCursor at = p_.RtcCursor;
    bool dateChanged = false;
    if (at.Row == 2 && at.Column == 2) {
        f.Weekday = wrap(f.Weekday + d, 0, 6);
    } else if (at.Row == 1 && at.Column == 8) {
        f.Day = wrap(f.Day + d, 1, lastDayOf(f.Month, f.Year));
        dateChanged = true;
    } else if (at.Row == 1 && at.Column == 1) {
        // The units digit is kept across the wrap: 95 + 10 = 105 becomes 5, and 5 - 10 = -5
        // becomes 95.
        f.Year += 10 * d;
        if (f.Year > 99) f.Year -= 100;
        if (f.Year < 0) f.Year += 100;
        dateChanged = true;
    } else if (at.Row == 1 && at.Column == 2) {
        f.Year = wrap(f.Year + d, 0, 99);
        dateChanged = true;
    } else if (at.Row == 1 && at.Column == 5) {
        f.Month = wrap(f.Month + d, 1, 12);
        dateChanged = true;
    } else if (at.Row == 2 && (at.Column == 4 || at.Column == 5)) {
        f.Hour = wrap(f.Hour + d, 0, 23);
    } else if (at.Row == 2 && (at.Column == 7 || at.Column == 8)) {
        const int minutes = wrap(f.MinuteTens * 10 + f.MinuteUnits + d, 0, 59);
        f.MinuteTens = minutes / 10;
        f.MinuteUnits = minutes % 10;
    } else {
        return;
    }
    // A new month or year can make the day too large: 31 January stepped to February of year 23
    // becomes the 28th. The day has to be limited before the weekday is computed from it. A
    // weekday that was set by hand is replaced here as soon as the date changes.
    if (dateChanged) {
        f.Day = std::min(f.Day, lastDayOf(f.Month, f.Year));
        f.Weekday = ComputeWeekday(f.Year, f.Month, f.Day);
    }
    // The copy has to be taken before WriteRtcScreen, which blanks the work screen and puts x.x
    // into cells 9 to 11.
    const LcdScreenBuffer before = p_.PanelWorkScreen;
    WriteRtcScreen();
    // The firmware cells are the painter's: keep what the screen showed there.
    std::copy_n(before.begin() + 9, 3, p_.PanelWorkScreen.begin() + 9);
    std::copy_n(before.begin() + 9, 3, p_.LcdScreen.begin() + 9);
}

// A password that is set appears as four stars, otherwise the entry starts from 0000. The cursor
// begins on the last digit.
void PanelKeys::OpenPasswordScreen()
{
    p_.PasswordDigitCursor = 7;
    auto& s = p_.PanelPasswordScreen;
    const bool set = t_.Mode.ProgramPasswordSet;
    s[cell(0, 10)] = LcdBlank;
    s[cell(0, 11)] = set ? LcdTickMark : LcdCrossMark;
    for (int c = 4; c <= 7; ++c) s[cell(2, c)] = set ? '*' : '0';
    p_.LcdScreen = s;
    p_.PanelMenuState = Password;
}

// Serves two screens. From a text display the entry is just compared with the password; from the
// menu it removes a password that is set or stores a new one. Stars that were not changed count as
// 0, so "**42" is read as 42.
void PanelKeys::PasswordOk()
{
    if (!p_.PanelEditActive) return;
    auto& s = p_.PanelPasswordScreen;
    int entered = 0;
    for (int c = 4; c <= 7; ++c) entered = entered * 10 + digitOr0(s[cell(2, c)]);
    const auto showDigits = [&](std::uint8_t d) {
        for (int c = 4; c <= 7; ++c) s[cell(2, c)] = d;
    };
    if (p_.PanelMenuState == TextPassword) {
        p_.PanelOverlayTicks = 0;
        // The first ten cells bring the title back without the mark in cells 10 and 11. With the
        // right password ShowMainMenu then takes over; with a wrong one the digits are hidden
        // again for the next entry.
        p_.LcdScreen.fill(LcdBlank);
        std::copy_n(s.begin(), 10, p_.LcdScreen.begin());
        p_.PanelEditActive = false;
        if (entered == t_.ProgramPassword) {
            ShowMainMenu();
        } else {
            showDigits('*');
            s[cell(0, 10)] = LcdBlank;
            s[cell(0, 11)] = LcdTickMark;
        }
        return;
    }
    if (t_.Mode.ProgramPasswordSet) {
        if (entered == t_.ProgramPassword) {
            // The right password switches the protection off but its number stays in
            // ProgramPassword, so the flag alone tells whether a password is in force.
            t_.Mode.ProgramPasswordSet = false;
            showDigits('0');
            s[cell(0, 10)] = LcdBlank;
            s[cell(0, 11)] = LcdCrossMark;
            t_.Mode.Modified = true;
        } else {
            showDigits('*');
        }
    } else {
        t_.ProgramPassword = entered;
        // An entry of 0000 does not count as a password: the flag stays off and the program is not
        // marked as modified.
        if (entered != 0) {
            t_.Mode.ProgramPasswordSet = true;
            showDigits('*');
            s[cell(0, 11)] = LcdTickMark;
            t_.Mode.Modified = true;
        }
    }
    p_.LcdScreen = s;
    p_.PanelEditActive = false;
}

// Turns one digit without a carry to its neighbours. Adding 9 modulo 10 is a step down that cannot
// go negative: 0 becomes 9. A star counts as 0, so UP makes it 1.
void PanelKeys::PasswordStep(bool up)
{
    if (!p_.PanelEditActive) return;
    const std::size_t at = cell(2, std::clamp(p_.PasswordDigitCursor, 4, 7));
    auto& s = p_.PanelPasswordScreen;
    const int digit = (digitOr0(s[at]) + (up ? 1 : 9)) % 10;
    s[at] = static_cast<std::uint8_t>('0' + digit);
    p_.LcdScreen[at] = s[at];
}

// Moves between columns 4 and 7 and wraps at both ends. The digit is first put back on the LCD
// because the blinking cursor may have left its cell blank when the cursor moves away.
void PanelKeys::PasswordLeftRight(bool right)
{
    const int c = std::clamp(p_.PasswordDigitCursor, 4, 7);
    p_.LcdScreen[cell(2, c)] = p_.PanelPasswordScreen[cell(2, c)];
    p_.PasswordDigitCursor = right ? (c == 7 ? 4 : c + 1) : (c == 4 ? 7 : c - 1);
}

void PanelKeys::SetLeftRight(bool right)
{
    auto& c = p_.SetScreenCursor;
    c.Top = c.Top >= SetLastTop ? SetLastTop : 0;
    c.Row = std::clamp(c.Row, 0, 3);
    c.Column = c.Column == 10 ? 10 : 11;
    // Row counts from the top of the visible half, so the LCD cell is found without Top and the
    // buffer cell with it. This restores a cell that was blinked out before the cursor leaves it.
    p_.LcdScreen[cell(c.Row, c.Column)] = p_.PanelSettingsScreen[static_cast<std::size_t>(c.Top) + cell(c.Row, c.Column)];
    // Only the station number on the first line has two cells: its tens and units digits.
    c.Column = c.Top == 0 && c.Row == 0 && !right ? 10 : 11;
}

// LanguageCursor.Column holds the offset of the first visible cell, not a column. It is rounded
// down to the start of a line, so 30 becomes 24, and limited so that the copy stays inside the
// list.
void PanelKeys::ShowLanguageList()
{
    p_.LanguageCursor.Column = std::clamp(p_.LanguageCursor.Column / LcdColumns * LcdColumns, 0, LanguageLastTop);
    std::copy_n(languageList_.begin() + p_.LanguageCursor.Column, LcdCells, p_.LcdScreen.begin());
}

void PanelKeys::OpenLanguageScreen()
{
    languageList_ = PanelLanguageList();
    const int language = PanelLanguage(t_.DeviceLanguage);
    for (int line = 0; line < PanelLanguageCount; ++line)
        languageList_[cell(line, 11)] = line == language ? LcdTickMark : LcdBlank;
    p_.LanguageCursor.Row = std::clamp(p_.LanguageCursor.Row, 0, PanelLanguageCount - 1);
    ShowLanguageList();
    languageRow_ = std::clamp(p_.LanguageCursor.Row - p_.LanguageCursor.Column / LcdColumns, 0, 3);
    p_.PanelMenuState = Language;
}

void PanelKeys::LanguageStep(bool up)
{
    auto& lc = p_.LanguageCursor;
    if (up) {
        lc.Row = std::max(lc.Row - 1, 0);
        if (--languageRow_ < 0) {
            languageRow_ = 0;
            if (lc.Column > 0) lc.Column -= LcdColumns;
        }
    } else {
        lc.Row = std::min(lc.Row + 1, PanelLanguageCount - 1);
        if (++languageRow_ > 3) {
            languageRow_ = 3;
            if (lc.Column < LanguageLastTop) lc.Column += LcdColumns;
        }
    }
    ShowLanguageList();
}

// Moves the tick to the chosen line, makes that language current and reloads the panel texts. The
// language screen stays open.
void PanelKeys::LanguageOk()
{
    const int language = std::clamp(p_.LanguageCursor.Row, 0, PanelLanguageCount - 1);
    for (int line = 0; line < PanelLanguageCount; ++line)
        languageList_[cell(line, 11)] = line == language ? LcdTickMark : LcdBlank;
    t_.DeviceLanguage = language;
    ShowLanguageList();
    routines_.LoadDeviceLanguageTexts();
    t_.Mode.Modified = true;
}

// The text buffer is kept between visits, so both ticks are erased before the one for the current
// setting is put in. Row 3 stands for a setting other than 0, row 2 for 0.
void PanelKeys::OpenInitialScreen()
{
    auto& s = p_.InitialScreenText;
    s[cell(2, 11)] = LcdBlank;
    s[cell(3, 11)] = LcdBlank;
    p_.InitialChoiceRow = p_.InitialSetting != 0 ? 3 : 2;
    s[cell(p_.InitialChoiceRow, 11)] = LcdTickMark;
    p_.LcdScreen = s;
    p_.PanelMenuState = Initial;
}

// Pages 0 to 8 form a ring. Pages 6 and 7 exist for analog models only; on other models UP goes
// from 5 to 8 and DOWN from 8 to 5.
void PanelKeys::HomeStep(bool up)
{
    int page = p_.PanelHomePage;
    const bool analog = isAnalogModel(t_.ModelCode());
    if (up) {
        if (++page > 8) page = 0;
        if (page > 5 && !analog) page = 8;
    } else {
        if (--page < 0) page = 8;
        else if (page == 7 && !analog) page = 5;
    }
    p_.PanelHomePage = page;
    routines_.ShowPanelHomeScreen();
}

// Item, row and top must agree, item = top / 12 + row, because MainMenuOk acts on the item while
// the display shows the other two. For the last item that is 96 / 12 + 3 = 11. The list stops at
// both ends.
void PanelKeys::MenuStep(bool up)
{
    if (up) {
        p_.PanelMenuItem = std::max(p_.PanelMenuItem - 1, 0);
        if (--p_.PanelMenuRow < 0) {
            p_.PanelMenuRow = 0;
            if (p_.PanelMenuTop > 0) p_.PanelMenuTop -= LcdColumns;
        }
    } else {
        p_.PanelMenuItem = std::min(p_.PanelMenuItem + 1, PanelMenuItemCount - 1);
        if (++p_.PanelMenuRow > 3) {
            p_.PanelMenuRow = 3;
            if (p_.PanelMenuTop < MenuLastTop) p_.PanelMenuTop += LcdColumns;
        }
    }
    p_.PanelMenuTop = std::clamp(p_.PanelMenuTop / LcdColumns * LcdColumns, 0, MenuLastTop);
    std::copy_n(p_.PanelMenuBuffer.begin() + p_.PanelMenuTop, LcdCells, p_.LcdScreen.begin());
}

// Without an edit in progress the keys move the cursor over the seven lines, four in the upper
// half and three in the lower. During an edit they change the value under the cursor in the
// buffer, which SetScreenOk stores later.
void PanelKeys::SetStep(bool up)
{
    auto& c = p_.SetScreenCursor;
    auto& s = p_.PanelSettingsScreen;
    c.Top = c.Top >= SetLastTop ? SetLastTop : 0;
    c.Row = std::clamp(c.Row, 0, 3);
    c.Column = c.Column == 10 ? 10 : 11;
    const auto show = [&] { std::copy_n(s.begin() + c.Top, LcdCells, p_.LcdScreen.begin()); };
    p_.LcdScreen[cell(c.Row, c.Column)] = s[static_cast<std::size_t>(c.Top) + cell(c.Row, c.Column)];
    if (!p_.PanelEditActive) {
        c.Column = 11;
        const bool link = isDataLinkModel(t_.ModelCode());
        if (c.Top == 0) {
            if (up) c.Row = c.Row == 0 ? 0 : c.Row == 2 ? (link ? 1 : 0) : c.Row - 1;
            else if (c.Row == 0) c.Row = link ? 1 : 2;
            else if (c.Row < 3) ++c.Row;
            else {
                c.Top = SetLastTop;
                c.Row = 0;
                show();
            }
        } else if (up) {
            if (c.Row == 0) {
                c.Top = 0;
                c.Row = 3;
                show();
            } else {
                --c.Row;
            }
        } else {
            c.Row = c.Row == 0 ? 1 : 2;
        }
        return;
    }
    const int line = c.Top / LcdColumns + c.Row;
    const std::size_t at = cell(line, c.Column);
    const int d = up ? 1 : -1;
    switch (line) {
    case 0:
        if (c.Column == 11) {
            // On the units cell the whole number counts, so 09 goes up to 10 and 00 goes down to
            // 99. On the tens cell that digit alone turns and the units stay.
            const int station = digitOr0(s[cell(0, 10)]) * 10 + digitOr0(s[cell(0, 11)]);
            putTwoDigits(s, cell(0, 10), (station + d + 100) % 100);
        } else {
            s[at] = static_cast<std::uint8_t>('0' + (digitOr0(s[at]) + d + 10) % 10);
        }
        break;
    case 1: {
        static constexpr std::array<std::uint8_t, 3> roles{'N', 'M', 'S'};
        const auto it = std::find(roles.begin(), roles.end(), s[at]);
        // A cell with some other character counts as N, so UP makes it M and DOWN makes it S.
        const int i = it == roles.end() ? 0 : static_cast<int>(it - roles.begin());
        s[at] = roles[static_cast<std::size_t>((i + d + 3) % 3)];
        break;
    }
    case 2: case 3: case 5: case 6: s[at] = s[at] == LcdTickMark ? LcdCrossMark : LcdTickMark; break;
    case 4:
        // The digit runs from 0 to 3 and wraps: 3 goes up to 0 and 0 goes down to 3. A larger
        // digit is first reduced modulo 4, so 7 is treated as 3.
        if (hasOptionDigit(t_.ModelCode())) s[at] = static_cast<std::uint8_t>('0' + (digitOr0(s[at]) % 4 + d + 4) % 4);
        break;
    default: break;
    }
    show();
}

// Shared by the RUN, CLEAR and INITIAL screens; a state other than the last two uses the RUN
// prompt. The choice stops at rows 2 and 3 without wrapping. Copying the stored screen back
// removes what the pointer left on the old row.
void PanelKeys::ChoiceStep(bool up)
{
    int* row = &p_.RunChoiceRow;
    const LcdScreenBuffer* screen = &p_.PanelWorkScreen;
    if (p_.PanelMenuState == ClearProg) {
        row = &p_.ClearChoiceRow;
        screen = &p_.PanelClearProgScreen;
    } else if (p_.PanelMenuState == Initial) {
        row = &p_.InitialChoiceRow;
        screen = &p_.InitialScreenText;
    }
    *row = std::clamp(*row + (up ? -1 : 1), 2, 3);
    p_.LcdScreen = *screen;
}

} // namespace selvan

// The screens of the menu level and the home pages, and the calendar of the clock
// screen.
#include "diagram/model/BlockClasses.h"
#include "diagram/model/Calendar.h"
#include "diagram/model/GlyphFont.h"
#include "diagram/panel/PanelMachine.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstdio>

namespace dorvik {

namespace {

// Days of a common year before each month, with the full 365 at the end, so that entry m less
// entry m - 1 is the length of month m: for April, 120 - 90 = 30.
constexpr std::array<int, 13> MonthStart{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};


} // namespace

// ---- calendar ----

int LeapYearsBefore(int y)
{
    // For a positive year the count runs over the years 0 to y - 1, the leading 1 standing for
    // year 0. For y = 5, b is 4 and the sum is 1 + 0 + 1 - 0 = 2, the years 0 and 4.
    const int b = y > 0 ? y - 1 : -y;
    return (y > 0 ? 1 : 0) + b / 400 + b / 4 - b / 100;
}

int ClampDayToMonth(int y, int m, int d)
{
    // This check must stay ahead of the table lookup, which would read outside MonthStart for such
    // a month.
    if (m < 1 || m > 12) return d;
    if (m == 2) {
        // Day 31 carried into February becomes 28 in a common year and 29 in a leap year.
        if (!IsLeapYear(y)) return d > 28 ? 28 : d;
        return d >= 30 ? 29 : d;
    }
    const int length = MonthStart[static_cast<std::size_t>(m)] - MonthStart[static_cast<std::size_t>(m - 1)];
    return d > length ? 30 : d;
}

int LimitDayOfMonth(int y, int m, int d)
{
    // Taking each fourth year as a leap year agrees with the calendar from 1901 to 2099. Only the
    // upper end is limited; a day of 0 or less passes through.
    if (m == 2) return std::min(d, y % 4 == 0 ? 29 : 28);
    if (m == 4 || m == 6 || m == 9 || m == 11) return std::min(d, 30);
    return d > 31 ? 30 : d;
}

// ---- menu words ----

void PanelMenuScreens::WriteProgramItemText() { PutWord(1, WordsFor(Language()).program, 11); }
void PanelMenuScreens::WriteParamItemText(int line) { PutWord(line * 12 + 1, WordsFor(Language()).param, 11); }
void PanelMenuScreens::WriteClearItemText(int line, int column)
{
    // The width shrinks as the column grows, so that the word ends with its line: 11 cells from
    // column 1, all 12 from column 0.
    PutWord(line * 12 + column, WordsFor(Language()).clear, 12 - column);
}
void PanelMenuScreens::WriteWriteItemText(int line) { PutWord(line * 12 + 1, WordsFor(Language()).write, 11); }
void PanelMenuScreens::WriteReadItemText(int line) { PutWord(line * 12 + 1, WordsFor(Language()).read, 11); }
void PanelMenuScreens::WriteSetItemText(int line) { PutWord(line * 12 + 1, WordsFor(Language()).set, 11); }
void PanelMenuScreens::WriteClockItemText(int line) { PutWord(line * 12 + 1, WordsFor(Language()).clock, 11); }
void PanelMenuScreens::WriteAnalogItemText(int line) { PutWord(line * 12 + 1, WordsFor(Language()).analog, 11); }
void PanelMenuScreens::WritePasswordItemText(int line, int column)
{
    // The width stays 11 even from column 0, which keeps cell 11 free for the mark of the password
    // screen.
    PutWord(line * 12 + column, WordsFor(Language()).password, 11);
}
void PanelMenuScreens::WriteLanguageItemText(int line) { PutWord(line * 12 + 1, WordsFor(Language()).language, 11); }
void PanelMenuScreens::WriteInitialItemText(int line) { PutWord(line * 12 + 1, WordsFor(Language()).initial, 11); }
void PanelMenuScreens::WriteYesWord(int line) { PutWord(line * 12 + 1, WordsFor(Language()).yes, 11); }
void PanelMenuScreens::WriteNoWord(int line) { PutWord(line * 12 + 1, WordsFor(Language()).no, 11); }
// Ten cells, not eleven, so that column 11 stays free for the mark that ShowYesNoScreen sets on
// the chosen line.
void PanelMenuScreens::WriteLadderChoiceText(int line) { PutWord(line * 12 + 1, WordsFor(Language()).ladder, 10); }
void PanelMenuScreens::WriteBlockChoiceText(int line) { PutWord(line * 12 + 1, WordsFor(Language()).program, 10); }

// ---- main menu ----

void PanelMenuScreens::ShowMainMenu()
{
    // The menu of a stopped relay has twelve lines and that of a running one eight, so the whole
    // buffer is cleared or old lines would stay below the shorter menu.
    Blank(0, LcdCells - 1);
    const auto& w = WordsFor(Language());
    WriteProgramItemText();
    WriteParamItemText(1);
    // The run and stop words: three and four cells, two pairs in Chinese.
    if (Running()) {
        PutWord(25, w.stop, 4);
        WriteWriteItemText(3);
        WriteClockItemText(4);
        WritePasswordItemText(5, 1);
        WriteLanguageItemText(6);
        WriteLanguageItemText(7);
    } else {
        PutWord(25, w.run, Language() == ChineseLanguage ? 4 : 3);
        // Clear, read, settings, analog and initial are offered only while the relay is stopped.
        // The line numbers here are also the ones screens pass to BackToMainMenu, 6 for the
        // settings and 8 for the analog screen, so moving a line means changing those calls too.
        WriteClearItemText(3, 1);
        WriteWriteItemText(4);
        WriteReadItemText(5);
        WriteSetItemText(6);
        WriteClockItemText(7);
        WriteAnalogItemText(8);
        WritePasswordItemText(9, 1);
        WriteLanguageItemText(10);
        WriteInitialItemText(11);
    }
}

void PanelMenuScreens::OpenMainMenu()
{
    s_.m_lcd[LcdLevel] = LevelMenu;
    s_.m_lcd[LcdSubmenu] = 0;
    s_.m_nLcdCursor = 0;
    s_.m_nMenuTopLine = 0;
    s_.m_nPanelPwState = PwBrowsing;
    // The words begin in column 1 and leave column 0 to the cursor, so its glyph is set directly
    // instead of being read from the buffer.
    s_.m_nGlyphUnderCursor = Glyph::MenuCursor;
    ShowMainMenu();
}

void PanelMenuScreens::BackToMainMenu(int line)
{
    s_.m_lcd[LcdSubmenu] = 0;
    s_.m_nLcdCursor = 12 * line;
    ShowMainMenu();
    s_.m_nGlyphUnderCursor = Glyph::MenuCursor;
}

// ---- home pages ----

void PanelMenuScreens::ShowHomeScreen()
{
    Blank(0, 119);
    s_.m_lcd[LcdLevel] = LevelHome;
    s_.m_nLcdCursor = 0;
    // An active text display takes the place of the home pages, so none of them is drawn below.
    if (s_.m_nActiveDisplays >= 1) {
        displays_.BuildTextDisplayScreen(1);
        return;
    }
    const bool live = Live();
    const auto state = [&](int cell, bool on) {
        // Without a simulation or a monitored relay there are no states to show, and the cells
        // stay blank.
        if (live) Put(cell, on ? Glyph::FullBlock : Glyph::Blank);
    };
    const auto digitsRow = [&](int first) {
        for (int i = 0; i < 12; ++i) Put(first + i, LcdGlyphFromChar(HexDigitChar(i + 1)));
    };
    const auto markerStates = [&](int type) {
        if (!live) return;
        for (const CItemBase& b : d_.m_blockList) {
            if (b.m_nType != type || b.m_strLabel.empty()) continue;
            // The last character of the label is the marker's number as one hex digit. Numbers 1
            // to 12 land in cells 12..23 below the digit row, and 13 to 15 in cells 36..38 below
            // the letters DEF: for D, 23 + 13 = 36, right under cell 24.
            const int n = HexDigitValue(b.m_strLabel.back());
            if (n < 1 || n > 15) continue;
            state(n <= 12 ? 11 + n : 23 + n, ValueOf(b) != 0);
        }
    };
    const auto analogLine = [&](int cell, int channel) {
        char text[16];
        // The upper limit keeps the text at four characters, which is what the loop below copies.
        const double v = std::clamp(static_cast<double>(d_.m_fAnalog[static_cast<std::size_t>(channel - 1)]), 0.0, 9.99);
        // The value is cut to two decimals, not rounded. The small addition makes up for float
        // storage: 2.3 may be held as 2.2999999 and would otherwise show as 2.29.
        std::snprintf(text, sizeof text, "%.2f", std::floor((v + 0.001) * 100.0) / 100.0);
        Put(cell, LcdGlyphFromChar('A'));
        Put(cell + 1, DigitGlyph(channel));
        Put(cell + 2, Glyph::Equals);
        for (int i = 0; i < 4; ++i) Put(cell + 3 + i, LcdGlyphFromChar(text[i]));
        Put(cell + 7, LcdGlyphFromChar('V'));
    };
    const auto& w = WordsFor(Language());
    // While monitoring, the relay's own clock is shown; in other modes it is the host's local
    // time.
    const PanelClock clock = host_.IsMonitoring() ? host_.DeviceClock() : host_.LocalTime();
    switch (s_.m_lcd[LcdHomePage]) {
    case 0:
        for (int n = 1; n <= 12; ++n) state(n - 1, host_.IoState('I', n));
        digitsRow(12);
        for (int n = 1; n <= 8; ++n) state(23 + n, host_.IoState('Q', n));
        // The Chinese run word takes two pairs, cells 36..39, as the stop word does.
        if (live) PutWord(36, w.run, Language() == ChineseLanguage ? 4 : 3);
        else PutWord(36, w.stop, 4);
        WriteWeekdayLetters(clock.weekday, 41, 42);
        PutTwoDigits(43, clock.hour);
        Put(45, Glyph::Colon);
        PutTwoDigits(46, clock.minute);
        // This page leaves the cursor on the colon between hours and minutes; the other pages
        // leave it on cell 0.
        s_.m_nLcdCursor = 45;
        break;
    case 1:
        for (int n = 1; n <= 12; ++n) state(n - 1, host_.IoState('X', n));
        digitsRow(12);
        for (int n = 1; n <= 12; ++n) state(23 + n, host_.IoState('Y', n));
        // One point for each expansion unit. The limit of 3 keeps them in cells 36..38, clear of
        // the date that starts at cell 40.
        for (int u = 0; u < std::clamp(d_.m_settings.m_nExpUnits, 0, 3); ++u) Put(36 + u, Glyph::Point);
        PutTwoDigits(40, clock.year);
        Put(42, Glyph::Point);
        PutTwoDigits(43, clock.month);
        Put(45, Glyph::Point);
        PutTwoDigits(46, clock.day);
        break;
    case 2:
    case 3: {
        const char letter = s_.m_lcd[LcdHomePage] == 2 ? 'M' : 'N';
        digitsRow(0);
        markerStates(letter == 'M' ? 8 : 9);
        PutText(24, "DEF");
        Put(35, LcdGlyphFromChar(letter));
        break;
    }
    case 4:
        analogLine(0, 1);
        analogLine(12, 2);
        // Channels 3 and 4 appear only for a model whose code has this bit set; otherwise the
        // lower two lines stay blank.
        if (host_.ModelCode() & 0x10) {
            analogLine(24, 3);
            analogLine(36, 4);
        }
        break;
    case 5:
        for (int k = 0; k < 4; ++k) analogLine(12 * k, 5 + k);
        break;
    default:
        break;
    }
}

// ---- clock screen ----

void PanelMenuScreens::ShowClockScreen()
{
    Blank(0, LcdCells - 1);
    const auto& w = WordsFor(Language());
    // The title stands in cells 0..2 and 4..6; in Chinese one character a side, each
    // pair next to the gap.
    if (Language() == ChineseLanguage) {
        // A Chinese character takes three bytes in UTF-8, so each substr picks one whole character
        // and the word must hold two.
        PutWord(1, w.clock.substr(0, 3), 2);
        PutWord(4, w.clock.substr(3, 3), 2);
    } else {
        const auto title = w.clock.substr(0, 6);
        PutText(0, title.substr(0, 3));
        if (title.size() > 3) PutText(4, title.substr(3));
    }
    Put(8, LcdGlyphFromChar('V'));
    const std::string version = host_.DeviceText();
    // Characters 0 and 2 of the device text are shown around a fixed point, so "1.4" gives V1.4. A
    // shorter text or no connection shows placeholders.
    if (host_.IsConnected() && version.size() >= 3) {
        Put(9, LcdGlyphFromChar(version[0]));
        Put(10, Glyph::Point);
        Put(11, LcdGlyphFromChar(version[2]));
    } else {
        Put(9, Glyph::Placeholder);
        Put(10, Glyph::Point);
        Put(11, Glyph::Placeholder);
    }
    PanelClock c;
    if (host_.IsMonitoring()) {
        // The edit values are shown only while monitoring. The two year digits are kept in the
        // edit cells numbered like their LCD cells, 13 and 14: 2 and 5 give 25.
        if (s_.m_nPanelPwState == PwEditing) {
            c.year = s_.m_editCells[13] * 10 + s_.m_editCells[14];
            c.month = s_.m_nEditMonth;
            c.day = s_.m_nEditDay;
            c.weekday = s_.m_nEditWeekday;
            c.hour = s_.m_nEditHour;
            c.minute = s_.m_nEditMinute;
        } else {
            c = host_.DeviceClock();
        }
    } else {
        c = host_.LocalTime();
    }
    PutTwoDigits(13, c.year);
    Put(15, Glyph::Point);
    PutTwoDigits(16, c.month);
    Put(18, Glyph::Point);
    PutTwoDigits(19, c.day);
    WriteWeekdayLetters(c.weekday, 25, 26);
    PutTwoDigits(28, c.hour);
    Put(30, Glyph::Colon);
    PutTwoDigits(31, c.minute);
}

void PanelMenuScreens::StepClockField(bool up)
{
    const int cell = s_.m_nLcdCursor;
    // Steps by one and goes round at the ends. Callers clamp first, so a stray value enters the
    // range before it is stepped.
    const auto wrap = [up](int v, int lo, int hi) {
        if (up) return v >= hi ? lo : v + 1;
        return v <= lo ? hi : v - 1;
    };
    int year = s_.m_editCells[13] * 10 + s_.m_editCells[14];
    switch (cell) {
    case 13:
    case 14: {
        auto& digit = s_.m_editCells[static_cast<std::size_t>(cell)];
        digit = wrap(std::clamp(digit, 0, 9), 0, 9);
        break;
    }
    case 17: s_.m_nEditMonth = wrap(std::clamp(s_.m_nEditMonth, 1, 12), 1, 12); break;
    case 20: {
        const int m = s_.m_nEditMonth;
        // The ring ends at the length of the month being edited: in April, up from 30 gives 1.
        const int last = m == 2 ? (year % 4 == 0 ? 29 : 28) : (m == 4 || m == 6 || m == 9 || m == 11) ? 30 : 31;
        s_.m_nEditDay = wrap(std::clamp(s_.m_nEditDay, 1, last), 1, last);
        break;
    }
    case 26: s_.m_nEditWeekday = wrap(std::clamp(s_.m_nEditWeekday, 0, 6), 0, 6); break;
    case 29: s_.m_nEditHour = wrap(std::clamp(s_.m_nEditHour, 0, 23), 0, 23); break;
    case 32: s_.m_nEditMinute = wrap(std::clamp(s_.m_nEditMinute, 0, 59), 0, 59); break;
    default: break;
    }
    // The year is put together again because the step may have changed one of its digits.
    year = s_.m_editCells[13] * 10 + s_.m_editCells[14];
    // A change of month or year can leave a day that does not exist: from 31 March, up to April
    // gives 30. This has to come before the weekday is worked out from the date.
    s_.m_nEditDay = ClampDayToMonth(year, s_.m_nEditMonth, s_.m_nEditDay);
    s_.m_nEditWeekday = WeekdayOfDate(year, s_.m_nEditMonth, s_.m_nEditDay);
}

// ---- password, language and question screens ----

void PanelMenuScreens::ShowPasswordScreen()
{
    Blank(0, LcdCells - 1);
    WritePasswordItemText(0, 0);
    // A password of 0 counts as none and gets no mark.
    Put(11, Password() > 0 ? Glyph::Mark : Glyph::Placeholder);
    for (int i = 0; i < 4; ++i) {
        int g;
        // The digits are visible only while they are edited, from edit cells 4..7. Otherwise four
        // stars stand for a set password and four zeros for none.
        if (s_.m_nPanelPwState == PwEditing) g = DigitGlyph(std::clamp(s_.m_editCells[static_cast<std::size_t>(4 + i)], 0, 9));
        else g = Password() > 0 ? Glyph::Star : DigitGlyph(0);
        Put(28 + i, g);
    }
}

void PanelMenuScreens::ShowLanguageScreen()
{
    Blank(0, LcdCells - 1);
    // Each language by its own name, in its own letters.
    for (int k = 1; k <= 7; ++k)
        PutWordIn(k == ChineseLanguage, (k - 1) * 12 + 1, WordsFor(k).ownName, 10);
    // A language outside 1..7 has no line and gets no mark.
    if (Language() >= 1 && Language() <= 7) Put((Language() - 1) * 12 + 11, Glyph::Mark);
}

void PanelMenuScreens::ShowRunStopScreen()
{
    Blank(0, LcdCells - 1);
    const auto& w = WordsFor(Language());
    // The second word follows after one blank cell in what is left of the line: a first word of 4
    // cells leaves cells 5..11, which is 11 - 4 = 7.
    const int used = PutWord(0, Running() ? w.stop : w.run, 11);
    PutWord(used + 1, w.progWord, 11 - used);
    WriteYesWord(2);
    WriteNoWord(3);
    // Drawn last, because the blanking above has cleared the cursor's cell too.
    Put(Cursor(), s_.m_lcd[LcdBlink] == 1 ? Glyph::FullBlock : Glyph::MenuCursor);
}

void PanelMenuScreens::ShowClearScreen()
{
    Blank(0, LcdCells - 1);
    WriteClearItemText(0, 0);
    WriteYesWord(2);
    WriteNoWord(3);
}

void PanelMenuScreens::ShowYesNoScreen()
{
    Blank(0, 47);
    WriteInitialItemText(0);
    WriteLadderChoiceText(2);
    WriteBlockChoiceText(3);
    // The cursor starts on the line of the present choice, and the mark stands in the last cell of
    // that line.
    if (s_.m_bInitialLadder == 1) {
        s_.m_nLcdCursor = 24;
        Put(35, Glyph::Mark);
    } else {
        s_.m_nLcdCursor = 36;
        Put(47, Glyph::Mark);
    }
    s_.m_nGlyphUnderCursor = Glyph::MenuCursor;
}

void PanelMenuScreens::StartParameterPages()
{
    // The list holds positions in the diagram's block list, not pointers, so it is valid only
    // until blocks are added, removed or reordered.
    s_.m_paramList.clear();
    for (std::size_t i = 0; i < d_.m_blockList.Count(); ++i) {
        const int t = d_.m_blockList.At(static_cast<std::ptrdiff_t>(i))->m_nType;
        if (InFamily(t, family::SettingsBlock)) s_.m_paramList.push_back(i);
    }
    const auto number = [&](std::size_t i) {
        const auto& label = d_.m_blockList.At(static_cast<std::ptrdiff_t>(i))->m_strLabel;
        // The number follows the first character of the label, so "T10" gives 10. An empty or
        // one-character label counts as 0.
        return label.size() > 1 ? std::atoi(label.c_str() + 1) : 0;
    };
    // The stable sort keeps blocks with equal numbers, such as T01 and C01, in diagram order.
    std::stable_sort(s_.m_paramList.begin(), s_.m_paramList.end(),
                     [&](std::size_t a, std::size_t b) { return number(a) < number(b); });
    s_.m_lcd[LcdLevel] = LevelMenu;
    s_.m_lcd[LcdSubmenu] = 2;
    s_.m_bParamFromBlockPage = 0;
    s_.m_nParamListPos = 0;
    // -1 stands for a diagram without such blocks and is passed on to the parameter page as it is.
    s_.m_nPanelBlock = s_.m_paramList.empty() ? -1 : static_cast<int>(s_.m_paramList.front());
    params_.ShowBlockParamPage(s_.m_nPanelBlock, -1, -1);
    s_.m_nLcdCursor = 0;
    // Read only after the page is drawn, so that it is the new page's glyph.
    s_.m_nGlyphUnderCursor = s_.m_lcd[0];
}

} // namespace dorvik

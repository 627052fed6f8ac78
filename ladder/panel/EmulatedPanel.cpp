/*
 * Composes the panel's screens as character cells, four rows of twelve, in the buffers of
 * PanelState. A routine usually builds its own buffer first and copies it to LcdScreen when the
 * current menu state shows that screen. LoadDeviceLanguageTexts ties them together: it refills the
 * language-dependent buffers in an order that matters, because later titles are cut out of earlier
 * ones, and then refreshes the LCD. Text displays are passed on to free functions, which get the
 * run-time values gathered by TextScreenLiveValuesOf.
 */
#include "ladder/panel/EmulatedPanel.h"

#include "ladder/panel/PanelTexts.h"
#include "ladder/program/BlockRecords.h"
#include "ladder/program/TextScreenRender.h"

#include <algorithm>
#include <cstdio>

namespace selvan {

namespace {

template <std::size_t N>
void CopyRow(const std::array<std::uint8_t, N>& from, int fromRow, LcdScreenBuffer& to, int toRow)
{
    std::copy_n(from.begin() + fromRow * LcdColumns, LcdColumns, to.begin() + toRow * LcdColumns);
}

// Both first and last are copied, and the cells keep their columns in the target row.
void CopyRowCells(const LcdRow& row, int first, int last, LcdScreenBuffer& to, int toRow)
{
    std::copy(row.begin() + first, row.begin() + last + 1, to.begin() + toRow * LcdColumns + first);
}

// Both ends are included, and a cell keeps its index, so to must point at cell 0 of the target
// screen and not at the first cell copied.
template <std::size_t N>
void CopyRange(const std::array<std::uint8_t, N>& from, int first, int last, std::uint8_t* to)
{
    std::copy(from.begin() + first, from.begin() + last + 1, to + first);
}

// The state row must hold at least 16 bytes; what lies beyond is left out.
std::array<std::uint8_t, 16> First16(const std::array<std::uint8_t, StateRowBytes>& row)
{
    std::array<std::uint8_t, 16> out{};
    std::copy_n(row.begin(), out.size(), out.begin());
    return out;
}

} // namespace

TextScreenLiveValues TextScreenLiveValuesOf(const RunTimeTables& run)
{
    TextScreenLiveValues v;
    v.TimerCurrent = run.Blocks.TimerCurrent;
    v.TimerPreset = run.Blocks.TimerPreset;
    v.CounterCurrent = run.Blocks.CounterCurrent;
    // The enumerator's value is the row index in ElementStates, so the order of StateRow and that
    // of the table must agree.
    const auto row = [&](StateRow r) { return First16(run.ElementStates[static_cast<std::size_t>(r)]); };
    v.InputState = row(StateRow::I);
    v.MarkerState = row(StateRow::M);
    v.ExpansionInputState = row(StateRow::X);
    v.CounterState = row(StateRow::C);
    v.PanelMarkerEdit = row(StateRow::PanelMarkerEdit);
    const SimClock& c = run.Clock;
    v.Clock = TextScreenClock{c.Weekday, c.Hour, c.MinuteTens, c.MinuteUnits, c.Day, c.Month, c.Year};
    return v;
}

bool PanelProgramRunning(const ModeFlags& m) { return m.SimulationMode ? m.RunState : m.DeviceRunning; }

void EmulatedPanel::ShowPanelHomeScreen()
{
    p_.LcdScreen.fill(LcdBlank);
    auto& s = p_.LcdScreen;
    const int page = p_.PanelHomePage;
    const auto put = [&](int at, std::string_view text) { PutLcdText(s, at, text); };
    if (page == 0) {
        s = p_.HomeScreenTemplate;
        // Cell 12 is the start of row 1, so this replaces that row of the template.
        put(12, "123456789ABC");
    } else if (page == 1) {
        put(12, "123456789ABC");
        put(40, "00.00.00");
    } else if (page >= 2 && page <= 6) {
        put(0, "123456789ABC");
        put(24, "DEF");
        // Cell 35 is the last one of row 2. Page 4, for example, takes "MTCRG"[2], the letter C.
        s[35] = static_cast<std::uint8_t>("MTCRG"[page - 2]);
    } else if (page == 7 || page == 8) {
        for (int r = 0; r < LcdRows; ++r) {
            // Page 7 shows channels 1 to 4 and page 8 channels 5 to 8, one a row: row 2 of page 8
            // is channel 7.
            const int channel = (page == 7 ? 1 : 5) + r;
            // Without the lower bound a negative input would give negative remainders below and
            // characters before '0'. A value of 437 on channel 1 is shown as "A1=4.37V".
            const int value = std::clamp(SimulatedAnalogInput(t_, channel), 0, 9999);
            char text[24];
            std::snprintf(text, sizeof text, "A%d=%c.%c%cV", channel, '0' + value / 100 % 10, '0' + value / 10 % 10,
                          '0' + value % 10);
            put(r * LcdColumns, text);
        }
    }
}

void EmulatedPanel::ShowInitialScreen()
{
    const int lang = t_.DeviceLanguage;
    auto& s = p_.InitialScreenText;
    s.fill(LcdBlank);
    CopyRowCells(InitialTitleRow(lang), 0, 11, s, 0);
    CopyRowCells(InitialFirstChoiceRow(lang), 0, 11, s, 2);
    CopyRowCells(InitialSecondChoiceRow(lang), 0, 11, s, 3);
    // The tick goes into the last column of row 2 or 3 (cell 35 or 47). It has to follow the row
    // copies, which cover that column.
    s[static_cast<std::size_t>((p_.InitialSetting == 0 ? 2 : 3) * LcdColumns + 11)] = LcdTickMark;
    if (p_.PanelMenuState == PanelStates::Initial) p_.LcdScreen = s;
}

void EmulatedPanel::SetPanelRunStopWord()
{
    // The word goes into row 2 of the menu buffer from column 1. Refilling that buffer wipes it,
    // so the call must be repeated after each refill.
    const auto word = RunStopWord(t_.DeviceLanguage, PanelProgramRunning(t_.Mode));
    std::copy(word.begin(), word.end(), p_.PanelMenuBuffer.begin() + 2 * LcdColumns + 1);
}

void EmulatedPanel::ShowPasswordWord()
{
    const LcdRow word = PasswordWordRow(t_.DeviceLanguage);
    // Ten cells are replaced; the last two of the row and the rows below keep what they hold.
    std::copy_n(word.begin(), 10, p_.PanelPasswordScreen.begin());
    if (p_.PanelMenuState == PanelStates::Password || p_.PanelMenuState == PanelStates::ProtectionNotice)
        std::copy_n(word.begin(), 10, p_.LcdScreen.begin());
}

void EmulatedPanel::LoadDeviceLanguageTexts()
{
    ShowPasswordWord();
    if (t_.DeviceLanguage < 0 || t_.DeviceLanguage >= PanelLanguageCount) t_.DeviceLanguage = 0;
    const int lang = t_.DeviceLanguage;
    p_.PanelMenuBuffer = PanelMenuTexts(lang);
    SetPanelRunStopWord();
    ShowInitialScreen();

    // The CLEAR PROG. title: item 3 without its leading blank and the blank of item 4.
    std::copy_n(p_.PanelMenuBuffer.begin() + 37, LcdColumns, p_.PanelClearProgScreen.begin());

    const LcdRow gain = AnalogGainLabel(lang);
    const LcdRow offset = AnalogOffsetLabel(lang);
    // The copies start at column 3 on the gain rows and so leave the channel number in column 1
    // alone.
    for (int r : {0, 2}) CopyRowCells(gain, 3, 8, p_.PanelAnalogSetScreen, r);
    for (int r : {1, 3}) CopyRowCells(offset, 0, 8, p_.PanelAnalogSetScreen, r);
    CopyRowCells(DeleteLinePromptRow(lang), 0, 11, p_.PanelDeleteLinePrompt, 2);

    p_.PanelSettingsScreen = PanelSettingsTexts(lang);
    const LcdScreenBuffer yesNo = PanelYesNoTexts(lang);
    for (int r : {2, 3}) {
        CopyRow(yesNo, r, p_.PanelYesNoScreen, r);
        CopyRow(yesNo, r, p_.PanelClearProgScreen, r);
    }

    // The clear-block title: the clear word of the CLEAR PROG. title and the block word
    // of the FUN.BLOCK item.
    std::uint8_t* title = p_.PanelClearBlockScreen.data() + 2 * LcdColumns;
    // The title is cut from these two buffers, so both must already hold the new language's texts.
    const auto& clear = p_.PanelClearProgScreen;
    const auto& menu = p_.PanelMenuBuffer;
    // In language 5 the clear word takes seven cells, and the five of "BLOCO" fill the row to its
    // twelfth.
    if (lang == 5) {
        std::copy_n(clear.begin(), 7, title);
        PutLcdText(std::span(title, LcdColumns), 7, "BLOCO");
    } else {
        std::copy_n(clear.begin(), 6, title);
        std::copy_n(menu.begin() + 17, 6, title + 6);
        // Language 6 has a shorter clear word: six cells of menu row 1, from its column 1,
        // overwrite the title from cell 4 on.
        if (lang == 6) std::copy_n(menu.begin() + 13, 6, title + 4);
    }

    switch (p_.PanelMenuState) {
    case PanelStates::RunPrompt: p_.LcdScreen = p_.PanelYesNoScreen; break;
    case PanelStates::ClearProg: p_.LcdScreen = p_.PanelClearProgScreen; break;
    // Only the labels are renewed, so the channel numbers and the values in columns 9 to 11 stay
    // on the LCD.
    case PanelStates::AnalogSet: {
        const auto& a = p_.PanelAnalogSetScreen;
        std::uint8_t* lcd = p_.LcdScreen.data();
        CopyRange(a, 3, 8, lcd);
        CopyRange(a, 12, 20, lcd);
        CopyRange(a, 27, 32, lcd);
        CopyRange(a, 36, 44, lcd);
        break;
    }
    default: break;
    }
}

void EmulatedPanel::ShowAnalogSetValues()
{
    auto& w = p_.PanelWorkScreen;
    for (int r : {0, 2}) {
        const int channel = w[static_cast<std::size_t>(r * LcdColumns + 1)] - '0';
        // A cell that holds no valid channel digit leaves its two rows as they are.
        if (channel < 1 || channel > blockKindRecordCount(BlockKind::A)) continue;
        const ScalingView a{t_.block(BlockKind::A, channel)};
        const auto digit = [](int nibble) { return static_cast<std::uint8_t>('0' + nibble); };
        std::uint8_t* gainRow = w.data() + r * LcdColumns;
        std::uint8_t* offsetRow = gainRow + LcdColumns;
        // The gain is kept as a hundreds digit and a byte with one decimal digit in each half: 125
        // is 1 and 0x25.
        gainRow[9] = digit(a.gainHundreds());
        gainRow[10] = digit(a.gainTensUnits() >> 4);
        gainRow[11] = digit(a.gainTensUnits() & 0x0F);
        offsetRow[9] = a.offsetSign() == 0 ? '+' : '-';
        offsetRow[10] = digit(a.offsetTensUnits() >> 4);
        offsetRow[11] = digit(a.offsetTensUnits() & 0x0F);
    }
    // Columns 9 to 11 alone go to the LCD; the labels beside them are not redrawn.
    for (int r = 0; r < LcdRows; ++r)
        std::copy_n(w.begin() + r * LcdColumns + 9, 3, p_.LcdScreen.begin() + r * LcdColumns + 9);
    p_.AnalogSetRefreshPending = false;
}

// The namespace is needed: the plain name would find this member function instead of the free one.
void EmulatedPanel::RenderTextScreen(int n) { selvan::RenderTextScreen(t_, n, p_.RenderedTextScreen); }

void EmulatedPanel::FillTextScreenLiveValues(int n)
{
    const TextScreenPanelView view{p_.PanelEditActive, p_.PanelFieldCursor.Row, p_.PanelFieldCursor.Column,
                                   p_.PanelBlinkPhase};
    selvan::FillTextScreenLiveValues(t_, n, p_.PanelWorkScreen, TextScreenLiveValuesOf(run_), view, digits_);
}

void EmulatedPanel::ShowHomeScreen()
{
    // Day 1 is Monday, counted from Sunday as 0. When the language gives no cells for it, the
    // template keeps what it has at row 3, column 5.
    if (const auto monday = HomeWeekdayCells(t_.DeviceLanguage, 1))
        std::copy(monday->begin(), monday->end(), p_.HomeScreenTemplate.begin() + 41);
    p_.LcdScreen = p_.HomeScreenTemplate;
}

} // namespace selvan

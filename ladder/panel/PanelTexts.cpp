/*
 * Holds the fixed words of the panel in seven languages and turns them into display cells. The
 * tables are indexed by a language number that PanelLanguage first brings into range, with English
 * as the fallback. PutLcdText does the conversion for all of them, expanding the bracketed codes,
 * and the row and screen builders start from blanks so that short texts leave no stray cells. Most
 * functions return a finished row or block of rows for a given language, while WritePanelTemplates
 * fills the panel state with the English screens.
 */
#include "ladder/panel/PanelTexts.h"

#include "ladder/program/TextScreenRender.h"

#include <algorithm>
#include <charconv>

namespace selvan {

namespace {

using Texts6 = std::array<std::string_view, 6>;   // English .. Portuguese

// ---- main menu ----------------------------------------------------------------------
constexpr std::array<Texts6, PanelMenuItemCount> MenuWords = {{
    {"LADDER", "{144}CHELLE", "ESCALA", "LADDER", "LEITER", "LADDER"},
    {"FUN.BLOCK", "FUN.BLOC", "FUN.BLOQUE", "FUN.BLOCCO", "FUN.BLOCK", "BLOCO FUN."},
    {"RUN", "RUN", "RUN", "RUN", "RUN", "RUN"},
    {"CLEAR PROG.", "EFFAC.PROG.", "BORR. PROG.", "CANC. PROG.", "L{150}ESC.PROG.", "LIMPAR PROG"},
    {"WRITE", "{144}CRIRE", "ESCRIBIR", "SCRIVERE", "SCHREIBEN", "ESCREVER"},
    {"READ", "LIRE", "LEER", "LEGGERE", "LESEN", "LER"},
    {"SET", "ENSEMBLE", "FIJE", "SET", "SATZ", "CONFIG."},
    {"RTC SET", "RTC ENS.", "RTC FIJE", "RTC SET", "RTC SAT.", "CONFIG. RTC"},
    {"ANALOG SET", "ANALOG ENS.", "AN{245}LOG FIJE", "ANALOG SET", "ANALOG SAT.", "CONF.AN{245}LOG"},
    {"PASSWORD", "MOT PASSE", "CONTRASE{145}A", "PASSWORD", "KENNWORT", "SENHA"},
    {"LANGUAGE", "LANGUE", "IOIOMA", "LINGUA", "SPRACHE", "IDIOMA"},
    {"INITIAL", "INITIALE", "INICIAL", "INIZIALE", "INITIALE", "EDICAO"},
}};

// The seventh language has its own table, since Texts6 holds six. Each bracketed glyph takes two
// cells, so a word of five glyphs written from column 1 ends in column 10.
constexpr std::array<std::string_view, PanelMenuItemCount> ChineseMenuWords = {
    "[60][110][109]", "[63][64][65]", "[66][102]", "[70][71][61][111]",
    "[72][73][74][75][76]", "[77][78][74][75][76]", "[79][80][81][82]", "[83][120][81][82]",
    "[113][114][115][81][82]", "[87][88][81][82]", "[121][128][89][90]", "[61][111][89][81][82]",
};

// ---- yes / no, SET screen, language names ---------------------------------------------
constexpr std::array<std::string_view, PanelLanguageCount> YesWords = {"YES", "OUI", "SI", "SI", "JA", "SIM", "[57]"};
constexpr std::array<std::string_view, PanelLanguageCount> NoWords = {"NO", "NON", "NO", "NO", "NEIN", "N{244}O", "[58]"};

// Indexed by language, then by row. Each text fills the 12 cells exactly, with its value at the
// right edge, so a new translation has to keep that width: "ID[81][82]    00" is 2 + 4 + 4 + 2
// cells.
constexpr std::array<std::array<std::string_view, 7>, PanelLanguageCount> SettingsRows = {{
    {"ID SET    00", "REMOTE I/O N", "BACK LIGHT {241}", "M KEEP     {241}", "I/O NUMBER:0",
     "I/O ALARM: {241}", "C KEEP     {241}"},
    {"ID ENS.   00", "REMOTE I/O N", "CONTRE-jour{241}", "M MAINTENEZ{241}", "I/O NUMBER:0",
     "I/O ALARM: {241}", "C MAINTENEZ{241}"},
    {"ID FIJE   00", "ALEJADO IO N", "CONTRALUZ  {241}", "M CONSERVE {241}", "I/O NUMBER:0",
     "I/O ALARM: {241}", "C CONSERVE {241}"},
    {"ID SET    00", "REMOTE I/O N", "LAMPADINA  {241}", "M RITENTIVA{241}", "I/O NUMBER:0",
     "I/O ALARM: {241}", "C RITENTIVA{241}"},
    {"ID SAT.   00", "REMOTE I/O N", "LICHT      {241}", "M UNTERHALT{241}", "I/O NUMBER:0",
     "I/O ALARM: {241}", "C UNTERHALT{241}"},
    {"CONFIG.ID 00", "E/S REMOTA N", "BACKLIGHT  {241}", "M RETENTIVO{241}", "I/O NUMBER:0",
     "ALARME I/O:{241}", "C RETENTIVO{241}"},
    {"ID[81][82]    00", "[91][92] I/O   N", "[93][94]       {241}", "M [95][96]:    {241}",
     "I/O[113][65]:   0", "I/O[119][118]:   {241}", "C [95][96]:    {241}"},
}};

// Each language is named in its own words, so the list is the same whichever one is set. The
// position is the language number.
constexpr std::array<std::string_view, PanelLanguageCount> LanguageNames = {
    "ENGLISH", "FRAN{236}AIS", "ESPA{145}OL", "ITALIANO", "DEUTSCH", "PORTUGUES", "[116][56][53][54]",
};

// ---- prompts and screens ---------------------------------------------------------------
constexpr std::array<std::string_view, PanelLanguageCount> DeleteLineWords = {
    "DEL. Ln", "EFFAC. Ln", "BORR. Ln", "CANC. Ln", "L{150}ESC. Ln", "APAGAR Ln", "[70][71] Ln",
};
constexpr std::array<std::string_view, PanelLanguageCount> PasswordWords = {
    "PASSWORD", "MOT PASSE", "CONTRASE{145}A", "PASSWORD", "KENNWORT", "SENHA", "[87][88]",
};
constexpr std::array<std::string_view, PanelLanguageCount> InitialTitles = {
    " INITIAL", " INITIALE", " INICIAL", " INIZIALE", " INITIALE", " EDICAO", " [61][111][89][81][82]",
};
constexpr std::array<std::string_view, PanelLanguageCount> InitialFirstChoices = {
    " LADDER", " {144}CHELLE", " ESCALA", " LADDER", " LEITER", " LADDER", " [60][110][109]",
};
// Six cells each, written from column 3. That leaves columns 0 to 2 for "A1=" and 9 to 11 for the
// three digits of the gain.
constexpr std::array<std::string_view, PanelLanguageCount> GainLabels = {
    "GAIN :", "GAIN :", "AUME :", "GUAD :", "GEWI :", "GANHO:", "[84][85] :",
};
// Nine cells each, padded with blanks, so that the sign and two digits of the offset can stand in
// columns 9 to 11.
constexpr std::array<std::string_view, PanelLanguageCount> OffsetLabels = {
    "  OFFSET:", "  EXCENT:", "  COMPEN:", "  OFFSET:", " VERSATZ:", "  OFFSET:", "  [86][97]  :",
};

// ---- block parameter screens T, C, G, R, H, P, L -----------------------------------------
constexpr std::string_view BoxTop = "  {8}1     {9}  ";
constexpr std::string_view BoxBottom = "  {10}      {11}  ";
// In the order T, C, G, R, H, P, L, which is also the index into PanelBlockScreens. Bracketed
// codes count as one cell when checking that a row is 12 wide.
constexpr std::array<std::array<std::string_view, 4>, 7> BlockScreenRows = {{
    {BoxTop, " 1{15}      |  ", "  |000.0 {14}T1", BoxBottom},
    {BoxTop, "I1{15}      |  ", "  |000000{14}C1", "I1{13}      {11}  "},
    {BoxTop, "A1{15}      |  ", "A2{15}      {14}G1", "  {10}00.00V{11}  "},
    {"  {8}SU-SU {9}  ", " 1{15}      |  ", "  |00:00 {14}R1", "  {10}00:00 {11}  "},
    {BoxTop, "  |      |  ", "  |      {14}H1", BoxBottom},
    {BoxTop, "I1{15}      |  ", "I1{15}00000 {14}P1", "I1{13}00001 {11}  "},
    {BoxTop, " 1{15}I01-08|  ", "  | {227}  {227} {14}L1", "  {10}W01-08{11}  "},
}};

// Each row is written into its own slice of 12 cells, so a text that is too long is cut at the
// edge and does not run into the next row.
LcdScreenBuffer MakeScreen(std::string_view r0, std::string_view r1, std::string_view r2, std::string_view r3)
{
    LcdScreenBuffer s{};
    s.fill(LcdBlank);
    const std::array<std::string_view, 4> rows{r0, r1, r2, r3};
    for (int r = 0; r < LcdRows; ++r) PutLcdText(std::span(s).subspan(static_cast<std::size_t>(r * LcdColumns), LcdColumns), 0, rows[static_cast<std::size_t>(r)]);
    return s;
}

} // namespace

// Writes a text from cell `at` and returns how many cells it takes. A code in braces is one cell,
// a code in square brackets two: "{144}CHELLE" takes 7 and "[60][110][109]" takes 6. Neither
// opening bracket can therefore be shown as a character.
int PutLcdText(std::span<std::uint8_t> cells, int at, std::string_view text)
{
    const int size = static_cast<int>(cells.size());
    const auto put = [&](int code) {
        // Cells outside the span are dropped, but the position still moves on, so the returned
        // width counts them too.
        if (at >= 0 && at < size) cells[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(code);
        ++at;
    };
    const int start = at;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '{' || c == '[') {
            const char close = c == '{' ? '}' : ']';
            const std::size_t end = text.find(close, i);
            int code = 0;
            // Without a closing bracket the code stays 0 and the rest of the text is skipped,
            // which also ends the loop.
            if (end != std::string_view::npos) std::from_chars(text.data() + i + 1, text.data() + end, code);
            // A wide glyph is announced by a lead cell in front of its code.
            if (c == '[') put(LcdWideGlyphLead);
            put(code);
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else {
            put(static_cast<unsigned char>(c));
            ++i;
        }
    }
    return at - start;
}

// Builds one row, blank except for the text from the given column on.
LcdRow MakeLcdRow(std::string_view text, int column)
{
    LcdRow row{};
    row.fill(LcdBlank);
    PutLcdText(row, column, text);
    return row;
}

// Any number outside the known languages becomes 0, so the result can index the seven-language
// tables directly.
int PanelLanguage(int language) { return language >= 0 && language < PanelLanguageCount ? language : 0; }

// Returns the menu as one flat run of rows, entry k starting at cell k * LcdColumns. The words
// begin in column 1, leaving column 0 blank.
std::array<std::uint8_t, PanelMenuItemCount * LcdColumns> PanelMenuTexts(int language)
{
    const int lang = PanelLanguage(language);
    std::array<std::uint8_t, PanelMenuItemCount * LcdColumns> menu{};
    for (int k = 0; k < PanelMenuItemCount; ++k) {
        const auto& words = MenuWords[static_cast<std::size_t>(k)];
        // Index 6 must not reach the six-entry word rows, so that language is taken from its own
        // table.
        const LcdRow row = MakeLcdRow(lang == 6 ? ChineseMenuWords[static_cast<std::size_t>(k)]
                                                : words[static_cast<std::size_t>(lang)],
                                      1);
        std::copy(row.begin(), row.end(), menu.begin() + k * LcdColumns);
    }
    return menu;
}

// Offsets 24 and 36 are rows 2 and 3, the places where the clear-program template has its YES and
// NO. The upper rows stay blank.
LcdScreenBuffer PanelYesNoTexts(int language)
{
    const auto lang = static_cast<std::size_t>(PanelLanguage(language));
    LcdScreenBuffer s{};
    s.fill(LcdBlank);
    PutLcdText(std::span(s).subspan(24, 12), 1, YesWords[lang]);
    PutLcdText(std::span(s).subspan(36, 12), 1, NoWords[lang]);
    return s;
}

std::array<std::uint8_t, 8 * LcdColumns> PanelSettingsTexts(int language)
{
    const auto lang = static_cast<std::size_t>(PanelLanguage(language));
    std::array<std::uint8_t, 8 * LcdColumns> rows{};
    rows.fill(LcdBlank);
    // Seven of the eight rows have a text; the last stays blank.
    for (std::size_t r = 0; r < 7; ++r)
        PutLcdText(std::span(rows).subspan(r * LcdColumns, LcdColumns), 0, SettingsRows[lang][r]);
    return rows;
}

std::array<std::uint8_t, PanelLanguageCount * LcdColumns> PanelLanguageList()
{
    std::array<std::uint8_t, PanelLanguageCount * LcdColumns> rows{};
    rows.fill(LcdBlank);
    for (std::size_t r = 0; r < PanelLanguageCount; ++r)
        PutLcdText(std::span(rows).subspan(r * LcdColumns, LcdColumns), 1, LanguageNames[r]);
    return rows;
}

LcdRow DeleteLinePromptRow(int language) { return MakeLcdRow(DeleteLineWords[static_cast<std::size_t>(PanelLanguage(language))]); }
LcdRow PasswordWordRow(int language) { return MakeLcdRow(PasswordWords[static_cast<std::size_t>(PanelLanguage(language))]); }
LcdRow InitialTitleRow(int language) { return MakeLcdRow(InitialTitles[static_cast<std::size_t>(PanelLanguage(language))]); }
LcdRow InitialFirstChoiceRow(int language)
{
    return MakeLcdRow(InitialFirstChoices[static_cast<std::size_t>(PanelLanguage(language))]);
}
LcdRow InitialSecondChoiceRow(int language)
{
    return MakeLcdRow(PanelLanguage(language) == 6 ? " [63][64][65][109]" : " ZIR");
}
LcdRow AnalogGainLabel(int language) { return MakeLcdRow(GainLabels[static_cast<std::size_t>(PanelLanguage(language))], 3); }
LcdRow AnalogOffsetLabel(int language) { return MakeLcdRow(OffsetLabels[static_cast<std::size_t>(PanelLanguage(language))]); }

// Gives the opposite of the current state: STOP while running, RUN while stopped. The array starts
// as zeros, not blanks, so the word must fill all four cells, hence the blank after RUN; two wide
// glyphs fill them as well.
std::array<std::uint8_t, 4> RunStopWord(int language, bool running)
{
    std::array<std::uint8_t, 4> word{};
    const bool chinese = PanelLanguage(language) == 6;
    PutLcdText(word, 0, running ? (chinese ? "[67][68]" : "STOP") : (chinese ? "[66][102]" : "RUN "));
    return word;
}

// The two cells that stand for a weekday, or nothing when the day is outside 0 to 6 or the name
// has fewer than two characters. Language 6 borrows the names of language 0. The weekday step on
// the text displays recognises a day by comparing these pairs.
std::optional<std::array<std::uint8_t, 2>> HomeWeekdayCells(int language, int day)
{
    if (day < 0 || day > 6) return std::nullopt;
    const auto name = WeekdayName(PanelLanguage(language) <= 5 ? language : 0, day);
    if (!name || name->size() < 2) return std::nullopt;
    return std::array<std::uint8_t, 2>{static_cast<std::uint8_t>((*name)[0]), static_cast<std::uint8_t>((*name)[1])};
}

// Same as HomeWeekdayCells except for day 6 in language 5, whose second cell is given directly as
// a character code.
std::optional<std::array<std::uint8_t, 2>> WeekdayLetterCells(int language, int day)
{
    if (language == 5 && day == 6) return std::array<std::uint8_t, 2>{'S', 128};
    return HomeWeekdayCells(language, day);
}

// Fills the panel state with its starting screens, all in language 0. Values such as 00:00 or +00
// hold the place of what is shown there, so their columns have to stay where they are.
void WritePanelTemplates(PanelState& p)
{
    p.HomeScreenTemplate = MakeScreen("", "123456789ABC", "", "STOP MO00:00");
    p.PanelWorkScreen = MakeScreen("RTC SET Vx.x", " 00.01.01", " MO 00:00", "");
    p.PanelLineStatus = MakeScreen("", "", "", "STOP LINE");
    p.PanelPasswordScreen = MakeScreen("PASSWORD   {241}", "", "", "");
    const LcdScreenBuffer runStop = MakeScreen("RUN PROG.", "STOP PROG.", "", "");
    // The target is smaller than a full screen, so its own size sets how much of the built screen
    // is copied.
    std::copy_n(runStop.begin(), p.PanelRunStopRows.size(), p.PanelRunStopRows.begin());
    p.PanelDeleteLinePrompt = MakeScreen("", "", "DEL. Ln", "ESC ?   OK ?");
    p.PanelClearBlockScreen = MakeScreen("", "", "CLEAR BLOCK!", "ESC ?   OK ?");
    p.PanelClearProgScreen = MakeScreen("CLEAR PROG.", "", " YES", " NO");
    p.InitialScreenText = MakeScreen(" INITIAL", "", " LADDER", " ZIR");
    p.PanelAnalogSetScreen = MakeScreen("A1=GAIN :010", "  OFFSET:+00", "A2=GAIN :010", "  OFFSET:+00");
    // Relies on PanelBlockScreens having at least as many entries as the table, in the same block
    // order.
    for (std::size_t k = 0; k < BlockScreenRows.size(); ++k) {
        const auto& rows = BlockScreenRows[k];
        p.PanelBlockScreens[k] = MakeScreen(rows[0], rows[1], rows[2], rows[3]);
    }
    // These come from the per-language functions, called with 0, so the starting texts and the
    // translated ones share one layout.
    p.PanelMenuBuffer = PanelMenuTexts(0);
    p.PanelSettingsScreen = PanelSettingsTexts(0);
    p.PanelYesNoScreen = PanelYesNoTexts(0);
}

} // namespace selvan

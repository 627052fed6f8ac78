/*
 * Repaints the emulated panel's 48-cell LCD, choosing what to draw by PanelMenuState. Refresh
 * handles password entry and timed notices first, then text displays and live block values, and
 * last the screen of the current state, which those earlier steps may just have changed. Text and
 * parameter screens are composed in PanelWorkScreen and copied to LcdScreen, where blinking
 * cursors and notices are laid on top. PanelLiveValues remembers that run-time values were put on
 * a screen, so the first pass after a stop can restore it. PanelOverlayTicks times notices by
 * counting passes made in the blink phase.
 */
#include "ladder/panel/PanelLcdRefresh.h"

#include "ladder/panel/PanelScreenFill.h"
#include "ladder/panel/PanelTexts.h"
#include "ladder/program/BlockRecords.h"
#include "ladder/program/ModelGroups.h"
#include "ladder/program/Operands.h"
#include "ladder/program/TextScreenRender.h"
#include "ladder/sim/AnalogDerivedInputs.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace selvan {

namespace {

// LCD character drawn instead of '-' where the power flow plane marks a line as powered.
constexpr std::uint8_t ThickLine = 6;

// A cell index of a 48-cell screen from a row and a column, kept on the screen.
int CellAt(int row, int column) { return std::clamp(row, 0, LcdRows - 1) * LcdColumns + std::clamp(column, 0, LcdColumns - 1); }

// Writes exactly Width digits with leading zeros and no terminator. Values are clamped, not
// wrapped: with Width 2, 7 gives "07", 123 gives "99" and a negative value "00".
template <int Width>
void PutNumber(std::uint8_t* at, long long value)
{
    long long limit = 1;
    for (int i = 0; i < Width; ++i) limit *= 10;
    value = std::clamp(value, 0LL, limit - 1);
    for (int i = Width - 1; i >= 0; --i, value /= 10) at[i] = static_cast<std::uint8_t>('0' + value % 10);
}

// Neither pads nor checks the length: the caller must leave room for the whole text, and cells
// behind a shorter text keep their old content.
void PutText(std::uint8_t* at, std::string_view text) { std::copy(text.begin(), text.end(), at); }

// `last` is inclusive: 45 to 47 clears three cells.
void Blank(LcdScreenBuffer& s, int first, int last) { std::fill(s.begin() + first, s.begin() + last + 1, LcdBlank); }

// Four digits d0 d1 d2 d3 as the time base lays them out in five cells.
void PutTimerLayout(std::uint8_t* at, const std::array<std::uint8_t, 4>& d, int timeBase)
{
    // The digits 1234 become "12.34" for time base 1, "123.4" for time base 2 and "1234" plus a
    // blank for the others. Five cells are written in every case, so a change of base leaves no
    // stale cell.
    if (timeBase == 1) {
        at[0] = d[0]; at[1] = d[1]; at[2] = '.'; at[3] = d[2]; at[4] = d[3];
    } else if (timeBase == 2) {
        at[0] = d[0]; at[1] = d[1]; at[2] = d[2]; at[3] = '.'; at[4] = d[3];
    } else {
        at[0] = d[0]; at[1] = d[1]; at[2] = d[2]; at[3] = d[3]; at[4] = LcdBlank;
    }
}

// Digits are most significant first; 9999 is the ceiling and negative values give 0000.
std::array<std::uint8_t, 4> FourDigits(long long value)
{
    std::array<std::uint8_t, 4> d{};
    PutNumber<4>(d.data(), value);
    return d;
}

// A value as d0 d1 '.' d2 d3 from "%04d".
void PutPointValue(std::uint8_t* at, long long value)
{
    // The value counts hundredths: 250 is laid out as "02.50".
    const auto d = FourDigits(value);
    at[0] = d[0]; at[1] = d[1]; at[2] = '.'; at[3] = d[2]; at[4] = d[3];
}

std::uint8_t HexDigitChar(int v) { return static_cast<std::uint8_t>("0123456789ABCDEF"[v & 0x0F]); }

// Maps a line or junction glyph to its powered form; other characters come back unchanged.
std::uint8_t Thick(std::uint8_t junction)
{
    switch (junction) {
    case '-': return ThickLine;
    case GlyphLinkDown: return 2;
    case GlyphLinkThrough: return 4;
    case GlyphLinkUp: return 29;
    default: return junction;
    }
}

bool IsJunction(std::uint8_t c) { return c == '-' || c == GlyphLinkDown || c == GlyphLinkThrough || c == GlyphLinkUp; }

std::uint8_t StateCell(bool on) { return on ? LcdFullBlock : LcdBlank; }

} // namespace

// Run-time values are shown only when the program runs in simulation or monitor mode; RunState
// alone is not enough.
bool PanelLcdRefresh::Live() const
{
    const ModeFlags& m = t_.Mode;
    return (m.SimulationMode || m.MonitorMode) && m.RunState;
}

// Text screens are numbered from 1, so element 0 of the coil words is skipped. A word counts as on
// only when it is exactly 1.
bool PanelLcdRefresh::TextDisplayOn() const
{
    const auto& words = run_.Blocks.TextCoilWord;
    return std::any_of(words.begin() + 1, words.end(), [](std::int32_t w) { return w == 1; });
}

// With a linked relay this only asks for its clock and leaves run_.Clock as it is for now; no
// request goes out in monitor mode or while another is pending. `editBlocks` additionally holds
// the request back during an edit. Without a link the local time is copied at once, edit or not.
void PanelLcdRefresh::ClockRead(bool editBlocks)
{
    const ModeFlags& m = t_.Mode;
    if (m.Linked) {
        if (!m.MonitorMode && !m.RequestPending && !(editBlocks && p_.PanelEditActive) && requestRelayClock_)
            requestRelayClock_();
        return;
    }
    CopyLocalTimeIntoSimClock(clock_.Now(), run_.Clock);
}

void PanelLcdRefresh::EnterMainMenu()
{
    p_.PanelMenuState = PanelStates::MainMenu;
    p_.PanelMenuRow = p_.PanelMenuTop = p_.PanelMenuItem = 0;
    std::copy_n(p_.PanelMenuBuffer.begin(), LcdCells, p_.LcdScreen.begin());
}

// The block number is read off the screen itself, as a hex digit in the last cell of the third
// row: 'A' means block 10. A cell that is no hex digit gives 0, which the callers reject with
// their n >= 1 test.
int PanelLcdRefresh::ShownBlock() const
{
    const auto v = hexDigitValue(p_.PanelWorkScreen[35]);
    return v ? *v : 0;
}

// The order matters: PasswordAndPointers and TextDisplays can both change PanelMenuState, so the
// tests after them read the state anew. A text display that ends sets Home, and the home screen is
// then drawn in this same pass.
void PanelLcdRefresh::Refresh(const PanelLinkState& link)
{
    ApplyAnalogDerivedInputs(t_, run_);
    PasswordAndPointers();
    const int state = p_.PanelMenuState;
    if (state == PanelStates::Set) {
        const auto& cur = p_.SetScreenCursor;
        const int c = CellAt(cur.Row, cur.Column);
        // Top is a cell offset into the longer settings text, not a row number: with Top 12 and
        // the cursor on row 1, column 3, LCD cell 15 shows settings cell 27.
        const int from = std::clamp(cur.Top + c, 0, static_cast<int>(p_.PanelSettingsScreen.size()) - 1);
        p_.LcdScreen[static_cast<std::size_t>(c)] =
            p_.PanelBlinkPhase && !p_.PanelEditActive ? LcdFullBlock : p_.PanelSettingsScreen[static_cast<std::size_t>(from)];
        if (p_.SettingsScreenStale) BuildSettingsScreen(t_, p_);
    }
    if (state == PanelStates::AnalogSet) {
        const auto c = static_cast<std::size_t>(CellAt(p_.AnalogSetCursor.Row, p_.AnalogSetCursor.Column));
        // A running program gets no cursor block: in its blink phase the cell simply keeps what it
        // showed.
        if (!p_.PanelBlinkPhase || p_.PanelEditActive) p_.LcdScreen[c] = p_.PanelWorkScreen[c];
        else if (!PanelProgramRunning(t_.Mode)) p_.LcdScreen[c] = LcdFullBlock;
        if (p_.AnalogSetRefreshPending) routines_.ShowAnalogSetValues();
    }
    TextDisplays();
    // The timer screen, ParamFirst, is left out here because it has its own branch below; the
    // clock switch is the one screen in this range needing extra drawing.
    if (p_.PanelMenuState >= PanelStates::ParamFirst + 1 && p_.PanelMenuState <= PanelStates::ParamLast) {
        StoppedParameterScreen();
        ParameterNotice();
        if (p_.PanelMenuState == PanelStates::ParamFirst + 3 && t_.Mode.RunState) {
            // The clock switch's live clock.
            ClockRead();
            auto& s = p_.LcdScreen;
            const SimClock& c = run_.Clock;
            // Cell 13 holding '3' selects the date layout, with year, month and day packed into
            // cells 15 to 20. Otherwise hours and minutes leave cell 17 free for the colon that
            // ParameterNotice has just drawn, so nothing here may write to it.
            if (p_.PanelWorkScreen[13] == '3') {
                PutNumber<2>(s.data() + 15, c.Year);
                PutNumber<2>(s.data() + 17, c.Month);
                PutNumber<2>(s.data() + 19, c.Day);
            } else {
                PutNumber<2>(s.data() + 15, c.Hour);
                PutNumber<2>(s.data() + 18, c.MinuteTens * 10 + c.MinuteUnits);
            }
        }
        return;
    }
    if (p_.PanelMenuState == PanelStates::ParamFirst) {
        StoppedParameterScreen();
        ParameterNotice();
    }
    switch (p_.PanelMenuState) {
    case PanelStates::LinkEdit: {
        const int c = CellAt(p_.LcdProgramCursor.Row, p_.LcdProgramCursor.Column);
        // Puts the grid character back under the cursor. The window offset is clamped before the
        // cell is added.
        const int at = std::clamp(p_.LcdWindowLine, 0, LastGroupOffsetValue) + c;
        p_.LcdScreen[static_cast<std::size_t>(c)] = t_.LadderGrid[static_cast<std::size_t>(at)];
        break;
    }
    case PanelStates::DeleteLinePrompt:
        // Only the two lower rows are rewritten; the upper two keep what was on the LCD.
        std::copy(p_.PanelDeleteLinePrompt.begin() + 24, p_.PanelDeleteLinePrompt.end(), p_.LcdScreen.begin() + 24);
        break;
    default:
        if (p_.PanelMenuState >= PanelStates::ClearBlockFirst && p_.PanelMenuState <= PanelStates::ClearBlockLast)
            std::copy(p_.PanelClearBlockScreen.begin() + 24, p_.PanelClearBlockScreen.end(), p_.LcdScreen.begin() + 24);
        break;
    }
    if (p_.PanelMenuState == PanelStates::LcdProgram) ProgramView();
    if (p_.PanelMenuState == PanelStates::Home) Home(link);
    if (p_.PanelMenuState == PanelStates::MainMenu) {
        // Rounds the scroll offset down to a row start, so 14 becomes 12, and limits it so that a
        // full screen can still be copied from the menu text.
        const int top = std::clamp(p_.PanelMenuTop / LcdColumns * LcdColumns, 0,
                                   static_cast<int>(p_.PanelMenuBuffer.size()) - LcdCells);
        std::copy_n(p_.PanelMenuBuffer.begin() + top, LcdCells, p_.LcdScreen.begin());
        p_.LcdScreen[static_cast<std::size_t>(CellAt(p_.PanelMenuRow, 0))] = p_.PanelBlinkPhase ? '>' : LcdFullBlock;
    }
    if (p_.PanelMenuState == PanelStates::RtcSet) RtcSet(link);
}

void PanelLcdRefresh::PasswordAndPointers()
{
    auto& s = p_.LcdScreen;
    const int state = p_.PanelMenuState;
    if (state == PanelStates::TextPassword || state == PanelStates::Password) {
        const auto c = static_cast<std::size_t>(CellAt(2, p_.PasswordDigitCursor));
        s[c] = p_.PanelBlinkPhase && !p_.PanelEditActive ? LcdFullBlock : p_.PanelPasswordScreen[c];
    }
    // Ticks advance only on blink-phase passes, and both notices end on the third tick. The
    // counter goes back to 0 on leaving, because other notices share it. A text password result
    // returns to the text display if one is still on, otherwise to the main menu.
    if (state == PanelTextPasswordResult || state == PanelStates::ProtectionNotice) {
        if (p_.PanelBlinkPhase) ++p_.PanelOverlayTicks;
        if (state == PanelTextPasswordResult && p_.PanelOverlayTicks > 2) {
            p_.PanelOverlayTicks = 0;
            if (TextDisplayOn()) p_.PanelMenuState = PanelStates::CoilText;
            else EnterMainMenu();
        } else if (state == PanelStates::ProtectionNotice && p_.PanelOverlayTicks >= 3) {
            p_.PanelOverlayTicks = 0;
            EnterMainMenu();
        }
    }
    int row = -1;
    switch (p_.PanelMenuState) {
    // Column is a cell offset here; divided by the row width it gives the rows scrolled away. Row
    // 5 with Column 24 puts the pointer on LCD row 3. A negative result draws no pointer.
    case PanelStates::Language: row = p_.LanguageCursor.Row - p_.LanguageCursor.Column / LcdColumns; break;
    case PanelStates::RunPrompt: row = p_.RunChoiceRow; break;
    case PanelStates::ClearProg: row = p_.ClearChoiceRow; break;
    case PanelStates::Initial: row = p_.InitialChoiceRow; break;
    default: break;
    }
    if (row >= 0) s[static_cast<std::size_t>(CellAt(row, 0))] = p_.PanelBlinkPhase ? '>' : LcdFullBlock;
}

// Handles the start-up text and the coil-driven text displays. While the program is live they are
// refilled on each pass; PanelLiveValues makes the return to the stopped state happen once.
void PanelLcdRefresh::TextDisplays()
{
    const bool live = Live();
    auto& w = p_.PanelWorkScreen;
    if (p_.PanelMenuState == PanelStates::StartupText && live) {
        if (!TextDisplayOn()) e_.LastShownTextScreen = 0;
        routines_.FillTextScreenLiveValues(run_.StartupTextScreen);
        p_.LcdScreen = w;
        p_.PanelLiveValues = true;
    }
    if (live) LiveParameterScreen();
    // First pass after the run ended: the screen is rendered again without live values, and
    // clearing the flag keeps later passes from repeating it.
    if (p_.PanelMenuState == PanelStates::StartupText && !live && p_.PanelLiveValues) {
        routines_.RenderTextScreen(run_.StartupTextScreen);
        w = p_.RenderedTextScreen;
        p_.LcdScreen = p_.RenderedTextScreen;
        p_.PanelLiveValues = false;
    }
    if (p_.PanelMenuState == PanelStates::CoilText) {
        if (live) {
            // No text coil is on any more, so the panel goes home. PanelLiveValues is still set
            // below, which makes Home restore its fixed text.
            if (!TextDisplayOn()) {
                p_.PanelEditActive = false;
                e_.LastShownTextScreen = 0;
                p_.PanelHomePage = 0;
                p_.PanelMenuState = PanelStates::Home;
            } else {
                // An edit belongs to the screen it was begun on and is dropped when another
                // becomes active. While it stays open, the working screen is not replaced by the
                // active image, which would overwrite the cells being edited.
                if (p_.PanelEditActive && e_.LastShownTextScreen != run_.ActiveTextScreen) p_.PanelEditActive = false;
                if (!p_.PanelEditActive) {
                    e_.LastShownTextScreen = run_.ActiveTextScreen;
                    w = run_.ActiveTextImage;
                }
                routines_.FillTextScreenLiveValues(run_.ActiveTextScreen);
                p_.LcdScreen = w;
            }
            p_.PanelLiveValues = true;
        } else if (p_.PanelLiveValues) {
            // The run has stopped: a coil text has no stopped form, so the state returns to Home.
            // PanelLiveValues stays set on purpose of that redraw.
            p_.PanelEditActive = false;
            e_.LastShownTextScreen = 0;
            p_.PanelMenuState = PanelStates::Home;
        }
    }
    const int state = p_.PanelMenuState;
    // The phase is reversed compared with the other cursors: the full block appears when
    // PanelBlinkPhase is off. During an edit no block is drawn.
    if ((state == PanelStates::CoilText || state == PanelStates::StartupText) && p_.TextFieldSelected && !p_.PanelEditActive) {
        const auto c = static_cast<std::size_t>(CellAt(p_.PanelFieldCursor.Row, p_.PanelFieldCursor.Column));
        p_.LcdScreen[c] = p_.PanelBlinkPhase ? w[c] : LcdFullBlock;
    }
}

// Writes current values into PanelWorkScreen for the timer, counter, comparator and PWM screens,
// then copies the whole screen to the LCD. That copy wipes cursor and notice, so ParameterNotice
// has to run afterwards.
void PanelLcdRefresh::LiveParameterScreen()
{
    auto& w = p_.PanelWorkScreen;
    const int state = p_.PanelMenuState;
    if (state < PanelStates::ParamFirst || state > PanelStates::ParamFirst + 5) return;
    const int n = ShownBlock();
    const BlockStateArrays& b = run_.Blocks;
    // Resolves a reference byte: the high nibble names the kind and the low nibble the number.
    // 0xB3 yields the current value of timer 3. Timer or counter number 0 and unknown kinds yield
    // 0.
    const auto refValue = [&](std::uint8_t ref) -> long long {
        const int k = ref & 0x0F;
        switch (ref >> 4) {
        case 0xA: return SimulatedAnalogInput(t_, k);
        case 0xB: return k >= 1 ? b.TimerCurrent[static_cast<std::size_t>(k)] : 0;
        case 0xC: return k >= 1 ? b.CounterCurrent[static_cast<std::size_t>(k)] : 0;
        default: return 0;
        }
    };
    const bool blockOk = n >= 1 && n <= BlockRecordsPerKind;
    switch (state) {
    case PanelStates::ParamFirst: {   // timer
        if (!blockOk) break;
        const TimerView r{t_.block(BlockKind::T, n)};
        const int timeBase = r.timeBase();
        const long long v = std::clamp<long long>(b.TimerCurrent[static_cast<std::size_t>(n)], 0, 9999);
        const long long preset = t_.setting(20 + n);
        auto d = FourDigits(v);
        // Outside monitor mode, time base 1 does not show the count's own last digit while timing.
        // With preset 2000, a count of 1230 shows "12.3" and a drawn digit, and 2000 shows
        // "20.00"; a count of 0 ends in '0'. Record mode 2 draws no digit and keeps the count's
        // own until the preset is reached.
        if (timeBase == 1 && !t_.Mode.MonitorMode) {
            if (v != preset && r.mode() != 2) d[3] = v != 0 ? static_cast<std::uint8_t>('0' + digits_.Draw()) : '0';
            else if (v >= preset) d[3] = FourDigits(preset)[3];
        }
        PutTimerLayout(w.data() + 15, d, timeBase);
        if (const RecordValue p = r.preset(); p.isRef()) PutTimerLayout(w.data() + 27, FourDigits(refValue(p.first())), timeBase);
        break;
    }
    case PanelStates::ParamFirst + 1: {   // counter
        if (!blockOk) break;
        const CounterView r{t_.block(BlockKind::C, n)};
        // This counter layout shows the state as "ON " or "OFF" in cells 6 to 8 instead of a
        // count; a missing state entry reads as off. Gate time and off threshold are replaced only
        // where they are references, so constants stay as displayed.
        if (w[3] == '8') {
            const std::uint8_t* on = run_.state(StateRow::C, n);
            w[6] = 'O';
            PutText(w.data() + 7, on && *on == 1 ? "N " : "FF");
            if (const RecordValue g = r.gateTime(); g.isRef()) PutPointValue(w.data() + 15, refValue(g.first()));
            if (const RecordValue off = r.offThreshold(); off.isRef()) PutNumber<6>(w.data() + 39, refValue(off.first()));
        } else {
            PutNumber<6>(w.data() + 15, b.CounterCurrent[static_cast<std::size_t>(n)]);
        }
        if (const RecordValue p = r.preset(); p.isRef()) PutNumber<6>(w.data() + 27, refValue(p.first()));
        break;
    }
    case PanelStates::ParamFirst + 2: {   // comparator
        // The operand is taken from the letter and digit on the screen, not from the block record,
        // so the value matches the operand currently displayed. A cell pair that names no operand
        // gives 0.
        const auto operand = [&](int letterCell) -> long long {
            const auto k = hexDigitValue(w[static_cast<std::size_t>(letterCell + 1)]);
            if (!k) return 0;
            switch (w[static_cast<std::size_t>(letterCell)]) {
            case 'A': return SimulatedAnalogInput(t_, *k);
            case 'T': return *k >= 1 ? b.TimerCurrent[static_cast<std::size_t>(*k)] : 0;
            case 'C': return *k >= 1 ? b.CounterCurrent[static_cast<std::size_t>(*k)] : 0;
            default: return 0;
            }
        };
        PutPointValue(w.data() + 15, operand(12));
        w[20] = 'V';
        PutPointValue(w.data() + 27, operand(24));
        w[32] = 'V';
        if (blockOk) {
            const RecordValue reference = ComparatorView{t_.block(BlockKind::G, n)}.reference();
            if (reference.isRef()) PutPointValue(w.data() + 39, refValue(reference.first()));
        }
        break;
    }
    case PanelStates::ParamFirst + 3:
    case PanelStates::ParamFirst + 4:
        // Sets the flag without copying the work screen. The clock switch's time is written
        // straight to the LCD by Refresh, and the flag lets StoppedParameterScreen clear up after
        // the stop.
        p_.PanelLiveValues = true;
        return;
    case PanelStates::ParamFirst + 5:   // PWM
        w[7] = static_cast<std::uint8_t>('0' + std::clamp(t_.setting(178), 0, 9));
        break;
    default: return;
    }
    p_.LcdScreen = w;
    p_.PanelLiveValues = true;
}

// Undoes LiveParameterScreen once after RunState goes off: current values are blanked and operand
// references return to the cells their values had covered. The cell ranges here must match those
// written there.
void PanelLcdRefresh::StoppedParameterScreen()
{
    if (t_.Mode.RunState || !p_.PanelLiveValues) return;
    auto& w = p_.PanelWorkScreen;
    const int n = ShownBlock();
    const bool blockOk = n >= 1 && n <= BlockRecordsPerKind;
    // Writes letter, number and `blanks` blank cells. A five-cell value needs 3 blanks and a
    // six-cell one 4; fewer would leave digits of the live value behind. Constants are skipped,
    // since the live pass never replaced them.
    const auto putRef = [&](int at, std::uint8_t ref, int blanks) {
        if (!isRefByte(ref)) return;
        w[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(RefByteLetter(ref));
        w[static_cast<std::size_t>(at + 1)] = HexDigitChar(ref & 0x0F);
        Blank(w, at + 2, at + 1 + blanks);
    };
    switch (p_.PanelMenuState) {
    case PanelStates::ParamFirst:
        Blank(w, 15, 19);
        if (blockOk) putRef(27, TimerView{t_.block(BlockKind::T, n)}.preset().first(), 3);
        break;
    case PanelStates::ParamFirst + 1: {
        const std::optional<CounterView> r =
            blockOk ? std::optional<CounterView>(CounterView{t_.block(BlockKind::C, n)}) : std::nullopt;
        if (w[3] == '8') {
            Blank(w, 6, 8);
            if (r) {
                putRef(15, r->gateTime().first(), 3);
                putRef(39, r->offThreshold().first(), 4);
            }
        } else {
            Blank(w, 15, 20);
        }
        if (r) putRef(27, r->preset().first(), 4);
        break;
    }
    case PanelStates::ParamFirst + 2:
        Blank(w, 15, 20);
        Blank(w, 27, 32);
        if (blockOk) putRef(39, ComparatorView{t_.block(BlockKind::G, n)}.reference().first(), 3);
        break;
    case PanelStates::ParamFirst + 3: Blank(w, 15, 20); break;
    case PanelStates::ParamFirst + 5: w[7] = LcdBlank; break;
    default: break;
    }
    p_.LcdScreen = w;
    p_.PanelLiveValues = false;
}

// Shows the RUN or STOP notice on the bottom row until three blink-phase ticks have passed, with
// no cursor meanwhile. Afterwards the tick count rests at 3, so a new notice appears only if the
// count is set below 3 together with ModeNoticePending.
void PanelLcdRefresh::ParameterNotice()
{
    auto& s = p_.LcdScreen;
    const auto& w = p_.PanelWorkScreen;
    const bool running = PanelProgramRunning(t_.Mode);
    if (p_.PanelOverlayTicks < 3 && p_.ModeNoticePending) {
        std::copy_n(w.begin(), 36, s.begin());
        const bool portuguese = t_.DeviceLanguage == 5;
        PutText(s.data() + 36, running ? (portuguese ? "MODO RUN " : "RUN MODE ") : (portuguese ? "MODO STOP" : "STOP MODE"));
        Blank(s, 45, 47);
        if (p_.PanelBlinkPhase) ++p_.PanelOverlayTicks;
        return;
    }
    // Brings back the bottom row that the notice covered.
    if (p_.ModeNoticePending) std::copy(w.begin() + 36, w.end(), s.begin() + 36);
    p_.PanelOverlayTicks = 3;
    p_.ModeNoticePending = false;
    const auto c = static_cast<std::size_t>(CellAt(p_.PanelFieldCursor.Row, p_.PanelFieldCursor.Column));
    if (!p_.PanelBlinkPhase || p_.PanelEditActive) s[c] = w[c];
    else if (!running) s[c] = LcdFullBlock;
    // Blinks the colon between hours and minutes. The date layout is exempt, because cell 17 holds
    // a digit of the month there.
    if (p_.PanelMenuState == PanelStates::ParamFirst + 3 && Live() && w[13] != '3') s[17] = p_.PanelBlinkPhase ? ' ' : ':';
}

void PanelLcdRefresh::RtcSet(const PanelLinkState& link)
{
    auto& s = p_.LcdScreen;
    s[9] = static_cast<std::uint8_t>(link.VersionMajor);
    s[11] = static_cast<std::uint8_t>(link.VersionMinor);
    // For a model that is not known, the rest of the screen is replaced by a no-clock notice, and
    // the clock is not read at all.
    if (!isKnownModel(t_.ModelCode())) {
        Blank(s, 12, 47);
        switch (PanelLanguage(t_.DeviceLanguage)) {
        case 1: PutText(s.data() + 26, "NON RTC"); break;
        case 4: PutText(s.data() + 26, "NEIN RTC"); s[30] = LcdBlank; break;
        case 5: PutText(s.data() + 26, "NAO RTC"); break;
        case 6: PutLcdText(s, 26, "[103]"); PutText(s.data() + 30, "RTC"); break;
        default: PutText(s.data() + 27, "NO"); PutText(s.data() + 30, "RTC"); break;
        }
        return;
    }
    ClockRead(true);
    const bool edit = p_.PanelEditActive;
    // During an edit the weekday letters are not rewritten from the clock and the colon stands
    // still.
    if (!edit) WeekdayLetters(run_.Clock, t_.DeviceLanguage, p_);
    s[30] = p_.PanelBlinkPhase && !edit ? LcdBlank : ':';
}

// Redraws the junctions in the window and the line leading into each, thick when powered and thin
// when not, so it can be repeated on the same screen. A junction's own plane value decides for the
// two cells on its left as well, provided the grid has '-' two cells before it. Junction columns
// must therefore be 2 or higher.
void PanelLcdRefresh::PowerFlowPass()
{
    const int window = std::clamp(p_.LcdWindowLine, 0, LastGroupOffsetValue) / LadderLineBytes * LadderLineBytes;
    auto& s = p_.LcdScreen;
    for (int line = 0; line < GroupLines; ++line) {
        for (int j : JunctionColumn) {
            const int at = window + line * LadderLineBytes + j;
            const std::uint8_t g = t_.LadderGrid[static_cast<std::size_t>(at)];
            if (!IsJunction(g)) continue;
            const bool powered = run_.PowerFlowPlane[static_cast<std::size_t>(at)] == 1;
            const auto cell = static_cast<std::size_t>(line * LcdColumns + j);
            s[cell] = powered ? Thick(g) : g;
            if (t_.LadderGrid[static_cast<std::size_t>(at - 2)] == '-')
                s[cell - 2] = s[cell - 1] = powered ? ThickLine : '-';
        }
    }
}

void PanelLcdRefresh::ProgramView()
{
    auto& s = p_.LcdScreen;
    const int window = std::clamp(p_.LcdWindowLine, 0, LastGroupOffsetValue) / LadderLineBytes * LadderLineBytes;
    // Notices take the whole pass. A mode notice uses the bottom row and an error the top row, so
    // both can appear together. If both errors are set, the paired-timer one comes first and the
    // duplicate-coil one waits for the next pass.
    if (p_.ModeNoticePending || p_.PairedTimerError || p_.DuplicateCoilError) {
        if (p_.ModeNoticePending) {
            PutText(p_.PanelLineStatus.data() + 36, PanelProgramRunning(t_.Mode) ? "RUN " : "STOP");
            CopyLcdWindowLines(t_, window, s);
            std::copy(p_.PanelLineStatus.begin() + 36, p_.PanelLineStatus.end(), s.begin() + 36);
            // Line number counted from 1: a window offset of 24 with the cursor on row 1 shows
            // "004".
            PutNumber<3>(s.data() + 45, window / LadderLineBytes + std::clamp(p_.LcdProgramCursor.Row, 0, 3) + 1);
            p_.ModeNoticePending = false;
        }
        // Indexed by PanelLanguage, as is the table below, so the entries must stay in language
        // order.
        static constexpr std::array<std::string_view, PanelLanguageCount> Ptf = {
            "NO PTF!", "NON PTF!", "NO PTF!", "NO PTF!", "NEIN PTF!", "N{244}O PTF!", "[103] PTF!"};
        static constexpr std::array<std::string_view, PanelLanguageCount> DoubleUse = {
            "DOUBLE USED!", "DOUBLE PRO!", "DUPLO PRO!", "DOPPIO PRO!", "DOPPEL PRO!", "FUNCAO DUPLA",
            "[104][105][106][107]!"};
        const auto lang = static_cast<std::size_t>(PanelLanguage(t_.DeviceLanguage));
        const auto notice = [&](std::string_view text) {
            const LcdRow row = MakeLcdRow(text);
            std::copy(row.begin(), row.end(), s.begin());
        };
        if (p_.PairedTimerError) {
            notice(Ptf[lang]);
            p_.PairedTimerError = false;
        } else if (p_.DuplicateCoilError) {
            notice(DoubleUse[lang]);
            p_.DuplicateCoilError = false;
        }
        // Restarting the count keeps the notice on the LCD until two blink-phase passes have been
        // counted.
        p_.PanelOverlayTicks = 0;
        return;
    }
    if (p_.PanelBlinkPhase) ++p_.PanelOverlayTicks;
    if (p_.PanelOverlayTicks <= 1) return;
    const bool live = Live();
    // Happens once, when the notice has run out, and puts the program lines back. Later passes
    // enter with 3 or 4, because the count is reset to 3 at the end.
    if (p_.PanelOverlayTicks == 2) CopyLcdWindowLines(t_, window, s);
    if (live) {
        p_.PanelLiveValues = true;
        PowerFlowPass();
    } else if (p_.PanelLiveValues) {
        p_.PanelLiveValues = false;
        // Removes the thick power lines after the run has ended.
        CopyLcdWindowLines(t_, window, s);
    }
    const int c = CellAt(p_.LcdProgramCursor.Row, p_.LcdProgramCursor.Column);
    const std::uint8_t gridChar = t_.LadderGrid[static_cast<std::size_t>(window + c)];
    if (p_.PanelBlinkPhase) {
        // An edit in a stopped program shows the grid character in both phases, so the character
        // being changed is never hidden by the block.
        s[static_cast<std::size_t>(c)] = t_.Mode.RunState || !p_.PanelEditActive ? LcdFullBlock : gridChar;
    } else {
        s[static_cast<std::size_t>(c)] = gridChar;
        // The plain grid character has just replaced a possibly thick glyph under the cursor, so
        // the power flow is drawn again.
        if (live) PowerFlowPass();
    }
    p_.PanelOverlayTicks = 3;
}

void PanelLcdRefresh::Home(const PanelLinkState& link)
{
    // A text display takes over the home screen as soon as one is on. Its first image is painted
    // here; from the next pass on TextDisplays keeps it up to date.
    if (Live() && TextDisplayOn()) {
        p_.PanelLiveValues = true;
        p_.PanelEditActive = false;
        e_.LastShownTextScreen = run_.ActiveTextScreen;
        p_.PanelWorkScreen = run_.ActiveTextImage;
        routines_.FillTextScreenLiveValues(run_.ActiveTextScreen);
        p_.LcdScreen = p_.PanelWorkScreen;
        p_.PanelMenuState = PanelStates::CoilText;
        return;
    }
    if (p_.PanelLiveValues) {
        p_.PanelLiveValues = false;
        // The fixed text must be restored before the page is filled, because the cases below write
        // only the changing cells.
        routines_.ShowPanelHomeScreen();
    }
    auto& s = p_.LcdScreen;
    // A state without an entry is shown as off.
    const auto bit = [&](StateRow row, int n) {
        const std::uint8_t* v = run_.state(row, n);
        return StateCell(v && *v == 1);
    };
    const SimClock& c = run_.Clock;
    switch (p_.PanelHomePage) {
    case 0: {
        ClockRead();
        s[40] = LcdBlank;
        if (const auto day = HomeWeekdayCells(t_.DeviceLanguage, c.Weekday)) std::copy(day->begin(), day->end(), s.begin() + 41);
        PutNumber<2>(s.data() + 43, c.Hour);
        PutNumber<2>(s.data() + 46, c.MinuteTens * 10 + c.MinuteUnits);
        s[45] = p_.PanelBlinkPhase ? ':' : LcdBlank;
        for (int n = 1; n <= 12; ++n) s[static_cast<std::size_t>(n - 1)] = bit(StateRow::I, n);
        for (int n = 1; n <= 8; ++n) s[static_cast<std::size_t>(23 + n)] = bit(StateRow::Q, n);
        PutText(s.data() + 36, PanelProgramRunning(t_.Mode) ? "RUN " : "STOP");
        break;
    }
    case 1: {
        for (int n = 1; n <= 12; ++n) {
            s[static_cast<std::size_t>(n - 1)] = bit(StateRow::X, n);
            s[static_cast<std::size_t>(23 + n)] = bit(StateRow::Y, n);
        }
        ClockRead();
        const int modules = std::clamp(t_.DeviceOptions[5], 0, 3);
        // In monitor mode with reply code 6, a configured module counts as present only up to the
        // reply value: with three modules and a value of 1, the first cell is a full block and the
        // other two show character 238.
        const bool checked = t_.Mode.MonitorMode && link.ErrorReplyCode == 6;
        for (int k = 1; k <= modules; ++k)
            s[static_cast<std::size_t>(35 + k)] = !checked || link.ErrorReplyValue >= k ? LcdFullBlock : 238;
        PutNumber<2>(s.data() + 40, c.Year);
        s[42] = '.';
        PutNumber<2>(s.data() + 43, c.Month);
        s[45] = '.';
        PutNumber<2>(s.data() + 46, c.Day);
        break;
    }
    case 2: case 3: case 4: case 5: case 6: {
        static constexpr std::array<StateRow, 5> Rows = {StateRow::M, StateRow::T, StateRow::C, StateRow::R, StateRow::G};
        const StateRow row = Rows[static_cast<std::size_t>(p_.PanelHomePage - 2)];
        // States 1 to 12 fill the second row, and 13 to 15 start the fourth, at cell 36.
        for (int n = 1; n <= 12; ++n) s[static_cast<std::size_t>(11 + n)] = bit(row, n);
        for (int n = 13; n <= 15; ++n) s[static_cast<std::size_t>(23 + n)] = bit(row, n);
        break;
    }
    case 7: case 8:
        for (int r = 0; r < LcdRows; ++r) {
            // Page 7 shows inputs 1 to 4 and page 8 inputs 5 to 8, one per row. A value of 250
            // puts 2, 5 and 0 into columns 3, 5 and 6; column 4 is left to the fixed text and the
            // thousands digit is not drawn.
            std::array<std::uint8_t, 4> d = FourDigits(SimulatedAnalogInput(t_, (p_.PanelHomePage == 7 ? 1 : 5) + r));
            s[static_cast<std::size_t>(r * LcdColumns + 3)] = d[1];
            s[static_cast<std::size_t>(r * LcdColumns + 5)] = d[2];
            s[static_cast<std::size_t>(r * LcdColumns + 6)] = d[3];
        }
        break;
    default: break;
    }
}

} // namespace selvan

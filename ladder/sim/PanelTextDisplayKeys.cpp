// The shown text displays of the emulated panel (the display of the highest text-display
// coil that is on, and the start-up display chosen by holding SEL): browsing the start-up
// displays, leaving them, and OK writing a value changed on them into the block's record
// and asking for its transfer to a linked relay.
#include "ladder/sim/PanelBlockScreens.h"
#include "ladder/sim/PanelElementSteps.h"
#include "ladder/sim/PanelKeys.h"

#include <algorithm>

namespace selvan {

using namespace PanelStates;

namespace {

constexpr int PanelTransferKindSetting = 232;
constexpr int PanelTransferBlockSetting = 233;
constexpr std::uint8_t InlineFieldMarker = 0xF2;

bool isDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

} // namespace

// Every state but CoilText reads the start-up choice. 0 stands for no valid display; TextDisplayOk
// tests for it and ShowRenderedTextScreen ignores it.
int PanelKeys::ShownTextScreen() const
{
    const int n = p_.PanelMenuState == CoilText ? run_.ActiveTextScreen : run_.StartupTextScreen;
    return n >= 1 && n <= TextScreenCount ? n : 0;
}

void PanelKeys::ShowRenderedTextScreen(int n)
{
    if (n < 1 || n > TextScreenCount) return;
    routines_.RenderTextScreen(n);
    const auto& image = t_.TextScreenImage[static_cast<std::size_t>(n - 1)];
    p_.PanelWorkScreen = image;
    p_.LcdScreen = image;
}

// ESC works in two steps: during an edit or selection it only drops that and stays on the display;
// otherwise it leaves, to the home screen, the password screen or the main menu.
void PanelKeys::TextDisplayEscape()
{
    const int n = ShownTextScreen();
    if (p_.PanelEditActive || p_.TextFieldSelected) {
        // TextDisplayOk takes typed digits from the screen into the record, so drawing the display
        // again before that discards them.
        ShowRenderedTextScreen(n);
        p_.PanelEditActive = false;
        p_.TextFieldSelected = false;
        return;
    }
    p_.PanelLiveValues = false;
    if (p_.PanelMenuState == StartupText) {
        p_.PanelMenuState = Home;
        routines_.ShowPanelHomeScreen();
    } else if (t_.Mode.ProgramPasswordSet) {
        p_.PanelMenuState = TextPassword;
        p_.PasswordDigitCursor = 7;
        // A reference, so the tick and the asterisks go into the template itself. 24 + c addresses
        // row 2, columns 4 to 7, the range of PasswordDigitCursor.
        auto& s = p_.PanelPasswordScreen;
        s[10] = ' ';
        s[11] = LcdTickMark;
        for (int c = 4; c <= 7; ++c) s[static_cast<std::size_t>(24 + c)] = '*';
        p_.LcdScreen = s;
    } else {
        ShowMainMenu();
    }
}

void PanelKeys::StartupTextStep(bool up)
{
    if (p_.PanelEditActive || p_.TextFieldSelected) return;
    // The clamp lets 0 and TextScreenCount + 1 through: from 0 a step down tries display 1 first,
    // and from the upper end a step up tries the last one. If the search finds none, nothing
    // changes.
    const int from = std::clamp(run_.StartupTextScreen, 0, TextScreenCount + 1);
    for (int n = from + (up ? -1 : 1); n >= 1 && n <= TextScreenCount; n += up ? -1 : 1) {
        if ((t_.block(BlockKind::H, n)[1] >> 4) != 1) continue;
        run_.StartupTextScreen = n;
        ShowRenderedTextScreen(n);
        p_.LcdEditBackup = p_.PanelWorkScreen;
        if (Running()) {
            routines_.FillTextScreenLiveValues(n);
            p_.PanelLiveValues = true;
        }
        return;
    }
}

// The stored text of the cursor's row tells which block and field was edited; the new digits come
// from the work screen and are packed two to a byte into the record.
void PanelKeys::TextDisplayOk()
{
    const int n = ShownTextScreen();
    PanelCursor& c = RestoreFieldCursorCell();
    if (!p_.PanelEditActive || n == 0) return;
    int& kind = t_.setting(PanelTransferKindSetting);
    // Stays 0 unless a value really differs, and 0 suppresses the transfer request at the end.
    kind = 0;
    const auto& stored = t_.TextScreens[static_cast<std::size_t>(n - 1)];
    const auto storedAt = [&](int row, int column) {
        return stored[static_cast<std::size_t>(std::clamp(row, 0, 3) * LcdColumns + std::clamp(column, 0, 11))];
    };
    bool changed = false;
    // A marker is an operand state and not part of a record: its change sets kind 8 but not
    // `changed`, so it does not flag the program as modified.
    const auto commitMarker = [&](int number) {
        if (number < 1 || number > 15) return;
        t_.setting(PanelTransferBlockSetting) = number;
        auto& states = run_.ElementStates;
        auto& state = states[static_cast<std::size_t>(StateRow::M)][static_cast<std::size_t>(number)];
        const std::uint8_t edited = states[static_cast<std::size_t>(StateRow::PanelMarkerEdit)][static_cast<std::size_t>(number)];
        if (state != edited) {
            state = edited;
            kind = 8;
        }
    };
    if (c.Column <= 9 && storedAt(c.Row, c.Column) == InlineFieldMarker && storedAt(c.Row, c.Column + 1) == 'M') {
        commitMarker(HexDigitOf(storedAt(c.Row, c.Column + 2)));
    } else {
        const std::uint8_t letter = storedAt(c.Row, 1);
        const int number = HexDigitOf(storedAt(c.Row, 2));
        const std::uint8_t sub = storedAt(c.Row, 4);
        int row = c.Row;
        // An R block spans three rows, numbered in column 4. This goes back to its first row, so
        // '3' on row 2 gives row 0. A negative result means that the first row is off the screen,
        // and nothing is written.
        if (letter == 'R' && (sub == '2' || sub == '3')) row -= sub - '1';
        if (number >= 1 && number <= 15 && row >= 0) {
            t_.setting(PanelTransferBlockSetting) = number;
            const auto v = [&](int r, int col) { return std::max(HexDigitOf(Work(r, col)), 0); };
            // A letter here makes the value a reference instead of a constant: 'T' followed by 3
            // is stored as 0xB3.
            const auto first = [&](int r) {
                const std::uint8_t ch = Work(r, 4);
                return ch == 'A' ? 0xA : ch == 'T' ? 0xB : ch == 'C' ? 0xC : v(r, 4);
            };
            const auto pair = [&](int r, int a, int b) { return static_cast<std::uint8_t>(v(r, a) * 16 + v(r, b)); };
            const bool constant = isDigit(Work(row, 4));
            const auto set = [&](BlockRecord& r, int byte, std::uint8_t value) {
                if (r[static_cast<std::size_t>(byte)] != value) changed = true;
                r[static_cast<std::size_t>(byte)] = value;
            };
            switch (letter) {
            case 'T': {
                BlockRecord& r = t_.block(BlockKind::T, number);
                const int base = r[1] & 15;
                set(r, 2, static_cast<std::uint8_t>(first(row) * 16 + v(row, 5)));
                // The time base decides which column is skipped: with base 1, digits 12 in columns
                // 4 and 5 and 34 in columns 7 and 8 give bytes 0x12 and 0x34.
                const std::uint8_t low = base == 1 ? pair(row, 7, 8) : base == 2 ? pair(row, 6, 8) : pair(row, 6, 7);
                set(r, 3, constant ? low : 0);
                if (changed) kind = 1;
                break;
            }
            case 'C': {
                BlockRecord& r = t_.block(BlockKind::C, number);
                const std::uint8_t lead = static_cast<std::uint8_t>(first(row) * 16 + v(row, 5));
                // Outside mode 8 six digits fill bytes 2, 3 and 8, so 123456 becomes 0x12, 0x34,
                // 0x56. In mode 8 `sub` tells the rows apart, and each has its own bytes.
                if ((r[1] >> 4) != 8) {
                    set(r, 2, lead);
                    set(r, 3, constant ? pair(row, 6, 7) : 0);
                    set(r, 8, constant ? pair(row, 8, 9) : 0);
                } else if (sub == '1') {
                    set(r, 8, lead);
                    set(r, 9, pair(row, 7, 8));
                } else if (sub == '2') {
                    set(r, 2, lead);
                    set(r, 3, pair(row, 6, 7));
                    set(r, 6, pair(row, 8, 9));
                } else {
                    set(r, 4, lead);
                    set(r, 5, pair(row, 6, 7));
                    set(r, 7, pair(row, 8, 9));
                }
                if (changed) kind = 2;
                break;
            }
            case 'G': {
                BlockRecord& r = t_.block(BlockKind::G, number);
                set(r, 2, static_cast<std::uint8_t>(first(row) * 16 + v(row, 5)));
                set(r, 3, constant ? pair(row, 7, 8) : 0);
                if (changed) kind = 4;
                break;
            }
            case 'R': {
                BlockRecord& r = t_.block(BlockKind::R, number);
                if ((r[1] >> 4) == 3) {
                    set(r, 2, pair(row, 4, 5));
                    set(r, 3, pair(row, 7, 8));
                } else {
                    const int language = t_.DeviceLanguage;
                    set(r, 2, static_cast<std::uint8_t>(RDayCode(language, Work(row, 4), Work(row, 5))));
                    set(r, 3, static_cast<std::uint8_t>(RDayCode(language, Work(row, 7), Work(row, 8))));
                }
                // The second and third rows go to bytes 4 to 7. Rows below the screen cannot be
                // read, so their bytes stay as they are.
                for (int i = 1; i <= 2 && row + i <= 3; ++i) {
                    set(r, 2 + 2 * i, pair(row + i, 4, 5));
                    set(r, 3 + 2 * i, pair(row + i, 7, 8));
                }
                if (changed) kind = 3;
                break;
            }
            case 'M': commitMarker(number); break;
            default: break;
            }
        }
    }
    p_.LcdEditBackup = p_.PanelWorkScreen;
    if (changed) t_.Mode.Modified = true;
    ShowRenderedTextScreen(n);
    // Comes after the kind, block number and record are settled, since the request itself carries
    // only its code.
    if (t_.Mode.Linked && !t_.Mode.SimulationMode && kind != 0) Send(EditorCode::ecReqPanelTransfer);
    p_.PanelEditActive = false;
}

} // namespace selvan

// The shown text displays of the emulated panel (the display of the highest text-display
// coil that is on, and the start-up display chosen by holding SEL): browsing the start-up
// displays, leaving them, and OK writing a value changed on them into the block's record
// and asking for its transfer to a linked relay.
#include "ladder/panel/PanelBlockScreens.h"
#include "ladder/panel/PanelDateFields.h"
#include "ladder/panel/PanelElementSteps.h"
#include "ladder/panel/PanelKeys.h"
#include "ladder/panel/PanelTexts.h"
#include "ladder/program/BlockRecords.h"
#include "ladder/program/ModelGroups.h"

#include <algorithm>
#include <initializer_list>

namespace selvan {

using namespace PanelStates;

namespace {

// Setting that tells the transfer what OK changed: 1 a timer, 2 a counter, 3 a clock switch, 4 a
// comparator, 8 a marker, and 0 when nothing differed. The setting after it holds the number of
// the block or marker.
constexpr int PanelTransferKindSetting = 232;
constexpr int PanelTransferBlockSetting = 233;
// Starts a field inside a text row. The next two stored cells are the letter M and the marker's
// number as a hex digit.
constexpr std::uint8_t InlineFieldMarker = 0xF2;

bool isDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// In column 0 of a stored row, announces a block value: column 1 holds the block letter, column 2
// its number as a hex digit, and column 4 tells apart the parts of a clock switch or frequency
// counter.
constexpr std::uint8_t PresetFieldMarker = 0xF0;
constexpr std::uint8_t ValueFieldMarker = 0xF1;

// Steps a digit round 0 to 9 and leaves other characters as they are. Down adds 9 before the
// remainder, so '0' gives (0 + 9) % 10 = '9' without going negative.
std::uint8_t stepTextDigit(std::uint8_t c, bool up)
{
    return isDigit(c) ? static_cast<std::uint8_t>('0' + (c - '0' + (up ? 1 : 9)) % 10) : c;
}

// Steps a digit round '0' to hi: with hi '3', '3' goes up to '0' and '0' goes down to '3'. A cell
// that is no digit or lies above hi restarts at '0'.
std::uint8_t stepWithin(std::uint8_t c, char hi, bool up)
{
    if (!isDigit(c) || c > hi) return '0';
    if (up) return c == hi ? '0' : static_cast<std::uint8_t>(c + 1);
    return c == '0' ? static_cast<std::uint8_t>(hi) : static_cast<std::uint8_t>(c - 1);
}

} // namespace

// Reads the stored text, where the field markers are, not the rendered image. Displays count from
// 1; any other number reads as a blank, so a caller holding 0 finds no field. Row and column are
// clamped, so column 12 reads column 11 again.
std::uint8_t PanelKeys::StoredTextCell(int n, int row, int column) const
{
    if (n < 1 || n > TextScreenCount) return ' ';
    return t_.TextScreens[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(std::clamp(row, 0, 3) * LcdColumns
                                                                                    + std::clamp(column, 0, 11))];
}

// Gives the column the cursor takes when the row is selected, or -1 when the row has nothing to
// edit. Selecting and stepping between rows both rely on -1 to skip a row.
int PanelKeys::EditableTextColumn(int n, int row) const
{
    // On a start-up display markers can be edited only in run state; on a coil's display they can
    // be edited in either state.
    const bool markersLive = p_.PanelMenuState != StartupText || t_.Mode.RunState;
    const std::uint8_t lead = StoredTextCell(n, row, 0);
    const std::uint8_t letter = StoredTextCell(n, row, 1);
    const int number = HexDigitOf(StoredTextCell(n, row, 2));
    if (lead == PresetFieldMarker && number >= 1) {
        if (letter == 'T' || letter == 'C' || letter == 'G') {
            // The value on the row: the preset of T and C (or a frequency counter's on
            // threshold, which starts in the same byte), the reference of G.
            const bool reference = letter == 'T'   ? TimerView{t_.block(BlockKind::T, number)}.preset().isRef()
                                   : letter == 'C' ? CounterView{t_.block(BlockKind::C, number)}.preset().isRef()
                                                   : ComparatorView{t_.block(BlockKind::G, number)}.reference().isRef();
            // A reference has its letter in column 4 and its number in column 5, so the cursor
            // goes to the number. A constant starts with a digit in column 4.
            return reference ? 5 : 4;
        }
        if (letter == 'R') {
            const std::uint8_t sub = StoredTextCell(n, row, 4);
            if (sub < '1' || sub > '3') return -1;
            const bool date = ClockView{t_.block(BlockKind::R, number)}.isDate();
            // In date mode the year row starts at column 4 and the month.day rows at column 5,
            // because a month is stepped as a whole from its second digit. In weekday mode it is
            // the reverse: column 5 is the second letter of the day pair, column 4 the tens of the
            // hour.
            return (sub == '1') == date ? 4 : 5;
        }
    }
    // The row names a single marker whatever the column, so the cursor keeps the column it has.
    if (lead == ValueFieldMarker && letter == 'M') return markersLive ? p_.PanelFieldCursor.Column : -1;
    if (!markersLive) return -1;
    // Stops one short of the last column so that the cell after the marker is still in this row.
    for (int c = 0; c < LcdColumns - 1; ++c)
        if (StoredTextCell(n, row, c) == InlineFieldMarker && StoredTextCell(n, row, c + 1) == 'M') return c;
    return -1;
}

// Copies the live marker states into a scratch row. UP and DOWN toggle the copy, and the live
// states change when OK commits, so leaving with ESC needs no undo.
void PanelKeys::TakeMarkerStates()
{
    auto& states = run_.ElementStates;
    states[static_cast<std::size_t>(StateRow::PanelMarkerEdit)] = states[static_cast<std::size_t>(StateRow::M)];
}

// Works in stages: the first SEL selects the first editable row, the second starts the edit, and
// further ones switch a T, C or G value between constant and reference.
bool PanelKeys::TextDisplaySel()
{
    const int n = ShownTextScreen();
    if (n == 0) return true;
    PanelCursor& c = p_.PanelFieldCursor;
    if (p_.TextFieldSelected) {
        const std::uint8_t letter = StoredTextCell(n, c.Row, 1);
        if (!p_.PanelEditActive) {
            TakeMarkerStates();
            // Rendering again before the edit replaces what the work screen held with the block's
            // stored value, since the following steps and OK read their digits from that screen.
            ShowRenderedTextScreen(n);
            if ((letter == 'G' || letter == 'T' || letter == 'C')
                && (Work(c.Row, 4) == 'A' || Work(c.Row, 4) == 'T' || Work(c.Row, 4) == 'C'))
                c.Column = 5;
            p_.PanelEditActive = true;
        } else if ((letter == 'G' || letter == 'T' || letter == 'C') && c.Column >= 4 && c.Column <= 9) {
            // The value between a constant and the references A, T, C.
            const int number = std::max(HexDigitOf(StoredTextCell(n, c.Row, 2)), 1);
            // The zero pattern gives the constant its layout, which must match the columns OK
            // reads: a time base of 1 has its point in column 6, a base of 2 in column 7, and any
            // other base has four plain digits.
            std::string_view zero = "00.00";
            int last = 8;
            if (letter == 'T') {
                const int base = TimerView{t_.block(BlockKind::T, number)}.timeBase();
                zero = base == 1 ? "00.00" : base == 2 ? "000.0" : "0000";
            } else if (letter == 'C') {
                // Part 1 of a frequency counter is its gate time, laid out as 00.00; the other
                // counter values take six digits, up to column 9.
                const bool gate = CounterView{t_.block(BlockKind::C, number)}.isFrequency() && StoredTextCell(n, c.Row, 4) == '1';
                zero = gate ? "00.00" : "000000";
                if (Work(c.Row, 9) != 'S') last = 9;
            }
            CycleReference(c.Row, 4, last, zero, !isAnalogModel(t_.ModelCode()) && letter != 'G');
            std::copy_n(p_.PanelWorkScreen.begin() + c.Row * LcdColumns + 4, 6, p_.LcdScreen.begin() + c.Row * LcdColumns + 4);
        }
        return true;
    }
    p_.LcdEditBackup = p_.PanelWorkScreen;
    const bool markersLive = p_.PanelMenuState != StartupText || t_.Mode.RunState;
    for (int row = 0; row < 4; ++row) {
        const std::uint8_t lead = StoredTextCell(n, row, 0);
        const std::uint8_t letter = StoredTextCell(n, row, 1);
        // A clock-switch value is selected on its first row.
        if (lead == PresetFieldMarker && letter == 'R' && StoredTextCell(n, row, 4) != '1') continue;
        const bool markerRow = lead == ValueFieldMarker && letter == 'M';
        // A marker row gets column 4 outright, because EditableTextColumn would hand back wherever
        // the cursor last stood.
        const int column = markerRow ? (markersLive ? 4 : -1) : EditableTextColumn(n, row);
        if (column < 0) continue;
        if (markerRow || StoredTextCell(n, row, column) == InlineFieldMarker) TakeMarkerStates();
        p_.TextFieldSelected = true;
        c = {row, column};
        // ClockSwitchValueRow counts the rows of a clock-switch value from here, so it has to
        // follow the selection.
        p_.TextFieldFirstRow = row;
        return true;
    }
    return true;
}

// Does one of three things: with nothing selected it browses the start-up displays, with a row
// selected it moves to another editable row, and during an edit it changes the value under the
// cursor.
void PanelKeys::TextDisplayStep(bool up)
{
    const int n = ShownTextScreen();
    if (!p_.PanelEditActive && !p_.TextFieldSelected) {
        if (p_.PanelMenuState == StartupText) StartupTextStep(up);
        return;
    }
    PanelCursor& c = RestoreFieldCursorCell();
    if (!p_.PanelEditActive) {
        // Up goes towards row 0. Rows without an editable field are passed over, and when none is
        // left in that direction the cursor stays, without wrapping.
        for (int row = c.Row + (up ? -1 : 1); row >= 0 && row <= 3; row += up ? -1 : 1) {
            const int column = EditableTextColumn(n, row);
            if (column < 0) continue;
            if (StoredTextCell(n, row, 0) == ValueFieldMarker || column < 4) TakeMarkerStates();
            c = {row, column};
            p_.TextFieldFirstRow = row;
            break;
        }
        if (p_.PanelMenuState == StartupText && Running()) {
            routines_.FillTextScreenLiveValues(n);
            p_.PanelLiveValues = true;
        }
        return;
    }
    const bool markersLive = p_.PanelMenuState != StartupText || t_.Mode.RunState;
    auto& edits = run_.ElementStates[static_cast<std::size_t>(StateRow::PanelMarkerEdit)];
    // Flips a marker in the scratch row only; numbers outside 1 to 15 are ignored.
    const auto toggle = [&](std::uint8_t indexChar) {
        const int m = HexDigitOf(indexChar);
        if (m >= 1 && m <= 15) edits[static_cast<std::size_t>(m)] ^= 1;
    };
    // From here the kind of row is told by its rendered separators in column 6, so the order of
    // the tests matters: a '-' with a date row below means years, and a '-' without one means
    // weekdays.
    std::uint8_t& cell = Work(c.Row, c.Column);
    if (markersLive && c.Column <= 9 && StoredTextCell(n, c.Row, c.Column) == InlineFieldMarker
        && StoredTextCell(n, c.Row, c.Column + 1) == 'M') {
        toggle(StoredTextCell(n, c.Row, c.Column + 2));
    } else if (markersLive && StoredTextCell(n, c.Row, 0) == ValueFieldMarker && StoredTextCell(n, c.Row, 1) == 'M') {
        toggle(StoredTextCell(n, c.Row, 2));   // the row's own marker, as OK commits it
    } else if (Work(c.Row, 6) == '-' && c.Row < 3 && Work(c.Row + 1, 6) == '.' && Work(c.Row + 1, 3) == ' ') {
        // The years of a date-mode clock switch: a year digit, then a 29 February of the
        // date below it (on date under the first year, off date under the second) cut.
        if (c.Column >= 4 && c.Column <= 8) cell = stepTextDigit(cell, up);
        // Columns 4 and 5 hold the on year and 7 and 8 the off year; their dates are one and two
        // rows further down.
        const bool onYear = c.Column <= 5;
        const int dateRow = c.Row + (onYear ? 1 : 2);
        const int year = LcdTwoDigits(p_.PanelWorkScreen, c.Row, onYear ? 4 : 7);
        // With "24-25" above "02.29", stepping the on year's last digit up gives 25. That February
        // has 28 days, so the day becomes 28.
        if (dateRow <= 3 && LcdTwoDigits(p_.PanelWorkScreen, dateRow, 4) == 2
            && LcdTwoDigits(p_.PanelWorkScreen, dateRow, 7) > 28 && PanelMonthLastDay(2, year) == 28) {
            PutLcdTwoDigits(p_.PanelWorkScreen, dateRow, 7, 28);
            // The copy at the end refreshes just the cursor's row, so the changed day has to be
            // put on the display here.
            std::copy_n(p_.PanelWorkScreen.begin() + dateRow * LcdColumns + 7, 2, p_.LcdScreen.begin() + dateRow * LcdColumns + 7);
        }
    } else if (Work(c.Row, 6) == '-' && (c.Column == 5 || c.Column == 8)) {
        const int language = PanelLanguage(t_.DeviceLanguage) == 6 ? 0 : PanelLanguage(t_.DeviceLanguage);
        // Finds the day whose two letters stand on the screen and writes its neighbour's pair.
        // Adding 6 modulo 7 steps back, so day 0 goes to day 6. A pair that matches no day is left
        // alone.
        for (int day = 0; day < 7; ++day) {
            const auto letters = HomeWeekdayCells(language, day);
            if (!letters || (*letters)[0] != Work(c.Row, c.Column - 1) || (*letters)[1] != cell) continue;
            const auto next = HomeWeekdayCells(language, (day + (up ? 1 : 6)) % 7);
            Work(c.Row, c.Column - 1) = (*next)[0];
            cell = (*next)[1];
            break;
        }
    } else if (Work(c.Row, 6) == ':' && c.Column != 8) {
        // Keeps the hour within 23: the tens stop at 1 while the units are above 3, and the units
        // stop at 3 once the tens are 2. So in "07:00" the tens move between 0 and 1. The units of
        // the minutes, in column 8, fall through to the plain digit step.
        if (c.Column == 4) cell = stepWithin(cell, Work(c.Row, 5) > '3' ? '1' : '2', up);
        else if (c.Column == 5) cell = stepWithin(cell, Work(c.Row, 4) >= '2' ? '3' : '9', up);
        else if (c.Column == 7) cell = stepWithin(cell, '5', up);
    } else if (Work(c.Row, 6) != '.' || Work(c.Row, 3) != ' ') {
        if (c.Column >= 4 && c.Column <= 9) {
            const std::uint8_t lead = Work(c.Row, 4);
            // On a reference the letter and number are stepped together as an operand, not as a
            // lone digit.
            if (c.Column == 5 && (lead == 'A' || lead == 'T' || lead == 'C')) StepOperandPair(c.Row, 4, false, up);
            else cell = stepTextDigit(cell, up);
        }
    } else if (c.Column == 5 || c.Column == 8) {
        // A date row (mm.dd): the year above it is the on date's when the row above is the
        // year row, else the off date's two rows up. A date without a year row names no
        // year and is left alone.
        const auto dateRow = [&](int row) { return Work(row, 6) == '.' && Work(row, 3) == ' '; };
        // A value's rows run years, on date, off date, so a date row directly above means this one
        // is the off date.
        const bool onDate = c.Row >= 1 && !dateRow(c.Row - 1);
        const int yearRow = onDate ? c.Row - 1 : c.Row - 2;
        if (yearRow >= 0) {
            LcdScreenBuffer& w = p_.PanelWorkScreen;
            const int year = LcdTwoDigits(w, yearRow, onDate ? 4 : 7);
            const int day = LcdTwoDigits(w, c.Row, 7);
            if (c.Column == 5) {
                const int month = StepPanelMonth(LcdTwoDigits(w, c.Row, 4), up);
                PutLcdTwoDigits(w, c.Row, 4, month);
                // No month is shorter than 28 days, so smaller days need no check. Stepping 03.31
                // up gives 04.30.
                if (day > 28) PutLcdTwoDigits(w, c.Row, 7, std::min(day, PanelMonthLastDay(month, year)));
            } else {
                PutLcdTwoDigits(w, c.Row, 7, StepPanelDay(day, PanelMonthLastDay(LcdTwoDigits(w, c.Row, 4), year), up));
            }
        }
    }
    // The edit was made in the work screen; this brings the cursor's row to the visible one.
    std::copy_n(p_.PanelWorkScreen.begin() + c.Row * LcdColumns, LcdColumns, p_.LcdScreen.begin() + c.Row * LcdColumns);
}

// Gives the number of the display being shown, or 0 when there is none, which callers must test
// before using it as an index.
int PanelKeys::ShownTextScreen() const
{
    const int n = p_.PanelMenuState == CoilText ? run_.ActiveTextScreen : run_.StartupTextScreen;
    return n >= 1 && n <= TextScreenCount ? n : 0;
}

// Renders the display from the block records into both the work and the visible screen. Digits
// edited but not yet confirmed are lost, which is how ESC discards them.
void PanelKeys::ShowRenderedTextScreen(int n)
{
    if (n < 1 || n > TextScreenCount) return;
    routines_.RenderTextScreen(n);
    const auto& image = t_.TextScreenImage[static_cast<std::size_t>(n - 1)];
    p_.PanelWorkScreen = image;
    p_.LcdScreen = image;
}

// Leaves one level at a time: an edit or selection is dropped first, and the next ESC closes the
// display. A start-up display goes back to the home screen, a coil's display to the password
// prompt or the main menu.
void PanelKeys::TextDisplayEscape()
{
    const int n = ShownTextScreen();
    if (p_.PanelEditActive || p_.TextFieldSelected) {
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
        auto& s = p_.PanelPasswordScreen;
        s[10] = ' ';
        s[11] = LcdTickMark;
        // Offset 24 is the start of row 2, so the four stars stand in its columns 4 to 7, with the
        // cursor on the last.
        for (int c = 4; c <= 7; ++c) s[static_cast<std::size_t>(24 + c)] = '*';
        p_.LcdScreen = s;
    } else {
        ShowMainMenu();
    }
}

// Shows the next display allowed at start-up, up meaning a lower number. Displays that are not
// allowed are skipped, and if none follows the current one stays.
void PanelKeys::StartupTextStep(bool up)
{
    if (p_.PanelEditActive || p_.TextFieldSelected) return;
    // The range reaches one past each end, so that down from 0 tries display 1 and up from the far
    // end tries the last one.
    const int from = std::clamp(run_.StartupTextScreen, 0, TextScreenCount + 1);
    for (int n = from + (up ? -1 : 1); n >= 1 && n <= TextScreenCount; n += up ? -1 : 1) {
        if (!TextDisplayView{t_.block(BlockKind::H, n)}.mayStartUp()) continue;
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

// Writes the edited value into its block record or marker, then renders the display from the
// result. Without an edit in progress or a shown display it changes nothing. The row stays
// selected afterwards, so another can be edited.
void PanelKeys::TextDisplayOk()
{
    const int n = ShownTextScreen();
    PanelCursor& c = RestoreFieldCursorCell();
    if (!p_.PanelEditActive || n == 0) return;
    int& kind = t_.setting(PanelTransferKindSetting);
    // Cleared first, because a value confirmed without a change must not ask for a transfer.
    kind = 0;
    const auto& stored = t_.TextScreens[static_cast<std::size_t>(n - 1)];
    const auto storedAt = [&](int row, int column) {
        return stored[static_cast<std::size_t>(std::clamp(row, 0, 3) * LcdColumns + std::clamp(column, 0, 11))];
    };
    bool changed = false;
    // Commits one marker from the scratch row. It leaves the changed flag alone, so a new marker
    // state is transferred but does not mark the program as modified.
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
        // The cursor may be on any row of a clock switch; this goes back to the value's first row,
        // two rows up for part 3. If that lies above the screen, the row test below skips the
        // write.
        if (letter == 'R' && (sub == '2' || sub == '3')) row -= sub - '1';
        if (number >= 1 && number <= 15 && row >= 0) {
            t_.setting(PanelTransferBlockSetting) = number;
            const auto v = [&](int r, int col) { return std::max(HexDigitOf(Work(r, col)), 0); };
            // High half of a value's first byte: a digit for a constant, or A, B or C hex for the
            // references A, T and C. So "A3" is stored as A3 hex followed by zero bytes.
            const auto first = [&](int r) {
                const std::uint8_t ch = Work(r, 4);
                return ch == 'A' ? 0xA : ch == 'T' ? 0xB : ch == 'C' ? 0xC : v(r, 4);
            };
            const auto pair = [&](int r, int a, int b) { return static_cast<std::uint8_t>(v(r, a) * 16 + v(r, b)); };
            const bool constant = isDigit(Work(row, 4));
            // Writes a value's bytes, most significant first, and notes a change.
            const auto set = [&](const RecordValueRef& value, std::initializer_list<std::uint8_t> bytes) {
                std::size_t i = 0;
                for (const std::uint8_t b : bytes) {
                    if (value[i] != b) changed = true;
                    value.set(i++, b);
                }
            };
            switch (letter) {
            case 'T': {
                const MutableTimerView r{t_.block(BlockKind::T, number)};
                const int base = r.timeBase();
                // Skips the point wherever the time base puts it: "12.34", "123.4" and "1234" all
                // give the bytes 12 and 34 hex.
                const std::uint8_t low = base == 1 ? pair(row, 7, 8) : base == 2 ? pair(row, 6, 8) : pair(row, 6, 7);
                set(r.presetRef(), {static_cast<std::uint8_t>(first(row) * 16 + v(row, 5)), constant ? low : std::uint8_t{0}});
                if (changed) kind = 1;
                break;
            }
            case 'C': {
                const MutableCounterView r{t_.block(BlockKind::C, number)};
                // Two decimal digits go into each byte, so a plain preset of 012345 becomes 01,
                // 23, 45 hex. On a frequency counter the part number picks the gate time of two
                // bytes or a threshold of three.
                const std::uint8_t lead = static_cast<std::uint8_t>(first(row) * 16 + v(row, 5));
                if (!r.isFrequency()) {
                    set(r.presetRef(), {lead, constant ? pair(row, 6, 7) : std::uint8_t{0},
                                        constant ? pair(row, 8, 9) : std::uint8_t{0}});
                } else if (sub == '1') {
                    set(r.gateTimeRef(), {lead, pair(row, 7, 8)});
                } else if (sub == '2') {
                    set(r.onThresholdRef(), {lead, pair(row, 6, 7), pair(row, 8, 9)});
                } else {
                    set(r.offThresholdRef(), {lead, pair(row, 6, 7), pair(row, 8, 9)});
                }
                if (changed) kind = 2;
                break;
            }
            case 'G': {
                const MutableComparatorView r{t_.block(BlockKind::G, number)};
                set(r.referenceRef(), {static_cast<std::uint8_t>(first(row) * 16 + v(row, 5)),
                                       constant ? pair(row, 7, 8) : std::uint8_t{0}});
                if (changed) kind = 4;
                break;
            }
            case 'R': {
                const MutableClockView r{t_.block(BlockKind::R, number)};
                // Notes a difference before writing, so a confirmed but equal value leaves the
                // program unmodified.
                const auto setField = [&](int field, std::uint8_t b) {
                    if (r.field(field) != b) changed = true;
                    r.setField(field, b);
                };
                if (r.isDate()) {
                    setField(0, pair(row, 4, 5));
                    setField(1, pair(row, 7, 8));
                } else {
                    const int language = t_.DeviceLanguage;
                    setField(0, static_cast<std::uint8_t>(RDayCode(language, Work(row, 4), Work(row, 5))));
                    setField(1, static_cast<std::uint8_t>(RDayCode(language, Work(row, 7), Work(row, 8))));
                }
                // Rows two and three fill fields 2, 3 and 4, 5, either hour and minute or month
                // and day. Rows that would fall below the screen leave their fields as they were.
                for (int i = 1; i <= 2 && row + i <= 3; ++i) {
                    setField(2 * i, pair(row + i, 4, 5));
                    setField(2 * i + 1, pair(row + i, 7, 8));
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
    // Asks for the transfer only when linked, outside simulation, and with a change noted; the
    // record has been written by then.
    if (t_.Mode.Linked && !t_.Mode.SimulationMode && kind != 0) Send(EditorCode::ecReqPanelTransfer);
    p_.PanelEditActive = false;
}

} // namespace selvan

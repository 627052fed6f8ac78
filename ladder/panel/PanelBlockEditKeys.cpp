// The keys on the block parameter screens of the emulated panel: SEL starts an edit or
// browses to the next block kind, UP and DOWN browse blocks, move the field cursor or
// step the value under it, LEFT and RIGHT move inside a value. Every change is made in
// PanelWorkScreen; OK writes the screen into the record.
#include "ladder/panel/PanelBlockScreens.h"
#include "ladder/panel/PanelDateFields.h"
#include "ladder/panel/PanelElementSteps.h"
#include "ladder/panel/PanelKeys.h"
#include "ladder/panel/PanelTexts.h"
#include "ladder/program/BlockRecords.h"
#include "ladder/program/ModelGroups.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace selvan {

using namespace PanelStates;

namespace {

// Codes for the cell at row 3, column 2: 13 when row 3 shows an input, 10 when its input cells are
// blank.
constexpr std::uint8_t GlyphNoLowerInput = 10;
constexpr std::uint8_t GlyphLowerInput = 13;

// A value field that starts with one of these letters holds a reference, such as T1, in place of
// digits.
bool isReferenceLetter(std::uint8_t c) { return c == 'A' || c == 'T' || c == 'C'; }
bool isDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }
// Wraps without a carry, 0 DOWN to 9, and leaves a character that is no digit as it is.
std::uint8_t stepDigit(std::uint8_t c, bool up) { return isDigit(c) ? static_cast<std::uint8_t>('0' + (c - '0' + (up ? 1 : 9)) % 10) : c; }
// A digit character stepped within lo..hi with wrap.
std::uint8_t stepRange(std::uint8_t c, char lo, char hi, bool up)
{
    // A character outside the range starts again at lo, whichever key was pressed.
    if (c < lo || c > hi) return static_cast<std::uint8_t>(lo);
    if (up) return c == hi ? static_cast<std::uint8_t>(lo) : static_cast<std::uint8_t>(c + 1);
    return c == lo ? static_cast<std::uint8_t>(hi) : static_cast<std::uint8_t>(c - 1);
}

} // namespace

// Puts the work screen's character back on the LCD at the cursor before a key moves it; otherwise
// the cell left behind would keep whatever the LCD shows there. The returned reference is the
// cursor itself, so callers move it by assignment.
PanelCursor& PanelKeys::RestoreFieldCursorCell()
{
    PanelCursor& c = p_.PanelFieldCursor;
    c.Row = std::clamp(c.Row, 0, 3);
    c.Column = std::clamp(c.Column, 0, 11);
    p_.LcdScreen[static_cast<std::size_t>(c.Row * LcdColumns + c.Column)] = Work(c.Row, c.Column);
    return c;
}

// Row and column are clamped, so a look one cell past the edge reads the edge cell: column 12
// gives column 11. The result refers to the screen, so assigning to it changes the edited value.
std::uint8_t& PanelKeys::Work(int row, int column)
{
    return p_.PanelWorkScreen[static_cast<std::size_t>(std::clamp(row, 0, 3) * LcdColumns + std::clamp(column, 0, 11))];
}

// The letter and the number are stepped as a pair. A letter step writes both cells back, because
// the number is part of what the stepping function was given; a number step leaves the letter cell
// alone.
void PanelKeys::StepOperandPair(int row, int column, bool letter, bool up)
{
    PanelEditChar e{Work(row, column), Work(row, column + 1)};
    if (letter) {
        if (up) NextContactLetter(e, t_.ModelCode(), true);
        else PrevContactLetter(e, t_.ModelCode(), true);
        Work(row, column) = e[0];
    } else {
        if (up) NextOperandIndex(e);
        else PrevOperandIndex(e);
    }
    Work(row, column + 1) = e[1];
}

bool PanelKeys::BlockScreenSel()
{
    // The parameter screens have consecutive menu states, so the difference is the block kind, 0
    // to 6, by which the key routines here choose their rules.
    const int kind = p_.PanelMenuState - ParamFirst;
    PanelCursor& c = p_.PanelFieldCursor;
    if (!p_.PanelEditActive) {
        // Column 10 is the block name, which is browsed and not edited.
        p_.PanelEditActive = !t_.Mode.RunState && !p_.PanelSelModifier && c.Column != 10;
        if (p_.PanelFunBlockBrowse && c.Column == 10) {
            p_.PanelEditActive = false;
            c.Row = 2;
            const int model = t_.ModelCode();
            // The successor on a model without the extra kinds, indexed by the current kind. The
            // lines below add the others: where a model has all of them the order is 0, 1, 3, 2,
            // 4, 5, 6 and back to 0.
            static constexpr std::array<int, 7> plainNext{1, 3, 4, 4, 0, 0, 0};
            int next = plainNext[static_cast<std::size_t>(kind)];
            if (kind == 3 && isAnalogModel(model)) next = 2;
            // A kind that the model lacks is passed over: without PWM, kind 4 leads to 6 on a data
            // link model and to 0 otherwise.
            if (kind == 4) next = isPwmModel(model) ? 5 : isDataLinkModel(model) ? 6 : 0;
            if (kind == 5) next = isDataLinkModel(model) ? 6 : 0;
            ShowBlockParamScreen(ParamFirst + next, 1);
        }
        // Taken after a possible change of block kind, so that the copy matches the screen now
        // shown.
        p_.LcdEditBackup = p_.PanelWorkScreen;
        return true;
    }
    const auto toggleCase = [&](int row) {
        std::uint8_t& letter = Work(row, 0);
        static constexpr std::string_view letters = "CGIMQRTXYcgimqrtxy";
        if (letters.find(static_cast<char>(letter)) != std::string_view::npos)
            letter = static_cast<std::uint8_t>(std::isupper(letter) ? std::tolower(letter) : std::toupper(letter));
    };
    const std::uint8_t mode = Work(0, 3);
    if (kind == 0 || kind == 1) {
        // In modes 7 and 8 row 1 of kind 1 has no contact letter, so there is no case to turn.
        const bool operandRow = c.Row == 3 || (kind == 1 && c.Row == 1 && mode != '7' && mode != '8');
        if (operandRow && c.Column <= 1) toggleCase(c.Row);
        else if (c.Column >= 3 && c.Column <= 8 && (c.Row >= 2 || (kind == 1 && c.Row == 1))) {
            // The digits that CycleReference puts back must have the form the field needs: for
            // kind 0 the time base in row 1 places the point, for kind 1 row 1 holds a value with
            // two decimals and the other rows six digits.
            const std::string_view zero = kind == 0 ? (Work(1, 1) == '1' ? "00.00" : Work(1, 1) == '2' ? "000.0" : "0000")
                                                    : (c.Row == 1 ? "00.00" : "000000");
            CycleReference(c.Row, 3, kind == 0 ? 7 : 8, zero, !isAnalogModel(t_.ModelCode()));
        }
    } else if (kind == 2) {
        if ((c.Row == 1 || c.Row == 2) && c.Column == 1) {
            std::uint8_t& letter = Work(c.Row, 0);
            // The letters go round A, T, C and back to A; another character stays.
            letter = letter == 'A' ? 'T' : letter == 'T' ? 'C' : letter == 'C' ? 'A' : letter;
            // A number above 4 falls back to 1 when the letter becomes A: C7 turns into A1.
            if (letter == 'A' && Work(c.Row, 1) > '4') Work(c.Row, 1) = '1';
        } else if (c.Row == 3 && c.Column >= 3 && c.Column <= 7) {
            // The last argument is false, so A is offered here without asking for the model.
            CycleReference(3, 3, 7, "00.00", false);
        }
    } else if (kind == 5 && c.Row >= 1 && c.Column <= 1) {
        toggleCase(c.Row);
    }
    p_.LcdScreen = p_.PanelWorkScreen;
    return true;
}

// Takes a value field one step round digits, A, T, C and back to digits; with noAnalog the step
// from digits goes straight to T. The old value is not kept: a reference starts at number 1, and
// digits come back as the zero pattern.
void PanelKeys::CycleReference(int row, int first, int last, std::string_view zero, bool noAnalog)
{
    PanelCursor& c = p_.PanelFieldCursor;
    const std::uint8_t kind = Work(row, first);
    // A reference needs two cells, so the rest of the field is blanked; the digit branch fills it
    // again.
    for (int col = first + 2; col <= last; ++col) Work(row, col) = ' ';
    const auto reference = [&](std::uint8_t letter) {
        Work(row, first) = letter;
        Work(row, first + 1) = '1';
        // The cursor goes to the number, since UP and DOWN step the number of a reference and not
        // its letter.
        c = {row, first + 1};
    };
    if (isDigit(kind)) reference(noAnalog ? 'T' : 'A');
    else if (kind == 'A') reference('T');
    else if (kind == 'T') reference('C');
    else {
        // Reached from C and also from a blank field. The pattern is cut off at the last column of
        // the field.
        for (std::size_t i = 0; i < zero.size() && first + static_cast<int>(i) <= last; ++i)
            Work(row, first + static_cast<int>(i)) = static_cast<std::uint8_t>(zero[i]);
        c = {row, first};
    }
}

void PanelKeys::BlockScreenStep(bool up)
{
    const int kind = p_.PanelMenuState - ParamFirst;
    PanelCursor& c = RestoreFieldCursorCell();
    if (p_.PanelSelModifier && p_.PanelFunBlockBrowse) {
        const int max = BlockScreenMaxNumber(kind);
        int n = HexDigitOf(Work(2, 11));
        // Wraps at both ends: with 15 blocks, 15 UP gives 1 and 1 DOWN gives 15. A number out of
        // range leads to 1 on UP and to the last block on DOWN.
        n = up ? (n >= max || n < 1 ? 1 : n + 1) : (n <= 1 || n > max ? max : n - 1);
        c = {2, 10};
        p_.PanelEditActive = false;      // an edit of the block left behind is dropped
        ShowBlockParamScreen(p_.PanelMenuState, n);
        return;
    }
    // The key ends an edit and does nothing else.
    if (Running() || p_.PanelSelModifier) {
        p_.PanelEditActive = false;
        return;
    }
    // UP and DOWN change the value during an edit and otherwise move to another field.
    if (p_.PanelEditActive) {
        StepBlockValue(kind, up);
        p_.LcdScreen = p_.PanelWorkScreen;
    } else {
        MoveBlockField(kind, up);
    }
}

// The fields of a screen form a ring, with DOWN going from the mode in row 0 through the rows and
// back. Fields that the mode does not show are left out, so the target depends on the mode
// character and on blank cells in the work screen.
void PanelKeys::MoveBlockField(int kind, bool up)
{
    PanelCursor& c = p_.PanelFieldCursor;
    // A value field is entered at its first digit, or at column 4 when it holds a reference, so
    // that the cursor stands on the number.
    const auto atc = [&](int row) { return PanelCursor{row, isReferenceLetter(Work(row, 3)) ? 4 : 3}; };
    const PanelCursor mode{0, 3};
    const std::uint8_t m = Work(0, 3);
    switch (kind) {
    case 0: {
        // With a paired timer or mode 7 the ring shrinks to rows 1 and 2: both keys go from one to
        // the other.
        const bool paired = p_.PairedTimerShown || m == '7';
        // A blank first cell in row 3 means that the mode has no second input, and row 3 is
        // skipped.
        const bool second = Work(3, 0) != ' ';
        if (c.Row == 0) c = up ? (second ? PanelCursor{3, 0} : atc(2)) : PanelCursor{1, 1};
        else if (c.Row == 1) c = up ? (paired ? atc(2) : mode) : atc(2);
        else if (c.Row == 2) c = up ? PanelCursor{1, 1} : paired ? PanelCursor{1, 1} : second ? PanelCursor{3, 0} : mode;
        else c = up ? atc(2) : mode;
        break;
    }
    case 1: {
        // The entry column of row 1 follows what can be changed there: the number alone in mode 7,
        // the value in mode 8, the contact letter otherwise.
        const PanelCursor input = m == '7' ? PanelCursor{1, 1} : m == '8' ? atc(1) : PanelCursor{1, 0};
        // In mode 8 row 3 holds a value in place of the reset input.
        const PanelCursor reset = m == '8' ? atc(3) : PanelCursor{3, 0};
        if (c.Row == 0) c = up ? reset : input;
        else if (c.Row == 1) c = up ? mode : atc(2);
        else if (c.Row == 2) c = up ? input : reset;
        else c = up ? atc(2) : mode;
        break;
    }
    case 2: {
        // Row 3 is skipped when its value cells are blank, and row 2 when its operand is.
        bool refBlank = true;
        for (int col = 3; col <= 7; ++col) refBlank = refBlank && Work(3, col) == ' ';
        const bool ayBlank = Work(2, 0) == ' ' && Work(2, 1) == ' ';
        if (c.Row == 0) c = up ? (refBlank ? PanelCursor{2, 1} : atc(3)) : PanelCursor{1, 1};
        else if (c.Row == 1) c = up ? mode : ayBlank ? atc(3) : PanelCursor{2, 1};
        else if (c.Row == 2) c = up ? PanelCursor{1, 1} : refBlank ? mode : atc(3);
        else c = up ? (ayBlank ? PanelCursor{1, 1} : PanelCursor{2, 1}) : mode;
        break;
    }
    case 3: {
        // With dates the cursor stands on the month's units, column 4, in rows 2 and 3 and on the
        // first year digit, column 3, in row 0. With weekdays it is the other way round: the
        // second weekday letter is in column 4 and the first hour digit in column 3.
        const bool date = Work(1, 1) == '3';
        if (c.Row == 0) c = up ? PanelCursor{3, date ? 4 : 3} : PanelCursor{1, 1};
        else if (c.Row == 1) c = up ? PanelCursor{0, date ? 3 : 4} : PanelCursor{2, date ? 4 : 3};
        else if (c.Row == 2) c = up ? PanelCursor{1, 1} : PanelCursor{3, c.Column > 7 ? (date ? 4 : 3) : c.Column};
        else c = up ? PanelCursor{2, c.Column} : PanelCursor{0, date ? 3 : 4};
        break;
    }
    case 4:
        if (c.Row == 0) {
            // The mode is the one field of this screen, so either key leads to the block name, and
            // without browsing the cursor stays.
            if (p_.PanelFunBlockBrowse) c = {2, 10};
        } else {
            c = mode;
        }
        break;
    case 5:
        if (c.Row == 0) c = up ? PanelCursor{3, 0} : PanelCursor{1, 0};
        else if (c.Row == 1) c = up ? mode : PanelCursor{2, 0};
        else if (c.Row == 2) c = up ? (c.Column == 10 ? mode : PanelCursor{1, 0})
                                    : PanelCursor{3, c.Column == 10 ? 7 : c.Column <= 1 ? 0 : c.Column};
        else c = up ? PanelCursor{2, c.Column <= 1 ? 0 : c.Column} : mode;
        break;
    default: {
        // The word number in row 3 can be changed in mode 2 alone; in the other mode row 3 is left
        // out of the ring.
        const bool words = m == '2';
        if (c.Row == 0) c = up ? (words ? PanelCursor{3, 5} : PanelCursor{2, 10}) : PanelCursor{1, 1};
        else if (c.Row == 1) c = up ? mode : PanelCursor{2, 10};
        else if (c.Row == 2) c = up ? PanelCursor{1, 1} : words ? PanelCursor{3, 5} : mode;
        else c = up ? PanelCursor{2, 10} : mode;
        break;
    }
    }
}

// Steps the value under the cursor in the work screen; the record is untouched until OK. Cells
// that depend on the changed one are rewritten here too, so that the screen stays consistent with
// its mode.
void PanelKeys::StepBlockValue(int kind, bool up)
{
    const PanelCursor c = p_.PanelFieldCursor;
    std::uint8_t& cell = Work(c.Row, c.Column);
    // The second cell of a reference is stepped as an operand number; another cell of the field is
    // stepped as a plain digit.
    const auto valueCell = [&](int firstColumn) {
        if (c.Column == firstColumn + 1 && isReferenceLetter(Work(c.Row, firstColumn))) StepOperandPair(c.Row, firstColumn, false, up);
        else cell = stepDigit(cell, up);
    };
    switch (kind) {
    case 0:
        if (c.Row == 0 && c.Column == 3) {
            cell = stepRange(cell, '1', '6', up);
            // Modes 1 and 5 have no second input, so row 3 is blanked; the other modes start it at
            // I1.
            const bool single = cell == '1' || cell == '5';
            Work(3, 0) = single ? ' ' : 'I';
            Work(3, 1) = single ? ' ' : '1';
            Work(3, 2) = single ? GlyphNoLowerInput : GlyphLowerInput;
        } else if (c.Row == 1 && c.Column == 1) {
            const std::uint8_t old = cell;
            // Columns of the last two digits under the old time base: 6 and 7 in "12.34", 5 and 7
            // in "123.4", 5 and 6 in "1234". They have to be read before the point moves.
            const int a = old == '1' ? 6 : 5;
            const int b = old == '1' || old == '2' ? 7 : 6;
            const std::uint8_t third = Work(2, a);
            const std::uint8_t fourth = Work(2, b);
            cell = stepRange(cell, '1', '4', up);
            if (!isReferenceLetter(Work(2, 3))) {
                // The digits stay and the point moves with the base: "12.34" becomes "123.4" and
                // then "1234" followed by a blank.
                const std::array<std::uint8_t, 3> tail = cell == '1'   ? std::array<std::uint8_t, 3>{'.', third, fourth}
                                                         : cell == '2' ? std::array<std::uint8_t, 3>{third, '.', fourth}
                                                                       : std::array<std::uint8_t, 3>{third, fourth, ' '};
                for (int i = 0; i < 3; ++i) Work(2, 5 + i) = tail[static_cast<std::size_t>(i)];
            }
        } else if (c.Row == 2 && c.Column >= 3 && c.Column <= 7) {
            valueCell(3);
        } else if (c.Row == 3 && c.Column <= 1) {
            StepOperandPair(3, 0, c.Column == 0, up);
        }
        break;
    case 1: {
        // Taken before the step; the branches for the other cells use it.
        const std::uint8_t mode = Work(0, 3);
        if (c.Row == 0 && c.Column == 3) {
            cell = stepRange(cell, '1', '8', up);
            // A mode step starts the input again at I1, because the modes differ in which inputs
            // they take.
            Work(1, 0) = 'I';
            Work(1, 1) = '1';
            if (cell == '8') {
                // Cell 15 is row 1, column 3, and cell 39 is row 3, column 3. Mode 8 has a value
                // in both places, and row 3 loses its input.
                PutLcdText(p_.PanelWorkScreen, 15, "00.00");
                Work(3, 0) = ' ';
                Work(3, 1) = ' ';
                Work(3, 2) = GlyphNoLowerInput;
                PutLcdText(p_.PanelWorkScreen, 39, "000000");
            } else {
                // The input in row 3 starts as M1 in mode 7 and as I1 in modes 1 to 6.
                Work(3, 0) = cell == '7' ? 'M' : 'I';
                Work(3, 1) = '1';
                // The values of mode 8 are removed from rows 1 and 3, where the other modes have
                // none.
                for (int col = 3; col <= 7; ++col) Work(1, col) = ' ';
                Work(3, 2) = GlyphLowerInput;
                for (int col = 3; col <= 8; ++col) Work(3, col) = ' ';
            }
        } else if (c.Row >= 1 && c.Column >= 3 && c.Column <= 8) {
            valueCell(3);
        } else if ((c.Row == 1 || c.Row == 3) && c.Column == 0) {
            StepOperandPair(c.Row, 0, true, up);
        } else if ((c.Row == 1 || c.Row == 3) && c.Column == 1) {
            // In modes 7 and 8 the input is number 1 or 2, so either key changes to the other one.
            if (c.Row == 1 && (mode == '7' || mode == '8')) cell = cell == '1' ? '2' : '1';
            else StepOperandPair(c.Row, 0, false, up);
        }
        break;
    }
    case 2:
        if (c.Row == 0 && c.Column == 3) {
            cell = stepRange(cell, '1', '5', up);
        } else if ((c.Row == 1 || c.Row == 2) && c.Column == 1) {
            // An A operand runs from 1 to 8; the numbers of the other letters follow
            // StepOperandPair.
            if (Work(c.Row, 0) == 'A') cell = stepRange(cell, '1', '8', up);
            else StepOperandPair(c.Row, 0, false, up);
        } else if (c.Row == 3 && c.Column >= 3 && c.Column <= 7) {
            valueCell(3);
        }
        break;
    case 3: StepClockSwitchValue(up); break;
    case 4:
        if (c.Row == 0 && c.Column == 3) cell = stepRange(cell, '1', '2', up);
        break;
    case 5: StepPwmValue(up); break;
    default: StepDataLinkValue(up); break;
    }
}

void PanelKeys::StepClockSwitchValue(bool up)
{
    const PanelCursor c = p_.PanelFieldCursor;
    std::uint8_t& cell = Work(c.Row, c.Column);
    // Read before the mode can change below; the branches after that depend on the layout now on
    // the screen.
    const bool date = Work(1, 1) == '3';
    if (c.Row == 1 && c.Column == 1) {
        cell = stepRange(cell, '1', '3', up);
        // Mode 3 shows years and dates where the other modes show weekdays and times, so the
        // fields are filled anew: years in row 0, dates in rows 2 and 3.
        if (cell == '3') {
            PutLcdText(p_.PanelWorkScreen, 3, "00-00");
            PutLcdText(p_.PanelWorkScreen, 27, "01.01");
            PutLcdText(p_.PanelWorkScreen, 39, "01.01");
        } else {
            // Stepping between modes 1 and 2 comes through here as well and also sets both
            // weekdays to Sunday and both times to 00:00.
            const int language = PanelLanguage(t_.DeviceLanguage);
            if (language != 6) {
                const auto sunday = HomeWeekdayCells(language, 0);
                for (int col : {3, 6}) {
                    Work(0, col) = (*sunday)[0];
                    Work(0, col + 1) = (*sunday)[1];
                }
            }
            PutLcdText(p_.PanelWorkScreen, 27, "00:00");
            PutLcdText(p_.PanelWorkScreen, 39, "00:00");
        }
        return;
    }
    if (c.Row == 0 && !date && (c.Column == 4 || c.Column == 7)) {
        // Language 6 steps through the weekday letters of language 0.
        const int language = PanelLanguage(t_.DeviceLanguage) == 6 ? 0 : PanelLanguage(t_.DeviceLanguage);
        for (int day = 0; day < 7; ++day) {
            const auto letters = HomeWeekdayCells(language, day);
            // The day is found by comparing both letters, since the screen holds no day number.
            // When no day matches, the cells stay as they are.
            if (!letters || (*letters)[0] != Work(0, c.Column - 1) || (*letters)[1] != cell) continue;
            // Adding 6 modulo 7 is one day back: Sunday, 0, leads to Saturday, 6.
            const auto next = HomeWeekdayCells(language, (day + (up ? 1 : 6)) % 7);
            Work(0, c.Column - 1) = (*next)[0];
            cell = (*next)[1];
            break;
        }
        return;
    }
    LcdScreenBuffer& w = p_.PanelWorkScreen;
    // The last day of the month of date row 2 or 3, in the year above it on row 0.
    const auto lastDay = [&](int row) { return PanelMonthLastDay(LcdTwoDigits(w, row, 3), LcdTwoDigits(w, 0, row == 2 ? 3 : 6)); };
    if (c.Row == 0 && date && c.Column >= 3 && c.Column <= 7) {
        cell = stepDigit(cell, up);
        // The year in columns 3 and 4 belongs to the date in row 2, the one in columns 6 and 7 to
        // the date in row 3.
        const int row = c.Column <= 4 ? 2 : 3;
        // A new year can take 29 February away: with 02.29 in row 2, year 24 stepped to 25 makes
        // the date 02.28.
        if (LcdTwoDigits(w, row, 3) == 2 && LcdTwoDigits(w, row, 6) > 28 && lastDay(row) == 28) PutLcdTwoDigits(w, row, 6, 28);
        return;
    }
    if (c.Row < 2) return;
    if (date) {
        if (c.Column == 4) {
            // The month is stored first, because lastDay reads it from the screen. 01.31 stepped
            // UP then becomes 02.28, or 02.29 in a leap year.
            PutLcdTwoDigits(w, c.Row, 3, StepPanelMonth(LcdTwoDigits(w, c.Row, 3), up));
            const int day = LcdTwoDigits(w, c.Row, 6);
            if (day > 28) PutLcdTwoDigits(w, c.Row, 6, std::min(day, lastDay(c.Row)));
        } else if (c.Column == 7) {
            PutLcdTwoDigits(w, c.Row, 6, StepPanelDay(LcdTwoDigits(w, c.Row, 6), lastDay(c.Row), up));
        }
        return;
    }
    switch (c.Column) {
    // The limits keep the hour within 00 to 23: with units above 3 the tens go no further than 1,
    // so 14 UP gives 04.
    case 3: cell = stepRange(cell, '0', Work(c.Row, 4) > '3' ? '1' : '2', up); break;
    // The other half of the rule: after tens of 2 the units run from 0 to 3, and 23 UP gives 20.
    case 4: cell = stepRange(cell, '0', Work(c.Row, 3) > '1' ? '3' : '9', up); break;
    case 6: cell = stepRange(cell, '0', '5', up); break;
    case 7: cell = stepDigit(cell, up); break;
    default: break;
    }
}

void PanelKeys::StepPwmValue(bool up)
{
    const PanelCursor c = p_.PanelFieldCursor;
    std::uint8_t& cell = Work(c.Row, c.Column);
    if (c.Row == 0 && c.Column == 3) {
        cell = stepRange(cell, '1', '8', up);
        // The step's two values from the record; changes to the previous step are dropped.
        ProgramTables shown;
        // A scratch copy of the tables is set to the new step and composed, so that the program's
        // own record does not change before OK.
        shown.PwmParams = t_.PwmParams;
        MutablePwmView{shown.PwmParams}.setShownStep(static_cast<std::uint8_t>(cell - '0'));
        LcdScreenBuffer screen = p_.PanelWorkScreen;
        ComposeBlockParamScreen(shown, 5, 1, screen);
        // Just the two value fields are taken over; an input already changed on the work screen is
        // kept.
        for (int row : {2, 3})
            for (int col = 3; col <= 7; ++col) Work(row, col) = screen[static_cast<std::size_t>(row * LcdColumns + col)];
    } else if ((c.Row == 2 || c.Row == 3) && c.Column >= 3 && c.Column <= 7) {
        const std::uint8_t before = cell;
        cell = stepDigit(cell, up);
        long value = 0;
        for (int col = 3; col <= 7; ++col) value = value * 10 + (isDigit(Work(c.Row, col)) ? Work(c.Row, col) - '0' : 0);
        // A step that takes the five digits above 32767 is undone: with 32767, UP on the first
        // digit would give 42767, so the 3 stays.
        if (value > 32767) cell = before;
    } else if (c.Row >= 1 && c.Column <= 1) {
        StepOperandPair(c.Row, 0, c.Column == 0, up);
    }
}

void PanelKeys::StepDataLinkValue(bool up)
{
    const PanelCursor c = p_.PanelFieldCursor;
    std::uint8_t& cell = Work(c.Row, c.Column);
    // The highest number that an operand range may reach, by letter. The count, first-number and
    // last-number cells are kept within it.
    const auto maxLast = [](std::uint8_t letter) {
        switch (letter) {
        case 'I': case 'X': case 'Y': return 12;
        case 'M': return 15;
        default: return 8;
        }
    };
    // Writes the word range of row 3. In mode 2 the first word is the one on the screen, so cells
    // 4 and 5 of that row must be set before the call. Otherwise it follows from the station
    // number: station 03 with a count of 4 gives 8 * 3 + 1 = 25 and "W25-28".
    const auto writeWords = [&] {
        const int count = std::max(HexDigitOf(Work(1, 1)), 1);
        int first = 1;
        if (Work(0, 3) == '2') {
            first = std::max(HexDigitOf(Work(3, 4)), 0) * 10 + std::max(HexDigitOf(Work(3, 5)), 0);
        } else {
            const auto digit = [](char ch) { return ch >= '0' && ch <= '9' ? ch - '0' : 0; };
            first = 8 * ((digit(t_.StationId[0]) * 10 + digit(t_.StationId[1])) % 8) + 1;
        }
        char text[16];
        std::snprintf(text, sizeof text, "W%02d-%02d", std::clamp(first, 0, 99), std::clamp(first + count - 1, 0, 99));
        PutLcdText(p_.PanelWorkScreen, 3 * LcdColumns + 3, text);
    };
    // The last number is first + count - 1 as one hexadecimal digit: first 9 and count 4 give 12,
    // shown as C.
    const auto writeLast = [&] { Work(1, 8) = HexDigitChar(std::max(HexDigitOf(Work(1, 5)), 1) + std::max(HexDigitOf(Work(1, 1)), 1) - 1); };
    if (c.Row == 1 && c.Column == 1) {
        cell = stepRange(cell, '1', '8', up);
        const int limit = maxLast(Work(1, 3));
        const int first = std::max(HexDigitOf(Work(1, 5)), 1);
        if (first + (cell - '0') - 1 > limit) cell = static_cast<std::uint8_t>(up ? '1' : '0' + std::clamp(limit + 1 - first, 1, 8));
        // Both ranges depend on the count, so both are written again.
        writeLast();
        writeWords();
    } else if (c.Row == 0 && c.Column == 3) {
        cell = stepRange(cell, '1', '2', up);
        // The record number is read from the block name on the screen and clamped to 1 to 8, so
        // that the lookup stays in range.
        const LinkView r{t_.block(BlockKind::L, std::clamp(HexDigitOf(Work(2, 11)), 1, 8))};
        if (cell == '2') {
            // The record holds the first word with one decimal digit in each half: 0x25 is shown
            // as 25. writeWords reads these cells back.
            Work(3, 4) = static_cast<std::uint8_t>('0' + std::min(r.firstWord() >> 4, 9));
            Work(3, 5) = static_cast<std::uint8_t>('0' + std::min(r.firstWord() & 15, 9));
        }
        Work(2, 4) = Work(2, 7) = cell == '2' ? 226 : 227;
        writeWords();
    } else if (c.Row == 1 && c.Column == 3) {
        PanelEditChar e{cell, '1'};
        if (up) NextLinkOperandLetter(e);
        else PrevLinkOperandLetter(e);
        cell = e[0];
        Work(1, 5) = '1';
        // A new letter starts again at number 1, so the last number equals the count.
        Work(1, 8) = Work(1, 1);
    } else if (c.Row == 1 && c.Column == 5) {
        PanelEditChar e{Work(1, 3), cell};
        if (up) NextOperandIndex(e);
        else PrevOperandIndex(e);
        cell = e[1];
        const int limit = maxLast(Work(1, 3));
        const int count = std::max(HexDigitOf(Work(1, 1)), 1);
        // Wraps like the count: with M and a count of 4, UP past 12 gives 1 and DOWN from 1 ends
        // at 15 + 1 - 4 = 12, shown as C.
        if (HexDigitOf(cell) + count - 1 > limit) cell = up ? '1' : HexDigitChar(std::max(limit + 1 - count, 1));
        writeLast();
    } else if (c.Row == 3 && c.Column == 5 && Work(0, 3) == '2') {
        int first = std::max(HexDigitOf(Work(3, 4)), 0) * 10 + std::max(HexDigitOf(Work(3, 5)), 0);
        // The first word moves by eight through 1, 9, 17 up to 57; 57 UP gives 1 and 1 DOWN gives
        // 57.
        first = up ? (first + 8 > 57 ? 1 : first + 8) : (first - 8 < 1 ? 57 : first - 8);
        Work(3, 4) = static_cast<std::uint8_t>('0' + first / 10);
        Work(3, 5) = static_cast<std::uint8_t>('0' + first % 10);
        writeWords();
    }
}

// Moves the cursor inside the current row by the rules of the block kind. Outside an edit and
// while browsing, RIGHT at the end of a value goes on to the block name at row 2, column 10, and
// LEFT leads back; during an edit the cursor does not go there.
void PanelKeys::BlockScreenLeftRight(bool right)
{
    const int kind = p_.PanelMenuState - ParamFirst;
    PanelCursor& c = RestoreFieldCursorCell();
    if (Running()) {
        p_.PanelEditActive = false;
        return;
    }
    if (p_.PanelSelModifier) return;
    const bool edit = p_.PanelEditActive;
    const bool browse = p_.PanelFunBlockBrowse;
    // Characters that end a value field: a blank, V or one of two cell codes.
    const auto ends = [&](std::uint8_t ch) { return ch == ' ' || ch == 14 || ch == 11 || ch == 'V'; };
    // RIGHT through a value: one further over '.', at its end to the block name while browsing.
    const auto rightInValue = [&](int last, int editLast) {
        if (c.Column < 3 || c.Column > (edit ? editLast : last)) return;
        int next = c.Column + 1;
        // In "12.34" the cursor goes from the 2 straight to the 3.
        if (Work(c.Row, next) == '.') ++next;
        if (next > last || ends(Work(c.Row, next))) {
            if (browse && !edit) c = {2, 10};
            return;
        }
        if (!edit || next <= editLast + 1) c.Column = next;
    };
    // LEFT through a value, stopping at its first digit, or at the number when the field holds a
    // reference.
    const auto leftInValue = [&](int first) {
        if (c.Column == 10) {
            int col = 7 + (kind == 1 ? 1 : 0);
            // From the block name the cursor goes to the last filled cell: it starts at column 7,
            // or 8 for the six digits of kind 1, and passes over trailing blanks.
            for (int i = 0; i < 4 && col > 3 && Work(c.Row, col) == ' '; ++i) --col;
            c.Column = col;
            return;
        }
        if (c.Column <= first) return;
        int prev = c.Column - 1;
        if (Work(c.Row, prev) == '.' || Work(c.Row, prev) == ':') --prev;
        // The letter of a reference is no stop; the cursor stays on its number.
        if (prev == 3 && isReferenceLetter(Work(c.Row, 3))) prev = 4;
        if (prev >= 3) c.Column = prev;
    };
    switch (kind) {
    case 0:
        if (c.Row == 2) {
            if (right) rightInValue(7, 6);
            else leftInValue(3);
        } else if (c.Row == 3) {
            if (right && c.Column == 0) c.Column = 1;
            if (!right && c.Column == 1) c.Column = 0;
        }
        break;
    case 1: {
        // In mode 8 row 1 holds the high-speed input (column 1) before its value; in modes
        // 7 and 8 the input of row 1, and in mode 8 that of row 3, has no contact letter.
        const std::uint8_t mode = Work(0, 3);
        const bool inputRow = mode == '8' && c.Row == 1;
        if (c.Row >= 1 && c.Column >= 3) {
            if (right) {
                rightInValue(8, 7);
            } else if (inputRow && !edit && c.Column == 3) {
                c.Column = 1;
            } else {
                const int from = c.Column;
                leftInValue(3);
                // leftInValue leaves the cursor on the number of a reference, so the way on to the
                // input is made here.
                if (inputRow && from == 4 && isReferenceLetter(Work(1, 3))) c.Column = 1;
            }
        } else if ((c.Row == 1 || c.Row == 3) && c.Column <= 1) {
            if (right && c.Column == 0) c.Column = 1;
            else if (right && mode == '8' && !edit) c.Column = isReferenceLetter(Work(c.Row, 3)) ? 4 : 3;
            // Tells whether the row has a contact letter that LEFT can reach: both input rows in
            // modes below 7, row 3 alone in mode 7.
            const bool letter = mode < '7' || (mode == '7' && c.Row == 3);
            if (!right && c.Column == 1 && letter) c.Column = 0;
        }
        break;
    }
    case 2:
        if (c.Row == 3 || c.Column == 10) {
            if (c.Column == 10 && !right) {
                // The block name is on row 2 but the value on row 3, so the row is changed before
                // leftInValue looks for its last filled cell.
                c.Row = 3;
                leftInValue(3);
            } else if (right) {
                rightInValue(7, 6);
            } else {
                leftInValue(3);
            }
        } else if (right && browse && !edit && (c.Column == 1 || c.Column == 3)) {
            // The mode and the operands have one stop a row, so RIGHT goes straight to the block
            // name.
            c = {2, 10};
        }
        break;
    case 4:
        if (!edit && right && browse && c.Row == 0 && c.Column == 3) c = {2, 10};
        else if (!edit && !right && c.Row == 2 && c.Column == 10) c = {0, 3};
        break;
    case 3: ClockSwitchLeftRight(right); break;
    case 5: PwmLeftRight(right); break;
    default: DataLinkLeftRight(right); break;
    }
}

void PanelKeys::ClockSwitchLeftRight(bool right)
{
    PanelCursor& c = p_.PanelFieldCursor;
    const bool edit = p_.PanelEditActive;
    const bool date = Work(1, 1) == '3';
    if (c.Row == 0) {
        if (date) {
            int next = c.Column + (right ? 1 : -1);
            // Steps over the '-' between the two years; the stops are columns 3, 4, 6 and 7.
            if (Work(0, next) == '-') next += right ? 1 : -1;
            if (next >= 3 && next <= 7) c.Column = next;
        } else if (right && c.Column == 4) {
            // A weekday has one stop, on its second letter, so the cursor changes between columns
            // 4 and 7.
            c.Column = 7;
        } else if (!right && c.Column == 7) {
            c.Column = 4;
        }
        return;
    }
    if (c.Row != 2 && c.Row != 3) return;
    if (right) {
        // Row 2 is the row with the block name, so outside an edit RIGHT may pass its last digit;
        // in row 3 it stops at column 7.
        const bool blankEnds = c.Row == 2 && !edit;
        if (c.Column < 3 || c.Column > (blankEnds ? 7 : 6)) return;
        int next = c.Column + 1;
        if (Work(c.Row, next) == ':') next += 1;
        else if (Work(c.Row, next) == '.') next += 2;   // over the '.' onto the day's units
        if (blankEnds && (next > 7 || Work(c.Row, next) == ' ')) {
            if (p_.PanelFunBlockBrowse) c = {2, 10};
            return;
        }
        if (next <= 7) c.Column = next;
        return;
    }
    if (c.Column < 4) return;
    // A date has two stops, the units of the month in column 4 and of the day in column 7, because
    // both are stepped as whole numbers.
    if (date && c.Column <= 7) {
        c.Column = 4;
        return;
    }
    if (c.Column > 7) {
        c.Column = date ? 4 : 7;
        return;
    }
    int prev = c.Column - 1;
    // Steps over the ':' of a time, from column 6 to column 4.
    if (Work(c.Row, prev) == ':') --prev;
    c.Column = std::max(prev, 3);
}

void PanelKeys::PwmLeftRight(bool right)
{
    PanelCursor& c = p_.PanelFieldCursor;
    const bool edit = p_.PanelEditActive;
    if (c.Row < 1) return;
    if (right) {
        if (c.Column == 0) {
            c.Column = 1;
        } else if (edit) {
            if ((c.Row == 2 || c.Row == 3) && c.Column >= 3 && c.Column <= 6) ++c.Column;
        } else if ((c.Row == 2 || c.Row == 3) && c.Column <= 7) {
            // Column 2 is no stop: from the input number the cursor goes to the first digit of the
            // value.
            const int next = c.Column == 1 ? 3 : c.Column + 1;
            // The test for column 7 comes first, so the cell beyond the value is not looked at.
            if (next > 7 || Work(c.Row, next) == ' ') {
                if (p_.PanelFunBlockBrowse) c = {2, 10};
            } else {
                c.Column = next;
            }
        }
        return;
    }
    if (c.Column == 1) {
        c.Column = 0;
    } else if (edit) {
        if ((c.Row == 2 || c.Row == 3) && c.Column >= 4 && c.Column <= 7) --c.Column;
    } else if (c.Row >= 2 && c.Column >= 3 && c.Column <= (c.Row == 2 ? 10 : 7)) {
        // The way back from the block name ends on the last digit, the one from the first digit on
        // the input number, and a blank cell in between is passed over.
        if (c.Column > 7) c.Column = 7;
        else if (c.Column == 3) c.Column = 1;
        else c.Column = Work(c.Row, c.Column - 1) == ' ' ? std::max(c.Column - 2, 3) : c.Column - 1;
    }
}

void PanelKeys::DataLinkLeftRight(bool right)
{
    PanelCursor& c = p_.PanelFieldCursor;
    const bool edit = p_.PanelEditActive;
    if (right) {
        // Row 1 has three stops: the count in column 1, the letter in 3 and the first number in 5.
        // During an edit the cursor does not leave the count, so it moves between letter and
        // number.
        if (c.Row == 1 && c.Column >= (edit ? 3 : 1) && c.Column <= 4) c.Column = c.Column == 1 ? 3 : 5;
        else if (c.Row == 3 && c.Column >= 3 && !edit) {
            if (p_.PanelFunBlockBrowse) c = {2, 10};
            else --c.Column;
        }
        return;
    }
    // The same stops backwards, 5 to 3 to 1; during an edit the letter in column 3 is the last
    // one.
    if (c.Row == 1 && c.Column >= (edit ? 4 : 2) && c.Column <= 5) c.Column = c.Column == 5 ? 3 : edit ? 3 : 1;
}

} // namespace selvan

// The LCD program view of the emulated panel (four program lines, twelve cells each, as
// the relay shows them): the cursor and window moves, the element edits of SEL, UP and
// DOWN, the line prompt, the vertical-link edit, and OK, DEL and ESC there. Program
// changes go through the ladder editor's line operations and the one junction rebuild.
#include "ladder/panel/PanelKeys.h"

#include "ladder/panel/PanelBlockScreens.h"
#include "ladder/panel/PanelElementSteps.h"
#include "ladder/program/BlockUsage.h"
#include "ladder/program/Junctions.h"
#include "ladder/program/ModelGroups.h"
#include "ladder/program/PairedTimers.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace selvan {

using namespace PanelStates;

namespace {

// A program line holds contacts as letter and number in columns 0-1, 3-4 and 6-7, link cells in 2,
// 5 and 8, and the coil in 9 to 11.
constexpr int CoilFunctionColumn = 9;
constexpr int CoilLetterColumn = 10;
constexpr int CoilNumberColumn = 11;

bool isLinkColumn(int c) { return c == 2 || c == 5 || c == 8; }
bool isContactLetterColumn(int c) { return c == 0 || c == 3 || c == 6; }
bool isContactNumberColumn(int c) { return c == 1 || c == 4 || c == 7; }
// Letters whose coil has a choice in the function column. For other letters the cursor skips
// column 9 and goes between 8 and 10.
bool hasCoilFunction(std::uint8_t letter) { return letter == 'Q' || letter == 'M' || letter == 'T' || letter == 'Y'; }
bool drivesBlock(std::uint8_t letter) { return UsageKindOfLetter(letter).has_value(); }

// The contact cycle of SEL while a contact is edited: blank, I1, i1, "--", blank.
void cycleLcdContact(std::uint8_t& letter, std::uint8_t& number)
{
    // 'D' is missing here because it has its own branch: its closed form takes '-' instead of a
    // number. Other letters restart at number 1, so M5 becomes m1, then "--", then blank. A letter
    // in neither list stays as it is.
    static constexpr std::string_view openLetters = "CGIMQRTXY";
    static constexpr std::string_view closedLetters = "cdgimqrtxy";
    if (letter == ' ') {
        letter = 'I';
        number = '1';
    } else if (openLetters.find(static_cast<char>(letter)) != std::string_view::npos) {
        letter = static_cast<std::uint8_t>(std::tolower(letter));
        number = '1';
    } else if (letter == 'D') {
        letter = 'd';
        number = '-';
    } else if (closedLetters.find(static_cast<char>(letter)) != std::string_view::npos) {
        letter = '-';
        number = '-';
    } else if (letter == '-') {
        letter = ' ';
        number = ' ';
    }
}

// The coil cycle of SEL while a coil is edited: blank gives Q1, anything else blank.
void cycleLcdCoil(std::uint8_t& function, std::uint8_t& letter, std::uint8_t& number)
{
    if (letter == ' ') {
        function = CoilPlain;
        letter = 'Q';
        number = '1';
    } else {
        function = letter = number = ' ';
    }
}

// A block driven by more than one coil of lines 0..199 (a paired T coil drives two).
bool hasDuplicateCoil(const ProgramTables& t)
{
    BlockUsageMarks marks;
    for (int line = 0; line < LadderLineCount; ++line) {
        const auto block = CoilBlockOfLine(t.LadderGrid.data() + line * LadderLineBytes);
        if (!block) continue;
        // Both tests come before MarkCoil, or a coil would collide with its own mark. With a plain
        // T4 coil on an earlier line, a paired T3 coil fails the second test, since 3 + 1 = 4 is
        // taken.
        if (marks.IsMarked(block->Kind, block->Number)) return true;
        if (block->Paired && marks.IsMarked(block->Kind, block->Number + 1)) return true;
        marks.MarkCoil(*block);
    }
    return false;
}

} // namespace

// LcdWindowLine is a byte offset into the grid, not a line number. With 12 bytes a line, window
// 24, row 1 and column 3 give 24 + 12 + 3 = 39.
int PanelKeys::CursorOffset() const
{
    return p_.LcdWindowLine + LadderLineBytes * p_.LcdProgramCursor.Row + p_.LcdProgramCursor.Column;
}

// Brings window, cursor, junctions and LCD back in step with the grid, and the key handlers rely
// on it before they index the grid. An offset of 30 is rounded down to 24. The junctions are
// rebuilt before the copy so that the screen shows the new ones. The copy overwrites whatever the
// LCD held.
void PanelKeys::RefreshWindow()
{
    // The window and the cursor come from outside data: keep them on whole lines.
    p_.LcdWindowLine = std::clamp(p_.LcdWindowLine / LadderLineBytes * LadderLineBytes, 0, LastGroupOffsetValue);
    p_.LcdProgramCursor.Row = std::clamp(p_.LcdProgramCursor.Row, 0, 3);
    p_.LcdProgramCursor.Column = std::clamp(p_.LcdProgramCursor.Column, 0, LcdColumns - 1);
    RebuildJunctions(t_);
    CopyLcdWindowLines(t_, p_.LcdWindowLine, p_.LcdScreen);
}

// With the SEL modifier the window jumps four lines and the cursor keeps its row, unless the jump
// passes an end. From window 24, up gives 24 - 48 = -24, so the window stops at 0 and the cursor
// goes to row 0.
void PanelKeys::ProgramMove(bool up)
{
    RefreshWindow();
    int& w = p_.LcdWindowLine;
    int& row = p_.LcdProgramCursor.Row;
    if (p_.PanelSelModifier) {
        if (up) {
            w -= 4 * LadderLineBytes;
            if (w < 0) row = 0;
            w = std::max(w, 0);
        } else {
            w += 4 * LadderLineBytes;
            if (w > LastGroupOffsetValue) row = 3;
            w = std::min(w, LastGroupOffsetValue);
        }
        p_.ModeNoticePending = true;
        p_.PanelOverlayTicks = 0;          // the notice starts
    } else {
        StepProgramCursor(up);
    }
    RefreshWindow();
}

// Moves the cursor inside the four visible rows first and scrolls by one line only when it is
// already on the edge row. At either end of the program nothing changes. The column is kept, and
// redrawing is left to the caller.
void PanelKeys::StepProgramCursor(bool up)
{
    int& w = p_.LcdWindowLine;
    int& row = p_.LcdProgramCursor.Row;
    if (up) {
        if (row > 0) --row;
        else if (w > 0) w -= LadderLineBytes;
    } else {
        if (row < 3) ++row;
        else if (w + LadderLineBytes <= LastGroupOffsetValue) w += LadderLineBytes;
    }
}

// Steps the character under the cursor straight in the grid and copies just the changed cells to
// the LCD. Junctions follow at the next RefreshWindow, and ProgramEscape can still put back the
// lines saved when the edit began. Link columns have no branch and do nothing.
void PanelKeys::ProgramStep(bool up)
{
    RefreshWindow();
    const int col = p_.LcdProgramCursor.Column;
    const int g = CursorOffset();
    auto& grid = t_.LadderGrid;
    const auto at = [](int i) { return static_cast<std::size_t>(i); };
    const auto show = [&](int i) {
        p_.LcdScreen[at(i - p_.LcdWindowLine)] = grid[at(i)];
    };
    const int model = t_.ModelCode();
    if (isContactLetterColumn(col)) {
        PanelEditChar e{grid[at(g)], grid[at(g + 1)]};
        if (up) NextContactLetter(e, model, false);
        else PrevContactLetter(e, model, false);
        grid[at(g)] = e[0];
        grid[at(g + 1)] = e[1];
        show(g);
        show(g + 1);
    } else if (isContactNumberColumn(col) || col == CoilNumberColumn) {
        // The letter goes along because the step works on the whole operand; only the number is
        // written back.
        PanelEditChar e{grid[at(g - 1)], grid[at(g)]};
        if (up) NextOperandIndex(e);
        else PrevOperandIndex(e);
        grid[at(g)] = e[1];
        show(g);
    } else if (col == CoilLetterColumn) {
        // The letter goes in as e[0]; afterwards e[0] is the function and e[1] the new letter. If
        // e[0] is not CoilPlain the grid is left alone. A new letter restarts at number 1.
        PanelEditChar e{grid[at(g)], 0};
        if (up) NextCoilLetter(e, model);
        else PrevCoilLetter(e, model);
        if (e[0] == CoilPlain) {
            grid[at(g - 1)] = e[0];
            grid[at(g)] = e[1];
            grid[at(g + 1)] = '1';
            for (int i = g - 1; i <= g + 1; ++i) show(i);
        }
    } else if (col == CoilFunctionColumn) {
        // Function and letter go in, and the function to store is read back from e[1]. The letter
        // cell is not touched.
        PanelEditChar e{grid[at(g)], grid[at(g + 1)]};
        if (up) NextCoilFunction(e);
        else PrevCoilFunction(e);
        grid[at(g)] = e[1];
        show(g);
    }
}

// Ends an edit and keeps its result: the new characters are already in the grid, so what is left
// is to mark the program changed and rebuild the junctions.
void PanelKeys::EndElementEdit()
{
    p_.PanelEditActive = false;
    t_.Mode.Modified = true;
    RefreshWindow();
}

// Checks the coil on the cursor line before the cursor may leave it. On false the edit stays
// active with an error flag set, and the callers return without moving. The duplicate scan covers
// the whole program, but runs only if this coil drives a block.
bool PanelKeys::ConfirmCoil(bool pairedCheck)
{
    const int line = p_.LcdWindowLine + LadderLineBytes * p_.LcdProgramCursor.Row;
    const auto* coil = t_.LadderGrid.data() + line + CoilFunctionColumn;
    if (drivesBlock(coil[1]) && hasDuplicateCoil(t_)) {
        p_.PanelEditActive = true;
        p_.DuplicateCoilError = true;
        return false;
    }
    // A paired timer also needs the next number, so the last timer cannot start a pair.
    if (pairedCheck && coil[0] == CoilPulse && coil[1] == 'T' && HexDigitOf(coil[2]) == BlockRecordsPerKind) {
        p_.PanelEditActive = true;
        p_.PairedTimerError = true;
        return false;
    }
    // Pairs the timers of a paired coil and frees those of a pair that was edited away.
    ApplyPairedTimerMode(t_);
    p_.PanelEditActive = false;
    t_.Mode.Modified = true;
    return true;
}

// Goes to column 0 of the next line, scrolling when the cursor is on the bottom row. On the last
// program line it returns early and the cursor stays put.
void PanelKeys::NextLine()
{
    if (p_.LcdProgramCursor.Row < 3) {
        ++p_.LcdProgramCursor.Row;
    } else if (p_.LcdWindowLine + LadderLineBytes <= LastGroupOffsetValue) {
        p_.LcdWindowLine += LadderLineBytes;
    } else {
        return;
    }
    p_.LcdProgramCursor.Column = 0;
    RefreshWindow();
}

// Mirror of NextLine: lands on the last column of the line above, and does nothing on the first
// program line.
void PanelKeys::PreviousLine()
{
    if (p_.LcdProgramCursor.Row > 0) {
        --p_.LcdProgramCursor.Row;
    } else if (p_.LcdWindowLine > 0) {
        p_.LcdWindowLine -= LadderLineBytes;
    } else {
        return;
    }
    p_.LcdProgramCursor.Column = LcdColumns - 1;
    RefreshWindow();
}

// Common start of the left and right moves. RefreshWindow has to come first, because the clamped
// window and row form the index of the returned coil letter. While running, an edit is dropped
// without marking the program changed.
std::uint8_t PanelKeys::StartProgramMove()
{
    RefreshWindow();
    if (Running()) p_.PanelEditActive = false;
    const int line = p_.LcdWindowLine + LadderLineBytes * p_.LcdProgramCursor.Row;
    return t_.LadderGrid[static_cast<std::size_t>(line + CoilLetterColumn)];
}

// Moves by element while editing and by cell otherwise. From column 1 an edit ends and the cursor
// goes to 3, past the link cell; without an edit it goes to 2. Moving from a letter to its number
// keeps the edit open. Leaving column 11 needs ConfirmCoil to agree.
void PanelKeys::ProgramRight()
{
    const std::uint8_t coilLetter = StartProgramMove();
    // A copy taken before EndElementEdit clears the flag; the column steps below still need the
    // old value.
    const bool edit = p_.PanelEditActive;
    int& col = p_.LcdProgramCursor.Column;
    switch (col) {
    case 1: case 4: case 7:
        if (edit) EndElementEdit();
        col = col == 7 ? 8 : col + (edit ? 2 : 1);
        break;
    case 2: case 5:
        if (!edit) ++col;
        break;
    case 8:
        if (edit) {
            p_.PanelEditActive = false;
            t_.Mode.Modified = true;
        }
        col = hasCoilFunction(coilLetter) ? 9 : 10;
        break;
    case 11:
        if (edit && !ConfirmCoil(true)) return;
        NextLine();
        break;
    default: ++col; break;               // 0, 3, 6, 9, 10
    }
}

// Counterpart of ProgramRight. An edit on the letter in column 3 or 6 ends and the cursor jumps to
// the previous contact's letter, 6 to 3 for example. The coil is confirmed when the cursor leaves
// it to the left, which is at column 9, or at 10 for letters without a function.
void PanelKeys::ProgramLeft()
{
    const std::uint8_t coilLetter = StartProgramMove();
    const bool edit = p_.PanelEditActive;
    int& col = p_.LcdProgramCursor.Column;
    switch (col) {
    case 0:
        if (edit) EndElementEdit();
        PreviousLine();
        break;
    case 2: case 5: case 8:
        if (!edit) --col;
        break;
    case 3: case 6:
        if (edit) {
            EndElementEdit();
            col -= 3;
        } else {
            --col;
        }
        break;
    case 9:
        if (edit && !ConfirmCoil(true)) return;
        col = 8;
        break;
    case 10:
        if (hasCoilFunction(coilLetter)) {
            col = 9;
        } else {
            // No paired check is needed here: T has a function column, so a T coil took the branch
            // above.
            if (edit && !ConfirmCoil(false)) return;
            col = 8;
        }
        break;
    default: --col; break;               // 1, 4, 7, 11
    }
}

// Opens the parameter screen of the block a coil drives; a letter without such a screen does
// nothing. The cursor is placed after ShowBlockParamScreen, from a table with one row and column
// pair per block kind. While running, it goes to row 2, column 10 instead and live values are
// turned on.
void PanelKeys::OpenCoilBlockScreen(std::uint8_t letter, std::uint8_t number)
{
    const auto kind = BlockScreenKindOf(letter);
    if (!kind) return;
    const int state = ParamFirst + *kind;
    static constexpr std::array<PanelCursor, 7> firstField{{{2, 3}, {2, 3}, {3, 3}, {3, 3}, {0, 3}, {1, 3}, {0, 1}}};
    ShowBlockParamScreen(state, HexDigitOf(number));
    p_.PanelFieldCursor = firstField[static_cast<std::size_t>(state - ParamFirst)];
    if (Running()) {
        p_.PanelFieldCursor = {2, 10};
        p_.PanelLiveValues = true;
    }
}

// Confirms the element under the cursor and moves on to the next. On a coil that drives a block it
// opens the block's screen, provided the duplicate and pair checks pass. A starting notice sets
// the tick counter to 0, so OK is ignored until the counter stands at 3.
void PanelKeys::ProgramOk()
{
    if (p_.PanelOverlayTicks != 3) return;
    if (Running()) p_.PanelEditActive = false;
    RefreshWindow();
    int& col = p_.LcdProgramCursor.Column;
    const int line = p_.LcdWindowLine + LadderLineBytes * p_.LcdProgramCursor.Row;
    const auto* coil = t_.LadderGrid.data() + line + CoilFunctionColumn;
    // Copied because the coil pointer looks into the live grid, which the calls below may rewrite.
    const std::array<std::uint8_t, 3> cell{coil[0], coil[1], coil[2]};
    if (col >= CoilFunctionColumn) {
        col = CoilNumberColumn;
        if (drivesBlock(cell[1])) {
            // Noted before the edit flag is cleared, so opening the screen of an unedited coil
            // does not mark the program changed.
            const bool modified = t_.Mode.Modified || p_.PanelEditActive;
            if (hasDuplicateCoil(t_)) {
                p_.PanelEditActive = true;
                p_.DuplicateCoilError = true;
                return;
            }
            if (cell[1] == 'T' && cell[0] == CoilPulse) {
                if (HexDigitOf(cell[2]) == BlockRecordsPerKind) {
                    p_.PanelEditActive = true;
                    p_.PairedTimerError = true;
                    return;
                }
                p_.PairedSecondPending = true;
                p_.PairedTimerShown = true;
            }
            t_.Mode.Modified = modified;
            p_.PanelEditActive = false;
            ApplyPairedTimerMode(t_);
            RefreshWindow();
            OpenCoilBlockScreen(cell[1], cell[2]);
            return;
        }
        // ProgramSel saved this cell when the edit began; an equal cell means there is no change
        // to keep.
        if (p_.PanelEditActive && cell != p_.SavedCoilCell) {
            // The coil was changed: its old pair (if any) is freed, and the change kept.
            ApplyPairedTimerMode(t_);
            t_.Mode.Modified = true;
        }
        p_.PanelEditActive = false;
    }
    if (p_.PanelEditActive) {
        // Has to be read before the next statement moves col. Contacts advance from 1 to 3, from 4
        // to 6, and from 7 to the coil letter at 10.
        const bool onCell = isContactLetterColumn(col) || isContactNumberColumn(col);
        col = col <= 2 ? 3 : col <= 5 ? 6 : 10;
        if (onCell) CompleteLcdWindowJoins();
        p_.PanelEditActive = false;
        t_.Mode.Modified = true;
    } else {
        CopyLcdWindowLines(t_, p_.LcdWindowLine, p_.LcdLinesBackup);
        col = col <= 2 ? 3 : col <= 5 ? 6 : col <= 8 ? 10 : CoilNumberColumn;
    }
    if (!t_.Mode.RunState) RefreshWindow();
}

// Draws the wire behind each complete contact in the four visible lines: 'I', '1', blank becomes
// "I1-". A contact with a blank letter or number is skipped, and a link cell that already holds a
// character is kept, so junctions survive.
void PanelKeys::CompleteLcdWindowJoins()
{
    if (t_.Mode.RunState) return;
    for (int row = 0; row < 4; ++row) {
        const int line = p_.LcdWindowLine + LadderLineBytes * row;
        for (int c : {0, 3, 6}) {
            auto* cells = t_.LadderGrid.data() + line + c;
            if (cells[0] != ' ' && cells[1] != ' ' && cells[2] == ' ') cells[2] = '-';
        }
    }
    CopyLcdWindowLines(t_, p_.LcdWindowLine, p_.LcdScreen);
}

// Inserts a program line at the cursor. The line index counts from 0: window 24 and row 1 give 24
// / 12 + 1 = 3. If the insert reports failure, the screen is left as it is.
void PanelKeys::ProgramSelOk()
{
    if (p_.PanelEditActive || t_.Mode.RunState || p_.PanelOverlayTicks != 3) return;
    RefreshWindow();
    const int line = p_.LcdWindowLine / LadderLineBytes + p_.LcdProgramCursor.Row;
    if (ladder_.InsertLadderLineAt(line)) RefreshWindow();
}

// Answers the prompt that ProgramDel opened, and deletes only if ProgramDel armed it. The pairing
// is applied after the deletion, so that it reflects the coils that remain. The program view
// returns in either case.
void PanelKeys::DeleteLineOk()
{
    RefreshWindow();
    const int line = p_.LcdWindowLine / LadderLineBytes + p_.LcdProgramCursor.Row;
    if (p_.DeleteLineArmed) ladder_.DeleteLadderLineAt(line);
    ApplyPairedTimerMode(t_);
    p_.DeleteLineArmed = false;
    p_.PanelMenuState = LcdProgram;
    if (!t_.Mode.RunState) RefreshWindow();
}

// The toggled link is already in LinkPlane, so accepting it takes just the flags and a step to the
// next element: 2 to 3, 5 to 6, 8 to 10.
void PanelKeys::LinkEditOk()
{
    int& col = p_.LcdProgramCursor.Column;
    col = col <= 2 ? 3 : col <= 5 ? 6 : 10;
    t_.Mode.Modified = true;
    p_.PanelEditActive = false;
    p_.PanelMenuState = LcdProgram;
    if (!t_.Mode.RunState) RefreshWindow();
}

void PanelKeys::LinkEditMove(bool up)
{
    RefreshWindow();
    p_.PanelMenuState = LcdProgram;
    p_.PanelEditActive = false;
    t_.Mode.Modified = true;              // the link stays in the program, as with the other keys
    StepProgramCursor(up);
    RefreshWindow();
}

// Leaves the link edit with the link kept. Subtracting col from CursorOffset gives the start of
// the line, from which the coil letter is read to choose between columns 9 and 10. The window does
// not move, so no second refresh is needed.
void PanelKeys::LinkEditLeftRight(bool right)
{
    RefreshWindow();
    p_.PanelEditActive = false;
    p_.PanelMenuState = LcdProgram;
    t_.Mode.Modified = true;
    int& col = p_.LcdProgramCursor.Column;
    const std::uint8_t coilLetter = t_.LadderGrid[static_cast<std::size_t>(CursorOffset() - col + CoilLetterColumn)];
    if (right) col = col == 8 ? (hasCoilFunction(coilLetter) ? 9 : 10) : col + 1;
    else col = std::max(col - 1, 0);
}

// Without the SEL modifier it erases the element under the cursor; with it, it asks before
// deleting the line. Ignored during an edit or in run state.
void PanelKeys::ProgramDel()
{
    if (p_.PanelEditActive || t_.Mode.RunState) return;
    RefreshWindow();
    p_.DeleteLineArmed = false;
    if (p_.PanelSelModifier) {
        // The prompt counts lines from 1, so window 24 and row 1 show "004". The digits go into
        // the last three cells of the prompt's third row. The LCD then shows the window's first
        // two lines above the prompt's lower two rows.
        const int line = p_.LcdWindowLine / LadderLineBytes + p_.LcdProgramCursor.Row + 1;
        char number[16];
        std::snprintf(number, sizeof number, "%03d", line);
        std::copy_n(number, 3, p_.PanelDeleteLinePrompt.begin() + 33);
        std::copy_n(t_.LadderGrid.begin() + p_.LcdWindowLine, 24, p_.LcdScreen.begin());
        std::copy_n(p_.PanelDeleteLinePrompt.begin() + 24, 24, p_.LcdScreen.begin() + 24);
        p_.PanelSelModifier = false;
        p_.DeleteLineArmed = true;
        p_.PanelMenuState = DeleteLinePrompt;
        return;
    }
    const int col = p_.LcdProgramCursor.Column;
    const int g = CursorOffset();
    const auto clear = [&](int from, int count) {
        for (int i = from; i < from + count; ++i) {
            t_.LadderGrid[static_cast<std::size_t>(i)] = ' ';
            t_.LinkPlane[static_cast<std::size_t>(i)] = 0;
        }
    };
    if (isContactLetterColumn(col)) {
        clear(g, 2);
    } else if (isContactNumberColumn(col)) {
        clear(g - 1, 2);
    } else if (isLinkColumn(col)) {
        // Only the stored mark goes; the cell's character is left to the junction rebuild in
        // RefreshWindow.
        t_.LinkPlane[static_cast<std::size_t>(g)] = 0;
    } else if (col == CoilLetterColumn || col == CoilNumberColumn) {
        // From the letter or the number this starts at the function column, so all three coil
        // cells are cleared together.
        clear(col == CoilLetterColumn ? g - 1 : g - 2, 3);
        ApplyPairedTimerMode(t_);
    }
    RefreshWindow();
    t_.Mode.Modified = true;
}

// Starts an edit, or cycles the element of a running one. Returns false only while running; the
// other paths return true, even when nothing was changed.
bool PanelKeys::ProgramSel()
{
    if (Running()) return false;
    RefreshWindow();
    const int col = p_.LcdProgramCursor.Column;
    const int g = CursorOffset();
    const auto at = [](int i) { return static_cast<std::size_t>(i); };
    auto& grid = t_.LadderGrid;
    const auto show = [&](int from, int count) {
        for (int i = from; i < from + count; ++i) p_.LcdScreen[at(i - p_.LcdWindowLine)] = grid[at(i)];
    };
    if (p_.PanelEditActive) {
        if (isContactLetterColumn(col) || isContactNumberColumn(col)) {
            const int e = isContactLetterColumn(col) ? g : g - 1;
            cycleLcdContact(grid[at(e)], grid[at(e + 1)]);
            show(e, 2);
        } else if (col == CoilLetterColumn || col == CoilNumberColumn) {
            const int e = col == CoilLetterColumn ? g : g - 1;
            cycleLcdCoil(grid[at(e - 1)], grid[at(e)], grid[at(e + 1)]);
            show(e - 1, 3);
        }
        return true;
    }
    // Must be taken before the first change, since ProgramEscape restores the edited lines from
    // it.
    CopyLcdWindowLines(t_, p_.LcdWindowLine, p_.LcdLinesBackup);
    const bool firstLine = p_.LcdProgramCursor.Row == 0 && p_.LcdWindowLine == 0;
    if (isLinkColumn(col)) {
        if (firstLine || t_.Mode.RunState) return true;
        // LcdLinesBackup holds only the characters of four lines. A link edit changes LinkPlane
        // and the junctions, so both planes, the window and the cursor are saved for
        // LinkEditEscape before the toggle.
        gridBackup_ = t_.LadderGrid;
        linkBackup_ = t_.LinkPlane;
        linkEditSaved_ = {p_.LcdWindowLine, p_.LcdProgramCursor};
        p_.PanelMenuState = LinkEdit;
        p_.PanelEditActive = true;
        t_.LinkPlane[at(g)] = t_.LinkPlane[at(g)] == LinkStored ? 0 : LinkStored;
        RefreshWindow();
        return true;
    }
    if (p_.PanelSelModifier || t_.Mode.RunState) return true;
    // Index of the element's letter, whichever of its cells the cursor is on: g + 1 from column 9,
    // g - 1 from a number column.
    const int e = (isContactLetterColumn(col) || col == CoilLetterColumn) ? g : col == CoilFunctionColumn ? g + 1 : g - 1;
    p_.PanelEditActive = col != CoilFunctionColumn || hasCoilFunction(grid[at(e)]);
    if (col < CoilFunctionColumn) {
        // An edit needs something to step, so a blank or "--" cell starts as I1; an existing
        // contact is kept.
        if (grid[at(e)] == ' ' || grid[at(e)] == '-') {
            grid[at(e)] = 'I';
            grid[at(e + 1)] = '1';
            show(e, 2);
        }
    } else if (p_.PanelEditActive) {
        if (col != CoilFunctionColumn && grid[at(e)] == ' ') {
            grid[at(e - 1)] = CoilPlain;
            grid[at(e)] = 'Q';
            grid[at(e + 1)] = '1';
            show(e - 1, 3);
        }
        p_.SavedCoilCell = {grid[at(e - 1)], grid[at(e)], grid[at(e + 1)]};
    }
    return true;
}

// Toggles the link again within the same edit. No new backup is taken, so LinkEditEscape goes back
// to the state before the edit began. The first program line takes no link.
void PanelKeys::LinkEditSel()
{
    if (t_.Mode.RunState) return;
    RefreshWindow();
    if (p_.LcdProgramCursor.Row == 0 && p_.LcdWindowLine == 0) return;
    if (!isLinkColumn(p_.LcdProgramCursor.Column)) return;
    p_.PanelEditActive = true;
    auto& link = t_.LinkPlane[static_cast<std::size_t>(CursorOffset())];
    link = link == LinkStored ? 0 : LinkStored;
    RefreshWindow();
}

// Undoes one level per press: an active edit first, then the SEL modifier, and with neither it
// leaves for the main menu.
void PanelKeys::ProgramEscape()
{
    RefreshWindow();
    if (p_.PanelEditActive) {
        // The backup is laid at the current window offset, so it fits only while the window is the
        // one it was taken from.
        std::copy_n(p_.LcdLinesBackup.begin(), LcdCells, t_.LadderGrid.begin() + p_.LcdWindowLine);
        p_.LcdScreen = p_.LcdLinesBackup;
        p_.PanelEditActive = false;
    } else if (p_.PanelSelModifier) {
        p_.ModeNoticePending = true;
        p_.PanelOverlayTicks = 0;          // the notice starts
        p_.PanelSelModifier = false;
    } else {
        ShowMainMenu();
    }
}

// Restores what ProgramSel saved. Window and cursor are put back before RefreshWindow, which
// redraws the LCD from them.
void PanelKeys::LinkEditEscape()
{
    t_.LadderGrid = gridBackup_;
    t_.LinkPlane = linkBackup_;
    p_.LcdWindowLine = linkEditSaved_.Window;
    p_.LcdProgramCursor = linkEditSaved_.Cursor;
    RefreshWindow();
    p_.PanelMenuState = LcdProgram;
    p_.PanelEditActive = false;
}

} // namespace selvan

// Element edits of the ladder editor: deleting an element, and contacts and coils
// through the element dialogs.
#include "ladder/editor/CursorColumns.h"
#include "ladder/editor/EditorTexts.h"
#include "ladder/editor/ElementPresets.h"
#include "ladder/editor/LadderEditor.h"
#include "ladder/program/DisplayRows.h"
#include "ladder/program/Junctions.h"
#include "ladder/program/Operands.h"
#include "ladder/program/PairedTimers.h"

#include <string>

namespace selvan {

namespace {

// Byte of a line for the contact cell of cursor column 0, 2, 4 and the link position of
// cursor column 1, 3, 5.
int contactByte(int cursorColumn) { return ContactColumn[cursorColumn / 2]; }
int linkByte(int cursorColumn) { return JunctionColumn[cursorColumn / 2]; }

// Holds only for 'A' to 'Z': 'Q' (81) gives 81 - 65 + 97 = 113, 'q'. Callers must rule out ' ' and
// '-' first.
char lowerCase(char c) { return static_cast<char>(c - 'A' + 'a'); }

// The contact letters that name an operand (either case), as the dialog returns them.
bool isOperandContact(char c) { return std::string_view("IXQYMTCRG").find(c) != std::string_view::npos; }
// Upper case only: a coil keeps its function in a separate byte, so letter case carries no meaning
// here as it does for contacts.
bool isCoilLetter(char c) { return std::string_view("QYMTCRGHPL").find(c) != std::string_view::npos; }
} // namespace

// Index into LadderGrid of the contact's first byte, its letter; the number follows at offset + 1.
// Empty on a comment row, outside the program and on link and coil columns.
std::optional<int> LadderEditor::CursorContactOffset() const
{
    const auto line = CursorLadderLine();
    if (!line || !IsContactColumn(state_.CursorColumn)) return std::nullopt;
    return *line * LadderLineBytes + contactByte(state_.CursorColumn);
}

// Steps left first and deletes what it lands on, so from column 0 it removes the coil of the row
// above. At the top left of the program the cursor cannot move and the contact under it goes.
// Landing on a comment row deletes nothing, but the cursor has moved. Modified is set even if the
// place was already empty.
void LadderEditor::DeleteElement()
{
    CursorLeft();
    const auto line = CursorLadderLine();
    if (!line) return;
    auto at = [&](int column) { return static_cast<std::size_t>(*line * LadderLineBytes + column); };
    const int c = state_.CursorColumn;
    if (IsContactColumn(c)) {
        const int cell = contactByte(c);
        if (t_.LadderGrid[at(cell)] != ' ') {
            t_.LadderGrid[at(cell)] = ' ';
            t_.LadderGrid[at(cell + 1)] = ' ';
            t_.LinkPlane[at(cell + 2)] = 0;           // the vertical link on its right goes too
        }
    } else if (IsLinkColumn(c)) {
        t_.LinkPlane[at(linkByte(c))] = 0;
    } else if (c == CoilCursorColumn) {
        // The coil's letter is its second byte, after the function code, so a blank there means
        // that the line has no coil.
        if (t_.LadderGrid[at(CoilColumn + 1)] != ' ') {
            for (int b = CoilColumn; b < LadderLineBytes; ++b) t_.LadderGrid[at(b)] = ' ';
            ApplyPairedTimerMode(t_);                 // a removed paired coil frees its timers
        }
    } else {
        return;
    }
    RebuildJunctions(t_);
    t_.Mode.Modified = true;
}

// Deletes under the cursor without moving it. A row selection takes precedence; a comment row, an
// empty cell or a missing link deletes the whole line instead. Those paths return early and leave
// the marking and rebuilding below to the method they call.
void LadderEditor::DeleteAtCursor()
{
    if (HasRowSelection()) {
        DeleteSelectedRows();
        return;
    }
    const int row = CursorDisplayRow();
    // CursorLadderLine is empty both for comment rows and for rows outside the program. Without
    // this test, a row outside would be taken for a comment row and reach DeleteLine.
    if (row < 0 || row > LastDisplayRow(t_)) return;
    const auto line = CursorLadderLine();
    if (!line) {
        DeleteLine();                                 // a comment row
        return;
    }
    auto at = [&](int column) { return static_cast<std::size_t>(*line * LadderLineBytes + column); };
    const int c = state_.CursorColumn;
    if (IsContactColumn(c)) {
        const int cell = contactByte(c);
        // Pressing delete twice on a contact therefore clears the cell first and then removes its
        // line.
        if (t_.LadderGrid[at(cell)] == ' ') {
            DeleteLine();
            return;
        }
        for (int b : {cell, cell + 1}) {
            t_.LadderGrid[at(b)] = ' ';
            t_.LinkPlane[at(b)] = 0;                  // the link on its right stays
        }
    } else if (IsLinkColumn(c)) {
        if (t_.LinkPlane[at(linkByte(c))] == 0) {
            DeleteLine();
            return;
        }
        t_.Mode.FullRedraw = true;
        t_.LinkPlane[at(linkByte(c))] = 0;
    } else if (c == CoilCursorColumn) {
        if (t_.LadderGrid[at(CoilColumn + 1)] == ' ') {
            DeleteLine();
            return;
        }
        for (int b = CoilColumn; b < LadderLineBytes; ++b) t_.LadderGrid[at(b)] = ' ';
        ApplyPairedTimerMode(t_);
    } else {
        return;
    }
    t_.Mode.Modified = true;
    RebuildJunctions(t_);
}

void LadderEditor::refuseMissingOperand(char letter)
{
    messages_->show(EditorNotice(EditorText::ModelLacksOperand, {std::string(1, letter)}));
}

// Writes a contact dialog's choice into the cell at `offset`, and remembers it.
void LadderEditor::writeContact(int offset, const ContactChoice& choice)
{
    auto cell = [&](int i) -> std::uint8_t& { return t_.LadderGrid[static_cast<std::size_t>(offset + i)]; };
    const char letter = choice.Letter;
    // Three cell forms: ' ' or '-' fills both bytes, 'D' is followed by '-', and an operand is
    // followed by its number character. Lower case marks normally closed: I, number 3, closed is
    // stored as 'i' and the character for 3.
    if (letter == ' ' || letter == '-') {
        cell(0) = static_cast<std::uint8_t>(letter);
        cell(1) = static_cast<std::uint8_t>(letter);
    } else if (letter == 'D') {
        cell(0) = static_cast<std::uint8_t>(choice.NormallyClosed ? 'd' : 'D');
        cell(1) = '-';
    } else {
        cell(0) = static_cast<std::uint8_t>(choice.NormallyClosed ? lowerCase(letter) : letter);
        cell(1) = static_cast<std::uint8_t>(numberCharacter(choice.Number));
        state_.LastNumber[static_cast<std::size_t>(LastNumberIndex(letter))] = choice.Number;
    }
    // A negative index means that no open/closed choice is kept for this letter.
    if (const int k = LastNcFlagIndex(letter); k >= 0)
        state_.LastNcFlag[static_cast<std::size_t>(k)] = choice.NormallyClosed ? 1 : 0;
    RebuildJunctions(t_);
    t_.Mode.Modified = true;
    // Two steps pass over the link column to the next contact cell, from column 0 to 2, or from
    // column 4 to the coil at 6.
    CursorRight();
    CursorRight();
}

namespace {
// A dialog result that can be written: a known kind and, for an operand, a number
// within its kind's range.
bool validContact(const ContactChoice& c)
{
    // These three carry no number, so the number in the choice is not looked at.
    if (c.Letter == ' ' || c.Letter == '-' || c.Letter == 'D') return true;
    return isOperandContact(c.Letter) && c.Number >= 1 && c.Number <= operandMaxNumber(c.Letter);
}

// Checks letter and number only. The function is not tested here; writeCoil deals with one that
// has no code.
bool validCoil(const CoilChoice& c)
{
    if (c.Letter == ' ') return true;
    return isCoilLetter(c.Letter) && c.Number >= 1 && c.Number <= operandMaxNumber(c.Letter);
}

// The range test comes first, since the remainder of a negative offset would not be a column. Link
// positions and the coil bytes are rejected too, so writeContact starts on a contact's letter.
bool isContactOffset(int offset)
{
    if (offset < 0 || offset >= LadderLineCount * LadderLineBytes) return false;
    const int column = offset % LadderLineBytes;
    return column == ContactColumn[0] || column == ContactColumn[1] || column == ContactColumn[2];
}
} // namespace

// The cell comes from the caller's offset, not from the cursor, yet a written contact still moves
// the cursor two columns on. ShiftDown is cleared in every case, also when the offset is refused
// or the dialog cancelled.
void LadderEditor::EnterContact(int offset, char letter, int number, bool normallyClosed)
{
    if (isContactOffset(offset)) {
        const auto choice = dialogs_->ContactEdit(ContactTabIndex(t_.ModelCode(), letter), number, normallyClosed);
        if (choice && validContact(*choice)) writeContact(offset, *choice);
    }
    state_.ShiftDown = false;
}

// Takes letter, number and open/closed state from the cell under the cursor as the dialog's
// starting values. A cancelled or invalid result leaves the cell and the cursor alone.
void LadderEditor::EditContact()
{
    const auto offset = CursorContactOffset();
    if (!offset) return;
    const auto letter = static_cast<char>(t_.LadderGrid[static_cast<std::size_t>(*offset)]);
    if ((letter == 'G' || letter == 'g') && !ModelHasComparators(t_.ModelCode())) {
        refuseMissingOperand(letter);
        return;
    }
    // A second byte that is no hex digit, such as the '-' after 'D', starts the dialog with number
    // 0.
    const auto number = hexDigitValue(t_.LadderGrid[static_cast<std::size_t>(*offset + 1)]).value_or(0);
    // The range spans the lower-case contact letters, from 'c' to 'y'. 'i' (105) is inside and
    // reads as closed; 'I' (73) lies below 'c' (99) and reads as open.
    const bool normallyClosed = letter >= 'c' && letter <= 'y';
    const auto choice = dialogs_->ContactEdit(ContactTabIndex(t_.ModelCode(), letter), number, normallyClosed);
    if (choice && validContact(*choice)) writeContact(*offset, *choice);
}

// Opens the coil dialog either for a new coil with the given letter and number or for the one
// already in the line. The cursor may be in any column of the line, since the coil cell is
// addressed through the line alone.
void LadderEditor::EditCoil(bool editExisting, char letter, int number)
{
    const auto line = CursorLadderLine();
    if (!line) return;
    const auto at = [&](int column) { return static_cast<std::size_t>(*line * LadderLineBytes + column); };
    const auto cellLetter = static_cast<char>(t_.LadderGrid[at(CoilColumn + 1)]);
    // Entering M on a line that already has an M coil edits that coil: the number passed in is
    // replaced by the stored one and its function is kept.
    if (cellLetter == letter) editExisting = true;

    const int model = t_.ModelCode();
    int function = 1;
    char kind = letter;
    if (editExisting) {
        kind = cellLetter;
        const bool missing = (kind == 'G' && !ModelHasComparators(model)) ||
                             (kind == 'H' && !ModelHasTextDisplays(model)) ||
                             (kind == 'L' && !ModelHasDataLinks(model)) || (kind == 'P' && !ModelHasPwm(model));
        if (missing) {
            refuseMissingOperand(kind);
            return;
        }
        number = hexDigitValue(t_.LadderGrid[at(CoilColumn + 2)]).value_or(0);
        function = CoilFunctionOfCode(t_.LadderGrid[at(CoilColumn)]);
    }

    const auto choice = dialogs_->CoilOutEdit(CoilTabIndex(model, kind), number, function, editExisting);
    // Nothing has been written yet, so cancelling or an invalid result leaves the line as it was.
    if (!choice || !validCoil(*choice)) return;
    writeCoil(*line, *choice);
    ApplyPairedTimerMode(t_);
    RebuildJunctions(t_);                             // keeps the coil's occupancy marks current
    t_.Mode.Modified = true;
    CursorRight();
}

// Writes a coil dialog's choice into the coil cell of `line`, and remembers the number.
void LadderEditor::writeCoil(int line, const CoilChoice& choice)
{
    auto cell = [&](int i) -> std::uint8_t& {
        return t_.LadderGrid[static_cast<std::size_t>(line * LadderLineBytes + CoilColumn + i)];
    };
    // Cell layout: function code, letter, number character. A blank letter blanks all three and
    // leaves the remembered number alone.
    cell(1) = static_cast<std::uint8_t>(choice.Letter);
    if (choice.Letter == ' ') {
        cell(0) = ' ';
        cell(2) = ' ';
        return;
    }
    // Q, Y, M, T, C, R, G are remembered; H, P and L are not.
    if (const int k = LastNumberIndex(choice.Letter); k >= 0) state_.LastNumber[static_cast<std::size_t>(k)] = choice.Number;
    cell(2) = static_cast<std::uint8_t>(numberCharacter(choice.Number));
    // A function without a code leaves the byte that was there.
    if (const auto code = CoilCodeOfFunction(choice.Function)) cell(0) = *code;
}

} // namespace selvan

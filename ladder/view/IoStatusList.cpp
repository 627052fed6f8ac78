/*
 * Builds the texts of the I/O status list and the free-element count from the program grid and,
 * while a program runs, from the run-time states. CountUsedOperands first counts the coils and
 * then the contacts into one IoStatusList, and both counts feed the same use table and the same
 * number of occupied cells. Only then does it give each row its two leading blanks and append the
 * marks, either from the states or from the counted uses. The counting is done in both cases,
 * because the free count depends on it even when the marks show states.
 */
#include "ladder/view/IoStatusList.h"

#include "ladder/program/Operands.h"
#include "ladder/view/ViewText.h"

#include <optional>

namespace selvan {

namespace {

constexpr std::size_t at(int i) { return static_cast<std::size_t>(i); }
constexpr int ElementCells = LadderLineCount * 4;

// Only capital letters are known here, so a contact letter is raised to upper case before the
// call. A coil letter is passed as it stands.
std::optional<UseKind> useKindOf(char letter)
{
    switch (letter) {
    case 'I': return UseKind::I;
    case 'X': return UseKind::X;
    case 'Q': return UseKind::Q;
    case 'Y': return UseKind::Y;
    case 'M': return UseKind::M;
    case 'T': return UseKind::T;
    case 'C': return UseKind::C;
    case 'R': return UseKind::R;
    case 'G': return UseKind::G;
    case 'H': return UseKind::H;
    case 'P': return UseKind::P;
    case 'L': return UseKind::L;
    default: return std::nullopt;
    }
}

// Number 1..15 of a number character, or nullopt ('0' and bytes that are no hex digit).
std::optional<int> useNumber(std::uint8_t c)
{
    const auto v = hexDigitValue(c);
    if (!v || *v == 0) return std::nullopt;
    return v;
}

void countUse(UseCounts& uses, UseKind kind, int number)
{
    // The bounds keep the index inside the 16 entries of a kind and leave entry 0 untouched.
    if (number >= 1 && number <= 15) ++uses[at(static_cast<int>(kind))][at(number)];
}

char toUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

void countCoils(const ProgramTables& t, IoStatusList& list)
{
    for (int line = 0; line < LadderLineCount; ++line) {
        const auto code = t.LadderGrid[at(ProgramTables::cellOffset(line, CoilColumn))];
        const auto letter = static_cast<char>(t.LadderGrid[at(ProgramTables::cellOffset(line, CoilColumn + 1))]);
        const auto numberChar = t.LadderGrid[at(ProgramTables::cellOffset(line, CoilColumn + 2))];
        if (letter == ' ') continue;
        ++list.occupiedCells;
        const auto kind = useKindOf(letter);
        const auto number = useNumber(numberChar);
        if (!kind || !number || *kind == UseKind::I || *kind == UseKind::X) continue;
        countUse(list.uses, *kind, *number);
        // A pulse coil on a timer also takes the next timer as its partner: a pulse coil T3 counts
        // T3 and T4. T15 has no successor in the table.
        if (*kind == UseKind::T && code == CoilPulse && *number < 15) countUse(list.uses, UseKind::T, *number + 1);
    }
}

// One-shots carry no number, so they are tallied apart from the use table. Lower-case letters
// count for the same operand as capitals, and a '-' only occupies its cell.
void countContacts(const ProgramTables& t, IoStatusList& list)
{
    for (int line = 0; line < LadderLineCount; ++line) {
        for (int cell = 0; cell < 3; ++cell) {
            const int offset = ProgramTables::cellOffset(line, ContactColumn[cell]);
            const auto letter = static_cast<char>(t.LadderGrid[at(offset)]);
            if (letter == ' ') continue;
            ++list.occupiedCells;
            if (letter == 'D' || letter == 'd') {
                ++list.oneShotContacts;
                continue;
            }
            const auto kind = useKindOf(toUpper(letter));
            const auto number = useNumber(t.LadderGrid[at(offset + 1)]);
            if (!kind || !number || *kind == UseKind::H || *kind == UseKind::P || *kind == UseKind::L) continue;
            countUse(list.uses, *kind, *number);
        }
    }
}

char mark(bool on) { return on ? '*' : ' '; }

// Exactly the value 1 gives a mark. A missing state yields a blank rather than being skipped, so
// the later marks keep their places.
void appendStates(std::string& text, const RunTimeTables& run, StateRow row, int last)
{
    for (int n = 1; n <= last; ++n) {
        const std::uint8_t* s = run.state(row, n);
        text += mark(s != nullptr && *s == 1);
    }
}

void appendUses(std::string& text, const UseCounts& uses, UseKind kind, int last)
{
    for (int n = 1; n <= last; ++n) text += mark(uses[at(static_cast<int>(kind))][at(n)] >= 1);
}

std::string& rowText(IoStatusList& list, StatusRow row) { return list.states[at(static_cast<int>(row))]; }

void runningMarks(const RunTimeTables& run, IoStatusList& list)
{
    const struct { StatusRow row; StateRow state; int last; } bitRows[] = {
        {StatusRow::I, StateRow::I, 12}, {StatusRow::X, StateRow::X, 12}, {StatusRow::Y, StateRow::Y, 12},
        {StatusRow::Q, StateRow::Q, 8},  {StatusRow::M, StateRow::M, 15}, {StatusRow::T, StateRow::T, 15},
        {StatusRow::C, StateRow::C, 15}, {StatusRow::R, StateRow::R, 15}, {StatusRow::G, StateRow::G, 15},
    };
    for (const auto& r : bitRows) appendStates(rowText(list, r.row), run, r.state, r.last);
    for (int n = 1; n <= 15; ++n) rowText(list, StatusRow::H) += mark(run.Blocks.TextCoilWord[at(n)] == 1);
    // The data-link states L1..L8: the coil words that the scan and the monitor keep.
    for (int n = 1; n <= 8; ++n) rowText(list, StatusRow::L) += mark(run.Blocks.LinkCoilWord[at(n)] == 1);
    // P1 shares the row of Q and must be appended after its eight marks, with a blank between
    // them.
    const std::uint8_t* p1 = run.state(StateRow::P, 1);
    rowText(list, StatusRow::Q) += (p1 != nullptr && *p1 == 1) ? " *" : "  ";
}

void useMarks(IoStatusList& list)
{
    const struct { StatusRow row; UseKind kind; int last; } useRows[] = {
        {StatusRow::I, UseKind::I, 15}, {StatusRow::X, UseKind::X, 15}, {StatusRow::Y, UseKind::Y, 15},
        {StatusRow::M, UseKind::M, 15}, {StatusRow::T, UseKind::T, 15}, {StatusRow::C, UseKind::C, 15},
        {StatusRow::R, UseKind::R, 15}, {StatusRow::G, UseKind::G, 15}, {StatusRow::H, UseKind::H, 15},
        {StatusRow::L, UseKind::L, 15}, {StatusRow::Q, UseKind::Q, 8},
    };
    for (const auto& r : useRows) appendUses(rowText(list, r.row), list.uses, r.kind, r.last);
    rowText(list, StatusRow::Q) += list.uses[at(static_cast<int>(UseKind::P))][1] >= 1 ? " *" : "  ";
    list.oneShot = FormatText("%d  ", list.oneShotContacts);
}

} // namespace

IoStatusList CountUsedOperands(const ProgramTables& t, const RunTimeTables& run)
{
    IoStatusList list;
    countCoils(t, list);
    countContacts(t, list);
    for (auto& s : list.states) s = "  ";
    list.running = t.Mode.RunState;
    if (list.running) runningMarks(run, list);
    else useMarks(list);
    // With 37 occupied cells this gives 800 - 37 = 763.
    list.freeCount = FormatText("%d", ElementCells - list.occupiedCells);
    return list;
}

} // namespace selvan

// The search steps of find and replace: element places of the ladder rows, forward or
// backward from the search position, moving first and then testing, never wrapping.
#include "ladder/editor/LadderSearch.h"

#include "ladder/editor/EditorTexts.h"
#include "ladder/program/DisplayRows.h"
#include "ladder/program/Operands.h"
#include "ladder/program/StoredText.h"

#include <algorithm>
#include <string_view>

namespace selvan {

namespace {
constexpr int CoilPlace = 6;

// Grid offset of the cell that search column `column` (0, 2, 4 contacts, 6 the coil)
// tests on `line`: its letter byte; the number byte follows.
int placeOffset(int line, int column)
{
    const int inLine = column == CoilPlace ? CoilColumn + 1 : column + column / 2;
    return line * LadderLineBytes + inLine;
}

// The operand as the search compares it: two blanks stand for an empty entry.
std::string_view operandText(const FixedString<3>& operand)
{
    return operand.empty() ? std::string_view("  ") : operand.view();
}

// Symbol names belong to these letters: upper or lower case for the contact kinds,
// upper case only for the coil-only kinds H, P and L.
bool hasSymbolGroup(char letter) { return std::string_view("IiQqMmTtCcRrGgXxYyHPL").find(letter) != std::string_view::npos; }
} // namespace

LadderSearch::LadderSearch(ProgramTables& tables, EditorState& state, EditorView& view,
                           platform::MessageSink& messages, const platform::StringTable& strings)
    : t_(tables), state_(state), view_(view), messages_(messages), strings_(strings)
{
}

int LadderSearch::rowsPerPage() const { return std::max(1, t_.RowsPerPage()); }

void LadderSearch::FindNext(bool backward, bool bySymbol)
{
    SearchColumn = state_.CursorColumn;
    SearchRow = state_.CursorRow;
    SearchScroll = state_.ScrollOffset;
    SearchBySymbol = bySymbol;
    if (backward) FindBackwardStep(false);
    else FindForwardStep(false);
}

bool LadderSearch::matchesAt(int row, int column) const
{
    if (row < 0 || row > LastDisplayRow(t_) || IsCommentRow(t_, row)) return false;
    const int line = LadderLineOfRow(t_, row);
    if (line < 0 || line >= LadderLineCount) return false;
    const auto at = static_cast<std::size_t>(placeOffset(line, column));
    const auto letter = static_cast<char>(t_.LadderGrid[at]);
    const auto number = t_.LadderGrid[at + 1];

    if (!SearchBySymbol) {
        const std::string_view op = operandText(Buffer.Operand);
        if (op.size() == 1) return letter == op[0];
        return letter == op[0] && number == static_cast<std::uint8_t>(op[1]);
    }
    if (!hasSymbolGroup(letter)) return false;           // blanks, lines, D and anything else
    const int kind = symbolKindOfLetter(letter);
    const auto n = operandNumber(letter, number);
    if (kind < 0 || !n) return false;
    // Names are compared as shown: an older file keeps them one byte a character.
    const std::string name = StoredTextToUtf8(t_.symbol(static_cast<SymbolKind>(kind), *n).view());
    return name == StoredTextToUtf8(Buffer.Symbol.view());
}

bool LadderSearch::hit()
{
    const int rpp = rowsPerPage();
    state_.CursorColumn = SearchColumn;
    state_.CursorRow = SearchRow;
    state_.ScrollOffset = SearchScroll;
    view_.SetScrollPos(SearchScroll / rpp + SearchRow);
    view_.Repaint(false);
    return true;
}

std::string LadderSearch::ShownOperand(const FixedString<3>& operand) { return std::string(operandText(operand)); }

platform::Message LadderSearch::notFoundMessage(bool beep, bool bySymbol) const
{
    platform::Message m;
    m.captionId = EditorText::FindCaption;
    m.icon = platform::MessageIcon::Information;
    m.beep = beep;
    if (bySymbol) {
        m.textId = EditorText::SymbolNotFound;
        m.args = {Buffer.Symbol.str()};
    } else {
        m.textId = EditorText::OperandNotFound;
        m.args = {ShownOperand(Buffer.Operand)};
    }
    return m;
}

void LadderSearch::notFound(bool quiet)
{
    if (quiet && ReplaceAllMode) return;
    messages_.show(notFoundMessage(!quiet, !quiet && SearchBySymbol));
}

bool LadderSearch::FindForwardStep(bool quiet)
{
    SearchAtEnd = false;
    const int rpp = rowsPerPage();
    const int last = LastDisplayRow(t_);
    for (;;) {
        int row = SearchScroll / rpp + SearchRow;
        const bool comment = IsCommentRow(t_, row);
        if (!comment) {
            ++SearchColumn;
            if (SearchColumn == 1 || SearchColumn == 3 || SearchColumn == 5) ++SearchColumn;
        }
        if (comment || SearchColumn >= 7) {
            // Column 0 of the next display row; past the page the page moves one row,
            // and at the end of the program the search ends.
            SearchColumn = 0;
            if (row >= last) {
                SearchAtEnd = true;
                break;
            }
            if (++SearchRow > rpp - 1) {
                SearchRow = rpp - 1;
                if ((ClampedCommentRowCount(t_) - rpp + LadderLineCount) * rpp < SearchScroll + rpp) {
                    SearchAtEnd = true;
                    break;
                }
                SearchScroll += rpp;
                t_.Mode.FullRedraw = true;
            }
            row = SearchScroll / rpp + SearchRow;
            if (IsCommentRow(t_, row)) continue;             // passed over the same way
        }
        if (matchesAt(row, SearchColumn)) return hit();
    }
    notFound(quiet);
    return false;
}

bool LadderSearch::FindBackwardStep(bool quiet)
{
    SearchAtEnd = false;
    const int rpp = rowsPerPage();
    for (;;) {
        int row = SearchScroll / rpp + SearchRow;
        const bool comment = IsCommentRow(t_, row);
        if (!comment) {
            --SearchColumn;
            if (SearchColumn == 1 || SearchColumn == 3 || SearchColumn == 5) --SearchColumn;
        }
        if (comment || SearchColumn < 0) {
            // Column 6 of the row above; above the page the page moves one row up, and
            // at the start of the program the search ends.
            SearchColumn = CoilPlace;
            if (--SearchRow < 0) {
                SearchRow = 0;
                if (SearchScroll <= 0) {
                    SearchAtEnd = true;
                    break;
                }
                SearchScroll -= rpp;
                t_.Mode.FullRedraw = true;
            }
            row = SearchScroll / rpp + SearchRow;
            if (IsCommentRow(t_, row)) continue;
        }
        if (matchesAt(row, SearchColumn)) return hit();
    }
    notFound(quiet);
    return false;
}

} // namespace selvan

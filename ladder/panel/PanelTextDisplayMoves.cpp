// LEFT and RIGHT on a shown text display: the field cursor moves inside the selected
// value line. During an edit it visits the digits of the value (on a clock switch the
// digits and weekday pairs of its rows, going on to the next or previous row of the
// value); without an edit it walks the digits of a preset line.
#include "ladder/panel/PanelElementSteps.h"
#include "ladder/panel/PanelKeys.h"
#include "ladder/program/BlockRecords.h"

#include <algorithm>
#include <string_view>

namespace selvan {

using namespace PanelStates;

namespace {

constexpr std::uint8_t PresetFieldMarker = 0xF0;
constexpr std::uint8_t InlineFieldMarker = 0xF2;

bool isDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }
bool isSeparator(std::uint8_t c) { return c == '.' || c == ':'; }

// A cell of the rendered screen; a column beyond the screen reads as a blank.
std::uint8_t renderedCell(const LcdScreenBuffer& screen, int row, int column)
{
    if (column < 0 || column >= LcdColumns) return ' ';
    return screen[static_cast<std::size_t>(std::clamp(row, 0, LcdRows - 1) * LcdColumns + column)];
}

} // namespace

bool PanelKeys::IsClockSwitchTextRow(int n, int row) const
{
    return row >= 0 && row <= 3 && StoredTextCell(n, row, 0) == PresetFieldMarker && StoredTextCell(n, row, 1) == 'R';
}

int PanelKeys::ClockSwitchValueRow(int n, int row, bool next) const
{
    // The rows of the value: from its first row while they name the same clock switch,
    // at most three.
    const int first = std::clamp(p_.TextFieldFirstRow, 0, 3);
    int last = first;
    while (last < first + 2 && last < 3 && IsClockSwitchTextRow(n, last + 1)
           && StoredTextCell(n, last + 1, 2) == StoredTextCell(n, first, 2))
        ++last;
    if (next) return row >= first && row < last ? row + 1 : first;
    return row > first && row <= last ? row - 1 : last;
}

void PanelKeys::TextDisplayLeftRight(bool right)
{
    const int n = ShownTextScreen();
    PanelCursor& c = RestoreFieldCursorCell();
    if (n == 0 || c.Column < 4) return;
    if (StoredTextCell(n, c.Row, c.Column) == InlineFieldMarker
        || (c.Column < LcdColumns - 1 && StoredTextCell(n, c.Row, c.Column + 1) == 'M'))
        return;
    const auto at = [&](int row, int column) { return renderedCell(p_.PanelWorkScreen, row, column); };
    const bool clock = IsClockSwitchTextRow(n, c.Row);
    if (p_.PanelEditActive) {
        if (right) TextEditRight(n, clock);
        else if (Work(c.Row, 1) != 'M') TextEditLeft(n, clock);
        return;
    }
    if (!p_.TextFieldSelected || StoredTextCell(n, c.Row, 0) != PresetFieldMarker) return;
    const std::uint8_t letter = StoredTextCell(n, c.Row, 1);
    const int step = right ? 1 : -1;
    // One cell on, further over the cells `skip1` (one more) and `skip2` (two more);
    // the cursor stays when it would land on anything but a digit.
    const auto walk = [&](std::string_view skip1, std::string_view skip2) {
        int next = c.Column + step;
        if (skip1.find(static_cast<char>(at(c.Row, next))) != std::string_view::npos) next += step;
        else if (skip2.find(static_cast<char>(at(c.Row, next))) != std::string_view::npos) next += 2 * step;
        if (next >= 4 && isDigit(at(c.Row, next))) c.Column = next;
    };
    if (letter == 'T' || letter == 'C' || letter == 'G') {
        walk(right ? "." : ".:", "");
    } else if (letter == 'R') {
        const int number = HexDigitOf(StoredTextCell(n, c.Row, 2));
        if (number < 1 || number > 15) return;
        const bool date = ClockView{t_.block(BlockKind::R, number)}.isDate();
        const std::uint8_t sub = StoredTextCell(n, c.Row, 4);
        if (date) {
            if (!right && (sub == '2' || sub == '3')) c.Column = 5;
            else walk("-", right ? ".:" : "");
        } else if (sub == '1') {
            c.Column = right ? 8 : 5;
        } else {
            walk(".:", "");
        }
    }
}

void PanelKeys::TextEditRight(int n, bool clock)
{
    PanelCursor& c = p_.PanelFieldCursor;
    const auto at = [&](int row, int column) { return renderedCell(p_.PanelWorkScreen, row, column); };
    int col = c.Column + 1;
    if (isSeparator(at(c.Row, col))) {
        const bool dot = at(c.Row, col) == '.';
        ++col;
        if (clock && dot) ++col;
    }
    if (!clock) {
        if (!isDigit(at(c.Row, col))) col = isDigit(at(c.Row, 4)) ? 4 : 5;
        c.Column = col;
        return;
    }
    const std::uint8_t cell = at(c.Row, col);
    if (isDigit(cell)) {
        c.Column = col;
    } else if (cell == '-' && isDigit(at(c.Row, col + 1))) {
        c.Column = col + 1;
    } else if (cell == '-' || cell == '/' || cell == '.') {
        c.Column = std::min(col + 2, LcdColumns - 1);
    } else {
        const int row = ClockSwitchValueRow(n, c.Row, true);
        const std::uint8_t six = at(row, 6);
        if (row > c.Row) c = {row, six == '/' || six == '.' ? 5 : 4};
        else c = {row, isDigit(at(row, 4)) ? 4 : 5};
    }
}

void PanelKeys::TextEditLeft(int n, bool clock)
{
    PanelCursor& c = p_.PanelFieldCursor;
    const auto at = [&](int row, int column) { return renderedCell(p_.PanelWorkScreen, row, column); };
    int col = c.Column - 1;
    if (isSeparator(at(c.Row, col))) --col;
    if (!clock) {
        if (!isDigit(at(c.Row, col))) {
            col = c.Column;
            for (int k = 9; k >= 0; --k)
                if (isDigit(at(c.Row, k))) {
                    col = k;
                    break;
                }
        }
        c.Column = col;
        return;
    }
    const std::uint8_t before = at(c.Row, col - 1);
    if (before == '-') {
        c.Column = isDigit(at(c.Row, col)) ? col : std::max(col - 2, 0);
        return;
    }
    if (before == '/' || before == '.') {
        c.Column = std::max(col - 2, 0);
        return;
    }
    const std::uint8_t twoRight = at(c.Row, col + 2);
    if (twoRight == '/' || twoRight == '.') --col;
    const std::uint8_t cell = at(c.Row, col);
    if (isDigit(cell)) c.Column = col;
    else if (cell == '-') c.Column = std::max(col - 1, 0);
    else c = {ClockSwitchValueRow(n, c.Row, false), 8};
}

} // namespace selvan

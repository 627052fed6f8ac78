/*
 * Builds the lists of value fields a text screen can show and writes a chosen one into the screen.
 * FindUsedBlocks reads the ladder grid, and BuildFieldLists turns the blocks found, the model's
 * analog inputs and the fixed sets of bit operands into items. The entry of an item then goes to
 * InsertField, which blanks the fields in the way, stores the new one and answers where the cursor
 * goes next. A refused entry leaves the screen as it was.
 */
#include "ladder/params/TextFieldLists.h"

#include "ladder/program/BlockRecords.h"
#include "ladder/program/Operands.h"

#include <cstdio>

namespace selvan {

namespace {

constexpr std::size_t At(int i) { return static_cast<std::size_t>(i); }

// The block number of a number character, 1..15, or 0.
int BlockNumber(std::uint8_t numberChar)
{
    const auto n = hexDigitValue(numberChar);
    return (n && *n >= 1) ? *n : 0;
}

void MarkUsed(UsedBlocks& used, std::uint8_t letter, std::uint8_t numberChar)
{
    // A character that gives no number from 1 to 15 marks nothing, which keeps entry 0 of the
    // tables unused.
    const int n = BlockNumber(numberChar);
    if (n == 0) return;
    switch (letter) {
    case 'T': used.timers[At(n)] = true; break;
    case 'C': used.counters[At(n)] = true; break;
    case 'R': used.clockSwitches[At(n)] = true; break;
    case 'G': used.comparators[At(n)] = true; break;
    default: break;
    }
}

std::uint8_t UpperCase(std::uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<std::uint8_t>(c - 32) : c; }

std::string Format(const char* format, int number)
{
    char text[24];
    // The format must hold exactly one conversion for an unsigned number. With %X, timer 10 is
    // listed as "TA Preset", the same single character that the ladder cells use.
    std::snprintf(text, sizeof text, format, static_cast<unsigned>(number));
    return text;
}

std::string FormatPreset(int number, int p)
{
    char text[24];
    std::snprintf(text, sizeof text, "C%X Preset %d", static_cast<unsigned>(number), p);
    return text;
}

FieldListItem Item(std::string text, std::uint8_t letter, int number, int selector)
{
    return FieldListItem{std::move(text), FieldEntry{letter, number, selector}};
}

FieldListItem BlankItem(int blanks) { return FieldListItem{std::string(At(blanks), ' '), FieldEntry{}}; }

bool IsBitOperandList(FieldList list)
{
    return list == FieldList::Inputs || list == FieldList::Markers || list == FieldList::ExpansionInputs;
}

std::uint8_t SelectorCharacter(const FieldEntry& entry)
{
    // A current value gets '1' like the first preset; the row's marker tells the two apart.
    if (entry.isCurrent()) return '1';
    return static_cast<std::uint8_t>('0' + entry.selector);
}

void BlankClockPresetCovering(TextScreenCellsArray& screen, int row)
{
    // Overwriting one row of a three-row preset would leave the other two behind as fragments, so
    // all three are blanked first.
    if (ClockPresetCovering(screen, row)) BlankCells(screen, RowsToClear(screen, row));
}

void WriteRow(TextScreenCellsArray& screen, int row, const std::array<std::uint8_t, TextScreenColumns>& cells)
{
    const TextScreenRow r = ScreenRow(screen, row);
    std::copy(cells.begin(), cells.end(), r.begin());
}

} // namespace

UsedBlocks FindUsedBlocks(const ProgramTables& t)
{
    UsedBlocks used;
    for (int line = 0; line < LadderLineCount; ++line) {
        const auto cell = [&](int column) { return t.LadderGrid[At(ProgramTables::cellOffset(line, column))]; };
        // Contact letters are folded to upper case so that both cases of a letter mark the same
        // block. The coil letter below is taken as it stands.
        for (int contact : ContactColumn) MarkUsed(used, UpperCase(cell(contact)), cell(contact + 1));
        const std::uint8_t letter = cell(CoilColumn + 1);
        const std::uint8_t numberChar = cell(CoilColumn + 2);
        MarkUsed(used, letter, numberChar);
        const int n = BlockNumber(numberChar);
        // A pulse coil on a timer uses the following timer as well, so both are offered. The upper
        // limit on n keeps n + 1 within the block numbers.
        if (letter == 'T' && cell(CoilColumn) == CoilPulse && n >= 1 && n < BlockRecordsPerKind)
            used.timers[At(n + 1)] = true;
    }
    return used;
}

std::vector<int> OfferedAnalogInputs(int model)
{
    const auto in = [model](std::initializer_list<int> models) {
        for (int m : models)
            if (m == model) return true;
        return false;
    };
    // Wide models offer inputs 1 to 8, small ones 1, 2 and 5 to 8, and all remaining models 5 to
    // 8. A model number that is in neither set falls into the last group.
    const bool wide = (model >= 16 && model <= 23) || in({48, 52, 80, 82, 83});
    const bool small = (model >= 0 && model <= 7) || in({64, 66, 67});
    std::vector<int> inputs;
    inputs.reserve(8);
    const int first = wide ? 1 : (small ? 1 : 5);
    for (int a = first; a <= 8; ++a) {
        if (!wide && (a == 3 || a == 4)) continue;
        inputs.push_back(a);
    }
    return inputs;
}

TextFieldLists BuildFieldLists(const ProgramTables& t)
{
    const UsedBlocks used = FindUsedBlocks(t);
    TextFieldLists lists;
    auto& timers = lists[At(static_cast<int>(FieldList::Timers))];
    auto& counters = lists[At(static_cast<int>(FieldList::Counters))];
    auto& clocks = lists[At(static_cast<int>(FieldList::ClockSwitches))];
    auto& comparators = lists[At(static_cast<int>(FieldList::Comparators))];
    for (int k = 1; k <= BlockRecordsPerKind; ++k) {
        if (used.timers[At(k)]) {
            timers.push_back(Item(Format("T%X Preset", k), 'T', k, FieldSelector::Preset));
            timers.push_back(Item(Format("T%X Current", k), 'T', k, FieldSelector::Current));
        }
        if (used.counters[At(k)]) {
            // A frequency counter has three presets, each an item with its own selector; other
            // counters have one. The mode is read from the counter's record, so the lists have to
            // be built again after it changes.
            if (CounterView{t.block(BlockKind::C, k)}.isFrequency()) {
                for (int p = FieldSelector::Preset; p <= FieldSelector::Preset3; ++p)
                    counters.push_back(Item(FormatPreset(k, p), 'C', k, p));
            } else {
                counters.push_back(Item(Format("C%X Preset", k), 'C', k, FieldSelector::Preset));
            }
            counters.push_back(Item(Format("C%X Current", k), 'C', k, FieldSelector::Current));
        }
        if (used.clockSwitches[At(k)]) {
            clocks.push_back(Item(Format("R%X Preset", k), 'R', k, FieldSelector::Preset));
            clocks.push_back(Item(Format("R%X Current", k), 'R', k, FieldSelector::Current));
        }
        if (used.comparators[At(k)])
            comparators.push_back(Item(Format("G%X Reference", k), 'G', k, FieldSelector::Preset));
    }
    // Analog inputs share the list of the comparators and follow them. They depend on the model
    // alone, not on whether the ladder uses them.
    for (int n : OfferedAnalogInputs(t.ModelCode()))
        comparators.push_back(Item(Format("A%X Current", n), 'A', n, FieldSelector::Current));

    // Bit operands are offered in full, without looking at the ladder, and only with their current
    // state.
    const struct { FieldList list; std::uint8_t letter; int count; } bits[] = {
        {FieldList::Inputs, 'I', 12}, {FieldList::Markers, 'M', 15}, {FieldList::ExpansionInputs, 'X', 12}};
    for (const auto& b : bits) {
        auto& items = lists[At(static_cast<int>(b.list))];
        for (int k = 1; k <= b.count; ++k)
            items.push_back(Item(std::string{static_cast<char>(b.letter), numberCharacter(k)}, b.letter, k,
                                 FieldSelector::Current));
    }

    // The blank item goes in after all others, so it is the last of its list and the only one when
    // the ladder uses no block of that kind.
    timers.push_back(BlankItem(10));
    counters.push_back(BlankItem(10));
    clocks.push_back(BlankItem(9));
    comparators.push_back(BlankItem(10));
    for (const auto& b : bits) lists[At(static_cast<int>(b.list))].push_back(BlankItem(2));
    return lists;
}

const FieldListItems& ListItems(const TextFieldLists& lists, FieldList list)
{
    return lists[At(static_cast<int>(list))];
}

BlankItemChoice ChooseBlankItem(const TextScreenCellsArray& screen, TextCell cursor, FieldList list, bool rowFields)
{
    BlankItemChoice choice;
    choice.cleared = RowsToClear(screen, cursor.row);
    // Where bit operands are placed inline the cursor moves on by three columns, otherwise to the
    // next row. The cleared cells are whole rows in both cases.
    choice.cursor = (IsBitOperandList(list) && !rowFields) ? AdvanceCell(cursor, 3) : NextRowStart(cursor);
    return choice;
}

FieldChoice InsertField(TextScreenCellsArray& screen, TextCell cursor, FieldList list, const FieldEntry& entry,
                        bool rowFields)
{
    const bool cursorInside = cursor.row >= 0 && cursor.row < TextScreenRows && cursor.column >= 0 &&
                              cursor.column < TextScreenColumns;
    // The cursor is checked before anything else because ScreenRow and the row writes below do not
    // check their row.
    if (!cursorInside) return {false, cursor};
    if (entry.isBlank()) {
        const BlankItemChoice blank = ChooseBlankItem(screen, cursor, list, rowFields);
        BlankCells(screen, blank.cleared);
        return {true, blank.cursor};
    }
    const int maxNumber = entry.letter == 'A' ? 8 : BlockRecordsPerKind;
    if (entry.number < 1 || entry.number > maxNumber) return {false, cursor};
    const auto numberChar = static_cast<std::uint8_t>(numberCharacter(entry.number));
    const int r = cursor.row;

    // The three rows of a clock-switch preset, from row 0 or 1 only.
    if (entry.letter == 'R' && !entry.isCurrent()) {
        // From row 2 or 3 the three rows would run past the end of the screen.
        if (r >= 2) return {false, cursor};
        // Every clock-switch preset on the screen goes first, so the new one is the only one left.
        // Moving it from row 0 to row 1 thus leaves no first row behind in row 0.
        BlankCells(screen, ClockPresetCells(screen));
        for (int k = 0; k < 3; ++k)
            WriteRow(screen, r + k,
                     RowFieldCells(TextFieldMarker::Preset, 'R', numberChar, static_cast<std::uint8_t>('1' + k)));
        // A preset at row 0 sends the cursor to row 3, one at row 1 back to row 0.
        return {true, NextRowStart(cursor, 3)};
    }

    const int width = InlineFieldWidth(entry.letter);
    // Only a current value whose letter has an inline width can stand inside a row. Presets, and
    // letters of width 0, take the whole row even when row fields were not asked for.
    const bool inlineField = !rowFields && entry.isCurrent() && width > 0;
    if (!inlineField) {
        BlankClockPresetCovering(screen, r);
        const std::uint8_t marker = entry.isCurrent() ? TextFieldMarker::Current : TextFieldMarker::Preset;
        WriteRow(screen, r, RowFieldCells(marker, entry.letter, numberChar, SelectorCharacter(entry)));
        return {true, NextRowStart(cursor)};
    }

    const TextCell next = AdvanceCell(cursor, width);
    // The field must end within the row: with a width of 3, column 9 is the last that fits. From
    // column 10 nothing is written, yet the cursor still moves on to the start of the next row.
    if (cursor.column > TextScreenColumns - width) return {false, next};
    BlankClockPresetCovering(screen, r);
    const TextScreenRow row = ScreenRow(screen, r);
    // A marked row is one field across its whole width, so its remains must not stay around the
    // inline field.
    if (IsMarkedRow(row)) std::fill(row.begin(), row.end(), LcdBlank);
    // A row holds one inline field: the one there goes.
    std::bitset<TextScreenColumns> old;
    // The old cells are collected before any is blanked. Blanking during the scan could erase a
    // second marker lying within the first field, and its placeholders would then stay behind.
    for (int c = 0; c < TextScreenColumns; ++c)
        if (row[At(c)] == TextFieldMarker::Inline) old |= InlineFieldColumns(row, c);
    for (int c = 0; c < TextScreenColumns; ++c)
        if (old.test(At(c))) row[At(c)] = LcdBlank;
    PutCell(row, cursor.column, TextFieldMarker::Inline);
    PutCell(row, cursor.column + 1, entry.letter);
    PutCell(row, cursor.column + 2, numberChar);
    // The placeholders reserve the rest of the field's width, and InlineFieldAt later recognises
    // those cells by them.
    for (int c = 3; c < width; ++c) PutCell(row, cursor.column + c, '#');
    return {true, next};
}

} // namespace selvan

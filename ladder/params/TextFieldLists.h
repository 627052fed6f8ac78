#pragma once
// The seven lists of value fields that the text-screen editor offers, and what choosing
// one of their entries does to the screen being edited.
//
// The timer, counter, clock-switch and comparator lists offer only the blocks that the
// ladder program uses; the comparator list goes on with the analog inputs of the model.
// Every list ends with a blank item, which clears the cursor row.
#include "ladder/params/TextFieldForm.h"
#include "ladder/program/ProgramTables.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace selvan {

enum class FieldList : int { Timers = 0, Counters, ClockSwitches, Comparators, Inputs, Markers, ExpansionInputs };
constexpr int FieldListCount = 7;
// The control id of each list in the editor, in FieldList order.
constexpr std::array<int, FieldListCount> FieldListControlId = {108, 104, 112, 109, 116, 117, 119};

// Selector of a list entry (low nibble of its entry byte).
namespace FieldSelector {
constexpr int Preset = 1;    // the preset; preset 1 of a mode-8 counter
constexpr int Preset2 = 2;   // presets 2 and 3 of a mode-8 counter
constexpr int Preset3 = 3;
constexpr int Current = 9;   // the current value
} // namespace FieldSelector

struct FieldEntry {
    std::uint8_t letter = 0;   // T, C, R, G, A, I, M or X; 0 for the blank item
    int number = 0;            // block 1..15, analog channel 1..8, operand 1..15
    int selector = 0;

    bool isBlank() const { return letter == 0; }
    bool isCurrent() const { return (selector & FieldSelector::Current) == FieldSelector::Current; }
    // Block number in the high nibble, selector in the low nibble.
    std::uint8_t entryByte() const { return static_cast<std::uint8_t>(number << 4 | selector); }
};

struct FieldListItem {
    std::string text;
    FieldEntry entry;
};
using FieldListItems = std::vector<FieldListItem>;

// Blocks 1..15 of each kind that the ladder uses (index 0 unused).
struct UsedBlocks {
    std::array<bool, 16> timers{};
    std::array<bool, 16> counters{};
    std::array<bool, 16> clockSwitches{};
    std::array<bool, 16> comparators{};
};

// Scans the 200 ladder lines: a T, C, R or G contact (either case) or coil uses its
// block; a paired-timer coil Tk also uses T(k + 1) below 15. Number characters outside
// '1'..'9', 'A'..'F' mark nothing.
UsedBlocks FindUsedBlocks(const ProgramTables& t);

// The analog inputs 1..8 that text screens of model `model` may show.
std::vector<int> OfferedAnalogInputs(int model);

// The items of every list, each list ending with its blank item.
using TextFieldLists = std::array<FieldListItems, FieldListCount>;
TextFieldLists BuildFieldLists(const ProgramTables& t);
const FieldListItems& ListItems(const TextFieldLists& lists, FieldList list);

// What choosing a list item did.
struct FieldChoice {
    bool changed = false;   // the screen was written
    TextCell cursor;        // where the cursor goes
};

// Writes the field of `entry` from `list` at `cursor` into `screen`. `rowFields` is the
// screen's "whole rows" choice: set, every entry becomes a row field; clear, current
// values of timers, counters, analog inputs and the bit operands become inline fields.
// A clock-switch preset from row 2 or 3 is refused: nothing changes, not the cursor
// either. An inline field that would not fit from the cursor column is not written
// (and nothing else is changed); the cursor still moves on by the field's width.
FieldChoice InsertField(TextScreenCellsArray& screen, TextCell cursor, FieldList list, const FieldEntry& entry,
                        bool rowFields);

// The cells that the blank item of `list` clears at `cursor` (the cursor row, or the
// three rows of a clock-switch preset covering it) and where the cursor goes then.
struct BlankItemChoice {
    TextCellMask cleared;
    TextCell cursor;
};
BlankItemChoice ChooseBlankItem(const TextScreenCellsArray& screen, TextCell cursor, FieldList list, bool rowFields);

} // namespace selvan

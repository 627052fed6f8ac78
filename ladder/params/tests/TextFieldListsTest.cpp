/*
 * Tests the route from a ladder program to a field placed on the text screen. Cells written into
 * the grid decide which blocks count as used, the used blocks and the model decide what each list
 * offers, and a chosen entry is then inserted at the cursor. The insertion table compares the
 * whole screen, the changed flag and the next cursor, since a refused field can still move the
 * cursor. The last test runs two insertions on one screen, to check that the second undoes all of
 * the first.
 */
#include "ladder/params/TextFieldLists.h"

#include "TextScreenTestSupport.h"

#include <gtest/gtest.h>

using namespace selvan;
using namespace selvan::test;

namespace {
// Writes the bytes one after another from the cell's offset in the flat grid, with no bounds
// check, so the text must fit the cell it is meant for.
void SetCell(ProgramTables& t, int line, int column, const std::string& bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i)
        t.LadderGrid[static_cast<std::size_t>(ProgramTables::cellOffset(line, column) + static_cast<int>(i))] =
            static_cast<std::uint8_t>(bytes[i]);
}

// Keeps the order of the list, so the comparisons below check the order of the items as well as
// their texts.
std::vector<std::string> Texts(const TextFieldLists& lists, FieldList list)
{
    std::vector<std::string> texts;
    for (const FieldListItem& item : ListItems(lists, list)) texts.push_back(item.text);
    return texts;
}

// The selector says which value of the block is shown: 1, 2 or 3 for a preset and 9 for the
// current value, as the expected entry bytes below show.
FieldEntry Entry(std::uint8_t letter, int number, int selector) { return FieldEntry{letter, number, selector}; }

} // namespace

TEST(TextFieldLists, UsedBlocksComeFromContactsAndCoils)
{
    auto t = NewProgram();
    SetCell(*t, 0, 0, "t3");                       // normally-closed timer contact
    // Block numbers are hex digits, so "rA" is clock switch 10. The lower-case letter marks it as
    // used just like a capital would.
    SetCell(*t, 0, 3, "rA");
    SetCell(*t, 0, 6, "GZ");                       // not a number: marks nothing
    SetCell(*t, 1, CoilColumn, "PT5");             // paired timers T5 and T6
    SetCell(*t, 2, CoilColumn, "PTF");             // T15 has no partner
    SetCell(*t, 3, CoilColumn, std::string(1, static_cast<char>(CoilPlain)) + "C2");
    SetCell(*t, 4, CoilColumn, std::string(1, static_cast<char>(CoilPlain)) + "c7");   // not a coil letter
    SetCell(*t, 199, 6, "g1");                     // the last line counts
    const UsedBlocks used = FindUsedBlocks(*t);
    // Turns the flags into the list of set indexes, so that a failure prints block numbers.
    const auto numbers = [](const std::array<bool, 16>& a) {
        std::vector<int> n;
        for (int k = 0; k < 16; ++k)
            if (a[static_cast<std::size_t>(k)]) n.push_back(k);
        return n;
    };
    // 3 comes from the contact, 5 and 6 from the paired coil PT5, and 15 from PTF.
    EXPECT_EQ(numbers(used.timers), (std::vector<int>{3, 5, 6, 15}));
    // The coil written as "c7" must not add a 7 here, although lower case is accepted in contacts.
    EXPECT_EQ(numbers(used.counters), (std::vector<int>{2}));
    EXPECT_EQ(numbers(used.clockSwitches), (std::vector<int>{10}));
    EXPECT_EQ(numbers(used.comparators), (std::vector<int>{1}));
}

TEST(TextFieldLists, ListItemsAndEntries)
{
    // Model 16 offers all eight analog inputs, which the comparator list below relies on.
    auto t = NewProgram(16);
    SetCell(*t, 0, 0, "C3");
    SetCell(*t, 0, 3, "C1");
    SetCell(*t, 0, 6, "G2");
    SetCell(*t, 1, CoilColumn, std::string(1, static_cast<char>(CoilPlain)) + "RB");
    t->block(BlockKind::C, 3)[1] = 0x81;   // frequency counter: three presets
    const TextFieldLists lists = BuildFieldLists(*t);

    // The program uses no timer, so just the blank item is left. It is there in every list checked
    // here by its texts, because choosing it is how a field is cleared.
    EXPECT_EQ(Texts(lists, FieldList::Timers), (std::vector<std::string>{"          "}));
    // C3 was placed before C1, but the list runs by block number. C3 has three presets because of
    // its mode, where C1 has one.
    EXPECT_EQ(Texts(lists, FieldList::Counters),
              (std::vector<std::string>{"C1 Preset", "C1 Current", "C3 Preset 1", "C3 Preset 2", "C3 Preset 3",
                                        "C3 Current", "          "}));
    std::vector<int> bytes;
    for (const FieldListItem& item : ListItems(lists, FieldList::Counters)) bytes.push_back(item.entry.entryByte());
    // The entry byte holds the block number in the high nibble and the selector in the low one: C3
    // with selector 9 gives 0x39. The blank item gives 0.
    EXPECT_EQ(bytes, (std::vector<int>{0x11, 0x19, 0x31, 0x32, 0x33, 0x39, 0x00}));
    EXPECT_EQ(Texts(lists, FieldList::ClockSwitches), (std::vector<std::string>{"RB Preset", "RB Current", "         "}));
    EXPECT_EQ(Texts(lists, FieldList::Comparators),
              (std::vector<std::string>{"G2 Reference", "A1 Current", "A2 Current", "A3 Current", "A4 Current",
                                        "A5 Current", "A6 Current", "A7 Current", "A8 Current", "          "}));
    const auto inputs = Texts(lists, FieldList::Inputs);
    // Twelve inputs and the blank item. Item 9 is input 10, written "IA", and item 12 is the
    // blank.
    ASSERT_EQ(inputs.size(), 13u);
    EXPECT_EQ(inputs[9], "IA");
    EXPECT_EQ(inputs[12], "  ");
    EXPECT_EQ(Texts(lists, FieldList::Markers).size(), 16u);
    EXPECT_EQ(Texts(lists, FieldList::ExpansionInputs)[11], "XC");
}

TEST(TextFieldLists, OfferedAnalogInputsByModel)
{
    // The three possible answers: all eight inputs, six without 3 and 4, or just 5 to 8.
    const std::vector<int> all = {1, 2, 3, 4, 5, 6, 7, 8}, two = {1, 2, 5, 6, 7, 8}, ext = {5, 6, 7, 8};
    // The models are picked mostly around the points where the answer changes: 7 still gives six
    // inputs and 8 gives four, 23 gives all eight and 24 gives four. Model 99 gives the four.
    const struct { int model; std::vector<int> inputs; } cases[] = {
        {0, two}, {7, two}, {8, ext}, {11, ext}, {16, all}, {23, all}, {24, ext}, {27, ext},
        {48, all}, {52, all}, {64, two}, {66, two}, {67, two}, {80, all}, {82, all}, {83, all}, {99, ext},
    };
    for (const auto& c : cases) EXPECT_EQ(OfferedAnalogInputs(c.model), c.inputs) << c.model;
}

// Choosing an entry of a list at the cursor, with and without "whole rows".
TEST(TextFieldLists, InsertingFields)
{
    // A clock preset takes three rows that differ in their last digit, so a row shifted or left
    // behind shows up in the comparison.
    const std::string clock1 = Row(F0, "R1 1"), clock2 = Row(F0, "R1 2"), clock3 = Row(F0, "R1 3");
    // `rowFields` is the "whole rows" choice. `changed` and `next` are checked apart from the
    // screen, because a refused insertion leaves the screen alone but may still move the cursor.
    struct Case {
        const char* what;
        TextScreenCellsArray before;
        TextCell cursor;
        FieldList list;
        FieldEntry entry;
        bool rowFields;
        TextScreenCellsArray after;
        bool changed;
        TextCell next;
    };
    // An inline field must fit in the 12 cells of its row. A timer takes 5 cells, so column 7 is
    // the last start (7 + 5 = 12), a counter 6 cells and column 6, an analog input 4 and column 8,
    // a bit operand 3 and column 9. After an insertion the cursor stands behind the field, 3 + 5 =
    // 8, or at the start of the next row when the field ends the row. When the field does not fit,
    // the cursor goes to the next row. A clock preset at row 2 has no room for three rows, and
    // there the cursor stays put.
    const Case cases[] = {
        {"timer preset row", Screen({}), {5, 1}, FieldList::Timers, Entry('T', 2, 1), false,
         Screen({"", Row(F0, "T2 1")}), true, {0, 2}},
        {"timer current as a row", Screen({}), {5, 1}, FieldList::Timers, Entry('T', 2, 9), true,
         Screen({"", Row(F1, "T2 1")}), true, {0, 2}},
        {"timer current inline", Screen({"", "abcdefghijkl"}), {3, 1}, FieldList::Timers, Entry('T', 2, 9), false,
         Screen({"", "abc" + Inline("T2##") + "ijkl"}), true, {8, 1}},
        {"timer inline past column 7", Screen({}), {8, 1}, FieldList::Timers, Entry('T', 2, 9), false,
         Screen({}), false, {0, 2}},
        {"counter inline at column 6", Screen({}), {6, 3}, FieldList::Counters, Entry('C', 1, 9), false,
         Screen({"", "", "", "      " + Inline("C1###")}), true, {0, 0}},
        {"counter inline at column 7", Screen({}), {7, 0}, FieldList::Counters, Entry('C', 1, 9), false,
         Screen({}), false, {0, 1}},
        {"mode-8 counter preset 2", Screen({}), {0, 0}, FieldList::Counters, Entry('C', 3, 2), false,
         Screen({Row(F0, "C3 2")}), true, {0, 1}},
        {"comparator reference", Screen({}), {4, 2}, FieldList::Comparators, Entry('G', 15, 1), false,
         Screen({"", "", Row(F0, "GF")}), true, {0, 3}},
        {"analog input inline at column 8", Screen({}), {8, 0}, FieldList::Comparators, Entry('A', 8, 9), false,
         Screen({"        " + Inline("A8#")}), true, {0, 1}},
        {"analog input as a row", Screen({}), {8, 0}, FieldList::Comparators, Entry('A', 3, 9), true,
         Screen({Row(F1, "A3")}), true, {0, 1}},
        {"bit operand inline at column 9", Screen({}), {9, 0}, FieldList::Markers, Entry('M', 15, 9), false,
         Screen({"         " + Inline("MF")}), true, {0, 1}},
        {"bit operand inline at column 10", Screen({}), {10, 0}, FieldList::Inputs, Entry('I', 1, 9), false,
         Screen({}), false, {0, 1}},
        {"clock current is always a row", Screen({}), {4, 0}, FieldList::ClockSwitches, Entry('R', 4, 9), false,
         Screen({Row(F1, "R4 1")}), true, {0, 1}},
        {"a second inline field replaces the first", Screen({Inline("I1") + "  x" + Inline("T1##")}), {0, 0},
         FieldList::ExpansionInputs, Entry('X', 12, 9), false, Screen({Inline("XC") + "  x     "}), true, {3, 0}},
        {"an inline field in a marked row blanks it", Screen({Row(F1, "I1")}), {2, 0}, FieldList::Inputs,
         Entry('I', 2, 9), false, Screen({"  " + Inline("I2")}), true, {5, 0}},
        {"clock preset at row 1", Screen({"keep", "", "", "x"}), {6, 1}, FieldList::ClockSwitches,
         Entry('R', 1, 1), false, Screen({"keep", clock1, clock2, clock3}), true, {0, 0}},
        {"clock preset at row 2 is refused", Screen({"keep"}), {6, 2}, FieldList::ClockSwitches, Entry('R', 1, 1),
         false, Screen({"keep"}), false, {6, 2}},
        {"a clock preset replaces another", Screen({clock1, clock2, clock3, "tail"}), {0, 1},
         FieldList::ClockSwitches, Entry('R', 2, 1), false,
         Screen({"", Row(F0, "R2 1"), Row(F0, "R2 2"), Row(F0, "R2 3")}), true, {0, 0}},
        {"a row field inside a clock preset blanks all of it", Screen({"head", clock1, clock2, clock3}), {0, 2},
         FieldList::Inputs, Entry('I', 1, 9), true, Screen({"head", "", Row(F1, "I1")}), true, {0, 3}},
        {"a refused inline field leaves a clock preset", Screen({clock1, clock2, clock3}), {10, 1},
         FieldList::Timers, Entry('T', 1, 9), false, Screen({clock1, clock2, clock3}), false, {0, 2}},
        {"blank item clears the row", Screen({"a", "b", "c"}), {4, 1}, FieldList::Timers, FieldEntry{}, false,
         Screen({"a", "", "c"}), true, {0, 2}},
        {"blank item clears a clock preset", Screen({"head", clock1, clock2, clock3}), {4, 3}, FieldList::Counters,
         FieldEntry{}, true, Screen({"head"}), true, {0, 0}},
        {"blank bit item steps like an inline field", Screen({"abc"}), {4, 0}, FieldList::Inputs, FieldEntry{},
         false, Screen({}), true, {7, 0}},
        {"blank bit item with whole rows", Screen({"abc"}), {4, 0}, FieldList::Markers, FieldEntry{}, true,
         Screen({}), true, {0, 1}},
    };
    for (const Case& c : cases) {
        // InsertField edits the screen in place, so each case works on its own copy.
        TextScreenCellsArray s = c.before;
        const FieldChoice choice = InsertField(s, c.cursor, c.list, c.entry, c.rowFields);
        // Compares row by row, so a failure names the row and shows its text.
        for (int r = 0; r < TextScreenRows; ++r) EXPECT_EQ(RowText(s, r), RowText(c.after, r)) << c.what << " row " << r;
        EXPECT_EQ(choice.changed, c.changed) << c.what;
        EXPECT_EQ(choice.cursor, c.next) << c.what;
    }
}

// The documented sequence: a clock preset at row 1, then a bit field as a row at row 2.
TEST(TextFieldLists, ARowFieldInsideAClockPresetRemovesTheWholePreset)
{
    TextScreenCellsArray s = Screen({});
    InsertField(s, {0, 1}, FieldList::ClockSwitches, Entry('R', 1, 1), true);
    // Shows that the preset did reach row 3. Without this, the blank row 3 expected below would
    // prove nothing.
    EXPECT_EQ(RowText(s, 3), Row(F0, "R1 3"));
    // Row 2 is the middle of the preset, so there are rows to clear both above and below the new
    // field.
    const FieldChoice choice = InsertField(s, {0, 2}, FieldList::Inputs, Entry('I', 1, 9), true);
    EXPECT_EQ(RowText(s, 1), Plain(""));
    EXPECT_EQ(RowText(s, 2), Row(F1, "I1"));
    EXPECT_EQ(RowText(s, 3), Plain(""));
    EXPECT_EQ(choice.cursor, (TextCell{0, 3}));
}

/*
 * Pins down how cells of the 12-column, 4-row text screen map to fields, and how the cursor moves
 * between them. Inline fields are tested first, from a cell to its marker and from a marker to the
 * cells it takes. Clock-switch presets, which span three rows, come next, and then the rule that
 * combines both to say what typing blanks. Screens are built from row texts by the shared helpers,
 * so each expected column or mask can be counted off the strings.
 */
#include "ladder/params/TextFieldForm.h"

#include "TextScreenTestSupport.h"

#include <gtest/gtest.h>

using namespace selvan;
using namespace selvan::test;

// Which inline field a cell belongs to, for the cells that typing may hit.
TEST(TextFieldForm, TheInlineFieldUnderACell)
{
    // `marker` is the expected column of the field's marker, or nullopt when the cell belongs to
    // no field. Inline() puts one marker cell in front, so Inline("T2##") fills columns 0 to 4 and
    // the "a" after it stands at column 5.
    struct Case {
        const char* what;
        std::string row;
        int column;
        std::optional<int> marker;
    };
    const Case cases[] = {
        {"the marker", Inline("T2##") + "ab", 0, 0},
        {"the letter", Inline("T2##") + "ab", 1, 0},
        {"the number", Inline("T2##") + "ab", 2, 0},
        {"the last placeholder of a timer", Inline("T2##") + "ab", 4, 0},
        {"text after the field", Inline("T2##") + "ab", 5, std::nullopt},
        {"a counter's third placeholder", "x" + Inline("C1###"), 6, 1},
        {"a typed '#' after a bit field is not part of it", Inline("I5") + "#", 3, std::nullopt},
        {"a '#' after an analog field's own placeholder", Inline("A1##"), 4, std::nullopt},
        {"a field at the end of the row", "         " + Inline("M3"), 11, 9},
        {"a plain '#' near the left edge", "##", 1, std::nullopt},
        {"an unknown kind: up to three '#'", Inline("Z1###") + "#", 5, 0},
        {"an unknown kind: not a fourth", Inline("Z1###") + "#", 6, std::nullopt},
        {"a marker two cells left of a plain cell", Inline("") + "ab", 2, 0},
    };
    for (const Case& c : cases) {
        const TextScreenCellsArray s = Screen({Plain(c.row)});
        EXPECT_EQ(InlineFieldAt(ScreenRow(s, 0), c.column), c.marker) << c.what;
    }
}

TEST(TextFieldForm, TheCellsAnInlineFieldTakes)
{
    const TextScreenCellsArray timer = Screen({Inline("T2##") + "##"});
    EXPECT_EQ(InlineFieldColumns(ScreenRow(timer, 0), 0).to_ulong(), 0b11111u);   // not the text '#' after it
    const TextScreenCellsArray edge = Screen({"          " + Inline("C")});
    // The marker is at column 10 and the letter at 11, so bits 10 and 11 are set. The row ends
    // there, and the field is cut off instead of running into the next row.
    EXPECT_EQ(InlineFieldColumns(ScreenRow(edge, 0), 10).to_ulong(), 0b110000000000u);
    // Column 12 is past the row and must give an empty mask.
    EXPECT_EQ(InlineFieldColumns(ScreenRow(edge, 0), 12).count(), 0u);
}

TEST(TextFieldForm, AClockSwitchPresetCoversThreeRows)
{
    const std::string r1 = Row(F0, "R1 1"), r2 = Row(F0, "R1 2"), r3 = Row(F0, "R1 3");
    const TextScreenCellsArray fromRow0 = Screen({r1, r2, r3, "tail"});
    const TextScreenCellsArray fromRow1 = Screen({"head", r1, r2, r3});
    // The first row carries the F1 mark instead of F0, so the three rows must not count as a
    // preset even though the other two match.
    const TextScreenCellsArray current = Screen({Row(F1, "R1 1"), r2, r3});
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(ClockPresetCovering(fromRow0, r), r < 3 ? std::optional<int>(0) : std::nullopt) << r;
        EXPECT_EQ(ClockPresetCovering(fromRow1, r), r > 0 ? std::optional<int>(1) : std::nullopt) << r;
        EXPECT_EQ(ClockPresetCovering(current, r), std::nullopt) << r;
    }
    // A row inside the preset clears all three of its rows, while row 0 outside it clears just
    // itself.
    EXPECT_EQ(RowsToClear(fromRow1, 2), RowCells(1) | RowCells(2) | RowCells(3));
    EXPECT_EQ(RowsToClear(fromRow1, 0), RowCells(0));
}

// Typing blanks the clock-switch preset, else a marked row, else the inline field.
TEST(TextFieldForm, WhatTypingBlanksFirst)
{
    const TextScreenCellsArray s = Screen({Row(F3, "FIXED"), Row(F1, "I1"), "ab" + Inline("X3") + "cd", "plain"});
    EXPECT_EQ(FieldCellsUnder(s, {5, 0}), RowCells(0));
    EXPECT_EQ(FieldCellsUnder(s, {11, 1}), RowCells(1));
    TextCellMask field;
    // Masks number the cells row by row, so row 2 starts at 2 * 12 = 24. The marker, letter and
    // number of X3 are cells 26 to 28.
    for (int c = 2; c <= 4; ++c) field.set(static_cast<std::size_t>(24 + c));
    EXPECT_EQ(FieldCellsUnder(s, {4, 2}), field);
    EXPECT_TRUE(FieldCellsUnder(s, {5, 2}).none());
    EXPECT_TRUE(FieldCellsUnder(s, {0, 3}).none());
    // Row 4 is below the last row, and the result is an empty mask.
    EXPECT_TRUE(FieldCellsUnder(s, {0, 4}).none());
}

TEST(TextFieldForm, TheCursorWrapsAtTheRowAndScreenEnds)
{
    EXPECT_EQ(AdvanceCell({10, 1}, 1), (TextCell{11, 1}));
    EXPECT_EQ(AdvanceCell({11, 1}, 1), (TextCell{0, 2}));
    // 9 + 5 = 14 passes the row end, and the cursor goes to column 0, not 2: the overshoot is not
    // carried over. From row 3 the next row is row 0.
    EXPECT_EQ(AdvanceCell({9, 3}, 5), (TextCell{0, 0}));
    // The second argument is the number of rows to step: 1 + 3 = 4 wraps to row 0, while 0 + 3
    // stays on the screen at row 3.
    EXPECT_EQ(NextRowStart({7, 1}, 3), (TextCell{0, 0}));
    EXPECT_EQ(NextRowStart({7, 0}, 3), (TextCell{0, 3}));
}

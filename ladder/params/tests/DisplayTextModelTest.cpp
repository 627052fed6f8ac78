/*
 * Checks the text screen editor without a window: the character palette's layout, the hit test of
 * the two cell grids, and the model that edits the screens. The model tests fill a program's
 * tables first, because the model reads them when it is built. Clicks and list choices then change
 * its working screens, and the preview shows the same cells with fields filled in. The program
 * gets the result only through WriteBack. The last test repeats such edits on random tables and
 * checks that the cursor stays on the screen.
 */
#include "ladder/params/DisplayTextModel.h"

#include "ladder/params/CharPalette.h"
#include "ladder/params/TextScreenEditorGrids.h"
#include "TextScreenTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace selvan;
using namespace selvan::test;

namespace {
// List positions depend on which elements the ladder uses, so entries are found by their text. A
// missing text fails the test without stopping it, and the -1 returned is one the model ignores as
// a choice.
int ListIndex(const DisplayTextModel& m, FieldList list, const std::string& text)
{
    const FieldListItems& items = ListItems(m.Lists(), list);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].text == text) return static_cast<int>(i);
    ADD_FAILURE() << text << " is not in the list";
    return -1;
}

} // namespace

TEST(CharPalette, OffersTheCharacterSetInItsOrder)
{
    // Columns run first, 27 to a row, from code 32: cell (26, 6) is 32 + 6 * 27 + 26 = 220. The
    // run goes on to 228 at (7, 7); after that the codes jump, so the rest of the last row is
    // listed piece by piece.
    const struct { int column, row; std::optional<int> code; } cells[] = {
        {0, 0, 32}, {26, 0, 58}, {0, 1, 59}, {26, 6, 220}, {0, 7, 221}, {7, 7, 228}, {8, 7, 232}, {14, 7, 238},
        {15, 7, 16}, {16, 7, 17}, {17, 7, 248}, {21, 7, 252}, {22, 7, 244}, {23, 7, 245}, {24, 7, 253},
        {25, 7, 246}, {26, 7, std::nullopt}, {27, 0, std::nullopt}, {0, 8, std::nullopt}, {-1, 0, std::nullopt},
    };
    for (const auto& c : cells) {
        const auto code = CharPaletteCode(c.column, c.row);
        EXPECT_EQ(code ? std::optional<int>(*code) : std::nullopt, c.code) << c.column << "," << c.row;
    }
    std::array<int, 256> offered{};
    // Only the used cells are counted, so the empty last cell adds nothing whatever the table
    // holds there.
    for (int i = 0; i < CharPaletteUsedCells; ++i) ++offered[CharPaletteCodes()[static_cast<std::size_t>(i)]];
    // 240 to 243 are 0xF0 to 0xF3, where the field markers lie; offering one would let a palette
    // click write a marker as if it were text.
    for (int code : {240, 241, 242, 243, 229, 230, 231, 239, 247, 254, 255, 0, 1, 15, 18, 31})
        EXPECT_EQ(offered[static_cast<std::size_t>(code)], 0) << code;
    // A code in two cells would leave PaletteCellOf without a single answer.
    for (int code = 0; code < 256; ++code) EXPECT_LE(offered[static_cast<std::size_t>(code)], 1) << code;
}

TEST(TextScreenEditorGrids, ThePointerIsOverACellOnlyOnItsGlyph)
{
    // A cell's left edge is outside and its right edge inside: x from 31 to 40 is column 0 of the
    // small preview. The cursor strip makes preview cells taller, so y 68, 17 below the first row
    // tested, still counts, while 267 in the palette, 16 below 251, does not.
    const struct { bool large; bool lcd; int x, y; std::optional<GridCell> cell; } cases[] = {
        {false, true, 31, 51, GridCell{0, 0}},
        {false, true, 30, 51, std::nullopt},        // the origin column itself does not count
        {false, true, 40, 68, GridCell{0, 0}},      // the glyph and its cursor strip
        {false, true, 41, 60, std::nullopt},        // the gap between cells
        {false, true, 40, 69, std::nullopt},
        {false, true, 172, 128, GridCell{11, 3}},
        {false, true, 175, 128, std::nullopt},
        {false, false, 31, 251, GridCell{0, 0}},
        {false, false, 352, 406, GridCell{26, 7}},  // the cell exists; the empty cell takes no clicks
        {false, false, 40, 267, std::nullopt},      // the palette has no strip
        {true, true, 41, 61, GridCell{0, 0}},
        {true, true, 229, 61, std::nullopt},        // beyond the far edge
        {true, true, 228, 61, GridCell{11, 0}},
        {true, true, 53, 83, GridCell{0, 0}},
        {true, false, 457, 483, GridCell{26, 7}},
        {true, false, 41, 328, std::nullopt},
    };
    for (const auto& c : cases) {
        const TextScreenEditorGrids g = TextScreenEditorGridsFor(c.large);
        const CellGrid& grid = c.lcd ? g.lcd : g.palette;
        EXPECT_EQ(grid.cellAt(c.x, c.y), c.cell) << c.large << c.lcd << " " << c.x << "," << c.y;
    }
}

TEST(DisplayTextModel, ANewProgramOpensBlankWithWholeRowsAndNoStartUpScreen)
{
    auto t = NewProgram();
    // Stored screens count from 1 and working screens from 0, so this cell is checked below as
    // WorkingScreen(3)[7].
    t->textScreen(4)[7] = 0;                     // a zero cell is shown and kept as a blank
    // The high hex digit holds the mode: 1 sets Mode1 for screen index 2, and the low digit 3
    // plays no part.
    t->block(BlockKind::H, 3)[1] = 0x13;
    const DisplayTextModel m(*t);
    EXPECT_EQ(m.CurrentScreen(), 0);
    EXPECT_EQ(m.Cursor(), (TextCell{0, 0}));
    EXPECT_EQ(RowText(m.Preview(), 0), Plain(""));
    EXPECT_EQ(m.WorkingScreen(3)[7], ' ');
    for (int i = 0; i < TextScreenCount; ++i) {
        EXPECT_EQ(m.Mode1(i), i == 2) << i;
        EXPECT_TRUE(m.RowFields(i)) << i;
    }
    // Replacing the stored zero by a blank while opening does not count as an edit, so closing
    // need not ask.
    EXPECT_FALSE(m.Modified());
}

TEST(DisplayTextModel, PaletteClicksFillRowsAndWrapTheCursor)
{
    auto t = NewProgram();
    DisplayTextModel m(*t);
    const GridCell a = PaletteCellOf('A');
    // Each click writes at the cursor and moves it on; the twelfth fills the last column, and the
    // cursor goes to column 0 of the next row.
    for (int i = 0; i < 12; ++i) m.ClickPaletteCell(a);
    EXPECT_EQ(RowText(m.WorkingScreen(0), 0), "AAAAAAAAAAAA");
    EXPECT_EQ(RowText(m.Preview(), 0), "AAAAAAAAAAAA");
    EXPECT_EQ(m.Cursor(), (TextCell{0, 1}));
    // The last cell, 3 * 12 + 11 = 47; after it the cursor wraps to the start of the screen.
    m.ClickLcdCell({11, 3});
    m.ClickPaletteCell(PaletteCellOf('z'));
    EXPECT_EQ(m.Cursor(), (TextCell{0, 0}));
    EXPECT_EQ(m.WorkingScreen(0)[47], 'z');
    EXPECT_TRUE(m.Modified());

    // Built from the same tables after the edits above, yet it opens blank: the first model's
    // changes were never written back.
    DisplayTextModel other(*t);
    other.ClickPaletteCell({26, 7});             // the empty cell
    other.ClickLcdCell({12, 0});                 // outside the screen
    EXPECT_FALSE(other.Modified());
    EXPECT_EQ(other.Cursor(), (TextCell{0, 0}));
    EXPECT_EQ(RowText(other.WorkingScreen(0), 0), Plain(""));
}

TEST(DisplayTextModel, TypingOverAFieldBlanksItFirst)
{
    auto t = NewProgram();
    SetStoredScreen(*t, 1,
                    Screen({"ab" + Inline("I5") + "cd", Row(F0, "T1 1"), Row(F0, "R1 1"), Row(F0, "R1 2")}));
    DisplayTextModel m(*t);
    m.ClickLcdCell({4, 0});                      // the digit of the I5 field
    m.ClickPaletteCell(PaletteCellOf('x'));
    // The field takes cells 2 to 4: marker, "I" and "5". All three are blanked before the x lands
    // in cell 4, so no part of the field is left, and "cd" keeps its place.
    EXPECT_EQ(RowText(m.WorkingScreen(0), 0), Plain("ab  xcd"));
    EXPECT_EQ(RowText(m.Preview(), 0), Plain("ab  xcd"));
    // A preset's marker in column 0 makes the whole row one field, so a click anywhere in it
    // clears all twelve cells.
    m.ClickLcdCell({6, 1});                      // a preset row
    m.ClickPaletteCell(PaletteCellOf('y'));
    EXPECT_EQ(RowText(m.WorkingScreen(0), 1), Plain("      y"));
    EXPECT_EQ(RowText(m.Preview(), 1), Plain("      y"));
    EXPECT_EQ(m.Cursor(), (TextCell{7, 1}));
}

TEST(DisplayTextModel, TypingInAClockPresetBlanksItsThreeRows)
{
    auto t = NewProgram();
    SetStoredScreen(*t, 1, Screen({"head", Row(F0, "R1 1"), Row(F0, "R1 2"), Row(F0, "R1 3")}));
    DisplayTextModel m(*t);
    // This is the preset's last row; the two rows above must go with it, while "head" lies outside
    // the preset and stays.
    m.ClickLcdCell({2, 3});
    m.ClickPaletteCell(PaletteCellOf('q'));
    EXPECT_EQ(RowText(m.WorkingScreen(0), 0), Plain("head"));
    EXPECT_EQ(RowText(m.WorkingScreen(0), 1), Plain(""));
    EXPECT_EQ(RowText(m.WorkingScreen(0), 2), Plain(""));
    EXPECT_EQ(RowText(m.WorkingScreen(0), 3), Plain("  q"));
}

TEST(DisplayTextModel, ListChoicesRebuildThePreviewWithPresets)
{
    auto t = NewProgram();
    // Naming T1 in the ladder puts it in the timer list, which offers the elements in use.
    t->LadderGrid[0] = 'T';
    t->LadderGrid[1] = '1';
    t->block(BlockKind::T, 1)[1] = 0x11;         // time base 0.01 s
    // The two bytes are read as the decimal digits 12 and 34, so 1234 steps of 0.01 s show as
    // 12.34. The current value is not stored in the program and shows as "##.##".
    t->block(BlockKind::T, 1)[2] = 0x12;
    t->block(BlockKind::T, 1)[3] = 0x34;
    DisplayTextModel m(*t);
    m.ChooseListItem(FieldList::Timers, ListIndex(m, FieldList::Timers, "T1 Preset"));
    m.ChooseListItem(FieldList::Timers, ListIndex(m, FieldList::Timers, "T1 Current"));
    EXPECT_EQ(RowText(m.Preview(), 0), " T1=12.34Sec");
    EXPECT_EQ(RowText(m.Preview(), 1), " T1=##.##Sec");
    EXPECT_EQ(m.Cursor(), (TextCell{0, 2}));
    // With whole rows off, the choice goes in at the cursor: three cells from column 3, leaving
    // the cursor at 6. The preview draws the marker as "#".
    m.ToggleRowFields();
    m.ClickLcdCell({3, 2});
    m.ChooseListItem(FieldList::Inputs, ListIndex(m, FieldList::Inputs, "I5"));
    EXPECT_EQ(RowText(m.WorkingScreen(0), 2), "   " + Inline("I5") + "      ");
    EXPECT_EQ(RowText(m.Preview(), 2), Plain("   #I5"));
    EXPECT_EQ(m.Cursor(), (TextCell{6, 2}));

    // Indexes outside the list are ignored; the three choices together move the cursor by just one
    // row.
    DisplayTextModel none(*t);
    none.ChooseListItem(FieldList::Timers, -1);
    none.ChooseListItem(FieldList::Timers, 99);
    none.ChooseListItem(FieldList::ClockSwitches, 0);   // no clock switch is used: the blank item only
    EXPECT_EQ(none.Cursor(), (TextCell{0, 1}));
    none.ClickLcdCell({0, 2});
    none.ChooseListItem(FieldList::Timers, 0);          // T1 Preset at row 2
    EXPECT_EQ(none.Cursor(), (TextCell{0, 3}));
}

TEST(DisplayTextModel, ARefusedClockPresetChangesNothing)
{
    auto t = NewProgram();
    t->LadderGrid[0] = 'R';
    t->LadderGrid[1] = '1';
    DisplayTextModel m(*t);
    // A clock preset needs three rows, and only rows 2 and 3 are left from here. The refusal keeps
    // even the cursor's column.
    m.ClickLcdCell({5, 2});
    m.ChooseListItem(FieldList::ClockSwitches, 0);   // R1 Preset
    EXPECT_EQ(m.Cursor(), (TextCell{5, 2}));
    EXPECT_FALSE(m.Modified());
    // From row 1 the preset just fits, in rows 1 to 3. It starts at column 0 whatever the cursor's
    // column, and the cursor then wraps to the top.
    m.ClickLcdCell({5, 1});
    m.ChooseListItem(FieldList::ClockSwitches, 0);
    EXPECT_EQ(RowText(m.WorkingScreen(0), 3), Row(F0, "R1 3"));
    EXPECT_EQ(m.Cursor(), (TextCell{0, 0}));
    EXPECT_TRUE(m.Modified());
}

TEST(DisplayTextModel, FixedFirstRow)
{
    auto t = NewProgram();
    SetStoredScreen(*t, 1, Screen({Row(F0, "R1 1"), Row(F0, "R1 2"), Row(F0, "R1 3"), "tail"}));
    DisplayTextModel m(*t);
    m.ClickLcdCell({7, 3});
    // The new first row replaces one third of a clock preset, so the other two thirds are blanked
    // as well. The row is the marker, ten characters and one blank, and the preview shows the
    // marker as a blank.
    EXPECT_TRUE(m.ApplyFixedRow("0123456789"));
    EXPECT_EQ(RowText(m.WorkingScreen(0), 0), Row(F3, "0123456789"));
    EXPECT_EQ(RowText(m.Preview(), 0), " 0123456789 ");
    EXPECT_EQ(RowText(m.WorkingScreen(0), 1), Plain(""));
    EXPECT_EQ(RowText(m.WorkingScreen(0), 2), Plain(""));
    EXPECT_EQ(RowText(m.WorkingScreen(0), 3), Plain("tail"));
    EXPECT_EQ(m.Cursor(), (TextCell{0, 1}));

    // Only codes that show a character go in, 11 at most: never a field marker, a glyph
    // prefix, a control code or a code that shows no character (the box symbol 94).
    for (const std::string& refused : {std::string("AB\xf0"), std::string("\xf3"), std::string("\xff\x20"),
                                      std::string("A\x01"), std::string(1, '\0'), std::string("^"),
                                      std::string("CDEFGHIJKLMN")}) {
        // The last text has 12 characters, one more than fits beside the marker. The row applied
        // before must survive each refusal.
        EXPECT_FALSE(m.ApplyFixedRow(refused)) << refused;
        EXPECT_EQ(RowText(m.WorkingScreen(0), 0), Row(F3, "0123456789")) << refused;
    }
    // The display's own characters, "é" as 133 and "←" as 123, go in as they are.
    const std::string own = FixedRowCodesOf(U"Ré 5°←").codes;
    // Six characters become six bytes; the degree sign is code 0xDC, not its Latin-1 byte.
    EXPECT_EQ(own, "R\x85 5\xDC{");
    EXPECT_TRUE(m.ApplyFixedRow(own));
    EXPECT_EQ(RowText(m.WorkingScreen(0), 0), Row(F3, own));
    EXPECT_EQ(RowText(m.Preview(), 0), " " + own + "     ");
    // Conversion stops at the first character the display lacks and reports it, so the "c" after
    // it is not converted. Code 123 shows the arrow, which is why a typed brace cannot simply pass
    // through.
    EXPECT_EQ(FixedRowCodesOf(U"ab{c").codes, "ab");
    EXPECT_EQ(FixedRowCodesOf(U"ab{c").refused, U'{');
    // Empty text removes the fixed row, marker included, and puts the cursor in the freed row
    // instead of row 1.
    EXPECT_TRUE(m.ApplyFixedRow(""));
    EXPECT_EQ(RowText(m.WorkingScreen(0), 0), Plain(""));
    EXPECT_EQ(m.Cursor(), (TextCell{0, 0}));
}

TEST(DisplayTextModel, TabsKeepTheCursorAndEachScreensChoices)
{
    auto t = NewProgram();
    SetStoredScreen(*t, 2, Screen({"second"}));
    DisplayTextModel m(*t);
    m.ClickLcdCell({4, 2});
    m.ToggleRowFields();
    EXPECT_FALSE(m.Modified());                  // "whole rows" is a way of editing, not an edit
    m.ToggleMode1();
    EXPECT_TRUE(m.Modified());
    m.SelectScreen(1);
    // The cursor is shared by all screens, but the mode and the whole-rows choice belong to each
    // one.
    EXPECT_EQ(m.Cursor(), (TextCell{4, 2}));
    EXPECT_FALSE(m.Mode1(1));
    EXPECT_TRUE(m.RowFields(1));
    EXPECT_EQ(RowText(m.Preview(), 0), Plain("second"));
    m.ClearScreen();
    EXPECT_EQ(RowText(m.WorkingScreen(1), 0), Plain(""));
    // Valid indexes are 0 to 14; these two are ignored and screen 1 stays current.
    m.SelectScreen(15);
    m.SelectScreen(-1);
    EXPECT_EQ(m.CurrentScreen(), 1);
    EXPECT_TRUE(m.Mode1(0));
    EXPECT_FALSE(m.RowFields(0));
}

TEST(DisplayTextModel, WriteBackSetsEveryModeAndCopiesTheCells)
{
    auto t = NewProgram();
    // High digit 0 is neither mode; it is treated as not Mode1 and written back as 2, with the low
    // digit kept: 0x05 becomes 0x25.
    t->block(BlockKind::H, 1)[1] = 0x05;         // mode 0 from a damaged file
    t->block(BlockKind::H, 2)[1] = 0x1A;
    // A screen's cells are bytes 0 to 47; WriteBack must leave the two bytes after them as they
    // were.
    t->textScreen(5)[48] = 0x77;                 // the spare bytes are not the screen's
    t->textScreen(5)[49] = 0x78;
    DisplayTextModel m(*t);
    m.SelectScreen(4);
    m.ClickPaletteCell(PaletteCellOf('K'));
    // Index 2 is block 3 of the program, the one expected to hold 0x10 afterwards.
    m.SelectScreen(2);
    m.ToggleMode1();
    m.WriteBack(*t);
    EXPECT_EQ(t->block(BlockKind::H, 1)[1], 0x25);
    EXPECT_EQ(t->block(BlockKind::H, 2)[1], 0x1A);
    EXPECT_EQ(t->block(BlockKind::H, 3)[1], 0x10);
    // Screens that were never opened get their mode written too.
    for (int n = 4; n <= 15; ++n) EXPECT_EQ(t->block(BlockKind::H, n)[1], 0x20) << n;
    EXPECT_EQ(t->textScreen(5)[0], 'K');
    EXPECT_EQ(t->textScreen(5)[48], 0x77);
    EXPECT_EQ(t->textScreen(5)[49], 0x78);
}

// Screens and ladders of random bytes, as a damaged file or a garbled relay read may
// give them: every edit at every cursor position stays inside the screen.
TEST(DisplayTextModel, RandomStoredDataIsEditedSafely)
{
    // A fixed seed, so a failing run can be repeated.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    // Half of the screen bytes come from markers and the characters of field names, because evenly
    // random bytes would seldom form a field and the field handling would hardly be reached.
    const std::uint8_t interesting[] = {0xF0, 0xF1, 0xF2, 0xF3, 'R', 'T', 'C', 'A', 'I', '1', '#', ' ', 0, 255};
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof interesting) - 1);
    for (int round = 0; round < 40; ++round) {
        auto t = NewProgram(round % 2 ? 16 : 0);
        for (auto& b : t->LadderGrid) b = static_cast<std::uint8_t>(byte(random));
        for (int kind = 0; kind < BlockKindCount; ++kind)
            for (auto& record : t->BlockParamTable[static_cast<std::size_t>(kind)])
                for (auto& b : record) b = static_cast<std::uint8_t>(byte(random));
        for (auto& screen : t->TextScreens)
            for (auto& b : screen) b = random() % 2 ? interesting[pick(random)] : static_cast<std::uint8_t>(byte(random));
        DisplayTextModel m(*t);
        // The steps of 7 visit screens 0, 7 and 14, the first, the middle and the last.
        for (int screen = 0; screen < TextScreenCount; screen += 7) {
            m.SelectScreen(screen);
            for (int cell = 0; cell < TextScreenCells; ++cell) {
                m.ClickLcdCell({cell % 12, cell / 12});
                const int op = byte(random) % 4;
                // The range covers the whole 27 by 8 palette, including the empty cell, whose
                // click must do nothing.
                if (op == 0) m.ClickPaletteCell({byte(random) % 27, byte(random) % 8});
                if (op == 1) m.ToggleRowFields();
                if (op >= 2) {
                    const auto list = static_cast<FieldList>(byte(random) % FieldListCount);
                    // The remainder needs a list with at least one item; a list with no element in
                    // use still holds its blank one.
                    m.ChooseListItem(list, byte(random) % static_cast<int>(ListItems(m.Lists(), list).size()));
                }
                const TextCell c = m.Cursor();
                // Checked after each edit, since the cursor is where the next character or field
                // is written. An assertion ends the test at the first bad position, before a
                // further edit can use it.
                ASSERT_TRUE(c.column >= 0 && c.column < 12 && c.row >= 0 && c.row < 4);
            }
        }
        // Nothing is compared here; writing back whatever the edits left just has to run through.
        m.WriteBack(*t);
    }
}

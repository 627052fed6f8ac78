/*
 * Checks how a ScreenEditor lays out text display screens of four rows by twelve cells, where a
 * cell has a stored code and, separately, the number of the glyph drawn there. The fixture fills a
 * Diagram with blocks; an editor is then built from it and driven through insertions, palette
 * clicks and preview clicks. Expected rows are spelled out cell by cell, once as codes and once as
 * glyphs. Edits stay inside the editor until WriteBack copies them to the diagram, and a test that
 * needs other block values, links or stored bytes puts them in place before it constructs the
 * editor.
 */
#include "diagram/dialogs/screens/ScreenEditor.h"
#include "diagram/model/BlockClasses.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dorvik {
namespace {

constexpr int Blank = GlyphBlank;
// For plain characters the glyph is the code plus 247, so G('A') is 65 + 247 = 312. The bare
// numbers in the expected rows follow the same sum: 282 is '#', 292 '-', 293 '.', 305 ':', 308 '='
// and 333 'V', while 330, 348, 346 spell Sec. The sum does not hold for the whole palette: '{' has
// glyph 507, not 370.
int G(char c) { return c + 247; }
// The digits of a value count up from GlyphDigit0, so the argument has to be a single digit from 0
// to 9.
int D(int digit) { return GlyphDigit0 + digit; }

// A diagram with one block of each displayable kind and two text displays.
struct ScreenFixture : ::testing::Test {
    Diagram diagram;
    CModelInfo model;

    template <class T>
    T& Add(const std::string& label)
    {
        auto block = std::make_unique<T>();
        block->m_strLabel = label;
        // The reference is taken before the move, because the unique_ptr is null once its block
        // has been handed to the list.
        T& ref = *block;
        diagram.m_blockList.Append(std::move(block));
        return ref;
    }
    // Makes `driver` feed the input `pin` of `block`. An editor built afterwards shows the start
    // of the driver's label for that input instead of digits or a default name.
    void Link(const std::string& block, const char* pin, const std::string& driver)
    {
        CPin p;
        p.m_strLabel = block;
        p.PinNumber = pin;
        p.DriverLabel = driver;
        p.m_bConnected = 1;
        diagram.m_linkList.Append(p);
    }

    // Non-owning pointers to blocks held by `diagram`. GoogleTest builds a new fixture for each
    // test, so a test may change these blocks freely without affecting another.
    CTimer* timer = nullptr;
    CCounter* counter = nullptr;
    CRTC* rtc = nullptr;
    CComparator* comparator = nullptr;

    ScreenFixture()
    {
        model.m_nInputs = 12;
        model.m_nMarkers = 15;
        Add<CInput>("I01");
        Add<CMarker>("M0A");
        Add<CHMI>("H01");
        Add<CHMI>("H03");
        timer = &Add<CTimer>("B01");
        timer->m_nTimerNo1 = 3;
        timer->m_nTimeBase1 = 1;
        timer->m_fPreset1 = 12.3f;
        counter = &Add<CCounter>("B02");
        counter->m_nCounterNo = 2;
        counter->m_nPreset = 1234;
        rtc = &Add<CRTC>("B03");
        rtc->m_nRtcNo = 1;
        // Day 1 is Monday, so 1 to 5 is expected on the screen as MO-FR.
        rtc->m_nDayFrom = 1;
        rtc->m_nDayTo = 5;
        rtc->m_nOnHour = 8;
        rtc->m_nOnMinute = 30;
        rtc->m_nOffHour = 17;
        rtc->m_nOffMinute = 5;
        comparator = &Add<CComparator>("B04");
        comparator->m_nComparatorNo = 4;
        comparator->m_fReference = 2.5f;
    }

    // The row of the block list that shows `label`.
    static int RowOf(const ScreenEditor& e, const std::string& label)
    {
        const auto rows = e.BlockRows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].label == label) return static_cast<int>(i);
        // The editor also reports -1 when no block is selected, so a mistyped label in an
        // expectation would match an empty selection.
        return -1;
    }
    // Puts value number `v` of the block at the cursor and returns whether the editor accepted it.
    // With `rowField` true the field takes whole rows, wherever in the row the cursor stands; with
    // false it is an inline field that starts exactly at the cursor.
    static bool Insert(ScreenEditor& e, const std::string& label, int v, int cursor, bool rowField = true)
    {
        e.SetRowField(rowField);
        e.SelectBlock(RowOf(e, label));
        e.SetCursor(cursor);
        return e.InsertValue(v);
    }
    // Row r covers cells 12 * r to 12 * r + 11, so row 3 ends at cell 47, the last of the screen.
    static std::vector<int> Chars(const ScreenEditor& e, int row)
    {
        std::vector<int> v;
        for (int k = 0; k < 12; ++k) v.push_back(e.Current().m_chCells[static_cast<std::size_t>(12 * row + k)]);
        return v;
    }
    static std::vector<int> Glyphs(const ScreenEditor& e, int row)
    {
        std::vector<int> v;
        for (int k = 0; k < 12; ++k) v.push_back(e.Current().m_nCellGlyph[static_cast<std::size_t>(12 * row + k)]);
        return v;
    }
    // Pads the given codes with spaces to a full row, so Row({}) is an empty row and cells that
    // are not listed are still checked.
    static std::vector<int> Row(std::initializer_list<int> first)
    {
        std::vector<int> v(first);
        v.resize(12, ' ');
        return v;
    }
    // The glyph counterpart of Row: unlisted cells must hold the blank glyph, not the code of a
    // space.
    static std::vector<int> GlyphRow(std::initializer_list<int> first)
    {
        std::vector<int> v(first);
        v.resize(12, Blank);
        return v;
    }
};

TEST_F(ScreenFixture, ListsTheTextDisplaysAndTheDisplayableBlocks)
{
    ScreenEditor e(diagram, &model);
    EXPECT_EQ(e.ScreenNames(), (std::vector<std::string>{"H01", "H03"}));
    std::vector<std::string> labels;
    for (const auto& r : e.BlockRows()) labels.push_back(r.label);
    // The rows keep the order of the diagram's block list, and the text displays H01 and H03 are
    // not offered as blocks.
    EXPECT_EQ(labels, (std::vector<std::string>{"I01", "M0A", "B01", "B02", "B03", "B04"}));
    EXPECT_EQ(e.BlockRows()[2].modeStringId, 61566);
    std::vector<int> images;
    for (const auto& r : e.BlockRows()) images.push_back(r.image);
    EXPECT_EQ(images, (std::vector<int>{9, 13, 0, 2, 4, 6}));

    Diagram empty;
    ScreenEditor none(empty, &model);
    // Without a text display the name list holds one placeholder entry instead of being empty.
    EXPECT_EQ(none.ScreenNames(), (std::vector<std::string>{"NO Hxx"}));
    EXPECT_FALSE(none.AskOnClose());
}

// Each value row kind, cell by cell: the characters and the glyph numbers.
TEST_F(ScreenFixture, ValueRowsHoldTheirExactCellsAndGlyphs)
{
    Link("B04", "3", "Ai02"); // the Ay input of the comparator is driven
    struct Case {
        const char* block;
        int v;
        std::vector<int> chars;
        std::vector<int> glyphs;
    };
    // The codes identify the field: marker 0xF0 for a setting or 0xF1 for a current value, the
    // block letter, its number and, in most cases here, a space and the position of the value. The
    // glyphs are only the picture. B01 holds 12.3, so its preset is drawn as 012.3Sec; its current
    // value has the same codes apart from the marker and shows # for the digits.
    const std::vector<Case> cases = {
        {"M0A", 0, Row({0xF1, 'M', 'A'}), GlyphRow({Blank, G('M'), G('A'), 308, 282, 282, 282})},
        {"B01", 0, Row({0xF0, 'T', '3', ' ', '1'}),
         GlyphRow({Blank, G('T'), G('3'), 308, D(0), D(1), D(2), 293, D(3), 330, 348, 346})},
        {"B01", 1, Row({0xF1, 'T', '3', ' ', '1'}),
         GlyphRow({Blank, G('T'), G('3'), 308, 282, 282, 282, 293, 282, 330, 348, 346})},
        {"B02", 0, Row({0xF0, 'C', '2', ' ', '1'}),
         GlyphRow({Blank, G('C'), G('2'), 308, D(0), D(0), D(1), D(2), D(3), D(4)})},
        {"B02", 1, Row({0xF1, 'C', '2', ' ', '1'}), GlyphRow({Blank, G('C'), G('2'), 308, 282, 282, 282, 282, 282, 282})},
        {"B03", 1, Row({0xF1, 'R', '1', ' ', '1'}),
         GlyphRow({Blank, G('R'), G('1'), 308, 282, 282, Blank, 282, 282, 305, 282, 282})},
        {"B04", 0, Row({0xF0, 'G', '4', ' ', '1'}), GlyphRow({G('G'), G('4'), 308, G('A'), G('1'), Blank, Blank, Blank, 333, Blank, 367})},
        {"B04", 1, Row({0xF0, 'G', '4', ' ', '2'}), GlyphRow({G('G'), G('4'), 308, G('A'), G('i'), Blank, Blank, Blank, 333, Blank, 368})},
        {"B04", 2, Row({0xF0, 'G', '4', ' ', '3'}), GlyphRow({G('G'), G('4'), 308, D(0), D(2), 293, D(5), D(0), 333})},
        {"B04", 5, Row({0xF1, 'A', '3'}), GlyphRow({G('A'), G('3'), 308, 282, 282, 293, 282, 282, 333})},
    };
    for (const Case& c : cases) {
        // A fresh editor per case starts unmodified and with empty rows, so both the Modified
        // check and the check of row 0 speak for this one insertion. Cursor 17 lies in the middle
        // of row 1, yet the field has to start at column 0.
        ScreenEditor e(diagram, &model);
        ASSERT_TRUE(Insert(e, c.block, c.v, 12 + 5)) << c.block << " " << c.v;
        EXPECT_EQ(Chars(e, 1), c.chars) << c.block << " " << c.v;
        EXPECT_EQ(Glyphs(e, 1), c.glyphs) << c.block << " " << c.v;
        EXPECT_EQ(Chars(e, 0), Row({})) << "other rows untouched";
        EXPECT_TRUE(e.Modified());
    }
}

TEST_F(ScreenFixture, PresetsShowTheDrivingBlockOrTheirScaledDigits)
{
    // Time base 3 changes both format and unit: 45.0 is drawn as 0045 Min, without the decimal
    // digit that base 1 shows.
    timer->m_nTimeBase1 = 3;
    timer->m_fPreset1 = 45.0f;
    // In mode 7 the counter's values 0 to 3 are the fixed time, the upper limit, the lower limit
    // and the current value. The time 1.5 becomes 01.50Sec and the limit 42 is padded to 000042.
    counter->m_nMode = 7;
    counter->m_fFixedTime = 1.5f;
    counter->m_nUpper = 42;
    Link("B02", "5", "B07"); // the lower limit is driven
    ScreenEditor e(diagram, &model);
    ASSERT_TRUE(Insert(e, "B01", 0, 0));
    EXPECT_EQ(Glyphs(e, 0), GlyphRow({Blank, G('T'), G('3'), 308, D(0), D(0), D(4), D(5), Blank, 324, 352, 357}));
    ASSERT_TRUE(Insert(e, "B02", 0, 12));
    EXPECT_EQ(Chars(e, 1), Row({0xF0, 'C', '2', ' ', '1'}));
    EXPECT_EQ(Glyphs(e, 1), GlyphRow({Blank, G('C'), G('2'), 308, D(0), D(1), 293, D(5), D(0), 330, 348, 346}));
    ASSERT_TRUE(Insert(e, "B02", 1, 24));
    EXPECT_EQ(Glyphs(e, 2), GlyphRow({Blank, G('C'), G('2'), 308, D(0), D(0), D(0), D(0), D(4), D(2)}));
    ASSERT_TRUE(Insert(e, "B02", 2, 36));
    EXPECT_EQ(Chars(e, 3), Row({0xF0, 'C', '2', ' ', '3'}));
    // The driven limit shows the first two characters of the label B07 where the digits would
    // stand.
    EXPECT_EQ(Glyphs(e, 3), GlyphRow({Blank, G('C'), G('2'), 308, G('B'), G('0')}));
    ASSERT_TRUE(Insert(e, "B02", 3, 36));
    EXPECT_EQ(Glyphs(e, 3), GlyphRow({Blank, G('C'), G('2'), 308, 282, 282, 282}));
}

TEST_F(ScreenFixture, RtcSettingFillsThreeRowsAndRemovesOtherSettingFields)
{
    ScreenEditor e(diagram, &model);
    // This setting occupies rows 0 to 2, which leaves row 3 free for the marker.
    ASSERT_TRUE(Insert(e, "B03", 0, 0));
    ASSERT_TRUE(Insert(e, "M0A", 0, 36));
    ASSERT_FALSE(Insert(e, "B03", 0, 24)) << "row 2 cannot hold three rows";
    // Starting at row 1 the field needs rows 1 to 3, so it overwrites the marker in row 3. Row 0
    // belonged to the first copy and has to be blanked as well, or a piece of a three-row field
    // would be left behind.
    ASSERT_TRUE(Insert(e, "B03", 0, 12));
    EXPECT_EQ(Chars(e, 0), Row({})) << "the earlier setting field is gone";
    EXPECT_EQ(Chars(e, 1), Row({0xF0, 'R', '1', ' ', '1'}));
    EXPECT_EQ(Chars(e, 2), Row({0xF0, 'R', '1', ' ', '2'}));
    EXPECT_EQ(Chars(e, 3), Row({0xF0, 'R', '1', ' ', '3'}));
    EXPECT_EQ(Glyphs(e, 1), GlyphRow({Blank, G('R'), G('1'), 308, G('M'), G('O'), 292, G('F'), G('R')}));
    EXPECT_EQ(Glyphs(e, 2), GlyphRow({Blank, Blank, Blank, Blank, D(0), D(8), 305, D(3), D(0), 326, 325}));
    EXPECT_EQ(Glyphs(e, 3), GlyphRow({Blank, Blank, Blank, Blank, D(1), D(7), 305, D(0), D(5), 326, 317, 317}));

    // Mode 2 works with dates: the first row shows the years as 24-25 and the second the month and
    // day as 03.14, in place of weekdays and times.
    rtc->m_nMode = 2;
    rtc->m_strOnYear = "24";
    rtc->m_strOffYear = "25";
    rtc->m_nOnMonth = 3;
    rtc->m_nOnDay = 14;
    ScreenEditor d(diagram, &model);
    ASSERT_TRUE(Insert(d, "B03", 0, 0));
    EXPECT_EQ(Glyphs(d, 0), GlyphRow({Blank, G('R'), G('1'), 308, D(2), D(4), 292, D(2), D(5)}));
    EXPECT_EQ(Glyphs(d, 1), GlyphRow({Blank, Blank, Blank, Blank, D(0), D(3), 293, D(1), D(4), 326, 325}));
}

TEST_F(ScreenFixture, InlineFieldsHoldTheirExactCellsAndGlyphs)
{
    struct Case {
        const char* block;
        int counterMode;
        int v;
        std::vector<int> chars;
        std::vector<int> glyphs;
    };
    // An inline field is the marker 0xF2, the name and one # for each value cell. That gives 3
    // cells for an input, 5 for the timer, 6 for a mode-0 counter, and 4 for a mode-7 counter and
    // for the comparator value.
    const std::vector<Case> cases = {
        {"I01", 0, 0, {0xF2, 'I', '1'}, {282, G('I'), G('1')}},
        {"B01", 0, 0, {0xF2, 'T', '3', '#', '#'}, {282, G('T'), G('3'), 282, 282}},
        {"B02", 0, 0, {0xF2, 'C', '2', '#', '#', '#'}, {282, G('C'), G('2'), 282, 282, 282}},
        {"B02", 7, 0, {0xF2, 'C', '2', '#'}, {282, G('C'), G('2'), 282}},
        {"B04", 0, 2, {0xF2, 'A', '3', '#'}, {282, G('A'), G('3'), 282}},
    };
    for (const Case& c : cases) {
        counter->m_nMode = c.counterMode;
        ScreenEditor e(diagram, &model);
        ASSERT_TRUE(Insert(e, c.block, c.v, 2, false)) << c.block;
        const auto chars = Chars(e, 0);
        const auto glyphs = Glyphs(e, 0);
        EXPECT_EQ(std::vector<int>(chars.begin() + 2, chars.begin() + 2 + static_cast<long>(c.chars.size())), c.chars);
        EXPECT_EQ(std::vector<int>(glyphs.begin() + 2, glyphs.begin() + 2 + static_cast<long>(c.glyphs.size())), c.glyphs);
        EXPECT_EQ(chars[2 + c.chars.size()], ' ') << "the rest of the row stays text";
    }
}

TEST_F(ScreenFixture, InsertionLimits)
{
    struct Case {
        const char* block;
        int mode; // of the timer or counter
        int v;
        int cursor;
        bool rowField;
        bool written;
    };
    // An inline field must end by column 11: the input's 3 cells fit at 9 (9 to 11) but not at 10,
    // and the counter's 6 fit at 6 but its 4 in mode 7 still fit at 8. Row fields must end by row
    // 3: the timer preset needs two rows in mode 6, so 24 works and 36 does not, and the clock
    // setting needs three, so 12 is the last row start that works.
    const std::vector<Case> cases = {
        {"I01", 0, 0, 9, false, true},   {"I01", 0, 0, 10, false, false}, {"B01", 0, 0, 7, false, true},
        {"B01", 0, 0, 8, false, false},  {"B02", 0, 0, 6, false, true},   {"B02", 0, 0, 7, false, false},
        {"B02", 7, 0, 7, false, true},   {"B02", 7, 0, 8, false, true},   {"B02", 7, 0, 9, false, false},
        {"B04", 0, 0, 8, false, true},   {"B04", 0, 0, 9, false, false},  {"B01", 6, 0, 24, true, true},
        {"B01", 6, 0, 36, true, false},  {"B01", 0, 0, 36, true, true},   {"B03", 0, 0, 12, true, true},
        {"B03", 0, 0, 24, true, false},  {"B03", 0, 1, 36, true, true},
    };
    for (const Case& c : cases) {
        // The blocks are shared by all cases, so each round also resets the mode that the previous
        // case may have set.
        timer->m_nMode = c.block == std::string("B01") ? c.mode : 0;
        counter->m_nMode = c.block == std::string("B02") ? c.mode : 0;
        ScreenEditor e(diagram, &model);
        const auto before = e.Current().m_chCells;
        EXPECT_EQ(Insert(e, c.block, c.v, c.cursor, c.rowField), c.written)
            << c.block << " mode " << c.mode << " cursor " << c.cursor;
        // A refused insertion must be complete: no cell changes and the editor stays unmodified.
        EXPECT_EQ(e.Current().m_chCells == before, !c.written);
        EXPECT_EQ(e.Modified(), c.written);
    }
    // No insertion into the fixed first row.
    ScreenEditor e(diagram, &model);
    e.SetFixedRow(true);
    EXPECT_FALSE(Insert(e, "M0A", 0, 3));
}

TEST_F(ScreenFixture, ANewFieldReplacesTheRowsOldOne)
{
    ScreenEditor e(diagram, &model);
    ASSERT_TRUE(Insert(e, "I01", 0, 8, false));
    // The marker takes cells 1 to 3 and does not touch the input's cells 8 to 10, yet the input
    // goes: a row holds one field at a time.
    ASSERT_TRUE(Insert(e, "M0A", 0, 1, false));
    EXPECT_EQ(Chars(e, 0), Row({' ', 0xF2, 'M', 'A'}));
    // A value row gives way to an inline field, and the other way round.
    ASSERT_TRUE(Insert(e, "B01", 1, 12));
    ASSERT_TRUE(Insert(e, "I01", 0, 14, false));
    EXPECT_EQ(Chars(e, 1), Row({' ', ' ', 0xF2, 'I', '1'}));
    // Cursor 14 is column 2, where the inline field starts, but the value row still begins at
    // column 0 and covers the whole row.
    ASSERT_TRUE(Insert(e, "B01", 1, 14));
    EXPECT_EQ(Chars(e, 1), Row({0xF1, 'T', '3', ' ', '1'}));
}

// A counter field is as wide as the counter it names: a mode-7 field (4 cells) beside a
// mode-0 counter's field keeps the text after it.
TEST_F(ScreenFixture, CounterFieldWidthComesFromTheCounterItNames)
{
    counter->m_nMode = 7;
    // This counter stays in mode 0, where a field is 6 cells wide. If its width were applied to
    // the field of counter 2, cells 4 and 5 would count as part of that field and the typed A and
    // B would be lost.
    auto& other = Add<CCounter>("B05");
    other.m_nCounterNo = 5;
    ScreenEditor e(diagram, &model);
    ASSERT_TRUE(Insert(e, "B02", 0, 0, false)); // cells 0..3
    e.SetCursor(4);
    e.ClickPalette(33); // 'A' right after the field
    e.SetCursor(5);
    e.ClickPalette(34); // 'B'
    EXPECT_EQ(Chars(e, 0), Row({0xF2, 'C', '2', '#', 'A', 'B'}));
    e.SetCursor(2);
    e.ClickPalette(35); // into the field: the whole field goes
    EXPECT_EQ(Chars(e, 0), Row({' ', ' ', 'C', ' ', 'A', 'B'}));
}

TEST(ScreenPalette, ItemsStandForTheirCodes)
{
    const PaletteTables& p = ScreenPalette();
    // Items run from the space upwards, so item 16 is code 48, the digit 0, and item 33 is 'A'.
    // The later items do not follow that sum, which is why they are listed one by one.
    const std::vector<std::pair<int, int>> codes = {{0, 32},   {16, 48},  {196, 228}, {197, 232}, {203, 238},
                                                    {204, 16}, {205, 17}, {206, 248}, {210, 252}, {211, 244},
                                                    {212, 245}, {213, 253}, {214, 246}};
    for (const auto& [item, code] : codes) EXPECT_EQ(p.m_chPaletteCode[static_cast<std::size_t>(item)], code) << item;
    const std::vector<std::pair<int, int>> glyphs = {{0, 279}, {1 + 2, 282}, {33, 312}, {90, 369}, {91, 507},
                                                     {96, 375}, {128, 413}, {185, 487}, {197, 499}, {204, 263},
                                                     {205, 264}, {206, 521}, {211, 471}, {212, 470}, {213, 473},
                                                     {214, 475}};
    for (const auto& [item, glyph] : glyphs) EXPECT_EQ(p.m_nPaletteGlyph[static_cast<std::size_t>(item)], glyph) << item;
    EXPECT_EQ(p.m_chBuiltinSlot[0], 0);
    EXPECT_EQ(p.m_chBuiltinSlot[1], 1);
    // Slots are not simply the item number: item 2 already maps to slot 4, and item 84 to 86.
    EXPECT_EQ(p.m_chBuiltinSlot[2], 4);
    EXPECT_EQ(p.m_chBuiltinSlot[84], 86);
    // The preview finds the code of every palette glyph again.
    for (std::size_t k = 0; k < CharPaletteSize; ++k) EXPECT_EQ(GlyphCharCode(p.m_nPaletteGlyph[k]), p.m_chPaletteCode[k]);
    // Two glyphs may lead to one code: palette item 206 has code 248 too, but its own glyph is
    // 521.
    EXPECT_EQ(GlyphCharCode(800), 248);
    // 1216 is the number stored in the first cell of a built-in glyph, so it has no character
    // code.
    EXPECT_FALSE(GlyphCharCode(1216));
}

TEST_F(ScreenFixture, PaletteClicksWriteMoveAndWrap)
{
    ScreenEditor e(diagram, &model);
    // Cell 47 is the last one, so after the write the cursor wraps to 0.
    e.SetCursor(47);
    e.ClickPalette(33);
    EXPECT_EQ(e.Current().m_chCells[47], 'A');
    EXPECT_EQ(e.Current().m_nCellGlyph[47], 312);
    EXPECT_EQ(e.Cursor(), 0);

    e.SetPage(PalettePage::UserGlyphs);
    // A user glyph takes two cells: the prefix 0xFE with glyph number 1210, then a cell that
    // identifies the glyph. The cursor therefore moves by two, from 10 to 12.
    e.SetCursor(10);
    e.ClickPalette(7);
    EXPECT_EQ(Chars(e, 0)[10], 0xFE);
    EXPECT_EQ(Chars(e, 0)[11], 12);
    EXPECT_EQ(Glyphs(e, 0)[10], 1210);
    EXPECT_EQ(Glyphs(e, 0)[11], 7);
    EXPECT_EQ(e.Cursor(), 12);
    // Cell 23 is column 11 of row 1. The second half of a glyph would fall into the next row, so
    // nothing is written and the cursor only steps to 24.
    e.SetCursor(23);
    e.ClickPalette(3);
    EXPECT_EQ(Chars(e, 1)[11], ' ') << "no glyph starts in column 11";
    EXPECT_EQ(e.Cursor(), 24);

    e.SetPage(PalettePage::BuiltinGlyphs);
    e.SetCursor(0);
    // Item 2 is stored as prefix 0xFF followed by its slot, 4, and not by the item number.
    e.ClickPalette(2);
    EXPECT_EQ(Chars(e, 0)[0], 0xFF);
    EXPECT_EQ(Chars(e, 0)[1], 4);
    EXPECT_EQ(Glyphs(e, 0)[0], 1216);
    // A character on the second half of a glyph blanks the whole glyph first.
    e.SetPage(PalettePage::Characters);
    e.SetCursor(1);
    e.ClickPalette(34);
    EXPECT_EQ(Chars(e, 0)[0], ' ');
    EXPECT_EQ(Chars(e, 0)[1], 'B');
}

TEST_F(ScreenFixture, FixedFirstRowTakesDigitsOnly)
{
    ScreenEditor e(diagram, &model);
    e.SetFixedRow(true);
    EXPECT_EQ(e.Current().m_chCells[0], 0xF3);
    EXPECT_TRUE(e.Modified()); // the fixed row is a change of the screen
    // Cell 0 holds the marker 0xF3 and cannot be typed over, so a cursor placed there acts from
    // cell 1.
    e.SetCursor(0);
    e.ClickPalette(33); // a letter: nothing written, the cursor moves on from cell 1
    EXPECT_EQ(Chars(e, 0), Row({0xF3}));
    EXPECT_EQ(e.Cursor(), 2);
    e.ClickPalette(21); // the digit 5
    EXPECT_EQ(Chars(e, 0)[2], '5');
    e.SetPage(PalettePage::BuiltinGlyphs);
    e.ClickPalette(0);
    EXPECT_EQ(e.Cursor(), 3) << "a glyph neither writes nor moves in the fixed row";

    // The marker uses one of the twelve cells, which leaves eleven for the text.
    EXPECT_FALSE(e.SetFixedText("123456789012"));
    EXPECT_TRUE(e.SetFixedText("12345678901"));
    e.ApplyFixedText();
    EXPECT_EQ(Chars(e, 0), (std::vector<int>{0xF3, '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '1'}));
    EXPECT_EQ(Glyphs(e, 0)[1], D(1));
    // Only characters go into the text: never a field marker, a glyph prefix or a code
    // without a picture. A character is drawn with its own glyph (the tilde's 413).
    for (const char* refused : {"\xF2", "\xF3", "\xFE\x20", "\xFF\xFF", "\x00", "1\xEF"})
        EXPECT_FALSE(e.SetFixedText(std::string(refused, std::strlen(refused) + (refused[0] == 0))));
    // A refused text leaves the last accepted one in place.
    EXPECT_EQ(e.FixedText(), "12345678901");
    // The text may hold characters other than digits, unlike clicks in the fixed row. It is
    // shorter than the one applied before, so the glyph check also proves that the old digits
    // after it are cleared.
    EXPECT_TRUE(e.SetFixedText("\xA0{"));
    e.ApplyFixedText();
    EXPECT_EQ(Glyphs(e, 0), GlyphRow({Blank, 413, 507}));
    e.SetFixedRow(false);
    EXPECT_EQ(e.Current().m_chCells[0], 0x00);
}

TEST_F(ScreenFixture, WritingIntoAValueRowRemovesItAndTheListSelection)
{
    ScreenEditor e(diagram, &model);
    ASSERT_TRUE(Insert(e, "B01", 1, 12));
    // Cell 15 is column 3 of the value row. The click selects the field's block and value and also
    // moves the cursor, which is why the next palette click writes at column 3.
    e.ClickPreview(15);
    EXPECT_EQ(e.SelectedBlock(), RowOf(e, "B01"));
    EXPECT_EQ(e.SelectedValue(), 1);
    EXPECT_TRUE(e.RowField());
    e.ClickPalette(33);
    EXPECT_EQ(Chars(e, 1), Row({' ', ' ', ' ', 'A'}));
    EXPECT_EQ(e.SelectedBlock(), -1);
}

TEST_F(ScreenFixture, ClickOnAFieldSelectsItsBlockAndValue)
{
    // In mode 6 the timer has a second timing with its own number, and value 3 is the current
    // value of that timing.
    timer->m_nMode = 6;
    timer->m_nTimerNo2 = 4;
    counter->m_nMode = 7;
    ScreenEditor e(diagram, &model);
    ASSERT_TRUE(Insert(e, "B01", 3, 0));       // current value of the second timing
    ASSERT_TRUE(Insert(e, "B02", 2, 12));      // the lower limit
    ASSERT_TRUE(Insert(e, "B04", 1, 24));      // Ay
    ASSERT_TRUE(Insert(e, "M0A", 0, 40, false)); // inline at column 4 of row 3
    struct Case {
        int cell;
        const char* block;
        int v;
        bool rowField;
    };
    for (const Case& c : std::vector<Case>{{5, "B01", 3, true}, {13, "B02", 2, true}, {30, "B04", 1, true},
                                           {42, "M0A", 0, false}}) {
        // The editor has to work out block, value and field form from the cells alone, since four
        // other insertions and clicks have changed its selection in between. Cell 42 is the last
        // of the marker's three cells, 40 to 42.
        e.ClickPreview(c.cell);
        EXPECT_EQ(e.SelectedBlock(), RowOf(e, c.block)) << c.cell;
        EXPECT_EQ(e.SelectedValue(), c.v) << c.cell;
        EXPECT_EQ(e.RowField(), c.rowField) << c.cell;
    }
    e.ClickPreview(44); // three cells after the marker: outside the bit field
    EXPECT_EQ(e.SelectedBlock(), -1);
}

TEST_F(ScreenFixture, WriteBackPutsEveryScreenAndTheGlyphsIntoTheDiagram)
{
    ScreenEditor e(diagram, &model);
    // Index 1 is H03, following the order of ScreenNames, so H01 has to come through the
    // write-back unchanged.
    e.SelectScreen(1);
    e.SetCursor(5);
    e.ClickPalette(33);
    e.SetShown(false);
    UserGlyph g{};
    g.fill(0x5A);
    // This is a copy; the editor's own glyphs change only when TakeGlyphEdit hands it back with
    // the changed flag set.
    auto glyphs = e.UserGlyphs();
    glyphs[3] = g;
    e.TakeGlyphEdit(glyphs, true);

    // The block is looked up by label, and the cast is valid only because H03 was added as a CHMI.
    EXPECT_EQ(static_cast<CHMI*>(diagram.m_blockList.At(diagram.m_blockList.FindLabel("H03")))->m_chCells[5], ' ')
        << "nothing reaches the diagram before write-back";
    e.WriteBack(diagram);
    const auto& h3 = static_cast<const CHMI&>(*diagram.m_blockList.At(diagram.m_blockList.FindLabel("H03")));
    EXPECT_EQ(h3.m_chCells[5], 'A');
    EXPECT_EQ(h3.m_nCellGlyph[5], 312);
    EXPECT_EQ(h3.m_bHidden, 1);
    const auto& h1 = static_cast<const CHMI&>(*diagram.m_blockList.At(diagram.m_blockList.FindLabel("H01")));
    EXPECT_EQ(h1.m_chCells[5], ' ');
    EXPECT_EQ(diagram.m_glyphs[3], g);
}

// Every change of a screen marks the editor modified, the two check boxes too: a
// title-bar close must ask before it drops them. Selecting a screen or a glyph editor
// that changed nothing is no change.
TEST_F(ScreenFixture, ModifiedFlagFollowsEveryChangeOfAScreen)
{
    {
        ScreenEditor e(diagram, &model);
        e.SelectScreen(1);
        e.SelectScreen(0);
        // Setting a check box to the value it already has must not count as a change.
        e.SetShown(e.Shown());
        e.SetFixedRow(e.FixedRow());
        e.TakeGlyphEdit(e.UserGlyphs(), false);
        EXPECT_FALSE(e.Modified()) << "nothing was changed";
    }
    // The flag records that something was done, not that the result differs: switching the fixed
    // row on and off again still counts, and so does clearing a screen that nobody wrote on.
    const std::function<void(ScreenEditor&)> changes[] = {
        [](ScreenEditor& e) { e.SetShown(false); },
        [](ScreenEditor& e) { e.SetFixedRow(true); },
        [](ScreenEditor& e) {
            e.SetFixedRow(true);
            e.SetFixedRow(false);
        },
        [](ScreenEditor& e) { e.ClearScreen(); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        ScreenEditor e(diagram, &model);
        changes[i](e);
        EXPECT_TRUE(e.AskOnClose());
        // A glyph editor that changed nothing leaves the earlier change standing.
        e.TakeGlyphEdit(e.UserGlyphs(), false);
        EXPECT_TRUE(e.Modified());
    }
}

// Stored bytes that a file may hold but the editor never writes: a glyph prefix in the
// last cell, glyph numbers outside every table.
TEST_F(ScreenFixture, DamagedScreensAreEditedWithoutReadingPastTheCells)
{
    auto& h1 = static_cast<CHMI&>(*diagram.m_blockList.At(diagram.m_blockList.FindLabel("H01")));
    // The prefix stands in the last cell, so the second half of its glyph would be cell 48, one
    // past the end. Clearing the whole glyph before a character is written must stop at cell 47.
    h1.m_chCells[47] = 0xFF;
    h1.m_nCellGlyph[47] = 1216;
    // An inline marker in column 11 has no room for a name: the next cells already belong to row 1
    // and must not be read as part of this field.
    h1.m_chCells[11] = 0xF2;
    ScreenEditor e(diagram, &model);
    e.SetCursor(47);
    e.ClickPalette(33);
    EXPECT_EQ(e.Current().m_chCells[47], 'A');
    e.SetCursor(11);
    e.ClickPalette(33);
    EXPECT_EQ(e.Current().m_chCells[11], 'A');
    // The damaged marker has been replaced by a letter, so the click finds no field to select.
    e.ClickPreview(11);
    EXPECT_EQ(e.SelectedBlock(), -1);
}

} // namespace
} // namespace dorvik

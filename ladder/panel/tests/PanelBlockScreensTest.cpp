// Block parameter screens: records shown, read back by OK, and cleared.
#include "PanelKeysFixture.h"

#include "ladder/panel/PanelBlockScreens.h"

#include <array>
#include <random>

namespace selvan::test {
namespace {

using K = PanelKeyCode;
namespace S = PanelStates;

// Shows a chosen block without walking to it key by key, and lets a test write cells straight into
// the work screen. Tests then press keys, or call the compose and write-back functions directly,
// and compare the block tables.
class BlockScreenTest : public PanelKeysTest {
protected:
    // Block `number` of screen kind `kind` shown as OK in the program view would.
    void show(int kind, int number) { keysShow(kind, number); }
    void keysShow(int kind, int number)
    {
        // OK on menu item 1 opens T1 through the real key path, which leaves the rest of the panel
        // state as the keys would. The browse flag it sets is then cleared, and the template,
        // state and LCD are replaced by those of the wanted block.
        p.PanelMenuState = S::MainMenu;
        p.PanelMenuItem = 1;
        keys.PanelKeyOk();                // FUN.BLOCK: T1
        p.PanelFunBlockBrowse = false;
        p.PanelWorkScreen = p.PanelBlockScreens[static_cast<std::size_t>(kind)];
        // The template is copied first and the block's values are composed into the copy, so
        // PanelBlockScreens stays as it was for the next block.
        ComposeBlockParamScreen(t, kind, number, p.PanelWorkScreen);
        p.LcdScreen = p.PanelWorkScreen;
        // The state carries the screen kind as an offset from ParamFirst. The keys go by it, so it
        // has to match the kind composed above.
        p.PanelMenuState = S::ParamFirst + kind;
    }
    // This changes the work screen only, not the LCD. That is enough for OK, which takes the
    // block's values from the work screen.
    void cellsAt(int row, int column, std::string_view text) { PutText(p.PanelWorkScreen, row * 12 + column, text); }
    std::string work(int row) const { return RowText(p.PanelWorkScreen, row); }
};

TEST_F(BlockScreenTest, DefaultRecordsReadBackUnchanged)
{
    for (int kind = 0; kind < BlockScreenKinds; ++kind) {
        // The lowest and the highest number are tried for each kind, where an index that is off by
        // one would show.
        for (int number : {1, BlockScreenMaxNumber(kind)}) {
            // The whole tables are copied, so a write into a neighbouring block would also fail
            // the comparison.
            const ProgramTables before = t;
            LcdScreenBuffer screen = p.PanelBlockScreens[static_cast<std::size_t>(kind)];
            ComposeBlockParamScreen(t, kind, number, screen);
            // Row 2, column 10 holds the block's letter, with the number in the cell after it. The
            // write-back is given no number, so it has to find the block from this name.
            EXPECT_EQ(screen[2 * 12 + 10], BlockScreenLetters[kind]);
            ASSERT_TRUE(WriteBackBlockParamScreen(t, kind, screen));
            EXPECT_EQ(t.BlockParamTable, before.BlockParamTable) << BlockScreenLetters[kind] << number;
            EXPECT_EQ(t.PwmParams, before.PwmParams) << BlockScreenLetters[kind];
        }
    }
}

TEST_F(BlockScreenTest, SetRecordsReadBackUnchanged)
{
    // The high digit of a timer's second byte is the mode and the low digit the time base, so 0x32
    // is mode 3 with base 2. The preset 0x12 0x34 holds two decimal digits to a byte.
    t.block(BlockKind::T, 4) = {0x84, 0x32, 0x12, 0x34, 'M', '5'};
    t.block(BlockKind::C, 2) = {0x82, 0x80 | 0x02, 0x12, 0x34, 0x56, 0x78, 0x90, 0x11, 0xC3, 0};
    t.block(BlockKind::G, 3) = {0x83, 0x40, 0xA2, 0, '3', '4', 'A', 'T'};
    // In mode 3 a clock switch holds two years and two dates: this one runs from 12.31 in year 26
    // to 01.15 in year 27. In mode 2, as in R6 below, the bytes are weekdays 3 and 6 and the times
    // 08:30 and 17:45.
    t.block(BlockKind::R, 5) = {0x85, 0x30, 0x26, 0x27, 0x12, 0x31, 0x01, 0x15};
    t.block(BlockKind::R, 6) = {0x86, 0x20, 3, 6, 0x08, 0x30, 0x17, 0x45};
    // The high digit of 0x42 is the number of linked points and the low digit the mode, so this is
    // four points from Q3 in mode 2.
    t.block(BlockKind::L, 2) = {0x82, 0x42, 'Q', '3', 0x12};
    t.PwmParams[1] = 3;
    t.PwmParams[2 + 12] = 0x01;
    t.PwmParams[2 + 13] = 0x23;
    const ProgramTables before = t;
    const std::pair<int, int> blocks[] = {{0, 4}, {1, 2}, {2, 3}, {3, 5}, {3, 6}, {6, 2}, {5, 1}};
    for (auto [kind, number] : blocks) {
        LcdScreenBuffer screen = p.PanelBlockScreens[static_cast<std::size_t>(kind)];
        ComposeBlockParamScreen(t, kind, number, screen);
        WriteBackBlockParamScreen(t, kind, screen);
    }
    // The tables are compared once after all the blocks, so each record must survive its own
    // write-back and those of the others.
    EXPECT_EQ(t.BlockParamTable, before.BlockParamTable);
    EXPECT_EQ(t.PwmParams, before.PwmParams);
}

TEST_F(BlockScreenTest, RandomRecordsAndScreensStayInsideTheTables)
{
    // Records as a damaged file or the relay may hold them, shown and read back; and
    // screens of random cells read back: the sanitizers watch every index, and a screen
    // that names no block changes nothing.
    std::mt19937 random(4242);
    // The fixed seed gives the same random numbers in each run, so the round number printed on a
    // failure leads back to the same input.
    for (int round = 0; round < 300; ++round) {
        for (auto& kind : t.BlockParamTable)
            for (auto& rec : kind)
                for (auto& b : rec) b = static_cast<std::uint8_t>(random());
        for (auto& b : t.PwmParams) b = static_cast<std::uint8_t>(random());
        // The ranges go past the valid ones on purpose: the language runs from -1 to 7 and the
        // block number from -2 to 17.
        t.DeviceLanguage = static_cast<int>(random() % 9) - 1;
        const int kind = static_cast<int>(random() % BlockScreenKinds);
        const int number = static_cast<int>(random() % 20) - 2;
        LcdScreenBuffer screen = p.PanelBlockScreens[static_cast<std::size_t>(kind)];
        ComposeBlockParamScreen(t, kind, number, screen);
        WriteBackBlockParamScreen(t, kind, screen);

        // About one cell in three is replaced, so many screens keep a readable name while their
        // value cells are random.
        for (auto& cell : screen)
            if (random() % 3 == 0) cell = static_cast<std::uint8_t>(random());
        // The copy is taken after the first write-back, since that one may change the tables. Only
        // a refused screen has to leave them untouched; an accepted one may store what it reads.
        const ProgramTables before = t;
        if (!WriteBackBlockParamScreen(t, kind, screen)) {
            EXPECT_EQ(t.BlockParamTable, before.BlockParamTable) << "round " << round;
            EXPECT_EQ(t.PwmParams, before.PwmParams) << "round " << round;
        }
        // Unlike the calls above, the clear gets only numbers from 1 to the kind's highest.
        ClearBlockRecord(t, kind, 1 + static_cast<int>(random() % static_cast<unsigned>(BlockScreenMaxNumber(kind))), random() % 2);
    }
}

TEST_F(BlockScreenTest, TimerPresetFollowsTheTimeBase)
{
    // 0x11 is mode 1 with time base 1, which shows the digits 1234 as 12.34. The 0x23 set further
    // down is mode 2 with base 3, which shows the same digits without a point.
    t.block(BlockKind::T, 2) = {0x82, 0x11, 0x12, 0x34, ' ', ' '};
    show(0, 2);
    EXPECT_EQ(work(2).substr(3, 5), "12.34");
    EXPECT_EQ(work(2).substr(10), "T2");
    EXPECT_EQ(p.PanelWorkScreen[3 * 12 + 2], 10);   // modes 1 and 5 have no second input
    t.block(BlockKind::T, 2)[1] = 0x23;
    show(0, 2);
    EXPECT_EQ(work(2).substr(3, 5), "1234 ");
    // The cell after the second input is 13 in mode 2, where it was 10 in mode 1.
    EXPECT_EQ(p.PanelWorkScreen[3 * 12 + 2], 13);
    p.PanelEditActive = true;
    press({K::Ok});
    EXPECT_EQ(t.block(BlockKind::T, 2)[2], 0x12);
    EXPECT_EQ(t.block(BlockKind::T, 2)[3], 0x34);
    EXPECT_TRUE(t.Mode.Modified);
    EXPECT_FALSE(p.PanelEditActive);
}

TEST_F(BlockScreenTest, CounterReferencePresetStoresTheReferenceAndZeros)
{
    // A counter preset has six digits spread over three bytes: 2, 3 and 8. With T3 in its place,
    // byte 2 becomes 0xB3 and the other two must be zeroed, or old digits would stay behind the
    // reference.
    t.block(BlockKind::C, 1) = {0x81, 0x10, 0x12, 0x34, 'I', '1', 'I', '1', 0x56};
    show(1, 1);
    cellsAt(2, 3, "T3    ");
    p.PanelEditActive = true;
    press({K::Ok});
    EXPECT_EQ(t.block(BlockKind::C, 1)[2], 0xB3);
    EXPECT_EQ(t.block(BlockKind::C, 1)[3], 0);
    EXPECT_EQ(t.block(BlockKind::C, 1)[8], 0);
}

TEST_F(BlockScreenTest, OkWhileRunningWritesNothing)
{
    show(0, 1);
    // Had OK stored this preset, the record would differ from the default. While the program runs
    // OK only ends the edit.
    cellsAt(2, 3, "99.99");
    t.Mode.SimulationMode = true;
    t.Mode.RunState = true;
    p.PanelEditActive = true;
    press({K::Ok});
    EXPECT_FALSE(p.PanelEditActive);
    EXPECT_EQ(t.block(BlockKind::T, 1), DefaultBlockRecord(BlockKind::T, 1));
}

TEST_F(BlockScreenTest, DataLinkWordsFollowTheStationNumber)
{
    t.StationId = {'0', '0'};
    show(6, 1);
    EXPECT_EQ(work(1).substr(3, 6), "I01-01");
    EXPECT_EQ(work(3).substr(3, 6), "W01-01");
    // 0x81 asks for eight points in mode 1, so both ranges grow from one point to 01-08. OK then
    // stores the first word, 1, in byte 4.
    t.block(BlockKind::L, 1)[1] = 0x81;
    show(6, 1);
    EXPECT_EQ(work(1).substr(3, 6), "I01-08");
    EXPECT_EQ(work(3).substr(3, 6), "W01-08");
    p.PanelEditActive = true;
    press({K::Ok});
    EXPECT_EQ(t.block(BlockKind::L, 1)[4], 0x01);

    // In mode 1 the first word shown and the one stored are 8 x (station mod 8) + 1.
    const struct { std::array<char, 2> id; std::string words; std::uint8_t stored; } stations[] = {
        {{'0', '7'}, "W57-64", 0x57}, {{'0', '8'}, "W01-08", 0x01}, {{'1', '0'}, "W17-24", 0x17}, {{'3', '1'}, "W57-64", 0x57},
    };
    for (const auto& station : stations) {
        // Station 10 gives 10 mod 8 = 2 and 8 x 2 + 1 = 17, so the words are W17-24 and 0x17 is
        // stored, the decimal digits packed in one byte. Station 08 wraps round to the words of
        // station 00.
        t.StationId = station.id;
        // Byte 4 is cleared first, so the value found later can only come from OK.
        t.block(BlockKind::L, 1)[4] = 0;
        show(6, 1);
        EXPECT_EQ(work(3).substr(3, 6), station.words) << station.id[0] << station.id[1];
        p.PanelEditActive = true;
        press({K::Ok});
        EXPECT_EQ(t.block(BlockKind::L, 1)[4], station.stored) << station.id[0] << station.id[1];
    }
}

TEST_F(BlockScreenTest, ClearBlockPromptResetsTheShownBlock)
{
    t.block(BlockKind::H, 5)[1] = 0x10;
    // The text of H5 is at index 4, because TextScreens counts from 0. Clearing the block has to
    // blank this text as well as the record.
    t.TextScreens[4].fill('Z');
    show(4, 5);
    pressSel(K::Del);
    EXPECT_EQ(p.PanelMenuState, S::ClearBlockFirst + 4);
    // ESC leaves the prompt for the same block with its text intact. The second time OK confirms,
    // and the text is blank from cell 0 to its last cell, 47.
    press({K::Esc});
    EXPECT_EQ(p.PanelMenuState, S::ParamFirst + 4);
    EXPECT_EQ(t.TextScreens[4][0], 'Z');
    pressSel(K::Del);
    press({K::Ok});
    EXPECT_EQ(p.PanelMenuState, S::ParamFirst + 4);
    EXPECT_EQ(t.block(BlockKind::H, 5)[1], ' ');
    EXPECT_EQ(t.TextScreens[4][0], ' ');
    EXPECT_EQ(t.TextScreens[4][47], ' ');
    EXPECT_TRUE(t.Mode.Modified);
}

TEST_F(BlockScreenTest, ClearingAPairedTimerKeepsThePair)
{
    // 0x72 is mode 7 with time base 2, and the operand T4 is the partner. The clear resets the
    // base to 1 and the preset to 0, but keeps mode 7 and the operand, so the result is 0x71.
    t.block(BlockKind::T, 3) = {0x83, 0x72, 0x11, 0x22, 'T', '4'};
    show(0, 3);
    p.PairedTimerShown = true;
    pressSel(K::Del);
    press({K::Ok});
    EXPECT_EQ(t.block(BlockKind::T, 3)[1], 0x71);
    EXPECT_EQ(t.block(BlockKind::T, 3)[2], 0);
    EXPECT_EQ(t.block(BlockKind::T, 3)[4], 'T');
    // From the block browser a timer not in mode 7 is not paired.
    t.block(BlockKind::T, 5) = {0x85, 0x32, 0x11, 0x22, 'I', '1'};
    show(0, 5);
    p.PanelFunBlockBrowse = true;
    pressSel(K::Del);
    press({K::Ok});
    // 0x11 is the plain default, mode 1 with base 1, and the operand is blank again.
    EXPECT_EQ(t.block(BlockKind::T, 5)[1], 0x11);
    EXPECT_EQ(t.block(BlockKind::T, 5)[4], ' ');
}

TEST_F(BlockScreenTest, FunBlockOpensT1AndEscReturnsToTheMenu)
{
    openItem(1);
    EXPECT_EQ(p.PanelMenuState, S::ParamFirst);
    EXPECT_TRUE(p.PanelFunBlockBrowse);
    // Opened from the menu, the cursor starts on the block name, ready for browsing. Opened from a
    // program line it starts on the preset instead, as TimerFieldsAndValues checks.
    EXPECT_EQ(p.PanelFieldCursor.Row, 2);
    EXPECT_EQ(p.PanelFieldCursor.Column, 10);
    EXPECT_EQ(lcd(2).substr(10), "T1");
    press({K::Esc});
    EXPECT_EQ(p.PanelMenuState, S::MainMenu);
    EXPECT_FALSE(p.PanelFunBlockBrowse);
}

TEST_F(BlockScreenTest, EscOnAPairedTimerShowsThePartnerFirst)
{
    setLine(0, "I1-      PT3");
    p.PanelMenuState = S::LcdProgram;
    // Column 11 is the digit of the coil T3 in columns 9 to 11. The first ESC only moves on to the
    // partner T4, and it takes a second to reach the program again and drop the paired flag.
    p.LcdProgramCursor = {0, 11};
    press({K::Ok});
    ASSERT_EQ(lcd(2).substr(10), "T3");
    press({K::Esc});
    EXPECT_EQ(p.PanelMenuState, S::ParamFirst);
    EXPECT_EQ(lcd(2).substr(10), "T4");
    press({K::Esc});
    EXPECT_EQ(p.PanelMenuState, S::LcdProgram);
    EXPECT_FALSE(p.PairedTimerShown);
}

TEST(RDayCodes, LetterPairsByLanguage)
{
    struct Case { int language; const char* pair; int code; };
    // Codes run from 1 for Monday to 7 for Sunday. A pair that names no day also gives 7, so a
    // result of 7 does not prove that the letters were read.
    const Case cases[] = {
        {0, "MO", 1}, {0, "TU", 2}, {0, "TH", 4}, {0, "SU", 7}, {0, "SA", 6}, {6, "WE", 3}, {1, "MA", 2},
        {1, "ME", 3}, {3, "GI", 4}, {4, "DI", 2}, {4, "DO", 4}, {4, "MO", 1}, {4, "SO", 7}, {5, "QI", 4},
        {5, "SX", 5}, {5, "SA", 6}, {0, "??", 7}, {2, "JU", 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RDayCode(c.language, static_cast<std::uint8_t>(c.pair[0]), static_cast<std::uint8_t>(c.pair[1])), c.code)
            << c.language << ' ' << c.pair;
}


class BlockKeysTest : public PanelKeysTest {
protected:
    void browse() { openItem(1); }
    std::string name() const { return lcd(2).substr(10); }
    std::string work(int row) const { return RowText(p.PanelWorkScreen, row); }
    // Places the cursor directly, so a test of one field does not depend on the arrow keys.
    void cursor(int row, int column) { p.PanelFieldCursor = {row, column}; }
    std::pair<int, int> at() const { return {p.PanelFieldCursor.Row, p.PanelFieldCursor.Column}; }
    // Block 1 of screen kind `kind`, as browsing shows it.
    void ShowBlockFor(int kind)
    {
        // SEL on the block name moves to the next kind. The limit of eight presses ends the loop
        // when the model lacks the wanted kind, and the assertion then reports it. That assertion
        // leaves only this helper, not the calling test.
        for (int i = 0; i < 8 && p.PanelMenuState != S::ParamFirst + kind; ++i) {
            cursor(2, 10);
            press({K::Sel});
        }
        ASSERT_EQ(p.PanelMenuState, S::ParamFirst + kind);
        cursor(2, 10);
    }
};

TEST_F(BlockKeysTest, SelWithUpAndDownBrowsesTheBlocksOfAKind)
{
    browse();
    pressSel(K::Up);
    EXPECT_EQ(name(), "T2");
    pressSel(K::Down);
    pressSel(K::Down);
    // Going down from T1 wraps to the last timer. The number has a single cell, so it goes on with
    // letters after 9.
    EXPECT_EQ(name(), "TF");
    EXPECT_EQ(at(), std::make_pair(2, 10));
}

TEST_F(BlockKeysTest, SelOnTheBlockNameGoesToTheNextKindTheModelHas)
{
    struct Case { int model; int from; int to; };
    // The kinds follow each other as 0, 1, 3, 2, 4, 5, 6 and back to 0, and those a model lacks
    // are skipped. Model 8 goes from 3 straight to 4, and model 48 from 4 to 6.
    const Case cases[] = {{0, 0, 1}, {0, 1, 3}, {0, 3, 2}, {8, 3, 4}, {4, 4, 5}, {48, 4, 6}, {0, 4, 0}, {52, 5, 6}, {48, 6, 0}};
    for (const Case& c : cases) {
        t.setting(Setting::ModelCode) = c.model;
        browse();
        ShowBlockFor(c.from);
        press({K::Sel});
        EXPECT_EQ(p.PanelMenuState, S::ParamFirst + c.to) << "model " << c.model << " from " << c.from;
        // A change of kind starts again at block 1.
        EXPECT_EQ(name()[1], '1');
        EXPECT_FALSE(p.PanelEditActive);
    }
}

TEST_F(BlockKeysTest, TimerFieldsAndValues)
{
    t.block(BlockKind::T, 1) = {0x81, 0x11, 0x12, 0x34, ' ', ' '};
    p.PanelMenuState = S::LcdProgram;
    setLine(0, "I1-      \aT1");
    p.LcdProgramCursor = {0, 11};
    press({K::Ok});
    ASSERT_EQ(p.PanelMenuState, S::ParamFirst);
    EXPECT_EQ(at(), std::make_pair(2, 3));
    press({K::Down});                     // preset -> mode (no second operand in mode 1)
    EXPECT_EQ(at(), std::make_pair(0, 3));
    press({K::Sel, K::Up, K::Ok});        // mode 2: the second operand appears
    EXPECT_EQ(work(3).substr(0, 3), "I1\r");
    press({K::Down});
    EXPECT_EQ(at(), std::make_pair(1, 1));
    press({K::Sel, K::Up});               // time base 2: ddd.d
    // A new time base only moves the point: the digits 1234 go from 12.34 to 123.4 and then to
    // 1234, and the stored preset bytes stay the same.
    EXPECT_EQ(work(2).substr(3, 5), "123.4");
    press({K::Up, K::Up});                // base 4: dddd
    EXPECT_EQ(work(2).substr(3, 5), "1234 ");
    press({K::Ok});
    EXPECT_EQ(t.block(BlockKind::T, 1)[1], 0x24);
    EXPECT_EQ(t.block(BlockKind::T, 1)[2], 0x12);
    EXPECT_EQ(t.block(BlockKind::T, 1)[3], 0x34);
    EXPECT_EQ(t.block(BlockKind::T, 1)[4], 'I');
    // The preset digit under the cursor steps with wrap, no carry.
    cursor(2, 5);
    // Column 5 holds the 3 of 1234. Four steps down take it through 2, 1 and 0 to 9, and the digit
    // beside it does not change, so the preset is 1294 and its low byte 0x94.
    press({K::Sel, K::Down, K::Down, K::Down, K::Down, K::Ok});
    EXPECT_EQ(t.block(BlockKind::T, 1)[3], 0x94);
    // ESC during an edit restores the screen.
    press({K::Sel, K::Up});
    press({K::Esc});
    EXPECT_EQ(work(2).substr(3, 5), "1294 ");
}

TEST_F(BlockKeysTest, PresetReferenceCycleFollowsTheModel)
{
    t.setting(Setting::ModelCode) = 8;
    browse();
    cursor(2, 3);
    // The first SEL only starts the edit. Each one after it changes the source, for this model
    // from digits to T1, to C1 and back to digits.
    press({K::Sel});
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        press({K::Sel});
        seen.push_back(work(2).substr(3, 5));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"T1   ", "C1   ", "00.00"}));
    EXPECT_EQ(at(), std::make_pair(2, 3));
    // 0xC1 in the preset is a reference to C1. With the cursor on its number UP steps to C3, and
    // SEL then returns to zero digits in the form of time base 2, with the cursor back in column
    // 3.
    t.block(BlockKind::T, 2) = {0x82, 0x12, 0xC1, 0, ' ', ' '};
    pressSel(K::Up);
    EXPECT_EQ(p.PanelEditActive, false);
    cursor(2, 4);
    press({K::Sel, K::Up, K::Up});        // the reference number steps: C3
    EXPECT_EQ(work(2).substr(3, 2), "C3");
    press({K::Sel});
    EXPECT_EQ(work(2).substr(3, 5), "000.0");
    EXPECT_EQ(at(), std::make_pair(2, 3));
}

TEST_F(BlockKeysTest, ComparatorSourceCycleKeepsAnalogInputsWithinFour)
{
    // The operand on row 1 is C9. SEL changes its letter to A, and because 9 is beyond the four
    // analog inputs the number falls back to 1 instead of staying.
    t.block(BlockKind::G, 1) = {0x81, 0x10, 0, 0, '9', '2', 'C', 'A'};
    browse();
    ShowBlockFor(2);
    cursor(1, 1);
    press({K::Sel, K::Sel});
    EXPECT_EQ(work(1).substr(0, 2), "A1");
    press({K::Up, K::Up});
    EXPECT_EQ(work(1).substr(0, 2), "A3");
}

TEST_F(BlockKeysTest, ClockSwitchWeekdaysStepThroughTheWeek)
{
    browse();
    ShowBlockFor(3);
    EXPECT_EQ(work(0).substr(3, 2), "SU");
    EXPECT_EQ(work(0).substr(6, 2), "SU");
    cursor(0, 7);
    // The weekday wraps at both ends of the week: UP from Sunday gives Monday, and DOWN from
    // Sunday, below, gives Saturday. OK stores them as 6 and 1.
    press({K::Sel, K::Up});
    EXPECT_EQ(work(0).substr(6, 2), "MO");
    cursor(0, 4);
    press({K::Down});
    EXPECT_EQ(work(0).substr(3, 2), "SA");
    cursor(2, 3);
    press({K::Up, K::Up, K::Up});         // hour tens 0..2 wraps
    EXPECT_EQ(work(2)[3], '0');
    press({K::Ok});
    EXPECT_EQ(t.block(BlockKind::R, 1)[2], 6);
    EXPECT_EQ(t.block(BlockKind::R, 1)[3], 1);
}

TEST_F(BlockKeysTest, DataLinkCountStaysWithinTheOperandRange)
{
    // 0x51 is five points in mode 1. From Q4 they end at 4 + 5 - 1 = Q8, the last output, so a
    // sixth has no room.
    t.block(BlockKind::L, 1) = {0x81, 0x51, 'Q', '4', 1};
    t.setting(Setting::ModelCode) = 48;
    browse();
    ShowBlockFor(6);
    EXPECT_EQ(work(1).substr(3, 6), "Q04-08");
    cursor(1, 1);
    press({K::Sel, K::Up});               // 6 outputs from Q4 pass Q8: back to 1
    EXPECT_EQ(work(1)[1], '1');
    EXPECT_EQ(work(1).substr(3, 6), "Q04-04");
    press({K::Down});                     // 8 does not fit: the largest that does, 5
    EXPECT_EQ(work(1)[1], '5');
    EXPECT_EQ(work(3).substr(3, 6), "W01-05");
}

TEST_F(BlockKeysTest, RightAndLeftWalkThePreset)
{
    browse();                             // T1, time base 1: 00.00
    cursor(2, 3);
    std::vector<int> columns;
    for (int i = 0; i < 4; ++i) {
        press({K::Right});
        columns.push_back(p.PanelFieldCursor.Column);
    }
    // The digits of 00.00 stand in columns 3, 4, 6 and 7. The point in column 5 is passed over in
    // both directions.
    EXPECT_EQ(columns, (std::vector<int>{4, 6, 7, 10}));   // at the end: the block name
    press({K::Left});
    EXPECT_EQ(at(), std::make_pair(2, 7));
    press({K::Left, K::Left});
    EXPECT_EQ(at(), std::make_pair(2, 4));
}


// LEFT and RIGHT on the counter screen: the high-speed input of modes 7 and 8 and the
// mode-8 jumps between it and the values.
TEST_F(BlockKeysTest, CounterInputColumnsFollowTheMode)
{
    struct Case { char mode; const char* row1; const char* row3; bool edit; K key; std::pair<int, int> from, to; };
    // In mode 8 the cursor enters a value in digits at column 3, but a reference such as A3 or T2
    // at column 4, its number. During an edit it stays in its field.
    const Case cases[] = {
        {'8', "I1 00.00", "   000000", false, K::Right, {1, 1}, {1, 3}},
        {'8', "I1 A3", "   000000", false, K::Right, {1, 1}, {1, 4}},
        {'8', "I1 00.00", "   T2", false, K::Right, {3, 1}, {3, 4}},
        {'8', "I1 00.00", "   000000", true, K::Right, {1, 1}, {1, 1}},
        {'8', "I1 00.00", "   000000", false, K::Right, {1, 0}, {1, 1}},
        {'3', "I1", "I1 000123", false, K::Right, {1, 1}, {1, 1}},
        {'8', "I1 00.00", "   000000", false, K::Left, {1, 3}, {1, 1}},
        {'8', "I1 00.00", "   000000", true, K::Left, {1, 3}, {1, 3}},
        {'8', "I1 A3", "   000000", false, K::Left, {1, 4}, {1, 1}},
        {'8', "I1 00.00", "   000000", false, K::Left, {1, 4}, {1, 3}},
        {'8', "I1 00.00", "   T2", false, K::Left, {3, 4}, {3, 4}},
        {'8', "I1 00.00", "   000000", false, K::Left, {1, 1}, {1, 1}},
        {'8', "I1 00.00", "   000000", false, K::Left, {3, 1}, {3, 1}},
        {'7', "I1", "M1 000123", false, K::Left, {1, 1}, {1, 1}},
        {'7', "I1", "M1 000123", false, K::Left, {3, 1}, {3, 0}},
        {'2', "I1", "I1 000123", false, K::Left, {1, 1}, {1, 0}},
    };
    for (const Case& c : cases) {
        // The screen is built by hand instead of from a record: cell 3 is the mode, cells 12 and
        // 36 begin rows 1 and 3, and cell 34 holds the block name. LEFT and RIGHT are thus tested
        // on these cells alone.
        p.PanelMenuState = S::ParamFirst + 1;
        p.PanelWorkScreen.fill(' ');
        p.PanelWorkScreen[3] = static_cast<std::uint8_t>(c.mode);
        PutText(p.PanelWorkScreen, 12, c.row1);
        PutText(p.PanelWorkScreen, 36, c.row3);
        PutText(p.PanelWorkScreen, 34, "C1");
        p.PanelEditActive = c.edit;
        p.PanelFunBlockBrowse = false;
        cursor(c.from.first, c.from.second);
        press({c.key});
        EXPECT_EQ(at(), c.to) << "mode " << c.mode << ' ' << c.row1 << '/' << c.row3 << (c.edit ? " edit" : "")
                              << (c.key == K::Left ? " LEFT" : " RIGHT") << " from " << c.from.first << ',' << c.from.second;
    }
}

class ClockSwitchDateTest : public PanelKeysTest {
protected:
    ClockSwitchDateTest()
    {
        t.block(BlockKind::R, 1) = {0x81, 0x30, 0x01, 0x03, 0x01, 0x31, 0x02, 0x29};   // 01.31 in 01 to 02.29 in 03
        openItem(1);
        p.PanelFieldCursor = {2, 10};
        // The cursor stays on the block name after SEL, so two presses in a row move on by two
        // kinds. The edit flag is then set directly, which lets UP and DOWN change values at once.
        keys.PanelKeySel();                   // T1 -> C1
        keys.PanelKeySel();                   // C1 -> R1
        p.PanelEditActive = true;
    }
    std::string work(int row) const { return RowText(p.PanelWorkScreen, row); }
};

TEST_F(ClockSwitchDateTest, MonthAndDayStepWithinTheCalendar)
{
    ASSERT_EQ(p.PanelMenuState, S::ParamFirst + 3);
    EXPECT_EQ(work(2).substr(3, 5), "01.31");
    p.PanelFieldCursor = {2, 4};
    press({K::Up});                       // February of year 01: the 31st becomes the 28th
    EXPECT_EQ(work(2).substr(3, 5), "02.28");
    p.PanelFieldCursor = {2, 7};
    // The day wraps at the length of the shown month: UP from 28 gives 01, and DOWN from there
    // gives 28 again.
    press({K::Up});
    EXPECT_EQ(work(2).substr(6, 2), "01");
    press({K::Down});
    EXPECT_EQ(work(2).substr(6, 2), "28");
    // The off date's year 03 -> 02: 02.29 is cut to 02.28.
    p.PanelFieldCursor = {0, 7};
    press({K::Down});
    EXPECT_EQ(work(0).substr(6, 2), "02");
    EXPECT_EQ(work(3).substr(3, 5), "02.28");
    // RIGHT from the month goes over the '.' onto the day; LEFT goes back to the month.
    p.PanelFieldCursor = {3, 4};
    press({K::Right});
    EXPECT_EQ(p.PanelFieldCursor.Column, 7);
    press({K::Left});
    EXPECT_EQ(p.PanelFieldCursor.Column, 4);
    press({K::Ok});
    // Byte 3 is the off year and byte 7 the off day, both as packed decimal digits, so the day
    // that was cut to fit is what OK stores.
    EXPECT_EQ(t.block(BlockKind::R, 1)[3], 0x02);
    EXPECT_EQ(t.block(BlockKind::R, 1)[7], 0x28);
}

} // namespace
} // namespace selvan::test

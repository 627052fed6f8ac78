// Block parameter screens: records shown, read back by OK, and cleared.
#include "PanelKeysFixture.h"

#include "ladder/sim/PanelBlockScreens.h"

namespace selvan::test {
namespace {

using K = PanelKeyCode;
namespace S = PanelStates;

// Puts a block's parameter screen on the panel without walking through the program view. Tests
// call show(), change cells of the working screen with cellsAt() where needed, press keys, and
// then look at the record or the panel state.
class BlockScreenTest : public PanelKeysTest {
protected:
    // Block `number` of screen kind `kind` shown as OK in the program view would.
    void show(int kind, int number) { keysShow(kind, number); }
    void keysShow(int kind, int number)
    {
        p.PanelMenuState = S::MainMenu;
        p.PanelMenuItem = 1;
        // This opens T1 in browse mode first. The lines below replace its screen, flag and state,
        // so they must come after the key.
        keys.PanelKeyOk();                // FUN.BLOCK: T1
        p.PanelFunBlockBrowse = false;
        p.PanelWorkScreen = p.PanelBlockScreens[static_cast<std::size_t>(kind)];
        // Fills the block's values into the template copied just above, so the copy has to come
        // first.
        ComposeBlockParamScreen(t, kind, number, p.PanelWorkScreen);
        p.LcdScreen = p.PanelWorkScreen;
        p.PanelMenuState = S::ParamFirst + kind;
    }
    // Changes the working screen only, not LcdScreen. The screen is 12 cells wide, so row 2,
    // column 3 is cell 27.
    void cellsAt(int row, int column, std::string_view text) { PutText(p.PanelWorkScreen, row * 12 + column, text); }
    std::string work(int row) const { return RowText(p.PanelWorkScreen, row); }
};

TEST_F(BlockScreenTest, DefaultRecordsReadBackUnchanged)
{
    for (int kind = 0; kind < BlockScreenKinds; ++kind) {
        // The first and the last number of each kind cover both ends of its records.
        for (int number : {1, BlockScreenMaxNumber(kind)}) {
            const ProgramTables before = t;
            LcdScreenBuffer screen = p.PanelBlockScreens[static_cast<std::size_t>(kind)];
            ComposeBlockParamScreen(t, kind, number, screen);
            EXPECT_EQ(screen[2 * 12 + 10], BlockScreenLetters[kind]);
            // A refused write-back would leave the tables equal as well, so success is required
            // before they are compared.
            ASSERT_TRUE(WriteBackBlockParamScreen(t, kind, screen));
            EXPECT_EQ(t.BlockParamTable, before.BlockParamTable) << BlockScreenLetters[kind] << number;
            EXPECT_EQ(t.PwmParams, before.PwmParams) << BlockScreenLetters[kind];
        }
    }
}

TEST_F(BlockScreenTest, SetRecordsReadBackUnchanged)
{
    // The high digit of byte 1 is the mode and the low digit the time base: 0x32 is mode 3 with
    // base 2, and 0x12 0x34 are the preset's digits.
    t.block(BlockKind::T, 4) = {0x84, 0x32, 0x12, 0x34, 'M', '5'};
    t.block(BlockKind::C, 2) = {0x82, 0x80 | 0x02, 0x12, 0x34, 0x56, 0x78, 0x90, 0x11, 0xC3, 0};
    t.block(BlockKind::G, 3) = {0x83, 0x40, 0xA2, 0, '3', '4', 'A', 'T'};
    t.block(BlockKind::R, 5) = {0x85, 0x30, 0x26, 0x27, 0x12, 0x31, 0x01, 0x15};
    t.block(BlockKind::R, 6) = {0x86, 0x20, 3, 6, 0x08, 0x30, 0x17, 0x45};
    t.block(BlockKind::L, 2) = {0x82, 0x42, 'Q', '3', 0x12};
    t.PwmParams[1] = 3;
    t.PwmParams[2 + 12] = 0x01;
    t.PwmParams[2 + 13] = 0x23;
    const ProgramTables before = t;
    // Pairs of screen kind and block number: T4, C2, G3, R5, R6, L2, and kind 5, whose values are
    // in PwmParams.
    const std::pair<int, int> blocks[] = {{0, 4}, {1, 2}, {2, 3}, {3, 5}, {3, 6}, {6, 2}, {5, 1}};
    for (auto [kind, number] : blocks) {
        LcdScreenBuffer screen = p.PanelBlockScreens[static_cast<std::size_t>(kind)];
        ComposeBlockParamScreen(t, kind, number, screen);
        WriteBackBlockParamScreen(t, kind, screen);
    }
    EXPECT_EQ(t.BlockParamTable, before.BlockParamTable);
    EXPECT_EQ(t.PwmParams, before.PwmParams);
}

TEST_F(BlockScreenTest, TimerPresetFollowsTheTimeBase)
{
    t.block(BlockKind::T, 2) = {0x82, 0x11, 0x12, 0x34, ' ', ' '};
    show(0, 2);
    EXPECT_EQ(work(2).substr(3, 5), "12.34");
    EXPECT_EQ(work(2).substr(10), "T2");
    EXPECT_EQ(p.PanelWorkScreen[3 * 12 + 2], 10);   // modes 1 and 5 have no second input
    // Only mode and time base change. The same digits 0x12 0x34 now show without a point, as base
    // 3 has no decimals where base 1 has two.
    t.block(BlockKind::T, 2)[1] = 0x23;
    show(0, 2);
    EXPECT_EQ(work(2).substr(3, 5), "1234 ");
    EXPECT_EQ(p.PanelWorkScreen[3 * 12 + 2], 13);
    p.PanelEditActive = true;
    press({K::Ok});
    // The text "1234 " must pack into the same two bytes that "12.34" came from.
    EXPECT_EQ(t.block(BlockKind::T, 2)[2], 0x12);
    EXPECT_EQ(t.block(BlockKind::T, 2)[3], 0x34);
    EXPECT_TRUE(t.Mode.Modified);
    EXPECT_FALSE(p.PanelEditActive);
}

TEST_F(BlockScreenTest, CounterReferencePresetStoresTheReferenceAndZeros)
{
    // The six-digit preset is spread over bytes 2, 3 and 8, here 123456.
    t.block(BlockKind::C, 1) = {0x81, 0x10, 0x12, 0x34, 'I', '1', 'I', '1', 0x56};
    show(1, 1);
    // The blanks overwrite the other digits of the old preset, so that no part of 123456 is left
    // behind the reference.
    cellsAt(2, 3, "T3    ");
    p.PanelEditActive = true;
    press({K::Ok});
    // The high digit B stands for a timer and the low digit is its number, so T3 becomes 0xB3.
    EXPECT_EQ(t.block(BlockKind::C, 1)[2], 0xB3);
    EXPECT_EQ(t.block(BlockKind::C, 1)[3], 0);
    EXPECT_EQ(t.block(BlockKind::C, 1)[8], 0);
}

TEST_F(BlockScreenTest, OkWhileRunningWritesNothing)
{
    show(0, 1);
    // Differs from the default preset, so a write would show in the comparison below.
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
    // Count 8 in mode 1: both ranges on the screen now end at 08.
    t.block(BlockKind::L, 1)[1] = 0x81;
    show(6, 1);
    EXPECT_EQ(work(1).substr(3, 6), "I01-08");
    EXPECT_EQ(work(3).substr(3, 6), "W01-08");
    p.PanelEditActive = true;
    press({K::Ok});
    EXPECT_EQ(t.block(BlockKind::L, 1)[4], 0x01);
}

TEST_F(BlockScreenTest, ClearBlockPromptResetsTheShownBlock)
{
    t.block(BlockKind::H, 5)[1] = 0x10;
    // Text screens count from 0, so H5 owns entry 4.
    t.TextScreens[4].fill('Z');
    show(4, 5);
    pressSel(K::Del);
    EXPECT_EQ(p.PanelMenuState, S::ClearBlockFirst + 4);
    press({K::Esc});
    // Esc at the prompt returns to the same block screen with the record and its text untouched.
    EXPECT_EQ(p.PanelMenuState, S::ParamFirst + 4);
    EXPECT_EQ(t.TextScreens[4][0], 'Z');
    pressSel(K::Del);
    press({K::Ok});
    EXPECT_EQ(p.PanelMenuState, S::ParamFirst + 4);
    // A cleared H record has a blank here, not 0.
    EXPECT_EQ(t.block(BlockKind::H, 5)[1], ' ');
    EXPECT_EQ(t.TextScreens[4][0], ' ');
    // Cell 47 is the last of the 4 rows of 12, so the whole text was blanked.
    EXPECT_EQ(t.TextScreens[4][47], ' ');
    EXPECT_TRUE(t.Mode.Modified);
}

TEST_F(BlockScreenTest, ClearingAPairedTimerKeepsThePair)
{
    // 0x72 is mode 7 with time base 2, and T4 is named as the partner.
    t.block(BlockKind::T, 3) = {0x83, 0x72, 0x11, 0x22, 'T', '4'};
    show(0, 3);
    p.PairedTimerShown = true;
    pressSel(K::Del);
    press({K::Ok});
    // Mode 7 and the letter T stay, while the time base returns to 1 and the preset to 0.
    EXPECT_EQ(t.block(BlockKind::T, 3)[1], 0x71);
    EXPECT_EQ(t.block(BlockKind::T, 3)[2], 0);
    EXPECT_EQ(t.block(BlockKind::T, 3)[4], 'T');
    // From the block browser a timer not in mode 7 is not paired.
    t.block(BlockKind::T, 5) = {0x85, 0x32, 0x11, 0x22, 'I', '1'};
    show(0, 5);
    p.PanelFunBlockBrowse = true;
    pressSel(K::Del);
    press({K::Ok});
    // The full reset: mode 3 with base 2 becomes mode 1 with base 1, and the input is blank again.
    EXPECT_EQ(t.block(BlockKind::T, 5)[1], 0x11);
    EXPECT_EQ(t.block(BlockKind::T, 5)[4], ' ');
}

TEST_F(BlockScreenTest, FunBlockOpensT1AndEscReturnsToTheMenu)
{
    openItem(1);
    EXPECT_EQ(p.PanelMenuState, S::ParamFirst);
    EXPECT_TRUE(p.PanelFunBlockBrowse);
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
    // Column 11 is the last cell of the line, the digit of coil T3, which is the block that OK
    // opens.
    p.LcdProgramCursor = {0, 11};
    press({K::Ok});
    ASSERT_EQ(lcd(2).substr(10), "T3");
    // The first Esc only moves on to the partner, and it takes a second one to leave.
    // PairedTimerShown must be off again by then, or it would carry over to the next block opened.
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
    const Case cases[] = {
        {0, "MO", 1}, {0, "TU", 2}, {0, "TH", 4}, {0, "SU", 7}, {0, "SA", 6}, {6, "WE", 3}, {1, "MA", 2},
        {1, "ME", 3}, {3, "GI", 4}, {4, "DI", 2}, {4, "DO", 4}, {4, "MO", 1}, {4, "SO", 7}, {5, "QI", 4},
        {5, "SX", 5}, {5, "SA", 6}, {0, "??", 7}, {2, "JU", 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RDayCode(c.language, static_cast<std::uint8_t>(c.pair[0]), static_cast<std::uint8_t>(c.pair[1])), c.code)
            << c.language << ' ' << c.pair;
}

} // namespace
} // namespace selvan::test

// Shown text displays: browsing the start-up displays, leaving them, committing values.
#include "PanelKeysFixture.h"

namespace selvan::test {
namespace {

using K = PanelKeyCode;
namespace S = PanelStates;

// Sets up a text display as it stands in the middle of an edit, so that a single OK commits the
// value. The stored screen says which block a row belongs to, and the working screen holds the
// text that is read back.
class TextDisplayTest : public PanelKeysTest {
protected:
    // Text screen 4 shown in state 30 with the value line of block `letter` `number` on
    // `row` (stored marker line; sub-field digit `sub`), rendered as `value` from column 4.
    void showValue(int row, char letter, char number, char sub, std::string_view value)
    {
        auto& stored = t.TextScreens[3];
        // Blanks the markers of an earlier call, since some tests show a value twice.
        std::fill_n(stored.begin(), 48, ' ');
        // 0xF0 in the first cell makes the row a value line. Block letter, number and sub-field
        // digit follow in cells 1, 2 and 4.
        stored[static_cast<std::size_t>(row * 12)] = 0xF0;
        stored[static_cast<std::size_t>(row * 12 + 1)] = static_cast<std::uint8_t>(letter);
        stored[static_cast<std::size_t>(row * 12 + 2)] = static_cast<std::uint8_t>(number);
        stored[static_cast<std::size_t>(row * 12 + 4)] = static_cast<std::uint8_t>(sub);
        run.ActiveTextScreen = 4;
        p.PanelMenuState = S::CoilText;
        p.PanelWorkScreen.fill(' ');
        PutText(p.PanelWorkScreen, row * 12 + 1, std::string{letter, number, '='});
        PutText(p.PanelWorkScreen, row * 12 + 4, value);
        t.TextScreenImage[3] = p.PanelWorkScreen;
        p.PanelFieldCursor = {row, 5};
        p.PanelEditActive = true;
    }
};

TEST_F(TextDisplayTest, TimerPresetChangedWhileMonitoringIsSentToTheRelay)
{
    // The preset starts at 0, so the 12.34 read from the screen is seen to arrive.
    t.block(BlockKind::T, 2) = {0x82, 0x11, 0, 0, ' ', ' '};
    t.Mode.Linked = true;
    t.Mode.MonitorMode = true;
    showValue(1, 'T', '2', ' ', "12.34");
    press({K::Ok});
    EXPECT_EQ(t.block(BlockKind::T, 2)[2], 0x12);
    EXPECT_EQ(t.block(BlockKind::T, 2)[3], 0x34);
    EXPECT_TRUE(t.Mode.Modified);
    // Settings 232 and 233 tell the transfer what changed: 1 and 2 for timer T2, while the next
    // test expects 8 and 3 for marker M3.
    EXPECT_EQ(t.setting(232), 1);
    EXPECT_EQ(t.setting(233), 2);
    EXPECT_EQ(codes.codes, std::vector<EditorCode>{EditorCode::ecReqPanelTransfer});
    EXPECT_EQ(routines.calls, std::vector<std::string>{"render 4"});
    EXPECT_FALSE(p.PanelEditActive);

    // In the offline simulation no request is made.
    codes.codes.clear();
    // The simulation still stores the value in the record but must not ask for a transfer.
    t.Mode.MonitorMode = false;
    t.Mode.SimulationMode = true;
    showValue(1, 'T', '2', ' ', "56.78");
    press({K::Ok});
    EXPECT_EQ(t.block(BlockKind::T, 2)[2], 0x56);
    EXPECT_TRUE(codes.codes.empty());
}

TEST_F(TextDisplayTest, AForcedMarkerIsMarkedForTransferButNotAsAProgramChange)
{
    t.Mode.Linked = true;
    showValue(2, 'T', '1', ' ', "00.00");
    // The marker field is added after showValue(), which would blank it. The screen now has two
    // fields, T1 on row 2 and M3 on row 0.
    auto& stored = t.TextScreens[3];
    stored[5] = 0xF2;
    stored[6] = 'M';
    stored[7] = '3';
    // The cursor decides which of the two fields OK commits.
    p.PanelFieldCursor = {0, 5};
    // The edit changes a working copy of the marker, and OK copies it into the M row.
    run.ElementStates[static_cast<std::size_t>(StateRow::PanelMarkerEdit)][3] = 1;
    press({K::Ok});
    EXPECT_EQ(run.ElementStates[static_cast<std::size_t>(StateRow::M)][3], 1);
    EXPECT_EQ(t.setting(232), 8);
    EXPECT_EQ(t.setting(233), 3);
    EXPECT_FALSE(t.Mode.Modified);
    EXPECT_EQ(codes.codes, std::vector<EditorCode>{EditorCode::ecReqPanelTransfer});
}

TEST_F(TextDisplayTest, AClockSwitchValueIsReadFromItsFirstRow)
{
    // Days and times all start with other values than those typed, so each of the six bytes must
    // be written.
    t.block(BlockKind::R, 6) = {0x86, 0x10, 7, 7, 0, 0, 0, 0};
    showValue(1, 'R', '6', '1', "MO-FR");
    // The value covers three rows: days on row 1, start time on row 2, end time on row 3.
    PutText(p.PanelWorkScreen, 2 * 12 + 4, "08:30");
    PutText(p.PanelWorkScreen, 3 * 12 + 4, "17:45");
    auto& stored = t.TextScreens[3];
    stored[2 * 12 + 1] = 'R';
    stored[2 * 12 + 2] = '6';
    stored[2 * 12 + 4] = '2';
    // From here OK must step back to row 1, or the days would be read from a row that holds a
    // time.
    p.PanelFieldCursor = {2, 5};          // on the value's second row
    press({K::Ok});
    const BlockRecord& r = t.block(BlockKind::R, 6);
    // MO to FR is stored as days 1 to 5, and 08:30 as the BCD bytes 0x08 0x30.
    EXPECT_EQ(r[2], 1);
    EXPECT_EQ(r[3], 5);
    EXPECT_EQ(r[4], 0x08);
    EXPECT_EQ(r[5], 0x30);
    EXPECT_EQ(r[6], 0x17);
    EXPECT_EQ(r[7], 0x45);
    EXPECT_EQ(t.setting(232), 3);
}

TEST_F(TextDisplayTest, WithoutAnEditOkOnlyRestoresTheCursorCell)
{
    showValue(1, 'T', '2', ' ', "12.34");
    // showValue() turns the edit on, so it has to be turned off afterwards.
    p.PanelEditActive = false;
    const auto before = t.BlockParamTable;
    press({K::Ok});
    EXPECT_EQ(t.BlockParamTable, before);
    EXPECT_TRUE(routines.calls.empty());
}

TEST_F(TextDisplayTest, StartupDisplaysBrowseOnlyTheModeOneBlocks)
{
    // 0x10 is mode 1, which leaves H2 and H5 as the only displays to browse.
    for (int n : {2, 5}) t.block(BlockKind::H, n)[1] = 0x10;
    p.PanelMenuState = S::StartupText;
    run.StartupTextScreen = 2;
    press({K::Down});
    EXPECT_EQ(run.StartupTextScreen, 5);
    // H5 is the last one, so this key neither moves nor draws. That is why only two renders are
    // listed below.
    press({K::Down});
    EXPECT_EQ(run.StartupTextScreen, 5);
    press({K::Up});
    EXPECT_EQ(run.StartupTextScreen, 2);
    EXPECT_EQ(routines.calls, (std::vector<std::string>{"render 5", "render 2"}));
    // A damaged screen number does not index outside the blocks.
    run.StartupTextScreen = 99;
    press({K::Up});
    EXPECT_EQ(run.StartupTextScreen, 5);
}

TEST_F(TextDisplayTest, EscLeavesTheDisplaysByTheirRules)
{
    p.PanelMenuState = S::StartupText;
    run.StartupTextScreen = 1;
    press({K::Esc});
    EXPECT_EQ(p.PanelMenuState, S::Home);

    p.PanelMenuState = S::CoilText;
    run.ActiveTextScreen = 1;
    // With a program password set, Esc asks for it instead of opening the menu, and a second Esc
    // gives up and goes Home.
    t.Mode.ProgramPasswordSet = true;
    press({K::Esc});
    EXPECT_EQ(p.PanelMenuState, S::TextPassword);
    EXPECT_EQ(lcd(2).substr(4, 4), "****");
    press({K::Esc});
    EXPECT_EQ(p.PanelMenuState, S::Home);

    t.Mode.ProgramPasswordSet = false;
    p.PanelMenuState = S::CoilText;
    // Esc first drops the selected field and leaves the display only when nothing is selected.
    p.TextFieldSelected = true;
    press({K::Esc});
    EXPECT_EQ(p.PanelMenuState, S::CoilText);
    EXPECT_FALSE(p.TextFieldSelected);
    press({K::Esc});
    EXPECT_EQ(p.PanelMenuState, S::MainMenu);
}

TEST_F(TextDisplayTest, TheProgramPasswordLeavesAProtectedDisplay)
{
    t.Mode.ProgramPasswordSet = true;
    t.ProgramPassword = 7;
    p.PanelMenuState = S::CoilText;
    run.ActiveTextScreen = 1;
    press({K::Esc});
    press({K::Sel, K::Up, K::Ok});        // 0001: wrong
    EXPECT_EQ(p.PanelMenuState, S::TextPassword);
    // The second attempt must start from 0000 again. If the 1 were kept, seven steps up would end
    // at 8 and not at 7.
    press({K::Sel});
    for (int i = 0; i < 7; ++i) press({K::Up});
    press({K::Ok});
    EXPECT_EQ(p.PanelMenuState, S::MainMenu);
}


// Shows one screen with two kinds of field, a timer preset on its own line and a marker inside a
// row, and nothing selected yet. The tests drive it by keys alone, from selecting a field through
// editing to OK.
class TextFieldTest : public PanelKeysTest {
protected:
    // Screen 2 shown in state 30: row 0 plain text, row 1 the preset of T3, row 3 an
    // inline marker field M4 at column 6.
    TextFieldTest()
    {
        auto& stored = t.TextScreens[1];
        std::fill_n(stored.begin(), 48, ' ');
        PutText(stored, 0, "HELLO");
        stored[12] = 0xF0;
        stored[13] = 'T';
        stored[14] = '3';
        // Unlike 0xF0, which opens a row, 0xF2 may stand in the middle of one. The marker's letter
        // and number follow it.
        stored[36 + 6] = 0xF2;
        stored[36 + 7] = 'M';
        stored[36 + 8] = '4';
        // Mode 2 with time base 2, one decimal: the digits 0x01 0x20 read 012.0.
        t.block(BlockKind::T, 3) = {0x83, 0x22, 0x01, 0x20, ' ', ' '};
        p.PanelWorkScreen.fill(' ');
        PutText(p.PanelWorkScreen, 0, "HELLO");
        // Cell 13 is row 1, column 1. "T3=" takes three cells, so the value starts at column 4,
        // where the cursor is expected.
        PutText(p.PanelWorkScreen, 13, "T3=012.0");
        PutText(p.PanelWorkScreen, 36 + 6, "OFF");
        t.TextScreenImage[1] = p.PanelWorkScreen;
        run.ActiveTextScreen = 2;
        p.PanelMenuState = S::CoilText;
    }
    std::pair<int, int> at() const { return {p.PanelFieldCursor.Row, p.PanelFieldCursor.Column}; }
};

TEST_F(TextFieldTest, SelSelectsTheFirstValueThenStartsItsEdit)
{
    press({K::Up});                       // nothing selected: nothing moves
    EXPECT_EQ(at(), std::make_pair(0, 0));
    // The first Sel only selects. Row 0 holds plain text and is skipped, so the cursor lands on
    // row 1.
    press({K::Sel});
    EXPECT_TRUE(p.TextFieldSelected);
    EXPECT_FALSE(p.PanelEditActive);
    EXPECT_EQ(at(), std::make_pair(1, 4));
    press({K::Down});                     // the marker field below
    EXPECT_EQ(at(), std::make_pair(3, 6));
    press({K::Up});
    EXPECT_EQ(at(), std::make_pair(1, 4));
    press({K::Sel});
    EXPECT_TRUE(p.PanelEditActive);
    // The cursor is on the leftmost digit, so one step adds 100.0 and the stored bytes become 0x11
    // 0x20.
    press({K::Up});                       // 012.0 -> 112.0
    EXPECT_EQ(lcd(1).substr(4, 5), "112.0");
    press({K::Ok});
    EXPECT_EQ(t.block(BlockKind::T, 3)[2], 0x11);
    EXPECT_EQ(t.block(BlockKind::T, 3)[3], 0x20);
}

TEST_F(TextFieldTest, AnInlineMarkerFieldTogglesItsWorkingCopyAndOkForcesIt)
{
    // Select the first value, move down to the marker, start its edit.
    press({K::Sel, K::Down, K::Sel});
    EXPECT_EQ(at(), std::make_pair(3, 6));
    press({K::Up});
    // Until OK is pressed only the working copy has changed.
    EXPECT_EQ(run.ElementStates[static_cast<std::size_t>(StateRow::PanelMarkerEdit)][4], 1);
    press({K::Ok});
    EXPECT_EQ(run.ElementStates[static_cast<std::size_t>(StateRow::M)][4], 1);
    EXPECT_EQ(t.setting(232), 8);
}

TEST_F(TextFieldTest, OnTheStartupDisplayMarkersAreEditableOnlyWhileRunning)
{
    run.StartupTextScreen = 2;
    p.PanelMenuState = S::StartupText;
    p.TextFieldSelected = true;
    p.PanelFieldCursor = {1, 4};
    // The relay is not running yet, so the marker on row 3 is passed over and the cursor stays.
    press({K::Down});
    EXPECT_EQ(at(), std::make_pair(1, 4));
    t.Mode.SimulationMode = true;
    t.Mode.RunState = true;
    press({K::Down});
    EXPECT_EQ(at(), std::make_pair(3, 6));
}


TEST_F(TextFieldTest, SelDuringAnEditCyclesTheTimerPresetThroughReferences)
{
    // The first Sel selects the preset and the second starts the edit. Each further one changes
    // the kind of preset.
    press({K::Sel, K::Sel});
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        press({K::Sel});
        seen.push_back(lcd(1).substr(4, 5));
    }
    // The cycle ends at a plain number again, but at 000.0 and not at the former 012.0.
    EXPECT_EQ(seen, (std::vector<std::string>{"A1   ", "T1   ", "C1   ", "000.0"}));
    EXPECT_EQ(at(), std::make_pair(1, 4));
}

TEST_F(TextFieldTest, SelHeldOnTheStartupDisplaySelectsNothing)
{
    run.StartupTextScreen = 2;
    p.PanelMenuState = PanelStates::StartupText;
    // Same key and same display as the call with 0 below, so the second argument alone keeps the
    // field from being selected.
    keys.Press(static_cast<int>(K::Sel), 3);
    EXPECT_FALSE(p.TextFieldSelected);
    keys.Press(static_cast<int>(K::Sel), 0);
    EXPECT_TRUE(p.TextFieldSelected);
}

} // namespace
} // namespace selvan::test

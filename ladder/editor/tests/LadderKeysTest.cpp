#include "InputFixture.h"

using namespace selvan;
using namespace selvan::test;

namespace {
class LadderKeys : public InputTest {};

// One key on line 2 of an empty program, the element dialogs confirming their presets.
struct KeyCase {
    const char* what;
    int model;
    int column;
    char letter;
    bool shift = false;
    bool ctrl = false;
    bool running = false;
    bool monitoring = false;
    const char* cells = "         ";  // the nine cell bytes of line 2 afterwards
};

const KeyCase keyCases[] = {
    {"Q in a contact column", 0, 0, 'Q', false, false, false, false, "Q1       "},
    {"Shift+Q: normally closed", 0, 2, 'Q', true, false, false, false, "  q1     "},
    {"Q in the coil column", 0, 6, 'Q', false, false, false, false, "      =Q1"},
    {"Q in a link column", 0, 1, 'Q'},
    {"I in the coil column", 0, 6, 'I'},
    {"I in a link column", 0, 3, 'I'},
    {"I in a contact column", 0, 4, 'I', false, false, false, false, "    I1   "},
    {"X in a contact column", 0, 0, 'X', false, false, false, false, "X1       "},
    {"X in the coil column", 0, 6, 'X'},
    {"D in a contact column", 0, 0, 'D', false, false, false, false, "D-       "},
    {"Shift+D", 0, 0, 'D', true, false, false, false, "d-       "},
    {"D in a link column", 0, 5, 'D'},
    {"A in a link column", 0, 1, 'A'},
    {"A in a contact column", 0, 2, 'A', false, false, false, false, "  --     "},
    {"M, T, C, R, Y as contacts", 0, 0, 'M', false, false, false, false, "M1       "},
    {"T coil", 0, 6, 'T', false, false, false, false, "      =T1"},
    {"C contact", 0, 2, 'C', false, false, false, false, "  C1     "},
    {"R coil", 0, 6, 'R', false, false, false, false, "      =R1"},
    {"Y coil", 0, 6, 'Y', false, false, false, false, "      =Y1"},
    {"G on a model with comparators", 0, 0, 'G', false, false, false, false, "G1       "},
    {"G on small model 8", 8, 0, 'G'},
    {"G coil on model 24", 24, 6, 'G'},
    {"H coil on model 0", 0, 6, 'H', false, false, false, false, "      =H1"},
    {"H on no-display model 2", 2, 6, 'H'},
    {"H in a contact column", 0, 0, 'H'},
    {"P on model 0", 0, 6, 'P'},
    {"P on PWM model 4", 4, 6, 'P', false, false, false, false, "      =P1"},
    {"L coil on model 0", 0, 6, 'L'},
    {"L coil on data-link model 48", 48, 6, 'L', false, false, false, false, "      =L1"},
    {"L coil on data-link model 52", 52, 6, 'L', false, false, false, false, "      =L1"},
    {"Ctrl+C without a selection", 0, 0, 'C', false, true},
    {"Ctrl+X without a selection", 0, 0, 'X', false, true},
    {"Ctrl+D without a selection", 0, 0, 'D', false, true},
    {"Ctrl+V with an empty row clipboard", 0, 0, 'V', false, true},
    {"Ctrl+Q still places Q", 0, 0, 'Q', false, true, false, false, "Q1       "},
    {"Q while running", 0, 0, 'Q', false, false, true},
    {"Q coil while monitoring", 0, 6, 'Q', false, false, false, true},
    {"a key that means nothing", 0, 0, 'Z'},
};
} // namespace

TEST_F(LadderKeys, LetterKeysByModelColumnAndRunState)
{
    for (const KeyCase& k : keyCases) {
        SCOPED_TRACE(k.what);
        freshProgram();
        t->setting(Setting::ModelCode) = k.model;
        dialogs.echoModel = k.model;
        t->Mode.RunState = k.running;
        t->Mode.MonitorMode = k.monitoring;
        cursorTo(2, k.column);
        if (k.ctrl) key(vk::Control);
        if (k.shift) key(vk::Shift);
        letter(k.letter);
        if (k.shift) keyUp(vk::Shift);
        if (k.ctrl) keyUp(vk::Control);
        EXPECT_EQ(cells(2), k.cells);
        EXPECT_EQ(t->Mode.Modified, std::string(k.cells) != "         ");
        EXPECT_TRUE(messages.shown.empty());
    }
}

TEST_F(LadderKeys, ContactKeysOfferTheLastNumberAndShiftForNormallyClosed)
{
    letter('Q');                                       // a new program: Q1, normally open
    ASSERT_EQ(dialogs.contactCalls.size(), 1u);
    EXPECT_EQ(dialogs.contactCalls[0].tab, ContactTabIndex(0, 'Q'));
    EXPECT_EQ(dialogs.contactCalls[0].number, 1);
    EXPECT_FALSE(dialogs.contactCalls[0].nc);

    dialogs.contactAnswers.push_back(ContactChoice{'Q', 5, false});
    letter('Q');
    EXPECT_EQ(cells(0).substr(0, 2), "Q5");
    EXPECT_EQ(state.CursorColumn, 2);                  // on to the next contact cell

    shiftLetter('Q');                                  // the last Q number, normally closed
    ASSERT_EQ(dialogs.contactCalls.size(), 3u);
    EXPECT_EQ(dialogs.contactCalls[2].number, 5);
    EXPECT_TRUE(dialogs.contactCalls[2].nc);
    EXPECT_FALSE(state.ShiftDown);                     // Shift must be pressed again

    cursorTo(0, 6);
    letter('Q');                                       // a new Q coil, number 1
    ASSERT_EQ(dialogs.coilCalls.size(), 1u);
    EXPECT_EQ(dialogs.coilCalls[0].tab, CoilTabIndex(0, 'Q'));
    EXPECT_EQ(dialogs.coilCalls[0].number, 1);
    EXPECT_FALSE(dialogs.coilCalls[0].edit);
}

TEST_F(LadderKeys, AnyKeyDropsThePaletteTool)
{
    state.CurrentTool = 5;
    hover(0, 1);                                       // over a cell
    key(vk::Shift);
    EXPECT_EQ(state.CurrentTool, 0);
    EXPECT_EQ(window.pointer, Pointer::Hand);

    state.CurrentTool = 5;
    input.EvMouseMove(0, 0);                           // outside the grid
    key(vk::Shift);
    EXPECT_EQ(window.pointer, Pointer::Arrow);
}

TEST_F(LadderKeys, LinkKeysToggleAVerticalLinkExceptOnLineZero)
{
    cursorTo(0, 1);
    letter('L');
    key(vk::Space);
    EXPECT_EQ(link(0, 0), 0);
    EXPECT_FALSE(t->Mode.Modified);

    cursorTo(3, 3);
    letter('L');
    EXPECT_EQ(link(3, 1), LinkStored);
    EXPECT_TRUE(t->Mode.Modified);
    key(vk::Space);
    EXPECT_EQ(link(3, 1), 0);
}

TEST_F(LadderKeys, DeleteOnAnEmptyPlaceAsksForTheRowAndKeepsTheLinkOfAContact)
{
    setLine(4, "I1       =Q1");
    setLine(5, "M1|      =Q2");
    cursorTo(5, 0);
    key(vk::Delete);
    EXPECT_EQ(cells(5), "      =Q2");
    EXPECT_EQ(link(5, 0), LinkStored);
    EXPECT_TRUE(messages.shown.empty());

    for (int column : {0, 3, 6}) {                     // a blank contact, a link position without a link, a blank coil
        SCOPED_TRACE(column);
        cursorTo(6, column);
        messages.answers = {platform::MessageAnswer::No};
        key(vk::Delete);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].textId, EditorText::DeleteRowQuestion);
        messages.shown.clear();
    }
}

TEST_F(LadderKeys, CursorKeysMoveAndScroll)
{
    key(vk::End);
    EXPECT_EQ(state.CursorColumn, 6);
    key(vk::Home);
    EXPECT_EQ(state.CursorColumn, 0);
    key(vk::Right);
    EXPECT_EQ(state.CursorColumn, 1);
    key(vk::Left);
    EXPECT_EQ(state.CursorColumn, 0);
    for (int i = 0; i < Rpp; ++i) key(vk::Down);
    EXPECT_EQ(state.CursorRow, Rpp - 1);
    EXPECT_EQ(state.ScrollOffset, Rpp);
    EXPECT_EQ(window.scrollPos, Rpp);
    key(vk::Next);
    EXPECT_EQ(window.scrollPos, editor.CursorDisplayRow());
    key(vk::Prior);
    key(vk::Up);
    EXPECT_EQ(window.scrollPos, editor.CursorDisplayRow());
    EXPECT_GT(window.repaints, 0);
}

TEST_F(LadderKeys, EnterOpensALineBelowEvenWhileMonitoringAStoppedRelay)
{
    setLine(0, "I1       =Q1");
    setLine(1, "I2       =Q2");
    t->Mode.MonitorMode = true;
    key(vk::Return);
    EXPECT_EQ(state.CursorRow, 1);
    EXPECT_EQ(cells(1), "         ");
    EXPECT_EQ(cells(2), "I2    =Q2");
    t->Mode.RunState = true;
    key(vk::Return);
    EXPECT_EQ(cells(3), "         ");           // nothing while the program runs
    key(vk::Insert);
    key(vk::Back);
    EXPECT_EQ(cells(2), "I2    =Q2");
}

TEST_F(LadderKeys, SpaceWhileRunningOpensOnlyBlockCoilsAndComments)
{
    setLine(1, "I1       =T1");
    setLine(2, "I2       =Q1");
    addCommentRow(0, "title");                         // lines 1 and 2 are now rows 2 and 3
    t->Mode.RunState = true;
    cursorTo(2, 6);
    key(vk::Space);
    EXPECT_EQ(dialogs.coilCalls.size(), 1u);
    cursorTo(3, 6);
    key(vk::Space);
    EXPECT_EQ(dialogs.coilCalls.size(), 1u);
    cursorTo(3, 0);
    key(vk::Space);
    EXPECT_TRUE(dialogs.contactCalls.empty());
    cursorTo(0, 3);
    dialogs.commentAnswers.push_back(std::array<std::string, 4>{"new title", "", "", ""});
    key(vk::Space);
    EXPECT_EQ(comment(0), "new title");
    EXPECT_TRUE(t->Mode.Modified);
    EXPECT_EQ(state.CursorColumn, 0);
    EXPECT_EQ(editor.CursorDisplayRow(), 1);
}

TEST_F(LadderKeys, MonitoringAStoppedRelayStillOpensTheCoilEditor)
{
    setLine(1, "I1       =Q1");
    t->Mode.MonitorMode = true;
    cursorTo(1, 6);
    key(vk::Space);
    EXPECT_EQ(dialogs.coilCalls.size(), 1u);
    cursorTo(1, 0);
    key(vk::Space);
    EXPECT_TRUE(dialogs.contactCalls.empty());
}

TEST_F(LadderKeys, NInsertsACommentRowAndCancelLeavesEverythingAsItWas)
{
    setLine(2, "I1       =Q1");
    cursorTo(2, 4);
    const auto before = std::make_unique<ProgramTables>(*t);
    letter('N');                                       // the dialog answers Cancel
    EXPECT_EQ(dialogs.commentRows, std::vector<int>{2});
    EXPECT_TRUE(SameProgram(*t, *before));
    EXPECT_EQ(window.rangeLast, -1);

    dialogs.commentAnswers.push_back(std::array<std::string, 4>{"pump", "", "", ""});
    letter('N');
    EXPECT_EQ(t->CommentRowCount(), 1);
    EXPECT_EQ(comment(2), "pump");
    EXPECT_EQ(window.rangeLast, 200);
    EXPECT_EQ(editor.CursorDisplayRow(), 3);           // on the ladder row below the comment
    EXPECT_EQ(state.CursorColumn, 0);

    t->setting(Setting::CommentRowCount) = MaxCommentRows;
    letter('N');
    EXPECT_EQ(dialogs.commentRows.size(), 2u);         // no dialog at 600 comment rows
}

TEST_F(LadderKeys, LetterKeysOnACommentRowDoNothing)
{
    addCommentRow(2, "note");
    t->setting(Setting::ModelCode) = 52;
    for (char c : {'H', 'P', 'Q', 'I', 'A', 'L'}) {
        cursorTo(2, c == 'L' ? 1 : 6);
        letter(c);
    }
    EXPECT_TRUE(dialogs.contactCalls.empty());
    EXPECT_TRUE(dialogs.coilCalls.empty());
    EXPECT_EQ(comment(2), "note");
}

TEST_F(LadderKeys, CtrlKeysWorkOnARowSelection)
{
    setLine(0, "I1       =Q1");
    setLine(1, "I2       =Q2");
    state.SelectionFirstRow = state.SelectionLastRow = 1;
    ctrlLetter('C');
    EXPECT_TRUE(state.RowClip.RowClipboardFull);
    cursorTo(3);
    ctrlLetter('V');
    EXPECT_EQ(cells(3), "I1    =Q1");
    state.SelectionFirstRow = state.SelectionLastRow = 2;
    ctrlLetter('D');
    EXPECT_EQ(cells(1), "         ");             // row 2 (line 1) went, the blank line moved up
    EXPECT_EQ(cells(2), "I1    =Q1");
}

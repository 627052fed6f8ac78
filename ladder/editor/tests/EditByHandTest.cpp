// A small program built with the keys and the mouse only, as a person would, saved,
// read back and compared.
#include "InputFixture.h"

#include "ladder/app/ProgramFile.h"

#include <filesystem>
#include <unistd.h>

using namespace selvan;
using namespace selvan::test;

namespace {
class EditByHand : public InputTest {
protected:
    EditByHand() { dialogs.echoModel = 0; }
    ~EditByHand() override { std::filesystem::remove(file); }

    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("selvan-edit-by-hand-" + std::to_string(getpid()) + ".lqd");
};
} // namespace

TEST_F(EditByHand, TwoRungsATimerAndACommentRowSurviveSaveAndReopen)
{
    // Rung 1 by keyboard: I1, two connecting lines, coil Q1; the coil editor steps on to
    // line 1.
    letter('I');
    letter('A');
    letter('A');
    letter('Q');
    EXPECT_EQ(cells(0), "I1----=Q1");
    EXPECT_EQ(editor.CursorDisplayRow(), 1);
    EXPECT_EQ(state.CursorColumn, 0);

    // Rung 2 by mouse: contact I2, normally closed Q1 (the stored choice), a timer coil.
    input.EvRButtonDown(0, 0);                            // (no tool yet: nothing)
    state.CurrentTool = 1;                                // the palette's I contact
    dialogs.contactAnswers.push_back(ContactChoice{'I', 2, false});
    click(0, 1);
    state.CurrentTool = 2;                                // Q
    state.LastNcFlag[static_cast<std::size_t>(LastNcFlagIndex('Q'))] = 1;
    click(2, 1);
    state.CurrentTool = 10;                               // the connecting line
    click(4, 1);
    state.CurrentTool = 4;                                // T: a new timer coil
    dialogs.coilAnswers.push_back(CoilChoice{'T', 1, 1});
    click(6, 1);
    timer(1)[2] = 0x05;                                   // the coil editor writes the timer's preset
    timer(1)[3] = 0x00;
    EXPECT_EQ(cells(1), "I2q1--=T1");

    // A parallel branch under rung 2 by keyboard: I3 linked up to line 1.
    key(vk::Shift);                                       // any key drops the tool
    keyUp(vk::Shift);
    EXPECT_EQ(state.CurrentTool, 0);
    cursorTo(2, 0);
    dialogs.contactAnswers.push_back(ContactChoice{'I', 3, false});
    letter('I');
    key(vk::Left);                                        // back onto the link position right of I3
    letter('L');
    EXPECT_EQ(link(2, 0), LinkStored);

    // A comment row above rung 1 with the palette's comment tool.
    input.EvMouseMove(0, 0);
    state.CurrentTool = 14;
    dialogs.commentAnswers.push_back(std::array<std::string, 4>{"Pump control", "I1 starts the pump", "", ""});
    click(3, 0);
    EXPECT_EQ(t->CommentRowCount(), 1);
    EXPECT_EQ(editor.LadderLineOfRow(1), 0);
    EXPECT_TRUE(t->Mode.Modified);
    EXPECT_TRUE(messages.shown.empty());

    ASSERT_TRUE(SaveProgramFile(file, *t));
    auto reopened = std::make_unique<ProgramTables>();
    InitStartValues(*reopened);
    ASSERT_TRUE(LoadProgramFile(file, *reopened));
    RebuildJunctions(*reopened);                          // as the editor does after a load
    EXPECT_TRUE(SameProgram(*reopened, *t));
    EXPECT_EQ(reopened->block(BlockKind::T, 1), t->block(BlockKind::T, 1));
    EXPECT_EQ(reopened->CommentTexts[0][1], "I1 starts the pump");
}

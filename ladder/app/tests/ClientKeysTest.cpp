/*
 * Checks what a key press is turned into: a command, a preview code, a help request or a key
 * passed on to the editor. The planners return a plan and keep their memory in ProgramTables,
 * chiefly Mode.CtrlDown and LastKey, so the order of key-down and key-up calls within a test
 * matters. Tests either press Ctrl through a planner or set CtrlDown directly. The last test
 * covers the separate planner for tool windows, which shares CtrlDown but leaves LastKey alone.
 */
#include "ladder/app/ClientKeys.h"
#include "ladder/app/CommandIds.h"
#include "ladder/program/VirtualKeys.h"

#include <gtest/gtest.h>

using namespace selvan;

namespace {
// Each test starts with fresh tables and an open, unmodified program, because shortcuts such as P
// and R give no command without a program.
class ClientKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitStartValues(t);
        t.Mode.ProgramOpen = true;
    }
    ProgramTables t;
};
} // namespace

TEST_F(ClientKeys, CtrlThenNRunsNewOnceAndTheEditorSeesOnlyCtrl)
{
    // Ctrl by itself is noted in CtrlDown and still forwarded, with no command.
    KeyDownPlan ctrl = PlanKeyDown(t, vk::Control);
    EXPECT_TRUE(ctrl.forwardToEditor);
    EXPECT_EQ(ctrl.command, 0);
    EXPECT_TRUE(t.Mode.CtrlDown);

    KeyDownPlan n = PlanKeyDown(t, vk::letter('N'));
    EXPECT_EQ(n.command, cmd::FileNew);
    EXPECT_FALSE(n.forwardToEditor);
    EXPECT_EQ(t.LastKey, vk::letter('N'));

    // The release of N, not of Ctrl, already clears CtrlDown. That is why a second N is an
    // ordinary letter for the editor, while LastKey still holds N.
    NoteKeyUp(t, vk::letter('N'));
    EXPECT_FALSE(t.Mode.CtrlDown);
    EXPECT_EQ(t.LastKey, vk::letter('N'));
    KeyDownPlan again = PlanKeyDown(t, vk::letter('N'));   // Ctrl no longer held
    EXPECT_EQ(again.command, 0);
    EXPECT_TRUE(again.forwardToEditor);
}

TEST_F(ClientKeys, CtrlSSavesOnlyAModifiedProgram)
{
    t.Mode.CtrlDown = true;
    KeyDownPlan unchanged = PlanKeyDown(t, vk::letter('S'));
    EXPECT_EQ(unchanged.command, 0);
    EXPECT_FALSE(unchanged.forwardToEditor);   // a shortcut letter is never passed on

    t.Mode.Modified = true;
    // No key-up was noted in between, so CtrlDown still applies and Modified is the one thing that
    // changed.
    EXPECT_EQ(PlanKeyDown(t, vk::letter('S')).command, cmd::FileSave);
}

TEST_F(ClientKeys, ShortcutTableAndOtherKeysWithCtrl)
{
    const std::pair<char, int> table[] = {{'N', 101}, {'O', 102}, {'P', 107}, {'Q', 309},
                                          {'R', 303}, {'S', 103}, {'T', 304}};
    for (auto [letter, command] : table) EXPECT_EQ(CtrlShortcutCommand(vk::letter(letter)), command) << letter;
    // Zero means that the letter is no shortcut, which lets PlanKeyDown leave Ctrl+C to the
    // editor.
    EXPECT_EQ(CtrlShortcutCommand(vk::letter('C')), 0);

    t.Mode.CtrlDown = true;
    KeyDownPlan c = PlanKeyDown(t, vk::letter('C'));   // the editor's own Ctrl+C
    EXPECT_TRUE(c.forwardToEditor);
    EXPECT_EQ(c.command, 0);
}

TEST_F(ClientKeys, ShortcutsOfDisabledCommandsDoNothing)
{
    t.Mode.ProgramOpen = false;
    t.Mode.CtrlDown = true;
    EXPECT_EQ(PlanKeyDown(t, vk::letter('P')).command, 0);   // no program to print
    EXPECT_EQ(PlanKeyDown(t, vk::letter('R')).command, 0);
    // Open needs no program, so it still gives its command in the state where P and R give 0.
    EXPECT_EQ(PlanKeyDown(t, vk::letter('O')).command, cmd::FileOpen);
}

TEST_F(ClientKeys, WhileThePreviewIsOpenItPagesAndTheEditorGetsNoKey)
{
    t.Mode.PreviewOpen = true;
    // Expected preview code for each key: 3 for Prior and Up, 4 for Next and Down, and 0 for keys
    // that the preview does not use but which are withheld from the editor all the same.
    const std::pair<int, int> keys[] = {{vk::Prior, 3}, {vk::Up, 3},          {vk::Next, 4},
                                        {vk::Down, 4},  {vk::Left, 0},        {vk::Delete, 0},
                                        {vk::Return, 0}, {vk::letter('I'), 0}};
    for (auto [key, code] : keys) {
        KeyDownPlan p = PlanKeyDown(t, key);
        EXPECT_FALSE(p.forwardToEditor) << key;
        EXPECT_EQ(p.previewCode, code) << key;
        // The key-up is withheld as well, so the editor never gets a release without its press.
        EXPECT_FALSE(NoteKeyUp(t, key)) << key;
    }
    // Ctrl shortcuts still run their commands; other Ctrl keys go nowhere.
    t.Mode.CtrlDown = true;
    EXPECT_EQ(PlanKeyDown(t, vk::letter('N')).command, cmd::FileNew);
    t.Mode.CtrlDown = true;
    EXPECT_FALSE(PlanKeyDown(t, vk::letter('C')).forwardToEditor);

    t.Mode.PreviewOpen = false;
    t.Mode.CtrlDown = false;
    // The same key gave code 4 while the preview was open; now it belongs to the editor again.
    const KeyDownPlan closed = PlanKeyDown(t, vk::Next);
    EXPECT_EQ(closed.previewCode, 0);
    EXPECT_TRUE(closed.forwardToEditor);
    EXPECT_TRUE(NoteKeyUp(t, vk::Next));
}

TEST_F(ClientKeys, F1OpensHelpWithOrWithoutCtrl)
{
    KeyDownPlan plain = PlanKeyDown(t, vk::F1);
    EXPECT_TRUE(plain.help);
    EXPECT_TRUE(plain.forwardToEditor);
    t.Mode.CtrlDown = true;
    KeyDownPlan withCtrl = PlanKeyDown(t, vk::F1);
    EXPECT_TRUE(withCtrl.help);
    EXPECT_TRUE(withCtrl.forwardToEditor);
}

TEST_F(ClientKeys, ToolWindowsTakeOnlyTheShortcutsUnderTheMainWindowsRules)
{
    // Ctrl is noted and left to the window; a letter with it runs the shortcut once.
    EXPECT_FALSE(PlanToolWindowKeyDown(t, vk::Control, true).taken);
    EXPECT_TRUE(t.Mode.CtrlDown);
    const ToolWindowKeyPlan open = PlanToolWindowKeyDown(t, vk::letter('O'), true);
    EXPECT_TRUE(open.taken);
    EXPECT_EQ(open.command, cmd::FileOpen);
    NoteToolWindowKeyUp(t);
    EXPECT_FALSE(t.Mode.CtrlDown);
    // The third argument is true but CtrlDown was cleared by the key-up. The R below is the
    // reverse case, CtrlDown set and the argument false; a shortcut needs both.
    EXPECT_FALSE(PlanToolWindowKeyDown(t, vk::letter('O'), true).taken) << "Ctrl not pressed again";

    // Typed letters, other Ctrl keys and a Ctrl noted elsewhere stay with the window.
    t.Mode.CtrlDown = true;
    EXPECT_FALSE(PlanToolWindowKeyDown(t, vk::letter('R'), false).taken);
    EXPECT_FALSE(PlanToolWindowKeyDown(t, vk::letter('A'), true).taken);
    EXPECT_FALSE(PlanToolWindowKeyDown(t, vk::Escape, false).taken);
    EXPECT_EQ(t.LastKey, 0) << "the editor's last key is not the window's";

    // A command its menu would not offer is taken and does nothing; F1 opens the help.
    const ToolWindowKeyPlan save = PlanToolWindowKeyDown(t, vk::letter('S'), true);
    // Modified is still false, which disables Save; the letter is consumed even so and does not
    // reach the window as text.
    EXPECT_TRUE(save.taken);
    EXPECT_EQ(save.command, 0);
    const ToolWindowKeyPlan help = PlanToolWindowKeyDown(t, vk::F1, false);
    EXPECT_TRUE(help.taken && help.help);
}

/*
 * Checks whether the application may close, and what has to happen first. CanCloseApplication gets
 * the tables, a message sink with prepared answers and a fake of its services, and the tests read
 * back which services were called. A modified program leads to a question; Yes runs the program
 * check, then the save, and closing goes ahead only if both succeed. A refused close must leave
 * the editor and timers running.
 */
#include "ladder/app/CloseCheck.h"

#include <gtest/gtest.h>

using namespace selvan;
using platform::MessageAnswer;

namespace {

class FakeClose : public CloseServices {
public:
    explicit FakeClose(ProgramTables& t) : t_(t) {}
    bool checkProgramRefuses() override { ++checks; return refuseCheck; }
    void saveProgram() override
    {
        ++saves;
        // saveProgram returns nothing, so a cleared Modified flag is the caller's only sign that
        // the save succeeded. With saveWrites false the flag stays set, as after a cancelled or
        // failed save.
        if (saveWrites) t_.Mode.Modified = false;
    }
    void closeEditor() override { editorClosed = true; }
    void stopTimers() override { timersStopped = true; }

    bool refuseCheck = false;
    bool saveWrites = true;
    int checks = 0, saves = 0;
    bool editorClosed = false, timersStopped = false;

private:
    ProgramTables& t_;
};

class CloseCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitStartValues(t);
        t.Mode.ProgramOpen = true;
        // Modified by default, so the question is asked unless a test clears the flag.
        t.Mode.Modified = true;
    }
    ProgramTables t;
    platform::RecordingMessageSink messages;
    // Keeps a reference to t, so it must be declared after it.
    FakeClose services{t};
};

} // namespace

TEST_F(CloseCheck, NothingToSaveClosesWithoutAsking)
{
    t.Mode.Modified = false;
    EXPECT_TRUE(CanCloseApplication(t, messages, services));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(services.editorClosed);
    EXPECT_TRUE(services.timersStopped);
}

TEST_F(CloseCheck, AsksWithBeepAndYesNoCancel)
{
    messages.answers = {MessageAnswer::No};
    EXPECT_TRUE(CanCloseApplication(t, messages, services));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, 1002);
    EXPECT_EQ(messages.shown[0].captionId, 1003);
    EXPECT_EQ(messages.shown[0].buttons, platform::MessageButtons::YesNoCancel);
    EXPECT_TRUE(messages.shown[0].beep);
    // No discards the changes: nothing is saved, yet the close goes ahead.
    EXPECT_EQ(services.saves, 0);
}

TEST_F(CloseCheck, CancelKeepsEverything)
{
    messages.answers = {MessageAnswer::Cancel};
    EXPECT_FALSE(CanCloseApplication(t, messages, services));
    EXPECT_FALSE(services.editorClosed);
    EXPECT_FALSE(services.timersStopped);
    // The application keeps running after a refused close, and a monitoring tick does nothing
    // while Busy is set, so Busy must not be left on.
    EXPECT_FALSE(t.Mode.Busy);
    EXPECT_TRUE(t.Mode.Modified);
}

TEST_F(CloseCheck, YesSavesThenCloses)
{
    messages.answers = {MessageAnswer::Yes};
    EXPECT_TRUE(CanCloseApplication(t, messages, services));
    EXPECT_EQ(services.checks, 1);
    EXPECT_EQ(services.saves, 1);
    EXPECT_TRUE(services.editorClosed);
}

TEST_F(CloseCheck, ACancelledOrFailedSaveKeepsTheApplicationOpen)
{
    messages.answers = {MessageAnswer::Yes};
    services.saveWrites = false;
    EXPECT_FALSE(CanCloseApplication(t, messages, services));
    EXPECT_EQ(services.saves, 1);
    EXPECT_FALSE(services.editorClosed);
    EXPECT_FALSE(services.timersStopped);
    EXPECT_FALSE(t.Mode.Busy);
    EXPECT_TRUE(t.Mode.Modified);
}

TEST_F(CloseCheck, ARefusedProgramCheckKeepsTheApplicationOpen)
{
    messages.answers = {MessageAnswer::Yes};
    services.refuseCheck = true;
    EXPECT_FALSE(CanCloseApplication(t, messages, services));
    // The check comes before the save, so a refusal means that nothing is written.
    EXPECT_EQ(services.saves, 0);
    EXPECT_FALSE(services.editorClosed);
}

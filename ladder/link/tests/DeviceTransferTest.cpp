// Reading and writing the whole program, with the program password.
#include "DeviceTestFixture.h"
#include "ladder/link/DeviceTexts.h"
#include "ladder/program/Junctions.h"


using namespace selvan;
using namespace selvan::linktest;
using platform::MessageAnswer;
using relaytest::RelayFault;

namespace {

struct Transfer : DeviceTest {
    // Every test here starts linked; the one about an unlinked relay takes the flag away again.
    Transfer() { link(); }
    // Puts the full test program into the tables, keeping the link state.
    void loadFullProgram()
    {
        // The assignment below replaces the whole tables, so the link flag, station and model have
        // to be put back or the next operation would stop as not linked or address the wrong
        // relay.
        const ModeFlags mode = t.Mode;
        t = *FullProgram();
        t.Mode = mode;
        t.StationId = {'0', '1'};
        t.setting(Setting::ModelCode) = 4;
    }
    // Compares the complete link plane, which suits tables that must not have changed at all.
    // Options, language, password and mode flags are left out, so tests that care about them check
    // them separately.
    static bool sameProgram(const ProgramTables& a, const ProgramTables& b)
    {
        return a.LadderGrid == b.LadderGrid && a.LinkPlane == b.LinkPlane && a.BlockParamTable == b.BlockParamTable
            && a.PwmParams == b.PwmParams && a.TextScreens == b.TextScreens;
    }
    // What a read gives back: the link plane at the junctions (the editor rebuilds the
    // rest) and the 48 cells of each text screen, where 0 and a blank are both empty.
    static bool sameReadBack(const ProgramTables& a, const ProgramTables& b)
    {
        for (int line = 0; line < LadderLineCount; ++line)
            for (int j : JunctionColumn) {
                const auto i = static_cast<std::size_t>(line * LadderLineBytes + j);
                if (a.LinkPlane[i] != b.LinkPlane[i]) return false;
            }
        // Maps 0 to a blank on both sides, so a screen that was never filled equals one that came
        // back as blanks, while any other difference still counts.
        const auto cell = [](std::uint8_t c) { return c == 0 ? std::uint8_t{' '} : c; };   // an empty cell
        for (int n = 1; n <= TextScreenCount; ++n)
            for (int i = 0; i < TextScreenCells; ++i)
                if (cell(a.textScreen(n)[static_cast<std::size_t>(i)]) != cell(b.textScreen(n)[static_cast<std::size_t>(i)]))
                    return false;
        return a.LadderGrid == b.LadderGrid && a.BlockParamTable == b.BlockParamTable && a.PwmParams == b.PwmParams;
    }
    int count(std::string_view letters) const
    {
        // Adds 1 for each match, over the commands since the recording was last cleared; a test
        // that wants the frames of one operation clears it first.
        int n = 0;
        for (const auto& c : commands()) n += c == letters;
        return n;
    }
};

} // namespace

TEST_F(Transfer, AWrittenProgramReadsBackWhole)
{
    loadFullProgram();
    // Values unlike those of the fixture's relay, so that the settings checked below must have
    // come from this write. The leading 0 in 00101 is ladder mode, and language 3 travels as the
    // character '4'.
    t.DeviceOptions = {1, 0, 1, 0, 1, 2};
    t.DeviceLanguage = 3;
    ASSERT_EQ(ops.CmWriteProgram(), DeviceResult::Done);
    EXPECT_EQ(relay.state.language, '4');
    EXPECT_EQ(relay.state.settings, "00101");
    EXPECT_EQ(relay.state.expansion, "21");
    // Copied after the write, so the comparison is with the tables as the write left them.
    const auto written = std::make_unique<ProgramTables>(t);

    const ModeFlags mode = t.Mode;
    // Blank tables make sure that whatever matches afterwards came from the relay. The mode is
    // carried over to stay linked, and Modified is cleared because the read is expected to set it.
    t = *NewProgram();
    t.Mode = mode;
    t.Mode.Modified = false;
    t.StationId = {'0', '1'};
    relay.clearRecording();
    ASSERT_EQ(ops.CmReadProgram(), DeviceResult::Done);
    // The read restores links at the junctions and asks the editor for the rest by a code; the
    // recording stub rebuilds nothing, so the test does it here.
    RebuildJunctions(t);                       // what the editor does on ecRebuildJunctions
    EXPECT_TRUE(sameReadBack(t, *written));
    EXPECT_EQ(t.DeviceOptions, written->DeviceOptions);
    EXPECT_EQ(t.DeviceLanguage, 3);
    EXPECT_EQ(t.ModelCode(), 4);
    EXPECT_TRUE(t.Mode.Modified);
    EXPECT_TRUE(ui.sent(EditorCode::ecRebuildJunctions));
    // The counts agree with the steps of the progress boxes: 50 ladder lines, five rounds of 15
    // plus 1 and 8 for FR, and 4 for AR, 138 in all. The BR reads are not stepped.
    EXPECT_EQ(count("LR"), 50);
    EXPECT_EQ(count("FR"), 15 * 5 + 1 + 8);
    EXPECT_EQ(count("AR"), 4);
    EXPECT_EQ(count("BR"), 2);   // the clock and the analog inputs of model 4
}

TEST_F(Transfer, ReadShowsEveryPhaseInTheProgressBox)
{
    // An open preview has to be closed by the read, once.
    t.Mode.PreviewOpen = true;
    ASSERT_EQ(ops.CmReadProgram(), DeviceResult::Done);
    EXPECT_EQ(ui.previewCloses, 1);
    const std::vector<std::pair<std::string, int>> expected = {
        {"[2001]", 50}, {"[2002]", 15}, {"[2003]", 15}, {"[2004]", 15}, {"[2005]", 15},
        {"[2012]", 15}, {"[2020]", 4},  {"[2014]", 1},  {"[2016]", 8}};
    EXPECT_EQ(ui.progressBoxes, expected);
    // The sum of the steps announced above: 50 + 5 * 15 + 4 + 1 + 8.
    EXPECT_EQ(ui.progressSteps, 138);
}

// A read must gather and decode everything before it stores anything. The relay holds the full
// program and the tables a blank one, so even a partly stored read would show up as a difference.
TEST_F(Transfer, AReadThatFailsHalfwayChangesNoTable)
{
    loadFullProgram();
    ASSERT_EQ(ops.CmWriteProgram(), DeviceResult::Done);   // the relay holds the full program
    const ModeFlags mode = t.Mode;
    t = *NewProgram();
    t.Mode = mode;
    t.Mode.Modified = false;
    t.StationId = {'0', '1'};
    // Set to an unusual value because sameProgram does not look at the language.
    t.DeviceLanguage = 5;
    const auto before = std::make_unique<ProgramTables>(t);
    // Drops codes sent during the setup, so the check for ecRebuildJunctions below concerns the
    // reads.
    ui.editorCodes.clear();

    relay.injectFault("LR", RelayFault::silence(-1));
    EXPECT_EQ(ops.CmReadProgram(), DeviceResult::NoReply);
    EXPECT_TRUE(sameProgram(t, *before));
    EXPECT_EQ(t.DeviceLanguage, 5);
    EXPECT_FALSE(t.Mode.Modified);
    EXPECT_FALSE(ui.sent(EditorCode::ecRebuildJunctions));
    EXPECT_EQ(shownTexts().back(), DeviceText::NoReply);

    // A record that decodes badly is reported and stored nowhere.
    relay.clearFaults();
    // Keeps the record's length and spoils its content, so the failure comes from decoding and not
    // from a short reply. The result is NoReply here as well; the message shown is what tells the
    // two failures apart.
    relay.state.paramRecords["T05"] = std::string(relay.state.paramRecord('T', 5).size(), '?');
    EXPECT_EQ(ops.CmReadProgram(), DeviceResult::NoReply);
    EXPECT_TRUE(sameProgram(t, *before));
    EXPECT_EQ(shownTexts().back(), DeviceText::DamagedReply);
}

TEST_F(Transfer, ReadFromARelayInDiagramModeIsAborted)
{
    // The first character is the edit mode, 1 for diagram. The read learns it from SR and stops
    // before asking for any program data.
    relay.state.settings = "10000";
    EXPECT_EQ(ops.CmReadProgram(), DeviceResult::Stopped);
    EXPECT_TRUE(state.ReadAborted);
    EXPECT_EQ(commands(), std::vector<std::string>{"SR"});
    EXPECT_EQ(shownTexts(), std::vector<int>{DeviceText::NotLadderMode});
}

TEST_F(Transfer, NotLinkedReadAndWriteSendNothing)
{
    // Undoes the link made by the constructor. Both operations must refuse before a frame goes
    // out, each with its own message.
    t.Mode.Linked = false;
    EXPECT_EQ(ops.CmReadProgram(), DeviceResult::Stopped);
    EXPECT_EQ(ops.CmWriteProgram(), DeviceResult::Stopped);
    EXPECT_TRUE(relay.receivedFrames().empty());
    EXPECT_EQ(shownTexts(), (std::vector<int>{DeviceText::NotLinked, DeviceText::NotLinked}));
}

TEST_F(Transfer, WriteStopsBeforeChangingARunningRelayOrOneOfAnotherModel)
{
    // The running state is asked first, so MR is the sole command here; settings and model do not
    // matter until the relay is stopped.
    relay.state.running = true;
    EXPECT_EQ(ops.CmWriteProgram(), DeviceResult::Stopped);
    EXPECT_EQ(commands(), std::vector<std::string>{"MR"});
    EXPECT_EQ(shownTexts().back(), DeviceText::RelayRunning);

    relay.state.running = false;
    relay.state.modelCode = "05";
    EXPECT_EQ(ops.CmWriteProgram(), DeviceResult::Stopped);
    EXPECT_EQ(shownTexts().back(), DeviceText::OtherModel);

    relay.state.modelCode = "04";
    ui.programOk = false;                      // the program check found faults
    // Without this the commands of the two earlier attempts would still be listed. An empty list
    // then proves that the program check comes before any traffic.
    relay.clearRecording();
    EXPECT_EQ(ops.CmWriteProgram(), DeviceResult::Stopped);
    EXPECT_TRUE(commands().empty());
}

TEST_F(Transfer, WriteAsksBeforeTheRelayIsErased)
{
    loadFullProgram();
    // A marker that an erase would remove. The No must be given after the two reading commands and
    // before anything is written.
    relay.state.lineBlocks[0] = "kept";
    messages.answers = {MessageAnswer::No};
    EXPECT_EQ(ops.CmWriteProgram(), DeviceResult::Stopped);
    EXPECT_EQ(commands(), (std::vector<std::string>{"MR", "SR"}));
    EXPECT_EQ(relay.state.lineBlocks[0], "kept");
    EXPECT_EQ(shownTexts(), std::vector<int>{DeviceText::ConfirmWrite});
}

TEST_F(Transfer, ADefaultProgramSendsOnlyTheSettingsAndTheEraseButStepsThroughEverything)
{
    relay.state.settings = "10000";            // diagram mode: the question says switch to ladder
    EXPECT_EQ(ops.CmWriteProgram(), DeviceResult::Done);
    // A blank program has no records worth sending, since the erase already leaves the relay that
    // way. The progress box still advances through all 138 steps, so its length does not depend on
    // the program.
    EXPECT_EQ(commands(), (std::vector<std::string>{"MR", "SR", "SW", "XW", "CL"}));
    EXPECT_EQ(shownTexts(), (std::vector<int>{DeviceText::SwitchToLadder, DeviceText::ConfirmWrite}));
    EXPECT_EQ(relay.state.editMode(), '0');
    EXPECT_EQ(ui.progressSteps, 138);
}

TEST_F(Transfer, ARefusedRecordStopsTheWriteWithoutThePassword)
{
    loadFullProgram();
    t.Mode.ProgramPasswordSet = true;
    t.ProgramPassword = 1234;
    // The first FW is refused; a count of 1 shows that it is neither repeated nor followed by the
    // next record. The password would go last, so a broken-off write must not reach PA and lock a
    // half-written relay.
    relay.injectFault("FW", RelayFault::refuse('4'));
    EXPECT_EQ(ops.CmWriteProgram(), DeviceResult::Refused);
    EXPECT_EQ(count("FW"), 1);
    EXPECT_EQ(count("PA"), 0);
    EXPECT_EQ(shownTexts().back(), 3005);
}

TEST_F(Transfer, AProgramWithAPasswordEndsTheWriteWithIt)
{
    t.Mode.ProgramPasswordSet = true;
    t.ProgramPassword = 42;
    EXPECT_EQ(ops.CmWriteProgram(), DeviceResult::Done);
    // The password comes last, after the erase and the records, because a locked relay refuses to
    // be changed. It is sent as four digits, 42 as 0042.
    EXPECT_EQ(commands().back(), "PA");
    EXPECT_EQ(lastParameters("PA"), "0042");
    EXPECT_EQ(relay.state.password, 42);
}

TEST_F(Transfer, ReadOfAProtectedRelayAsksForItsPasswordAndKeepsIt)
{
    relay.state.password = 1234;
    ui.passwords = {PasswordEntry{1234, false}};
    EXPECT_EQ(ops.CmReadProgram(), DeviceResult::Done);
    // False: a read never offers to clear the relay instead of unlocking it.
    EXPECT_EQ(ui.passwordClearOffered, std::vector<bool>{false});
    EXPECT_TRUE(t.Mode.ProgramPasswordSet);
    EXPECT_EQ(t.ProgramPassword, 1234);
    // The password must not leak into the arguments of any message shown.
    for (const auto& m : messages.shown)
        for (const auto& a : m.args) EXPECT_EQ(a.find("1234"), std::string::npos);
}

TEST_F(Transfer, ReadWithAWrongOrCancelledPasswordChangesNothing)
{
    relay.state.password = 1234;
    ui.passwords = {PasswordEntry{99, false}};
    EXPECT_EQ(ops.CmReadProgram(), DeviceResult::Stopped);
    EXPECT_TRUE(state.ReadAborted);
    EXPECT_EQ(shownTexts().back(), DeviceText::WrongPassword);
    EXPECT_FALSE(t.Mode.ProgramPasswordSet);
    EXPECT_EQ(lastParameters("PA"), "0099");   // fewer digits go with leading zeros

    // Reset by hand, because the wrong password set it and the cancelled dialog below is expected
    // to leave it false.
    state.ReadAborted = false;
    const auto shown = messages.shown.size();
    ui.passwords = {std::nullopt};
    EXPECT_EQ(ops.CmReadProgram(), DeviceResult::Stopped);
    EXPECT_FALSE(state.ReadAborted);
    EXPECT_EQ(messages.shown.size(), shown);   // a silent stop
}

TEST_F(Transfer, ReadOfARelayWhosePasswordIsTheProgramsClearsTheFlagButKeepsThePassword)
{
    relay.state.password = 77;
    // The program's own password is tried before the user is asked. The empty list at the end
    // proves that no dialog came up; had one, the empty queue would have cancelled the read.
    t.ProgramPassword = 77;
    t.Mode.ProgramPasswordSet = true;
    EXPECT_EQ(ops.CmReadProgram(), DeviceResult::Done);
    EXPECT_FALSE(t.Mode.ProgramPasswordSet);
    EXPECT_EQ(t.ProgramPassword, 77);
    EXPECT_TRUE(ui.passwordClearOffered.empty());
}

TEST_F(Transfer, WriteToAProtectedRelayCanClearItInstead)
{
    relay.state.password = 1234;
    t.Mode.ProgramPasswordSet = true;
    t.ProgramPassword = 5;
    // The true chooses clearing in place of a password. It goes out as PA with 0000, followed by
    // CL, which this relay refuses, so the program's own password flag has to survive.
    ui.passwords = {PasswordEntry{0, true}};
    EXPECT_EQ(ops.CmWriteProgram(), DeviceResult::Refused);   // this relay keeps its program while locked
    EXPECT_EQ(ui.passwordClearOffered, std::vector<bool>{true});
    EXPECT_EQ(commands(), (std::vector<std::string>{"MR", "SR", "PA", "PA", "CL"}));
    EXPECT_EQ(lastParameters("PA"), "0000");
    EXPECT_TRUE(state.ClearInsteadChosen);
    EXPECT_TRUE(t.Mode.ProgramPasswordSet);                     // a refused erase changes nothing

}

TEST_F(Transfer, WriteUnlockedWithATypedPasswordPutsItBack)
{
    // The program itself has no password, so the closing PA can only carry the one typed to unlock
    // the relay. Without it the write would leave a protected relay open.
    relay.state.password = 4321;
    ui.passwords = {PasswordEntry{4321, false}};
    EXPECT_EQ(ops.CmWriteProgram(), DeviceResult::Done);
    EXPECT_EQ(commands().back(), "PA");
    EXPECT_EQ(lastParameters("PA"), "4321");
}

TEST_F(Transfer, PasswordCommandSetsChangesAndRemovesTheRelaysPassword)
{
    // The entry holds the old password, then the new one. The four steps build on each other:
    // nothing to set, set 42, fail with 41 as the old one, then remove with 42.
    ui.newPassword = NewPasswordEntry{0, 0};
    ops.CmDevicePassword();
    EXPECT_EQ(commands(), std::vector<std::string>{"MR"});   // a new password of 0 sends nothing

    ui.newPassword = NewPasswordEntry{0, 42};
    ops.CmDevicePassword();
    EXPECT_EQ(relay.state.password, 42);
    EXPECT_TRUE(t.Mode.ProgramPasswordSet);
    EXPECT_EQ(t.ProgramPassword, 42);
    EXPECT_TRUE(t.Mode.Modified);

    // Locks the relay again, so that the next change has to get past the old password.
    relay.state.unlocked = false;
    ui.newPassword = NewPasswordEntry{41, 7};
    ops.CmDevicePassword();
    EXPECT_EQ(shownTexts().back(), DeviceText::WrongPassword);
    EXPECT_EQ(relay.state.password, 42);

    relay.state.unlocked = false;
    ui.newPassword = NewPasswordEntry{42, 0};
    ops.CmDevicePassword();
    EXPECT_FALSE(t.Mode.ProgramPasswordSet);
    EXPECT_EQ(t.ProgramPassword, 0);
}

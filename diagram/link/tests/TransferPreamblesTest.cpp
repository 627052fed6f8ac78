// The checks and frames before a download or an upload.
#include "LinkFixture.h"

#include "diagram/link/LinkTexts.h"
#include "diagram/link/TransferPreambles.h"

#include <gtest/gtest.h>

#include <functional>

using namespace dorvik;
using namespace dorvik::linktest;
using relaytest::RelayFault;
using Commands = std::vector<std::string>;

namespace {

// Stands in for the view. The bool fields answer the preamble's questions, and the actions are
// written to calls in order, so a test can compare the whole list. Plain queries leave no entry,
// which keeps those lists short.
struct RecordingPreambleHost final : TransferPreambleHost {
    bool linked = true, fits = true, panel = false, simulating = false, modified = false, saveWorks = true;
    std::vector<std::string> calls;
    bool CheckAllLinked() override { return linked; }
    bool ProgramFits() override
    {
        // The one query that leaves a trace, and just when the answer is no.
        if (!fits) calls.push_back("does not fit");
        return fits;
    }
    bool PanelShown() const override { return panel; }
    bool Simulating() const override { return simulating; }
    void StopSimulation() override { calls.push_back("stop simulation"); }
    void MonitorOn() override { calls.push_back("monitor on"); }
    bool DiagramModified() const override { return modified; }
    // The call is noted before the answer is given, so a save that fails or is cancelled shows up
    // in calls too.
    bool SaveAs() override
    {
        calls.push_back("save as");
        return saveWorks;
    }
    void ClearDiagram() override { calls.push_back("clear diagram"); }
    void SetDocumentModel(int index, int station) override
    {
        calls.push_back("model " + std::to_string(index) + " station " + std::to_string(station));
    }
    // What the user types into the prompt, and whether the relay took it.
    std::function<bool(PasswordPromptMode)> typed = [](PasswordPromptMode) { return false; };
    // Notes which prompt was asked for, then lets typed decide. By default typed returns false,
    // like a prompt that did not unlock the relay; a test replaces it to send a real password.
    bool PromptPassword(PasswordPromptMode mode) override
    {
        calls.push_back(mode == PasswordPromptMode::Read ? "prompt read" : "prompt write");
        return typed(mode);
    }
};

// A connected link with its host, kept free of gtest so that a test can also create one as a local
// object. The model code 0x04 suits the scripted relay's own, so a write gets past the model check
// unless a test changes one of the two.
struct PreambleBench : ScriptedLink {
    RecordingPreambleHost view;
    PreambleBench()
    {
        session.flags.m_bConnected = true;
        doc.modelCode = 0x04;
    }
};

// Inherits the bench, so the tests reach session, relay, doc and view as their own members.
struct TransferPreamblesTest : ::testing::Test, PreambleBench {};

} // namespace

// The relay's settings text "11201" is a leading 1 followed by the diagram's four system values 1,
// 2, 0, 1. Timer 6 is stopped first and started again last, with timer 12 started in between for
// the download.
TEST_F(TransferPreamblesTest, WriteClearsTheRelayAndStartsTheDownload)
{
    doc.language = 3;
    doc.system = {1, 2, 0, 1};
    doc.expansion = {1, 0};
    EXPECT_TRUE(PrepareProgramWrite(session, view));
    EXPECT_EQ(relay.receivedCommands(), (Commands{"MR", "SR", "CL", "SW", "XW"}));
    EXPECT_TRUE(session.flags.m_bDownloading);
    EXPECT_EQ(host.calls, (Commands{"kill 6", "set 12 400", "set 6 400"}));
    EXPECT_EQ(relay.state.language, '3');
    EXPECT_EQ(relay.state.settings, "11201");
    EXPECT_EQ(shownTexts(), (std::vector<int>{StrConfirmWrite}));
}

TEST_F(TransferPreamblesTest, WriteStopsBeforeSendingAnything)
{
    // text is the one message expected, 0 for none; frames are the commands that may reach the
    // relay before the preamble gives up.
    struct Case {
        const char* what;
        std::function<void(PreambleBench&)> set;
        int text;
        Commands frames;
    };
    // The order of the checks shows in frames: what the program knows by itself stops the write
    // with no frame, while a running relay or a wrong model is found from the answer to "MR".
    // Monitoring gives the same text as a running relay but needs no question to it.
    const Case cases[] = {
        {"unlinked inputs", [](PreambleBench& t) { t.view.linked = false; }, StrUnlinkedInputs, {}},
        {"relay running", [](PreambleBench& t) { t.relay.state.running = true; }, StrRelayRunning, {"MR"}},
        {"unsuitable model", [](PreambleBench& t) { t.relay.state.modelCode = "00"; }, StrModelUnsuitable,
         {"MR"}},
        {"monitoring", [](PreambleBench& t) { t.session.flags.m_bMonitoring = true; }, StrRelayRunning, {}},
        // The host reports a program that cannot go in whole; no text of the preamble's own.
        {"program does not fit", [](PreambleBench& t) { t.view.fits = false; }, 0, {}},
    };
    // A new bench for each case, so that no flag, message or recorded command carries over from
    // the case before.
    for (const Case& c : cases) {
        PreambleBench t;
        c.set(t);
        EXPECT_FALSE(PrepareProgramWrite(t.session, t.view)) << c.what;
        EXPECT_EQ(t.shownTexts(), c.text ? std::vector<int>{c.text} : std::vector<int>{}) << c.what;
        EXPECT_EQ(t.relay.receivedCommands(), c.frames) << c.what;
        EXPECT_FALSE(t.session.flags.m_bDownloading) << c.what;
    }
}

// In the first run the prompt sends nothing, so the single "PA" is the preamble's own try. In the
// second, the typed hook goes through ApplyPasswordPrompt, which sends the second "PA" with 1357.
// Since the first run shows just the wrong password text, the write confirmation must come after
// the unlocking.
TEST_F(TransferPreamblesTest, WriteToALockedRelayAsksForItsPassword)
{
    relay.state.password = 1357;
    doc.password = 2468;
    EXPECT_FALSE(PrepareProgramWrite(session, view));
    EXPECT_EQ(view.calls, (Commands{"prompt write"}));
    EXPECT_EQ(shownTexts(), (std::vector<int>{StrWrongPassword}));
    EXPECT_EQ(relay.receivedCommands(), (Commands{"MR", "SR", "PA"}));

    view.typed = [this](PasswordPromptMode mode) { return ApplyPasswordPrompt(session, mode, false, 1357).accepted; };
    messages.shown.clear();
    relay.clearRecording();
    EXPECT_TRUE(PrepareProgramWrite(session, view));
    EXPECT_EQ(relay.receivedCommands(), (Commands{"MR", "SR", "PA", "PA", "CL", "SW", "XW"}));
    EXPECT_EQ(doc.password, 2468) << "the diagram keeps its own password";
}

// With settings "00000" the preamble asks before it changes the relay's mode. Cancel ends it after
// "SR" with nothing written. Agreeing puts an extra "SW" ahead of "CL"; the later "SW" is the one
// that an ordinary write sends as well.
TEST_F(TransferPreamblesTest, WriteSetsTheEditModeWhenTheUserAgrees)
{
    relay.state.settings = "00000";
    messages.answers = {platform::MessageAnswer::Cancel};
    EXPECT_FALSE(PrepareProgramWrite(session, view));
    EXPECT_EQ(relay.receivedCommands(), (Commands{"MR", "SR"}));
    relay.clearRecording();
    messages.answers.clear();
    EXPECT_TRUE(PrepareProgramWrite(session, view));
    EXPECT_EQ(relay.receivedCommands(), (Commands{"MR", "SR", "SW", "CL", "SW", "XW"}));
    EXPECT_EQ(relay.state.editMode(), '1');
}

// The -1 keeps the refusal in force for repeated tries, so the clear fails for good. The view must
// then get its timers back: 10 and 6 are started again at 400 ms, while timer 12 is stopped and
// stays so.
TEST_F(TransferPreamblesTest, AFailedClearRestoresTheView)
{
    view.panel = true;
    relay.injectFault("CL", RelayFault::refuse('2', -1));
    EXPECT_FALSE(PrepareProgramWrite(session, view));
    EXPECT_FALSE(session.flags.m_bDownloading);
    EXPECT_EQ(host.calls, (Commands{"kill 6", "kill 10", "kill 12", "hide", "set 10 400", "set 6 400"}));
}

// A read asks "SR" before "MR", the other way round from a write. The second digit of "11000"
// becomes m_bSysOption2. The host gets the model's index, not its code: code 0x10 arrives as model
// 4. The diagram is cleared before the model is set.
TEST_F(TransferPreamblesTest, ReadEmptiesTheDiagramAndStartsTheUpload)
{
    relay.state.language = '6';
    relay.state.settings = "11000";
    relay.state.modelCode = "10";
    doc.modelCode = 0x10;
    doc.station = 1;
    EXPECT_TRUE(PrepareProgramRead(session, view));
    EXPECT_EQ(relay.receivedCommands(), (Commands{"SR", "MR"}));
    EXPECT_EQ(view.calls, (Commands{"clear diagram", "model 4 station 1"}));
    EXPECT_EQ(doc.language, 6);
    EXPECT_EQ(doc.system.m_bSysOption2, 1);
    EXPECT_TRUE(session.flags.m_bUploading);
    EXPECT_EQ(host.calls, (Commands{"kill 6", "set 6 400", "set 11 200"}));
}

// Settings "00000" stop the read after the first answer. makeDiagramRelay then puts the relay's
// state back, and with the relay running the preamble turns to monitoring instead of an upload.
TEST_F(TransferPreamblesTest, ReadChecksTheRelayFirst)
{
    relay.state.settings = "00000";
    EXPECT_FALSE(PrepareProgramRead(session, view));
    EXPECT_EQ(shownTexts(), (std::vector<int>{StrNotReadable}));
    EXPECT_EQ(relay.receivedCommands(), (Commands{"SR"}));

    relaytest::makeDiagramRelay(relay.state);
    relay.state.running = true;
    EXPECT_FALSE(PrepareProgramRead(session, view));
    EXPECT_EQ(view.calls, (Commands{"monitor on"}));
    EXPECT_FALSE(session.flags.m_bUploading);
}

// The prompt has to be the first host call, ahead of clearing the diagram, so a relay that stays
// locked costs the user nothing. The typed 1357 unlocks the relay while the diagram's 2468 is left
// alone.
TEST_F(TransferPreamblesTest, ReadUnlockDoesNotKeepTheTypedPassword)
{
    relay.state.password = 1357;
    doc.password = 2468;
    view.typed = [this](PasswordPromptMode mode) { return ApplyPasswordPrompt(session, mode, false, 1357).accepted; };
    EXPECT_TRUE(PrepareProgramRead(session, view));
    EXPECT_EQ(view.calls.front(), "prompt read");
    EXPECT_EQ(doc.password, 2468);
}

// A save that does not succeed must end the read before "clear diagram", or the unsaved work would
// be lost. Timer 6 is started again on this way out too.
TEST_F(TransferPreamblesTest, ACancelledSaveKeepsTheDiagram)
{
    view.modified = true;
    view.saveWorks = false;
    EXPECT_FALSE(PrepareProgramRead(session, view));
    EXPECT_EQ(view.calls, (Commands{"save as"}));
    EXPECT_FALSE(session.flags.m_bUploading);
    EXPECT_EQ(host.calls, (Commands{"kill 6", "set 6 400"}));

    // Declining to save reads all the same.
    view.calls.clear();
    // Cancel here answers the question whether to save. SaveAs is then not called at all, so
    // saveWorks being false does not matter.
    messages.answers = {platform::MessageAnswer::Cancel};
    EXPECT_TRUE(PrepareProgramRead(session, view));
    EXPECT_EQ(view.calls.front(), "clear diagram");
}

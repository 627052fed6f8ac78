// The serial device goes away at each frame of a monitor poll (of every kind the views
// make) and of Relay > Read Program and Write Program, through the main window linked to
// the virtual relay on a pseudo-terminal: no crash, one message that says so, the link
// and monitoring ended, nothing left under way, and nothing more said after.
#include "ladder/app/ClientArea.h"
#include "ladder/app/CommandIds.h"
#include "ladder/link/DeviceOperations.h"
#include "ladder/link/DeviceTexts.h"
#include "ladder/app/StatusPanes.h"
#include "ladder/sim/TextScreenLiveFill.h"
#include "LinkedShellFixture.h"

#include <QDialog>
#include <QTest>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

using namespace selvan;
using namespace selvan::test;

namespace {

// Each case links to a relay of its own, which goes away.
struct DeviceGone : LinkedShellTest {
    void SetUp() override
    {
        ShellTest::SetUp();
        // The polls run when the test ticks, so that each frame is known.
        startWithProgram(true);
    }
    // The link ended as one message said, and nothing of it is left.
    void expectCleanEnd(const std::vector<int>& said)
    {
        EXPECT_EQ(shownTexts(), said);
        EXPECT_FALSE(tables().Mode.Linked);
        EXPECT_FALSE(tables().Mode.MonitorMode);
        EXPECT_FALSE(tables().Mode.Busy);
        EXPECT_FALSE(client().device().PollUnderWay());
        EXPECT_FALSE(client().device().Exchanging());
        EXPECT_FALSE(client().serialLine().isOpen());
        EXPECT_EQ(frame->statusPanes().text(StatusPanes::Link), "Offline");
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<QDialog*>(w) && w->isVisible()) << "left on the screen: " << w->metaObject()->className();
    }
    // A few lines, timers and a counter: a program whose transfer has frames of each kind.
    void writeSomeProgram()
    {
        const char* rows[] = {"I1", "T1", "C1"};
        for (int r = 0; r < 3; ++r) {
            tables().LadderGrid[static_cast<std::size_t>(r * 12)] = rows[r][0];
            tables().LadderGrid[static_cast<std::size_t>(r * 12 + 1)] = rows[r][1];
            tables().LadderGrid[static_cast<std::size_t>(r * 12 + 9)] = CoilPlain;
            tables().LadderGrid[static_cast<std::size_t>(r * 12 + 10)] = "QTC"[r];
            tables().LadderGrid[static_cast<std::size_t>(r * 12 + 11)] = '1';
        }
    }
};

// A poll as one view makes it.
struct PollKind {
    const char* name;
    std::function<void(ProgramTables&, PanelState&, EditorState&, RunTimeTables&)> view;
};

// The frame numbers (from 1) to try of a healthy run that sent `commands`: each step of
// another kind than the one before it (the first of each run of one command), the
// second of the first run of each command, and the last frame.
std::vector<std::size_t> framesToTry(const std::vector<std::string>& commands)
{
    std::vector<std::size_t> out;
    std::vector<std::string> seconds;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const bool first = i == 0 || commands[i] != commands[i - 1];
        const bool second = !first && std::find(seconds.begin(), seconds.end(), commands[i]) == seconds.end();
        if (second) seconds.push_back(commands[i]);
        if (first || second || i + 1 == commands.size()) out.push_back(i + 1);
    }
    return out;
}

} // namespace

namespace {

using Setup = std::function<void(ProgramTables&, PanelState&, EditorState&, RunTimeTables&)>;

Setup panelView(int state, int page, const Setup& more = {})
{
    return [=](ProgramTables& t, PanelState& p, EditorState& e, RunTimeTables& r) {
        t.Mode.LadderView = false;
        p.PanelMenuState = state;
        p.PanelHomePage = page;
        if (more) more(t, p, e, r);
    };
}

const std::vector<PollKind>& pollKinds()
{
    static const std::vector<PollKind> kinds = {

        {"ladder view, the balloon of timer T1",
         [](ProgramTables& t, PanelState&, EditorState& e, RunTimeTables&) {
             t.Mode.LadderView = t.Mode.ViewOption402 = true;
             t.LadderGrid[9] = CoilPlain;
             t.LadderGrid[10] = 'T';
             t.LadderGrid[11] = '1';
             e.CursorColumn = 6;
             e.CursorRow = 0;
         }},
        {"ladder view, forced inputs",
         [](ProgramTables& t, PanelState&, EditorState&, RunTimeTables& r) {
             t.Mode.LadderView = true;
             t.Mode.SimInShown = true;
             r.ForcedInputChanged.I[1] = r.ForcedInputChanged.M[2] = r.ForcedInputChanged.X[3] = 1;
         }},
        {"home page 0", panelView(PanelStates::Home, 0)},
        {"home page 0, the clock's turn",
         panelView(PanelStates::Home, 0, [](ProgramTables& t, PanelState&, EditorState&, RunTimeTables&) {
             t.setting(Setting::MonitorStep) = 5;
         })},
        {"home page 1", panelView(PanelStates::Home, 1)},
        {"home page 2", panelView(PanelStates::Home, 2)},
        {"home page 5", panelView(PanelStates::Home, 5)},
        {"home page 7", panelView(PanelStates::Home, 7)},
        {"clock setting", panelView(PanelStates::RtcSet, 0)},
        {"program view", panelView(PanelStates::LcdProgram, 0)},
        {"timer screen",
         panelView(PanelStates::ParamFirst, 0, [](ProgramTables&, PanelState& p, EditorState&, RunTimeTables&) {
             p.PanelWorkScreen[2 * LcdColumns + 11] = '1';
         })},
        {"text display",
         panelView(PanelStates::CoilText, 0, [](ProgramTables& t, PanelState&, EditorState&, RunTimeTables&) {
             t.setting(Setting::TextRowSourceKind0) = TextRowSource::Timer;
             t.setting(Setting::TextRowSourceNumber0) = 1;
             t.setting(Setting::TextRowSourceKind0 + 1) = TextRowSource::Marker;
         })},
        };
    return kinds;
}

struct PollGone : DeviceGone, ::testing::WithParamInterface<std::size_t> {};

} // namespace

// The device goes away at each step of one kind of poll.
TEST_P(PollGone, AtEachFrameOfThePoll)
{
    const PollKind& kind = pollKinds()[GetParam()];
    {
        SCOPED_TRACE(kind.name);
        // The frames of one poll of this view, on a relay that stays.
        std::vector<std::string> sent;
        {
            relaytest::VirtualRelay relay;
            linkTo(relay);
            messages.answers = {platform::MessageAnswer::No};   // no read before monitoring
            client().runCommand(cmd::Monitor);
            ASSERT_TRUE(tables().Mode.MonitorMode);
            kind.view(tables(), app->panelState(), app->editorState(), app->runTables());
            const int step = tables().setting(Setting::MonitorStep);
            relay.clearRecording();
            poll();
            sent = relay.receivedCommands();
            ASSERT_FALSE(sent.empty());
            EXPECT_EQ(sent.back(), "MR");
            client().device().Disconnect();
            tables().setting(Setting::MonitorStep) = step;
        }
        for (const std::size_t at : framesToTry(sent)) {
            SCOPED_TRACE("gone at frame " + std::to_string(at) + " (" + sent[at - 1] + ") of " + std::to_string(sent.size()));
            relaytest::VirtualRelay lost;   // a closed device does not come back
            linkTo(lost);
            messages.answers = {platform::MessageAnswer::No};
            client().runCommand(cmd::Monitor);
            ASSERT_TRUE(tables().Mode.MonitorMode);
            kind.view(tables(), app->panelState(), app->editorState(), app->runTables());
            lost.with([&](relaytest::RelayDevice& d) {
                d.clearRecording();
                d.hangUpAt(at);
            });
            messages.shown.clear();
            messages.answers.clear();   // every question answered OK: keep the link
            // Whichever read meets the closed line ends the link, the reads that fail
            // without a word too; the later ticks say nothing more.
            for (int n = 0; n < 4; ++n) poll();
            expectCleanEnd({DeviceText::LineClosed});
            EXPECT_EQ(lost.receivedCommands().size(), at) << "sent on after the device went";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryView, PollGone, ::testing::Range<std::size_t>(0, pollKinds().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& i) {
                             std::string name = pollKinds()[i.param].name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// Relay > Read Program and Write Program, the device gone at each step: one box says so,
// a read leaves the program as it was.
struct TransferGone : DeviceGone, ::testing::WithParamInterface<int> {};

TEST_P(TransferGone, AtEachStepOfTheTransfer)
{
    writeSomeProgram();
    const int command = GetParam();
    {
        const bool read = command == cmd::ReadProgram;
        SCOPED_TRACE(read ? "Read Program" : "Write Program");
        std::vector<std::string> sent;
        {
            relaytest::VirtualRelay relay;
            linkTo(relay);
            if (read) client().runCommand(cmd::WriteProgram);   // the relay holds the program
            relay.clearRecording();
            messages.shown.clear();
            client().runCommand(command);
            sent = relay.receivedCommands();
            ASSERT_GT(sent.size(), 3u);
            for (const int said : shownTexts()) ASSERT_EQ(said, DeviceText::ConfirmWrite) << "the healthy transfer failed";
            client().device().Disconnect();
        }
        tables().Mode.Modified = false;
        const auto before = tables().LadderGrid;
        for (const std::size_t at : framesToTry(sent)) {
            SCOPED_TRACE("gone at frame " + std::to_string(at) + " (" + sent[at - 1] + ") of " + std::to_string(sent.size()));
            relaytest::VirtualRelay lost;
            linkTo(lost);
            if (read) client().runCommand(cmd::WriteProgram);
            lost.with([&](relaytest::RelayDevice& d) {
                d.clearRecording();
                d.hangUpAt(at);
            });
            messages.shown.clear();
            messages.answers.clear();
            client().runCommand(command);
            // The write asks first; then the one report.
            std::vector<int> said = shownTexts();
            said.erase(std::remove(said.begin(), said.end(), DeviceText::ConfirmWrite), said.end());
            messages.shown.clear();
            for (const int s : said) messages.shown.push_back({.textId = s});
            expectCleanEnd({DeviceText::LineClosed});
            EXPECT_EQ(lost.receivedCommands().size(), at) << "sent on after the device went";
            EXPECT_TRUE(tables().LadderGrid == before) << "the program was changed";
            if (read) {
                EXPECT_FALSE(tables().Mode.Modified);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Relay, TransferGone, ::testing::Values(cmd::ReadProgram, cmd::WriteProgram),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(i.param == cmd::ReadProgram ? "ReadProgram" : "WriteProgram");
                         });

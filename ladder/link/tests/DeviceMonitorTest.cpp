// The monitor poll, the single reads and the panel's writes while linked.
#include "DeviceTestFixture.h"
#include "ladder/link/DeviceTexts.h"
#include "ladder/link/PresetTransfer.h"
#include "ladder/sim/SimSettings.h"
#include "tests/support/VirtualLineRunner.h"

using namespace selvan;
using namespace selvan::linktest;
using platform::MessageAnswer;
using relaytest::RelayFault;

namespace {

struct Monitor : DeviceTest {
    Monitor()
    {
        link();
        t.Mode.MonitorMode = t.Mode.RunState = true;
        relay.state.running = true;
    }
};

} // namespace

TEST_F(Monitor, LadderViewReadsEveryStateRowAndAStoppedRelayEndsMonitoring)
{
    t.Mode.LadderView = true;
    relay.state.states['I'] = "102100000001";
    relay.state.states['H'] = "010000000000000";
    ops.PollMonitor();
    EXPECT_EQ(commands(), (std::vector<std::string>{"CR", "CR", "CR", "CR", "CR", "CR", "CR", "CR", "CR", "CR",
                                                    "CR", "MR"}));   // model 4 also has P
    EXPECT_EQ(*run.state(StateRow::I, 1), 1);
    EXPECT_EQ(*run.state(StateRow::I, 3), 0);          // '2' counts as off
    EXPECT_EQ(*run.state(StateRow::I, 4), 1);
    EXPECT_EQ(*run.state(StateRow::I, 12), 1);
    EXPECT_EQ(run.Blocks.TextCoilWord[2], 1);
    EXPECT_TRUE(t.Mode.MonitorMode);

    relay.state.running = false;
    ops.PollMonitor();
    EXPECT_FALSE(t.Mode.MonitorMode);
    EXPECT_FALSE(t.Mode.RunState);
}

TEST_F(Monitor, LadderViewAlsoReadsTheValuesOfTheElementInformation)
{
    t.Mode.LadderView = true;
    t.Mode.ViewOption402 = true;
    auto& info = editor.ElementInfo;
    info.InfoKind = 1;                                  // timer T14 paired with T15
    info.InfoNumber = 14;
    info.InfoPaired = true;
    info.InfoValueRefs = {{{2, 3}, {0, 5}, {4, 2}}};    // C3, nothing, A2
    relay.state.timerValues[14] = 77;
    ops.PollMonitor();
    std::vector<std::string> values;
    for (const auto& f : relay.receivedFrames())
        if (f[5] == 'B') values.push_back(std::string(f.begin() + 7, f.begin() + 10));
    EXPECT_EQ(values, (std::vector<std::string>{"T0E", "T0F", "C03", "G02"}));
    EXPECT_EQ(run.Blocks.TimerCurrent[15], 77);
    EXPECT_EQ(commands().back(), "MR");
}

TEST_F(Monitor, HomePageZeroReadsTheClockEveryThirdPollUnlessATextDisplayIsOn)
{
    t.Mode.LadderView = false;
    t.setting(Setting::MonitorStep) = 3;
    ops.PollMonitor();
    EXPECT_EQ(commands(), (std::vector<std::string>{"BR", "MR"}));
    EXPECT_EQ(t.setting(Setting::MonitorStep), 0);

    relay.clearRecording();
    t.setting(Setting::MonitorStep) = 3;
    run.Blocks.TextCoilWord[4] = 1;
    ops.PollMonitor();
    EXPECT_EQ(commands(), (std::vector<std::string>{"CR", "CR", "CR", "MR"}));   // I, Q, H
    EXPECT_EQ(t.setting(Setting::MonitorStep), 0);
}

TEST_F(Monitor, ForcedInputsAreSentOnceAndARefusalKeepsTheFlag)
{
    t.Mode.LadderView = true;
    t.Mode.SimInShown = true;
    *run.state(StateRow::I, 3) = 1;
    run.ForcedInputChanged.I[3] = 1;
    run.ForcedInputChanged.M[15] = 1;
    relay.injectFault("CW", RelayFault::refuse('4'));
    ops.PollMonitor();
    EXPECT_EQ(commands(), std::vector<std::string>{"CW"});
    EXPECT_TRUE(run.ForcedInputChanged.I[3]);
    EXPECT_TRUE(messages.shown.empty());

    relay.clearRecording();
    ops.PollMonitor();
    EXPECT_EQ(commands().at(0), "CW");
    EXPECT_EQ(commands().at(1), "CW");
    EXPECT_EQ(relay.state.states['I'][2], '1');
    EXPECT_FALSE(run.ForcedInputChanged.I[3]);
    EXPECT_FALSE(run.ForcedInputChanged.M[15]);
}

TEST_F(Monitor, SilentRelayOffersToKeepOrDropTheLink)
{
    t.Mode.LadderView = true;
    relay.injectFault("CR", RelayFault::silence(3));
    messages.answers = {MessageAnswer::Ok};
    ops.PollMonitor();
    EXPECT_TRUE(t.Mode.Linked);
    EXPECT_EQ(commands(), (std::vector<std::string>{"CR", "CR", "CR"}));   // the poll ended there
    relay.injectFault("CR", RelayFault::silence(3));
    messages.answers = {MessageAnswer::Cancel};
    ops.PollMonitor();
    EXPECT_FALSE(t.Mode.Linked);
    EXPECT_FALSE(t.Mode.MonitorMode);
    EXPECT_FALSE(ui.portOpen);
    EXPECT_EQ(shownTexts().back(), DeviceText::NoReplyMonitoring);
}

TEST_F(Monitor, CounterValuesWithAndWithoutGateTime)
{
    relay.state.counterValues[2] = 123456;
    ops.ReadBlockValue(2, 3);
    EXPECT_EQ(run.Blocks.CounterCurrent[3], 123456);
    relay.state.counterGate[2] = 250;
    relay.state.counterValues[2] = 42;
    ops.ReadBlockValue(2, 3);
    EXPECT_EQ(run.Blocks.FreqGateElapsed[3], 250);
    EXPECT_EQ(run.Blocks.CounterCurrent[3], 42);
    relay.state.timerValues[0] = 815;
    ops.ReadBlockValue(1, 1);
    EXPECT_EQ(run.Blocks.TimerCurrent[1], 815);
    relay.state.analogValues = {1, 2, 3, 4, 5, 6, 7, 999};
    ops.ReadBlockValue(4, 1);
    EXPECT_EQ(t.setting(Setting::SimA1), 1);
    EXPECT_EQ(t.setting(Setting::SimA8), 999);
    relay.state.errorDigits = "37";
    ops.ReadDeviceError();
    EXPECT_EQ(state.DeviceErrorDigits, (std::array<int, 2>{3, 7}));
}

TEST_F(Monitor, ClockReadRequestsWaitWhileMonitoring)
{
    ops.EvEditorRequest(ClientRequest::crReadClock);
    EXPECT_TRUE(commands().empty());
    t.Mode.MonitorMode = false;
    t.Mode.RequestPending = true;
    ops.EvEditorRequest(ClientRequest::crReadClock);
    EXPECT_TRUE(commands().empty());
    t.Mode.RequestPending = false;
    ops.EvEditorRequest(ClientRequest::crReadClock);
    EXPECT_EQ(commands(), std::vector<std::string>{"BR"});
    ops.EvEditorRequest(ClientRequest::crShowStationId);
    EXPECT_EQ(ui.panes[DevicePane::Station], "ID: 01");
}

TEST_F(Monitor, PanelTransfersSendThePresetOrTheMarker)
{
    t.block(BlockKind::T, 2) = {0x81, 0x20, 0x12, 0x34, 0, 0, 0, 0, 0, 0};
    t.setting(Setting::PanelTransferKind) = PanelTransfer::Timer;
    t.setting(Setting::PanelTransferNumber) = 2;
    ops.EvEditorRequest(ClientRequest::crPanelTransfer);
    EXPECT_EQ(commands(), (std::vector<std::string>{"MR", "PW"}));
    EXPECT_EQ(lastParameters("PW"), "T0201234");
    EXPECT_TRUE(t.Mode.Modified);
    EXPECT_FALSE(t.Mode.Busy);

    relay.clearRecording();
    *run.state(StateRow::M, 9) = 1;
    t.setting(Setting::PanelTransferKind) = PanelTransfer::Marker;
    t.setting(Setting::PanelTransferNumber) = 9;
    ops.EvEditorRequest(ClientRequest::crPanelTransfer);
    EXPECT_EQ(lastParameters("CW"), "M091");
}

TEST(PresetTransfer, PresetCharactersByKindAndMode)
{
    auto t = NewProgram();
    t->block(BlockKind::T, 1) = {0x81, 0x20, 0xB5, 0x00, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(EncodePresetWrite(*t, 1, 1), "T01T05  ");
    t->block(BlockKind::C, 1) = {0x81, 0x10, 0x12, 0x34, 0, 0, 0, 0, 0x56, 0};
    EXPECT_EQ(EncodePresetWrite(*t, 2, 1), "C01123456");
    t->block(BlockKind::C, 2) = {0x82, 0x80, 0x00, 0x12, 0xA3, 0x00, 0x34, 0x00, 0x01, 0x50};
    EXPECT_EQ(EncodePresetWrite(*t, 2, 2), "C0200150001234A03   ");
    t->block(BlockKind::R, 3) = {0x83, 0x10, 0x07, 0x05, 0x08, 0x30, 0x17, 0x45, 0, 0};
    EXPECT_EQ(EncodePresetWrite(*t, 3, 3), "R030508301745");    // weekday 7 goes as 0
    t->block(BlockKind::G, 4) = {0x84, 0x10, 0xC2, 0x00, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(EncodePresetWrite(*t, 4, 4), "G04C02 ");
    t->block(BlockKind::T, 5) = {0x81, 0x20, 0x1A, 0x00, 0, 0, 0, 0, 0, 0};
    EXPECT_THROW(EncodePresetWrite(*t, 1, 5), std::out_of_range);   // no BCD digit
    EXPECT_THROW(EncodePresetWrite(*t, 5, 1), std::out_of_range);
}

TEST_F(Monitor, PollsAndRequestsArrivingDuringATransferAreLeftOut)
{
    t.Mode.LadderView = true;
    int nested = 0;
    ui.onProgressStep = [&] {
        if (nested++ > 0) return;
        ops.PollMonitor();
        ops.EvEditorRequest(ClientRequest::crClearProgram);
    };
    ASSERT_EQ(ops.CmReadProgram(), DeviceResult::Done);
    for (const auto& c : commands()) {
        EXPECT_NE(c, "CR");
        EXPECT_NE(c, "CL");
    }
    EXPECT_FALSE(ops.Exchanging());
    ops.EvEditorRequest(ClientRequest::crClearProgram);   // afterwards it runs
    EXPECT_EQ(commands().back(), "CL");
}

namespace {

// The poll on a runner by the virtual clock, as the program runs it from its event loop.
struct MonitorOnARunner : Monitor {
    std::shared_ptr<relaytest::VirtualLineRunner> runner = std::make_shared<relaytest::VirtualLineRunner>(line);
    MonitorOnARunner()
    {
        ops.comm().SetRunner(runner);
        t.Mode.LadderView = true;
        relay.state.states['I'] = "100000000000";
    }
};

} // namespace

// The poll never waits on the relay: each read runs on the runner. A state reply that
// comes after its 800 ms (here 0.9 to 2.9 s late, in steps of 0.1 s, and 5 ms of the
// relay's own) answers its read when it comes during the read's sends, and is never
// taken for another read's; ending monitoring while a read waits on the relay takes
// effect at once.
TEST_F(MonitorOnARunner, ThePollNeverWaitsAndALateReplyIsNeverTaken)
{
    using namespace std::chrono_literals;
    for (relaylink::Millis delay = 900ms; delay < relaylink::LateReplyLimit; delay += 100ms) {
        SCOPED_TRACE(std::to_string(delay.count()) + " ms");
        relay.clearFaults();
        relay.injectFault("CR", RelayFault::late(delay, -1));
        *run.state(StateRow::I, 1) = 0;
        messages.answers = {MessageAnswer::Ok};   // the no-reply question: keep the link
        const relaylink::Millis before = line.now();
        ops.PollMonitor();
        EXPECT_EQ(line.now(), before) << "the poll waited on the relay";
        EXPECT_TRUE(ops.PollUnderWay());
        EXPECT_TRUE(runner->runUntilIdle());
        EXPECT_FALSE(ops.PollUnderWay());
        // A reply that comes during the read's sends answers it (a retry is the same
        // request); one after them is never taken. (Once the relay has shown how late it
        // answers, its sends wait that long: a later delay may come within them too.)
        const bool duringTheSends = delay + 5ms <= 3 * relaylink::SelvanReplyWait;
        const bool read = *run.state(StateRow::I, 1) == 1;
        if (duringTheSends) {
            EXPECT_TRUE(read);
        }
        EXPECT_EQ(shownTexts(), read ? std::vector<int>{} : std::vector<int>{DeviceText::NoReplyMonitoring});
        EXPECT_TRUE(t.Mode.Linked);
        messages.shown.clear();
        runner->runFor(relaylink::LateReplyLimit);   // the last send's late reply comes and goes
    }
    // Answered again: the states are read.
    relay.clearFaults();
    ops.PollMonitor();
    EXPECT_TRUE(runner->runUntilIdle());
    EXPECT_EQ(*run.state(StateRow::I, 1), 1);

    // Ending monitoring while a read waits on the relay.
    relay.injectFault("CR", RelayFault::silence(-1));
    ops.PollMonitor();
    runner->runFor(300ms);
    ASSERT_TRUE(ops.PollUnderWay());
    const relaylink::Millis chosen = line.now();
    ops.CmEndMonitor();
    EXPECT_FALSE(t.Mode.MonitorMode);
    EXPECT_FALSE(ops.PollUnderWay());
    EXPECT_EQ(line.now(), chosen);
    EXPECT_TRUE(runner->runUntilIdle());
    EXPECT_TRUE(messages.shown.empty()) << "nothing is said of the poll left";
}

namespace {

// A poll that meets a failure of Selvan's own code (see CodeFailure), blocking on the line
// or on a runner.
struct PollThatFails : Monitor, ::testing::WithParamInterface<CodeFailureCase> {
    std::shared_ptr<relaytest::VirtualLineRunner> runner;
    PollThatFails()
    {
        const auto& [failure, onARunner] = GetParam();
        if (onARunner) {
            runner = std::make_shared<relaytest::VirtualLineRunner>(line);
            ops.comm().SetRunner(runner);
        }
        t.Mode.LadderView = true;
        t.Mode.DeviceRunning = true;
        if (failure.boxThrows) {
            relay.injectFault("CR", RelayFault::silence(-1));
            messages.onShow = [throws = failure.boxThrows](const platform::Message& m) {
                if (m.textId == DeviceText::NoReplyMonitoring) throws();
            };
        } else {
            t.StationId = {'0', 'x'};
        }
    }
    void runOn()
    {
        if (runner) {
            EXPECT_TRUE(runner->runUntilIdle());
        }
    }
};

} // namespace

// Whichever way the poll ends, the failure is said once, as a damaged reply is, and ends
// monitoring (the relay runs on, the link stays): a poll that failed would fail again at
// every tick.
TEST_P(PollThatFails, IsSaidOnceAndEndsMonitoring)
{
    const CodeFailure& failure = std::get<0>(GetParam());
    EXPECT_NO_THROW(ops.PollMonitor());
    runOn();
    ASSERT_EQ(shownTexts(), std::vector<int>{DeviceText::DamagedReply});
    EXPECT_EQ(messages.shown[0].args, std::vector<std::string>{FormatDetail(strings, failure.said)});
    EXPECT_EQ(messages.shown[0].appendedText, strings.text(DeviceText::FailedWhileMonitoring));
    EXPECT_FALSE(t.Mode.MonitorMode || t.Mode.RunState || t.Mode.DeviceRunning);
    EXPECT_FALSE(t.Mode.Busy);
    EXPECT_TRUE(t.Mode.Linked);
    EXPECT_EQ(ui.panes[DevicePane::Mode], strings.text(DeviceText::ModeEdit));
    EXPECT_FALSE(ops.PollUnderWay() || ops.Exchanging());

    for (int tick = 0; tick < 3; ++tick) {
        EXPECT_NO_THROW(ops.PollMonitor());
        runOn();
    }
    EXPECT_EQ(messages.shown.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(, PollThatFails, ::testing::Combine(::testing::ValuesIn(CodeFailures()), ::testing::Bool()),
                         CodeFailureCaseName);

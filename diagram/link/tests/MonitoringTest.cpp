// Monitoring a running relay, end to end: the real monitor on a pseudo-terminal to the
// virtual relay, the diagram's blocks and the simulation beside it.
#include "LinkFixture.h"

#include "diagram/editor/SplitBlocks.h"
#include "diagram/link/LinkTexts.h"
#include "diagram/link/Monitoring.h"
#include "diagram/model/ModelInfo.h"
#include "diagram/sim/tests/SimFixture.h"
#include "relaylink/DeviceFrame.h"
#include "relaylink/qt/QtSerialLine.h"
#include "tests/support/VirtualLineRunner.h"
#include "tests/support/VirtualRelay.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <sstream>

using namespace dorvik;
using namespace dorvik::linktest;
using relaytest::RelayFault;
using Commands = std::vector<std::string>;

namespace {

// The link's host: records like RecordingHost, and a lost link leaves monitoring as the
// program's view does.
class MonitorLinkHost final : public LinkHost {
public:
    explicit MonitorLinkHost(LinkSession& s) : session(s) {}
    LinkSession& session;
    DiagramMonitor* monitor = nullptr;
    std::vector<std::string> calls;
    void KillTimer(int id) override { calls.push_back("kill " + std::to_string(id)); }
    void SetTimer(int id, int ms) override { calls.push_back("set " + std::to_string(id) + " " + std::to_string(ms)); }
    void HideTransferProgress() override {}
    std::optional<int> RunIdSearch(int low, int high, bool quiet) override
    {
        return IdSearch(session, low, high, quiet).RunToEnd();
    }
    void ClosePort() override { calls.push_back("close"); }
    void LeaveMonitor() override
    {
        calls.push_back("leave monitor");
        if (monitor && monitor->Monitoring()) monitor->OnDeviceMonitor();
    }
    void Repaint() override {}
    bool dialogUp = false;   // as if a modal dialog of the user's were up
    bool DialogUp() const override { return dialogUp; }
    bool called(const std::string& c) const { return std::find(calls.begin(), calls.end(), c) != calls.end(); }
};

struct Monitored : ::testing::Test, MonitorHost, TransferPreambleHost {
    relaytest::VirtualRelay relay;
    relaylink::QtSerialLine line;
    platform::RecordingMessageSink messages;
    StoredLinkSettings doc;
    LinkSession session{line, messages};
    MonitorLinkHost host{session};
    test::SimFixture f;
    CModelInfo model;
    DiagramMonitor monitor{session, doc, f.diagram, f.sim, *this, *this};

    // What the view was told.
    bool menusEnabled = true;
    std::vector<std::string> events;
    bool saveAsResult = false;
    bool modified = false;

    void SetUp() override
    {
        relay.with([](relaytest::RelayDevice& d) { relaytest::makeDiagramRelay(d.state, 1); });
        const relaylink::SerialOpenResult r = line.open(relay.devicePath(), "COM1", true);
        ASSERT_TRUE(r) << r;
        session.Bind(doc, host);
        session.flags.m_bConnected = true;
        session.g_nIdNumber = 1;
        host.monitor = &monitor;
        model.m_nLinks = 8;
        model.m_nShift = 1;
        model.m_nPwm = 1;
    }
    void clearFaults()
    {
        relay.with([](relaytest::RelayDevice& d) { d.clearFaults(); });
    }
    void setRelay(std::function<void(relaytest::RelayState&)> change)
    {
        relay.with([&](relaytest::RelayDevice& d) { change(d.state); });
    }
    // Monitoring as monitor on leaves it with the relay running.
    void monitorRunning()
    {
        monitor.OnDeviceMonitor();
        ASSERT_TRUE(monitor.Monitoring());
        relay.clearRecording();
        host.calls.clear();
        messages.shown.clear();
    }
    std::vector<int> shownTexts() const
    {
        std::vector<int> out;
        for (const auto& m : messages.shown) out.push_back(m.textId);
        return out;
    }

    // MonitorHost
    const CModelInfo* Model() const override { return &model; }
    void EnableMonitorMenus(bool enabled) override { menusEnabled = enabled; }
    void ShowRunState(bool running) override { events.push_back(running ? "running" : "edit"); }
    void OpenIoPanel() override { events.push_back("io panel"); }
    void DestroySimPanels() override { events.push_back("panels gone"); }
    void MonitorStateChanged() override {}
    void Repaint() override {}
    // TransferPreambleHost
    bool CheckAllLinked() override { return true; }
    bool PanelShown() const override { return false; }
    bool Simulating() const override { return f.sim.IsSimulating(); }
    void StopSimulation() override { f.sim.OnSimulation(); }
    void MonitorOn() override {}
    bool DiagramModified() const override { return modified; }
    bool SaveAs() override
    {
        events.push_back("save as");
        return saveAsResult;
    }
    void ClearDiagram() override
    {
        events.push_back("clear");
        f.diagram = Diagram{};
    }
    void SetDocumentModel(int, int) override { events.push_back("model"); }
    bool PromptPassword(PasswordPromptMode) override { return false; }
};

std::string Bits100(std::initializer_list<int> on)
{
    std::string s(100, '0');
    for (int n : on) s[static_cast<std::size_t>(n - 1)] = '1';
    return s;
}

} // namespace

TEST(MonitorDecoding, BlockBitsAndLabelNumbers)
{
    // 'A' is bits 1 and 3: B02 and B04 on, B01 and B03 off.
    auto bits = DecodeBlockBits("A" + std::string(24, '0'));
    EXPECT_EQ((std::vector<int>{bits[1], bits[2], bits[3], bits[4]}), (std::vector<int>{0, 1, 0, 1}));
    // A character that is not a hex digit uses up no block numbers.
    bits = DecodeBlockBits("x1" + std::string(23, '0') + "8");
    EXPECT_EQ(bits[1], 1);
    EXPECT_EQ(bits[100], 1);
    EXPECT_EQ(bits[97], 0);

    EXPECT_EQ(MonitorLabelNumber("M0A"), 10);
    EXPECT_EQ(MonitorLabelNumber("M0F"), 15);
    EXPECT_EQ(MonitorLabelNumber("Q07"), 7);
    EXPECT_EQ(MonitorLabelNumber("L12"), 12);
    EXPECT_EQ(MonitorLabelNumber("x"), -1);
}

TEST_F(Monitored, MonitorOnStartsTheRelayAndThePollsAfterASecond)
{
    monitor.OnDeviceMonitor();
    EXPECT_TRUE(monitor.Monitoring());
    EXPECT_TRUE(monitor.DeviceRun());
    EXPECT_TRUE(session.flags.m_bMonitoring);
    EXPECT_FALSE(menusEnabled);
    EXPECT_EQ(relay.receivedCommands(), (Commands{"SR", "MR", "RU"}));
    EXPECT_TRUE(relay.state().running);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"kill 6", "set 15 1000"}));
    EXPECT_EQ(events, (std::vector<std::string>{"io panel", "running"}));

    host.calls.clear();
    monitor.OnTimer(MonitorTimer::Start);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"kill 15", "set 6 400", "set 100 800", "set 101 4000"}));

    // Off: "ST", the values back to rest, the polls stopped, the menus back.
    f.Add(5, "Q01");
    f.RunOf("Q01").m_nValue = 1;
    host.calls.clear();
    monitor.OnDeviceMonitor();
    EXPECT_FALSE(monitor.Monitoring());
    EXPECT_FALSE(relay.state().running);
    EXPECT_EQ(f.Value("Q01"), 0);
    EXPECT_EQ(f.sim.Run().m_bMonitoring, 0);
    EXPECT_TRUE(menusEnabled);
    EXPECT_TRUE(host.called("kill 100"));
    EXPECT_TRUE(host.called("kill 101"));
    EXPECT_FALSE(host.called("kill 6"));   // the online poll goes on
}

TEST_F(Monitored, LeavingMonitorModeSendsNoStop)
{
    f.Add(8, "M01");
    monitorRunning();
    f.RunOf("M01").m_nValue = 1;
    monitor.OnDeviceMonitorLeave();
    EXPECT_FALSE(monitor.Monitoring());
    EXPECT_TRUE(relay.state().running);
    EXPECT_TRUE(relay.receivedCommands().empty());
    EXPECT_EQ(f.Value("M01"), 0);
    EXPECT_EQ(f.sim.Run().m_bMonitoring, 0);
    EXPECT_TRUE(menusEnabled);
}

TEST_F(Monitored, ARefusedRunOrStopLeavesEverythingAsItWas)
{
    f.Add(5, "Q01");
    relay.injectFault("RU", RelayFault::refuse('2', 3));
    monitor.OnDeviceMonitor();
    EXPECT_FALSE(monitor.Monitoring());
    EXPECT_FALSE(monitor.DeviceRun());
    EXPECT_TRUE(menusEnabled);
    EXPECT_EQ(f.sim.Run().m_bMonitoring, 0);
    EXPECT_EQ(host.calls.back(), "set 6 400");   // the online poll runs again
    EXPECT_EQ(shownTexts(), (std::vector<int>{StrRefusalFirst + 1}));

    monitorRunning();
    relay.injectFault("ST", RelayFault::refuse('2', 3));
    EXPECT_FALSE(monitor.StopRelay());
    EXPECT_TRUE(monitor.Monitoring());
    EXPECT_TRUE(relay.state().running);
    EXPECT_EQ(f.sim.Run().m_bMonitoring, 1);
    EXPECT_FALSE(menusEnabled);
    EXPECT_EQ(shownTexts(), (std::vector<int>{StrRefusalFirst + 1}));
}

TEST_F(Monitored, ReadingTheProgramFirstKeepsTheDiagramWhenSaveAsIsCancelled)
{
    monitor.uploadAvailable = true;
    f.Add(5, "Q01");
    modified = true;
    saveAsResult = false;
    messages.answers = {platform::MessageAnswer::Ok, platform::MessageAnswer::Ok};   // read first; save first
    monitor.OnDeviceMonitor();
    EXPECT_FALSE(monitor.Monitoring());
    EXPECT_FALSE(session.flags.m_bUploading);
    EXPECT_EQ(f.diagram.m_blockList.Count(), 1u);
    EXPECT_TRUE(menusEnabled);
    EXPECT_EQ(relay.receivedCommands(), (Commands{"SR", "MR"}));
    EXPECT_EQ(events, (std::vector<std::string>{"save as"}));

    // Saved: the diagram is emptied, the upload and the run frame are timed.
    saveAsResult = true;
    events.clear();
    host.calls.clear();
    messages.answers = {platform::MessageAnswer::Ok, platform::MessageAnswer::Ok};
    monitor.OnDeviceMonitor();
    EXPECT_TRUE(monitor.Monitoring());
    EXPECT_TRUE(session.flags.m_bUploading);
    EXPECT_EQ(f.diagram.m_blockList.Count(), 0u);
    EXPECT_TRUE(host.called("set 11 200"));
    EXPECT_TRUE(host.called("set 13 400"));
    EXPECT_FALSE(relay.state().running);
    monitor.OnTimer(MonitorTimer::RunFrame);
    EXPECT_TRUE(relay.state().running);
}

TEST_F(Monitored, TheStatePollSetsEveryKindOfBlockFromItsRow)
{
    struct Case {
        int type;
        const char* label;
        char kind;          // the relay's item kind, '\0' none
        int item;
        int expected;
    };
    const std::vector<Case> cases = {
        {2, "I03", 'I', 3, 1},  {2, "I04", 'I', 4, 0},  {5, "Q08", 'Q', 8, 1},  {6, "X0C", 'X', 12, 1},
        {7, "Y01", 'Y', 1, 1},  {8, "M0F", 'M', 15, 1}, {9, "N05", 'N', 5, 1},  {10, "H02", 'H', 2, 1},
        {11, "P01", 'P', 1, 1}, {12, "S01", 'S', 1, 1}, {13, "L03", 'L', 3, 1}, {14, "B06", '\0', 0, 1},
        {15, "B07", '\0', 0, 0}, {24, "B05", '\0', 0, 1}, {28, "B09", '\0', 0, 0},
    };
    setRelay([&](relaytest::RelayState& s) {
        for (const Case& c : cases)
            if (c.kind && c.expected) s.states[c.kind][static_cast<std::size_t>(c.item - 1)] = '1';
        s.states['B'] = Bits100({5});
        s.pwmPattern = '3';
    });
    for (const Case& c : cases) {
        f.Add(c.type, c.label);
        f.RunOf(c.label).m_nValue = c.expected ? 0 : 1;
    }
    monitorRunning();

    EXPECT_TRUE(monitor.PollBitStates());
    for (const Case& c : cases) EXPECT_EQ(f.Value(c.label), c.expected) << c.label;
    EXPECT_EQ(dynamic_cast<CPWM&>(f.Block("P01")).m_nSetting, 2);
    EXPECT_EQ(relay.receivedCommands(),
              (Commands{"MR", "CR", "CR", "CR", "CR", "CR", "CR", "CR", "CR", "CR", "CR", "CR", "BR"}));
    // The I/O arrays the panels show.
    EXPECT_EQ(f.sim.m_io.I[3], 1);
    EXPECT_EQ(f.sim.m_io.Q[8], 1);
    EXPECT_EQ(f.sim.m_io.X[12], 1);
    EXPECT_EQ(f.sim.m_io.M[15], 1);
    EXPECT_EQ(f.sim.m_io.N[5], 1);
    EXPECT_EQ(f.sim.m_io.I[4], 0);
}

TEST_F(Monitored, TheOnlineStepDrawsWiresFromThePolledStates)
{
    f.Add(2, "I01");
    f.Add(24, "B01");
    f.Link("I01", "B01", 1);
    setRelay([](relaytest::RelayState& s) { s.states['I'][0] = '1'; });
    monitorRunning();
    EXPECT_TRUE(monitor.OnTimer(LinkTimer::Poll));
    EXPECT_EQ(f.Value("I01"), 1);
    EXPECT_EQ(f.WireValue(0), 1);
    // The clock is read first, then the states.
    EXPECT_EQ(relay.receivedCommands().front(), "BR");
}

TEST_F(Monitored, AWireLeavingASplitPairShowsTheStateOfTheWireIntoIt)
{
    f.Add(2, "I01");
    f.Add(24, "B01");
    f.Link("I01", "B01", 1);
    ASSERT_TRUE(editor::SplitWire(f.diagram, 0));
    setRelay([](relaytest::RelayState& s) { s.states['I'][0] = '1'; });
    monitorRunning();
    EXPECT_TRUE(monitor.OnTimer(LinkTimer::Poll));
    for (std::size_t w = 0; w < f.diagram.m_wireList.Count(); ++w) {
        SCOPED_TRACE(f.diagram.m_wireList.At(static_cast<std::ptrdiff_t>(w))->m_strTo);
        EXPECT_EQ(f.WireValue(w), 1);
    }
}

TEST_F(Monitored, ABadStateFieldIsReportedAndNothingIsStored)
{
    f.Add(5, "Q01");
    f.Add(2, "I01");
    setRelay([](relaytest::RelayState& s) {
        s.states['I'][0] = '1';
        s.states['Q'] = "12000000";   // a '2' is no state
    });
    monitorRunning();
    EXPECT_FALSE(monitor.PollBitStates());
    EXPECT_EQ(shownTexts(), (std::vector<int>{StrProtocolError}));
    EXPECT_EQ(f.Value("Q01"), 0);
    EXPECT_EQ(f.Value("I01"), 0);   // the poll stored nothing, not even the good rows
    EXPECT_TRUE(monitor.Rows()[RowI].empty());
    EXPECT_TRUE(monitor.Monitoring());
}

TEST_F(Monitored, TheRelayStoppingEndsMonitoring)
{
    monitorRunning();
    setRelay([](relaytest::RelayState& s) { s.running = false; });
    EXPECT_FALSE(monitor.PollBitStates());
    EXPECT_FALSE(monitor.Monitoring());
    EXPECT_EQ(relay.receivedCommands(), (Commands{"MR", "ST"}));
}

TEST_F(Monitored, SilenceDuringAPollSaysMonitoringGetsNoUsableReply)
{
    f.Add(5, "Q01");
    setRelay([](relaytest::RelayState& s) { s.states['Q'][0] = '1'; });
    monitorRunning();
    // "MR" goes unanswered three times; the relay still answers "IR" under its number.
    relay.injectFault("MR", RelayFault::silence(3));
    EXPECT_FALSE(monitor.PollBitStates());
    EXPECT_EQ(shownTexts(), (std::vector<int>{StrMonitorNoAnswer}));
    EXPECT_TRUE(monitor.Monitoring());
    EXPECT_EQ(f.Value("Q01"), 0);
    // The next tick polls as before.
    EXPECT_TRUE(monitor.PollBitStates());
    EXPECT_EQ(f.Value("Q01"), 1);
}

TEST_F(Monitored, WithAutomaticSearchAPollFindsTheRelayUnderItsNewNumber)
{
    monitorRunning();
    session.g_bAutoSearch = true;
    session.m_nSearchLowId = 2;
    session.m_nSearchHighId = 3;
    setRelay([](relaytest::RelayState& s) { s.station = 3; });
    EXPECT_FALSE(monitor.PollBitStates());
    EXPECT_EQ(doc.station, 3);
    EXPECT_TRUE(session.flags.m_bConnected);
    EXPECT_TRUE(monitor.Monitoring());
    EXPECT_EQ(host.calls.back(), "set 6 400");
    EXPECT_EQ(shownTexts(), (std::vector<int>{StrMonitorNoAnswer}));
    EXPECT_TRUE(monitor.PollBitStates());
}

TEST_F(Monitored, ALostLinkLeavesMonitoringWithoutStop)
{
    monitorRunning();
    relay.injectFault("", RelayFault::silence(-1));
    EXPECT_FALSE(monitor.PollBitStates());
    EXPECT_FALSE(monitor.Monitoring());
    EXPECT_FALSE(session.flags.m_bConnected);
    EXPECT_TRUE(host.called("leave monitor"));
    EXPECT_TRUE(host.called("close"));
    const Commands sent = relay.receivedCommands();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "ST"), 0);
    EXPECT_EQ(shownTexts(), (std::vector<int>{StrNoAnswer}));
}

// A poll runs by itself: a refusal of its reads is said once per monitoring session,
// the status shows while the relay refuses, and the polls go on. Every refusal of the
// states is said by its text: 'A' with the text of '9', a code of no table with its code;
// a refusal of the presets says that they cannot be read, with the code.
TEST_F(Monitored, ARefusedPollReadIsSaidOncePerMonitoringAndThePollsGoOn)
{
    f.Add(5, "Q01");
    f.Add<CTimer>(20, "B01", 0);   // its preset is read from the relay
    struct Case {
        const char* command;
        char code;
        int text;
        bool statePoll;
    };
    const Case cases[] = {
        {"CR", '2', StrRefusalFirst + 1, true},
        {"MR", 'A', StrRefusalIdNumber, true},
        {"DR", 'Z', StrPresetReadsFailFirst, false},
    };
    for (const Case& c : cases) {
        clearFaults();
        if (monitor.Monitoring()) monitor.OnDeviceMonitor();   // a new monitoring session
        monitorRunning();
        relay.injectFault(c.command, RelayFault::refuse(c.code, -1));
        const auto poll = [&] { return c.statePoll ? monitor.PollBitStates() : monitor.PollBlockValues(); };
        for (int n = 0; n < 3; ++n) {
            EXPECT_FALSE(poll()) << c.command;
            EXPECT_TRUE(monitor.Monitoring()) << c.command;
            EXPECT_TRUE(monitor.ReadsRefused()) << c.command;
        }
        EXPECT_EQ(shownTexts(), (std::vector<int>{c.text})) << c.command;
        EXPECT_TRUE(session.flags.m_bConnected);
        // The relay reports again: the status says so, and nothing more is shown.
        clearFaults();
        EXPECT_TRUE(poll()) << c.command;
        EXPECT_FALSE(monitor.ReadsRefused()) << c.command;
        EXPECT_EQ(shownTexts().size(), 1u) << c.command;
    }
}

TEST_F(Monitored, ARunOfRefusedStatePollsEndsMonitoringWithOneMessage)
{
    monitorRunning();
    relay.injectFault("CR", RelayFault::refuse('2', -1));
    for (int n = 1; n < MonitorFailedPolls; ++n) EXPECT_FALSE(monitor.PollBitStates());
    // A poll that reads the states breaks the run.
    clearFaults();
    EXPECT_TRUE(monitor.PollBitStates());
    relay.injectFault("CR", RelayFault::refuse('2', -1));
    for (int n = 1; n < MonitorFailedPolls; ++n) EXPECT_FALSE(monitor.PollBitStates());
    EXPECT_TRUE(monitor.Monitoring());
    EXPECT_EQ(shownTexts(), (std::vector<int>{StrRefusalFirst + 1}));

    messages.shown.clear();
    relay.clearRecording();
    EXPECT_FALSE(monitor.PollBitStates());
    EXPECT_FALSE(monitor.Monitoring());
    ASSERT_EQ(shownTexts(), (std::vector<int>{StrMonitorEndedRefused}));
    EXPECT_EQ(messages.shown.front().args, (std::vector<std::string>{std::to_string(MonitorFailedPolls), "2"}));
    // The relay is left running (a relay that refuses the reads may refuse "ST" too);
    // the menus are back, the link stands and its online poll goes on.
    const Commands sent = relay.receivedCommands();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "ST"), 0);
    EXPECT_TRUE(menusEnabled);
    EXPECT_EQ(events.back(), "edit");
    EXPECT_TRUE(session.flags.m_bConnected);
    EXPECT_FALSE(host.called("kill 6"));
    EXPECT_FALSE(monitor.ReadsRefused());
}

TEST_F(Monitored, AnUnsetRelayClockIsUnknownAndTheOnlineStepRaisesNoBox)
{
    setRelay([](relaytest::RelayState& s) { s.clock = relaytest::RelayClock{'0', 0, 0, 0, 0, 0, 0, 0}; });
    monitor.OnTimer(LinkTimer::Poll);
    EXPECT_FALSE(monitor.HasRelayClock()) << "the clock switches do not go by it";
    EXPECT_EQ(session.m_clockState, RelayClockState::Unknown);
    // Nor does a relay that refuses the clock read raise one from the poll.
    relay.injectFault("BR", RelayFault::refuse('6', 3));
    monitor.OnTimer(LinkTimer::Poll);
    EXPECT_EQ(shownTexts(), std::vector<int>{});
    // Monitoring polls every tick; the clock read among them stays quiet.
    monitorRunning();
    for (int tick = 0; tick < 3; ++tick) monitor.OnTimer(LinkTimer::Poll);
    EXPECT_TRUE(monitor.Monitoring());
    EXPECT_EQ(shownTexts(), std::vector<int>{});
    // Once set, the clock is known again.
    setRelay([](relaytest::RelayState& s) { s.clock = relaytest::RelayClock{}; });
    monitor.OnTimer(LinkTimer::Poll);
    EXPECT_TRUE(monitor.HasRelayClock());
    EXPECT_EQ(session.m_clockState, RelayClockState::Known);
}

TEST_F(Monitored, TheValuePollReadsAnalogInputsTimersCountersAndComparators)
{
    auto& ai = f.Add<CAinput>(3, "A02");
    auto& t = f.Add<CTimer>(20, "B01", 0);
    t.m_nTimerNo1 = 2;
    t.m_nTimeBase1 = 1;
    auto& pair = f.Add<CTimer>(20, "B02", 6);
    pair.m_nTimerNo1 = 3;
    pair.m_nTimerNo2 = 4;
    pair.m_nTimeBase2 = 2;
    auto& c = f.Add<CCounter>(21, "B03", 0);
    c.m_nCounterNo = 1;
    auto& fc = f.Add<CCounter>(21, "B04", 7);
    fc.m_nCounterNo = 2;
    auto& g = f.Add<CComparator>(23, "B05", 3);
    f.Link("A02", "B05", 2);
    setRelay([](relaytest::RelayState& s) {
        s.analogValues = {0, 1234, 0, 0, 0, 0, 0, 999};
        s.timerValues[1] = 57;     // T02
        s.timerValues[2] = 5;      // T03
        s.timerValues[3] = 42;     // T04
        s.counterValues[0] = 314;  // C01: count alone (16-byte reply)
        s.counterValues[1] = 77;   // C02: gate time and count (20 bytes)
        s.counterGate[1] = 150;
    });
    monitorRunning();
    EXPECT_TRUE(monitor.PollAnalogValues());
    EXPECT_FLOAT_EQ(f.diagram.m_fAnalog[1], 12.34f);
    EXPECT_FLOAT_EQ(f.diagram.m_fAnalog[7], 9.99f);
    EXPECT_FLOAT_EQ(ai.m_fValue, 12.34f);
    EXPECT_FLOAT_EQ(f.RunOf(t).m_fCurrent1, 5.7f);
    EXPECT_FLOAT_EQ(f.RunOf(pair).m_fCurrent1, 0.05f);
    EXPECT_FLOAT_EQ(f.RunOf(pair).m_fCurrent2, 42.0f);
    EXPECT_EQ(f.RunOf(c).m_nCount, 314);
    EXPECT_EQ(f.RunOf(fc).m_nCount, 77);
    EXPECT_FLOAT_EQ(f.RunOf(fc).m_fCurFixedTime, 1.5f);
    EXPECT_FLOAT_EQ(f.RunOf(g).m_fCurrent1, 12.34f);   // from its linked analog input
}

TEST_F(Monitored, AValueReadWithoutAGoodReplyIsSkippedAfterOneTry)
{
    f.diagram.m_fAnalog[0] = 3.0f;
    auto& t = f.Add<CTimer>(20, "B01", 0);
    t.m_nTimerNo1 = 2;
    t.m_nTimeBase1 = 2;
    setRelay([](relaytest::RelayState& s) {
        s.timerValues[1] = 8;
        s.analogValues[0] = 500;
    });
    monitorRunning();
    relay.injectFault("BR", RelayFault::badChecksum(1));
    EXPECT_TRUE(monitor.PollAnalogValues());
    EXPECT_FLOAT_EQ(f.diagram.m_fAnalog[0], 3.0f);
    EXPECT_FLOAT_EQ(f.RunOf(t).m_fCurrent1, 8.0f);
    // (The second read's answer has another length than the first's, whose reply may still
    // come: it goes at once, no fence before it.)
    EXPECT_EQ(relay.receivedCommands(), (Commands{"BR", "BR"}));
    // A value read that fails is said, once.
    EXPECT_EQ(shownTexts(), (std::vector<int>{StrValueReadsFailFirst + 1}));
    EXPECT_TRUE(monitor.Failing().values);
    EXPECT_TRUE(monitor.PollAnalogValues());
    EXPECT_FALSE(monitor.Failing().values);
    EXPECT_EQ(shownTexts().size(), 1u);
}

TEST_F(Monitored, LeavingMonitorModeClearsCurrentValuesAndCounts)
{
    auto& t = f.Add<CTimer>(20, "B01", 0);
    auto& c = f.Add<CCounter>(21, "B02", 0);
    auto& g = f.Add<CComparator>(23, "B03", 0);
    auto& r = f.Add<CRTC>(22, "B04", 0);
    monitorRunning();
    for (CItemBase* b : std::initializer_list<CItemBase*>{&t, &c, &g, &r}) {
        BlockRunState& run = f.RunOf(*b);
        run.m_fCurrent1 = 1.5f;
        run.m_fCurrent2 = 2.5f;
        run.m_nCount = 7;
    }
    monitor.OnDeviceMonitorLeave();
    EXPECT_EQ((std::array{f.RunOf(t).m_fCurrent1, f.RunOf(t).m_fCurrent2, f.RunOf(g).m_fCurrent1, f.RunOf(g).m_fCurrent2}),
              (std::array{0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(f.RunOf(c).m_nCount, 0);
    // A block of another class keeps them.
    EXPECT_EQ(f.RunOf(t).m_nCount, 7);
    EXPECT_EQ(f.RunOf(r).m_fCurrent1, 1.5f);
}

TEST_F(Monitored, TheParameterPollReadsPresetsFromTheRelayOrTheirLinks)
{
    auto& t = f.Add<CTimer>(20, "B01", 0);
    t.m_nTimeBase1 = 1;
    auto& c = f.Add<CCounter>(21, "B02", 0);
    auto& r = f.Add<CRTC>(22, "B03", 0);
    auto& g = f.Add<CComparator>(23, "B04", 0);
    auto& linked = f.Add<CComparator>(23, "B05", 0);
    auto& src = f.Add<CCounter>(21, "B06", 0);
    f.RunOf(src).m_nCount = 250;
    f.Link("B06", "B05", 4);
    setRelay([](relaytest::RelayState& s) {
        // Block records as the relay keeps them ("DW" data from the label on).
        s.blocks["B01"] = std::string("B011T1") + "xx" + "xxx" + "xxx" + "1" + "01234";
        s.blocks["B02"] = std::string("B021C1") + std::string(11, 'x') + "000042";
        s.blocks["B03"] = std::string("B031R1") + std::string(5, 'x') + "010508301745";
        s.blocks["B04"] = std::string("B041G1") + std::string(11, 'x') + "0500";
        s.blocks["B06"] = std::string("B061C1") + std::string(11, 'x') + "000001";
    });
    monitorRunning();
    EXPECT_TRUE(monitor.PollBlockValues());
    EXPECT_FLOAT_EQ(t.m_fPreset1, 123.4f);   // time base 0.1 s
    EXPECT_EQ(c.m_nPreset, 42);
    EXPECT_EQ((std::vector<int>{r.m_nDayFrom, r.m_nDayTo, r.m_nOnHour, r.m_nOnMinute, r.m_nOffHour, r.m_nOffMinute}),
              (std::vector<int>{1, 5, 8, 30, 17, 45}));
    EXPECT_FLOAT_EQ(g.m_fReference, 5.0f);
    EXPECT_FLOAT_EQ(linked.m_fReference, 2.5f);
    // B05 takes its reference from its link: no record is read for it.
    const Commands sent = relay.receivedCommands();
    EXPECT_EQ(sent, (Commands{"DR", "DR", "DR", "DR", "DR"}));
}

TEST_F(Monitored, ABadBlockRecordIsReportedAndNotStored)
{
    auto& t = f.Add<CTimer>(20, "B01", 0);
    t.m_fPreset1 = 7.0f;
    auto& c = f.Add<CCounter>(21, "B02", 3);
    c.m_nPreset = 9;
    setRelay([](relaytest::RelayState& s) {
        s.blocks["B01"] = std::string("B011T1") + "xx" + "xxx" + "xxx" + "1" + "012a4";
        // The relay's counter runs in another mode than the diagram's.
        s.blocks["B02"] = std::string("B021C1") + std::string(11, 'x') + "000042";
    });
    monitorRunning();
    EXPECT_FALSE(monitor.PollBlockValues());
    EXPECT_FLOAT_EQ(t.m_fPreset1, 7.0f);
    EXPECT_EQ(shownTexts(), (std::vector<int>{StrPresetReadsFailFirst + 2}));
    EXPECT_EQ(messages.shown.back().args, (std::vector<std::string>{"preset of B01"}));
    // The presets say one failure a monitoring session: the next one says its own.
    monitor.OnDeviceMonitor();
    f.diagram.m_blockList.Remove(0);
    monitorRunning();
    EXPECT_FALSE(monitor.PollBlockValues());
    EXPECT_EQ(c.m_nPreset, 9);
    EXPECT_EQ(shownTexts(), (std::vector<int>{StrPresetReadsFailFirst + 2}));
}

TEST_F(Monitored, ForcingABitReachesTheRelay)
{
    monitorRunning();
    EXPECT_TRUE(monitor.ForceBit("M0A", 1));
    EXPECT_EQ(relay.state().states.at('M')[9], '1');
    EXPECT_EQ(host.calls, (std::vector<std::string>{"kill 6", "set 6 400"}));
}

TEST_F(Monitored, TheRelayClockReachesAClockSwitchWhileConnected)
{
    // A weekly window from Monday 08:00 to Friday 09:00 (the weekly and date windows
    // read the relay's clock while connected); the PC says Sunday noon.
    auto& r = f.Add<CRTC>(22, "B01", 1);
    r.m_nDayFrom = 1;
    r.m_nDayTo = 5;
    r.m_nOnHour = 8;
    r.m_nOffHour = 9;
    f.Add(14, "B02");
    f.Link("B02", "B01", 1);
    f.clock.now = ClockReading{26, 12, 13, 0, 12, 0};
    setRelay([](relaytest::RelayState& s) {
        s.clock.weekday = 2;
        s.clock.hour = 8;
        s.clock.minute = 30;
    });
    EXPECT_FALSE(monitor.HasRelayClock());
    monitor.OnTimer(LinkTimer::Poll);   // not monitoring: the clock read alone
    EXPECT_EQ(relay.receivedCommands(), (Commands{"BR"}));
    ASSERT_TRUE(monitor.HasRelayClock());
    EXPECT_EQ(monitor.RelayClock().weekday, 2);
    EXPECT_EQ(monitor.RelayClock().hour, 8);

    f.modes.connected = true;
    f.sim.m_pRelayClock = &monitor.RelayClock();
    f.Start();
    f.Scan();
    EXPECT_EQ(f.Value("B01"), 1);
    f.modes.connected = false;   // offline: the PC's Sunday
    f.Scan();
    EXPECT_EQ(f.Value("B01"), 0);
}

namespace {

// A monitored relay whose replies are garbled at random (fixed seed): data characters
// replaced under a fitting checksum, or no reply at all.
struct GarbledRelay : MonitorHost, TransferPreambleHost {
    relaytest::RelayDevice device;
    std::mt19937 random{2026};
    relaytest::ScriptedSerialLine line{[this](const relaylink::Bytes& frame) { return answer(frame); }};
    relaytest::ScriptedSerialLine::Responder relay = relaytest::ScriptedSerialLine::relay(device);
    platform::RecordingMessageSink messages;
    StoredLinkSettings doc;
    LinkSession session{line, messages};
    MonitorLinkHost host{session};
    test::SimFixture f;
    CModelInfo model;
    DiagramMonitor monitor{session, doc, f.diagram, f.sim, *this, *this};
    bool garble = false;
    // Changes the relay's reply to a frame before it is delivered.
    std::function<void(const relaylink::Bytes& frame, relaylink::Bytes& reply)> alter;

    std::vector<relaytest::ScriptedSerialLine::Delivery> answer(const relaylink::Bytes& frame)
    {
        auto out = relay(frame);
        if (alter)
            for (auto& d : out) alter(frame, d.bytes);
        if (!garble) return out;
        const unsigned pick = random() % 10;
        if (pick == 9) return {};
        if (pick < 4) {
            static constexpr char Junk[] = "0123456789ABCDEFx -/:9";
            for (auto& d : out) {
                if (d.bytes.size() < 11 || d.bytes[1] != relaylink::AcceptedMark) continue;
                for (std::size_t i = 7; i + 3 < d.bytes.size(); ++i)
                    if (random() % 3 == 0) d.bytes[i] = static_cast<std::uint8_t>(Junk[random() % (sizeof Junk - 1)]);
                relaylink::finishFrame(d.bytes);
            }
        }
        return out;
    }

    const CModelInfo* Model() const override { return &model; }
    void EnableMonitorMenus(bool) override {}
    void ShowRunState(bool) override {}
    void OpenIoPanel() override {}
    void DestroySimPanels() override {}
    void MonitorStateChanged() override {}
    void Repaint() override {}
    bool CheckAllLinked() override { return true; }
    bool PanelShown() const override { return false; }
    bool Simulating() const override { return false; }
    void StopSimulation() override {}
    void MonitorOn() override {}
    bool DiagramModified() const override { return false; }
    bool SaveAs() override { return false; }
    void ClearDiagram() override {}
    void SetDocumentModel(int, int) override {}
    bool PromptPassword(PasswordPromptMode) override { return false; }
};

} // namespace

TEST(MonitorGarbled, RepliesOutOfRangeNeverReachTheBlocks)
{
    GarbledRelay g;
    relaytest::makeDiagramRelay(g.device.state, 1);
    g.device.state.running = true;
    g.device.state.counterGate[1] = 120;
    g.session.Bind(g.doc, g.host);
    g.host.monitor = &g.monitor;
    g.model.m_nLinks = 8;
    g.model.m_nShift = 1;
    g.model.m_nPwm = 1;
    test::SimFixture& f = g.f;
    for (int type : {2, 5, 6, 7, 8, 9, 10, 12, 13}) f.Add(type, std::string(1, "??I??QXYMNHPSL"[type]) + "01");
    auto& pwm = f.Add<CPWM>(11, "P01");
    auto& ai = f.Add<CAinput>(3, "A01");
    auto& t = f.Add<CTimer>(20, "B01", 6);
    t.m_nTimerNo1 = 1;
    t.m_nTimerNo2 = 2;
    auto& c = f.Add<CCounter>(21, "B02", 7);
    c.m_nCounterNo = 2;
    auto& r = f.Add<CRTC>(22, "B03", 0);
    auto& d = f.Add<CRTC>(22, "B04", 2);
    f.Add<CComparator>(23, "B05", 0);
    g.device.state.blocks["B01"] = std::string("B011T7") + std::string(7, 'x') + "1" + "00123" + "2" + "00045";
    g.device.state.blocks["B02"] = std::string("B021C8") + std::string(8, 'x') + "00150" + "000900" + "000100";
    g.device.state.blocks["B03"] = std::string("B031R1") + std::string(5, 'x') + "010508301745";
    g.device.state.blocks["B04"] = std::string("B041R3") + std::string(5, 'x') + "262703150401";
    g.device.state.blocks["B05"] = std::string("B051G1") + std::string(11, 'x') + "0500";

    // First as the relay sends them: the records of every mode are read whole.
    g.session.flags.m_bConnected = true;
    g.session.g_nIdNumber = 1;
    g.monitor.OnDeviceMonitor();
    ASSERT_TRUE(g.monitor.PollBlockValues());
    EXPECT_FLOAT_EQ(t.m_fPreset1, 1.23f);
    EXPECT_FLOAT_EQ(t.m_fPreset2, 0.45f);
    EXPECT_FLOAT_EQ(c.m_fFixedTime, 1.5f);
    EXPECT_EQ(c.m_nUpper, 900);
    EXPECT_EQ(c.m_nLower, 100);
    EXPECT_EQ((std::vector<std::string>{d.m_strOnYear, d.m_strOffYear}), (std::vector<std::string>{"26", "27"}));
    EXPECT_EQ((std::vector<int>{d.m_nOnMonth, d.m_nOnDay, d.m_nOffMonth, d.m_nOffDay}), (std::vector<int>{3, 15, 4, 1}));
    EXPECT_TRUE(g.messages.shown.empty());

    g.garble = true;
    const auto in = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    int rounds = 0;
    // What the polls say of their failures: one message a monitoring session.
    const auto pollTexts = [&](std::size_t from) {
        return std::count_if(g.messages.shown.begin() + static_cast<std::ptrdiff_t>(from), g.messages.shown.end(),
                             [](const platform::Message& m) {
                                 return m.textId == StrProtocolError || m.textId == StrMonitorNoAnswer
                                     || m.textId == StrRequestUnanswered || m.textId == StrRefusedOther
                                     || (m.textId >= StrRefusalFirst && m.textId <= StrRefusalIdNumber);
                             });
    };
    std::size_t sessionStart = 0;
    for (int i = 0; i < 400; ++i) {
        if (!g.monitor.Monitoring()) {
            sessionStart = g.messages.shown.size();
            g.session.flags.m_bConnected = true;
            g.session.g_nIdNumber = g.doc.station;
            g.device.state.station = g.doc.station;
            g.device.state.running = true;
            g.monitor.OnDeviceMonitor();
            continue;
        }
        ++rounds;
        g.monitor.OnTimer(LinkTimer::Poll);
        g.monitor.OnTimer(MonitorTimer::Values);
        g.monitor.OnTimer(MonitorTimer::Parameters);
        if (g.monitor.Monitoring()) {
            ASSERT_LE(pollTexts(sessionStart), 1);
        }
        for (const CItemBase& block : f.diagram.m_blockList) {
            if (block.m_nType != 3 && block.m_nType < 20) {
                ASSERT_TRUE(in(f.sim.Run().Of(block).m_nValue, 0, 1)) << block.m_strLabel;
            }
        }
        ASSERT_TRUE(in(pwm.m_nSetting, -1, 7));
        ASSERT_TRUE(ai.m_fValue >= 0.0f && ai.m_fValue <= 99.99f);
        ASSERT_TRUE(f.RunOf(t).m_fCurrent1 >= 0.0f && f.RunOf(t).m_fCurrent1 <= 99.99f && f.RunOf(t).m_fCurrent2 >= 0.0f);
        ASSERT_TRUE(in(f.RunOf(c).m_nCount, 0, 999999) && in(c.m_nUpper, 0, 999999) && in(c.m_nLower, 0, 999999));
        ASSERT_TRUE(in(r.m_nDayFrom, 0, 6) && in(r.m_nDayTo, 0, 6) && in(r.m_nOnHour, 0, 23) && in(r.m_nOffMinute, 0, 59));
        ASSERT_TRUE(in(d.m_nOnMonth, 1, 12) && in(d.m_nOffDay, 1, 31) && in(std::stoi(d.m_strOnYear), 0, 99));
        for (int n = 1; n <= 15; ++n)
            for (int kind = 0; kind < 6; ++kind)
                if (const int* e = f.sim.m_io.Entry(kind, n)) {
                    ASSERT_TRUE(in(*e, 0, 1));
                }
    }
    EXPECT_GT(rounds, 100);
    // Garbled fields were caught as such.
    const auto errors = std::count_if(g.messages.shown.begin(), g.messages.shown.end(),
                                      [](const platform::Message& m) { return m.textId == StrProtocolError; });
    EXPECT_GT(errors, 0);
}

namespace {

// Monitoring on a line with a virtual clock, so that polls the relay leaves unanswered
// cost no real time: the relay of GarbledRelay without its garbling.
struct ScriptedMonitoring {
    GarbledRelay g;
    ScriptedMonitoring()
    {
        relaytest::makeDiagramRelay(g.device.state, 1);
        g.session.Bind(g.doc, g.host);
        g.host.monitor = &g.monitor;
        g.session.flags.m_bConnected = true;
        g.session.g_nIdNumber = 1;
        g.f.Add(5, "Q01");
        g.f.Add<CTimer>(20, "B01", 0);   // its preset is read from the relay
        startMonitoring();
    }
    void startMonitoring()
    {
        g.monitor.OnDeviceMonitor();
        EXPECT_TRUE(g.monitor.Monitoring());
        g.monitor.OnTimer(MonitorTimer::Start);
        g.messages.shown.clear();
        g.device.clearRecording();
        g.host.calls.clear();
    }
    std::vector<int> shownTexts() const
    {
        std::vector<int> out;
        for (const auto& m : g.messages.shown) out.push_back(m.textId);
        return out;
    }
    std::ptrdiff_t sent(const std::string& command) const
    {
        const Commands c = g.device.receivedCommands();
        return std::count(c.begin(), c.end(), command);
    }
    // The relay reports well again.
    void heal()
    {
        g.device.clearFaults();
        g.device.state.states['Q'] = "00000000";
    }
};

struct PollFailures : ::testing::Test, ScriptedMonitoring {};

struct FailureKind {
    const char* name;
    std::function<void(relaytest::RelayDevice&)> fault;
    PollFailure failure;
    int text;
};

// The ways a relay can fail the state reads of a poll: each with the message said the
// first time. A late reply comes after every try of its request has given up, however
// long the line waits for a relay that has shown it answers late: the relay sends it as it
// hears another frame. (The relay answers in order: a reply late by a fixed time would
// hold up the replies behind it as long, and the line, once it has learnt that time,
// would wait for it.)
const FailureKind StateReadFailures[] = {
    {"no reply", [](relaytest::RelayDevice& d) { d.injectFault("CR", RelayFault::silence(-1)); },
     PollFailure::NoAnswer, StrMonitorNoAnswer},
    {"late", [](relaytest::RelayDevice& d) { d.injectFault("CR", RelayFault::givenUp(-1)); },
     PollFailure::NoAnswer, StrMonitorNoAnswer},
    {"short", [](relaytest::RelayDevice& d) { d.injectFault("CR", RelayFault::shortReply(-1)); },
     PollFailure::NoAnswer, StrMonitorNoAnswer},
    {"bad checksum", [](relaytest::RelayDevice& d) { d.injectFault("CR", RelayFault::badChecksum(-1)); },
     PollFailure::NoAnswer, StrMonitorNoAnswer},
    {"state out of range", [](relaytest::RelayDevice& d) { d.state.states['Q'] = "12000000"; },
     PollFailure::BadField, StrProtocolError},
    {"refused", [](relaytest::RelayDevice& d) { d.injectFault("CR", RelayFault::refuse('2', -1)); },
     PollFailure::Refused, StrRefusalFirst + 1},
};

} // namespace

// A poll runs by itself: however its reads fail, the first failure of a monitoring
// session is said, the status shows it while it lasts, and the polls go on, each one a
// whole interval after the last, and each read of a failing poll tried once.
TEST(MonitorPollFailures, EveryKindOfFailedStatePollIsSaidOnceAndThePollsGoOn)
{
    for (const FailureKind& k : StateReadFailures) {
        SCOPED_TRACE(k.name);
        ScriptedMonitoring t;
        k.fault(t.g.device);
        for (int tick = 1; tick <= 3; ++tick) {
            t.g.host.calls.clear();
            EXPECT_TRUE(t.g.monitor.OnTimer(LinkTimer::Poll));
            EXPECT_TRUE(t.g.monitor.Monitoring());
            EXPECT_EQ(t.g.monitor.ReadsFailing(), k.failure);
            EXPECT_EQ(t.g.host.calls.front(), "kill 6");
            EXPECT_EQ(t.g.host.calls.back(), "set 6 400");
            EXPECT_EQ(t.sent("MR"), tick) << "every tick polls";
        }
        EXPECT_EQ(t.shownTexts(), (std::vector<int>{k.text}));
        EXPECT_TRUE(t.g.session.flags.m_bConnected);
        // While the polls fail, a read that gets no good reply is tried once a poll.
        if (k.failure != PollFailure::BadField) {
            EXPECT_EQ(t.sent("CR"), 3 + 1 + 1);
        }
        // The relay reports again: the status says so and nothing more is shown.
        t.heal();
        EXPECT_TRUE(t.g.monitor.OnTimer(LinkTimer::Poll));
        EXPECT_EQ(t.g.monitor.ReadsFailing(), std::nullopt);
        EXPECT_EQ(t.shownTexts().size(), 1u);
        // A new monitoring session says its first failure again.
        t.g.monitor.OnDeviceMonitor();
        ASSERT_FALSE(t.g.monitor.Monitoring());
        t.startMonitoring();
        k.fault(t.g.device);
        EXPECT_FALSE(t.g.monitor.PollBitStates());
        EXPECT_EQ(t.shownTexts(), (std::vector<int>{k.text}));
    }
}

// Each kind of read says its first failure of a session once, in its own words: the
// states as before; the current values and the presets that they cannot be read, and
// that the states go on being shown. The status says which reads fail while they do.
TEST_F(PollFailures, EachKindOfReadSaysItsFirstFailureOnceAndTheStatesGoOn)
{
    g.device.injectFault("DR", RelayFault::silence(-1));
    for (int n = 0; n < 3; ++n) EXPECT_FALSE(g.monitor.PollBlockValues());
    EXPECT_EQ(shownTexts(), (std::vector<int>{StrPresetReadsFailFirst + 1}));
    EXPECT_TRUE(g.monitor.Failing().presets);
    EXPECT_FALSE(g.monitor.Failing().values);
    // The third analog input's field holds a letter.
    g.alter = [](const relaylink::Bytes& frame, relaylink::Bytes& reply) {
        if (frame[5] != 'B' || frame[7] != 'G' || reply.size() < 42) return;
        reply[7 + 8] = 'x';
        relaylink::finishFrame(reply);
    };
    for (int n = 0; n < 3; ++n) EXPECT_FALSE(g.monitor.PollAnalogValues());
    EXPECT_TRUE(g.monitor.Failing().values);
    ASSERT_EQ(shownTexts(), (std::vector<int>{StrPresetReadsFailFirst + 1, StrValueReadsFailFirst + 2}));
    EXPECT_EQ(g.messages.shown.back().args, (std::vector<std::string>{"analog input 3"}));
    // The states read well all along.
    EXPECT_TRUE(g.monitor.PollBitStates());
    EXPECT_FALSE(g.monitor.Failing().states);
    g.device.state.states['Q'] = "12000000";
    for (int n = 0; n < 3; ++n) EXPECT_FALSE(g.monitor.PollBitStates());
    EXPECT_EQ(g.monitor.Failing().states, PollFailure::BadField);
    EXPECT_EQ(shownTexts(), (std::vector<int>{StrPresetReadsFailFirst + 1, StrValueReadsFailFirst + 2, StrProtocolError}));
    EXPECT_TRUE(g.monitor.Monitoring());

    // A new session says each again.
    g.device.clearFaults();
    g.alter = nullptr;
    g.monitor.OnDeviceMonitor();
    startMonitoring();
    g.device.injectFault("BR", RelayFault::refuse('3', -1));
    EXPECT_TRUE(g.monitor.PollAnalogValues());
    EXPECT_TRUE(g.monitor.PollAnalogValues());
    ASSERT_EQ(shownTexts(), (std::vector<int>{StrValueReadsFailFirst}));
    EXPECT_EQ(g.messages.shown.front().args, (std::vector<std::string>{"3"}));
    EXPECT_EQ(g.monitor.ReadsFailing(), PollFailure::Refused);
}

// Failed state polls make one run; a poll that reads the states breaks it. At its end
// monitoring is left without "ST", with one message, and the link stays up. Presets
// that the relay refuses (a program password set, say) never end it: the states go on
// being shown however long.
TEST_F(PollFailures, ARunOfFailedStatePollsEndsMonitoringWithOneMessageOtherReadsNever)
{
    const auto failOnce = [&](int n) {
        heal();
        const FailureKind& k = StateReadFailures[static_cast<std::size_t>(n) % std::size(StateReadFailures)];
        k.fault(g.device);
        EXPECT_FALSE(g.monitor.PollBitStates()) << k.name;
    };
    for (int n = 1; n < MonitorFailedPolls; ++n) failOnce(n);
    heal();
    EXPECT_TRUE(g.monitor.PollBitStates());
    for (int n = 1; n < MonitorFailedPolls; ++n) failOnce(n);
    EXPECT_TRUE(g.monitor.Monitoring());
    EXPECT_EQ(shownTexts(), (std::vector<int>{StrMonitorNoAnswer}));

    g.messages.shown.clear();
    g.device.clearRecording();
    heal();
    g.device.injectFault("CR", RelayFault::silence(-1));
    EXPECT_FALSE(g.monitor.PollBitStates());
    EXPECT_FALSE(g.monitor.Monitoring());
    ASSERT_EQ(shownTexts(), (std::vector<int>{StrMonitorEndedFailing}));
    EXPECT_EQ(g.messages.shown.front().args, (std::vector<std::string>{std::to_string(MonitorFailedPolls)}));
    EXPECT_EQ(sent("ST"), 0);
    EXPECT_TRUE(g.session.flags.m_bConnected);
    EXPECT_EQ(g.monitor.ReadsFailing(), std::nullopt);

    // The relay refuses every block read (code 3): four times the run of polls later,
    // and the value reads refused too, monitoring goes on showing the states.
    heal();
    startMonitoring();
    g.device.state.states['Q'] = "10000000";
    g.device.injectFault("DR", RelayFault::refuse('3', -1));
    g.device.injectFault("BR", RelayFault::refuse('3', -1));
    for (int n = 0; n < 4 * MonitorFailedPolls; ++n) {
        EXPECT_FALSE(g.monitor.PollBlockValues());
        EXPECT_TRUE(g.monitor.PollAnalogValues());
        EXPECT_TRUE(g.monitor.PollBitStates());
    }
    EXPECT_TRUE(g.monitor.Monitoring());
    EXPECT_EQ(g.f.Value("Q01"), 1);
    EXPECT_EQ(shownTexts(), (std::vector<int>{StrPresetReadsFailFirst, StrValueReadsFailFirst}));
    const FailingReads failing = g.monitor.Failing();
    EXPECT_FALSE(failing.states);
    EXPECT_TRUE(failing.values);
    EXPECT_TRUE(failing.presets);
}

// With automatic search, the first failed poll searches for the relay; the polls that
// fail after it do not, so no search dialog comes up every poll.
TEST_F(PollFailures, OnlyTheFirstFailedPollOfARunSearchesForTheRelay)
{
    g.session.g_bAutoSearch = true;
    g.session.m_nSearchLowId = 0;
    g.session.m_nSearchHighId = 3;
    g.device.injectFault("CR", RelayFault::silence(-1));
    // The search asks station 0 (silent, three tries), then finds station 1 (its answer
    // names station 1: no late reply of station 0's can be it).
    EXPECT_FALSE(g.monitor.PollBitStates());
    EXPECT_EQ(sent("MR"), 1 + 3 + 1);
    for (int n = 0; n < 3; ++n) EXPECT_FALSE(g.monitor.PollBitStates());
    EXPECT_EQ(sent("MR"), 1 + 3 + 1 + 3);
    EXPECT_TRUE(g.monitor.Monitoring());
    EXPECT_TRUE(g.session.flags.m_bConnected);
    EXPECT_EQ(shownTexts(), (std::vector<int>{StrMonitorNoAnswer}));
}

// A link lost for good ends monitoring as the exchange ends it: its own message, no
// "ST", and nothing more from the poll.
TEST_F(PollFailures, ALinkLostDuringAPollEndsMonitoringWithTheLinksMessageOnly)
{
    g.device.injectFault("", RelayFault::silence(-1));
    EXPECT_FALSE(g.monitor.OnTimer(LinkTimer::Poll) && g.monitor.Monitoring());
    EXPECT_FALSE(g.monitor.Monitoring());
    EXPECT_FALSE(g.session.flags.m_bConnected);
    EXPECT_EQ(shownTexts(), (std::vector<int>{StrNoAnswer}));
    EXPECT_EQ(sent("ST"), 0);
    EXPECT_NE(g.host.calls.back(), "set 6 400") << "no online poll without a link";
}

namespace {

// Monitoring with its polls on a runner, by a virtual clock, as the program runs them
// from its event loop: the link view's timers fire as the clock passes them, the runner
// wakes the poll under way, and the test acts as the user at any moment in between.
struct PollsOnARunner : ScriptedMonitoring {
    std::shared_ptr<relaytest::VirtualLineRunner> runnerOwned = std::make_shared<relaytest::VirtualLineRunner>(g.line);
    relaytest::VirtualLineRunner& runner = *runnerOwned;
    std::map<int, std::pair<relaylink::Millis, relaylink::Millis>> armed;   // id: when next, period
    std::size_t seen = 0;
    relaylink::Millis longestHold{0};   // the longest the window waited in a timer's tick
    static constexpr relaylink::Millis TimerGrain{5};

    PollsOnARunner()
    {
        g.session.SetRunner(runnerOwned);
        g.device.state.states['Q'] = "10000000";
        for (const auto& [id, ms] : {std::pair{LinkTimer::Poll, LinkTimer::PollMs}, {MonitorTimer::Values, MonitorTimer::ValuesMs},
                                     {MonitorTimer::Parameters, MonitorTimer::ParametersMs}})
            armed[id] = {g.line.now() + relaylink::Millis{ms}, relaylink::Millis{ms}};
    }
    // The timers as the view's host was told to set and kill them.
    void syncTimers()
    {
        for (; seen < g.host.calls.size(); ++seen) {
            std::istringstream call(g.host.calls[seen]);
            std::string what;
            int id = 0, ms = 0;
            call >> what >> id >> ms;
            if (what == "set") armed[id] = {g.line.now() + relaylink::Millis{ms}, relaylink::Millis{ms}};
            else if (what == "kill") armed.erase(id);
        }
    }
    // Lets `time` pass.
    void run(relaylink::Millis time)
    {
        const relaylink::Millis end = g.line.now() + time;
        for (;;) {
            syncTimers();
            relaylink::Millis next = end;
            for (const auto& [id, t] : armed) next = std::min(next, t.first);
            // In short steps: a timer that the code on the runner sets meanwhile (a tick
            // held under a dialog sets the online poll's again) comes at its time.
            runner.runUntil(std::min(next, g.line.now() + TimerGrain));
            syncTimers();
            if (g.line.now() >= end) return;
            for (auto& [id, t] : armed) {
                if (t.first > g.line.now()) continue;
                t.first += t.second;
                const relaylink::Millis before = g.line.now();
                g.monitor.OnTimer(id);
                longestHold = std::max(longestHold, g.line.now() - before);
                break;
            }
        }
    }
};

struct RelayBehaviour {
    const char* name;
    std::function<void(relaytest::RelayDevice&)> fault;
    bool statesShown;          // the blocks show the relay's states
    std::vector<int> said;     // what the first minute says
    // The longest the relay may still owe a reply when it hears the Stop: it answers in
    // order, so the Stop's answer comes behind that one.
    relaylink::Millis owes{0};
};

} // namespace

// Whatever the relay does, a timer's tick never waits on it: the window is free at every
// moment, and Relay > Monitor, chosen while a poll's read waits on the relay, ends
// monitoring at once: its Stop goes out at once and waits only for its answer, which a
// relay still owing a late reply sends right behind that one. A state reply that comes
// late is never taken as a later read's:
// the state polls fail until the relay has shown how late it answers, then wait for it;
// value reads left unanswered and preset reads refused are said once each, and the
// states go on being shown.
TEST(MonitorPollsOnARunner, NeverHoldTheWindowAndMonitorOffTakesEffectAtOnce)
{
    using relaytest::RelayDevice;
    using namespace std::chrono_literals;
    const RelayBehaviour behaviours[] = {
        {"answering", [](RelayDevice&) {}, true, {}},
        // Replies later than a read's three tries of 600 ms: the first reads fail (said
        // once); once the relay has shown how late it answers, the reads wait that long and
        // the states are shown again; no later read ever takes a late reply.
        {"state replies 1.9 to 2.2 s late",
         [](RelayDevice& d) {
             // Each reply a tenth of a second later than the one before, round again.
             for (int round = 0; round < 200; ++round)
                 for (int tenths : {19, 20, 21, 22}) d.injectFault("CR", RelayFault::late(relaylink::Millis{100 * tenths}, 1));
         },
         true, {StrMonitorNoAnswer}, relaylink::Millis{2200}},
        {"value reads unanswered", [](RelayDevice& d) { d.injectFault("BR", RelayFault::silence(-1)); }, true,
         {StrValueReadsFailFirst + 1}},
        {"presets refused", [](RelayDevice& d) { d.injectFault("DR", RelayFault::refuse('3', -1)); }, true,
         {StrPresetReadsFailFirst}},
    };
    for (const RelayBehaviour& b : behaviours) {
        SCOPED_TRACE(b.name);
        PollsOnARunner t;
        b.fault(t.g.device);
        t.run(60s);
        EXPECT_EQ(t.longestHold, 0ms) << "a tick waited on the relay";
        EXPECT_EQ(t.shownTexts(), b.said);
        EXPECT_EQ(t.g.f.Value("Q01"), b.statesShown ? 1 : 0) << "a state was taken from a late reply";
        EXPECT_EQ(t.g.monitor.Monitoring(), b.statesShown);
        if (!t.g.monitor.Monitoring()) continue;

        // Monitor off, chosen while a read waits on the relay.
        for (int n = 0; n < 100 && !t.g.monitor.TickUnderWay(); ++n) t.run(10ms);
        ASSERT_TRUE(t.g.monitor.TickUnderWay());
        const relaylink::Millis chosen = t.g.line.now();
        const std::size_t framesBefore = t.g.line.written.size();
        t.g.monitor.OnDeviceMonitor();
        EXPECT_FALSE(t.g.monitor.Monitoring());
        // The Stop goes out as soon as the read it ends has no reply on its way (the relay
        // takes one frame at a time), and Monitor off waits for nothing but the relay's
        // answer to it, which comes behind a late reply the relay still owes.
        const auto stop = std::find_if(t.g.line.written.begin() + static_cast<std::ptrdiff_t>(framesBefore),
                                       t.g.line.written.end(),
                                       [](const relaylink::Bytes& f) { return f[5] == 'S' && f[6] == 'T'; });
        ASSERT_NE(stop, t.g.line.written.end()) << "no Stop";
        EXPECT_LE(t.g.line.writeTimes.at(static_cast<std::size_t>(stop - t.g.line.written.begin())) - chosen,
                  b.owes + relaylink::ReplyTimeMargin)
            << "the Stop waited for the read it ends";
        EXPECT_LT(t.g.line.now() - chosen, b.owes + 100ms) << "Monitor off waited on the relay";
        EXPECT_EQ(t.sent("ST"), 1);
        EXPECT_FALSE(t.g.monitor.TickUnderWay());
        // The online poll goes on.
        t.run(2s);
        EXPECT_TRUE(t.g.session.flags.m_bConnected);
        EXPECT_EQ(t.longestHold, 0ms);
    }
}

// While a modal dialog or message of someone else's is up, a tick whose read ends waits
// where it is: nothing is said, no read goes out and no tick starts; once the window is
// free it goes on and says what it has to. A command of the user's that used the line
// meanwhile drops it: what it read no longer counts.
TEST(MonitorPollsOnARunner, WaitSilentlyWhileADialogIsUp)
{
    using namespace std::chrono_literals;
    for (const bool commandMeanwhile : {false, true}) {
        SCOPED_TRACE(commandMeanwhile ? "a command used the line" : "the dialog closed");
        PollsOnARunner t;
        t.g.device.injectFault("CR", RelayFault::silence(-1));
        for (int n = 0; n < 100 && !t.g.monitor.TickUnderWay(); ++n) t.run(10ms);
        ASSERT_TRUE(t.g.monitor.TickUnderWay());
        t.g.host.dialogUp = true;
        const std::size_t framesAtOpen = t.g.device.receivedCommands().size();
        t.run(10s);
        EXPECT_TRUE(t.shownTexts().empty()) << "a poll spoke over the dialog";
        EXPECT_LE(t.g.device.receivedCommands().size() - framesAtOpen, 3u) << "polls ran while the dialog was up";
        EXPECT_EQ(t.longestHold, 0ms);
        if (commandMeanwhile) t.g.session.Exchange(BuildClockReadFrame(t.g.session.g_nIdNumber));
        t.g.host.dialogUp = false;
        t.run(2s);
        EXPECT_TRUE(t.g.monitor.Monitoring());
        EXPECT_EQ(t.shownTexts(), commandMeanwhile ? std::vector<int>{} : std::vector<int>{StrMonitorNoAnswer});
        // The polls go on, once the silent read's late replies can no longer come.
        t.heal();
        const std::size_t framesAtClose = t.g.device.receivedCommands().size();
        t.run(relaylink::LateReplyLimit + relaylink::ReplyInFlight);
        EXPECT_GT(t.g.device.receivedCommands().size(), framesAtClose + 3);
        EXPECT_EQ(t.g.f.Value("Q01"), 0);
    }
}

// The online poll alone (the link stands, no monitoring), its tick under way while a
// dialog comes up for 3 s (the clock read's reply comes late: the tick waits on it).
static void HoldAnOnlineTickUnderADialog(PollsOnARunner& t)
{
    using namespace std::chrono_literals;
    t.g.monitor.OnDeviceMonitorLeave();
    t.g.host.calls.push_back("set 6 400");
    t.g.device.injectFault("BR", RelayFault::late(300ms, 1));
    for (int n = 0; n < 100 && !t.g.monitor.TickUnderWay(); ++n) t.run(10ms);
    ASSERT_TRUE(t.g.monitor.TickUnderWay());
    t.g.host.dialogUp = true;
    t.run(3s);
    t.g.host.dialogUp = false;
}

// The held tick goes on once the dialog has closed, and the next poll comes.
TEST(MonitorPollsOnARunner, TheOnlinePollGoesOnAfterADialog)
{
    using namespace std::chrono_literals;
    PollsOnARunner t;
    HoldAnOnlineTickUnderADialog(t);
    if (HasFatalFailure()) return;
    const std::size_t framesAtClose = t.g.device.receivedCommands().size();
    t.run(3s);
    EXPECT_GT(t.g.device.receivedCommands().size(), framesAtClose) << "the online poll stopped";
}

// The same, over several seconds after the dialog closed: the online poll keeps its pace
// of a clock read every 400 ms (and a little for the read itself), it does not stall.
TEST(MonitorPollsOnARunner, TheOnlinePollKeepsItsPaceAfterADialog)
{
    using namespace std::chrono_literals;
    PollsOnARunner t;
    HoldAnOnlineTickUnderADialog(t);
    if (HasFatalFailure()) return;
    t.run(1s);
    const auto clockReads = [&] {
        const std::vector<std::string> c = t.g.device.receivedCommands();
        return std::count(c.begin(), c.end(), "BR");
    };
    const auto before = clockReads();
    t.run(6s);
    // 15 ticks of 400 ms in 6 s; each read takes a few ms of virtual time.
    EXPECT_GE(clockReads() - before, 13) << "the online poll stalled after the dialog";
    EXPECT_TRUE(t.g.session.flags.m_bConnected);
    EXPECT_TRUE(t.shownTexts().empty());
}

namespace {

// A diagram whose polls make every kind of read: the states with links, shift registers
// and a PWM setting, the analog inputs, a timer's two current values and a counter's,
// and the presets of a timer, a counter, a clock switch and a comparator.
void ReadEverything(ScriptedMonitoring& t)
{
    t.g.model.m_nLinks = 8;
    t.g.model.m_nShift = 1;
    t.g.model.m_nPwm = 1;
    auto& pair = t.g.f.Add<CTimer>(20, "B02", 6);
    pair.m_nTimerNo1 = 3;
    pair.m_nTimerNo2 = 4;
    t.g.f.Add<CCounter>(21, "B03", 0).m_nCounterNo = 1;
    t.g.f.Add<CRTC>(22, "B04", 0);
    t.g.f.Add<CComparator>(23, "B05", 0);
    relaytest::RelayState& s = t.g.device.state;
    s.blocks["B01"] = std::string("B011T1") + "xx" + "xxx" + "xxx" + "1" + "01234";
    s.blocks["B03"] = std::string("B031C1") + std::string(11, 'x') + "000042";
    s.blocks["B04"] = std::string("B041R1") + std::string(5, 'x') + "010508301745";
    s.blocks["B05"] = std::string("B051G1") + std::string(11, 'x') + "0500";
}

struct TickOfEveryRead {
    const char* name;
    int timer;
};
const TickOfEveryRead PollTicks[] = {
    {"online poll: the clock and the states", LinkTimer::Poll},
    {"current values", MonitorTimer::Values},
    {"presets", MonitorTimer::Parameters},
};

} // namespace

// The device goes away (the line closes) as any frame of any poll's tick comes, on the
// runner or blocking, with and without automatic search: the program never goes on as if
// nothing happened, nor runs the tick again from its start; it says once that the relay
// does not answer, monitoring and the link end, and nothing more is written or said.
TEST(MonitorPollsOnARunner, TheDeviceGoingAwayAtAnyExchangeOfAnyPollEndsMonitoringWithOneMessage)
{
    using namespace std::chrono_literals;
    for (const TickOfEveryRead& tick : PollTicks) {
        for (const bool onRunner : {true, false}) {
            for (const bool autoSearch : {false, true}) {
                const auto setUp = [&](PollsOnARunner& t) {
                    ReadEverything(t);
                    if (!onRunner) t.g.session.SetRunner(nullptr);
                    t.g.session.g_bAutoSearch = autoSearch;
                    t.g.session.m_nSearchLowId = 0;
                    t.g.session.m_nSearchHighId = 3;
                };
                // The frames of the tick with the relay there.
                std::size_t frames = 0;
                {
                    PollsOnARunner t;
                    setUp(t);
                    const std::size_t before = t.g.line.written.size();
                    t.g.monitor.OnTimer(tick.timer);
                    ASSERT_TRUE(t.runner.runUntilIdle());
                    frames = t.g.line.written.size() - before;
                    ASSERT_TRUE(t.shownTexts().empty()) << tick.name;
                }
                ASSERT_GE(frames, 3u) << tick.name;
                for (std::size_t k = 0; k < frames; ++k) {
                    SCOPED_TRACE(std::string(tick.name) + (onRunner ? ", on the runner" : ", blocking")
                                 + (autoSearch ? ", automatic search" : "") + ": gone at frame " + std::to_string(k));
                    PollsOnARunner t;
                    setUp(t);
                    const std::size_t gone = t.g.line.written.size() + k;
                    t.g.line.hangUpAtFrame = gone;
                    t.g.monitor.OnTimer(tick.timer);
                    t.run(20s);
                    EXPECT_FALSE(t.g.monitor.Monitoring());
                    EXPECT_FALSE(t.g.session.flags.m_bConnected);
                    EXPECT_FALSE(t.g.monitor.TickUnderWay());
                    EXPECT_EQ(t.shownTexts(), (std::vector<int>{StrNoAnswer}));
                    EXPECT_EQ(t.g.line.written.size(), gone + 1) << "written after the device went";
                    EXPECT_EQ(t.sent("ST"), 0);
                }
            }
        }
    }
}

// While an earlier read's reply may still come, a read of the same command is not made
// that tick: the clock is passed over, and the tick's state poll is made whole, once;
// reads of other commands go on as ever.
TEST(MonitorPollsOnARunner, ASilentValueReadHoldsUpNeitherTheClockNorTheStatePoll)
{
    PollsOnARunner t;
    ReadEverything(t);
    t.g.device.injectFault("BRT03", RelayFault::silence(1));
    t.g.monitor.OnTimer(MonitorTimer::Values);
    ASSERT_TRUE(t.runner.runUntilIdle());
    ASSERT_EQ(t.g.device.receivedCommands(), (Commands{"BR", "BR"})) << "the analog inputs, then the timer's value";
    EXPECT_EQ(t.shownTexts(), (std::vector<int>{StrValueReadsFailFirst + 1}));

    t.g.device.clearRecording();
    t.g.monitor.OnTimer(LinkTimer::Poll);
    ASSERT_TRUE(t.runner.runUntilIdle());
    // The clock read is not held by the timer's (their answers differ in length: it goes
    // at once, no fence before it), and the state poll follows, whole, once.
    const Commands sent = t.g.device.receivedCommands();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0], "BR");
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "XR"), 0);
    EXPECT_EQ(t.sent("MR"), 1);
    EXPECT_EQ(t.sent("CR"), 11);
    EXPECT_EQ(t.g.f.Value("Q01"), 1) << "the states shown";
    EXPECT_FALSE(t.g.monitor.Failing().states);

    t.g.device.clearRecording();
    t.g.monitor.OnTimer(MonitorTimer::Parameters);
    ASSERT_TRUE(t.runner.runUntilIdle());
    EXPECT_EQ(t.g.device.receivedCommands(), Commands(5, "DR"));
    EXPECT_TRUE(t.g.monitor.Monitoring());
    EXPECT_EQ(t.shownTexts().size(), 1u);

    // Once its time is over, the clock is read again.
    t.run(std::chrono::seconds(4));
    EXPECT_GT(t.sent("BR"), 0);
    EXPECT_TRUE(t.g.monitor.Monitoring());
}

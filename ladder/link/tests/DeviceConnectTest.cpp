// Connecting with the station search, and ending the link.
#include "DeviceTestFixture.h"
#include "ladder/link/DeviceTexts.h"

using namespace selvan;
using namespace selvan::linktest;
using relaytest::RelayFault;
using platform::MessageAnswer;

namespace {

struct Connect : DeviceTest {
    // How many "MR" frames were written to the line, to any station.
    int modelReads() const
    {
        int n = 0;
        for (const auto& f : line.written) n += f.size() > 6 && f[5] == 'M' && f[6] == 'R';
        return n;
    }
};

} // namespace

TEST_F(Connect, AdoptsModelVersionAndClockOfTheRelay)
{
    relay.state.modelCode = "34";
    relay.state.version = "27";
    relay.state.clock = {'1', 3, 14, 25, 38, 24, 2, 29};
    panel.PanelMenuState = PanelStates::ParamFirst;
    ops.CmLink();

    EXPECT_TRUE(t.Mode.Linked);
    EXPECT_EQ(commands(), (std::vector<std::string>{"MR", "BR"}));
    EXPECT_EQ(t.ModelCode(), 52);
    EXPECT_EQ(ui.adoptedModel, 52);
    EXPECT_EQ(ui.panes[DevicePane::Version], "Ver: 2.7");
    EXPECT_EQ(ui.panes[DevicePane::Station], "ID: 01");
    EXPECT_EQ(ui.panes[DevicePane::Link], "[1045]");
    EXPECT_EQ(ui.panes[DevicePane::Mode], "[1001]");
    EXPECT_EQ(run.Clock.Weekday, 3);
    EXPECT_EQ(run.Clock.Hour, 14);
    EXPECT_EQ(run.Clock.MinuteTens * 10 + run.Clock.MinuteUnits, 25);
    EXPECT_EQ(run.Clock.Seconds, 38.0f);
    EXPECT_EQ(run.Clock.Year, 24);
    EXPECT_EQ(run.Clock.Month, 2);
    EXPECT_EQ(run.Clock.Day, 29);
    EXPECT_EQ(panel.PanelMenuState, PanelStates::Home);   // back on the home screen
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Connect, ProgramLessSelvanGetsANewProgram)
{
    relay.state.modelCode = "14";
    t.Mode.ProgramOpen = false;
    ops.Connect();
    EXPECT_TRUE(t.Mode.Linked);
    EXPECT_EQ(commands(), (std::vector<std::string>{"MR", "BR"}));
    EXPECT_EQ(t.ModelCode(), 20);
    EXPECT_EQ(ui.newPrograms, 1);
    EXPECT_FALSE(t.Mode.QuietNew);
}

TEST_F(Connect, SearchFindsTheRelayAtAnotherStationAndWrapsPast99)
{
    t.StationId = {'5', '7'};
    relay.state.station = 3;
    ops.Connect();

    ASSERT_TRUE(t.Mode.Linked);
    EXPECT_EQ(t.StationId, (std::array<char, 2>{'0', '3'}));
    EXPECT_EQ(ui.panes[DevicePane::Station], "ID: 03");
    // Three sends at 57, then 57..99, 00..03, and 03 once more: its answer came while
    // the stations before could still answer late.
    EXPECT_EQ(modelReads(), 3 + 47 + 1);
    EXPECT_EQ(ui.searchTexts.front(), "[1041]57");
    EXPECT_EQ(ui.searchTexts.back(), "[1041]3");
    EXPECT_GE(ui.searchSteps, 100);                   // the gauge is filled on success
}

// A relay whose every reply comes a second late (after the 800 ms of its send): its reply
// to one station's frame comes while the search tries the next station, and is never
// taken for that one's; the relay that answers only late is not linked.
TEST_F(Connect, ALateReplyIsNeverTakenForTheNextStationsInTheSearch)
{
    using namespace std::chrono_literals;
    t.StationId = {'0', '0'};
    relay.state.station = 3;
    relay.injectFault("MR", RelayFault::late(1000ms, -1));
    ops.Connect();
    EXPECT_FALSE(t.Mode.Linked);
    EXPECT_EQ(t.StationId, (std::array<char, 2>{'0', '0'}));
    EXPECT_EQ(shownTexts(), std::vector<int>{DeviceText::NoRelayFound});
}

TEST_F(Connect, NoRelayAnywhereKeepsTheStationAndClosesThePort)
{
    t.StationId = {'5', '7'};
    relay.injectFault("", RelayFault::silence(-1));
    ops.Connect();

    EXPECT_FALSE(t.Mode.Linked);
    EXPECT_FALSE(ui.portOpen);
    EXPECT_EQ(t.StationId, (std::array<char, 2>{'5', '7'}));
    EXPECT_EQ(modelReads(), 3 + 100 + 2);
    EXPECT_EQ(shownTexts(), std::vector<int>{DeviceText::NoRelayFound});
    EXPECT_EQ(ui.panes[DevicePane::Link], "[1044]");
}

TEST_F(Connect, CancelEndsTheSearchAfterTheCurrentTry)
{
    t.StationId = {'5', '7'};
    relay.state.station = 90;
    ui.cancelSearchAfterPumps = 9;                    // during the pumps of the second try
    ops.Connect();

    EXPECT_FALSE(t.Mode.Linked);
    EXPECT_EQ(modelReads(), 3 + 1 + 2);               // one search try, two more at 58
    EXPECT_EQ(t.StationId, (std::array<char, 2>{'5', '7'}));
}

TEST_F(Connect, RefusalDuringTheSearchEndsItAndRestoresTheStation)
{
    t.StationId = {'0', '0'};
    relay.state.station = 2;
    relay.injectFault("MR", RelayFault::refuse('3', -1));
    ops.Connect();
    EXPECT_FALSE(t.Mode.Linked);
    EXPECT_EQ(t.StationId, (std::array<char, 2>{'0', '0'}));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, 3004);
}

TEST_F(Connect, SilentClockReadKeepsTheModelButEndsTheLink)
{
    relay.state.modelCode = "10";
    relay.injectFault("BR", RelayFault::silence(-1));
    ops.Connect();
    EXPECT_FALSE(t.Mode.Linked);
    EXPECT_FALSE(ui.portOpen);
    EXPECT_EQ(t.ModelCode(), 16);
    EXPECT_EQ(shownTexts(), std::vector<int>{DeviceText::NoReply});
}

TEST_F(Connect, RunningRelayIsMonitoredAtOnce)
{
    relay.state.running = true;
    messages.answers = {MessageAnswer::No};            // no program read first
    ops.Connect();
    EXPECT_TRUE(t.Mode.Linked);
    EXPECT_TRUE(t.Mode.MonitorMode);
    EXPECT_TRUE(t.Mode.RunState);
    EXPECT_EQ(ui.panes[DevicePane::Mode], "[1018]");
    EXPECT_EQ(commands(), (std::vector<std::string>{"MR", "BR", "SR", "MR", "RU"}));
}

TEST_F(Connect, PortFailuresAreReportedWithThePortNumber)
{
    t.setting(Setting::PortNumber) = 3;
    ui.openResult = PortOpenResult::OpenFailed;
    ui.openDetail = "COM3 (/dev/ttyS2) is used by another program.";
    ops.Connect();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, DeviceText::PortNotOpened);
    EXPECT_EQ(messages.shown[0].args, std::vector<std::string>{"3"});
    EXPECT_EQ(messages.shown[0].appendedText, ui.openDetail);
    ui.openResult = PortOpenResult::ConfigureFailed;
    ops.Connect();
    EXPECT_EQ(messages.shown.back().textId, DeviceText::PortNotSetUp);
    EXPECT_FALSE(t.Mode.Linked);
    EXPECT_TRUE(relay.receivedFrames().empty());
}

TEST_F(Connect, LinkCommandRefusedWhileSimulatingAndDisconnectResetsTheRelayState)
{
    t.Mode.SimulationMode = true;
    ops.CmLink();
    EXPECT_EQ(shownTexts(), std::vector<int>{DeviceText::SimulationRunning});
    EXPECT_TRUE(ui.portsOpened.empty());

    t.Mode.SimulationMode = false;
    ops.CmLink();
    ASSERT_TRUE(t.Mode.Linked);
    t.Mode.MonitorMode = t.Mode.RunState = true;
    t.Mode.DeviceRunning = true;
    ui.portDialog = 106;
    ops.CmLink();
    EXPECT_FALSE(t.Mode.Linked);
    EXPECT_FALSE(t.Mode.MonitorMode);
    EXPECT_FALSE(t.Mode.RunState);
    EXPECT_FALSE(t.Mode.DeviceRunning);
    EXPECT_FALSE(ui.portOpen);
    EXPECT_EQ(ui.panes[DevicePane::Version], "Ver: x.x");
}

TEST_F(Connect, ModelCodesOfNoKnownModelAreNotAdopted)
{
    // "1a" counts as 58 and "A4" as 164: no models Selvan knows, nor 12 or "1#".
    for (const char* code : {"1a", "A4", "f4", "0C", "1#"}) {
        SCOPED_TRACE(code);
        relay.state.modelCode = code;
        t.setting(Setting::ModelCode) = 4;
        ops.Connect();
        EXPECT_FALSE(t.Mode.Linked);
        EXPECT_EQ(t.ModelCode(), 4);
        EXPECT_EQ(messages.shown.back().textId, DeviceText::DamagedReply);
    }
    relay.state.modelCode = "1A";
    ops.Connect();
    EXPECT_TRUE(t.Mode.Linked);
    EXPECT_EQ(t.ModelCode(), 26);
}

// Connecting with the station search, and ending the link.
#include "DeviceTestFixture.h"
#include "ladder/link/DeviceTexts.h"

#include <gmock/gmock.h>

#include <filesystem>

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
    // Three sends at 57, then 57..99, 00..03 (the answer names station 03: no late reply
    // of another station's can be it).
    EXPECT_EQ(modelReads(), 3 + 47);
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

namespace {

// How a search ends before it has tried every station number, and what the message
// says was tried. The search tries a number after five pumps of queued input, and
// pumps once more after a silent try: the pumps of try k (from 0) are 6k+1..6k+5 before
// its frame and 6k+6 after it. An answer names its station, so no late reply of the
// numbers before can be taken for it: it is not asked for again.
struct EarlyEnd {
    const char* name;
    std::array<char, 2> start;
    int relayStation;
    std::function<void(relaytest::RelayDevice&)> relayFault;
    int cancelAtPump;     // -1: no Cancel
    int hangUpAtPump;     // -1: the line stays
    int textId;
    const char* says;     // part of the composed message
    const char* appended; // the line after the numbered text
    int modelReads;
};

void PrintTo(const EarlyEnd& e, std::ostream* out) { *out << e.name; }

struct SearchEnds : Connect, ::testing::WithParamInterface<EarlyEnd> {
    SearchEnds()
    {
        strings.loadFile(std::filesystem::path(LRT_SOURCE_DIR_DEFAULT) / "resources/selvan/strings-en.txt");
    }
    std::string shownText(std::size_t i) const
    {
        return platform::composeMessageText(strings.text(messages.shown.at(i).textId), messages.shown.at(i));
    }
};

const auto noFault = [](relaytest::RelayDevice&) {};

} // namespace

TEST_P(SearchEnds, TheMessageSaysWhichStationNumbersWereTried)
{
    const EarlyEnd& e = GetParam();
    t.StationId = e.start;
    t.setting(Setting::PortNumber) = 3;
    relay.state.station = e.relayStation;
    e.relayFault(relay);
    ui.cancelSearchAfterPumps = e.cancelAtPump;
    ui.onPump = [this, &e] {
        if (ui.pumps == e.hangUpAtPump) line.hungUp = true;
    };
    ops.Connect();

    EXPECT_FALSE(t.Mode.Linked);
    EXPECT_FALSE(ui.portOpen);
    EXPECT_EQ(t.StationId, e.start);
    EXPECT_EQ(modelReads(), e.modelReads);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, e.textId);
    EXPECT_THAT(shownText(0), ::testing::HasSubstr(e.says));
    EXPECT_EQ(messages.shown[0].appendedText, e.appended);
}

INSTANTIATE_TEST_SUITE_P(
    Connect, SearchEnds,
    ::testing::Values(
        EarlyEnd{"CancelBeforeTheFirstTry", {'5', '7'}, 90, noFault, 1, -1, DeviceText::SearchCancelled,
                 "No relay answered at station number 57; the other", "", 3 + 2},
        EarlyEnd{"CancelAfterTheFirstTry", {'5', '7'}, 90, noFault, 6, -1, DeviceText::SearchCancelled,
                 "at station number 57;", "", 3 + 1 + 2},
        EarlyEnd{"CancelBeforeTheSecondTry", {'5', '7'}, 90, noFault, 7, -1, DeviceText::SearchCancelled,
                 "at station numbers 57 to 58;", "", 3 + 1 + 2},
        EarlyEnd{"CancelPast99", {'9', '8'}, 90, noFault, 19, -1, DeviceText::SearchCancelled,
                 "at station numbers 98 to 99 and 00 to 01;", "", 3 + 3 + 2},
        EarlyEnd{"CancelAt00", {'9', '8'}, 90, noFault, 13, -1, DeviceText::SearchCancelled,
                 "at station numbers 98 to 99 and 00;", "", 3 + 2 + 2},
        // Cancel at the last number still tries it: every number was tried.
        EarlyEnd{"CancelBeforeTheLastTry", {'5', '7'}, 190, noFault, 6 * 99 + 1, -1, DeviceText::NoRelayFound,
                 "(00 to 99)", "", 3 + 99 + 2},
        EarlyEnd{"CancelAfterTheLastTry", {'5', '7'}, 190, noFault, 6 * 99 + 6, -1, DeviceText::NoRelayFound,
                 "(00 to 99)", "", 3 + 100 + 2},
        EarlyEnd{"LineLostBeforeATry", {'9', '8'}, 90, noFault, -1, 13, DeviceText::SearchLineLost,
                 "COM3 went away during the search for the relay (its cable or USB adapter was disconnected). "
                 "No relay answered at station numbers 98 to 99;",
                 "", 3 + 2},
        EarlyEnd{"LineLostAfterTheFirstTry", {'9', '8'}, 90, noFault, -1, 6, DeviceText::SearchLineLost,
                 "at station number 98;", "", 3 + 1},
        EarlyEnd{"Refusal", {'9', '8'}, 0,
                 [](relaytest::RelayDevice& d) { d.injectFault("MR", RelayFault::refuse('3', -1)); }, -1, -1, 3004,
                 "protected by a password",
                 "The search for the relay tried station numbers 98 to 99 and 00; "
                 "the relay answered at station number 00.",
                 3 + 3},
        EarlyEnd{"DamagedRepliesAfterTheSearch", {'9', '8'}, 0,
                 [](relaytest::RelayDevice& d) { d.injectFault("MR", RelayFault::badChecksum(-1)); }, -1, -1,
                 DeviceText::UnusableReply, "A reply came from station number 00, but it could not be used",
                 "The search for the relay tried station numbers 98 to 99 and 00.", 3 + 3 + 2},
        // Damaged replies at the first number: no search at all.
        EarlyEnd{"DamagedRepliesAtTheFirstNumber", {'5', '7'}, 57,
                 [](relaytest::RelayDevice& d) { d.injectFault("MR", RelayFault::badChecksum(-1)); }, -1, -1,
                 DeviceText::UnusableReply, "A reply came from station number 57,", "", 3 + 2}),
    [](const ::testing::TestParamInfo<EarlyEnd>& p) { return std::string(p.param.name); });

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

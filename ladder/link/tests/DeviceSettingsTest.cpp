// Station number and settings, clock, menu language and clearing.
#include "DeviceTestFixture.h"
#include "ladder/link/DeviceDialogModels.h"
#include "ladder/link/DeviceReplies.h"
#include "ladder/link/DeviceTexts.h"
#include "relaylink/SelvanExchange.h"
#include "tests/support/VirtualLineRunner.h"

#include <algorithm>
#include <chrono>

using namespace selvan;
using namespace selvan::linktest;
using relaytest::RelayFault;

namespace {
using Settings = DeviceTest;
}

TEST_F(Settings, OfflineOkStoresStationAndOptionsAndCancelOnlyMarksModified)
{
    ui.idDialog = 2;
    ops.CmDeviceId();
    EXPECT_EQ(t.StationId, (std::array<char, 2>{'0', '1'}));
    EXPECT_TRUE(t.Mode.Modified);

    ui.idDialog = 1;
    ui.idResult = {7, {1, 0, 1, 0, 1, 3}};
    panel.PanelMenuState = PanelStates::Set;
    ops.CmDeviceId();
    EXPECT_EQ(t.StationId, (std::array<char, 2>{'0', '7'}));
    EXPECT_EQ(ui.panes[DevicePane::Station], "ID: 07");
    EXPECT_EQ(t.DeviceOptions, (std::array<std::int32_t, 6>{1, 0, 1, 0, 1, 3}));
    EXPECT_TRUE(panel.SettingsScreenStale);
    EXPECT_FALSE(t.Mode.Busy);
    EXPECT_TRUE(relay.receivedFrames().empty());
}

TEST_F(Settings, OnlineRenumbersTheRelayThenSendsTheSettingsToTheNewNumber)
{
    link();
    t.StationId = {'0', '5'};
    relay.state.station = 5;
    relay.state.language = '3';
    relay.state.settings = "11100";
    ui.idDialog = 1;
    ui.idResult = {12, {2, 0, 1, 0, 0, 3}};
    ops.CmDeviceId();
    EXPECT_EQ(commands(), (std::vector<std::string>{"IW", "SR", "SW", "XW"}));
    EXPECT_EQ(lastParameters("IW"), "12");
    EXPECT_EQ(relay.receivedFrames()[0][3], '5');                    // to the old number
    EXPECT_EQ(relay.receivedFrames()[1][2], '1');                    // then to 12
    EXPECT_EQ(relay.receivedFrames()[1][3], '2');
    EXPECT_EQ(lastParameters("SW"), "310201");                       // language, edit mode, [1] [0] [3] [2]
    EXPECT_EQ(lastParameters("XW"), "30");                           // [5] [4]
    EXPECT_EQ(t.StationId, (std::array<char, 2>{'1', '2'}));
    EXPECT_EQ(t.DeviceOptions, (std::array<std::int32_t, 6>{2, 0, 1, 0, 0, 3}));
    EXPECT_TRUE(t.Mode.Modified);
}

TEST_F(Settings, OnlineRenumberingSearchesForTheRelayAndASilentOneEndsTheLink)
{
    link();
    t.StationId = {'9', '8'};
    relay.state.station = 1;
    ui.idDialog = 1;
    ui.idResult = {20, {1, 1, 0, 0, 0, 0}};
    ops.CmDeviceId();
    EXPECT_EQ(relay.state.station, 20);
    EXPECT_EQ(t.StationId, (std::array<char, 2>{'2', '0'}));
    EXPECT_EQ(ui.progressBoxes.front().first, "[1036]");

    relay.injectFault("", RelayFault::silence(-1));
    ops.CmDeviceId();
    EXPECT_FALSE(t.Mode.Linked);
    EXPECT_FALSE(ui.portOpen);
    EXPECT_EQ(t.StationId, (std::array<char, 2>{'2', '0'}));
    EXPECT_EQ(shownTexts().back(), DeviceText::NoReply);
    EXPECT_FALSE(t.Mode.Busy);
}

TEST_F(Settings, SearchButtonFindsTheStationAndReadsTheOptions)
{
    link();
    t.StationId = {'4', '0'};
    relay.state.station = 42;
    relay.state.settings = "00301";   // edit mode, then [1] 0, [0] 3, [3] 0, [2] 1
    relay.state.expansion = "21";
    ui.idDialog = 103;
    ops.CmDeviceId();
    EXPECT_EQ(t.StationId, (std::array<char, 2>{'4', '2'}));
    EXPECT_EQ(t.DeviceOptions, (std::array<std::int32_t, 6>{3, 0, 1, 0, 1, 2}));
    EXPECT_EQ(ui.panes[DevicePane::Station], "ID: 42");
}

TEST(IdDialogModel, StationNumbersAndOptionsFollowTheModelAndState)
{
    EXPECT_EQ(ParseStationNumber("7"), 7);
    EXPECT_EQ(ParseStationNumber(""), 0);
    EXPECT_EQ(ParseStationNumber("99"), 99);
    EXPECT_EQ(ParseStationNumber("-1"), std::nullopt);
    EXPECT_EQ(ParseStationNumber("100"), std::nullopt);
    EXPECT_EQ(ParseStationNumber("a1"), std::nullopt);

    auto t = NewProgram();
    t->DeviceOptions = {3, 1, 0, 0, 1, 9};
    t->setting(Setting::ModelCode) = 4;
    IdDialogSetup s = MakeIdDialogSetup(*t);
    EXPECT_EQ(s.options[0], 1);          // only models 48 and 52 choose the role
    EXPECT_EQ(s.options[5], 0);          // out of 0..3
    EXPECT_FALSE(s.roleEnabled);
    EXPECT_TRUE(s.expansionEnabled);
    EXPECT_FALSE(s.searchEnabled);
    t->setting(Setting::ModelCode) = 52;
    t->Mode.RunState = true;
    t->Mode.Linked = true;
    s = MakeIdDialogSetup(*t);
    EXPECT_EQ(s.options[0], 3);
    EXPECT_TRUE(s.roleEnabled && s.searchEnabled);
    EXPECT_FALSE(s.changesEnabled);
    t->setting(Setting::ModelCode) = 83;
    EXPECT_FALSE(MakeIdDialogSetup(*t).expansionEnabled);

    EXPECT_TRUE(OptionTicked(1, 0));
    EXPECT_FALSE(OptionTicked(1, 1));
    EXPECT_FALSE(OptionTicked(2, 0));
    EXPECT_TRUE(OptionTicked(2, 1));
    EXPECT_EQ(ToggledOption(3, 0), 1);
    EXPECT_EQ(ToggledOption(0, 2), 2);
}

TEST(ClockEntry, DatesAndTimesAreCheckedAndTheWeekdayComputed)
{
    struct Case {
        ClockEntry entry;
        ClockField field;
        int days;
    };
    const Case cases[] = {
        {{24, 2, 29, 12, 0}, ClockField::None, 0},  {{23, 2, 29, 12, 0}, ClockField::Day, 28},
        {{24, 4, 31, 12, 0}, ClockField::Day, 30},  {{0, 2, 29, 12, 0}, ClockField::None, 0},
        {{24, 13, 1, 12, 0}, ClockField::Month, 0}, {{24, 0, 1, 12, 0}, ClockField::Month, 0},
        {{24, 1, 1, 24, 0}, ClockField::Hour, 0},   {{24, 1, 1, 23, 60}, ClockField::Minute, 0},
    };
    for (const Case& c : cases) {
        const ClockEntryCheck r = CheckClockEntry(c.entry);
        EXPECT_EQ(r.field, c.field) << c.entry.month << "/" << c.entry.day;
        if (c.field == ClockField::Day) {
            EXPECT_EQ(r.textId, DeviceText::BadDay);
            EXPECT_EQ(r.days, c.days);
        }
    }
    EXPECT_EQ(WeekdayOf(0, 2, 29), 2);
    EXPECT_EQ(WeekdayOf(0, 1, 1), 6);
    EXPECT_EQ(WeekdayOf(1, 1, 1), 1);
    EXPECT_EQ(WeekdayOf(24, 12, 24), 2);
    SimClock clock;
    clock.Seconds = 12.0f;
    StoreClockEntry(clock, {24, 12, 24, 18, 45});
    EXPECT_EQ(clock.Weekday, 2);
    EXPECT_EQ(clock.MinuteTens, 4);
    EXPECT_EQ(clock.MinuteUnits, 5);
    EXPECT_EQ(clock.Seconds, 12.0f);
}

TEST_F(Settings, ClockWriteSendsZeroSecondsAndTheClockReadFollowsTheModel)
{
    ops.WriteDeviceClock();
    EXPECT_EQ(shownTexts(), std::vector<int>{DeviceText::NotLinked});
    link();
    run.Clock = {33.0f, 5, 8, 4, 5, 31, 12, 25};
    ui.clockOk = true;
    ops.CmDeviceClock();
    EXPECT_EQ(lastParameters("BW"), "R0105084500251231");
    EXPECT_EQ(run.Clock.Seconds, 0.0f);
    EXPECT_FALSE(t.Mode.RequestPending || t.Mode.Busy);

    relay.state.clock = {'1', 1, 7, 5, 9, 26, 3, 2};
    ops.ReadDeviceClock();
    EXPECT_EQ(run.Clock.Hour, 7);
    EXPECT_EQ(run.Clock.Day, 2);

    relay.clearRecording();
    t.setting(Setting::ModelCode) = 12;
    ops.ReadDeviceClock();
    EXPECT_TRUE(commands().empty());
}

TEST_F(Settings, RefusedClockReadIsSilentAndASilentOneOffersToDropTheLink)
{
    link();
    const SimClock before = run.Clock;
    relay.injectFault("BR", RelayFault::refuse('6'));
    ops.ReadDeviceClock();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(run.Clock, before);

    relay.injectFault("BR", RelayFault::silence(3));
    messages.answers = {platform::MessageAnswer::Ok};
    ops.ReadDeviceClock();
    EXPECT_TRUE(t.Mode.Linked);
    // While the silent read's replies may still come, the next read goes behind a fence
    // (whose answer comes after them) and takes its own answer.
    relay.clearRecording();
    relay.state.clock.hour = 11;
    ops.ReadDeviceClock();
    EXPECT_EQ(commands(), (std::vector<std::string>{"XR", "BR"}));
    EXPECT_EQ(run.Clock.Hour, 11);
    line.advanceTo(line.now() + relaylink::LateReplyLimit + relaylink::ReplyInFlight);
    relay.injectFault("BR", RelayFault::silence(3));
    messages.answers = {platform::MessageAnswer::Cancel};
    ops.ReadDeviceClock();
    EXPECT_FALSE(t.Mode.Linked);
    EXPECT_EQ(shownTexts().back(), DeviceText::NoClockReply);
    EXPECT_EQ(ui.panes[DevicePane::Version], "Ver: x.x");
}

namespace {

// The idle tick's clock read on a runner by the virtual clock, as the program runs it from
// its event loop; the relay's clock replies 1.5 s late.
struct ClockOnARunner : Settings {
    std::shared_ptr<relaytest::VirtualLineRunner> runner = std::make_shared<relaytest::VirtualLineRunner>(line);
    ClockOnARunner()
    {
        ops.comm().SetRunner(runner);
        link();
        relay.injectFault("BRR01", RelayFault::late(std::chrono::milliseconds(1500), -1));
    }
    void request() { ops.EvEditorRequest(ClientRequest::crReadClock); }
    std::size_t clockReads() const
    {
        const std::vector<std::string> c = commands();
        return static_cast<std::size_t>(std::count(c.begin(), c.end(), "BR"));
    }
};

} // namespace

// The read never waits on the relay: it runs on the runner and its reply is taken when it
// comes. Another read is not started while one is under way; once it is over, the next
// goes behind a fence while the first's late replies may still come.
TEST_F(ClockOnARunner, TheReadNeverWaitsAndTheNextGoesBehindAFence)
{
    relay.state.clock = {'1', 3, 9, 15, 0, 25, 7, 4};
    const relaylink::Millis before = line.now();
    request();
    EXPECT_EQ(line.now(), before) << "the read waited on the relay";
    EXPECT_TRUE(ops.ClockReadUnderWay());
    EXPECT_FALSE(t.Mode.RequestPending || ops.Exchanging()) << "the read holds the window";
    request();
    EXPECT_EQ(clockReads(), 1u);
    EXPECT_TRUE(runner->runUntilIdle());
    EXPECT_FALSE(ops.ClockReadUnderWay());
    EXPECT_EQ(run.Clock.Hour, 9);
    EXPECT_EQ(run.Clock.MinuteTens * 10 + run.Clock.MinuteUnits, 15);
    EXPECT_EQ(run.Clock.Day, 4);
    EXPECT_TRUE(messages.shown.empty());

    // Its second send's reply may still come, and could not be told from the next read's:
    // the next read is not passed over, but puts the line in step with a fence exchange
    // first, whose answer comes after that reply, and takes its own answer.
    relay.state.clock.hour = 10;
    EXPECT_FALSE(ops.comm().WouldWait(relaylink::DeviceCommand::CmdValueRead, "R01", SendRule::ThreeSends));
    EXPECT_EQ(clockReads(), 2u);
    request();
    EXPECT_TRUE(runner->runUntilIdle());
    EXPECT_EQ(clockReads(), 3u);
    const std::vector<std::string> sent = commands();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "XR"), 1);
    EXPECT_LT(std::find(sent.begin(), sent.end(), "XR") - sent.begin(), std::find(sent.rbegin(), sent.rend(), "BR").base() - 1 - sent.begin())
        << "the fence after the last read";
    EXPECT_EQ(run.Clock.Hour, 10);
    EXPECT_TRUE(messages.shown.empty());
}

// A silent relay is said when the read ends (OK keeps the link, Cancel drops it), but
// never over a dialog or another operation: the read that finds it silent next says it.
TEST_F(ClockOnARunner, ASilentRelayIsSaidWhenTheWindowIsFree)
{
    relay.clearFaults();
    relay.injectFault("BR", RelayFault::silence(-1));
    request();
    EXPECT_TRUE(runner->runUntilIdle());
    EXPECT_EQ(shownTexts(), std::vector<int>{DeviceText::NoClockReply});
    EXPECT_TRUE(t.Mode.Linked);
    EXPECT_FALSE(t.Mode.RequestPending || t.Mode.Busy);

    // Ends while the clock dialog is up (cancelled): nothing is said, nothing changes.
    runner->runFor(relaylink::LateReplyLimit + relaylink::ReplyInFlight);
    messages.shown.clear();
    request();
    ASSERT_TRUE(ops.ClockReadUnderWay());
    ui.whileClockDialog = [&] { EXPECT_TRUE(runner->runUntilIdle()); };
    ops.CmDeviceClock();
    ui.whileClockDialog = nullptr;
    EXPECT_TRUE(messages.shown.empty()) << "said over the dialog";
    EXPECT_FALSE(ops.ClockReadUnderWay());

    runner->runFor(relaylink::LateReplyLimit + relaylink::ReplyInFlight);
    messages.answers = {platform::MessageAnswer::Cancel};
    request();
    EXPECT_TRUE(runner->runUntilIdle());
    EXPECT_EQ(shownTexts(), std::vector<int>{DeviceText::NoClockReply});
    EXPECT_FALSE(t.Mode.Linked);
    EXPECT_EQ(ui.panes[DevicePane::Version], "Ver: x.x");
}

// A command of the user's takes the line at once: the read under way is left (its frame
// stays open, its reply waited for while it may be on its way), its late reply is never
// taken, and nothing is said of it. So is a read
// whose link is dropped.
TEST_F(ClockOnARunner, ACommandLeavesTheReadUnderWay)
{
    relay.state.clock = {'1', 3, 9, 15, 0, 25, 7, 4};
    run.Clock = {0.0f, 2, 18, 3, 0, 12, 6, 24};
    request();
    runner->runFor(std::chrono::milliseconds(100));
    ASSERT_TRUE(ops.ClockReadUnderWay());
    ui.clockOk = true;   // the clock dialog's OK: the clock shown is sent
    const relaylink::Millis chosen = line.now();
    ops.CmDeviceClock();
    EXPECT_FALSE(ops.ClockReadUnderWay());
    // The write goes out once the read's reply is no longer on its way (its answer can be
    // told from the read's: no fence), and the read is not sent again. The relay answers
    // one frame at a time: the write's reply comes behind the read's late one, after the
    // write's first wait, and answers it within its sends (each the same frame).
    const std::vector<std::string> sent = commands();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_LE(sent.size(), 1u + relaylink::SelvanMaxSends);
    EXPECT_EQ(sent[0], "BR");
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "BW"), static_cast<long>(sent.size() - 1));
    const relaylink::Millis written = line.writeTimes.at(line.writeTimes.size() - (sent.size() - 1));
    EXPECT_LE(written, chosen + relaylink::ReplyTimeMargin) << "the write waited";
    for (std::size_t i = line.written.size() - (sent.size() - 1); i < line.written.size(); ++i)
        EXPECT_EQ(line.written[i], line.written.back());
    EXPECT_EQ(relay.state.clock.hour, 18) << "the clock was not set";
    EXPECT_EQ(relay.state.clock.day, 12);
    EXPECT_TRUE(runner->runUntilIdle());
    runner->runFor(relaylink::LateReplyLimit + relaylink::ReplyInFlight);
    EXPECT_EQ(run.Clock.Hour, 18) << "the read left was taken";
    EXPECT_EQ(run.Clock.Day, 12);
    EXPECT_TRUE(messages.shown.empty());

    relay.clearFaults();
    relay.injectFault("BR", RelayFault::silence(-1));
    request();
    runner->runFor(std::chrono::milliseconds(100));
    ASSERT_TRUE(ops.ClockReadUnderWay());
    ops.Disconnect();
    EXPECT_FALSE(ops.ClockReadUnderWay());
    EXPECT_TRUE(runner->runUntilIdle());
    EXPECT_TRUE(messages.shown.empty()) << "a read whose link was dropped said something";
}

namespace {

// An idle clock read that meets a failure of Selvan's own code (see CodeFailure), blocking
// on the line or on a runner.
struct ClockReadThatFails : Settings, ::testing::WithParamInterface<CodeFailureCase> {
    std::shared_ptr<relaytest::VirtualLineRunner> runner;
    ClockReadThatFails()
    {
        const auto& [failure, onARunner] = GetParam();
        if (onARunner) {
            runner = std::make_shared<relaytest::VirtualLineRunner>(line);
            ops.comm().SetRunner(runner);
        }
        link();
        state.FirmwareVersion = {'2', '1'};
        if (failure.boxThrows) {
            relay.injectFault("BR", RelayFault::silence(-1));
            messages.onShow = [throws = failure.boxThrows](const platform::Message& m) {
                if (m.textId == DeviceText::NoClockReply) throws();
            };
        } else {
            t.StationId = {'0', 'x'};
        }
    }
    void tick()
    {
        EXPECT_NO_THROW(ops.EvEditorRequest(ClientRequest::crReadClock));
        if (runner) {
            EXPECT_TRUE(runner->runUntilIdle());
        }
    }
};

} // namespace

// Whichever way the read ends, the failure is said once, as a damaged reply is, and ends
// the link: the idle tick reads the clock at every tick while linked.
TEST_P(ClockReadThatFails, IsSaidOnceAndEndsTheLink)
{
    const CodeFailure& failure = std::get<0>(GetParam());
    tick();
    ASSERT_EQ(shownTexts(), std::vector<int>{DeviceText::DamagedReply});
    EXPECT_EQ(messages.shown[0].args, std::vector<std::string>{FormatDetail(strings, failure.said)});
    EXPECT_EQ(messages.shown[0].appendedText, strings.text(DeviceText::FailedWhileReadingClock));
    EXPECT_FALSE(t.Mode.Linked);
    EXPECT_FALSE(ui.portOpen);
    EXPECT_EQ(ui.panes[DevicePane::Link], strings.text(DeviceText::LinkOff));
    EXPECT_EQ(ui.panes[DevicePane::Version], "Ver: x.x");
    EXPECT_FALSE(t.Mode.RequestPending || t.Mode.Busy);
    EXPECT_FALSE(ops.ClockReadUnderWay() || ops.Exchanging());

    relay.clearRecording();
    for (int i = 0; i < 3; ++i) tick();
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(commands().empty());
}

INSTANTIATE_TEST_SUITE_P(, ClockReadThatFails,
                         ::testing::Combine(::testing::ValuesIn(CodeFailures()), ::testing::Bool()), CodeFailureCaseName);

TEST_F(Settings, ClockRepliesOutOfRangeAreNotTaken)
{
    link();
    const SimClock before = run.Clock;
    relay.state.clock = {'1', 1, 25, 0, 0, 24, 1, 1};       // hour 25
    ops.ReadDeviceClock();
    EXPECT_EQ(run.Clock, before);
}

TEST_F(Settings, LanguageOfflineChangesTheProgramOnlyAndOnlineKeepsTheOtherDigits)
{
    ui.language = 0;
    ops.CmDeviceLanguage();
    EXPECT_FALSE(t.Mode.Modified);                            // the same language
    ui.language = 4;
    ops.CmDeviceLanguage();
    EXPECT_EQ(t.DeviceLanguage, 4);
    EXPECT_TRUE(t.Mode.Modified);
    EXPECT_TRUE(ui.sent(EditorCode::ecPanelLanguage));
    EXPECT_TRUE(relay.receivedFrames().empty());

    link();
    relay.state.settings = "01001";
    ui.language = 2;
    ops.CmDeviceLanguage();
    EXPECT_EQ(commands(), (std::vector<std::string>{"SR", "SW"}));
    EXPECT_EQ(lastParameters("SW"), "301001");
    EXPECT_FALSE(t.Mode.Busy);

    relay.clearRecording();
    relay.injectFault("SR", RelayFault::badChecksum(3));
    ops.CmDeviceLanguage();
    EXPECT_EQ(commands(), (std::vector<std::string>{"SR", "SR", "SR"}));
    EXPECT_EQ(shownTexts().back(), DeviceText::NoReply);

    relay.clearRecording();
    ui.language = std::nullopt;                               // Cancel
    ops.CmDeviceLanguage();
    EXPECT_TRUE(commands().empty());
}

TEST_F(Settings, ClearErasesTheRelaysProgramOnly)
{
    link();
    relay.state.lineBlocks[0] = "x";
    ops.ClearDeviceProgram();
    EXPECT_EQ(commands(), std::vector<std::string>{"CL"});
    EXPECT_NE(relay.state.lineBlocks[0], "x");
}

// The exchange with recovery: refusals, silence, bad checksums, the station search and
// the station read, on a scripted line with a virtual clock.
#include "LinkFixture.h"

#include "diagram/link/LinkTexts.h"

#include <gtest/gtest.h>

using namespace dorvik;
using namespace dorvik::linktest;
using relaylink::DeviceCommand;
using relaylink::DeviceReply;
using relaylink::ExchangeResult;
using relaytest::RelayFault;
using Commands = std::vector<std::string>;

namespace {

// GoogleTest builds a new fixture for each test, so relay, line, settings and recorded calls start
// afresh every time.
struct LinkSessionTest : ::testing::Test, ScriptedLink {
    // Sets just the flag; nothing is sent and no port is opened. Tests that expect the link to be
    // kept or dropped call it first.
    void connect()
    {
        session.flags.m_bConnected = true;
    }
};

} // namespace

// The plain case to compare the others with: one request, one good reply and no message, even
// without connect().
TEST_F(LinkSessionTest, AnAnsweredRequestIsAnswered)
{
    const LinkOutcome o = session.Exchange(BuildSystemReadFrame(1));
    EXPECT_TRUE(o.answered());
    EXPECT_EQ(o.result, ExchangeResult::Answered);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(LinkSessionTest, ThreeRefusalsStopTheTransferAndShowTheCodeOnce)
{
    connect();
    session.flags.m_bDownloading = true;
    // A count of -1 keeps the fault until clearFaults(), so all three tries are refused.
    relay.injectFault("SR", RelayFault::refuse('4', -1));
    const LinkOutcome o = session.Exchange(BuildSystemReadFrame(1));
    EXPECT_FALSE(o.answered());
    EXPECT_TRUE(o.refused());
    // No "IR" follows the three tries: a refusal is an answer, so the relay need not be looked
    // for.
    EXPECT_EQ(relay.receivedCommands(), (Commands{"SR", "SR", "SR"}));
    EXPECT_FALSE(session.flags.m_bDownloading);
    // Just the transfer is wound down. Compare ASilentRelayDropsTheLink, where the monitor is left
    // and the port closed as well.
    EXPECT_EQ(host.calls, (Commands{"kill 12", "hide"}));
    EXPECT_EQ(shownTexts(), (std::vector<int>{62162}));
    EXPECT_TRUE(session.flags.m_bConnected) << "a refusal keeps the link";
}

TEST_F(LinkSessionTest, RefusalCodesAndTheirTexts)
{
    // No refusal goes unsaid: 'A' shares the text of '9', a code of no table is named.
    const std::pair<char, int> codes[] = {{'1', 62159}, {'8', 62166}, {'9', 62168}, {'A', 62168}, {'Z', StrRefusedOther}};
    // The digits up to '8' count on from 62159, so '8' gives 62159 + 7 = 62166, but '9' breaks the
    // row with 62168. Messages and faults are cleared on each pass, because the faults last until
    // then.
    for (const auto& [code, text] : codes) {
        messages.shown.clear();
        relay.clearFaults();
        relay.injectFault("SR", RelayFault::refuse(code, -1));
        EXPECT_FALSE(session.Exchange(BuildSystemReadFrame(1)).answered());
        EXPECT_EQ(shownTexts(), std::vector<int>{text}) << code;
    }
    ASSERT_FALSE(messages.shown.empty());
    // The last pass used 'Z', whose shared text takes the code itself as its argument.
    EXPECT_EQ(messages.shown.back().args, std::vector<std::string>{"Z"});
}

TEST_F(LinkSessionTest, BadChecksumsAreTriedAgain)
{
    // Two garbled replies leave the third and last try to succeed.
    // BadChecksumsEveryTimeCountAsSilence has one more and fails.
    relay.injectFault("SR", RelayFault::badChecksum(2));
    EXPECT_TRUE(session.Exchange(BuildSystemReadFrame(1)).answered());
    // The first fault is used up by now, so this one acts alone: checksum digits in lower case
    // cost no more than tries either.
    relay.injectFault("SR", RelayFault::lowerCaseChecksum(2));
    EXPECT_TRUE(session.Exchange(BuildSystemReadFrame(1)).answered());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(LinkSessionTest, SilenceThenTheRelayUnderItsOwnNumberIsNotAnAnswer)
{
    // Three silent tries of "SR"; "IR" finds the relay under the diagram's number. The
    // request was not carried out: it must not count as answered.
    connect();
    // The fault is tied to "SR" and covers exactly its three tries, so the "IR" that follows is
    // answered.
    relay.injectFault("SR", RelayFault::silence(3));
    const LinkOutcome o = session.Exchange(BuildSystemReadFrame(1));
    EXPECT_FALSE(o.answered());
    // relinked and answered are separate results: the link is good again, yet the caller has no
    // reply to its request and must not use one.
    EXPECT_TRUE(o.relinked);
    EXPECT_TRUE(session.flags.m_bConnected);
    // (The station read goes alone: its answer can be told from the unanswered "SR"'s.)
    EXPECT_EQ(relay.receivedCommands(), (Commands{"SR", "SR", "SR", "IR"}));
    EXPECT_EQ(shownTexts(), (std::vector<int>{StrRequestUnanswered}));
}

TEST_F(LinkSessionTest, AnUnansweredChangeIsNeverSaidToBeNotCarriedOut)
{
    // The relay carries out each command, but its reply is garbled three times; "IR"
    // then finds it under the diagram's own number.
    struct Case {
        LinkFrame frame;
        int text;
    };
    DeviceClock clock;
    // Each change has a text saying that it may have taken effect, since a garbled reply leaves
    // open whether the relay acted. Clear, run, stop and password have their own; the setting,
    // station and clock writes share StrMaybeChanged.
    const Case cases[] = {
        {BuildClearFrame(1), StrMaybeCleared},
        {BuildRunFrame(1), StrMaybeRunning},
        {BuildStopFrame(1), StrMaybeStopped},
        {BuildPasswordFrame(1, 1000), StrMaybePassword},
        {BuildSystemWriteFrame(1, 2, SystemSettings{}), StrMaybeChanged},
        {BuildExpansionWriteFrame(1, ExpansionSettings{}), StrMaybeChanged},
        {BuildAnalogWriteFrame(1, 1, AnalogChannel{}), StrMaybeChanged},
        {BuildIdWriteFrame(1, 1), StrMaybeChanged},
        {BuildClockWriteFrame(1, clock), StrMaybeChanged},
        // A read was not carried out.
        {BuildSystemReadFrame(1), StrRequestUnanswered},
    };
    connect();
    for (const Case& c : cases) {
        messages.shown.clear();
        // The fault is keyed by the command letters of the frame at hand. Its three garbled
        // replies use up the tries of this case, so nothing is left over for the next one.
        relay.injectFault(std::string(relaylink::commandLetters(c.frame.frame.command())), RelayFault::badChecksum(3));
        const LinkOutcome o = session.Exchange(c.frame);
        EXPECT_FALSE(o.answered());
        EXPECT_TRUE(o.relinked);
        EXPECT_EQ(shownTexts(), std::vector<int>{c.text}) << relaylink::commandLetters(c.frame.frame.command());
    }
    // The 2 comes from the settings write in the table, whose reply was garbled each time. It
    // proves that the relay acts on requests the session counts as unanswered.
    EXPECT_EQ(relay.state.language, '2') << "the settings write was carried out";

    // When the link is lost with it, the user hears both, in one box.
    messages.shown.clear();
    // From here the relay stays silent to the station read too, so the link can't be found again
    // as it was in the loop.
    relay.injectFault("", RelayFault::silence(-1));
    const LinkOutcome lost = session.Exchange(BuildClearFrame(1));
    EXPECT_FALSE(lost.answered());
    EXPECT_TRUE(lost.linkLost);
    EXPECT_FALSE(session.flags.m_bConnected);
    // shownTexts() lists main texts only, so one entry means one box; the warning about the clear
    // is looked up among its appended texts.
    ASSERT_EQ(shownTexts(), (std::vector<int>{StrNoAnswer}));
    EXPECT_EQ(messages.shown.front().appendedTextIds, (std::vector<int>{StrMaybeCleared}));
}

TEST_F(LinkSessionTest, BadChecksumsEveryTimeCountAsSilence)
{
    connect();
    // Three garbled replies use up all tries, and the session then goes on with the station read,
    // just as after three silent ones.
    relay.injectFault("SR", RelayFault::badChecksum(3));
    const LinkOutcome o = session.Exchange(BuildSystemReadFrame(1));
    EXPECT_FALSE(o.answered());
    EXPECT_EQ(relay.receivedCommands(), (Commands{"SR", "SR", "SR", "IR"}));
}

TEST_F(LinkSessionTest, ASilentRelayDropsTheLink)
{
    connect();
    // Set so that leaving the monitor can be seen among the host's calls.
    session.flags.m_bMonitoring = true;
    relay.injectFault("", RelayFault::silence(-1));
    const LinkOutcome o = session.Exchange(BuildSystemReadFrame(1));
    EXPECT_FALSE(o.answered());
    EXPECT_FALSE(session.flags.m_bConnected);
    // Both requests get three tries: first the one that was asked for, then the station read that
    // looks for the relay.
    EXPECT_EQ(relay.receivedCommands(), (Commands{"SR", "SR", "SR", "IR", "IR", "IR"}));
    // The order matters: timers are stopped before the port is closed, and the monitor is left
    // last. The entry "(lost)" shows that m_bLinkLost was set while LeaveMonitor ran; the next
    // check shows it cleared again afterwards.
    EXPECT_EQ(host.calls, (Commands{"kill 11", "kill 12", "hide", "kill 6", "close", "leave monitor (lost)"}));
    EXPECT_FALSE(session.flags.m_bLinkLost);
    EXPECT_EQ(shownTexts(), (std::vector<int>{StrNoAnswer}));
}

TEST_F(LinkSessionTest, ARelayUnderAnotherNumberIsAdoptedOnlyWhenConfirmed)
{
    // A relay that answers "IR" under station 5 whatever number the frame carries.
    relaytest::ScriptedSerialLine::Responder toRelay = relaytest::ScriptedSerialLine::relay(relay);
    // Byte 0 is STX, 1 the '?', 2 and 3 the station and 4 the '1', so the command letters are
    // bytes 5 and 6. Only "IR" is answered here; the rest goes on to the relay. The lambda refers
    // to toRelay, which therefore has to outlive this line.
    relaytest::ScriptedSerialLine odd([&](const relaylink::Bytes& frame) {
        if (frame[5] == 'I' && frame[6] == 'R')
            return std::vector<relaytest::ScriptedSerialLine::Delivery>{
                {std::chrono::milliseconds(5),
                 DeviceReply::build(*relaylink::IdNumber::fromInt(5), DeviceCommand::CmdIdRead, "0500")}};
        return toRelay(frame);
    });
    // With the relay at 5, the "SR" sent to station 1 stays unanswered, and that leads to the
    // station read.
    relay.state.station = 5;
    for (const bool confirm : {true, false}) {
        // Each pass gets its own session, host and settings on the odd line, so an adoption in the
        // first pass can't carry over into the second. The fixture supplies the relay and the
        // message sink.
        LinkSession s(odd, messages);
        RecordingHost h(s);
        StoredLinkSettings d;
        s.Bind(d, h);
        s.g_nIdNumber = 1;
        s.flags.m_bConnected = true;
        messages.shown.clear();
        // Queued before the exchange, because the question is asked and answered inside it.
        messages.answers = {confirm ? platform::MessageAnswer::Ok : platform::MessageAnswer::Cancel};
        const LinkOutcome o = s.Exchange(BuildSystemReadFrame(1));
        // Not answered even when the user confirms: adopting the number repairs the link but
        // doesn't send the request again.
        EXPECT_FALSE(o.answered());
        ASSERT_FALSE(messages.shown.empty());
        EXPECT_EQ(messages.shown[0].textId, StrAdoptStation);
        EXPECT_EQ(messages.shown[0].args, (std::vector<std::string>{"5"}));
        if (confirm) {
            EXPECT_EQ(d.station, 5);
            // Document and session each hold the number, and both have to change, or the next
            // frame would go to the old station.
            EXPECT_EQ(s.g_nIdNumber, 5);
            EXPECT_TRUE(s.flags.m_bConnected);
            EXPECT_TRUE(h.called("set 6 400"));
            EXPECT_EQ(d.linkAddressCount, 1);
            // The next request goes to the adopted number and is answered.
            EXPECT_TRUE(s.Exchange(BuildSystemReadFrame(s.g_nIdNumber)).answered());
        } else {
            EXPECT_EQ(d.station, 1);
            EXPECT_FALSE(s.flags.m_bConnected);
            EXPECT_TRUE(h.called("close"));
            EXPECT_EQ(messages.shown.size(), 1u) << "no message after a refused adoption";
        }
    }
}

TEST_F(LinkSessionTest, AutomaticSearchFindsTheRelayAgain)
{
    connect();
    session.g_bAutoSearch = true;
    // The range leaves out the old number 1 and holds the new number 4, so the search itself has
    // to find the relay.
    session.m_nSearchLowId = 2;
    session.m_nSearchHighId = 9;
    relay.state.station = 4;     // the relay's number changed behind the link's back
    const LinkOutcome o = session.Exchange(BuildSystemReadFrame(1));
    EXPECT_FALSE(o.answered());
    EXPECT_TRUE(o.relinked);
    EXPECT_EQ(doc.station, 4);
    EXPECT_EQ(session.g_nIdNumber, 4);
    EXPECT_TRUE(session.flags.m_bConnected);
    // Timers are stopped before the search starts and timer 6 is set again only after it
    // succeeded. "close" is missing, as the port stays open for the search.
    EXPECT_EQ(host.calls, (Commands{"kill 6", "kill 11", "kill 12", "hide", "search 2-9 quiet", "set 6 400"}));
    const auto frames = relay.receivedCommands();
    // Silent stations 2 and 3 cost three tries each, and station 4 answers the first: 3 * 2 + 1 =
    // 7. The search stops there, although the range goes on to 9.
    EXPECT_EQ(std::count(frames.begin(), frames.end(), "MR"), 3 * 2 + 1)
        << "stations 2 and 3 silent, 4 answers (its answer names station 4: no late reply of another's)";
    // Finding the relay again doesn't carry out the first request, so the user is still told that
    // it went unanswered.
    EXPECT_EQ(shownTexts(), (std::vector<int>{StrRequestUnanswered}));
}

TEST_F(LinkSessionTest, AutomaticSearchWithoutResultDropsTheLink)
{
    connect();
    session.g_bAutoSearch = true;
    // A range of two stations is enough to show a search that finds nothing.
    session.m_nSearchLowId = 10;
    session.m_nSearchHighId = 11;
    relay.injectFault("", RelayFault::silence(-1));
    EXPECT_FALSE(session.Exchange(BuildSystemReadFrame(1)).answered());
    EXPECT_FALSE(session.flags.m_bConnected);
    EXPECT_TRUE(host.called("close"));
    EXPECT_EQ(shownTexts(), (std::vector<int>{StrNoAnswer})) << "the quiet search adds no message of its own";
}

TEST_F(LinkSessionTest, DuringTheSearchASilentStationIsQuiet)
{
    session.g_bAutoSearch = true;
    relay.injectFault("", RelayFault::silence(-1));
    // A model read to some station, as the search sends them, without connect(). Silence is the
    // normal result for an unused number, so it must neither raise a message nor touch the host.
    // The empty call list also shows that no second search is started from within.
    EXPECT_FALSE(session.Exchange(BuildModelReadFrame(7)).answered());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(LinkSessionTest, StationSearchStopsAtARefusal)
{
    relay.state.station = 3;
    // The fault is on "MR", the request the search uses to try a station.
    relay.injectFault("MR", RelayFault::refuse('9', -1));
    session.g_bAutoSearch = true;
    IdSearch search(session, 3, 8, false);
    // A refusal means that a relay is there but won't serve the request, so the search ends
    // without a number instead of going on to 4.
    EXPECT_EQ(search.RunToEnd(), std::nullopt);
    EXPECT_EQ(relay.receivedCommands(), (Commands{"MR", "MR", "MR"})) << "station 3 refused, 4 is not tried";
    EXPECT_EQ(shownTexts(), (std::vector<int>{62168}));
}

TEST_F(LinkSessionTest, StationSearchTriesTheDiagramsNumberLast)
{
    // The range misses the relay; the last try under the diagram's own number finds it.
    session.g_bAutoSearch = true;
    IdSearch search(session, 20, 21, false);
    // Stations 20 and 21 stay silent, and the result 1 lies outside the range given.
    EXPECT_EQ(search.RunToEnd(), 1);
    IdSearch again(session, 20, 21, false);
    // Now the extra try fails as well, and the loud search reports its failure once, not once for
    // each station.
    relay.injectFault("", RelayFault::silence(-1));
    EXPECT_EQ(again.RunToEnd(), std::nullopt);
    EXPECT_EQ(shownTexts(), (std::vector<int>{StrNoAnswer}));
}

// The serial device goes away during the search: it ends there, and says which numbers it
// tried; the quiet search leaves the saying to its caller.
TEST_F(LinkSessionTest, StationSearchEndsWhereTheLineWentAway)
{
    session.g_bAutoSearch = true;
    // 50 lies outside the range, so stations 2 and 3 are silent before the line goes.
    relay.state.station = 50;
    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet);
        messages.shown.clear();
        // The pass before left the line hung up, so it is restored before the new search.
        line.hungUp = false;
        IdSearch search(session, 2, 9, quiet);
        // One Step() tries one station, which lets the test pull the line between two stations.
        search.Step();                 // 2
        search.Step();                 // 3
        line.hungUp = true;
        EXPECT_EQ(search.Step(), IdSearch::State::NotFound) << "4 finds the line gone";
        EXPECT_EQ(search.Found(), std::nullopt);
        if (quiet) {
            EXPECT_TRUE(messages.shown.empty());
        } else {
            ASSERT_EQ(shownTexts(), (std::vector<int>{StrSearchLineLost}));
            // The arguments are the first and the last number tried. 4 counts as tried, since it
            // was during that step that the line was found gone.
            EXPECT_EQ(messages.shown[0].args, (std::vector<std::string>{"2", "4"}));
        }
    }
}

TEST_F(LinkSessionTest, APresetWriteFailsOnceAndQuietly)
{
    connect();
    relay.injectFault("PW", RelayFault::silence(-1));
    // Built by hand from a command and its data, not by one of the Build functions.
    const LinkFrame pw{relaylink::DeviceFrame(*relaylink::IdNumber::fromInt(1), DeviceCommand::CmdPresetWrite,
                                              "T0101234"),
                       51};
    EXPECT_FALSE(session.Exchange(pw).answered());
    // One try, and no station read after it. An unanswered preset write therefore leaves the link
    // up, unlike the other requests, for which silence starts the recovery.
    EXPECT_EQ(relay.receivedCommands(), (Commands{"PW"}));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(session.flags.m_bConnected);
}

TEST_F(LinkSessionTest, StationReadShowsTheBrandTextAndTriesAgain)
{
    // A single refusal: its text is shown, yet the read goes on and the second try returns the
    // number.
    relay.injectFault("IR", RelayFault::refuse('A', 1));
    EXPECT_EQ(session.ReadIdNumber(), 1);
    EXPECT_EQ(shownTexts(), (std::vector<int>{62168}));
    messages.shown.clear();
    session.flags.m_bUploading = true;
    relay.injectFault("IR", RelayFault::refuse('5', 1));
    // This fault also covers one try only, so an empty result means that the read gave up at the
    // refusal. It ends the upload as well.
    EXPECT_EQ(session.ReadIdNumber(), std::nullopt);
    EXPECT_FALSE(session.flags.m_bUploading);
    EXPECT_EQ(shownTexts(), (std::vector<int>{62163}));
}

TEST_F(LinkSessionTest, AClockNotSetOrOutOfRangeIsUnknownAndRaisesNoBox)
{
    // In order: run flag, weekday 2, 08:30, a 0, then year 24, month 6 and day 15. All fields are
    // in range, so the clock becomes Known.
    relay.state.clock = {'1', 2, 8, 30, 0, 24, 6, 15};
    ASSERT_TRUE(session.ReadDeviceClock());
    EXPECT_EQ(session.m_clockState, RelayClockState::Known);
    // Kept for the last check of the test, after several bad replies have changed the session's
    // clock.
    const DeviceClock good = session.g_clock;
    EXPECT_EQ(good.g_nRtcMonth, 6);
    EXPECT_EQ(good.g_nRtcDay, 15);
    EXPECT_EQ(good.g_nRtcWeekday, 2);
    // Month 13: the other fields are taken, the month stays.
    relay.state.clock = {'1', 3, 9, 45, 0, 25, 13, 16};
    // The result is false although fields were stored, so a caller can't take false to mean that
    // g_clock is unchanged.
    EXPECT_FALSE(session.ReadDeviceClock());
    EXPECT_EQ(session.m_clockState, RelayClockState::Unknown);
    EXPECT_EQ(session.g_clock.g_nRtcMonth, 6);
    EXPECT_EQ(session.g_clock.g_nRtcDay, 16);
    EXPECT_EQ(session.g_clock.g_nRtcHour, 9);
    // A clock never set answers month 00 and day 00.
    relay.state.clock = {'0', 0, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(session.ReadDeviceClock());
    // The stored values come from different replies: month 6 from the first read, day 16 from the
    // second. The zeros replace neither.
    EXPECT_EQ(session.g_clock.g_nRtcMonth, 6);
    EXPECT_EQ(session.g_clock.g_nRtcDay, 16);
    EXPECT_TRUE(session.g_clock.g_bRtcNotRunning);
    EXPECT_TRUE(messages.shown.empty());
    // The online poll's read says nothing of a refusal either; the user's own read does.
    relay.state.clock = {'1', 2, 8, 30, 0, 24, 6, 15};
    // Three refusals use up the three tries of one read, so the fault has to be injected again
    // before the next read.
    relay.injectFault("BR", RelayFault::refuse('6', 3));
    EXPECT_FALSE(session.ReadDeviceClock(ExchangeNotice::Background));
    EXPECT_EQ(session.m_clockState, RelayClockState::Unknown);
    EXPECT_TRUE(messages.shown.empty());
    relay.injectFault("BR", RelayFault::refuse('6', 3));
    EXPECT_FALSE(session.ReadDeviceClock());
    // '6' is the sixth code, so its text lies 5 after the first.
    EXPECT_EQ(shownTexts(), (std::vector<int>{StrRefusalFirst + 5}));
    // Both faults are spent, so this read is answered. The clock then equals the first one, with
    // the not-running flag cleared again.
    ASSERT_TRUE(session.ReadDeviceClock(ExchangeNotice::Background));
    EXPECT_EQ(session.g_clock, good);
}

TEST_F(LinkSessionTest, ClockWriteIsKeptOnlyWhenTheRelayTookIt)
{
    DeviceClock c;
    c.g_nRtcYear = 25;
    c.g_nRtcMonth = 3;
    c.g_nRtcDay = 9;
    c.g_nRtcWeekday = 0;
    c.g_nRtcHour = 7;
    c.g_nRtcMinute = 45;
    relay.injectFault("BW", RelayFault::refuse('6', -1));
    EXPECT_FALSE(session.WriteDeviceClock(c));
    // A refused write must not leave the new time in the session, or the user would see a clock
    // the relay doesn't have.
    EXPECT_NE(session.g_clock, c);
    // The refusal has no end of its own, so without this the second write would fail too.
    relay.clearFaults();
    ASSERT_TRUE(session.WriteDeviceClock(c));
    EXPECT_EQ(session.g_clock, c);
    // Looks into the relay itself, so the test doesn't rest on the session's own copy alone.
    EXPECT_EQ(relay.state.clock.hour, 7);
    EXPECT_EQ(relay.state.clock.minute, 45);
    EXPECT_EQ(relay.state.clock.month, 3);
}

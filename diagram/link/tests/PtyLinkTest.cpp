// The link end to end: QSerialPort on a pseudo-terminal, the virtual relay on the other
// side, the protocol's own time limits.
#include "LinkFixture.h"

#include "diagram/link/DeviceCommands.h"
#include "diagram/link/LinkTexts.h"
#include "relaylink/qt/QtSerialLine.h"
#include "tests/support/VirtualRelay.h"
#include "tests/support/WaitWatchingLine.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace dorvik;
using namespace dorvik::linktest;
using relaytest::RelayFault;
using namespace std::chrono_literals;
using Commands = std::vector<std::string>;

namespace {

// Records each message and whether the port was still open while it was shown.
struct PortWatchingSink : platform::RecordingMessageSink {
    const relaylink::QtSerialLine& line;
    std::vector<bool> portOpen;
    explicit PortWatchingSink(const relaylink::QtSerialLine& l) : line(l) {}
    platform::MessageAnswer show(const platform::Message& m) override
    {
        portOpen.push_back(line.isOpen());
        return RecordingMessageSink::show(m);
    }
};

struct OnPty : ::testing::Test {
    relaytest::VirtualRelay relay;
    relaylink::QtSerialLine line;
    PortWatchingSink messages{line};
    StoredLinkSettings doc;
    LinkSession session{line, messages};
    RecordingHost host{session};
    void SetUp() override
    {
        relay.with([](relaytest::RelayDevice& d) { relaytest::makeDiagramRelay(d.state, 3); });
        const relaylink::SerialOpenResult r = line.open(relay.devicePath(), "COM1", true);
        ASSERT_TRUE(r) << r;
        session.Bind(doc, host);
    }
};

} // namespace

// The serial device goes away while the search tries station 3: one message says so and
// which numbers were tried, none says that the relay did not answer over the range.
TEST_F(OnPty, ConnectSearchSaysWhereTheLineWentAway)
{
    doc.station = 1;
    relay.injectFault("MR", RelayFault::hangUp());
    const ConnectResult r = ConnectDevice(session, PortChoice{1, 2, 9});
    EXPECT_NE(r.kind, ConnectResult::Kind::Connected);
    EXPECT_FALSE(session.flags.m_bConnected);
    EXPECT_FALSE(line.isOpen());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, StrSearchLineLost);
    EXPECT_EQ(messages.shown[0].args, (std::vector<std::string>{"2", "3"}));
}

TEST_F(OnPty, ConnectFindsTheRelayByItsStationNumber)
{
    doc.station = 1;
    const ConnectResult r = ConnectDevice(session, PortChoice{1, 2, 5});
    EXPECT_EQ(r.kind, ConnectResult::Kind::Connected);
    EXPECT_TRUE(host.called("search 2-5"));
    EXPECT_EQ(doc.station, 3);
    EXPECT_TRUE(session.flags.m_bConnected);
    // Station 1 three times, station 2 three times, station 3 once (its answer names
    // station 3: no late reply of another station's can be it); then "SR" and "MR".
    EXPECT_EQ(relay.receivedCommands(), (Commands{"MR", "MR", "MR", "MR", "MR", "MR", "MR", "SR", "MR"}));
    EXPECT_TRUE(messages.shown.empty());
}

// The device goes away mid-request or while the link is idle: the report comes with the
// port already closed, so that nothing is left for the event loop to retry on the lost
// device while the box waits for the user.
TEST_F(OnPty, ALostDeviceIsReportedWithThePortClosed)
{
    for (const bool midRequest : {true, false}) {
        SCOPED_TRACE(midRequest ? "mid-request" : "idle");
        relaytest::VirtualRelay lost;
        lost.with([](relaytest::RelayDevice& d) { relaytest::makeDiagramRelay(d.state, 3); });
        line.close();
        ASSERT_TRUE(line.open(lost.devicePath(), "COM1", true));
        messages.shown.clear();
        messages.portOpen.clear();
        session.g_nIdNumber = 3;
        session.flags.m_bConnected = true;
        if (midRequest) lost.injectFault("SR", RelayFault::hangUp());
        else lost.hangUp();
        EXPECT_FALSE(session.Exchange(BuildSystemReadFrame(3)).answered());
        ASSERT_FALSE(messages.shown.empty());
        EXPECT_EQ(messages.shown[0].textId, StrNoAnswer);
        EXPECT_EQ(messages.portOpen, std::vector<bool>(messages.shown.size(), false));
    }
}

// Each try ends on the refusal: a read that waited for the whole reply length would end
// only by the time limits (the byte gap, at least 60 ms each), so no wait for input of
// the exchange runs out its time. The time it took is printed: a busy machine stretches
// it, not the waits' outcome.
TEST_F(OnPty, ARefusalDoesNotWaitOutTheReadTime)
{
    relaytest::WaitWatchingLine watched(line);
    LinkSession watchedSession{watched, messages};
    RecordingHost watchedHost{watchedSession};
    watchedSession.Bind(doc, watchedHost);
    watchedSession.g_nIdNumber = 3;
    relay.injectFault("SR", RelayFault::refuse('4', -1));
    const relaylink::Millis start = line.now();
    const LinkOutcome o = watchedSession.Exchange(BuildSystemReadFrame(3));
    const relaylink::Millis took = line.now() - start;
    std::printf("[ figure ] three refused tries took %lld ms (a read waiting out its time limits: at least %lld)\n",
                static_cast<long long>(took.count()), static_cast<long long>((3 * relaylink::DorvikByteGap).count()));
    EXPECT_TRUE(o.refused());
    EXPECT_EQ(relay.receivedCommands(), (Commands{"SR", "SR", "SR"}));
    // (A loaded machine may read each refusal only once it is in: no wait at all then.)
    EXPECT_EQ(watched.writes(), 3) << "the exchange went by another line";
    EXPECT_EQ(watched.waitsRunOut(), 0) << "a try waited out its time limit after the refusal";
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, 62162);
}

TEST_F(OnPty, DeviceCommandsReachTheRelay)
{
    doc.station = 3;
    session.g_nIdNumber = 3;
    session.flags.m_bConnected = true;
    EXPECT_EQ(ApplySetPassword(session, 2468), DialogEnd::Close);
    EXPECT_EQ(ApplyDeviceLanguage(session, 2), DialogEnd::Close);
    DeviceClock c;
    c.g_nRtcYear = 26;
    c.g_nRtcMonth = 12;
    c.g_nRtcDay = 14;
    c.g_nRtcWeekday = 1;
    c.g_nRtcHour = 18;
    c.g_nRtcMinute = 30;
    EXPECT_TRUE(session.WriteDeviceClock(c));
    EXPECT_TRUE(session.ReadDeviceClock());
    EXPECT_EQ(session.g_clock, c);
    const relaytest::RelayState s = relay.state();
    EXPECT_EQ(s.password, 2468);
    EXPECT_EQ(s.language, '2');
    EXPECT_EQ(doc.password, 2468);
    EXPECT_EQ(doc.language, 2);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(OnPty, ASilentRelayIsReportedAndTheLinkDropped)
{
    session.g_nIdNumber = 3;
    doc.station = 3;
    session.flags.m_bConnected = true;
    relay.injectFault("", RelayFault::silence(-1));
    EXPECT_FALSE(session.Exchange(BuildModelReadFrame(3)).answered());
    EXPECT_FALSE(session.flags.m_bConnected);
    EXPECT_TRUE(host.called("close"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, StrNoAnswer);
}

// Connect and the device commands against a relay on a scripted line.
#include "LinkFixture.h"

#include "diagram/link/DeviceCommands.h"
#include "diagram/link/DocumentLinkSettings.h"
#include "diagram/link/LinkTexts.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/sim/RunState.h"

#include <gtest/gtest.h>

#include <array>

using namespace dorvik;
using namespace dorvik::linktest;
using relaytest::RelayFault;
using Commands = std::vector<std::string>;
using Kind = ConnectResult::Kind;

namespace {
// GoogleTest makes a new object of this type for each test, so what the fixture keeps in its
// members starts afresh.
struct DeviceCommandsTest : ::testing::Test, ScriptedLink {};
} // namespace

TEST_F(DeviceCommandsTest, ConnectToASuitableRelay)
{
    relay.state.language = '4';
    relay.state.version = "37";
    doc.modelCode = 0x04;
    const ConnectResult r = ConnectDevice(session, PortChoice{});
    EXPECT_EQ(r.kind, Kind::Connected);
    EXPECT_FALSE(r.running);
    EXPECT_EQ(r.modelIndex, 2);
    // The whole list is compared, so an exchange added to the connect, left out or repeated fails
    // the test.
    EXPECT_EQ(relay.receivedCommands(), (Commands{"MR", "SR", "MR"}));
    EXPECT_TRUE(session.flags.m_bConnected);
    EXPECT_EQ(doc.adoptedModel, 2);
    EXPECT_EQ(doc.language, 4);
    // The relay reports "37" as two bare digits; the session keeps it with the point put in.
    EXPECT_EQ(session.m_strDeviceText, "3.7");
    EXPECT_EQ(doc.linkAddressCount, 1);
    EXPECT_EQ(host.calls, (Commands{"set 6 400"}));
}

TEST_F(DeviceCommandsTest, ConnectToARunningRelayLeavesThePollToMonitoring)
{
    relay.state.running = true;
    const ConnectResult r = ConnectDevice(session, PortChoice{});
    EXPECT_EQ(r.kind, Kind::Connected);
    EXPECT_TRUE(r.running);
    // A stopped relay gets the call "set 6 400" in the test above. For a running one the connect
    // must leave that to its caller.
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(DeviceCommandsTest, AnUnsuitableRelayAsksForANewDiagramAndKeepsThePort)
{
    relay.state.modelCode = "01";     // a feature the diagram's model lacks
    doc.modelCode = 0x00;
    const ConnectResult r = ConnectDevice(session, PortChoice{});
    EXPECT_EQ(r.kind, Kind::Unsuitable);
    EXPECT_FALSE(session.flags.m_bConnected);
    EXPECT_EQ(doc.adoptedModel, -1);
    // This outcome differs from a failed connect: the port stays open although the session does
    // not count as connected.
    EXPECT_FALSE(host.called("close"));
}

TEST_F(DeviceCommandsTest, ARefusedModelReadClosesThePortWithoutSearching)
{
    // The fault has to outlast the retries: the three model reads expected below are all refused.
    relay.injectFault("MR", RelayFault::refuse('2', -1));
    const ConnectResult r = ConnectDevice(session, PortChoice{1, 0, 99});
    EXPECT_EQ(r.kind, Kind::Failed);
    EXPECT_TRUE(host.called("close"));
    // The port choice allows a search from 0 to 99, but a relay that refuses has answered at its
    // number, so there is nothing to search for.
    EXPECT_FALSE(host.called("search 0-99"));
    EXPECT_EQ(relay.receivedCommands(), (Commands{"MR", "MR", "MR"}));
}

TEST_F(DeviceCommandsTest, ConnectSearchesTheStationNumberWhenAsked)
{
    relay.state.station = 6;
    // The bounds are given high first on purpose. The search must run from 5 to 9, and the session
    // must keep them in that order.
    const ConnectResult r = ConnectDevice(session, PortChoice{1, 9, 5});
    EXPECT_EQ(r.kind, Kind::Connected);
    EXPECT_TRUE(host.called("search 5-9"));
    EXPECT_EQ(doc.station, 6);
    EXPECT_EQ(session.g_nIdNumber, 6);
    EXPECT_EQ(session.m_nSearchLowId, 5);
    EXPECT_EQ(session.m_nSearchHighId, 9);
}

TEST_F(DeviceCommandsTest, ConnectWithoutSearchGivesUpOnASilentRelay)
{
    relay.state.station = 6;
    EXPECT_EQ(ConnectDevice(session, PortChoice{}).kind, Kind::Failed);
    EXPECT_TRUE(host.called("close"));
    EXPECT_EQ(doc.station, 1);
    // What the user waits for the message: the model read's three tries, then the check
    // that the relay answers at its number at all (the station read's three, alone: its
    // answer can be told from the model read's), 3.6 s.
    EXPECT_EQ(relay.receivedCommands(), (Commands{"MR", "MR", "MR", "IR", "IR", "IR"}));
    // Six silent tries, each waiting the full read time. Equality also shows that no other wait is
    // added between them.
    EXPECT_EQ(line.now(), 6 * relaylink::DorvikReadTotal);
}

TEST_F(DeviceCommandsTest, ABadFieldInTheConnectRepliesIsAProtocolError)
{
    // A language digit that the program does not accept. The relay answers properly otherwise, so
    // the failure comes from checking the field and not from the line.
    relay.state.language = '9';
    EXPECT_EQ(ConnectDevice(session, PortChoice{}).kind, Kind::Failed);
    EXPECT_EQ(shownTexts(), (std::vector<int>{StrProtocolError}));
    EXPECT_FALSE(session.flags.m_bConnected);
    EXPECT_EQ(doc.language, 1);
}

TEST_F(DeviceCommandsTest, RunAndStop)
{
    EXPECT_TRUE(StartDevice(session));
    // Looks at the relay's own state as well, since the return value alone would not show that the
    // command had its effect.
    EXPECT_TRUE(relay.state.running);
    EXPECT_TRUE(StopDevice(session));
    EXPECT_FALSE(relay.state.running);
}

TEST_F(DeviceCommandsTest, LanguageIsKeptOnlyWhenTheRelayTookIt)
{
    relay.state.settings = "13579";
    // Three silences use up the tries of the first call, so the same call made again finds a relay
    // that answers.
    relay.injectFault("SW", RelayFault::silence(3));
    EXPECT_EQ(ApplyDeviceLanguage(session, 5), DialogEnd::StayOpen);
    EXPECT_EQ(doc.language, 1);
    EXPECT_EQ(ApplyDeviceLanguage(session, 5), DialogEnd::Close);
    EXPECT_EQ(doc.language, 5);
    EXPECT_EQ(relay.state.language, '5');
    EXPECT_EQ(relay.state.settings, "13579") << "the relay's own setting digits go back unchanged";
    EXPECT_GT(doc.modifiedCount, 0);
}

TEST_F(DeviceCommandsTest, ChangingThePassword)
{
    relay.state.password = 1234;
    // Asserted rather than expected, because the calls below pass this answer on as their second
    // argument.
    ASSERT_EQ(OpenChangePassword(session), std::optional<bool>(true));
    // A wrong old password: the message, nothing kept.
    EXPECT_EQ(ApplyChangePassword(session, true, 1111, 42), DialogEnd::Close);
    EXPECT_EQ(shownTexts(), (std::vector<int>{StrWrongPassword}));
    EXPECT_EQ(doc.password, 0);
    EXPECT_EQ(relay.state.password, 1234);
    // The right one: the new password reaches the relay and the diagram.
    EXPECT_EQ(ApplyChangePassword(session, true, 1234, 42), DialogEnd::Close);
    EXPECT_EQ(relay.state.password, 42);
    EXPECT_EQ(doc.password, 42);
}

TEST_F(DeviceCommandsTest, SetPasswordIsKeptOnlyWhenTheRelayTookIt)
{
    // Refuses the three tries of the first call only; the second call then succeeds with the same
    // password.
    relay.injectFault("PA", RelayFault::refuse('2', 3));
    EXPECT_EQ(ApplySetPassword(session, 777), DialogEnd::StayOpen);
    EXPECT_EQ(doc.password, 0);
    EXPECT_EQ(ApplySetPassword(session, 777), DialogEnd::Close);
    EXPECT_EQ(doc.password, 777);
    EXPECT_EQ(relay.state.password, 777);
}

TEST_F(DeviceCommandsTest, PasswordPromptUnlocksWithoutKeepingThePassword)
{
    relay.state.password = 4321;
    doc.password = 99;
    PasswordPromptResult r = ApplyPasswordPrompt(session, PasswordPromptMode::Read, false, 1000);
    EXPECT_FALSE(r.accepted);
    r = ApplyPasswordPrompt(session, PasswordPromptMode::Read, false, 4321);
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(doc.password, 99) << "an unlock never stores the typed password";
    // Forgets the frames of the two unlock attempts, so that the last check covers the clear
    // request alone.
    relay.clearRecording();
    // Asking to clear instead is accepted without an exchange: the password passed here is 0, not
    // the relay's 4321, and nothing is sent to check it.
    r = ApplyPasswordPrompt(session, PasswordPromptMode::Write, true, 0);
    EXPECT_TRUE(r.accepted);
    EXPECT_TRUE(r.clearInstead);
    EXPECT_TRUE(relay.receivedFrames().empty());
}

TEST_F(DeviceCommandsTest, SettingsWhileConnectedMoveTheStation)
{
    session.flags.m_bConnected = true;
    DeviceSettingsValues v;
    v.station = 12;
    // Four different places in one frame: the digits 1, 3, 1, 0 must close the second frame below
    // in this order, as 2 and 1 close the third.
    v.system = {1, 3, 1, 0};
    v.expansion = {2, 1};
    EXPECT_EQ(ApplyDeviceSettings(session, v), DialogEnd::Close);
    // The order of the frames is the point here. The relay answers to 01 until the first one has
    // moved it to 12, so the later ones must carry the new number.
    const auto frames = relay.receivedFrames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(relaylink::printableBytes(frames[0]).substr(0, 12), "<STX>?011IW1") << "under the old number";
    EXPECT_EQ(relaylink::printableBytes(frames[1]).substr(0, 17), "<STX>?121SW111310") << "under the new one";
    EXPECT_EQ(relaylink::printableBytes(frames[2]).substr(0, 13), "<STX>?121XW21");
    EXPECT_EQ(relay.state.station, 12);
    EXPECT_EQ(doc.station, 12);
    EXPECT_EQ(doc.system, v.system);
    EXPECT_EQ(doc.expansion, v.expansion);
    EXPECT_EQ(doc.counterClears, 1) << "counters that keep no count start from 0";
}

TEST_F(DeviceCommandsTest, SettingsRefusedKeepTheDiagramsValues)
{
    session.flags.m_bConnected = true;
    relay.injectFault("SW", RelayFault::refuse('4', -1));
    DeviceSettingsValues v;
    // The document's station is 1 already, so the refused settings write is what decides this
    // test.
    v.station = 1;
    v.system = {1, 2, 1, 1};
    EXPECT_EQ(ApplyDeviceSettings(session, v), DialogEnd::StayOpen);
    EXPECT_EQ(doc.system, SystemSettings{});
    EXPECT_EQ(doc.counterClears, 0);
}

TEST_F(DeviceCommandsTest, SettingsWhileNotConnectedSendNothing)
{
    DeviceSettingsValues v;
    v.station = 30;
    // With counters set to keep their counts, taking over the settings must not clear them, which
    // the last check confirms.
    v.system.m_bRetainCounters = 1;
    EXPECT_EQ(ApplyDeviceSettings(session, v), DialogEnd::Close);
    EXPECT_TRUE(relay.receivedFrames().empty());
    EXPECT_EQ(doc.station, 30);
    EXPECT_EQ(doc.counterClears, 0);
}

TEST_F(DeviceCommandsTest, AnalogChannelsStopAtTheFirstFailure)
{
    AnalogChannels channels;
    // Each channel gets different values, so the comparisons below show which ones reached the
    // document.
    for (int i = 0; i < 4; ++i) channels[static_cast<std::size_t>(i)] = AnalogChannel{100 + i, i, 1};
    // The relay refuses the second channel.
    int writes = 0;
    // The ordinary relay behind the special case: frames that the responder below does not refuse
    // are answered by it.
    relaytest::ScriptedSerialLine::Responder base = relaytest::ScriptedSerialLine::relay(relay);
    relaytest::ScriptedSerialLine refusing([&](const relaylink::Bytes& frame) {
        // Channels count from '1' in the frame and from 0 in the document, so '2' is
        // doc.analog[1].
        if (frame[5] == 'A' && frame[6] == 'W' && frame[7] == '2') {
            ++writes;
            return std::vector<relaytest::ScriptedSerialLine::Delivery>{
                {std::chrono::milliseconds(5),
                 relaylink::DeviceReply::buildRefusal(*relaylink::IdNumber::fromInt(1), '4')}};
        }
        return base(frame);
    });
    // A session of its own on the refusing line. No connect runs here, so the binding and the
    // connected flag are set by hand.
    LinkSession s(refusing, messages);
    RecordingHost h(s);
    s.Bind(doc, h);
    s.flags.m_bConnected = true;
    EXPECT_EQ(ApplyAnalogSettings(s, channels), DialogEnd::StayOpen);
    // Three tries of the second channel's write. Writes to other channels are not counted, so the
    // check of doc.analog[2] covers what follows the failure.
    EXPECT_EQ(writes, 3);
    EXPECT_EQ(doc.analog[0], channels[0]);
    EXPECT_EQ(doc.analog[1], AnalogChannel{}) << "refused: not kept";
    EXPECT_EQ(doc.analog[2], AnalogChannel{}) << "not sent after the failure";
    // The first channel is {100, 0, 1}; its first two numbers make up this text.
    EXPECT_EQ(relay.state.analogScaling[0], "100+00");
}

// The document's side of a station change: the data links that send into their own
// station's group follow it, a link into a chosen group keeps it; the counters' counts
// (and nothing of another block) are cleared.
TEST(DocumentLinkSettings, OwnGroupLinksFollowTheStationAndCountsClear)
{
    CMirelPCDoc doc;
    DiagramRunState run;
    const auto add = [&](int type, const std::string& label) -> CItemBase& {
        auto block = MakeBlock(type);
        block->SetLabel(label);
        // Taken before the pointer is moved into the list. The block itself stays where it is, so
        // the tests can go on using the reference.
        CItemBase& ref = *block;
        doc.m_diagram.m_blockList.Append(std::move(block));
        return ref;
    };
    auto& own = static_cast<CLink&>(add(13, "L01"));
    auto& chosen = static_cast<CLink&>(add(13, "L02"));
    // Mode 1 marks a link with a chosen group. Its slot and first bit agree with each other: slot
    // 2 begins at 2 * 8 + 1 = 17.
    chosen.m_nMode = 1;
    chosen.m_nStationSlot = 2;
    chosen.m_nFirstWord = 17;
    CItemBase& counter = add(21, "B01");
    CItemBase& timer = add(20, "B02");
    // Both blocks get the same count, so a clear that reached more than counters would show on the
    // timer.
    run.Of(counter).m_nCount = 5;
    run.Of(timer).m_nCount = 5;
    doc.m_diagram.m_nIdNumber = 13;
    DocumentLinkSettings settings(doc, run);
    settings.SetLinkBlockAddresses();
    // Station 13 moves the link to slot 5, whose first bit is 5 * 8 + 1 = 41. The two values must
    // change together.
    EXPECT_EQ((std::array{own.m_nStationSlot, own.m_nFirstWord}), (std::array{5, 41}));
    EXPECT_EQ((std::array{chosen.m_nStationSlot, chosen.m_nFirstWord}), (std::array{2, 17}));
    settings.ClearCounterCounts();
    EXPECT_EQ(run.Of(counter).m_nCount, 0);
    EXPECT_EQ(run.Of(timer).m_nCount, 5);
}

// The serial device goes away under a link: mid-transfer, or while the link is idle. The
// link ends with one message, shown with the port already closed, so that nothing is left
// for the event loop to retry on the lost device while the box waits for the user.
#include "ladder/link/DeviceTexts.h"
#include "LinkedDeviceFixture.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace selvan;
using platform::MessageAnswer;
using relaytest::RelayFault;

namespace {

// Records each message and whether the port was still open while it was shown.
struct PortWatchingSink : platform::RecordingMessageSink {
    const relaylink::QtSerialLine* line = nullptr;
    std::vector<bool> portOpen;
    MessageAnswer show(const platform::Message& m) override
    {
        portOpen.push_back(line->isOpen());
        return RecordingMessageSink::show(m);
    }
};

struct LostDevice : LinkedDeviceFixture<PortWatchingSink> {
    void SetUp() override
    {
        LinkedDeviceFixture::SetUp();
        messages.line = &line;
    }
};

} // namespace

TEST_F(LostDevice, MidTransferTheWriteEndsTheLinkSayingTheRelayIsErased)
{
    relay.injectFault("LW", RelayFault::hangUp());
    EXPECT_EQ(ops.CmWriteProgram(), DeviceResult::NoReply);
    ASSERT_EQ(messages.shown.size(), 2u);   // the write question, then the report
    EXPECT_EQ(messages.shown[0].textId, DeviceText::ConfirmWrite);
    EXPECT_EQ(messages.shown[1].textId, DeviceText::LineClosed);
    EXPECT_FALSE(messages.shown[1].appendedText.empty());   // the relay's program is erased
    EXPECT_EQ(messages.portOpen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(t.Mode.Linked);
}

// No answer the user gives can keep a link on a line that closed itself: the poll ends
// it with one message, and the next poll asks nothing.
TEST_F(LostDevice, WhileMonitoringTheClosedLineEndsTheLinkWithOneMessage)
{
    t.Mode.MonitorMode = t.Mode.RunState = true;
    t.Mode.LadderView = true;
    relay.hangUp();
    messages.answers = {MessageAnswer::Ok, MessageAnswer::Ok};
    ops.PollMonitor();
    EXPECT_FALSE(t.Mode.Linked);
    EXPECT_FALSE(t.Mode.MonitorMode);
    ops.PollMonitor();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, DeviceText::LineClosed);
    EXPECT_EQ(messages.shown[0].buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(messages.portOpen, (std::vector<bool>{false}));
}

TEST_F(LostDevice, LinkedAndIdleTheEventLoopClosesThePortAndTheNextCommandEndsTheLink)
{
    relay.hangUp();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (line.isOpen() && std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(line.isOpen());
    ops.DeviceRun();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, DeviceText::LineClosed);
    EXPECT_FALSE(t.Mode.Linked);
    ops.DeviceRun();   // not linked any more: connect first
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].textId, DeviceText::NotLinked);
}

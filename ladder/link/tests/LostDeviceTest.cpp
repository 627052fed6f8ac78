// The serial device goes away under a link: mid-transfer, or while the link is idle. Each
// question and report about it comes with the port already closed, so that nothing is
// left for the event loop to retry on the lost device while the box waits for the user.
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

TEST_F(LostDevice, MidTransferTheWriteReportsWithThePortClosed)
{
    relay.injectFault("LW", RelayFault::hangUp());
    EXPECT_EQ(ops.CmWriteProgram(), DeviceResult::NoReply);
    ASSERT_GE(messages.shown.size(), 2u);   // the write question, then the report
    EXPECT_EQ(messages.shown[0].textId, DeviceText::ConfirmWrite);
    EXPECT_TRUE(messages.portOpen.front());
    for (std::size_t i = 1; i < messages.portOpen.size(); ++i) EXPECT_FALSE(messages.portOpen[i]) << i;
}

TEST_F(LostDevice, WhileMonitoringTheQuestionWaitsWithThePortClosedAndComesBackClosed)
{
    t.Mode.MonitorMode = t.Mode.RunState = true;
    t.Mode.LadderView = true;
    relay.hangUp();
    messages.answers = {MessageAnswer::Ok, MessageAnswer::Cancel};
    ops.PollMonitor();   // OK keeps the link
    EXPECT_TRUE(t.Mode.Linked);
    ops.PollMonitor();   // Cancel drops it
    EXPECT_FALSE(t.Mode.Linked);
    ASSERT_EQ(messages.shown.size(), 2u);
    for (const auto& m : messages.shown) EXPECT_EQ(m.textId, DeviceText::NoReplyMonitoring);
    EXPECT_EQ(messages.portOpen, (std::vector<bool>{false, false}));
}

TEST_F(LostDevice, LinkedAndIdleTheEventLoopClosesThePort)
{
    relay.hangUp();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (line.isOpen() && std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(line.isOpen());
    ops.DeviceRun();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, DeviceText::NoReply);
}

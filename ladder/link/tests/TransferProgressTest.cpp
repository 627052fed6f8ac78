// The progress box of a whole-program write and read, through the real windows and the
// virtual relay on a pseudo-terminal: the box appears when the first phase starts, is
// re-captioned from phase to phase without leaving the screen, and is gone when the
// transfer ends, however it ends; a message never stands over it.
#include "ladder/link/DeviceTexts.h"
#include "LinkedDeviceFixture.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace selvan;
using relaytest::RelayFault;

namespace {

// Counts what happens to the transfer box (a window named "SPEEDDialog").
struct BoxEvents : QObject {
    QWidget* box = nullptr;
    int shows = 0;
    int hides = 0;
    int exposes = 0;
    std::vector<QString> captions;          // the caption at each show and each layout pass
    std::function<void()> atFirstShow;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow() && w->objectName() == "SPEEDDialog") {
            if (e->type() == QEvent::Show) {
                box = w;
                if (++shows == 1 && atFirstShow) atFirstShow();
            } else if (e->type() == QEvent::Hide) {
                ++hides;
            }
        }
        // An expose that draws it (the one on hiding uncovers nothing).
        if (e->type() == QEvent::Expose && box && o == box->windowHandle() && box->windowHandle()->isExposed()) ++exposes;
        return false;
    }
    bool boxShown() const { return box && box->isVisible(); }
};

// Records messages, and whether the transfer box was on the screen when each was shown.
struct BoxWatchingSink : platform::RecordingMessageSink {
    const BoxEvents* events = nullptr;
    std::vector<bool> overTheBox;
    platform::MessageAnswer show(const platform::Message& m) override
    {
        overTheBox.push_back(events->boxShown());
        return RecordingMessageSink::show(m);
    }
};

struct TransferProgress : LinkedDeviceFixture<BoxWatchingSink> {
    BoxEvents events;

    void SetUp() override
    {
        LinkedDeviceFixture::SetUp();
        messages.events = &events;
        window.show();
        qApp->installEventFilter(&events);
    }
    void TearDown() override { qApp->removeEventFilter(&events); }
    void restartCounts()
    {
        events.shows = events.hides = events.exposes = 0;
        events.atFirstShow = nullptr;
    }
};

} // namespace

TEST_F(TransferProgress, TheBoxStaysUpFromTheFirstPhaseToTheEndOfTheTransfer)
{
    for (const bool write : {true, false}) {
        SCOPED_TRACE(write ? "write" : "read");
        restartCounts();
        ASSERT_EQ(write ? ops.CmWriteProgram() : ops.CmReadProgram(), DeviceResult::Done);
        EXPECT_EQ(events.shows, 1);
        EXPECT_EQ(events.hides, 1);
        EXPECT_LE(events.exposes, 1);   // drawn when it appeared, and then only in place
        EXPECT_FALSE(events.boxShown());
        // It ends on the last phase's caption.
        ASSERT_NE(events.box, nullptr);
        EXPECT_EQ(events.box->findChild<QLabel*>("Control101")->text().toStdString(),
                  "[" + std::to_string(write ? 2017 : 2016) + "]");
    }
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, DeviceText::ConfirmWrite);
}

TEST_F(TransferProgress, ATransferThatFailsClosesTheBoxBeforeItsMessage)
{
    ASSERT_EQ(ops.CmWriteProgram(), DeviceResult::Done);   // the relay holds the program
    struct Case {
        const char* name;
        bool write;
        std::function<void(relaytest::RelayDevice&)> fault;
        bool atFirstShow;      // the fault is set once the box is up (after the reads before it)
        DeviceResult result;
        int shows;
    };
    const Case cases[] = {
        {"write: a record refused after the erase", true, [](auto& d) { d.injectFault("FW", RelayFault::refuse('4')); },
         false, DeviceResult::Refused, 1},
        {"read: a line block refused", false, [](auto& d) { d.injectFault("LR", RelayFault::refuse('4')); }, false,
         DeviceResult::Refused, 1},
        {"read: a record that cannot be decoded", false,
         [](auto& d) { d.state.paramRecords["T05"] = std::string(d.state.paramRecord('T', 5).size(), '?'); }, false,
         DeviceResult::NoReply, 1},
        {"read: the analog inputs refused between two phases", false,
         [](auto& d) { d.injectFault("BR", RelayFault::refuse('4')); }, true, DeviceResult::Refused, 1},
        {"write: the relay's running", true, [](auto& d) { d.state.running = true; }, false, DeviceResult::Stopped, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto saved = relay.state();
        restartCounts();
        messages.shown.clear();
        messages.overTheBox.clear();
        if (c.atFirstShow) events.atFirstShow = [&] { relay.with(c.fault); };
        else relay.with(c.fault);
        EXPECT_EQ(c.write ? ops.CmWriteProgram() : ops.CmReadProgram(), c.result);
        EXPECT_EQ(events.shows, c.shows);
        EXPECT_EQ(events.hides, c.shows);
        EXPECT_FALSE(events.boxShown());
        ASSERT_FALSE(messages.overTheBox.empty());   // the write asks first, then the failure is told
        EXPECT_EQ(std::count(messages.overTheBox.begin(), messages.overTheBox.end(), true), 0);
        relay.with([&](relaytest::RelayDevice& d) {
            d.clearFaults();
            d.state = saved;
        });
    }
}

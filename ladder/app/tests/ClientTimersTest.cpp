/*
 * Checks which calls a timer event causes and in what order, and the conversion and queueing of
 * message codes. A Recorder stands in for both the editor and the monitor poller and writes each
 * call to one log, so the log shows the order across the two. Timer events are fed straight to
 * EvTimer, and no real time passes. The state that decides the outcome is MonitorMode and Busy in
 * the tables, plus whether a poll is under way.
 */
#include "ladder/app/ClientRequestQueue.h"
#include "ladder/app/ClientTimers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace selvan;

namespace {

// Records the codes that reach the editor, and what the monitor poll saw.
struct Recorder : EditorCodeReceiver, MonitorPoller {
    ProgramTables* t = nullptr;
    std::vector<std::string> log;
    bool pollEndsMonitoring = false;
    bool underWay = false;

    int EditorCommand(int code, int tag) override
    {
        // The entry also notes a wrong tag and whether Busy was set at the moment of the call, so
        // one string comparison checks all three.
        log.push_back("code " + std::to_string(code) + (tag == EditorCodeTag ? "" : " bad tag")
                      + (t->Mode.Busy ? " busy" : ""));
        return 0;
    }
    void PollMonitor() override
    {
        log.push_back(std::string("poll") + (t->Mode.Busy ? " busy" : ""));
        // Monitoring ends inside the poll, so the tick must look at MonitorMode again after the
        // call.
        if (pollEndsMonitoring) t->Mode.MonitorMode = false;
    }
    bool PollUnderWay() const override { return underWay; }
    void ResumePoll() override { log.push_back(std::string("resume") + (t->Mode.Busy ? " busy" : "")); }
};

struct Fixture {
    std::unique_ptr<ProgramTables> t = std::make_unique<ProgramTables>();
    Recorder rec;
    EditorChannel channel;
    // Declared last because it is built from the three members above.
    ClientTimers timers{*t, channel, rec};
    Fixture()
    {
        // Recorder reads the tables on each logged call, so the pointer must be set before the
        // first timer event.
        rec.t = t.get();
        channel.EditorHwnd = &rec;
    }
};

using Log = std::vector<std::string>;

} // namespace

TEST(ClientTimers, TickPollsTheMonitorOnlyWhenNotBusy)
{
    struct Case { const char* what; bool monitor, busy, pollEnds, underWay; Log log; };
    // Each log lists the expected calls in order. With monitoring on and Busy clear, the tick
    // holds Busy for the poll and for code 2. If the poll ends monitoring, the idle code 2 follows
    // once Busy is released, which gives the third entry. If Busy was already set while
    // monitoring, the tick does nothing.
    const Case cases[] = {
        {"idle", false, false, false, false, {"code 2"}},
        {"idle and busy", false, true, false, false, {"code 2 busy"}},
        {"monitoring", true, false, false, false, {"poll busy", "code 2 busy"}},
        {"monitoring, busy", true, true, false, false, {}},
        {"the poll ends monitoring", true, false, true, false, {"poll busy", "code 2 busy", "code 2"}},
        // A poll under way goes on if it waits for the window, with Busy held for it.
        {"monitoring, a poll under way", true, false, false, true, {"resume busy", "code 2 busy"}},
        {"monitoring, a poll under way, busy", true, true, false, true, {}},
    };
    for (const Case& k : cases) {
        // A new fixture for each case keeps log entries and modes from carrying over.
        Fixture f;
        f.t->Mode.MonitorMode = k.monitor;
        f.t->Mode.Busy = k.busy;
        f.rec.pollEndsMonitoring = k.pollEnds;
        f.rec.underWay = k.underWay;
        f.timers.EvTimer(TickTimerId);
        EXPECT_EQ(f.rec.log, k.log) << k.what;
        // Busy must end as it began: released if the tick set it, kept if someone else did.
        EXPECT_EQ(f.t->Mode.Busy, k.busy) << k.what;
    }
}

TEST(ClientTimers, MonitorStepWrapsAfterTwelve)
{
    Fixture f;
    f.t->Mode.MonitorMode = true;
    std::vector<int> steps;
    // The step runs from 0 to 11: the eleventh tick stores 11, the twelfth wraps to 0, and two
    // more show that counting goes on.
    for (int i = 0; i < 14; ++i) {
        f.timers.EvTimer(TickTimerId);
        steps.push_back(f.t->setting(Setting::MonitorStep));
    }
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 1, 2}));
}

TEST(ClientTimers, SecondMinuteAndUnknownTimers)
{
    Fixture f;
    f.timers.EvTimer(SecondTimerId);
    f.timers.EvTimer(MinuteTimerId);
    // Neither 9107 nor 0 is a known timer id, so they add nothing to the log.
    f.timers.EvTimer(9107);
    f.timers.EvTimer(0);
    EXPECT_EQ(f.rec.log, (Log{"code 5", "code 6"}));
}

TEST(ClientTimers, TicksGoWhereTheChannelPointsOrNowhere)
{
    Fixture f;
    f.channel.EditorHwnd = nullptr;               // no editor yet
    f.timers.EvTimer(TickTimerId);
    EXPECT_TRUE(f.rec.log.empty());
}

TEST(MessageCodes, CodeRangesAndTheRequestQueueOrder)
{
    // Each conversion is tried at its last valid value and one past it: 67 and 68, 11 and 12, 5
    // and 6. Requests start at 1, so 0 is refused there.
    EXPECT_EQ(editorCodeFromInt(67), EditorCode::ecSimExtAnaInClose);
    EXPECT_EQ(editorCodeFromInt(42), EditorCode::ecTool12);
    EXPECT_FALSE(editorCodeFromInt(68));
    EXPECT_FALSE(editorCodeFromInt(-1));
    EXPECT_FALSE(clientRequestFromInt(0));
    EXPECT_EQ(clientRequestFromInt(11), ClientRequest::crShowStationId);
    EXPECT_FALSE(clientRequestFromInt(12));
    EXPECT_EQ(previewCodeFromInt(5), PreviewCode::pvRebuildTexts);
    EXPECT_FALSE(previewCodeFromInt(6));

    ClientRequestQueue q;
    struct Handler : ClientRequestHandler {
        std::vector<ClientRequest> got;
        void EvEditorRequest(ClientRequest r) override { got.push_back(r); }
    } h;
    q.Post(ClientRequest::crReadClock);
    q.Post(ClientRequest::crStop);
    // Post only stores the request; the handler is called from RunPending, in posting order, and
    // the result is the number delivered.
    EXPECT_TRUE(h.got.empty());
    EXPECT_EQ(q.RunPending(h), 2);
    EXPECT_EQ(h.got, (std::vector<ClientRequest>{ClientRequest::crReadClock, ClientRequest::crStop}));
    EXPECT_TRUE(q.Empty());
}

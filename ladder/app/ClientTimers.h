#pragma once
// The MDI client's three numbered timers and what each expiry does.
//
// The Qt shell runs one QTimer per id and calls EvTimer with that id; tests call
// EvTimer directly, so time is under their control.
#include "ladder/program/MessageCodes.h"
#include "ladder/program/ProgramTables.h"

namespace selvan {

constexpr int TickTimerId = 9104;          // editor tick, from the first File New
constexpr int SecondTimerId = 9105;        // while a simulation runs
constexpr int MinuteTimerId = 9106;        // while a simulation runs
constexpr int TickTimerMs = 400;
constexpr int SecondTimerMs = 1000;
constexpr int MinuteTimerMs = 60000;
constexpr int MonitorStepWrap = 12;

// One step of reading the running relay's states while monitoring.
class MonitorPoller {
public:
    virtual ~MonitorPoller() = default;
    virtual void PollMonitor() = 0;
    // A poll's exchanges are under way without holding the window: the poll ends later.
    virtual bool PollUnderWay() const { return false; }
    // Goes on with a poll under way that waits for the window to be free.
    virtual void ResumePoll() {}
};

class ClientTimers {
public:
    ClientTimers(ProgramTables& tables, const EditorChannel& editor, MonitorPoller& poller)
        : t_(tables), editor_(editor), poller_(poller) {}

    // The tick timer: while monitoring and not Busy, one monitor poll step (Busy held
    // around it) and then ecTick, or while the last poll is still under way its next step
    // if it waits for a free window (Busy held around it) and ecTick; while monitoring and
    // Busy, nothing; otherwise ecTick.
    // The second and minute timers send ecSecondTick and ecMinuteTick. Other ids: nothing.
    void EvTimer(int id);

private:
    ProgramTables& t_;
    const EditorChannel& editor_;
    MonitorPoller& poller_;
};

} // namespace selvan

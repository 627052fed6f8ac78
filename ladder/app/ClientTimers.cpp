/*
 * Turns timer expiries into editor codes, with a monitor poll step first on the tick timer while
 * monitoring. Busy is raised around the poll and its ecTick, so a tick that arrives during them
 * does nothing.
 */
#include "ladder/app/ClientTimers.h"

namespace selvan {

void ClientTimers::EvTimer(int id)
{
    switch (id) {
    case TickTimerId: {
        // Going on with an unfinished poll leaves MonitorStep as it is; only a new poll advances
        // it.
        if (t_.Mode.MonitorMode && !t_.Mode.Busy && poller_.PollUnderWay()) {
            t_.Mode.Busy = true;
            poller_.ResumePoll();
            editor_.Send(EditorCode::ecTick);
            t_.Mode.Busy = false;
        } else if (t_.Mode.MonitorMode && !t_.Mode.Busy) {
            auto& step = t_.setting(Setting::MonitorStep);
            ++step;
            t_.Mode.Busy = true;
            poller_.PollMonitor();
            editor_.Send(EditorCode::ecTick);
            t_.Mode.Busy = false;
            // Wrapped after the poll, not before: counting up from 0, the polls run with steps 1
            // to 12, and 12 then becomes 0.
            if (step >= MonitorStepWrap) step = 0;
        }
        // Tested again: the poll may have ended monitoring (a dead line drops the link).
        if (!t_.Mode.MonitorMode) editor_.Send(EditorCode::ecTick);
        break;
    }
    case SecondTimerId:
        editor_.Send(EditorCode::ecSecondTick);
        break;
    case MinuteTimerId:
        editor_.Send(EditorCode::ecMinuteTick);
        break;
    default:
        break;
    }
}

} // namespace selvan

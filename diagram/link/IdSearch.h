#pragma once
// The station-number search: "MR" to every number from low to high, one number a step,
// until a relay answers; past the range one more "MR" under the diagram's own number.
// A refusal ends the search (its text has been shown), and so does a line whose device
// went away (said with the numbers tried, unless quiet). The search dialog runs the steps
// from its timers; tests run them in a loop.
#include "diagram/link/LinkSession.h"

#include <optional>

namespace dorvik {

class IdSearch {
public:
    enum class State { Running, Found, NotFound };

    // The range is taken smaller number first. `quiet`: no message when nothing answers.
    IdSearch(LinkSession& session, int low, int high, bool quiet);

    // One step: one station number (or the last try). Nothing more after the end.
    State Step();
    // Ends the search without a result (the dialog's Cancel).
    void Cancel();

    State state() const { return state_; }
    std::optional<int> Found() const { return state_ == State::Found ? std::optional<int>(m_nFoundId) : std::nullopt; }
    int m_nLowId = 0;
    int m_nHighId = 99;
    int m_nCurrentId = 0;
    int ProgressRange() const { return m_nHighId - m_nLowId; }
    // The station number the next step tries (past the range, the diagram's own).
    int NextId() const { return m_nCurrentId <= m_nHighId ? m_nCurrentId : session_.Settings().StationNumber(); }
    int ProgressPosition() const;

    // Runs the steps to the end.
    std::optional<int> RunToEnd();

private:
    // The line went away at the current number: the search ends there.
    State lineGone();

    LinkSession& session_;
    bool m_bQuiet;
    int m_nFoundId = 0;
    bool lastRefused_ = false;
    State state_ = State::Running;
};

} // namespace dorvik

#include "diagram/link/IdSearch.h"

#include "diagram/link/LinkTexts.h"

#include <algorithm>
#include <string>

namespace dorvik {

IdSearch::IdSearch(LinkSession& session, int low, int high, bool quiet)
    : m_nLowId(std::clamp(std::min(low, high), 0, 99)),
      m_nHighId(std::clamp(std::max(low, high), 0, 99)),
      m_nCurrentId(m_nLowId),
      session_(session),
      m_bQuiet(quiet)
{
}

int IdSearch::ProgressPosition() const { return std::clamp(m_nCurrentId - m_nLowId, 0, ProgressRange()); }

void IdSearch::Cancel()
{
    if (state_ == State::Running) state_ = State::NotFound;
}

IdSearch::State IdSearch::Step()
{
    if (state_ != State::Running) return state_;
    if (m_nCurrentId <= m_nHighId) {
        if (lastRefused_) {
            state_ = State::NotFound;
            return state_;
        }
        // One station after another: a try does not wait for the late replies of the
        // stations before (the search would take minutes).
        LinkOutcome o = session_.Exchange(BuildModelReadFrame(m_nCurrentId), ExchangeNotice::User,
                                          relaylink::DorvikMaxTries, true);
        // An answer that may be an earlier station's, late: this station confirms it
        // first, under the rule that waits for the earlier ones.
        if (o.answered() && o.uncertain) o = session_.Exchange(BuildModelReadFrame(m_nCurrentId), ExchangeNotice::User, 1);
        if (o.answered()) {
            m_nFoundId = m_nCurrentId;
            state_ = State::Found;
            return state_;
        }
        if (session_.LineGone()) return lineGone();
        lastRefused_ = o.reply.refused();
        ++m_nCurrentId;
        return state_;
    }
    // Past the range: one try under the diagram's own number.
    session_.g_nIdNumber = session_.Settings().StationNumber();
    if (session_.Exchange(BuildModelReadFrame(session_.g_nIdNumber)).answered()) {
        m_nFoundId = session_.g_nIdNumber;
        state_ = State::Found;
    } else {
        state_ = State::NotFound;
        if (!m_bQuiet) session_.ShowMessage(StrNoAnswer);
    }
    return state_;
}

IdSearch::State IdSearch::lineGone()
{
    // Nothing more can be tried on the line: the message names the numbers that were.
    state_ = State::NotFound;
    if (m_bQuiet) return state_;
    if (m_nCurrentId == m_nLowId)
        session_.ShowMessage(StrSearchLineLostAtOne, {std::to_string(m_nLowId)});
    else
        session_.ShowMessage(StrSearchLineLost, {std::to_string(m_nLowId), std::to_string(m_nCurrentId)});
    return state_;
}

std::optional<int> IdSearch::RunToEnd()
{
    while (Step() == State::Running) {}
    return Found();
}

} // namespace dorvik

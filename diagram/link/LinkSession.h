#pragma once
// Dorvik's side of the relay link: the station number the frames carry, the link flags
// of the diagram that opened the link, the relay's clock, and the exchange with
// recovery. An exchange that fails three times stops a running transfer; a refusal
// shows its text; a silent relay is searched for over the port dialog's range
// (automatic search) or asked for its station number, and the link is dropped when
// nothing answers. The windows around it are reached through LinkHost, the diagram's
// settings through DiagramLinkSettings.
#include "diagram/link/LinkFrames.h"
#include "diagram/link/LinkReplies.h"
#include "diagram/link/LinkSettings.h"
#include "platform/Messages.h"
#include "relaylink/DorvikExchange.h"
#include "relaylink/LineCoroutine.h"
#include "relaylink/LineRunner.h"

#include <coroutine>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace dorvik {

// The numbered timers of the link view that the exchange stops and starts.
namespace LinkTimer {
inline constexpr int Poll = 6;            // the online poll, 400 ms
inline constexpr int Upload = 11;
inline constexpr int Download = 12;
inline constexpr int PollMs = 400;
} // namespace LinkTimer

class LinkHost {
public:
    virtual ~LinkHost() = default;
    virtual void KillTimer(int id) = 0;
    virtual void SetTimer(int id, int ms) = 0;
    virtual void HideTransferProgress() = 0;
    // The station search over low..high (its dialog, modal); the number that answered.
    // `quiet`: no message when nothing answers.
    virtual std::optional<int> RunIdSearch(int low, int high, bool quiet) = 0;
    virtual void ClosePort() = 0;
    // Leaves monitor mode without stopping the relay (the link is lost).
    virtual void LeaveMonitor() = 0;
    virtual void Repaint() = 0;
    // A modal dialog or message is up (the user's, or one of the link's own): what runs
    // by itself in the background neither speaks nor talks to the relay meanwhile.
    virtual bool DialogUp() const = 0;
    // How many modal dialogs and messages are up, one over the other.
    virtual int DialogsUp() const { return DialogUp() ? 1 : 0; }
};

// Code on the runner that does not go on, after an exchange, while the window is not its
// own (a modal dialog or message is up): it waits there, saying nothing and sending
// nothing, until its holder resumes it or drops it.
class ExchangeTurn {
public:
    virtual ~ExchangeTurn() = default;
    // The code may not go on now.
    virtual bool MustWait() const = 0;
    // It waits at `code`, which its holder resumes (or destroys) later.
    virtual void Hold(std::coroutine_handle<> code) = 0;
};

// The link flags of the link view.
struct LinkFlags {
    bool m_bConnected = false;
    bool m_bMonitoring = false;
    bool m_bUploading = false;
    bool m_bDownloading = false;
    bool m_bLinkLost = false;
};

// Whom a failed exchange is reported to. A request the user made shows what went wrong;
// a background poll (the clock read of the online poll, the polls of monitoring, which
// say their failures themselves once a monitoring session) raises no message box over a
// refusal or over a request that went unanswered while the link stands: the relay going
// silent for good is still reported, as it drops the link. The last steps of a program
// write say what a lost reply means for the program written (LossByCaller).
enum class ExchangeNotice { User, Background, LossByCaller };

// What the last read of the relay's clock found.
enum class RelayClockState {
    NotRead,
    Known,      // running, and every field of the reply in range
    Unknown,    // not set, not running, a field out of range, or no usable reply
};

struct LinkOutcome {
    relaylink::ExchangeResult result = relaylink::ExchangeResult::Failed;
    relaylink::DeviceReply reply;
    // The request got no answer, but the relay was found again (under its own or an
    // adopted station number) and the link stands; the request was not carried out.
    bool relinked = false;
    // The last try got nothing at all: no reply in time and none begun.
    bool silent = false;
    // A station search's answer that came while an earlier station's frame could still
    // be answered: it may be that one's, late.
    bool uncertain = false;
    // The link was found lost and dropped; its message is said (with what the caller
    // gave it to add, see LinkSession::LossNote).
    bool linkLost = false;
    bool answered() const { return result != relaylink::ExchangeResult::Failed; }
    bool refused() const { return !answered() && reply.refused(); }
};

class LinkSession {
public:
    LinkSession(relaylink::SerialLine& line, platform::MessageSink& messages);

    // The diagram that opened the link and its windows (connect sets them).
    void Bind(DiagramLinkSettings& settings, LinkHost& host);
    void Unbind()
    {
        settings_ = nullptr;
        host_ = nullptr;
    }
    bool Bound() const { return settings_ && host_; }
    bool BoundTo(const DiagramLinkSettings& settings) const { return settings_ == &settings; }
    DiagramLinkSettings& Settings() { return *settings_; }
    LinkHost& Host() { return *host_; }
    platform::MessageSink& Messages() { return messages_; }

    relaylink::DorvikExchange& Raw() { return exchange_; }
    // The serial device went away and the line closed itself: nothing can be sent on it.
    bool LineGone() const { return line_.closedItself(); }

    // One request with Dorvik's rule and the recovery after three failed tries. `tries`:
    // fewer, for a caller that tries again on its own and has already found the relay
    // answering (no recovery then).
    // `probe`: a station search's request, whose tries do not wait for earlier frames'
    // late replies (see relaylink::ReplyTry).
    // Blocking: it runs after the runner's task, if any, was left (one task on the line
    // at a time).
    LinkOutcome Exchange(const LinkFrame& frame, ExchangeNotice notice = ExchangeNotice::User,
                         int tries = relaylink::DorvikMaxTries, bool probe = false);
    // The same for code that awaits it (a poll of monitoring): its exchanges, the
    // recovery's included, run the way `way` says. A message box or the station search it
    // opens runs its own exchanges blocking.
    relaylink::LineCoroutine<LinkOutcome> ExchangeOn(relaylink::LineWay way, LinkFrame frame,
                                                     ExchangeNotice notice = ExchangeNotice::User,
                                                     int tries = relaylink::DorvikMaxTries, bool probe = false);
    // "IR" up to three times; the relay's station number when it answered.
    std::optional<int> ReadIdNumber();
    // After a request that got nothing at all: whether the relay still answers, with the
    // recovery of a request that failed three times (station check, search, the link
    // dropped when nothing answers), the search only when the relay does not answer under
    // its number. For a caller that tried once.
    LinkOutcome CheckRelay(LinkOutcome unanswered);
    relaylink::LineCoroutine<LinkOutcome> CheckRelayOn(relaylink::LineWay way, LinkOutcome unanswered);

    // The runner on which exchanges may run without holding the window (the program's
    // event loop); none: every exchange runs blocking (tests, fuzz targets).
    void SetRunner(std::shared_ptr<relaylink::LineRunner> runner) { runner_ = std::move(runner); }
    const std::shared_ptr<relaylink::LineRunner>& Runner() const { return runner_; }
    // Asked after each exchange made on the runner whether the code may go on (see
    // ExchangeTurn); none: it goes on at once. Set by the code that starts on the runner,
    // for as long as it is under way.
    void SetTurn(ExchangeTurn* turn) { turn_ = turn; }
    void ClearTurn(const ExchangeTurn* turn)
    {
        if (turn_ == turn) turn_ = nullptr;
    }
    // How many exchanges were made blocking (the user's commands among them): code held
    // between its exchanges learns from it whether the line was used meanwhile.
    std::uint64_t BlockingExchanges() const { return blockingExchanges_; }
    // An exchange of `frame` would now have to wait before its first try, as an earlier
    // frame's late reply may still come (see relaylink::LateReplies).
    bool WouldWait(const LinkFrame& frame);
    // What a failure means for the operation under way (the program was not read, say),
    // set for the operation's lifetime: the first failure message of the session in that
    // time says it too, in the same box, so that one failure makes one message. The
    // operation says it itself (ShowNote) only when no message did.
    class FailureNote {
    public:
        // `textId`: said with a refusal or another failure (0: with none, for a failure the
        // operation goes on after); `lostId`: said when the link is found lost.
        FailureNote(LinkSession& s, int textId, int lostId)
            : s_(s), was_(s.note_), wasLost_(s.lostNote_), wasSaid_(s.noteSaid_)
        {
            s.note_ = textId;
            s.lostNote_ = lostId;
            s.noteSaid_ = false;
        }
        FailureNote(LinkSession& s, int textId) : FailureNote(s, textId, textId) {}
        ~FailureNote()
        {
            // A note said inside a note's time said the operation's failure too.
            const bool said = s_.noteSaid_;
            s_.note_ = was_;
            s_.lostNote_ = wasLost_;
            s_.noteSaid_ = wasSaid_ || said;
        }
        FailureNote(const FailureNote&) = delete;
        FailureNote& operator=(const FailureNote&) = delete;

    private:
        LinkSession& s_;
        int was_;
        int wasLost_;
        bool wasSaid_;
    };
    // The note of the operation under way, unless a message said it already.
    void ShowNote();
    bool NoteSaid() const { return noteSaid_; }

    // "BRR01": the reply's fields that lie in their ranges go into g_clock, each other
    // field keeps its value. True when the clock is known (m_clockState). A clock that is
    // not set or reads out of range raises no message: it shows as unknown. `notice`:
    // Background for the online poll's read.
    bool ReadDeviceClock(ExchangeNotice notice = ExchangeNotice::User);
    relaylink::LineCoroutine<bool> ReadDeviceClockOn(relaylink::LineWay way, ExchangeNotice notice);
    // "IR" (the station number the relay answers under), then "BWR01" with `clock`;
    // g_clock takes it when the relay accepted it.
    bool WriteDeviceClock(const DeviceClock& clock);

    // A reply field out of range: the protocol error message naming it.
    void ReportProtocolError(const std::string& field);
    void ShowMessage(int textId, std::vector<std::string> args = {}, std::string detail = {});
    // The text of a refusal code: the relay's table by number ('9' and 'A' share one),
    // any other code by its character.
    void ShowRefusal(char code);
    bool Confirm(int textId, std::vector<std::string> args = {});

    int g_nIdNumber = 0;               // the station number of the next frames
    bool g_bAutoSearch = false;        // the port dialog asked for an automatic search
    int m_nSearchLowId = 0;
    int m_nSearchHighId = 99;
    LinkFlags flags;
    DeviceClock g_clock;
    RelayClockState m_clockState = RelayClockState::NotRead;
    int m_nDeviceModel = 0;
    std::string m_strDeviceText;

private:
    // Waits at the turn's hold (see Raw).
    struct TurnAwait {
        ExchangeTurn& turn;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> code) const { turn.Hold(code); }
        void await_resume() const noexcept {}
    };
    // One exchange by the rule, the way `way` says; blocking, after the runner's task, if
    // any, was left (one task on the line at a time). `continues`: more tries of that
    // earlier request of the same frame (see relaylink::LateReplies: a retry is the same
    // request).
    relaylink::LineCoroutine<relaylink::DorvikOutcome> Raw(relaylink::LineWay way, LinkFrame f, bool monitoring,
                                                           int tries, bool probe = false,
                                                           relaylink::RequestId continues = 0);
    void stopTransfers();
    void leaveMonitorLost();
    // The link is gone: "the relay does not answer", with what the loss means for the
    // request (`unanswered`) and for the operation under way in the same box.
    void SayLinkLost(int unanswered);
    // The relay was found again, but the request was not answered: what that means
    // (`unanswered`, 0: nothing to say), `searched`: found by the station search.
    void SayRelinked(int unanswered, bool searched);
    // The relay was silent three times: search for it or ask its number. `unanswered`:
    // the text that says what the lost reply means, shown when the link stands (0: none).
    relaylink::LineCoroutine<LinkOutcome> recoverSilence(relaylink::LineWay way, LinkOutcome out, int unanswered);
    relaylink::LineCoroutine<std::optional<int>> ReadIdNumberOn(relaylink::LineWay way);

    relaylink::SerialLine& line_;
    relaylink::DorvikExchange exchange_;
    platform::MessageSink& messages_;
    DiagramLinkSettings* settings_ = nullptr;
    LinkHost* host_ = nullptr;
    std::shared_ptr<relaylink::LineRunner> runner_;
    ExchangeTurn* turn_ = nullptr;
    std::uint64_t blockingExchanges_ = 0;
    int note_ = 0;
    int lostNote_ = 0;
    bool noteSaid_ = false;
};

// The decoded reply of an answered exchange; a reply with a bad field is reported as a
// protocol error and gives nothing.
template <class T, class F>
std::optional<T> DecodeAnswer(LinkSession& s, const LinkOutcome& o, F decoder)
{
    if (!o.answered()) return std::nullopt;
    const Decoded<T> d = decoder(o.reply);
    if (!d) {
        s.ReportProtocolError(d.problem);
        return std::nullopt;
    }
    return *d;
}

// The relay's model and its system settings, each read with one exchange.
std::optional<ModelReply> ReadRelayModel(LinkSession& s);
std::optional<SystemReply> ReadRelaySystem(LinkSession& s);

} // namespace dorvik

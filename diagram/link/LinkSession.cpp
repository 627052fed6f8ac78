#include "diagram/link/LinkSession.h"

#include "diagram/link/LinkTexts.h"
#include "diagram/link/ProgramTransfer.h"
#include "diagram/model/MessageDialogs.h"
#include "relaylink/DeviceError.h"
#include "relaylink/LateReplies.h"

#include <stdexcept>
#include <utility>

namespace dorvik {

using relaylink::DeviceCommand;
using relaylink::ExchangeResult;

LinkSession::LinkSession(relaylink::SerialLine& line, platform::MessageSink& messages)
    : line_(line), exchange_(line), messages_(messages)
{
}

void LinkSession::Bind(DiagramLinkSettings& settings, LinkHost& host)
{
    settings_ = &settings;
    host_ = &host;
}

void LinkSession::ShowMessage(int textId, std::vector<std::string> args, std::string detail)
{
    CMessageDlg dlg;
    dlg.m_nText = textId;
    dlg.m_args = std::move(args);
    dlg.m_strDetail = std::move(detail);
    if (note_ != 0 && !noteSaid_ && textId != note_) {
        dlg.m_notes.push_back(note_);
        noteSaid_ = true;
    }
    dlg.DoModal(messages_);
}

bool LinkSession::Confirm(int textId, std::vector<std::string> args)
{
    CConfirmDlg dlg;
    dlg.m_nText = textId;
    dlg.m_args = std::move(args);
    return dlg.DoModal(messages_) == IdOk;
}

relaylink::LineCoroutine<relaylink::DorvikOutcome> LinkSession::Raw(relaylink::LineWay way, LinkFrame f, bool monitoring,
                                                                    int tries, bool probe,
                                                                    relaylink::RequestId continues)
{
    relaylink::SerialLine& line = exchange_.line();
    // A blocking exchange holds the window: an earlier request of its very frame (the
    // online poll's clock read when the clock dialog reads it, say) does not hold it up,
    // as that one's reply answers it as well (see relaylink::LateReplies).
    if (way.isBlocking()) {
        ++blockingExchanges_;
        if (runner_ && runner_->busy()) runner_->abandon();
    }
    const auto task = co_await relaylink::exchangeOn(
        way, line, std::make_shared<relaylink::DorvikExchangeTask>(line, f.frame, f.op, monitoring, tries, probe,
                                                                       continues, way.isBlocking()));
    // On the runner the exchange ended from the event loop, maybe inside a dialog or
    // message of someone else's: the code waits here until the window is free again,
    // before anything it does with the outcome (a message, another exchange).
    if (!way.isBlocking() && turn_ && turn_->MustWait()) co_await TurnAwait{*turn_};
    co_return task->outcome();
}

bool LinkSession::WouldWait(const LinkFrame& f)
{
    relaylink::LateReplies& late = exchange_.line().lateReplies();
    return late.heldUntil(f.frame, 0, exchange_.line().now()).has_value();
}

void LinkSession::ReportProtocolError(const std::string& field) { ShowMessage(StrProtocolError, {field}); }

void LinkSession::stopTransfers()
{
    if (flags.m_bDownloading) {
        host_->KillTimer(LinkTimer::Download);
        flags.m_bDownloading = false;
    }
    if (flags.m_bUploading) {
        host_->KillTimer(LinkTimer::Upload);
        flags.m_bUploading = false;
    }
    host_->HideTransferProgress();
}

void LinkSession::ShowRefusal(char code)
{
    // Every refusal says so: the codes of the relay's table by their texts ('9' and 'A'
    // share one), any other code by its character.
    if (code >= '1' && code <= '8') ShowMessage(StrRefusalFirst + (code - '1'));
    else if (code == '9' || code == 'A') ShowMessage(StrRefusalIdNumber);
    else ShowMessage(StrRefusedOther, {relaylink::refusalCodeText(code)});
}

void LinkSession::leaveMonitorLost()
{
    if (!flags.m_bMonitoring) return;
    flags.m_bLinkLost = true;
    host_->LeaveMonitor();
    flags.m_bLinkLost = false;
}

namespace {

// What it means that a request got no answer. A read was simply not carried out. A
// command that changes the relay may have been carried out all the same: what was lost
// may be the relay's reply.
int UnansweredText(DeviceCommand command)
{
    switch (command) {
    case DeviceCommand::CmdClear: return StrMaybeCleared;
    case DeviceCommand::CmdRun: return StrMaybeRunning;
    case DeviceCommand::CmdStop: return StrMaybeStopped;
    case DeviceCommand::CmdPassword: return StrMaybePassword;
    default: return relaylink::changesRelay(command) ? StrMaybeChanged : StrRequestUnanswered;
    }
}

bool MayHaveChanged(int unansweredText) { return unansweredText != 0 && unansweredText != StrRequestUnanswered; }

} // namespace

LinkOutcome LinkSession::Exchange(const LinkFrame& f, ExchangeNotice notice, int tries, bool probe)
{
    return relaylink::runToEnd(ExchangeOn(relaylink::LineWay::blocking(), f, notice, tries, probe));
}

relaylink::LineCoroutine<LinkOutcome> LinkSession::ExchangeOn(relaylink::LineWay way, LinkFrame f, ExchangeNotice notice,
                                                              int tries, bool probe)
{
    if (!Bound()) throw std::logic_error("relay exchange without a link view");
    const relaylink::DorvikOutcome raw = co_await Raw(way, f, flags.m_bMonitoring, tries, probe);
    LinkOutcome out{raw.result, raw.reply, false};
    out.silent = raw.reply.status() == relaylink::ReplyStatus::Incomplete && raw.reply.size() == 0;
    out.uncertain = raw.uncertain;
    if (out.answered()) co_return out;   // answered, an empty block slot, or a skipped value read
    // A preset write from the panel fails once and quietly.
    if (f.frame.command() == DeviceCommand::CmdPresetWrite) co_return out;

    const bool user = notice == ExchangeNotice::User;
    if (raw.refused()) {
        stopTransfers();
        if (user || notice == ExchangeNotice::LossByCaller) ShowRefusal(raw.reply.errorCode());
        co_return out;
    }
    // A caller that asked for fewer tries tries again on its own: no search for the relay.
    if (tries < relaylink::DorvikMaxTries) co_return out;
    co_return co_await recoverSilence(way, std::move(out), user ? UnansweredText(f.frame.command()) : 0);
}

LinkOutcome LinkSession::CheckRelay(LinkOutcome unanswered)
{
    return relaylink::runToEnd(CheckRelayOn(relaylink::LineWay::blocking(), std::move(unanswered)));
}

relaylink::LineCoroutine<LinkOutcome> LinkSession::CheckRelayOn(relaylink::LineWay way, LinkOutcome unanswered)
{
    // With automatic search, the search (its dialog) only when the relay does not answer
    // under its number: a relay that leaves one kind of request unanswered is still there.
    if (g_bAutoSearch && flags.m_bConnected) {
        // Its tries are one request (a late reply of one answers it), at the rule's pace.
        const LinkFrame f = BuildIdReadFrame(g_nIdNumber);
        if (!(co_await Raw(way, f, false, relaylink::DorvikMaxTries)).silent()) co_return unanswered;
    }
    co_return co_await recoverSilence(way, std::move(unanswered), 0);
}

void LinkSession::SayLinkLost(int unanswered)
{
    // One box: that the relay does not answer, what the lost reply may mean, and what
    // the operation under way could not do.
    CMessageDlg dlg;
    dlg.m_nText = StrNoAnswer;
    if (MayHaveChanged(unanswered)) dlg.m_notes.push_back(unanswered);
    if (lostNote_ != 0 && !noteSaid_) {
        dlg.m_notes.push_back(lostNote_);
        noteSaid_ = true;
    }
    dlg.DoModal(messages_);
}

void LinkSession::SayRelinked(int unanswered, bool searched)
{
    if (unanswered == 0) return;
    // With an operation under way, the same box says that the search interrupted it and
    // what that means for it.
    CMessageDlg dlg;
    dlg.m_nText = unanswered;
    if (note_ != 0 && !noteSaid_) {
        if (searched) dlg.m_notes.push_back(StrTransferInterrupted);
        dlg.m_notes.push_back(note_);
        noteSaid_ = true;
    }
    dlg.DoModal(messages_);
}

void LinkSession::ShowNote()
{
    if (note_ != 0 && !noteSaid_) ShowMessage(note_);
}

relaylink::LineCoroutine<LinkOutcome> LinkSession::recoverSilence(relaylink::LineWay way, LinkOutcome out, int unanswered)
{
    if (g_bAutoSearch) {
        // Inside the search itself the link is down: a silent station is just skipped.
        if (!flags.m_bConnected) co_return out;
        host_->KillTimer(LinkTimer::Poll);
        flags.m_bConnected = false;
        flags.m_bUploading = false;
        flags.m_bDownloading = false;
        host_->KillTimer(LinkTimer::Upload);
        host_->KillTimer(LinkTimer::Download);
        host_->HideTransferProgress();
        // The search runs its own exchanges blocking, behind its dialog.
        const std::optional<int> found = host_->RunIdSearch(m_nSearchLowId, m_nSearchHighId, true);
        if (found) {
            settings_->SetStationNumber(*found);
            g_nIdNumber = *found;
            flags.m_bConnected = true;
            host_->SetTimer(LinkTimer::Poll, LinkTimer::PollMs);
            settings_->SetLinkBlockAddresses();
            out.relinked = true;
            SayRelinked(unanswered, true);
            co_return out;
        }
        host_->ClosePort();
        leaveMonitorLost();
        host_->Repaint();
        out.linkLost = true;
        SayLinkLost(unanswered);
        co_return out;
    }

    flags.m_bUploading = false;
    flags.m_bDownloading = false;
    host_->KillTimer(LinkTimer::Upload);
    host_->KillTimer(LinkTimer::Download);
    host_->HideTransferProgress();
    const std::optional<int> n = co_await ReadIdNumberOn(way);
    if (!n) {
        if (flags.m_bConnected) {
            flags.m_bConnected = false;
            host_->KillTimer(LinkTimer::Poll);
            host_->ClosePort();
        }
        leaveMonitorLost();
        out.linkLost = true;
        SayLinkLost(unanswered);
        co_return out;
    }
    if (*n == settings_->StationNumber()) {
        // The relay answers under the diagram's own number: the link stands, but this
        // request was not answered.
        g_nIdNumber = *n;
        out.relinked = true;
        SayRelinked(unanswered, false);
        co_return out;
    }
    if (flags.m_bConnected) host_->KillTimer(LinkTimer::Poll);
    if (Confirm(StrAdoptStation, {std::to_string(*n)})) {
        settings_->SetStationNumber(*n);
        g_nIdNumber = *n;
        if (flags.m_bConnected) host_->SetTimer(LinkTimer::Poll, LinkTimer::PollMs);
        settings_->SetLinkBlockAddresses();
        out.relinked = true;
        SayRelinked(unanswered, false);
        co_return out;
    }
    if (flags.m_bConnected) {
        host_->ClosePort();
        flags.m_bConnected = false;
    }
    leaveMonitorLost();
    if (MayHaveChanged(unanswered)) ShowMessage(unanswered);
    co_return out;
}

std::optional<int> LinkSession::ReadIdNumber()
{
    return relaylink::runToEnd(ReadIdNumberOn(relaylink::LineWay::blocking()));
}

relaylink::LineCoroutine<std::optional<int>> LinkSession::ReadIdNumberOn(relaylink::LineWay way)
{
    // Three tries of one request, each judged on its own.
    const LinkFrame f = BuildIdReadFrame(g_nIdNumber);
    relaylink::RequestId request = 0;
    for (int tries = 0; tries < relaylink::DorvikMaxTries; ++tries) {
        const relaylink::DorvikOutcome o = co_await Raw(way, f, false, 1, false, request);
        request = o.request;
        if (o.result == ExchangeResult::Answered) {
            const Decoded<int> id = DecodeIdReply(o.reply);
            if (id) co_return *id;
            ReportProtocolError(id.problem);
            co_return std::nullopt;
        }
        if (!o.reply.refused()) continue;
        const char code = o.reply.errorCode();
        if (code == 'A') {
            ShowMessage(StrRefusalIdNumber);
            continue;
        }
        if (flags.m_bDownloading) {
            host_->KillTimer(LinkTimer::Download);
            flags.m_bDownloading = false;
        } else if (flags.m_bUploading) {
            host_->KillTimer(LinkTimer::Upload);
            flags.m_bUploading = false;
        } else if (flags.m_bMonitoring) {
            host_->KillTimer(LinkTimer::Poll);
        }
        host_->HideTransferProgress();
        if (code >= '1' && code <= '9') ShowRefusal(code);
        else if (o.reply.bytes().size() > 4 && o.reply.bytes()[4] == '1') ShowMessage(StrRefusalFirst + 6);
        else ShowMessage(StrRefusedOther, {relaylink::refusalCodeText(code)});
        co_return std::nullopt;
    }
    co_return std::nullopt;
}

bool LinkSession::ReadDeviceClock(ExchangeNotice notice)
{
    return relaylink::runToEnd(ReadDeviceClockOn(relaylink::LineWay::blocking(), notice));
}

relaylink::LineCoroutine<bool> LinkSession::ReadDeviceClockOn(relaylink::LineWay way, ExchangeNotice notice)
{
    const LinkOutcome o = co_await ExchangeOn(way, BuildClockReadFrame(g_nIdNumber), notice);
    // A read skipped while monitoring tells nothing new of the clock.
    if (o.result == ExchangeResult::Skipped) co_return m_clockState == RelayClockState::Known;
    const std::optional<ClockFields> c = o.answered() ? DecodeClockFields(o.reply) : std::nullopt;
    if (c) c->ApplyTo(g_clock);
    m_clockState = c && c->Complete() ? RelayClockState::Known : RelayClockState::Unknown;
    co_return m_clockState == RelayClockState::Known;
}

bool LinkSession::WriteDeviceClock(const DeviceClock& clock)
{
    const LinkOutcome id = Exchange(BuildIdReadFrame(g_nIdNumber));
    if (!id.answered()) return false;
    const Decoded<int> n = DecodeIdReply(id.reply);
    if (!n) {
        ReportProtocolError(n.problem);
        return false;
    }
    g_nIdNumber = *n;
    if (!Exchange(BuildClockWriteFrame(g_nIdNumber, clock)).answered()) return false;
    g_clock = clock;
    g_clock.g_bRtcNotRunning = false;
    return true;
}

std::optional<ModelReply> ReadRelayModel(LinkSession& s)
{
    return DecodeAnswer<ModelReply>(s, s.Exchange(BuildModelReadFrame(s.g_nIdNumber)), DecodeModelReply);
}

std::optional<SystemReply> ReadRelaySystem(LinkSession& s)
{
    return DecodeAnswer<SystemReply>(s, s.Exchange(BuildSystemReadFrame(s.g_nIdNumber)), DecodeSystemReply);
}

} // namespace dorvik

/*
 * Runs each relay command as a chain of frames through the link session; on a standing link a
 * value goes into the diagram only after its frame was answered. Connecting settles the station
 * number first, then reads system data and model, and raises m_bConnected only after the last
 * check; a failure before that closes the port. Later commands leave the port alone and report
 * StayOpen or an empty optional, so the dialog can try again. Frames are addressed with the
 * session's g_nIdNumber, so it has to be current before anything is sent.
 */
#include "diagram/link/DeviceCommands.h"

#include "diagram/link/DeviceModelCheck.h"
#include "diagram/link/IdSearch.h"
#include "diagram/link/LinkTexts.h"

#include <algorithm>

namespace dorvik {

namespace {

// Connect failed: the port closes. While the link is being made there is no link that
// could stand, so connect's exchanges leave a step that got no usable answer to connect
// (ExchangeNotice::LossByCaller), which says that the relay did not answer, unless a
// message already said why (`said`: a refusal, the link found lost, a reply field out
// of range, the station search's own message).
ConnectResult failConnect(LinkSession& s, bool said)
{
    s.Host().ClosePort();
    if (!said) s.ShowMessage(StrNoAnswer);
    return {};
}

// Whether the exchange of a step that got no answer said why.
bool FailureSaid(const LinkOutcome& o) { return o.refused() || o.linkLost; }

// A read of connect: the decoded reply, or none and whether a message said why.
template <class T>
struct ConnectRead {
    std::optional<T> reply;
    bool said = false;
};

template <class T, class F>
ConnectRead<T> ReadForConnect(LinkSession& s, const LinkFrame& frame, F decoder)
{
    const LinkOutcome o = s.Exchange(frame, ExchangeNotice::LossByCaller);
    if (!o.answered()) return {std::nullopt, FailureSaid(o)};
    // An answer that fails to decode counts as said, because DecodeAnswer has then reported it.
    // The flag is also true beside a good reply, so callers look at it only when the reply is
    // empty.
    return {DecodeAnswer<T>(s, o, decoder), true};
}

} // namespace

ConnectResult ConnectDevice(LinkSession& s, const PortChoice& choice)
{
    DiagramLinkSettings& doc = s.Settings();
    s.g_bAutoSearch = choice.m_nSearchMode == 1;
    s.g_nIdNumber = doc.StationNumber();
    s.m_clockState = RelayClockState::NotRead;   // a new connection: its clock is read afresh

    // Sorting comes before clamping, so a range typed backwards still works: 40 and 7 search
    // 7..40, and 120 and 30 search 30..99.
    s.m_nSearchLowId = std::clamp(std::min(choice.m_nLowId, choice.m_nHighId), 0, 99);
    s.m_nSearchHighId = std::clamp(std::max(choice.m_nLowId, choice.m_nHighId), 0, 99);

    // This first read probes whether the diagram's own station number answers. Only plain silence
    // leads on to the search; a refusal or a lost link ends connect even when searching was
    // chosen.
    const LinkOutcome first = s.Exchange(BuildModelReadFrame(s.g_nIdNumber), ExchangeNotice::LossByCaller);
    if (!first.answered()) {
        if (FailureSaid(first) || !s.g_bAutoSearch) return failConnect(s, FailureSaid(first));
        // The search says itself that no relay answered (or the user cancelled it).
        const std::optional<int> found = s.Host().RunIdSearch(s.m_nSearchLowId, s.m_nSearchHighId, false);
        if (!found) return failConnect(s, true);
        // The session's number must change together with the diagram's, since the reads below are
        // addressed with it.
        doc.SetStationNumber(*found);
        // The decoded model is only checked here and then dropped; the read further down fetches
        // it again, so both ways of finding the station continue alike.
        s.g_nIdNumber = *found;
    } else if (!DecodeAnswer<ModelReply>(s, first, DecodeModelReply)) {
        return failConnect(s, true);
    }

    // The system reply is held back until the model has been checked, so an unsuitable relay does
    // not change this diagram's language.
    const auto system = ReadForConnect<SystemReply>(s, BuildSystemReadFrame(s.g_nIdNumber), DecodeSystemReply);
    if (!system.reply) return failConnect(s, system.said);
    const auto model = ReadForConnect<ModelReply>(s, BuildModelReadFrame(s.g_nIdNumber), DecodeModelReply);
    if (!model.reply) return failConnect(s, model.said);

    const DeviceModelCheck check = CheckDeviceModel(model.reply->modelCode, doc.ModelCode(), s.m_nDeviceModel);
    // Stored before the suitability test, because ReconnectDevice later reports this index for the
    // new diagram without checking the model again.
    s.m_nDeviceModel = check.modelIndex;
    ConnectResult r;
    r.modelIndex = check.modelIndex;
    if (!check.suits) {
        // The port stays open for the new diagram; this one stays unconnected.
        r.kind = ConnectResult::Kind::Unsuitable;
        return r;
    }
    doc.AdoptDeviceModel(check.modelIndex);
    // The station number has to be in the diagram before SetLinkBlockAddresses, as the link blocks
    // follow it.
    doc.SetStationNumber(s.g_nIdNumber);
    s.flags.m_bConnected = true;
    doc.SetLinkBlockAddresses();
    doc.SetLanguage(system.reply->language);
    s.m_strDeviceText = model.reply->VersionText();
    r.kind = ConnectResult::Kind::Connected;
    r.running = model.reply->running;
    // Only a stopped relay is polled by this timer; for a running one the caller starts monitoring
    // instead.
    if (!r.running) s.Host().SetTimer(LinkTimer::Poll, LinkTimer::PollMs);
    return r;
}

// Works without search or model check: the new diagram supplies the station number, and the model
// index comes from the preceding ConnectDevice.
ConnectResult ReconnectDevice(LinkSession& s)
{
    DiagramLinkSettings& doc = s.Settings();
    s.g_nIdNumber = doc.StationNumber();
    const auto model = ReadForConnect<ModelReply>(s, BuildModelReadFrame(s.g_nIdNumber), DecodeModelReply);
    if (!model.reply) return failConnect(s, model.said);
    s.m_strDeviceText = model.reply->VersionText();
    doc.SetLinkBlockAddresses();
    s.flags.m_bConnected = true;
    ConnectResult r;
    r.kind = ConnectResult::Kind::Connected;
    r.modelIndex = s.m_nDeviceModel;
    r.running = model.reply->running;
    if (r.running) return r;
    // The link stands from here on: a failure is the session's to say.
    const std::optional<SystemReply> system = ReadRelaySystem(s);
    // The result stays Connected when this read fails; the language is then left as it was.
    if (!system) return r;
    doc.SetLanguage(system->language);
    s.Host().SetTimer(LinkTimer::Poll, LinkTimer::PollMs);
    return r;
}

bool StartDevice(LinkSession& s) { return s.Exchange(BuildRunFrame(s.g_nIdNumber)).answered(); }
bool StopDevice(LinkSession& s) { return s.Exchange(BuildStopFrame(s.g_nIdNumber)).answered(); }

std::optional<bool> ReadDevicePasswordFlag(LinkSession& s)
{
    const std::optional<ModelReply> model = ReadRelayModel(s);
    if (!model) return std::nullopt;
    return model->passwordSet;
}

DialogEnd ApplyDeviceLanguage(LinkSession& s, int language)
{
    // The write frame carries language and settings together, so the settings are fetched first
    // and sent back unchanged.
    const std::optional<SystemReply> system = ReadRelaySystem(s);
    if (!system) return DialogEnd::StayOpen;
    if (!s.Exchange(BuildSystemWriteFrame(s.g_nIdNumber, language, system->settings)).answered())
        return DialogEnd::StayOpen;
    s.Settings().SetLanguage(language);
    s.Settings().MarkModified();
    return DialogEnd::Close;
}

std::optional<bool> OpenChangePassword(LinkSession& s)
{
    const LinkOutcome id = s.Exchange(BuildIdReadFrame(s.g_nIdNumber));
    // An undecodable reply leaves the old number in use, and the password flag is still asked for
    // under it.
    if (const std::optional<int> n = DecodeAnswer<int>(s, id, DecodeIdReply)) s.g_nIdNumber = *n;
    return ReadDevicePasswordFlag(s);
}

DialogEnd ApplyChangePassword(LinkSession& s, bool passwordSet, int oldPassword, int newPassword)
{
    if (passwordSet) {
        const std::optional<bool> accepted =
            DecodeAnswer<bool>(s, s.Exchange(BuildPasswordFrame(s.g_nIdNumber, oldPassword)), DecodePasswordReply);
        // An empty optional means no usable answer, so the dialog stays; a decoded false means the
        // relay refused the password.
        if (!accepted) return DialogEnd::StayOpen;
        if (!*accepted) {
            s.ShowMessage(StrWrongPassword);
            return DialogEnd::Close;
        }
    }
    // The same kind of frame both unlocks and sets, so this one must come after the old password
    // was accepted.
    if (!s.Exchange(BuildPasswordFrame(s.g_nIdNumber, newPassword)).answered()) return DialogEnd::StayOpen;
    s.Settings().SetPassword(newPassword);
    s.Settings().MarkModified();
    return DialogEnd::Close;
}

DialogEnd ApplySetPassword(LinkSession& s, int password)
{
    if (!s.Exchange(BuildPasswordFrame(s.g_nIdNumber, password)).answered()) return DialogEnd::StayOpen;
    s.Settings().SetPassword(password);
    s.Settings().MarkModified();
    return DialogEnd::Close;
}

PasswordPromptResult ApplyPasswordPrompt(LinkSession& s, PasswordPromptMode mode, bool noPassword, int password)
{
    PasswordPromptResult r;
    // Going on without a password needs no exchange, so accepted is set here without asking the
    // relay.
    if (mode == PasswordPromptMode::Write && noPassword) {
        r.accepted = true;
        r.clearInstead = true;
        return r;
    }
    const std::optional<bool> accepted =
        DecodeAnswer<bool>(s, s.Exchange(BuildPasswordFrame(s.g_nIdNumber, password)), DecodePasswordReply);
    if (!accepted) {
        r.end = DialogEnd::StayOpen;
        return r;
    }
    // A wrong password still ends with Close; the caller tells it from a right one by accepted
    // alone.
    r.accepted = *accepted;
    return r;
}

DialogEnd ApplyDeviceSettings(LinkSession& s, const DeviceSettingsValues& v)
{
    DiagramLinkSettings& doc = s.Settings();
    if (s.flags.m_bConnected) {
        if (!s.Exchange(BuildIdWriteFrame(s.g_nIdNumber, v.station)).answered()) return DialogEnd::StayOpen;
        doc.SetStationNumber(v.station);
        // Switched at once, since the relay now answers under the new number: going from 5 to 12,
        // the first frame goes to 5 and the next two to 12. If one of those fails, a second OK
        // starts from 12.
        s.g_nIdNumber = v.station;
        doc.SetLinkBlockAddresses();
        doc.MarkModified();
        if (!s.Exchange(BuildSystemWriteFrame(s.g_nIdNumber, doc.Language(), v.system)).answered())
            return DialogEnd::StayOpen;
        doc.SetSystem(v.system);
        if (!s.Exchange(BuildExpansionWriteFrame(s.g_nIdNumber, v.expansion)).answered()) return DialogEnd::StayOpen;
        doc.SetExpansion(v.expansion);
    } else {
        doc.SetStationNumber(v.station);
        doc.SetSystem(v.system);
        doc.SetExpansion(v.expansion);
    }
    if (!v.system.m_bRetainCounters) doc.ClearCounterCounts();
    doc.SetLinkBlockAddresses();
    doc.MarkModified();
    return DialogEnd::Close;
}

DialogEnd ApplyAnalogSettings(LinkSession& s, const AnalogChannels& channels)
{
    DiagramLinkSettings& doc = s.Settings();
    if (!s.flags.m_bConnected) {
        for (int i = 0; i < 4; ++i) doc.SetAnalog(i, channels[static_cast<std::size_t>(i)]);
        return DialogEnd::Close;
    }
    s.g_nIdNumber = doc.StationNumber();
    for (int i = 0; i < 4; ++i) {
        const AnalogChannel& c = channels[static_cast<std::size_t>(i)];
        // The relay's channels count from 1, the diagram's from 0. If the third channel fails, the
        // first two are already in the diagram, and another OK sends all four again.
        if (!s.Exchange(BuildAnalogWriteFrame(s.g_nIdNumber, i + 1, c)).answered()) return DialogEnd::StayOpen;
        doc.SetAnalog(i, c);
    }
    return DialogEnd::Close;
}

} // namespace dorvik

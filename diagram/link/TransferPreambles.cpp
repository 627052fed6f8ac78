/*
 * Takes a program write or read through its checks and exchanges with the relay, one gate after
 * another; the first that fails returns false. A full pass ends by setting the transfer's flag and
 * starting its timer, so the transfer begins only after the function has returned. The write
 * clears the relay's program only after the user's final confirmation, and the read clears the
 * diagram only after its last exchange with the relay.
 */
#include "diagram/link/TransferPreambles.h"

#include "diagram/link/DeviceModelCheck.h"
#include "diagram/link/LinkTexts.h"

namespace dorvik {

namespace {

// The diagram's password presented; when the relay does not take it, the prompt.
// False when the relay stays locked (reported).
bool unlock(LinkSession& s, TransferPreambleHost& host, PasswordPromptMode mode)
{
    // Empty means no usable answer, which ends the attempt without a prompt; false means the relay
    // refused the password, and only then is the user asked.
    const std::optional<bool> accepted = DecodeAnswer<bool>(
        s, s.Exchange(BuildPasswordFrame(s.g_nIdNumber, s.Settings().Password())), DecodePasswordReply);
    if (!accepted) return false;
    if (*accepted) return true;
    if (host.PromptPassword(mode)) return true;
    s.ShowMessage(StrWrongPassword);
    return false;
}

} // namespace

bool PrepareProgramWrite(LinkSession& s, TransferPreambleHost& host)
{
    LinkHost& timers = s.Host();
    DiagramLinkSettings& doc = s.Settings();
    if (s.flags.m_bMonitoring) {
        // The poll timer stays off while the message is up, so that no poll fires behind it.
        timers.KillTimer(LinkTimer::Poll);
        s.ShowMessage(StrRelayRunning);
        timers.SetTimer(LinkTimer::Poll, LinkTimer::PollMs);
        return false;
    }
    if (!host.CheckAllLinked()) {
        s.ShowMessage(StrUnlinkedInputs);
        return false;
    }
    if (!host.ProgramFits()) return false;
    s.g_nIdNumber = doc.StationNumber();
    const std::optional<ModelReply> model = ReadRelayModel(s);
    if (!model) return false;
    const DeviceModelCheck check = CheckDeviceModel(model->modelCode, doc.ModelCode(), s.m_nDeviceModel);
    // Stored even when the model does not suit, so the session knows which relay it met.
    s.m_nDeviceModel = check.modelIndex;
    if (!check.suits) {
        s.ShowMessage(StrModelUnsuitable);
        return false;
    }
    if (model->running) {
        s.ShowMessage(StrRelayRunning);
        return false;
    }
    const std::optional<SystemReply> system = ReadRelaySystem(s);
    if (!system) return false;
    bool unlocked = false;
    if (system->editMode != '1') {
        if (!s.Confirm(StrEditModeQuestion)) return false;
        // The relay must be unlocked before it takes the edit mode.
        if (model->passwordSet) {
            if (!unlock(s, host, PasswordPromptMode::Write)) return false;
            // Keeps the check below from presenting the password a second time; that check serves
            // a relay already in edit mode.
            unlocked = true;
        }
        if (!s.Exchange(BuildSystemWriteFrame(s.g_nIdNumber, doc.Language(), doc.System())).answered()) return false;
    }
    if (model->passwordSet && !unlocked && !unlock(s, host, PasswordPromptMode::Write)) return false;

    timers.KillTimer(LinkTimer::Poll);
    if (!s.Confirm(StrConfirmWrite)) {
        timers.SetTimer(LinkTimer::Poll, LinkTimer::PollMs);
        return false;
    }
    // Read once, so that the blink timer is restarted exactly when it was stopped.
    const bool panel = host.PanelShown();
    s.flags.m_bDownloading = true;
    if (panel) timers.KillTimer(LinkTimerMore::LcdBlink);
    if (!s.Exchange(BuildClearFrame(s.g_nIdNumber)).answered()) {
        // Nothing was written: the view goes back to where it was.
        s.flags.m_bDownloading = false;
        if (panel) timers.SetTimer(LinkTimerMore::LcdBlink, LinkTimerMore::LcdBlinkMs);
        // The failed exchange may have dropped the link, and a lost link is not polled.
        if (s.flags.m_bConnected) timers.SetTimer(LinkTimer::Poll, LinkTimer::PollMs);
        return false;
    }
    // Their results are not examined: the download rewrites the settings at its end.
    s.Exchange(BuildSystemWriteFrame(s.g_nIdNumber, doc.Language(), doc.System()));
    s.Exchange(BuildExpansionWriteFrame(s.g_nIdNumber, doc.Expansion()));
    timers.SetTimer(LinkTimer::Download, LinkTimerMore::DownloadStartMs);
    if (panel) timers.SetTimer(LinkTimerMore::LcdBlink, LinkTimerMore::LcdBlinkMs);
    timers.SetTimer(LinkTimer::Poll, LinkTimer::PollMs);
    return true;
}

bool PrepareProgramRead(LinkSession& s, TransferPreambleHost& host)
{
    LinkHost& timers = s.Host();
    DiagramLinkSettings& doc = s.Settings();
    if (host.Simulating()) host.StopSimulation();
    s.g_nIdNumber = doc.StationNumber();
    const std::optional<SystemReply> system = ReadRelaySystem(s);
    if (!system) return false;
    if (system->editMode != '1') {
        s.ShowMessage(StrNotReadable);
        return false;
    }
    const std::optional<ModelReply> model = ReadRelayModel(s);
    if (!model) return false;
    // Comes before the run check, so a locked relay is not monitored without its password either.
    if (model->passwordSet && !unlock(s, host, PasswordPromptMode::Read)) return false;
    if (model->running) {
        host.MonitorOn();
        return false;
    }
    timers.KillTimer(LinkTimer::Poll);
    // Declining to save goes on and loses the changes; only a save that was chosen and did not
    // succeed stops the read.
    if (host.DiagramModified() && s.Confirm(StrSaveFirst) && !host.SaveAs()) {
        // Not saved: the diagram stays as it is and nothing is read.
        timers.SetTimer(LinkTimer::Poll, LinkTimer::PollMs);
        return false;
    }
    host.ClearDiagram();
    // Suitability is ignored here, since the emptied diagram takes on the relay's model.
    s.m_nDeviceModel = CheckDeviceModel(model->modelCode, doc.ModelCode(), s.m_nDeviceModel).modelIndex;
    host.SetDocumentModel(s.m_nDeviceModel, doc.StationNumber());
    doc.SetLanguage(system->language);
    // Only this one option comes from the relay now; the diagram's other system settings are kept.
    SystemSettings settings = doc.System();
    settings.m_bSysOption2 = system->settings.m_bSysOption2;
    doc.SetSystem(settings);
    timers.SetTimer(LinkTimer::Poll, LinkTimer::PollMs);
    s.flags.m_bUploading = true;
    timers.SetTimer(LinkTimer::Upload, LinkTimerMore::UploadStartMs);
    return true;
}

} // namespace dorvik

// The reports and status texts that every device operation shares.
#include "ladder/link/DeviceOperations.h"

#include "ladder/link/DeviceReplies.h"
#include "ladder/link/DeviceTexts.h"
#include "ladder/link/RefusalMessage.h"

#include <cstdio>

namespace selvan {

// The callback captures this, so it acts on this very object whenever comm_ sends in the blocking
// way.
DeviceOperations::DeviceOperations(const DeviceContext& c)
    : t_(c.tables), run_(c.run), panel_(c.panel), editor_(c.editor), link_(c.link), strings_(c.strings), messages_(c.messages),
      ui_(c.ui), line_(c.line), comm_(c.tables, c.line)
{
    // A command of the user's takes the line: the poll or clock read under way is left.
    comm_.SetOnLineTaken([this] {
        leavePoll();
        leaveClockRead();
    });
}

// Shows a box with any progress display closed first. Busy is set while the box is up and then put
// back to its earlier value, not cleared, so a caller that already held it still does. The icon
// follows from the buttons: information for a plain OK, a question for the rest.
platform::MessageAnswer DeviceOperations::show(int textId, int captionId, platform::MessageButtons buttons, bool beep,
                                              std::vector<std::string> args, std::string appended)
{
    platform::Message m;
    m.textId = textId;
    m.captionId = captionId;
    m.icon = buttons == platform::MessageButtons::Ok ? platform::MessageIcon::Information
                                                     : platform::MessageIcon::Question;
    m.buttons = buttons;
    m.beep = beep;
    m.args = std::move(args);
    m.appendedText = std::move(appended);
    ui_.ProgressClose();
    const bool wasBusy = t_.Mode.Busy;
    t_.Mode.Busy = true;
    const platform::MessageAnswer answer = messages_.show(m);
    t_.Mode.Busy = wasBusy;
    return answer;
}

void DeviceOperations::report(int textId, bool beep, std::vector<std::string> args)
{
    show(textId, DeviceText::DeviceCaption, platform::MessageButtons::Ok, beep, std::move(args));
}

bool DeviceOperations::ask(int textId, int captionId, bool beep)
{
    return show(textId, captionId, platform::MessageButtons::YesNo, beep) == platform::MessageAnswer::Yes;
}

// Needs Linked as well as the closed line, so once DropLink has cleared Linked a closed line is no
// longer reported as a lost link.
bool DeviceOperations::lineClosedUnderLink() const { return t_.Mode.Linked && line_.closedItself(); }

void DeviceOperations::endClosedLink(std::string appended)
{
    // The link is dropped before the box opens, so the state is already unlinked while the user
    // reads it. DropLink also clears Busy, and show() then saves and restores that cleared value.
    DropLink();
    show(DeviceText::LineClosed, DeviceText::DeviceCaption, platform::MessageButtons::Ok, true,
         {std::to_string(t_.setting(Setting::PortNumber))}, std::move(appended));
}

// False means that the link has been dropped, either because the line had closed, where no
// question is asked, or because the user did not choose OK.
bool DeviceOperations::askKeepLink(int textId)
{
    if (lineClosedUnderLink()) {
        endClosedLink();
        return false;
    }
    const bool keep = show(textId, DeviceText::DeviceCaption, platform::MessageButtons::OkCancel, true)
        == platform::MessageAnswer::Ok;
    if (!keep) DropLink();
    return keep;
}

void DeviceOperations::noReply(bool beep)
{
    if (lineClosedUnderLink()) endClosedLink();
    else report(DeviceText::NoReply, beep);
}

void DeviceOperations::notLinked() { report(DeviceText::NotLinked, true); }

void DeviceOperations::refused(char code, std::string appended)
{
    ui_.ProgressClose();
    // Busy is kept across the report and put back, as show() does for its own boxes.
    const bool wasBusy = t_.Mode.Busy;
    ReportRefusal(t_, messages_, code, std::move(appended));
    t_.Mode.Busy = wasBusy;
}

void DeviceOperations::damaged(const DetailText& problem, std::string appended)
{
    show(DeviceText::DamagedReply, DeviceText::DeviceCaption, platform::MessageButtons::Ok, true,
         {FormatDetail(strings_, problem)}, std::move(appended));
}

// Reports a failure to the user before returning it, so a caller only has to stop on anything but
// Done.
DeviceResult DeviceOperations::outcome(const CommPg::Outcome& o, bool beepOnSilence)
{
    if (o.noReply()) {
        noReply(beepOnSilence);
        return DeviceResult::NoReply;
    }
    if (o.refused()) {
        refused(o.errorCode());
        return DeviceResult::Refused;
    }
    return DeviceResult::Done;
}

void DeviceOperations::showMode(bool running)
{
    // Failing value reads show in the mode pane only while the relay runs and the monitor is on;
    // otherwise the pane says run or edit.
    const bool valuesFail = running && t_.Mode.MonitorMode && valuesFailing_;
    ui_.ShowPane(DevicePane::Mode,
                 text(valuesFail ? DeviceText::ModeValueReadsFail : running ? DeviceText::ModeRun : DeviceText::ModeEdit));
}

void DeviceOperations::showVersion()
{
    const std::string v = std::string("Ver: ") + link_.FirmwareVersion[0] + '.' + link_.FirmwareVersion[1];
    ui_.ShowPane(DevicePane::Version, v);
}

void DeviceOperations::showStation()
{
    // A character that is not a digit counts as 0, so '4','2' gives "ID: 42" and '?','7' gives
    // "ID: 07".
    const auto digit = [](char c) { return (c >= '0' && c <= '9') ? c - '0' : 0; };
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "ID: %02d", digit(t_.StationId[0]) * 10 + digit(t_.StationId[1]));
    ui_.ShowPane(DevicePane::Station, buffer);
}

void DeviceOperations::ShowIdNumber() { showStation(); }

void DeviceOperations::closeFind()
{
    if (t_.Mode.FindOpen || t_.Mode.ReplaceOpen) ui_.SendEditor(EditorCode::ecCloseFind);
}

void DeviceOperations::resetPanelHome()
{
    panel_.PanelMenuState = PanelStates::Home;
    panel_.PanelMenuRow = panel_.PanelMenuTop = panel_.PanelMenuItem = panel_.PanelHomePage = 0;
    panel_.LcdScreen = panel_.HomeScreenTemplate;
}

// Brings the state back to unlinked. The clock read is left before the port closes, and Linked is
// already false when the monitor ends. During a simulation the run flags and the mode pane stay as
// they are. Busy is cleared whatever it was, so a caller that holds it loses it here.
void DeviceOperations::DropLink()
{
    leaveClockRead();
    ui_.ClosePort();
    t_.Mode.Linked = false;
    ui_.ShowPane(DevicePane::Link, text(DeviceText::LinkOff));
    if (t_.Mode.MonitorMode) EndMonitor();
    if (!t_.Mode.SimulationMode) {
        t_.Mode.DeviceRunning = false;
        t_.Mode.RunState = false;
        showMode(false);
    }
    link_.FirmwareVersion = {'x', 'x'};
    showVersion();
    t_.Mode.Busy = false;
}

void DeviceOperations::monitorNoReply()
{
    // Busy is given back as it was when the box came up: never cleared under its holder.
    askKeepLink(DeviceText::NoReplyMonitoring);
}

// Differs from outcome() in monitor mode, where silence asks whether to keep the link. The result
// is NoReply whichever the user chose, so a caller that goes on must look at Linked.
DeviceResult DeviceOperations::valueOutcome(const CommPg::Outcome& out)
{
    if (out.noReply()) {
        if (t_.Mode.MonitorMode) monitorNoReply();
        else noReply(true);
        return DeviceResult::NoReply;
    }
    if (out.refused()) {
        refused(out.errorCode());
        return DeviceResult::Refused;
    }
    return DeviceResult::Done;
}

// A reply that cannot be decoded gets its own message and is then returned as NoReply, with model
// empty. When the exchange itself fails, model is left untouched. The version is taken over only
// from a decoded reply.
DeviceResult DeviceOperations::readModel(std::optional<ModelReply>& model, SendRule rule)
{
    const CommPg::Outcome out = comm_.SendModelRead(rule);
    if (const DeviceResult r = outcome(out); r != DeviceResult::Done) return r;
    model = DecodeModelReply(out.reply);
    if (!model) {
        damaged(ModelReplyProblem(out.reply));
        return DeviceResult::NoReply;
    }
    link_.FirmwareVersion = model->version;
    showVersion();
    return DeviceResult::Done;
}

} // namespace selvan

// The reports and status texts that every device operation shares.
#include "ladder/link/DeviceOperations.h"

#include "ladder/link/DeviceTexts.h"
#include "ladder/link/RefusalMessage.h"

#include <cstdio>

namespace selvan {

DeviceOperations::DeviceOperations(const DeviceContext& c)
    : t_(c.tables), run_(c.run), panel_(c.panel), editor_(c.editor), link_(c.link), strings_(c.strings), messages_(c.messages),
      ui_(c.ui), comm_(c.tables, c.line)
{
}

void DeviceOperations::report(int textId, bool beep, platform::MessageButtons buttons, std::vector<std::string> args)
{
    platform::Message m;
    m.textId = textId;
    m.captionId = DeviceText::DeviceCaption;
    m.icon = buttons == platform::MessageButtons::Ok ? platform::MessageIcon::Information
                                                     : platform::MessageIcon::Question;
    m.buttons = buttons;
    m.beep = beep;
    m.args = std::move(args);
    const bool wasBusy = t_.Mode.Busy;
    t_.Mode.Busy = true;
    messages_.show(m);
    t_.Mode.Busy = wasBusy;
}

void DeviceOperations::noReply(bool beep) { report(DeviceText::NoReply, beep); }

void DeviceOperations::notLinked() { report(DeviceText::NotLinked, true); }

void DeviceOperations::refused(char code)
{
    const bool wasBusy = t_.Mode.Busy;
    ReportRefusal(t_, messages_, code);
    t_.Mode.Busy = wasBusy;
}

void DeviceOperations::damaged(const std::string& problem)
{
    report(DeviceText::DamagedReply, true, platform::MessageButtons::Ok, {problem});
}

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
    ui_.ShowPane(DevicePane::Mode, text(running ? DeviceText::ModeRun : DeviceText::ModeEdit));
}

void DeviceOperations::showVersion()
{
    const std::string v = std::string("Ver: ") + link_.FirmwareVersion[0] + '.' + link_.FirmwareVersion[1];
    ui_.ShowPane(DevicePane::Version, v);
}

void DeviceOperations::showStation()
{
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

void DeviceOperations::DropLink()
{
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
    t_.Mode.Busy = true;
    platform::Message m;
    m.textId = DeviceText::NoReplyMonitoring;
    m.captionId = DeviceText::DeviceCaption;
    m.icon = platform::MessageIcon::Warning;
    m.buttons = platform::MessageButtons::OkCancel;
    m.beep = true;
    if (messages_.show(m) == platform::MessageAnswer::Ok) {
        t_.Mode.Busy = false;
        return;
    }
    DropLink();
}

} // namespace selvan

// Connecting to the relay (with the station search) and ending the link.
#include "ladder/link/DeviceOperations.h"
#include "ladder/link/DeviceReplies.h"
#include "ladder/link/DeviceTexts.h"
#include "ladder/program/ModelGroups.h"

#include <string>

namespace selvan {

namespace {
constexpr int PortDialogConnect = 1;
constexpr int PortDialogDisconnect = 106;
constexpr int StationCount = 100;
constexpr int SearchPumps = 5;

int stationNumber(const std::array<char, 2>& id) { return (id[0] - '0') * 10 + (id[1] - '0'); }
} // namespace

void DeviceOperations::CmLink()
{
    const Running running(*this);
    closeFind();
    if (t_.Mode.SimulationMode) {
        report(DeviceText::SimulationRunning, true);
        return;
    }
    const int r = ui_.RunPortDialog();
    if (r == PortDialogConnect) Connect();
    else if (r == PortDialogDisconnect) Disconnect();
}

void DeviceOperations::failConnect(const std::array<char, 2>& oldStation, bool restore)
{
    if (restore) t_.StationId = oldStation;
    ui_.ClosePort();
    t_.Mode.Linked = false;
    ui_.ShowPane(DevicePane::Link, text(DeviceText::LinkOff));
    ui_.ShowConnecting(false);
}

void DeviceOperations::Connect()
{
    const Running running(*this);
    if (t_.Mode.Linked) return;
    ui_.ShowConnecting(true);
    const int port = t_.setting(Setting::PortNumber);
    std::string detail;
    const PortOpenResult opened = (port >= 1 && port <= 8) ? ui_.OpenPort(port, detail) : PortOpenResult::OpenFailed;
    if (opened != PortOpenResult::Opened) {
        platform::Message m;
        m.captionId = DeviceText::PortCaption;
        m.icon = platform::MessageIcon::Information;
        m.appendedText = detail;
        if (opened == PortOpenResult::OpenFailed) {
            m.textId = DeviceText::PortNotOpened;
            m.args = {std::to_string(port)};
        } else {
            m.textId = DeviceText::PortNotSetUp;
            ui_.ClosePort();
        }
        messages_.show(m);
        ui_.ShowConnecting(false);
        return;
    }
    if (!t_.Mode.ProgramOpen) {
        t_.Mode.QuietNew = true;
        ui_.NewProgramQuietly();
        t_.Mode.QuietNew = false;
    }
    const std::array<char, 2> oldStation = t_.StationId;

    CommPg::Outcome out = comm_.SendModelRead();
    if (out.flags.AwaitingReply) StationSearch(out);
    // Missing or garbled: twice more at the station the search ended on.
    for (int i = 0; i < 2 && out.noReply(); ++i) out = comm_.SendModelRead(SendRule::Once);

    if (out.noReply()) {
        failConnect(oldStation, true);
        report(DeviceText::NoRelayFound, true);
        return;
    }
    if (out.refused()) {
        failConnect(oldStation, true);
        refused(out.errorCode());
        return;
    }
    const auto model = DecodeModelReply(out.reply);
    if (!model) {
        failConnect(oldStation, true);
        damaged(ModelReplyProblem(out.reply));
        return;
    }
    if (model->running) t_.Mode.DeviceRunning = *model->running;
    link_.FirmwareVersion = model->version;
    showVersion();
    t_.setting(Setting::ModelCode) = model->modelCode;
    ui_.AdoptModel(model->modelCode);
    showStation();

    if (isKnownModel(model->modelCode)) {
        const CommPg::Outcome clock = comm_.SendClockRead();
        if (!clock.accepted()) {
            failConnect(oldStation, false);
            if (clock.noReply()) noReply(true);
            else refused(clock.errorCode());
            return;
        }
        const auto reading = DecodeClockReply(clock.reply);
        if (!reading) {
            failConnect(oldStation, false);
            damaged(DetailText::value("BR R01"));
            return;
        }
        link_.ClockStatus = reading->status;
        run_.Clock = reading->clock;
    }
    if (panel_.PanelMenuState != PanelStates::Home && panel_.PanelMenuState != PanelStates::LcdProgram)
        resetPanelHome();
    t_.Mode.Linked = true;
    ui_.ShowPane(DevicePane::Link, text(DeviceText::LinkOn));
    ui_.ShowConnecting(false);
    showMode(t_.Mode.DeviceRunning);
    if (t_.Mode.DeviceRunning) DeviceRun();
}

bool DeviceOperations::StationSearch(CommPg::Outcome& last)
{
    link_.ScanContinue = true;
    ui_.SearchOpen(text(DeviceText::SearchCaption), StationCount);
    int remaining = StationCount;
    bool answered = false;
    for (int tries = 0; tries < StationCount; ++tries) {
        ui_.SearchText(text(DeviceText::SearchStation) + std::to_string(stationNumber(t_.StationId)));
        ui_.SearchStep();
        --remaining;
        for (int i = 0; i < SearchPumps && link_.ScanContinue; ++i) ui_.PumpMessages();
        if (!link_.ScanContinue) break;
        last = comm_.SendModelRead(SendRule::Probe);
        // A reply that came while an earlier station's frame could still be answered may
        // be that one's, late: this station confirms it first, under the rule that waits.
        if (!last.flags.AwaitingReply && last.uncertain) last = comm_.SendModelRead(SendRule::Once);
        if (!last.flags.AwaitingReply) {
            for (int i = 0; i <= remaining; ++i) ui_.SearchStep();
            answered = true;
            break;
        }
        ui_.PumpMessages();
        if (!link_.ScanContinue) break;
        t_.StationId = NextStationId(t_.StationId);
    }
    ui_.SearchClose();
    return answered;
}

void DeviceOperations::Disconnect() { DropLink(); }

} // namespace selvan

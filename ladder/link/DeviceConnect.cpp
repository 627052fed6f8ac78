// Connecting to the relay (with the station search) and ending the link.
#include "ladder/link/DeviceOperations.h"
#include "ladder/link/DeviceReplies.h"
#include "ladder/link/DeviceTexts.h"
#include "ladder/program/ModelGroups.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace selvan {

namespace {
constexpr int PortDialogConnect = 1;
constexpr int PortDialogDisconnect = 106;
constexpr int StationCount = 100;
// Rounds of message handling before each probe, which give a cancel the chance to arrive.
constexpr int SearchPumps = 5;

// Expects two digits and does not check them: '4','2' gives 42.
int stationNumber(const std::array<char, 2>& id) { return (id[0] - '0') * 10 + (id[1] - '0'); }

std::string twoDigits(int n)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02d", n);
    return buffer;
}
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

// Undoes a connect that failed. With restore the station number from before the search comes back;
// without it the station that answered stays selected. Callers must read StationId for their
// messages before calling this with restore.
void DeviceOperations::failConnect(const std::array<char, 2>& oldStation, bool restore)
{
    if (restore) t_.StationId = oldStation;
    ui_.ClosePort();
    t_.Mode.Linked = false;
    ui_.ShowPane(DevicePane::Link, text(DeviceText::LinkOff));
    ui_.ShowConnecting(false);
}

// Opens the port, finds a relay, reads its model and, for a known model, its clock. Linked is set
// only after all of this has succeeded, and failures after the port has opened go through
// failConnect before their message is shown.
void DeviceOperations::Connect()
{
    const Running running(*this);
    if (t_.Mode.Linked) return;
    ui_.ShowConnecting(true);
    const int port = t_.setting(Setting::PortNumber);
    std::string detail;
    // A port number outside 1 to 8 is treated as a failed open without trying it.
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
    // Kept from before the search, which moves StationId: the number to restore, and the start of
    // the range that the messages name.
    const std::array<char, 2> oldStation = t_.StationId;
    const int first = stationNumber(t_.StationId);

    CommPg::Outcome out = comm_.SendModelRead();
    std::optional<SearchEnd> search;
    // Only silence starts the search. A garbled reply shows that something answered at this
    // station, so it goes straight to the repeats below.
    if (out.flags.AwaitingReply) search = StationSearch(out);
    // Missing or garbled: twice more at the station the search ended on (not on a line
    // whose device has gone).
    bool damagedReply = out.flags.BadChecksumFlag;
    for (int i = 0; i < 2 && out.noReply() && !line_.closedItself(); ++i) {
        out = comm_.SendModelRead(SendRule::Again);
        damagedReply = damagedReply || out.flags.BadChecksumFlag;
    }

    if (out.noReply()) {
        const bool lineLost = line_.closedItself();   // closing the port forgets it
        // Read before failConnect puts the old station number back.
        const int reached = stationNumber(t_.StationId);
        failConnect(oldStation, true);
        reportNoRelay(search, first, reached, damagedReply, lineLost);
        return;
    }
    if (out.refused()) {
        std::string where;
        if (search)
            where = platform::formatMessageText(text(DeviceText::SearchTriedAnswered),
                                                {triedStations(first, search->tried),
                                                 twoDigits(stationNumber(t_.StationId))});
        failConnect(oldStation, true);
        refused(out.errorCode(), std::move(where));
        return;
    }
    const auto model = DecodeModelReply(out.reply);
    if (!model) {
        failConnect(oldStation, true);
        damaged(ModelReplyProblem(out.reply));
        return;
    }
    // The running state is optional in the reply; without it DeviceRunning keeps its value.
    if (model->running) t_.Mode.DeviceRunning = *model->running;
    link_.FirmwareVersion = model->version;
    showVersion();
    t_.setting(Setting::ModelCode) = model->modelCode;
    ui_.AdoptModel(model->modelCode);
    showStation();

    if (isKnownModel(model->modelCode)) {
        const CommPg::Outcome clock = comm_.SendClockRead();
        if (!clock.accepted()) {
            // The station has answered with a valid model, so its number is kept although the
            // connect fails. Linked is false by now, so noReply gives the plain message and not
            // the one for a link whose line closed.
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

// Probes up to 100 stations from the current one. StationId advances only after a silent probe
// with no cancel, so after an early end it names the station where the search stopped. The last
// outcome goes back through the parameter; if the search ends before its first probe, that is
// still the caller's own.
DeviceOperations::SearchEnd DeviceOperations::StationSearch(CommPg::Outcome& last)
{
    link_.ScanContinue = true;
    ui_.SearchOpen(text(DeviceText::SearchCaption), StationCount);
    int remaining = StationCount;
    SearchEnd end{SearchEnd::Kind::WholeRange, StationCount};
    for (int tries = 0; tries < StationCount; ++tries) {
        ui_.SearchText(text(DeviceText::SearchStation) + std::to_string(stationNumber(t_.StationId)));
        ui_.SearchStep();
        --remaining;
        for (int i = 0; i < SearchPumps && link_.ScanContinue; ++i) ui_.PumpMessages();
        // Cancelled here, the number reached is still tried by the connect's last sends.
        if (!link_.ScanContinue) {
            // Counts the station not yet probed: a cancel before the third probe, with tries at 2,
            // gives 3.
            end = {SearchEnd::Kind::Cancelled, tries + 1};
            break;
        }
        // The device went away while the input ran: nothing more can be tried (the first
        // number was tried before the search began).
        if (line_.closedItself()) {
            // The current station was not probed, so tries is the count: a loss before the fourth
            // probe gives 3. At 0 the connect's own first send still counts as 1.
            end = {SearchEnd::Kind::LineLost, std::max(tries, 1)};
            break;
        }
        last = comm_.SendModelRead(SendRule::Probe);
        // A reply that came while an earlier station's frame could still be answered may
        // be that one's, late: this station confirms it first, under the rule that waits.
        if (!last.flags.AwaitingReply && last.uncertain) last = comm_.SendModelRead(SendRule::Once);
        if (line_.closedItself()) {
            // Here the probe has gone out, so this station counts as tried.
            end = {SearchEnd::Kind::LineLost, tries + 1};
            break;
        }
        if (!last.flags.AwaitingReply) {
            for (int i = 0; i <= remaining; ++i) ui_.SearchStep();
            end = {SearchEnd::Kind::Answered, tries + 1};
            break;
        }
        ui_.PumpMessages();
        if (!link_.ScanContinue) {
            end = {SearchEnd::Kind::Cancelled, tries + 1};
            break;
        }
        t_.StationId = NextStationId(t_.StationId);
    }
    ui_.SearchClose();
    return end;
}

// Names the stations tried, splitting the range where it passes 99. From 95 with a count of 10,
// last is (95 + 10 - 1) % 100 = 4, which gives 95 to 99 and 00 to 04. From 99 with a count of 1
// the sum is exactly 100, so it stays one range, shown as the single number 99.
std::string DeviceOperations::triedStations(int first, int count) const
{
    const auto format = [this](int textId, std::vector<std::string> args) {
        return platform::formatMessageText(text(textId), args);
    };
    const auto range = [&](int from, int to) {
        return from == to ? twoDigits(from) : format(DeviceText::StationRange, {twoDigits(from), twoDigits(to)});
    };
    const int last = (first + count - 1) % StationCount;
    const std::string ranges = first + count <= StationCount
        ? range(first, last)
        : format(DeviceText::TwoStationRanges, {range(first, StationCount - 1), range(0, last)});
    return format(count == 1 ? DeviceText::OneStation : DeviceText::SomeStations, {ranges});
}

void DeviceOperations::reportNoRelay(const std::optional<SearchEnd>& search, int first, int reached,
                                     bool damagedReply, bool lineLost)
{
    // Each way of ending names what was tried: only a search that tried every number
    // says that none answered anywhere.
    const int tried = search ? search->tried : 1;
    // The order decides which cause is told: a lost line goes before a garbled reply, and that
    // before a cancelled search, since a search can end early in any of these ways.
    if (lineLost) {
        report(DeviceText::SearchLineLost, true,
               {std::to_string(t_.setting(Setting::PortNumber)), triedStations(first, tried)});
    } else if (damagedReply) {
        std::string searched;
        if (search)
            searched = platform::formatMessageText(text(DeviceText::SearchTried), {triedStations(first, tried)});
        show(DeviceText::UnusableReply, DeviceText::DeviceCaption, platform::MessageButtons::Ok, true,
             {twoDigits(reached)}, std::move(searched));
    } else if (tried < StationCount) {
        report(DeviceText::SearchCancelled, true, {triedStations(first, tried)});
    } else {
        report(DeviceText::NoRelayFound, true);
    }
}

void DeviceOperations::Disconnect() { DropLink(); }

} // namespace selvan

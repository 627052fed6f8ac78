// The station number and system settings, the relay clock, the relay's menu language
// and the clearing of the relay's program.
#include "ladder/link/DeviceOperations.h"
#include "ladder/link/DeviceReplies.h"
#include "ladder/link/DeviceTexts.h"
#include "ladder/program/ModelGroups.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace selvan {

namespace {
constexpr int IdDialogOk = 1;
constexpr int IdDialogSearch = 103;
constexpr int StationCount = 100;

std::array<char, 2> stationDigits(int n) { return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)}; }
} // namespace

bool DeviceOperations::searchBy(relaylink::DeviceCommand command, int captionId, CommPg::Outcome& out)
{
    ui_.ProgressOpen(text(captionId), StationCount);
    for (int tries = 0; tries < StationCount; ++tries) {
        ui_.ProgressStep();
        const auto send = [&](SendRule rule) {
            return command == relaylink::DeviceCommand::CmdIdWrite ? comm_.SendIdWrite(rule) : comm_.SendModelRead(rule);
        };
        out = send(SendRule::Probe);
        // A reply that may be an earlier station's, late: confirmed first (see StationSearch).
        if (!out.flags.AwaitingReply && out.uncertain) out = send(SendRule::Once);
        if (!out.flags.AwaitingReply) {
            for (int i = tries + 1; i < StationCount; ++i) ui_.ProgressStep();
            break;
        }
        t_.StationId = NextStationId(t_.StationId);
    }
    ui_.ProgressClose();
    return !out.noReply();
}

void DeviceOperations::CmDeviceId()
{
    const Running running(*this);
    closeFind();
    ModeFlags& m = t_.Mode;
    m.Busy = true;
    IdDialogResult chosen;
    const int result = ui_.RunIdDialog(chosen);
    const bool settingsShown = panel_.PanelMenuState == PanelStates::Set;

    if (!m.Linked) {
        if (result == IdDialogOk) {
            if (chosen.newStation >= 0 && chosen.newStation <= 99) t_.StationId = stationDigits(chosen.newStation);
            for (std::size_t i = 0; i < chosen.options.size(); ++i) t_.DeviceOptions[i] = chosen.options[i];
            if (settingsShown) panel_.SettingsScreenStale = true;
        }
    } else if (result == IdDialogOk) {
        const std::array<char, 2> oldStation = t_.StationId;
        comm_.NewIdNumber = static_cast<std::uint8_t>(chosen.newStation);
        CommPg::Outcome out = comm_.SendIdWrite(SendRule::Once);
        for (int i = 0; i < 2 && out.flags.BadChecksumFlag; ++i) out = comm_.SendIdWrite(SendRule::Again);
        if (out.noReply()) searchBy(relaylink::DeviceCommand::CmdIdWrite, DeviceText::RenumberSearch, out);
        if (out.noReply()) {
            t_.StationId = oldStation;
            showStation();
            noReply(true);
            failConnect(oldStation, true);
            m.Busy = false;
            return;
        }
        if (out.refused()) {
            refused(out.errorCode());
            m.Busy = false;
            return;
        }
        t_.StationId = stationDigits(comm_.NewIdNumber);
        if (settingsShown) panel_.SettingsScreenStale = true;

        out = comm_.SendSystemRead();
        if (outcome(out, true) != DeviceResult::Done) {
            m.Busy = false;
            return;
        }
        const int language = out.reply.at(7) - '1';
        const int editMode = out.reply.at(8) - '0';
        if (language < 0 || language > 6 || editMode < 0 || editMode > 9) {
            damaged(DetailText::value("SR"));
            m.Busy = false;
            return;
        }
        const auto& o = chosen.options;
        comm_.LanguageIndex = language;
        comm_.SettingDigits = {editMode, o[1], o[0], o[3], o[2]};
        comm_.ExpansionDigits = {static_cast<std::uint32_t>(o[4]), static_cast<std::uint32_t>(o[5])};
        try {
            if (outcome(comm_.SendSystemWrite()) != DeviceResult::Done) {
                m.Busy = false;
                return;
            }
            t_.DeviceOptions[1] = o[1];
            t_.DeviceOptions[0] = o[0];
            t_.DeviceOptions[3] = o[3];
            t_.DeviceOptions[2] = o[2];
            if (outcome(comm_.SendExpansionWrite()) != DeviceResult::Done) {
                m.Busy = false;
                return;
            }
            t_.DeviceOptions[5] = o[5];
            t_.DeviceOptions[4] = o[4];
        } catch (const std::out_of_range& e) {
            damaged(DetailOf(e));
            m.Busy = false;
            return;
        }
    } else if (result == IdDialogSearch) {
        ScanIdNumber();
        if (settingsShown) panel_.SettingsScreenStale = true;
    }
    showStation();
    m.Modified = true;
    m.Busy = false;
}

void DeviceOperations::ScanIdNumber()
{
    const std::array<char, 2> oldStation = t_.StationId;
    CommPg::Outcome out = comm_.SendModelRead(SendRule::Once);
    for (int i = 0; i < 2 && out.flags.BadChecksumFlag; ++i) out = comm_.SendModelRead(SendRule::Again);
    if (out.noReply()) searchBy(relaylink::DeviceCommand::CmdModelRead, DeviceText::StationSearch, out);
    if (out.noReply()) {
        noReply(true);
        failConnect(oldStation, true);
        return;
    }
    if (out.refused()) {
        refused(out.errorCode());
        return;
    }
    out = comm_.SendSystemRead();
    if (outcome(out, true) != DeviceResult::Done) return;
    const auto system = DecodeSystemReply(out.reply);
    if (!system) {
        damaged(DetailText::value("SR"));
        return;
    }
    for (std::size_t i = 0; i < 4; ++i) t_.DeviceOptions[i] = system->options[i];
    out = comm_.SendExpansionRead();
    if (outcome(out) != DeviceResult::Done) return;
    const auto expansion = DecodeExpansionReply(out.reply);
    if (!expansion) {
        damaged(DetailText::value("XR"));
        return;
    }
    t_.DeviceOptions[5] = (*expansion)[0];
    t_.DeviceOptions[4] = (*expansion)[1];
}

void DeviceOperations::CmDeviceClock()
{
    const Running running(*this);
    closeFind();
    t_.Mode.Busy = true;
    if (ui_.RunClockDialog() && t_.Mode.Linked) {
        t_.Mode.RequestPending = true;
        WriteDeviceClock();
        t_.Mode.RequestPending = false;
    }
    t_.Mode.Busy = false;
}

void DeviceOperations::WriteDeviceClock()
{
    const Running running(*this);
    if (!t_.Mode.Linked) {
        notLinked();
        return;
    }
    SimClock& c = run_.Clock;
    c.Seconds = 0.0f;
    try {
        outcome(comm_.SendClockWrite(
            {c.Weekday, c.Hour, c.MinuteTens * 10 + c.MinuteUnits, c.Year, c.Month, c.Day}));
    } catch (const std::out_of_range& e) {
        damaged(DetailOf(e));
    }
}

void DeviceOperations::ReadDeviceClock()
{
    if (!t_.Mode.Linked) {
        const Running running(*this);
        notLinked();
        return;
    }
    if (!isKnownModel(t_.ModelCode())) return;
    if (clockReadUnderWay_ || ui_.DialogUp()) return;
    clockRead_ = clockReadOnce();
    clockReadUnderWay_ = true;
    const bool ended = clockRead_.start(
        [this] {
            clockReadUnderWay_ = false;
            clockRead_.cancel();   // over: its frame goes
        },
        [this] { clockReadUnderWay_ = false; });   // the runner left its exchange: it never runs on
    if (!ended) return;
    clockReadUnderWay_ = false;
    clockRead_.cancel();   // over: what went wrong in it was said in it
}

relaylink::LineCoroutine<void> DeviceOperations::clockReadOnce()
{
    std::optional<DetailText> failure;
    try {
        co_await clockReadSteps();
    } catch (...) {
        failure = DetailOf(std::current_exception());
    }
    if (failure) clockReadFailed(*failure);
}

relaylink::LineCoroutine<void> DeviceOperations::clockReadSteps()
{
    // A read that would wait for another request's late replies is passed over: the
    // relay's clock is read at a later tick.
    if (comm_.WouldWait(relaylink::DeviceCommand::CmdValueRead, "R01", SendRule::ThreeSends)) co_return;
    const CommPg::Outcome out =
        co_await comm_.ExchangeFrame(relaylink::DeviceCommand::CmdValueRead, "R01", SendRule::ThreeSends);
    // What it read no longer counts once the link has ended or monitoring has begun.
    if (!t_.Mode.Linked || t_.Mode.MonitorMode) co_return;
    const FlagHeld running(clockReadRunning_);
    takeClock(out);
}

void DeviceOperations::clockReadFailed(const DetailText& problem)
{
    // The read's own code runs: it ends by itself (the link's end leaves it be).
    const FlagHeld running(clockReadRunning_);
    const Running operation(*this);
    // It would fail again at every idle tick while linked: the link ends, dropped first so
    // that the status bar says so while the one message says why.
    if (t_.Mode.Linked) DropLink();
    damaged(problem, text(DeviceText::FailedWhileReadingClock));
}

void DeviceOperations::takeClock(const CommPg::Outcome& out)
{
    if (out.refused()) return;   // whatever the code
    if (out.accepted()) {
        if (const auto reading = DecodeClockReply(out.reply)) {
            link_.ClockStatus = reading->status;
            run_.Clock = reading->clock;
        }
        return;
    }
    // A silent relay is said while the window is free, never over a message, a dialog or
    // another operation: else the read that finds it silent next says it.
    if (depth_ > 0 || ui_.DialogUp()) return;
    const Running running(*this);
    const FlagHeld pending(t_.Mode.RequestPending);   // no clock read is asked for meanwhile
    askKeepLink(DeviceText::NoClockReply);
}

void DeviceOperations::leaveClockRead()
{
    // From inside its own code (the user drops the link) the read ends by itself.
    if (!clockReadUnderWay_ || clockReadRunning_) return;
    clockReadUnderWay_ = false;
    clockRead_.cancel();   // its exchange under way is left on the runner
}

void DeviceOperations::ClearDeviceProgram()
{
    const Running running(*this);
    if (!t_.Mode.Linked) {
        notLinked();
        return;
    }
    outcome(comm_.SendClear());
}

void DeviceOperations::CmDeviceLanguage()
{
    const Running running(*this);
    closeFind();
    ModeFlags& m = t_.Mode;
    m.Busy = true;
    const std::optional<int> chosen = ui_.RunLanguageDialog();
    if (chosen && *chosen >= 0 && *chosen <= 6) {
        if (*chosen != t_.DeviceLanguage) m.Modified = true;
        t_.DeviceLanguage = *chosen;
        ui_.SendEditor(EditorCode::ecPanelLanguage);
        if (m.Linked) {
            const CommPg::Outcome out = comm_.SendSystemRead();
            if (outcome(out, true) == DeviceResult::Done) {
                std::array<std::int32_t, 5> digits{};
                bool good = true;
                for (std::size_t i = 0; i < digits.size(); ++i) {
                    const char c = out.reply.at(8 + i);
                    good = good && c >= '0' && c <= '9';
                    digits[i] = c - '0';
                }
                if (!good) {
                    damaged(DetailText::value("SR"));
                } else {
                    comm_.LanguageIndex = t_.DeviceLanguage;
                    comm_.SettingDigits = digits;
                    outcome(comm_.SendSystemWrite(), true);
                }
            }
        }
    }
    m.Busy = false;
}

} // namespace selvan

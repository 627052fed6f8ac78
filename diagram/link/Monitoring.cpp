#include "diagram/link/Monitoring.h"

#include "diagram/link/DeviceModelCheck.h"
#include "diagram/link/LinkTexts.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/ModelInfo.h"
#include "diagram/model/Overloaded.h"
#include "relaylink/DeviceError.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace dorvik {

using relaylink::DeviceCommand;
using relaylink::ExchangeResult;
namespace Op = relaylink::ExchangeOp;

namespace {

int digit(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A decimal number of `count` characters of `data` from `at`; -1 unless every one is a
// digit (leading blanks allowed when `blanks`) and the field lies inside the data.
int number(std::string_view data, std::size_t at, std::size_t count, bool blanks = false)
{
    if (at + count > data.size()) return -1;
    int v = 0;
    bool any = false;
    for (char c : data.substr(at, count)) {
        if (c == ' ' && blanks && !any) continue;
        if (digit(c) < 0) return -1;
        v = v * 10 + digit(c);
        any = true;
    }
    return any ? v : -1;
}

// Reply byte `b` is data index b - 7.
constexpr std::size_t at(int replyByte) { return static_cast<std::size_t>(replyByte - 7); }

float timeBaseFactor(int base) { return base == 0 ? 0.01f : base == 1 ? 0.1f : 1.0f; }

// The relay's block code of the blocks whose presets it reads: the function blocks
// with settings.
char blockCode(int type)
{
    return InFamily(type, family::SettingsBlock) ? DeviceBlockCode(type).value_or('\0') : '\0';
}

// The block number of a "B" label: "B01".."B99"; -1 for any other label.
int blockNumber(const std::string& label)
{
    if (label.size() != 3 || label[0] != 'B') return -1;
    const int n = number(label, 1, 2);
    return n >= 1 && n <= 99 ? n : -1;
}

bool unlock(LinkSession& s, TransferPreambleHost& host)
{
    const std::optional<bool> accepted = DecodeAnswer<bool>(
        s, s.Exchange(BuildPasswordFrame(s.g_nIdNumber, s.Settings().Password())), DecodePasswordReply);
    if (!accepted) return false;
    if (*accepted) return true;
    if (host.PromptPassword(PasswordPromptMode::Read)) return true;
    s.ShowMessage(StrWrongPassword);
    return false;
}

// Raises a flag for a scope and gives it back its value after.
struct Busy {
    bool& flag;
    bool was;
    explicit Busy(bool& f) : flag(f), was(f) { flag = true; }
    ~Busy() { flag = was; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
};

} // namespace

int MonitorLabelNumber(std::string_view label)
{
    if (label.empty()) return -1;
    const char last = label.back();
    if (last >= 'A' && last <= 'F') return last - 'A' + 10;
    if (label.size() < 2) return -1;
    return number(label, label.size() - 2, 2);
}

std::array<int, 101> DecodeBlockBits(std::string_view digits)
{
    std::array<int, 101> bits{};
    int block = 1;
    for (char c : digits) {
        const int v = hexValue(c);
        if (v < 0) continue;
        for (int k = 0; k < 4 && block <= 100; ++k, ++block) bits[static_cast<std::size_t>(block)] = (v >> k) & 1;
    }
    return bits;
}

LinkFrame BuildStateReadFrame(int station, char kind, int op)
{
    const auto id = relaylink::IdNumber::fromInt(station);
    if (!id || op < Op::StateReadB || op > Op::StateRead12) throw std::invalid_argument("state read out of range");
    return {relaylink::DeviceFrame(*id, DeviceCommand::CmdStateRead, std::string{kind, 'F', 'F'}), op};
}

LinkFrame BuildValueReadFrame(int station, char kind, int number, int op)
{
    const auto id = relaylink::IdNumber::fromInt(station);
    if (!id || number < 1 || number > 15) throw std::invalid_argument("value read out of range");
    return {relaylink::DeviceFrame(*id, DeviceCommand::CmdValueRead, std::string{kind, '0', HexDigit(number)}), op};
}

LinkFrame BuildForceFrame(int station, const std::string& label, int state)
{
    const auto id = relaylink::IdNumber::fromInt(station);
    if (!id || label.size() < 3) throw std::invalid_argument("forced bit out of range");
    return {relaylink::DeviceFrame(*id, DeviceCommand::CmdStateWrite, label.substr(0, 3) + (state != 0 ? '1' : '0')),
            Op::StateWrite};
}

DiagramMonitor::DiagramMonitor(LinkSession& session, const DiagramLinkSettings& settings, Diagram& diagram,
                               DiagramSimulation& sim, MonitorHost& host, TransferPreambleHost& steps)
    : s_(session), settings_(settings), diagram_(diagram), sim_(sim), host_(host), steps_(steps)
{
}

void DiagramMonitor::SetMonitoring(bool on)
{
    m_bMonitoring = on;
    if (Served()) s_.flags.m_bMonitoring = on;
}

void DiagramMonitor::SetPictures(int simulating, int monitoring)
{
    sim_.Run().SetModes(simulating, monitoring);
}

void DiagramMonitor::OnDeviceMonitor()
{
    if (!Served()) return;
    LeaveTick();
    const Busy busy(busy_);
    if (m_bMonitoring) MonitorOff();
    else MonitorOn();
}

void DiagramMonitor::MonitorOn()
{
    LinkHost& timers = s_.Host();
    DiagramLinkSettings& doc = s_.Settings();
    if (steps_.Simulating()) steps_.StopSimulation();
    host_.EnableMonitorMenus(false);
    bool timersStopped = false;
    bool picturesSet = false;
    // A command that ends early leaves the view as it was: menus, online poll, flags.
    const auto fail = [&] {
        s_.flags.m_bUploading = false;
        if (picturesSet) SetPictures(0, 0);
        host_.EnableMonitorMenus(true);
        if (timersStopped && s_.flags.m_bConnected) timers.SetTimer(LinkTimer::Poll, LinkTimer::PollMs);
        host_.MonitorStateChanged();
    };

    s_.g_nIdNumber = doc.StationNumber();
    const std::optional<SystemReply> system = ReadRelaySystem(s_);
    if (!system) return fail();
    if (system->editMode != '1') {
        s_.ShowMessage(StrNotReadable);
        return fail();
    }
    const std::optional<ModelReply> model = ReadRelayModel(s_);
    if (!model) return fail();
    timers.KillTimer(LinkTimer::Poll);
    timersStopped = true;

    if (uploadAvailable && s_.Confirm(StrReadFirst)) {
        if (model->passwordSet && !unlock(s_, steps_)) return fail();
        s_.flags.m_bUploading = true;
        if (steps_.DiagramModified() && s_.Confirm(StrSaveFirst) && !steps_.SaveAs()) {
            // Not saved: the diagram stays as it is and the relay is not monitored.
            return fail();
        }
        steps_.ClearDiagram();
        s_.m_nDeviceModel = CheckDeviceModel(model->modelCode, doc.ModelCode(), s_.m_nDeviceModel).modelIndex;
        steps_.SetDocumentModel(s_.m_nDeviceModel, doc.StationNumber());
        host_.Repaint();
        timers.SetTimer(LinkTimer::Upload, LinkTimerMore::UploadStartMs);
    } else {
        SetPictures(0, 1);
        picturesSet = true;
    }
    doc.SetLanguage(system->language);
    SystemSettings settings = doc.System();
    settings.m_bSysOption2 = system->settings.m_bSysOption2;
    doc.SetSystem(settings);
    if (s_.flags.m_bUploading) {
        // The upload runs whole within its own tick; the relay starts after it.
        timers.SetTimer(MonitorTimer::RunFrame, MonitorTimer::RunFrameMs);
    } else if (!s_.Exchange(BuildRunFrame(s_.g_nIdNumber)).answered()) {
        // Not started (the refusal or silence is reported): nothing changes.
        return fail();
    }
    m_bDeviceRun = true;
    host_.OpenIoPanel();
    SetMonitoring(true);
    failures_ = {};
    notesDue_.clear();
    timers.SetTimer(MonitorTimer::Start, MonitorTimer::StartMs);
    host_.ShowRunState(true);
    host_.MonitorStateChanged();
}

void DiagramMonitor::EndMonitorState()
{
    LinkHost& timers = s_.Host();
    host_.EnableMonitorMenus(true);
    SetMonitoring(false);
    m_bDeviceRun = false;
    // The online poll (timer 6) goes on reading the clock; a start that has not yet
    // begun the polls must not begin them now.
    for (int id : {MonitorTimer::Values, MonitorTimer::Parameters, MonitorTimer::Start, MonitorTimer::RunFrame})
        timers.KillTimer(id);
    host_.DestroySimPanels();
    sim_.m_io.Clear();
    // What the session's polls had still to say is over with it.
    notesDue_.clear();
}

void DiagramMonitor::ClearRunValues()
{
    DiagramRunState& run = sim_.Run();
    for (CItemBase& b : diagram_.m_blockList) {
        BlockRunState& r = run.Of(b);
        r.m_nValue = 0;
        if (BlockAs<CTimer>(&b) || BlockAs<CComparator>(&b)) r.m_fCurrent1 = r.m_fCurrent2 = 0.0f;
        if (BlockAs<CCounter>(&b)) r.m_nCount = 0;
    }
    for (const CWire& w : diagram_.m_wireList) run.Wire(w).m_nValue = 0;
}

void DiagramMonitor::MonitorOff()
{
    if (steps_.Simulating()) steps_.StopSimulation();
    if (!s_.flags.m_bLinkLost && !s_.Exchange(BuildStopFrame(s_.g_nIdNumber)).answered()) {
        // The relay did not stop (reported): it still runs and is still monitored,
        // unless the link went meanwhile and left monitor mode already.
        host_.MonitorStateChanged();
        return;
    }
    if (!m_bMonitoring) return;   // the link went while "ST" was under way and ended it
    EndMonitorState();
    host_.ShowRunState(false);
    ClearRunValues();
    SetPictures(0, 0);
    host_.MonitorStateChanged();
}

void DiagramMonitor::OnDeviceMonitorLeave()
{
    LeaveTick();
    if (steps_.Simulating()) steps_.StopSimulation();
    if (m_bMonitoring) {
        EndMonitorState();
        ClearRunValues();
        SetPictures(0, 0);
    }
    host_.MonitorStateChanged();
}

bool DiagramMonitor::StopRelay()
{
    if (!Served()) return false;
    if (m_bMonitoring) {
        OnDeviceMonitor();
        return !m_bMonitoring;
    }
    LeaveTick();
    const Busy busy(busy_);
    return s_.Exchange(BuildStopFrame(s_.g_nIdNumber)).answered();
}

bool DiagramMonitor::OnTimer(int id)
{
    if (held_) ResumeTick();
    if (!Served()) return false;
    // Notes left due while the window was taken are said once it is free.
    if (!notesDue_.empty() && !noteUp_ && !WindowTaken()) SayNotesLater();
    const bool poll = id == LinkTimer::Poll || id == MonitorTimer::Values || id == MonitorTimer::Parameters;
    if (tickUnderWay_) {
        if (poll && id != *tickUnderWay_ && std::find(due_.begin(), due_.end(), id) == due_.end()) due_.push_back(id);
        return false;
    }
    // The window is someone else's: no tick starts (its timer comes again).
    if (WindowTaken()) return false;
    if (!poll || !s_.Runner()) {
        const Busy busy(busy_);
        return Tick(id);
    }
    bool repaint = false;
    if (StartTick(id, repaint)) RunDueTicks();
    return repaint;
}

bool DiagramMonitor::WindowTaken() const
{
    if (busy_) return true;
    // The note of the polls says that they go on: only a dialog or message over it holds
    // them.
    if (noteUp_) return s_.Host().DialogsUp() > 1;
    return s_.Host().DialogUp();
}

bool DiagramMonitor::Turn::MustWait() const { return m.WindowTaken(); }

void DiagramMonitor::Turn::Hold(std::coroutine_handle<> code)
{
    m.held_ = code;
    m.heldMonitoring_ = m.m_bMonitoring;
    m.heldLineUses_ = m.s_.BlockingExchanges();
    // The online poll's timer pauses while its tick runs: it comes again meanwhile, so
    // that a tick finds the window free even when no other poll runs.
    if (m.tickUnderWay_ == LinkTimer::Poll) m.s_.Host().SetTimer(LinkTimer::Poll, LinkTimer::PollMs);
}

void DiagramMonitor::ResumeTick()
{
    if (!held_ || !tickUnderWay_) return;
    // What the tick read before the window was taken no longer counts once the link or
    // monitoring has ended meanwhile, or a command of the user's used the line.
    if (!Served() || !s_.flags.m_bConnected || (heldMonitoring_ && !m_bMonitoring)
        || s_.BlockingExchanges() != heldLineUses_) {
        LeaveTick();
        return;
    }
    if (WindowTaken()) return;
    // Goes on from its last exchange; it may end in there (TickOver).
    std::exchange(held_, {}).resume();
}

bool DiagramMonitor::StartTick(int id, bool& repaint)
{
    s_.SetTurn(&turn_);
    tickUnderWay_ = id;
    tick_ = PollTick(Way::on(s_.Runner()), id);
    if (!tick_.start([this] { TickOver(); }, [this] { TickLeft(); })) return false;
    if (tick_.wasLeft()) {
        TickLeft();
        return true;
    }
    repaint = EndTick();
    return true;
}

bool DiagramMonitor::EndTick()
{
    Co<bool> done = std::move(tick_);
    tickUnderWay_.reset();
    s_.ClearTurn(&turn_);
    return done.take();
}

void DiagramMonitor::TickOver()
{
    if (!tickUnderWay_) return;
    const int id = *tickUnderWay_;
    const bool repaint = EndTick();
    host_.TickEnded(id, repaint);
    RunDueTicks();
}

void DiagramMonitor::RunDueTicks()
{
    while (!tickUnderWay_ && !due_.empty()) {
        const int id = due_.front();
        due_.erase(due_.begin());
        const bool repaint = OnTimer(id);
        if (!tickUnderWay_) host_.TickEnded(id, repaint);
    }
}

void DiagramMonitor::TickLeft()
{
    if (!tickUnderWay_) return;
    const int id = *tickUnderWay_;
    tickUnderWay_.reset();
    held_ = {};
    s_.ClearTurn(&turn_);
    // Its code is dropped where it waited; its exchange was left on the runner already.
    const Co<bool> left = std::move(tick_);
    due_.clear();
    // The online poll goes on at its next tick, while the link stands.
    if (id == LinkTimer::Poll && Served() && s_.flags.m_bConnected) s_.Host().SetTimer(LinkTimer::Poll, LinkTimer::PollMs);
}

void DiagramMonitor::LeaveTick()
{
    // From inside the tick's own code (a message it shows, a lost link that ends
    // monitoring) the tick goes on and ends by itself. A tick held after an exchange
    // waits outside its code, and is left as one waiting on the line.
    if (!tickUnderWay_ || (!tick_.waiting() && !held_)) return;
    held_ = {};
    tick_.cancel();   // its exchange stays under way on the runner
    TickLeft();
}

bool DiagramMonitor::Tick(int id)
{
    LinkHost& timers = s_.Host();
    switch (id) {
    case MonitorTimer::RunFrame:
        timers.KillTimer(MonitorTimer::RunFrame);
        s_.Exchange(BuildRunFrame(s_.g_nIdNumber));
        return false;
    case MonitorTimer::Start:
        timers.KillTimer(MonitorTimer::Start);
        timers.SetTimer(LinkTimer::Poll, LinkTimer::PollMs);
        timers.SetTimer(MonitorTimer::Values, MonitorTimer::ValuesMs);
        timers.SetTimer(MonitorTimer::Parameters, MonitorTimer::ParametersMs);
        return false;
    default: return relaylink::runToEnd(PollTick(Way::blocking(), id));
    }
}

DiagramMonitor::Co<bool> DiagramMonitor::PollTick(Way way, int id)
{
    LinkHost& timers = s_.Host();
    bool repaint = false;
    switch (id) {
    case LinkTimer::Poll:
        // The poll's timer pauses while it runs, so the next poll comes a whole interval
        // after this one however long the relay kept it: the window takes the user's
        // input in between. It runs on while the link stands.
        timers.KillTimer(LinkTimer::Poll);
        repaint = co_await OnlineStep(way);
        if (Served() && s_.flags.m_bConnected) timers.SetTimer(LinkTimer::Poll, LinkTimer::PollMs);
        break;
    case MonitorTimer::Values:
        if (!m_bMonitoring) break;
        co_await RunPoll(way, ValuePoll);
        repaint = true;
        break;
    case MonitorTimer::Parameters:
        if (!m_bMonitoring) break;
        co_await RunPoll(way, ParameterPoll);
        repaint = true;
        break;
    default: break;
    }
    co_return repaint;
}

DiagramMonitor::Co<> DiagramMonitor::ReadClock(Way way)
{
    // A poll of its own: a clock that is not set or reads out of range shows as unknown
    // (no message box), and the clock switches do not go by it. On the runner, a read
    // that would wait for an earlier frame's late reply is left for the next tick.
    if (!way.isBlocking() && s_.WouldWait(BuildClockReadFrame(s_.g_nIdNumber))) co_return;
    hasRelayClock_ = co_await s_.ReadDeviceClockOn(way, ExchangeNotice::Background);
    if (!hasRelayClock_) co_return;
    const DeviceClock& c = s_.g_clock;
    relayClock_ = ClockReading{c.g_nRtcYear, c.g_nRtcMonth, c.g_nRtcDay, c.g_nRtcWeekday, c.g_nRtcHour, c.g_nRtcMinute};
}

DiagramMonitor::Co<bool> DiagramMonitor::OnlineStep(Way way)
{
    if (s_.flags.m_bConnected && !s_.flags.m_bUploading && !s_.flags.m_bDownloading) co_await ReadClock(way);
    if (!m_bMonitoring || s_.flags.m_bUploading) co_return false;
    co_await RunPoll(way, StatePoll);
    if (!m_bMonitoring) co_return true;
    sim_.UpdateLinkBlocks();
    // What the view shows follows the states just read.
    sim_.UpdateSplitBlocks();
    sim_.UpdateWireStates(false);
    co_return true;
}

bool DiagramMonitor::Bad(const std::string& field)
{
    if (!failures_.current[lastRead_]) {
        failures_.current[lastRead_] = PollFailure::BadField;
        failures_.field[lastRead_] = field;
    }
    return false;
}

void DiagramMonitor::Note(PollKind kind, PollFailure failure, char code)
{
    if (failures_.current[kind]) return;
    failures_.current[kind] = failure;
    failures_.code[kind] = code;
}

DiagramMonitor::PollKind DiagramMonitor::KindOfRead(const LinkFrame& frame)
{
    switch (frame.frame.command()) {
    case DeviceCommand::CmdValueRead: return ValuePoll;
    case DeviceCommand::CmdBlockRead: return ParameterPoll;
    default: return StatePoll;
    }
}

DiagramMonitor::Co<std::optional<LinkOutcome>> DiagramMonitor::PollExchange(Way way, LinkFrame frame)
{
    // On the runner, a value or preset read that would first have to wait for an earlier
    // request's late reply is not made this tick: the state polls are not held up by it.
    // A state read waits on the runner (the window is not held), so that a relay whose
    // state reads go unanswered is noticed and said.
    const PollKind kind = KindOfRead(frame);
    if (!way.isBlocking() && kind != StatePoll && s_.WouldWait(frame)) co_return std::nullopt;
    // No box from the exchange: the poll says its failures itself. While reads of its
    // kind fail, a read is tried once and the relay is not searched for again (the first
    // failed read did that): the next poll, a whole interval later, is its next try, and
    // the line is not held by three tries or a search each poll.
    lastRead_ = kind;
    failures_.read[kind] = true;
    const bool failing = kind == StatePoll ? failures_.statesInRow > 0 : failures_.last[kind].has_value();
    const int tries = failing ? 1 : relaylink::DorvikMaxTries;
    LinkOutcome o = co_await s_.ExchangeOn(way, frame, ExchangeNotice::Background, tries);
    // A poll whose first read got nothing at all (a value read gets one try, and is
    // skipped), or any read that found the line closed (the device went away): the relay
    // may be gone (a pulled cable), which is checked at once, as after a first failure,
    // not after a run of polls; the loss is then said alone.
    const bool unanswered = !o.answered() || o.result == ExchangeResult::Skipped;
    if ((firstRead_ || s_.LineGone()) && unanswered && o.silent && m_bMonitoring
        && (tries < relaylink::DorvikMaxTries || o.result == ExchangeResult::Skipped)) {
        firstRead_ = false;
        const LinkOutcome checked = co_await s_.CheckRelayOn(way, o);
        if (checked.linkLost) o = checked;
    }
    firstRead_ = false;
    lastRead_ = kind;
    if (!o.answered()) Note(kind, o.refused() ? PollFailure::Refused : PollFailure::NoAnswer, o.reply.errorCode());
    co_return o;
}

bool DiagramMonitor::PollBitStates() { return relaylink::runToEnd(RunPoll(Way::blocking(), StatePoll)); }

bool DiagramMonitor::PollAnalogValues() { return relaylink::runToEnd(RunPoll(Way::blocking(), ValuePoll)); }

bool DiagramMonitor::PollBlockValues() { return relaylink::runToEnd(RunPoll(Way::blocking(), ParameterPoll)); }

DiagramMonitor::Co<bool> DiagramMonitor::RunPoll(Way way, PollKind kind)
{
    failures_.current = {};
    failures_.read = {};
    firstRead_ = true;
    statesPassedOver_ = false;
    bool ok = false;
    switch (kind) {
    case StatePoll: ok = co_await ReadBitStates(way); break;
    case ValuePoll: ok = co_await ReadAnalogValues(way); break;
    case ParameterPoll: ok = co_await ReadBlockValues(way); break;
    case PollKinds: break;
    }
    // A poll that ended monitoring (the relay stopped, the link was lost) leaves what it
    // said to what ended it.
    if (!m_bMonitoring) co_return ok;
    bool statesFailed = false;
    for (std::size_t k = 0; k < PollKinds; ++k) {
        if (!failures_.current[k]) {
            if (failures_.read[k]) failures_.last[k].reset();
            continue;
        }
        failures_.last[k] = failures_.current[k];
        if (k == StatePoll) statesFailed = true;
        if (!failures_.said[k]) {
            failures_.said[k] = true;
            notesDue_.push_back({static_cast<PollKind>(k), *failures_.current[k], failures_.code[k], failures_.field[k]});
        }
    }
    // Blocking, the poll holds the window anyway: its note is said at its end. On the
    // runner it is said from the event loop, after the tick, so that the polls go on
    // behind it: said from within the tick, it would hold the tick, and with it every
    // poll, until it closed.
    if (way.isBlocking()) {
        for (const DueNote& n : std::exchange(notesDue_, {})) SayFailure(n);
    } else {
        SayNotesLater();
    }
    // A state poll passed over this tick (a read would have waited for a late reply)
    // neither ends nor adds to a run of failed polls.
    if (kind == StatePoll && (statesFailed || !statesPassedOver_)) {
        if (!statesFailed) failures_.statesInRow = 0;
        else if (++failures_.statesInRow >= MonitorFailedPolls && m_bMonitoring) LeaveFailing();
    }
    co_return ok;
}

std::optional<PollFailure> DiagramMonitor::ReadsFailing() const
{
    if (!m_bMonitoring) return std::nullopt;
    for (const auto& f : failures_.last)
        if (f) return f;
    return std::nullopt;
}

FailingReads DiagramMonitor::Failing() const
{
    if (!m_bMonitoring) return {};
    return {failures_.last[StatePoll], failures_.last[ValuePoll].has_value(), failures_.last[ParameterPoll].has_value()};
}

void DiagramMonitor::SayFailure(const DueNote& note)
{
    if (note.kind == StatePoll) {
        switch (note.failure) {
        case PollFailure::Refused: s_.ShowRefusal(note.code); break;
        case PollFailure::NoAnswer: s_.ShowMessage(StrMonitorNoAnswer); break;
        case PollFailure::BadField: s_.ReportProtocolError(note.field); break;
        }
        return;
    }
    // The current values and the presets: what cannot be read, and that the states go on.
    const int first = note.kind == ValuePoll ? StrValueReadsFailFirst : StrPresetReadsFailFirst;
    switch (note.failure) {
    case PollFailure::Refused: s_.ShowMessage(first, {relaylink::refusalCodeText(note.code)}); break;
    case PollFailure::NoAnswer: s_.ShowMessage(first + 1); break;
    case PollFailure::BadField: s_.ShowMessage(first + 2, {note.field}); break;
    }
}

void DiagramMonitor::SayNotesLater()
{
    if (notesAsked_ || notesDue_.empty()) return;
    notesAsked_ = true;
    host_.Later([this] {
        notesAsked_ = false;
        SayNotes();
    });
}

void DiagramMonitor::SayNotes()
{
    // One note at a time: the next once this one has closed.
    if (noteUp_) return;
    while (!notesDue_.empty() && m_bMonitoring && Served()) {
        // Taken (a dialog of the user's, a command under way): the next tick that finds the
        // window free asks again.
        if (WindowTaken()) return;
        const DueNote note = notesDue_.front();
        notesDue_.erase(notesDue_.begin());
        noteUp_ = true;
        SayFailure(note);
        noteUp_ = false;
    }
    notesDue_.clear();   // monitoring ended: nothing more to say of it
}

void DiagramMonitor::LeaveFailing()
{
    const PollFailure failure = *failures_.current[StatePoll];
    const char code = failures_.code[StatePoll];
    // Not stopped: the relay was not asked to stop, as one that does not report what it
    // does may well not take "ST" either.
    OnDeviceMonitorLeave();
    host_.ShowRunState(false);
    const std::string polls = std::to_string(MonitorFailedPolls);
    if (failure == PollFailure::Refused) s_.ShowMessage(StrMonitorEndedRefused, {polls, relaylink::refusalCodeText(code)});
    else s_.ShowMessage(StrMonitorEndedFailing, {polls});
}

DiagramMonitor::Co<std::optional<std::string>> DiagramMonitor::ReadRowData(Way way, char kind, int op, std::size_t items)
{
    const std::optional<LinkOutcome> o = co_await PollExchange(way, BuildStateReadFrame(s_.g_nIdNumber, kind, op));
    if (!o) {
        statesPassedOver_ = true;
        co_return std::nullopt;
    }
    if (!o->answered()) co_return std::nullopt;
    const std::string_view d = o->reply.data();
    const std::string field = std::string("state of the ") + kind + " items";
    if (d.size() < items) {
        Bad(field);
        co_return std::nullopt;
    }
    const std::string row(d.substr(0, items));
    if (kind != 'B' && row.find_first_not_of("01") != std::string::npos) {
        Bad(field);
        co_return std::nullopt;
    }
    co_return row;
}

DiagramMonitor::Co<bool> DiagramMonitor::ReadRow(Way way, char kind, int op, int row, std::size_t items)
{
    const std::optional<std::string> data = co_await ReadRowData(way, kind, op, items);
    if (!data) co_return false;
    rows_[static_cast<std::size_t>(row)] = *data;
    co_return true;
}

DiagramMonitor::Co<bool> DiagramMonitor::ReadBitStates(Way way)
{
    const std::optional<LinkOutcome> o = co_await PollExchange(way, BuildModelReadFrame(s_.g_nIdNumber));
    if (!o) {
        statesPassedOver_ = true;
        co_return false;
    }
    if (!o->answered()) co_return false;
    const Decoded<ModelReply> model = DecodeModelReply(o->reply);
    if (!model) co_return Bad(model.problem);
    if (!model->running) {
        // The relay was stopped: monitoring ends as the command ends it.
        MonitorOff();
        co_return false;
    }
    const std::optional<std::string> blocks = co_await ReadRowData(way, 'B', Op::StateReadB, 25);
    if (!blocks) co_return false;

    // Rows are kept only when the whole poll read well, so the view never mixes polls.
    rows_ = m_monitorBits;
    struct RowRead {
        char kind;
        int op;
        int row;
        std::size_t items;
    };
    std::vector<RowRead> reads = {
        {'I', Op::StateRead12, RowI, 12}, {'Q', Op::StateRead8, RowQ, 8},   {'M', Op::StateRead15, RowM, 15},
        {'N', Op::StateRead15, RowN, 15}, {'H', Op::StateRead15, RowH, 15}, {'X', Op::StateRead12, RowX, 12},
        {'Y', Op::StateRead12, RowY, 12},
    };
    const CModelInfo* info = host_.Model();
    const bool pwm = info && info->m_nPwm > 0;
    if (info && info->m_nLinks > 0) reads.push_back({'L', Op::StateRead8, RowL, 8});
    if (info && info->m_nShift > 0) reads.push_back({'S', Op::StateRead8, RowS, 8});
    if (pwm) reads.push_back({'P', Op::StateReadP, RowP, 1});
    for (const RowRead& r : reads)
        if (!co_await ReadRow(way, r.kind, r.op, r.row, r.items)) co_return false;
    // The PWM setting is a value: when it cannot be read (noted as a value read that
    // fails, or not made this tick), the states are shown all the same.
    std::optional<int> pwmSetting;
    if (pwm) {
        const ValueRead v = co_await ReadValue(way, 'P', 1, Op::PwmValuesRead);
        if (!m_bMonitoring) co_return false;
        if (v.read == Read::Good) {
            const int d = v.data.empty() ? -1 : digit(v.data[0]);
            if (d >= 0 && d <= 8) pwmSetting = d - 1;
            else Bad("PWM setting");
        }
    }
    m_monitorBits = rows_;
    ApplyBitStates(DecodeBlockBits(*blocks), pwmSetting);
    co_return true;
}

void DiagramMonitor::ApplyBitStates(const std::array<int, 101>& blockBits, std::optional<int> pwmSetting)
{
    const auto state = [this](int row, int n) -> std::optional<int> {
        const std::string& r = m_monitorBits[static_cast<std::size_t>(row)];
        if (n < 1 || static_cast<std::size_t>(n) > r.size()) return std::nullopt;
        return r[static_cast<std::size_t>(n - 1)] - '0';
    };
    DiagramRunState& run = sim_.Run();
    for (CItemBase& b : diagram_.m_blockList) {
        int row = -1;
        if (b.m_nType == ItemType::Input) {
            row = RowI;
        } else if (b.m_nType == ItemType::Output) {
            row = RowQ;
        } else if (b.m_nType == ItemType::X) {
            row = RowX;
        } else if (b.m_nType == ItemType::YOut) {
            row = RowY;
        } else if (b.m_nType == ItemType::Marker) {
            row = RowM;
        } else if (b.m_nType == ItemType::NMarker) {
            row = RowN;
        } else if (b.m_nType == ItemType::Hmi) {
            row = RowH;
        } else if (b.m_nType == ItemType::Pwm) {
            row = RowP;
        } else if (b.m_nType == ItemType::Shift) {
            row = RowS;
        } else if (b.m_nType == ItemType::Link) {
            row = RowL;
        } else if (b.m_nType == ItemType::HighInput) {
            run.Of(b).m_nValue = 1; continue;
        } else if (b.m_nType == ItemType::LowInput) {
            run.Of(b).m_nValue = 0; continue;
        } else if (b.m_nType == ItemType::AnalogInput || b.m_nType == ItemType::HsInput) {
            continue;
        }
        if (row >= 0) {
            if (const auto v = state(row, MonitorLabelNumber(b.m_strLabel))) run.Of(b).m_nValue = *v;
            if (auto* p = BlockAs<CPWM>(&b); p && pwmSetting) p->m_nSetting = *pwmSetting;
            continue;
        }
        if (!b.m_strLabel.empty() && b.m_strLabel[0] == 'B') {
            const int n = number(b.m_strLabel, 1, b.m_strLabel.size() - 1);
            if (n >= 1 && n <= 100) run.Of(b).m_nValue = blockBits[static_cast<std::size_t>(n)];
        }
    }
    SimIoArrays& io = sim_.m_io;
    for (int n = 1; n <= 15; ++n) {
        const auto copy = [&](int kind, int row) {
            if (int* e = io.Entry(kind, n))
                if (const auto v = state(row, n)) *e = *v;
        };
        copy(0, RowI);
        copy(1, RowX);
        copy(2, RowQ);
        copy(3, RowY);
        copy(4, RowM);
        copy(5, RowN);
    }
}

DiagramMonitor::Co<DiagramMonitor::ValueRead> DiagramMonitor::ReadValue(Way way, char kind, int number, int op)
{
    const std::optional<LinkOutcome> o = co_await PollExchange(way, BuildValueReadFrame(s_.g_nIdNumber, kind, number, op));
    if (!o) co_return ValueRead{Read::Skip, {}};   // not made this tick
    if (!o->answered()) co_return ValueRead{Read::End, {}};
    if (o->result == ExchangeResult::Skipped) {
        // The relay refused it, answered it badly or not at all: a value read that fails.
        // Without a reply the poll ends, and the line is left to the state polls.
        Note(ValuePoll, o->reply.refused() ? PollFailure::Refused : PollFailure::NoAnswer, o->reply.errorCode());
        co_return ValueRead{o->silent ? Read::End : Read::Skip, {}};
    }
    co_return ValueRead{Read::Good, std::string(o->reply.data())};
}

DiagramMonitor::Co<bool> DiagramMonitor::ReadAnalogValues(Way way)
{
    const ValueRead analog = co_await ReadValue(way, 'G', 1, Op::AnalogValuesRead);
    switch (analog.read) {
    case Read::End: co_return false;
    case Read::Skip: break;
    case Read::Good: {
        std::array<float, 8> volts{};
        for (std::size_t k = 0; k < volts.size(); ++k) {
            const int v = number(analog.data, 4 * k, 4);
            if (v < 0) co_return Bad("analog input " + std::to_string(k + 1));
            volts[k] = static_cast<float>(v) * 0.01f;
        }
        diagram_.m_fAnalog = volts;
        break;
    }
    }
    // Each block's read gives false when the link is gone or the reply is bad: the poll
    // stops there. The blocks are taken by their place in the list afresh after each
    // read, as the code waits on the line in between.
    for (std::ptrdiff_t i = 0; CItemBase* b = diagram_.m_blockList.At(i); ++i) {
        bool go = true;
        if (auto* t = BlockAs<CTimer>(b)) go = co_await ReadTimerValues(way, *t);
        else if (auto* c = BlockAs<CCounter>(b)) go = co_await ReadCounterValue(way, *c);
        else VisitBlock(*b, Overloaded{
            [&](CAinput& a) {
                const int n = a.m_strLabel.empty() ? -1 : digit(a.m_strLabel.back());
                if (n < 1 || n > 8) return true;
                // The working value too: what a comparator fed by this input reads.
                a.m_fValue = sim_.Run().Of(a).m_fWorkValue = diagram_.m_fAnalog[static_cast<std::size_t>(n - 1)];
                return true;
            },
            [&](CComparator& g) {
                const int ax = sim_.GetValueInput(g.m_strLabel, 2, 4);
                if (ax == -1) return true;
                BlockRunState& run = sim_.Run().Of(g);
                run.m_fCurrent1 = static_cast<float>(ax) * 0.01f;
                if (g.m_nMode > 2) return true;
                const int ay = sim_.GetValueInput(g.m_strLabel, 3, 4);
                if (ay == -1) return true;
                run.m_fCurrent2 = static_cast<float>(ay) * 0.01f;
                return true;
            },
            [](auto&) { return true; }});
        if (!go) co_return false;
    }
    co_return true;
}

DiagramMonitor::Co<bool> DiagramMonitor::ReadTimerValues(Way way, CTimer& t)
{
    const int numbers[2] = {t.m_nTimerNo1, t.m_nTimerNo2};
    const int bases[2] = {t.m_nTimeBase1, t.m_nTimeBase2};
    for (int k = 0; k < (t.m_nMode == 6 ? 2 : 1); ++k) {
        if (numbers[k] < 1 || numbers[k] > 15) break;
        const ValueRead r = co_await ReadValue(way, 'T', numbers[k], k == 0 ? Op::TimerValueRead : Op::TimerValueRead2);
        if (r.read == Read::End) co_return false;
        if (r.read == Read::Skip) break;
        const int v = number(r.data, at(8), 4);
        if (v < 0) co_return Bad("current value of " + t.m_strLabel);
        BlockRunState& run = sim_.Run().Of(t);
        (k == 0 ? run.m_fCurrent1 : run.m_fCurrent2) = static_cast<float>(v) * timeBaseFactor(bases[k]);
    }
    co_return true;
}

DiagramMonitor::Co<bool> DiagramMonitor::ReadCounterValue(Way way, CCounter& c)
{
    if (c.m_nCounterNo < 1 || c.m_nCounterNo > 15) co_return true;
    const int op = c.m_nMode == 7 ? Op::CounterValueReadLong : Op::CounterValueRead;
    const ValueRead r = co_await ReadValue(way, 'C', c.m_nCounterNo, op);
    if (r.read == Read::End) co_return false;
    if (r.read == Read::Skip) co_return true;
    // A short reply holds the count alone; a long one the gate time first.
    const bool shortReply = r.data.size() == 6;
    const int count = number(r.data, shortReply ? at(7) : at(11), 6);
    const int gate = shortReply ? 0 : number(r.data, at(7), 4);
    if (count < 0) co_return Bad("count of " + c.m_strLabel);
    if (gate < 0) co_return Bad("gate time of " + c.m_strLabel);
    BlockRunState& run = sim_.Run().Of(c);
    if (c.m_nMode == 7 && !shortReply) run.m_fCurFixedTime = static_cast<float>(gate) * 0.01f;
    run.m_nCount = count;
    co_return true;
}

DiagramMonitor::Co<DiagramMonitor::ValueRead> DiagramMonitor::ReadBlock(Way way, const CItemBase& block, int mode)
{
    const int n = blockNumber(block.m_strLabel);
    if (n < 0) co_return ValueRead{Read::Skip, {}};
    const std::optional<LinkOutcome> o = co_await PollExchange(way, BuildBlockReadFrame(s_.g_nIdNumber, n));
    if (!o) co_return ValueRead{Read::Skip, {}};   // not made this tick
    if (!o->answered()) co_return ValueRead{Read::End, {}};
    if (o->result == ExchangeResult::EmptySlot) co_return ValueRead{Read::Skip, {}};   // the relay has no such block
    const std::string data(o->reply.data());
    // The reply must describe this very block as the diagram holds it, or its fields
    // stand elsewhere.
    if (data.size() < 6 || data.compare(0, 3, block.m_strLabel) != 0 || data[3] != '1'
        || data[4] != blockCode(block.m_nType) || data[5] != static_cast<char>('1' + mode)) {
        Bad("block record of " + block.m_strLabel);
        co_return ValueRead{Read::End, {}};
    }
    co_return ValueRead{Read::Good, data};
}

DiagramMonitor::Co<bool> DiagramMonitor::PollTimerPresets(Way way, CTimer& t)
{
    const float f1 = timeBaseFactor(t.m_nTimeBase1), f2 = timeBaseFactor(t.m_nTimeBase2);
    if (t.m_nMode == 6) {
        int p1 = sim_.GetValueInput(t.m_strLabel, 2, 4);
        int p2 = sim_.GetValueInput(t.m_strLabel, 3, 4);
        if (p1 == -1 || p2 == -1) {
            const ValueRead r = co_await ReadBlock(way, t, t.m_nMode);
            if (r.read != Read::Good) co_return r.read == Read::Skip;
            const std::string& data = r.data;
            if (p1 == -1) p1 = number(data, at(21), 4);
            if (p2 == -1) p2 = number(data, at(26), 4);
            if (p1 < 0 || p2 < 0) co_return Bad("preset of " + t.m_strLabel);
        }
        t.m_fPreset1 = static_cast<float>(p1) * f1;
        t.m_fPreset2 = static_cast<float>(p2) * f2;
        co_return true;
    }
    const int pin = t.m_nMode == 0 || t.m_nMode == 4 ? 2 : 3;
    int p = sim_.GetValueInput(t.m_strLabel, pin, 4);
    if (p == -1) {
        const ValueRead r = co_await ReadBlock(way, t, t.m_nMode);
        if (r.read != Read::Good) co_return r.read == Read::Skip;
        const std::string& data = r.data;
        p = number(data, at(24), 4);
        if (p < 0) co_return Bad("preset of " + t.m_strLabel);
    }
    t.m_fPreset1 = static_cast<float>(p) * f1;
    co_return true;
}

DiagramMonitor::Co<bool> DiagramMonitor::PollCounterPresets(Way way, CCounter& c)
{
    if (c.m_nMode != 7) {
        int p = sim_.GetValueInput(c.m_strLabel, 4, 6);
        if (p == -1) {
            const ValueRead r = co_await ReadBlock(way, c, c.m_nMode);
            if (r.read != Read::Good) co_return r.read == Read::Skip;
            const std::string& data = r.data;
            p = number(data, at(24), 6);
            if (p < 0) co_return Bad("preset of " + c.m_strLabel);
        }
        c.m_nPreset = p;
        co_return true;
    }
    int fixed = sim_.GetValueInput(c.m_strLabel, 3, 4);
    int upper = sim_.GetValueInput(c.m_strLabel, 4, 6);
    int lower = sim_.GetValueInput(c.m_strLabel, 5, 6);
    if (fixed == -1 || upper == -1 || lower == -1) {
        const ValueRead r = co_await ReadBlock(way, c, c.m_nMode);
        if (r.read != Read::Good) co_return r.read == Read::Skip;
        const std::string& data = r.data;
        if (fixed == -1) fixed = number(data, at(21), 5, true);
        if (upper == -1) upper = number(data, at(26), 6);
        if (lower == -1) lower = number(data, at(32), 6);
        if (fixed < 0) co_return Bad("fixed time of " + c.m_strLabel);
        if (upper < 0) co_return Bad("upper limit of " + c.m_strLabel);
        if (lower < 0) co_return Bad("lower limit of " + c.m_strLabel);
    }
    c.m_fFixedTime = static_cast<float>(fixed) * 0.01f;
    c.m_nUpper = upper;
    c.m_nLower = lower;
    co_return true;
}

DiagramMonitor::Co<bool> DiagramMonitor::PollClockSwitch(Way way, CRTC& rtc)
{
    const ValueRead r = co_await ReadBlock(way, rtc, rtc.m_nMode);
    if (r.read != Read::Good) co_return r.read == Read::Skip;
    const std::string& data = r.data;
    int v[6];
    for (int k = 0; k < 6; ++k) v[k] = number(data, at(18 + 2 * k), 2);
    const auto in = [](int x, int lo, int hi) { return x >= lo && x <= hi; };
    if (rtc.m_nMode == 2) {
        if (!in(v[0], 0, 99) || !in(v[1], 0, 99)) co_return Bad("year of " + rtc.m_strLabel);
        if (!in(v[2], 1, 12) || !in(v[4], 1, 12)) co_return Bad("month of " + rtc.m_strLabel);
        if (!in(v[3], 1, 31) || !in(v[5], 1, 31)) co_return Bad("day of " + rtc.m_strLabel);
        rtc.m_strOnYear = std::to_string(v[0]);
        rtc.m_strOffYear = std::to_string(v[1]);
        rtc.m_nOnMonth = v[2];
        rtc.m_nOnDay = v[3];
        rtc.m_nOffMonth = v[4];
        rtc.m_nOffDay = v[5];
        co_return true;
    }
    if (!in(v[0], 0, 6) || !in(v[1], 0, 6)) co_return Bad("weekday of " + rtc.m_strLabel);
    if (!in(v[2], 0, 23) || !in(v[4], 0, 23)) co_return Bad("hour of " + rtc.m_strLabel);
    if (!in(v[3], 0, 59) || !in(v[5], 0, 59)) co_return Bad("minute of " + rtc.m_strLabel);
    rtc.m_nDayFrom = v[0];
    rtc.m_nDayTo = v[1];
    rtc.m_nOnHour = v[2];
    rtc.m_nOnMinute = v[3];
    rtc.m_nOffHour = v[4];
    rtc.m_nOffMinute = v[5];
    co_return true;
}

DiagramMonitor::Co<bool> DiagramMonitor::PollComparatorRef(Way way, CComparator& g)
{
    int ref = sim_.GetValueInput(g.m_strLabel, g.m_nMode <= 2 ? 4 : 3, 4);
    if (ref == -1) {
        const ValueRead r = co_await ReadBlock(way, g, g.m_nMode);
        if (r.read != Read::Good) co_return r.read == Read::Skip;
        const std::string& data = r.data;
        ref = number(data, at(24), 4);
        if (ref < 0) co_return Bad("reference of " + g.m_strLabel);
    }
    g.m_fReference = static_cast<float>(ref) * 0.01f;
    co_return true;
}

DiagramMonitor::Co<bool> DiagramMonitor::ReadBlockValues(Way way)
{
    // The blocks are taken by their place in the list afresh after each read, as the code
    // waits on the line in between.
    for (std::ptrdiff_t i = 0; CItemBase* b = diagram_.m_blockList.At(i); ++i) {
        bool ok = true;
        if (auto* t = BlockAs<CTimer>(b)) ok = co_await PollTimerPresets(way, *t);
        else if (auto* c = BlockAs<CCounter>(b)) ok = co_await PollCounterPresets(way, *c);
        else if (auto* r = BlockAs<CRTC>(b)) ok = co_await PollClockSwitch(way, *r);
        else if (auto* g = BlockAs<CComparator>(b)) ok = co_await PollComparatorRef(way, *g);
        if (!ok) co_return false;
        if (!m_bMonitoring) co_return false;   // the link went during the poll
    }
    co_return true;
}

bool DiagramMonitor::ForceBit(const std::string& label, int state)
{
    if (!Served() || label.size() < 3) return false;
    LeaveTick();
    const Busy busy(busy_);
    LinkHost& timers = s_.Host();
    timers.KillTimer(LinkTimer::Poll);
    const bool ok = s_.Exchange(BuildForceFrame(s_.g_nIdNumber, label, state)).answered();
    // The online poll goes on while the link stands, whether or not the relay took it.
    if (s_.flags.m_bConnected) timers.SetTimer(LinkTimer::Poll, LinkTimer::PollMs);
    return ok;
}

} // namespace dorvik

// Monitoring the running relay: the reads of states and values, the poll of each 400 ms
// tick, the writes that the emulated panel starts while linked, and the dispatcher of
// the editor's device requests.
#include "ladder/link/DeviceOperations.h"
#include "ladder/link/DeviceReplies.h"
#include "ladder/link/DeviceTexts.h"
#include "ladder/link/PresetTransfer.h"
#include "ladder/program/BlockRecords.h"
#include "ladder/program/ModelGroups.h"
#include "ladder/sim/SimSettings.h"
#include "ladder/sim/TextScreenLiveFill.h"
#include "relaylink/DeviceError.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace selvan {

namespace {

constexpr std::string_view StateLetters = StateKindLetters;

std::optional<StateRow> rowOfStateKind(int kind)
{
    switch (kind) {
    case StateKindOf::H:
    case StateKindOf::L: return std::nullopt;
    default: return stateRowOfLetter(StateLetters[static_cast<std::size_t>(kind)]);
    }
}

constexpr int AnalogSetting[8] = {Setting::SimA1, Setting::SimA2, Setting::SimA3, Setting::SimA4,
                                  Setting::SimA5, Setting::SimA6, Setting::SimA7, Setting::SimA8};

// The value kind and index that a RefByte names: A -> analog (4), B -> timer (1),
// C -> counter (2); nullopt for any other byte.
std::optional<std::pair<int, int>> refTarget(std::uint8_t ref, bool analogToo)
{
    const int high = ref >> 4;
    const int low = ref & 0x0F;
    if (low == 0) return std::nullopt;
    if (high == 0xA && analogToo && low <= 8) return std::pair{ValueKindOf::G, low};
    if (high == 0xB) return std::pair{ValueKindOf::T, low};
    if (high == 0xC) return std::pair{ValueKindOf::C, low};
    return std::nullopt;
}

int hexValue(std::uint8_t c)
{
    if (c >= '1' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

} // namespace

DeviceResult DeviceOperations::ReadStates(int stateKind, int count)
{
    if (stateKind < 0 || stateKind > 11)
        throw DetailError(DetailText::text(DetailId::OutOfRange, {DetailText::text(DetailId::StateKind)}));
    t_.setting(LinkSetting::Kind) = stateKind;
    t_.setting(LinkSetting::Index) = count;
    return takeStates(stateKind, count, comm_.SendStateReadAll());
}

DeviceResult DeviceOperations::takeStates(int stateKind, int count, const CommPg::Outcome& out)
{
    if (out.noReply()) {
        monitorNoReply();
        return DeviceResult::NoReply;
    }
    if (out.refused()) return DeviceResult::Refused;
    const std::string_view data = out.reply.data();
    const int n = std::min({count, static_cast<int>(data.size()), BlockSlots - 1});
    for (int i = 1; i <= n; ++i) {
        const std::uint8_t on = data[static_cast<std::size_t>(i - 1)] == '1' ? 1 : 0;
        if (stateKind == StateKindOf::H) run_.Blocks.TextCoilWord[static_cast<std::size_t>(i)] = on;
        else if (stateKind == StateKindOf::L) run_.Blocks.LinkCoilWord[static_cast<std::size_t>(i)] = on;
        else if (const auto row = rowOfStateKind(stateKind))
            if (std::uint8_t* s = run_.state(*row, i)) *s = on;
    }
    return DeviceResult::Done;
}

DeviceResult DeviceOperations::ReadBlockValue(int valueKind, int index)
{
    t_.setting(LinkSetting::Kind) = valueKind;
    t_.setting(LinkSetting::Index) = index;
    const CommPg::Outcome out = comm_.SendValueRead();
    if (const DeviceResult r = valueOutcome(out); r != DeviceResult::Done) return r;
    // A value that is no number is not stored; outside monitoring the user hears of it.
    if (!storeValue(valueKind, index, out.reply) && !t_.Mode.MonitorMode) damaged(DetailText::value("BR"));
    return DeviceResult::Done;
}

bool DeviceOperations::storeValue(int valueKind, int index, const relaylink::DeviceReply& r)
{
    const auto slot = static_cast<std::size_t>(index);
    bool stored = true;
    switch (valueKind) {
    case ValueKindOf::T:
        if (const auto v = ReplyNumber(r, 8, 4)) run_.Blocks.TimerCurrent[slot] = *v;
        else stored = false;
        break;
    case ValueKindOf::C:
        if (r.size() == 20) {
            const auto gate = ReplyNumber(r, 7, 4);
            const auto v = ReplyNumber(r, 11, 6);
            if (gate && v) {
                run_.Blocks.FreqGateElapsed[slot] = *gate;
                run_.Blocks.CounterCurrent[slot] = *v;
            } else {
                stored = false;
            }
        } else if (const auto v = ReplyNumber(r, 7, 6)) {
            run_.Blocks.CounterCurrent[slot] = *v;
        } else {
            stored = false;
        }
        break;
    case ValueKindOf::R:
        if (const auto reading = DecodeClockReply(r)) {
            link_.ClockStatus = reading->status;
            run_.Clock = reading->clock;
        } else {
            stored = false;
        }
        break;
    case ValueKindOf::G: {
        std::array<int, 8> values{};
        for (std::size_t i = 0; i < values.size() && stored; ++i) {
            const auto v = ReplyNumber(r, 7 + 4 * i, 4);
            if (v) values[i] = *v;
            else stored = false;
        }
        if (stored)
            for (std::size_t i = 0; i < values.size(); ++i) t_.setting(AnalogSetting[i]) = values[i];
        break;
    }
    case ValueKindOf::P: {
        const auto pattern = ReplyNumber(r, 7, 1);
        const auto phase = ReplyNumber(r, 8, 5);
        const auto elapsed = ReplyNumber(r, 13, 5);
        if (pattern && phase && elapsed) {
            t_.setting(Setting::PwmPattern) = *pattern;
            t_.setting(Setting::PwmPhase) = *phase;
            t_.setting(Setting::PwmElapsed) = *elapsed;
        } else {
            stored = false;
        }
        break;
    }
    default:
        break;
    }
    return stored;
}

DeviceResult DeviceOperations::ReadDeviceError()
{
    if (!t_.Mode.Linked) {
        notLinked();
        return DeviceResult::Stopped;
    }
    const CommPg::Outcome out = comm_.SendErrorRead();
    if (const DeviceResult r = valueOutcome(out); r != DeviceResult::Done) return r;
    if (const auto digits = DecodeErrorReply(out.reply)) link_.DeviceErrorDigits = *digits;
    return DeviceResult::Done;
}

// After each exchange the poll goes on at once while the window is free, else it waits
// for the tick that finds it free (ResumePoll).
struct DeviceOperations::PollTurn {
    DeviceOperations& d;
    bool await_ready() const { return !d.pollMustWait(); }
    void await_suspend(std::coroutine_handle<> h) const { d.pollHeld_ = h; }
    void await_resume() const { d.pollRunning_ = true; }
};

bool DeviceOperations::pollMustWait() const
{
    // Within a tick the window is the poll's: the tick holds Busy for it.
    if (pollTickTurn_) return false;
    return t_.Mode.Busy || depth_ > 0 || ui_.DialogUp();
}

namespace {
// Thrown out of the poll's steps when the link ended under it: nothing of it goes on.
struct PollLinkGone {};
} // namespace

relaylink::LineCoroutine<CommPg::Outcome> DeviceOperations::pollExchange(CommPg::Exchanging exchange)
{
    pollRunning_ = false;   // the poll waits on the line
    const CommPg::Outcome out = co_await std::move(exchange);
    co_await PollTurn{*this};
    // The device went away: whichever read met it (those that fail without a word too,
    // a forced input, a value, the closing answer), the link ends with one message.
    if (out.noReply() && lineClosedUnderLink()) {
        endClosedLink();
        throw PollLinkGone{};
    }
    co_return out;
}

DeviceOperations::PollStep DeviceOperations::pollStates(int stateKind, int count)
{
    t_.setting(LinkSetting::Kind) = stateKind;
    t_.setting(LinkSetting::Index) = count;
    const CommPg::Outcome out = co_await pollExchange(comm_.ExchangeStateReadAll());
    co_return takeStates(stateKind, count, out) == DeviceResult::Done;
}

DeviceOperations::PollStep DeviceOperations::pollValue(int valueKind, int index)
{
    t_.setting(LinkSetting::Kind) = valueKind;
    t_.setting(LinkSetting::Index) = index;
    const SendRule rule = valuesFailing_ ? SendRule::Again : SendRule::ThreeSends;
    // A value read that would wait for another request's late replies is passed over in
    // this poll (its value stays as it was read last): the states go on at their pace.
    if (comm_.WouldWait(relaylink::DeviceCommand::CmdValueRead, comm_.ValueReadParameters(), rule)) co_return true;
    const CommPg::Outcome out = co_await pollExchange(comm_.ExchangeValueRead(rule));
    notePollValue(out, out.accepted() && storeValue(valueKind, index, out.reply));
    co_return true;
}

DeviceOperations::PollStep DeviceOperations::pollDeviceError()
{
    const SendRule rule = valuesFailing_ ? SendRule::Again : SendRule::ThreeSends;
    if (comm_.WouldWait(relaylink::DeviceCommand::CmdErrorRead, {}, rule)) co_return true;   // as a value read
    const CommPg::Outcome out =
        co_await pollExchange(comm_.ExchangeFrame(relaylink::DeviceCommand::CmdErrorRead, {}, rule));
    const auto digits = out.accepted() ? DecodeErrorReply(out.reply) : std::nullopt;
    if (digits) link_.DeviceErrorDigits = *digits;
    notePollValue(out, digits.has_value());
    co_return true;
}

void DeviceOperations::notePollValue(const CommPg::Outcome& out, bool stored)
{
    pollValues_.read = true;
    if (stored || pollValues_.failed) return;
    pollValues_.failed = true;
    pollValues_.refusal = out.refused() ? out.errorCode() : '\0';
}

void DeviceOperations::settleValueReads()
{
    if (!pollValues_.read) return;
    if (pollValues_.failed != valuesFailing_) {
        valuesFailing_ = pollValues_.failed;
        showMode(true);
    }
    if (!valuesFailing_ || valuesSaid_) return;
    valuesSaid_ = true;
    if (pollValues_.refusal) report(DeviceText::ValueReadsRefused, true, {relaylink::refusalCodeText(pollValues_.refusal)});
    else report(DeviceText::ValueReadsNoReply, true);
}

// The steps below await each exchange with co_await on a line of its own, never inside
// a condition: each step's order is the order written.

DeviceOperations::PollStep DeviceOperations::pollRef(std::uint8_t ref, bool followAnalog)
{
    const auto target = refTarget(ref, followAnalog);
    if (!target) co_return true;
    co_return co_await pollValue(target->first, target->second);
}

DeviceOperations::PollStep DeviceOperations::pollForcedInputs()
{
    ModeFlags& m = t_.Mode;
    ForcedInputFlags& forced = run_.ForcedInputChanged;
    if (!(m.SimInShown && m.MonitorMode)) {
        forced.clear();
        co_return true;
    }
    struct Group {
        int kind;
        StateRow row;
        int count;
        std::array<std::uint8_t, BlockSlots>& flags;
    };
    const Group groups[] = {{StateKindOf::I, StateRow::I, 12, forced.I}, {StateKindOf::M, StateRow::M, 15, forced.M},
                            {StateKindOf::X, StateRow::X, 12, forced.X}};
    for (const Group& g : groups) {
        for (int n = 1; n <= g.count; ++n) {
            if (!g.flags[static_cast<std::size_t>(n)]) continue;
            const std::uint8_t* state = run_.state(g.row, n);
            t_.setting(LinkSetting::Kind) = g.kind;
            t_.setting(LinkSetting::Index) = n;
            t_.setting(LinkSetting::State) = (state && *state) ? 1 : 0;
            const CommPg::Outcome out = co_await pollExchange(comm_.ExchangeStateWrite(SendRule::Once));
            if (!out.accepted()) co_return false;
            g.flags[static_cast<std::size_t>(n)] = 0;
        }
    }
    if (m.LadderView) co_return true;
    const bool programView = panel_.PanelMenuState == PanelStates::LcdProgram;
    const bool home = panel_.PanelMenuState == PanelStates::Home;
    // The groups read back, each unless the panel shows it already.
    const std::pair<int, int> readBack[] = {{StateKindOf::I, 0}, {StateKindOf::M, 2}, {StateKindOf::X, 1}};
    for (const auto& [kind, homePage] : readBack) {
        if (programView || (home && panel_.PanelHomePage == homePage)) continue;
        const bool read = co_await pollStates(kind, kind == StateKindOf::M ? 15 : 12);
        if (!read) co_return false;
    }
    co_return true;
}

DeviceOperations::PollStep DeviceOperations::pollLadderView()
{
    const int model = t_.ModelCode();
    static constexpr std::pair<int, int> reads[] = {
        {StateKindOf::I, 12}, {StateKindOf::Q, 8}, {StateKindOf::M, 15}, {StateKindOf::R, 15},
        {StateKindOf::C, 15}, {StateKindOf::T, 15}, {StateKindOf::G, 15}, {StateKindOf::H, 15},
        {StateKindOf::X, 12}, {StateKindOf::Y, 12}};
    for (const auto& [kind, count] : reads) {
        const bool read = co_await pollStates(kind, count);
        if (!read) co_return false;
    }
    if (isPwmModel(model)) {
        const bool read = co_await pollStates(StateKindOf::P, 1);
        if (!read) co_return false;
    }
    if (isDataLinkModel(model)) {
        const bool read = co_await pollStates(StateKindOf::L, 8);
        if (!read) co_return false;
    }
    if (!t_.Mode.LadderView) co_return true;
    co_return co_await pollElementInfo();
}

DeviceOperations::PollStep DeviceOperations::pollElementInfo()
{
    const auto& info = editor_.ElementInfo;
    if (!t_.Mode.ViewOption402 || info.InfoKind < 1 || info.InfoKind > 6) co_return true;
    if (info.InfoNumber < 1 || info.InfoNumber > 15) co_return true;
    // What the balloon shows, as it is now: the view may change while a read waits.
    const int kind = info.InfoKind;
    const int number = info.InfoNumber;
    const bool paired = info.InfoPaired;
    const auto refs = info.InfoValueRefs;
    if (kind <= ValueKindOf::G) {
        co_await pollValue(kind, number);
        if (kind == ValueKindOf::T && paired && number < 15) co_await pollValue(ValueKindOf::T, number + 1);
    }
    if (kind == 1 || kind == 2 || kind == 4) {
        for (const auto& ref : refs) {
            const bool known = ref.kind == ValueKindOf::T || ref.kind == ValueKindOf::C || ref.kind == ValueKindOf::G;
            if (known && ref.number >= 1 && ref.number <= 15) co_await pollValue(ref.kind, ref.number);
        }
    }
    if (kind == 6) co_await pollValue(ValueKindOf::P, 1);
    co_return true;
}

DeviceOperations::PollStep DeviceOperations::pollBlockScreen()
{
    const int model = t_.ModelCode();
    const int number = hexValue(panel_.PanelWorkScreen[2 * LcdColumns + 11]);
    switch (panel_.PanelMenuState) {
    case PanelStates::ParamFirst: {   // timer
        if (number == 0) co_return true;
        co_await pollValue(ValueKindOf::T, number);
        co_return co_await pollRef(TimerView{t_.block(BlockKind::T, number)}.preset().first(), true);
    }
    case PanelStates::ParamFirst + 1: {   // counter
        if (number == 0) co_return true;
        co_await pollValue(ValueKindOf::C, number);
        const CounterView r{t_.block(BlockKind::C, number)};
        const std::uint8_t presetRef = r.preset().first();
        if (r.isFrequency()) {
            const std::uint8_t gateRef = r.gateTime().first();
            const std::uint8_t offRef = r.offThreshold().first();
            const bool read = co_await pollStates(StateKindOf::C, 15);
            if (!read) co_return false;
            co_await pollRef(gateRef, true);
            co_await pollRef(offRef, true);
        }
        co_return co_await pollRef(presetRef, true);
    }
    case PanelStates::ParamFirst + 2: {   // comparator
        if (isAnalogModel(model)) co_await pollValue(ValueKindOf::G, 1);
        for (int row : {1, 2}) {
            const std::uint8_t letter = panel_.PanelWorkScreen[static_cast<std::size_t>(row * LcdColumns)];
            const int n = hexValue(panel_.PanelWorkScreen[static_cast<std::size_t>(row * LcdColumns + 1)]);
            if (n == 0) continue;
            if (letter == 'T') co_await pollValue(ValueKindOf::T, n);
            if (letter == 'C') co_await pollValue(ValueKindOf::C, n);
        }
        if (number == 0) co_return true;
        co_return co_await pollRef(ComparatorView{t_.block(BlockKind::G, number)}.reference().first(), false);
    }
    case PanelStates::ParamFirst + 3:   // clock switch
        if (!isKnownModel(model)) co_return true;
        co_return co_await pollValue(ValueKindOf::R, 1);
    case PanelStates::ParamFirst + 5:   // PWM
        if (!isPwmModel(model)) co_return true;
        co_return co_await pollValue(ValueKindOf::P, 1);
    default:
        co_return true;
    }
}

DeviceOperations::PollStep DeviceOperations::pollTextDisplay()
{
    if (!isNoDisplayModel(t_.ModelCode())) {
        const bool read = co_await pollStates(StateKindOf::H, 15);
        if (!read) co_return false;
    }
    for (int row = 0; row < 4; ++row) {
        const int kind = t_.setting(Setting::TextRowSourceKind0 + row);
        const int n = t_.setting(Setting::TextRowSourceNumber0 + row);
        bool read = true;
        switch (kind) {
        case TextRowSource::Timer:
        case TextRowSource::Counter:
        case TextRowSource::Clock:
        case TextRowSource::Analog:
            if (n < 1 || n > 15) break;
            co_await pollValue(kind, n);
            if (kind == TextRowSource::Counter) read = co_await pollStates(StateKindOf::C, 15);
            break;
        case TextRowSource::Input: read = co_await pollStates(StateKindOf::I, 12); break;
        case TextRowSource::Marker: read = co_await pollStates(StateKindOf::M, 15); break;
        case TextRowSource::ExpansionInput: read = co_await pollStates(StateKindOf::X, 12); break;
        default: break;
        }
        if (!read) co_return false;
    }
    co_return true;
}

DeviceOperations::PollStep DeviceOperations::pollPanelView()
{
    const int model = t_.ModelCode();
    const bool running = t_.Mode.RunState;
    const bool display = !isNoDisplayModel(model);
    switch (panel_.PanelMenuState) {
    case PanelStates::Home: {
        int& step = t_.setting(Setting::MonitorStep);
        const int page = panel_.PanelHomePage;
        if (page == 0) {
            bool textShown = false;
            for (int h = 1; h <= 15; ++h) textShown = textShown || run_.Blocks.TextCoilWord[static_cast<std::size_t>(h)] == 1;
            if (step > 2 && !textShown && isKnownModel(model)) {
                co_await pollValue(ValueKindOf::R, 1);
                t_.setting(Setting::MonitorStep) = 0;
                co_return true;
            }
            if (step > 2) step = 0;
            if (!(co_await pollStates(StateKindOf::I, 12))) co_return false;
            if (!running) co_return true;
            if (!(co_await pollStates(StateKindOf::Q, 8))) co_return false;
        } else {
            if (!running) co_return true;
            // The page's own reads, then the text coils where the model has a display.
            std::vector<std::pair<int, int>> reads;
            bool values = false;
            switch (page) {
            case 1: reads = {{StateKindOf::X, 12}, {StateKindOf::Y, 12}}; break;
            case 2: reads = {{StateKindOf::M, 15}}; break;
            case 3: reads = {{StateKindOf::T, 15}}; break;
            case 4: reads = {{StateKindOf::C, 15}}; break;
            case 5: if (isKnownModel(model)) reads = {{StateKindOf::R, 15}}; break;
            case 6: if (isAnalogModel(model)) reads = {{StateKindOf::G, 15}}; break;
            case 7:
            case 8: values = isAnalogModel(model); break;
            default: co_return true;
            }
            for (const auto& [kind, count] : reads)
                if (!(co_await pollStates(kind, count))) co_return false;
            if (values) co_await pollValue(ValueKindOf::G, 1);
            if (display && !(co_await pollStates(StateKindOf::H, 15))) co_return false;
            if (page == 1) co_return co_await pollDeviceError();
            co_return true;
        }
        if (display && !(co_await pollStates(StateKindOf::H, 15))) co_return false;
        co_return true;
    }
    case PanelStates::RtcSet: {
        const CommPg::Outcome out =
            co_await pollExchange(comm_.ExchangeFrame(relaylink::DeviceCommand::CmdModelRead, {}, SendRule::Once));
        if (!out.accepted()) co_return false;
        if (const auto m = DecodeModelReply(out.reply)) {
            link_.FirmwareVersion = m->version;
            showVersion();
        }
        if (isKnownModel(model)) {
            const CommPg::Outcome clock =
                co_await pollExchange(comm_.ExchangeFrame(relaylink::DeviceCommand::CmdValueRead, "R01", SendRule::Once));
            if (!clock.accepted()) co_return false;
            if (const auto reading = DecodeClockReply(clock.reply)) {
                link_.ClockStatus = reading->status;
                run_.Clock = reading->clock;
            }
        }
        co_return true;
    }
    case PanelStates::LcdProgram:
        if (!running) co_return true;
        co_return co_await pollLadderView();
    case PanelStates::CoilText:
    case PanelStates::StartupText:
        if (!running) co_return true;
        co_return co_await pollTextDisplay();
    default:
        if (running && panel_.PanelMenuState >= PanelStates::ParamFirst && panel_.PanelMenuState <= PanelStates::ParamLast)
            co_return co_await pollBlockScreen();
        co_return true;
    }
}

void DeviceOperations::PollMonitor()
{
    // No poll starts while a device operation runs, a poll is under way, or a message
    // box or dialog is up.
    if (Exchanging() || pollUnderWay_ || ui_.DialogUp()) return;
    poll_ = pollOnce();
    pollUnderWay_ = true;
    pollRunning_ = true;
    pollTickTurn_ = true;
    const bool ended = poll_.start([this] { pollEnded(); },
                                   [this] {
                                       // The runner left the poll's exchange (the link closed under
                                       // it): it never runs on; it goes at the next poll.
                                       pollUnderWay_ = pollRunning_ = false;
                                       pollHeld_ = {};
                                   });
    pollTickTurn_ = false;
    if (!ended) {
        pollRunning_ = false;
        return;
    }
    pollUnderWay_ = pollRunning_ = false;
    poll_.cancel();   // over: what went wrong in it was said in it
}

void DeviceOperations::ResumePoll()
{
    if (!pollUnderWay_ || !pollHeld_) return;
    // What the poll got before the window was taken no longer counts once monitoring or
    // the link has ended meanwhile.
    if (!t_.Mode.MonitorMode || !t_.Mode.Linked) {
        leavePoll();
        return;
    }
    if (depth_ > 0 || ui_.DialogUp()) return;
    pollTickTurn_ = true;
    // Goes on from its last exchange; it may end in there (pollEnded).
    std::exchange(pollHeld_, {}).resume();
    pollTickTurn_ = false;
    if (pollUnderWay_) pollRunning_ = false;
}

void DeviceOperations::pollEnded()
{
    pollUnderWay_ = pollRunning_ = false;
    pollHeld_ = {};
    poll_.cancel();   // over: its frame goes
}

void DeviceOperations::leavePoll()
{
    // From inside the poll's own code (a lost link ends monitoring) the poll ends by itself.
    if (!pollUnderWay_ || pollRunning_) return;
    pollUnderWay_ = false;
    pollHeld_ = {};
    poll_.cancel();   // its exchange under way is left on the runner
}

relaylink::LineCoroutine<void> DeviceOperations::pollOnce()
{
    std::optional<DetailText> failure;
    try {
        co_await pollSteps();
    } catch (const PollLinkGone&) {
        // Said where it was met.
    } catch (...) {
        failure = DetailOf(std::current_exception());
    }
    if (failure) pollFailed(*failure);
}

void DeviceOperations::pollFailed(const DetailText& problem)
{
    // The poll's own code runs, whatever it awaited when the failure came: it ends by
    // itself, nothing leaves it from outside.
    pollRunning_ = true;
    // It would fail again at every tick: monitoring ends as the relay's STOP ends it (the
    // relay runs on, the link stays), and one message says why.
    if (t_.Mode.MonitorMode) CmEndMonitor();
    damaged(problem, text(DeviceText::FailedWhileMonitoring));
}

relaylink::LineCoroutine<void> DeviceOperations::pollSteps()
{
    pollValues_ = {};
    if (t_.Mode.RunState) {
        if (!(co_await pollForcedInputs())) co_return;
    } else {
        run_.ForcedInputChanged.clear();
    }
    if (t_.Mode.LadderView) {
        if (t_.Mode.RunState && !(co_await pollLadderView())) co_return;
    } else if (!(co_await pollPanelView())) {
        co_return;
    }
    if (!t_.Mode.Linked || !t_.Mode.MonitorMode) co_return;
    // While the last poll's "MR" may still be answered late, this poll's is passed over
    // (its answer could not be told from that one's), so that the states keep their pace.
    if (comm_.WouldWait(relaylink::DeviceCommand::CmdModelRead, {}, SendRule::Once)) co_return;
    const CommPg::Outcome out =
        co_await pollExchange(comm_.ExchangeFrame(relaylink::DeviceCommand::CmdModelRead, {}, SendRule::Once));
    if (!t_.Mode.Linked || !t_.Mode.MonitorMode) co_return;
    if (out.accepted() && out.reply.at(7) == '0') {
        CmEndMonitor();
        co_return;
    }
    // The relay answers: value reads that failed failed on their own. A silent one may be
    // gone (a pulled cable), which the next poll's state reads say.
    if (!out.noReply()) settleValueReads();
}

void DeviceOperations::WriteBlockPreset()
{
    const Running running(*this);
    const int kind = t_.setting(Setting::PanelTransferKind);
    const int number = t_.setting(Setting::PanelTransferNumber);
    std::optional<ModelReply> model;
    if (readModel(model) != DeviceResult::Done) return;
    static constexpr int captions[] = {2007, 2008, 2010, 2009};
    if (kind < 1 || kind > 4) return;
    std::string parameters;
    try {
        parameters = EncodePresetWrite(t_, kind, number);
    } catch (const std::out_of_range& e) {
        damaged(DetailOf(e));
        return;
    }
    ui_.ProgressOpen(text(captions[kind - 1]), 1);
    ui_.ProgressStep();
    const CommPg::Outcome out = comm_.SendFrame(relaylink::DeviceCommand::CmdPresetWrite, parameters);
    ui_.ProgressClose();
    if (valueOutcome(out) == DeviceResult::Done) t_.Mode.Modified = true;
}

void DeviceOperations::ForceMarker()
{
    const Running running(*this);
    const int number = t_.setting(Setting::PanelTransferNumber);
    if (number < 1 || number > 15) return;
    const std::uint8_t* state = run_.state(StateRow::M, number);
    t_.setting(LinkSetting::Kind) = StateKindOf::M;
    t_.setting(LinkSetting::Index) = number;
    t_.setting(LinkSetting::State) = (state && *state) ? 1 : 0;
    ui_.ProgressOpen(text(DeviceText::MarkerTransfer), 1);
    ui_.ProgressStep();
    const CommPg::Outcome out = comm_.SendStateWrite(SendRule::Once);
    ui_.ProgressClose();
    if (out.noReply()) noReply(false);
    else if (out.refused()) refused(out.errorCode());
}

void DeviceOperations::EvEditorRequest(ClientRequest request)
{
    if (Exchanging()) return;
    ModeFlags& m = t_.Mode;
    if (request == ClientRequest::crReadClock) {
        // The idle tick's clock read holds no window: it runs on the runner (ReadDeviceClock).
        if (m.Linked && !m.MonitorMode && !m.RequestPending) {
            m.RequestPending = true;
            ReadDeviceClock();
            m.RequestPending = false;
        }
        return;
    }
    const Running running(*this);
    switch (request) {
    case ClientRequest::crReadProgram: CmReadProgram(); break;
    case ClientRequest::crWriteProgram: CmWriteProgram(); break;
    case ClientRequest::crRun:
    case ClientRequest::crRun2:
    case ClientRequest::crStop:
    case ClientRequest::crStop2: break;   // the shell's run and stop, which also serve the simulation
    case ClientRequest::crPanelTransfer: {
        const bool monitoring = m.MonitorMode;
        if (monitoring) m.Busy = true;
        if (t_.setting(Setting::PanelTransferKind) == PanelTransfer::Marker) ForceMarker();
        else WriteBlockPreset();
        if (monitoring) m.Busy = false;
        break;
    }
    case ClientRequest::crWriteClock: {
        const bool monitoring = m.MonitorMode;
        if (monitoring) m.Busy = true;
        m.RequestPending = true;
        WriteDeviceClock();
        m.RequestPending = false;
        if (monitoring) m.Busy = false;
        break;
    }
    case ClientRequest::crClearProgram: ClearDeviceProgram(); break;
    case ClientRequest::crReadClock: break;   // above
    case ClientRequest::crShowStationId: ShowIdNumber(); break;
    }
}

} // namespace selvan

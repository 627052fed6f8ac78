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
#include <stdexcept>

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
    const CommPg::Outcome out = comm_.SendStateReadAll();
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

bool DeviceOperations::pollStates(int stateKind, int count) { return ReadStates(stateKind, count) == DeviceResult::Done; }

bool DeviceOperations::pollValue(int valueKind, int index)
{
    t_.setting(LinkSetting::Kind) = valueKind;
    t_.setting(LinkSetting::Index) = index;
    const CommPg::Outcome out = comm_.SendValueRead(valuesFailing_ ? SendRule::Once : SendRule::ThreeSends);
    notePollValue(out, out.accepted() && storeValue(valueKind, index, out.reply));
    return true;
}

bool DeviceOperations::pollDeviceError()
{
    const CommPg::Outcome out = comm_.SendErrorRead(valuesFailing_ ? SendRule::Once : SendRule::ThreeSends);
    const auto digits = out.accepted() ? DecodeErrorReply(out.reply) : std::nullopt;
    if (digits) link_.DeviceErrorDigits = *digits;
    notePollValue(out, digits.has_value());
    return true;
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

bool DeviceOperations::pollRef(std::uint8_t ref, bool followAnalog)
{
    const auto target = refTarget(ref, followAnalog);
    return !target || pollValue(target->first, target->second);
}

bool DeviceOperations::pollForcedInputs()
{
    ModeFlags& m = t_.Mode;
    ForcedInputFlags& forced = run_.ForcedInputChanged;
    if (!(m.SimInShown && m.MonitorMode)) {
        forced.clear();
        return true;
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
            std::uint8_t& changed = g.flags[static_cast<std::size_t>(n)];
            if (!changed) continue;
            const std::uint8_t* state = run_.state(g.row, n);
            t_.setting(LinkSetting::Kind) = g.kind;
            t_.setting(LinkSetting::Index) = n;
            t_.setting(LinkSetting::State) = (state && *state) ? 1 : 0;
            if (!comm_.SendStateWrite(SendRule::Once).accepted()) return false;
            changed = 0;
        }
    }
    if (m.LadderView) return true;
    const bool programView = panel_.PanelMenuState == PanelStates::LcdProgram;
    const bool home = panel_.PanelMenuState == PanelStates::Home;
    if (!programView && !(home && panel_.PanelHomePage == 0) && !pollStates(StateKindOf::I, 12)) return false;
    if (!programView && !(home && panel_.PanelHomePage == 2) && !pollStates(StateKindOf::M, 15)) return false;
    if (!programView && !(home && panel_.PanelHomePage == 1) && !pollStates(StateKindOf::X, 12)) return false;
    return true;
}

bool DeviceOperations::pollLadderView()
{
    const int model = t_.ModelCode();
    static constexpr std::pair<int, int> reads[] = {
        {StateKindOf::I, 12}, {StateKindOf::Q, 8}, {StateKindOf::M, 15}, {StateKindOf::R, 15},
        {StateKindOf::C, 15}, {StateKindOf::T, 15}, {StateKindOf::G, 15}, {StateKindOf::H, 15},
        {StateKindOf::X, 12}, {StateKindOf::Y, 12}};
    for (const auto& [kind, count] : reads)
        if (!pollStates(kind, count)) return false;
    if (isPwmModel(model) && !pollStates(StateKindOf::P, 1)) return false;
    if (isDataLinkModel(model) && !pollStates(StateKindOf::L, 8)) return false;
    return !t_.Mode.LadderView || pollElementInfo();
}

bool DeviceOperations::pollElementInfo()
{
    const auto& info = editor_.ElementInfo;
    if (!t_.Mode.ViewOption402 || info.InfoKind < 1 || info.InfoKind > 6) return true;
    if (info.InfoNumber < 1 || info.InfoNumber > 15) return true;
    if (info.InfoKind <= ValueKindOf::G) {
        if (!pollValue(info.InfoKind, info.InfoNumber)) return false;
        if (info.InfoKind == ValueKindOf::T && info.InfoPaired && info.InfoNumber < 15
            && !pollValue(ValueKindOf::T, info.InfoNumber + 1))
            return false;
    }
    if (info.InfoKind == 1 || info.InfoKind == 2 || info.InfoKind == 4) {
        for (const auto& ref : info.InfoValueRefs) {
            const bool known = ref.kind == ValueKindOf::T || ref.kind == ValueKindOf::C || ref.kind == ValueKindOf::G;
            if (known && ref.number >= 1 && ref.number <= 15 && !pollValue(ref.kind, ref.number)) return false;
        }
    }
    if (info.InfoKind == 6 && !pollValue(ValueKindOf::P, 1)) return false;
    return true;
}

bool DeviceOperations::pollBlockScreen()
{
    const int model = t_.ModelCode();
    const int number = hexValue(panel_.PanelWorkScreen[2 * LcdColumns + 11]);
    switch (panel_.PanelMenuState) {
    case PanelStates::ParamFirst: {   // timer
        if (number == 0) return true;
        if (!pollValue(ValueKindOf::T, number)) return false;
        return pollRef(TimerView{t_.block(BlockKind::T, number)}.preset().first(), true);
    }
    case PanelStates::ParamFirst + 1: {   // counter
        if (number == 0) return true;
        if (!pollValue(ValueKindOf::C, number)) return false;
        const CounterView r{t_.block(BlockKind::C, number)};
        if (r.isFrequency()) {
            if (!pollStates(StateKindOf::C, 15) || !pollRef(r.gateTime().first(), true)
                || !pollRef(r.offThreshold().first(), true))
                return false;
        }
        return pollRef(r.preset().first(), true);
    }
    case PanelStates::ParamFirst + 2: {   // comparator
        if (isAnalogModel(model) && !pollValue(ValueKindOf::G, 1)) return false;
        for (int row : {1, 2}) {
            const std::uint8_t letter = panel_.PanelWorkScreen[static_cast<std::size_t>(row * LcdColumns)];
            const int n = hexValue(panel_.PanelWorkScreen[static_cast<std::size_t>(row * LcdColumns + 1)]);
            if (n == 0) continue;
            if (letter == 'T' && !pollValue(ValueKindOf::T, n)) return false;
            if (letter == 'C' && !pollValue(ValueKindOf::C, n)) return false;
        }
        return number == 0 || pollRef(ComparatorView{t_.block(BlockKind::G, number)}.reference().first(), false);
    }
    case PanelStates::ParamFirst + 3:   // clock switch
        return !isKnownModel(model) || pollValue(ValueKindOf::R, 1);
    case PanelStates::ParamFirst + 5:   // PWM
        return !isPwmModel(model) || pollValue(ValueKindOf::P, 1);
    default:
        return true;
    }
}

bool DeviceOperations::pollTextDisplay()
{
    if (!isNoDisplayModel(t_.ModelCode()) && !pollStates(StateKindOf::H, 15)) return false;
    for (int row = 0; row < 4; ++row) {
        const int kind = t_.setting(Setting::TextRowSourceKind0 + row);
        const int n = t_.setting(Setting::TextRowSourceNumber0 + row);
        switch (kind) {
        case TextRowSource::Timer:
        case TextRowSource::Counter:
        case TextRowSource::Clock:
        case TextRowSource::Analog:
            if (n < 1 || n > 15) break;
            if (!pollValue(kind, n)) return false;
            if (kind == TextRowSource::Counter && !pollStates(StateKindOf::C, 15)) return false;
            break;
        case TextRowSource::Input: if (!pollStates(StateKindOf::I, 12)) return false; break;
        case TextRowSource::Marker: if (!pollStates(StateKindOf::M, 15)) return false; break;
        case TextRowSource::ExpansionInput: if (!pollStates(StateKindOf::X, 12)) return false; break;
        default: break;
        }
    }
    return true;
}

bool DeviceOperations::pollPanelView()
{
    const int model = t_.ModelCode();
    const bool running = t_.Mode.RunState;
    const bool display = !isNoDisplayModel(model);
    const auto withH = [&] { return !display || pollStates(StateKindOf::H, 15); };
    switch (panel_.PanelMenuState) {
    case PanelStates::Home: {
        int& step = t_.setting(Setting::MonitorStep);
        if (panel_.PanelHomePage == 0) {
            bool textShown = false;
            for (int h = 1; h <= 15; ++h) textShown = textShown || run_.Blocks.TextCoilWord[static_cast<std::size_t>(h)] == 1;
            if (step > 2 && !textShown && isKnownModel(model)) {
                if (!pollValue(ValueKindOf::R, 1)) return false;
                step = 0;
                return true;
            }
            if (step > 2) step = 0;
            if (!pollStates(StateKindOf::I, 12)) return false;
            if (!running) return true;
            if (!pollStates(StateKindOf::Q, 8)) return false;
            return withH();
        }
        if (!running) return true;
        switch (panel_.PanelHomePage) {
        case 1:
            return pollStates(StateKindOf::X, 12) && pollStates(StateKindOf::Y, 12) && withH() && pollDeviceError();
        case 2: return pollStates(StateKindOf::M, 15) && withH();
        case 3: return pollStates(StateKindOf::T, 15) && withH();
        case 4: return pollStates(StateKindOf::C, 15) && withH();
        case 5: return (!isKnownModel(model) || pollStates(StateKindOf::R, 15)) && withH();
        case 6: return (!isAnalogModel(model) || pollStates(StateKindOf::G, 15)) && withH();
        case 7:
        case 8: return (!isAnalogModel(model) || pollValue(ValueKindOf::G, 1)) && withH();
        default: return true;
        }
    }
    case PanelStates::RtcSet: {
        const CommPg::Outcome out = comm_.SendModelRead(SendRule::Once);
        if (!out.accepted()) return false;
        if (const auto m = DecodeModelReply(out.reply)) {
            link_.FirmwareVersion = m->version;
            showVersion();
        }
        if (isKnownModel(model)) {
            const CommPg::Outcome clock = comm_.SendClockRead(SendRule::Once);
            if (!clock.accepted()) return false;
            if (const auto reading = DecodeClockReply(clock.reply)) {
                link_.ClockStatus = reading->status;
                run_.Clock = reading->clock;
            }
        }
        return true;
    }
    case PanelStates::LcdProgram:
        if (!running) return true;
        return pollLadderView();
    case PanelStates::CoilText:
    case PanelStates::StartupText:
        return !running || pollTextDisplay();
    default:
        if (panel_.PanelMenuState >= PanelStates::ParamFirst && panel_.PanelMenuState <= PanelStates::ParamLast)
            return !running || pollBlockScreen();
        return true;
    }
}

void DeviceOperations::PollMonitor()
{
    if (Exchanging() || pollUnderWay_) return;
    if (!comm_.Runner()) {
        const Running running(*this);
        pollOnce();
        return;
    }
    pollUnderWay_ = true;
    pollStep_ = t_.setting(Setting::MonitorStep);
    if (!pollReplay_)
        pollReplay_ = std::make_unique<CommPg::Replay>(
            comm_.Runner(),
            [this] {
                if (pollUnderWay_) runPoll();
            },
            [this] { pollUnderWay_ = false; });
    runPoll();
}

void DeviceOperations::runPoll()
{
    pollReplay_->rewind();
    // Each run starts from the step the poll found (the clock read resets it).
    t_.setting(Setting::MonitorStep) = pollStep_;
    try {
        const Running running(*this);
        const CommPg::Replaying replaying(comm_, *pollReplay_);
        inPollRun_ = true;
        pollOnce();
        inPollRun_ = false;
    } catch (const relaylink::ExchangePending&) {
        inPollRun_ = false;
        return;
    }
    pollUnderWay_ = false;
    pollReplay_->clear();
}

void DeviceOperations::leavePoll()
{
    if (!pollUnderWay_ || inPollRun_) return;
    pollReplay_->clear();
    pollUnderWay_ = false;
}

void DeviceOperations::pollOnce()
{
    pollValues_ = {};
    if (t_.Mode.RunState && !pollForcedInputs()) return;
    if (!t_.Mode.RunState) run_.ForcedInputChanged.clear();
    if (t_.Mode.LadderView) {
        if (t_.Mode.RunState && !pollLadderView()) return;
    } else if (!pollPanelView()) {
        return;
    }
    if (!t_.Mode.Linked || !t_.Mode.MonitorMode) return;
    const CommPg::Outcome out = comm_.SendModelRead(SendRule::Once);
    if (out.accepted() && out.reply.at(7) == '0') {
        CmEndMonitor();
        return;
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
    const Running running(*this);
    ModeFlags& m = t_.Mode;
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
    case ClientRequest::crReadClock:
        if (m.Linked && !m.MonitorMode && !m.RequestPending) {
            m.RequestPending = true;
            ReadDeviceClock();
            m.RequestPending = false;
        }
        break;
    case ClientRequest::crShowStationId: ShowIdNumber(); break;
    }
}

} // namespace selvan

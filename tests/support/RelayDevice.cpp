/*
 * Plays the relay's side of the link in memory. receive() records a frame, drops it when it names
 * another station, takes the first injected fault that matches, has execute() carry the command
 * out on the RelayState, and hands back the reply with its delay or hold for the caller to apply.
 * A fault that silences, refuses or hangs up stops the frame before execute(), while one that
 * delays or damages the reply acts after the state has changed. The state lasts from frame to
 * frame, so edit mode, password, running flag and station number set by one command decide how
 * later ones are answered.
 */
#include "tests/support/RelayDevice.h"

#include "relaylink/DeviceCommand.h"
#include "relaylink/DeviceReply.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace relaytest {

using relaylink::DeviceCommand;
using relaylink::DeviceReply;
using relaylink::IdNumber;

namespace {

// Fills from the right, so a value too wide loses its leading digits: digits(12345, 4) gives
// "2345". Zero and negative values give all zeros, as the loop runs only while the value is above
// 0.
std::string digits(int value, int width)
{
    std::string s(static_cast<std::size_t>(width), '0');
    for (int i = width - 1; i >= 0 && value > 0; --i, value /= 10)
        s[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
    return s;
}

// Lower-case hex digits give -1 like any other character, so an index written "0f" counts as
// invalid.
int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Index 1..max from two upper-case hex digits ("01".."0F"); 0 when invalid.
int twoHexIndex(std::string_view p, int max)
{
    // Only the first two characters are read, which lets callers pass parameters with more data
    // behind the index. "0F" gives 15 when max is 15, and 0 when max is 8.
    if (p.size() < 2) return 0;
    const int hi = hexValue(p[0]), lo = hexValue(p[1]);
    if (hi < 0 || lo < 0) return 0;
    const int n = hi * 16 + lo;
    return n >= 1 && n <= max ? n : 0;
}

// Gives -1 for short text or a non-digit, but 0 for "00", so callers whose numbers start at 1 must
// check that themselves.
int twoDecimal(std::string_view p)
{
    if (p.size() < 2 || !std::isdigit(static_cast<unsigned char>(p[0]))
        || !std::isdigit(static_cast<unsigned char>(p[1])))
        return -1;
    return (p[0] - '0') * 10 + (p[1] - '0');
}

// The highest record number of each kind. An unknown kind gets 0, which makes twoHexIndex() reject
// every index, and the command is then refused '4'.
int paramRecordCount(char kind)
{
    switch (kind) {
    case 'T': case 'C': case 'G': case 'R': case 'H': return 15;
    case 'L': return 8;
    case 'P': return 1;
    default: return 0;
    }
}

bool ladderOnly(DeviceCommand c)
{
    using C = DeviceCommand;
    return c == C::CmdErrorRead || c == C::CmdLinesRead || c == C::CmdLinesWrite || c == C::CmdParamRead
        || c == C::CmdParamWrite;
}

// A state read depends on its parameter: kinds B, N and S need edit mode '1', the other kinds are
// read in either mode.
bool diagramOnly(DeviceCommand c, const std::string& p)
{
    using C = DeviceCommand;
    if (c == C::CmdStateRead) return !p.empty() && (p[0] == 'B' || p[0] == 'N' || p[0] == 'S');
    return c == C::CmdBlockRead || c == C::CmdBlockWrite || c == C::CmdItemRead || c == C::CmdItemWrite
        || c == C::CmdGlyphRead || c == C::CmdGlyphWrite;
}

// Decides the refusal '3' while the relay is locked. Run, stop, preset writes and the value and
// state commands are not listed, so they work on a locked relay.
bool protectedByPassword(DeviceCommand c)
{
    using C = DeviceCommand;
    switch (c) {
    case C::CmdLinesRead: case C::CmdLinesWrite: case C::CmdParamRead: case C::CmdParamWrite:
    case C::CmdAnalogRead: case C::CmdAnalogWrite: case C::CmdClear: case C::CmdBlockRead:
    case C::CmdBlockWrite: case C::CmdItemRead: case C::CmdItemWrite: case C::CmdGlyphRead:
    case C::CmdGlyphWrite:
        return true;
    default: return false;
    }
}

// Decides the refusal '2' while the relay runs. Each command here is also protected by the
// password, and execute() tests that first, so a locked and running relay answers '3'.
bool changesProgram(DeviceCommand c)
{
    using C = DeviceCommand;
    return c == C::CmdClear || c == C::CmdLinesWrite || c == C::CmdParamWrite || c == C::CmdAnalogWrite
        || c == C::CmdBlockWrite || c == C::CmdItemWrite || c == C::CmdGlyphWrite;
}

std::string clockText(const RelayClock& c)
{
    return std::string(1, c.status) + static_cast<char>('0' + c.weekday) + digits(c.hour, 2)
        + digits(c.minute, 2) + digits(c.second, 2) + digits(c.year, 2) + digits(c.month, 2)
        + digits(c.day, 2);
}

// Sets the clock from "BW" data after "R01": status, weekday, hour, minute tens and
// units, seconds, year, month, day.
void setClock(RelayClock& c, std::string_view t)
{
    // Data shorter than the 14 characters read below leaves the clock as it was. The status in
    // t[0] is skipped, so the clock keeps its own, and a pair that is not two digits is stored as
    // 0.
    if (t.size() < 14) return;
    auto two = [&](std::size_t i) { return std::max(0, twoDecimal(t.substr(i, 2))); };
    c.weekday = t[1] - '0';
    c.hour = two(2);
    c.minute = two(4);
    c.second = two(6);
    c.year = two(8);
    c.month = two(10);
    c.day = two(12);
}

// Packs four states into one hex digit with the first item in the lowest bit: "1000" gives 1,
// "0001" gives 8. The 100 states of kind 'B' become 25 digits; a last group of fewer than four
// would be left out.
std::string blockStates(const std::string& bits)
{
    std::string out;
    for (std::size_t i = 0; i + 4 <= bits.size(); i += 4) {
        int v = 0;
        for (int k = 0; k < 4; ++k)
            if (bits[i + static_cast<std::size_t>(k)] == '1') v |= 1 << k;
        out += relaylink::hexDigit(v);
    }
    return out;
}

std::string itemLabel(std::string_view p) { return std::string(p.substr(0, 3)); }

// An "OR" reply for an item the program does not have: its label, then blanks.
std::string emptyItem(const std::string& label, std::size_t replyLength)
{
    // The wanted length is that of the whole frame, so the envelope is taken off before the label
    // is padded.
    std::string s = label;
    s.resize(replyLength - relaylink::EnvelopeBytes, ' ');
    return s;
}

// Four characters of a preset field: four digits of a five-digit number, or a value
// source code ("A01") and a blank.
std::string fourOfFive(std::string_view five)
{
    // The leading digit is the one dropped: "01234" gives "1234".
    if (!five.empty() && std::isdigit(static_cast<unsigned char>(five[0]))) return std::string(five.substr(1, 4));
    return std::string(five.substr(0, 3)) + ' ';
}

} // namespace

// Three groups of eight blanks and a '0', then twelve blanks: 39 characters.
std::string blankLineBlock()
{
    return std::string(8, ' ') + '0' + std::string(8, ' ') + '0' + std::string(8, ' ') + '0' + std::string(12, ' ');
}

// What a record reads as until it is written. storePreset() also writes into this text, so its
// length limits the preset: a 'T' record has 11 characters and its preset starts at 6, which
// leaves 5.
std::string clearedParamRecord(char kind)
{
    switch (kind) {
    case 'T': return " 0 10100000";
    case 'C': return "I01I011000000";
    case 'G': return "1A01A020000";
    case 'R': return "10000000000";
    case 'H': return "2" + std::string(48, ' ');
    case 'P': {
        std::string s = "I01I01I011";
        for (int k = 0; k < 8; ++k) s += "0000000001";
        return s;
    }
    case 'L': return "11I0101";
    default: return {};
    }
}

RelayState::RelayState()
{
    // -1 stands for no gate value; the counter's value read then leaves those four digits out.
    counterGate.fill(-1);
    // One '0' per item. The length of each string is also the highest index a state write accepts
    // for that kind.
    for (char k : std::string_view("IQMRCTGHXYPLNS"))
        states[k] = std::string(static_cast<std::size_t>(relaylink::stateReadItemCount(k)), '0');
    states['B'] = std::string(100, '0');
    clearProgram();
}

// Shared by the constructor and the clear command. The maps need only be emptied, because a
// missing entry is read as a cleared one, while the two arrays need their blank text filled in.
// States, clock, password and running flag are kept.
void RelayState::clearProgram()
{
    lineBlocks.fill(blankLineBlock());
    paramRecords.clear();
    analogScaling.fill("010+00");
    blocks.clear();
    items.clear();
    glyphs.clear();
    presets.clear();
}

bool RelayState::hasClock() const
{
    if (modelCode.size() != 2) return false;
    const int hi = hexValue(modelCode[0]), lo = hexValue(modelCode[1]);
    if (hi < 0 || lo < 0) return false;
    // The model code is read as a hex number: "1B" is 27 and has a clock, "1C" is 28 and has none.
    const int m = hi * 16 + lo;
    return (m >= 0 && m <= 11) || (m >= 16 && m <= 27) || m == 48 || m == 52 || m == 64 || m == 66 || m == 67
        || m == 80 || m == 82 || m == 83;
}

// Puts a written preset into the parameter record too, so that a later parameter read shows it.
// Other kinds and invalid indexes are ignored here without a refusal.
void RelayState::storePreset(char kind, const std::string& index, const std::string& preset)
{
    // Where the preset stands in the record text after kind and number ("FW" byte 10 on).
    std::size_t at = 0;
    switch (kind) {
    case 'T': at = 6; break;
    case 'C': at = 7; break;
    case 'R': at = 1; break;
    case 'G': at = 7; break;
    default: return;
    }
    const int n = twoHexIndex(index, 15);
    if (n == 0) return;
    std::string record = paramRecord(kind, n);
    // A preset that would run past the end is dropped, since replace() would otherwise lengthen
    // the record.
    if (at + preset.size() > record.size()) return;
    record.replace(at, preset.size(), preset);
    paramRecords[std::string(1, kind) + index] = record;
}

std::string RelayState::paramRecord(char kind, int number) const
{
    // The key must match the one the writers use, the kind and two hex digits: number 10 is looked
    // up with the digits 0 and 10.
    const auto it = paramRecords.find(std::string(1, kind) + relaylink::hexDigit(number / 16)
                                      + relaylink::hexDigit(number % 16));
    return it != paramRecords.end() ? it->second : clearedParamRecord(kind);
}

// Turns a block as it was written into the form a read returns, which differs for timers. A block
// never written reads as its label, "00" and nine blanks.
std::string blockReadData(const std::string& label, const std::string* stored)
{
    if (!stored) return label + "00" + std::string(9, ' ');
    const std::string& w = *stored;          // index = frame position - 7
    auto at = [&](int pos, int n) { return w.substr(static_cast<std::size_t>(pos - 7), static_cast<std::size_t>(n)); };
    // The written frame's length tells the block types apart. The 30-byte form takes 20 characters
    // (positions 7 to 26) and returns 21; the 35-byte form takes 25 and returns 23, one digit less
    // for each preset.
    switch (w.size() + relaylink::EnvelopeBytes) {
    case 30: // a timer in modes 0..5: the pin codes, time base and preset move
        return at(7, 8) + "00" + at(15, 3) + at(18, 3) + at(21, 1) + fourOfFive(at(22, 5));
    case 35: // two timers
        return at(7, 13) + at(20, 1) + fourOfFive(at(21, 5)) + at(26, 1) + fourOfFive(at(27, 5));
    default: // simple blocks, counters, clock switches and comparators come back as written
        return w;
    }
}

void RelayDevice::injectFault(std::string_view letters, RelayFault fault)
{
    faults_.emplace_back(std::string(letters), fault);
}

// Faults are tried in the order they were injected and the first match wins, so a general one
// injected earlier hides a narrower one behind it.
std::optional<RelayFault> RelayDevice::takeFault(std::string_view request)
{
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        // The text compared is the command letters followed by the parameters: "CR" matches every
        // state read, "CRM" only those of kind M.
        if (!request.starts_with(it->first)) continue;
        // Copied before the erase below, which destroys the stored fault.
        RelayFault f = it->second;
        // A count above 0 is used up by one per match, and the fault goes when it reaches 0. A
        // fault that starts at 0 is not counted and stays.
        if (it->second.times > 0 && --it->second.times == 0) faults_.erase(it);
        return f;
    }
    return std::nullopt;
}

std::vector<std::string> RelayDevice::receivedCommands() const
{
    std::vector<std::string> out;
    // A frame too short to hold its letters still gets an entry, so the positions here match those
    // of the recorded frames.
    for (const Bytes& f : received_)
        out.push_back(f.size() >= 7 ? std::string{static_cast<char>(f[5]), static_cast<char>(f[6])} : "?");
    return out;
}

// Faults and relay state stay. The count that hangUpAt_ is compared with starts again from 0.
void RelayDevice::clearRecording()
{
    received_.clear();
    receivedAt_.clear();
    sent_.clear();
}

RelayAnswer RelayDevice::receive(std::span<const std::uint8_t> frame)
{
    // Recorded before any check, so damaged frames and those for other stations count too, also
    // towards hangUpAt_.
    received_.emplace_back(frame.begin(), frame.end());
    receivedAt_.push_back(std::chrono::steady_clock::now());
    if (hangUpAt_ != 0 && received_.size() == hangUpAt_) return {.hangUp = true};
    const relaylink::ReceivedFrame f = relaylink::checkReceivedFrame(frame);
    // An empty answer means that the relay stays silent. The station compared is the current one,
    // which an earlier id write may have changed.
    if (!f.station || f.station->value() != state.station) return {};

    const IdNumber id = *f.station;
    // Taken from the raw bytes, so that a frame that fails its check can still match a fault.
    const std::string letters = frame.size() >= 7
        ? std::string{static_cast<char>(frame[5]), static_cast<char>(frame[6])} : std::string();
    // A silenced or refused frame is not carried out: the relay never took it.
    using K = RelayFault::Kind;
    auto fault = takeFault(letters + f.parameters);
    // A Pass fault has used up one of its times by now but changes nothing. Pass with 2 times
    // injected before a Refuse lets two matching frames through and refuses the third.
    if (fault && fault->kind == K::Pass) fault.reset();
    if (fault && fault->kind == K::Silence) return {};
    if (fault && fault->kind == K::HangUp) return {.hangUp = true};
    // The command is read only when the frame has no problem; a damaged frame is refused '1' and
    // leaves the state alone.
    Bytes reply = fault && fault->kind == K::Refuse ? DeviceReply::buildRefusal(id, fault->code)
        : f.problem == relaylink::ReceivedFrame::Problem::None ? execute(*f.command, f.parameters)
                                                               : DeviceReply::buildRefusal(id, '1');

    RelayAnswer answer;
    if (fault) {
        const std::size_t n = reply.size();
        switch (fault->kind) {
        case K::Silence: return {};
        case K::Late:
            answer.delay = fault->delay;
            answer.untilAnother = fault->untilAnother;
            // With neither a delay nor another frame to wait for, nothing would set the reply's
            // time, so it is held.
            answer.held = (fault->delay == Millis{0} && !fault->untilAnother) || fault->hold;
            break;
        // Byte n - 2 is the checksum's second digit. Choosing between '0' and '1' makes sure that
        // it really changes.
        case K::BadChecksum: reply[n - 2] = reply[n - 2] == '0' ? '1' : '0'; break;
        case K::LowerCaseChecksum:
            reply[n - 3] = static_cast<std::uint8_t>(std::tolower(reply[n - 3]));
            reply[n - 2] = static_cast<std::uint8_t>(std::tolower(reply[n - 2]));
            break;
        case K::ShortReply:
            // One byte less before the checksum, with a checksum that fits.
            reply.erase(reply.begin() + static_cast<std::ptrdiff_t>(n - 4));
            relaylink::finishFrame(reply);
            break;
        // The reply is already the refusal built above, so only its timing is set here.
        case K::Refuse:
            answer.delay = fault->delay;
            answer.held = fault->hold;
            break;
        case K::HangUp:
        case K::Pass: break;
        }
    }
    answer.reply = std::move(reply);
    return answer;
}

Bytes RelayDevice::execute(DeviceCommand c, const std::string& p)
{
    using C = DeviceCommand;
    RelayState& s = state;
    // Taken on entry, so the reply to an id write still carries the old station number, while
    // later frames must name the new one.
    const IdNumber id = *IdNumber::fromInt(s.station);
    auto refuse = [&](char code) { return DeviceReply::buildRefusal(id, code); };
    std::string data;

    // The order decides which refusal shows when several apply: wrong edit mode, then password,
    // then running.
    if (ladderOnly(c) && s.editMode() != '0') return refuse('8');
    if (diagramOnly(c, p) && s.editMode() != '1') return refuse('8');
    if (protectedByPassword(c) && s.locked()) return refuse('3');
    if (changesProgram(c) && s.running) return refuse('2');

    switch (c) {
    case C::CmdModelRead:
        data = std::string(1, s.running ? '1' : '0') + s.version + s.modelCode + (s.password ? '1' : '0');
        break;
    case C::CmdRun: s.running = true; break;
    case C::CmdStop: s.running = false; break;
    case C::CmdClear: s.clearProgram(); break;
    case C::CmdErrorRead: data = s.errorDigits; break;
    case C::CmdIdRead: data = digits(s.station, 2) + "00"; break;
    case C::CmdIdWrite: {
        const int n = twoDecimal(p);
        if (n < 0) return refuse('4');
        Bytes r = DeviceReply::build(id, c, {});
        s.station = n;
        return r;
    }
    case C::CmdSystemRead: data = std::string(1, s.language) + s.settings; break;
    case C::CmdSystemWrite:
        if (p[0] < '1' || p[0] > '7') return refuse('4');
        s.language = p[0];
        s.settings = p.substr(1, 5);
        break;
    case C::CmdExpansionRead: data = s.expansion; break;
    case C::CmdExpansionWrite: s.expansion = p.substr(0, 2); break;
    case C::CmdPassword: {
        if (!std::all_of(p.begin(), p.end(), [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); }))
            return refuse('4');
        const int value = std::atoi(p.c_str());
        const bool accepted = value == s.password;
        // While unlocked, a value that does not match becomes the new password, yet the answer
        // below is still '1', because the match was judged before it was stored.
        if (!accepted && !s.locked()) s.password = value;   // a new password, or 0 to remove it
        if (accepted || !s.locked()) s.unlocked = true;
        data.assign(1, accepted ? '0' : '1');
        break;
    }
    case C::CmdValueRead: {
        const char kind = p[0];
        if (kind == 'R' && !s.hasClock()) return refuse('6');
        // 'G' answers all analog inputs for any index 01..0F.
        const int n = twoHexIndex(p.substr(1), 15);
        if (n == 0) return refuse('4');
        const auto i = static_cast<std::size_t>(n - 1);
        switch (kind) {
        case 'T': data = "0" + digits(s.timerValues[i], 4); break;
        case 'C':
            data = (s.counterGate[i] >= 0 ? digits(s.counterGate[i], 4) : std::string()) + digits(s.counterValues[i], 6);
            break;
        case 'R': data = clockText(s.clock); break;
        case 'G':
            for (int v : s.analogValues) data += digits(v, 4);
            break;
        case 'P': data = std::string(1, s.pwmPattern) + digits(s.pwmPhase, 5) + digits(s.pwmElapsed, 5); break;
        case 'L': break;
        default: return refuse('4');
        }
        break;
    }
    case C::CmdValueWrite:
        // The target is checked before the model, so a wrong one is refused '4' even on a relay
        // without a clock.
        if (p.compare(0, 3, "R01") != 0) return refuse('4');
        if (!s.hasClock()) return refuse('6');
        setClock(s.clock, std::string_view(p).substr(3));
        data = "R01";
        break;
    case C::CmdStateRead: {
        const auto it = s.states.find(p[0]);
        if (it == s.states.end() || p.compare(1, 2, "FF") != 0) return refuse('4');
        data = p[0] == 'B' ? blockStates(it->second) : it->second;
        break;
    }
    case C::CmdStateWrite: {
        const auto it = s.states.find(p[0]);
        // An unknown kind gives 0 and is refused on the next line, so the iterator is used only
        // when it points at an entry. The index is hex: item 100 is "64".
        const int n = it == s.states.end() ? 0 : twoHexIndex(p.substr(1), static_cast<int>(it->second.size()));
        if (n == 0 || (p[3] != '0' && p[3] != '1')) return refuse('4');
        it->second[static_cast<std::size_t>(n - 1)] = p[3];
        break;
    }
    case C::CmdPresetWrite:
        // Kept twice: as written under its three-character label, and inside the parameter record.
        s.presets[p.substr(0, 3)] = p.substr(3);
        s.storePreset(p[0], p.substr(1, 2), p.substr(3));
        data = p.substr(0, 3);
        break;
    case C::CmdLinesRead:
    case C::CmdLinesWrite: {
        const int b = twoDecimal(p);
        if (b < 1 || b > 50) return refuse('4');
        std::string& block = s.lineBlocks[static_cast<std::size_t>(b - 1)];
        if (c == C::CmdLinesWrite) block = p.substr(2);
        else data = p.substr(0, 2) + block;
        break;
    }
    case C::CmdParamRead:
    case C::CmdParamWrite: {
        const int n = twoHexIndex(p.substr(1), paramRecordCount(p[0]));
        if (n == 0) return refuse('4');
        if (c == C::CmdParamWrite) s.paramRecords[p.substr(0, 3)] = p.substr(3);
        else data = p.substr(0, 3) + s.paramRecord(p[0], n);
        break;
    }
    case C::CmdAnalogRead:
    case C::CmdAnalogWrite: {
        if (p[0] < '1' || p[0] > '4') return refuse('4');
        std::string& scaling = s.analogScaling[static_cast<std::size_t>(p[0] - '1')];
        if (c == C::CmdAnalogWrite) scaling = p.substr(1);
        else data = scaling;
        break;
    }
    case C::CmdBlockRead: {
        const int n = twoDecimal(p.substr(1));
        if (p[0] != 'B' || n < 1) return refuse('4');
        const auto it = s.blocks.find(p.substr(0, 3));
        data = blockReadData(p.substr(0, 3), it == s.blocks.end() ? nullptr : &it->second);
        break;
    }
    case C::CmdBlockWrite:
        // Stored with its label, because blockReadData() counts its positions from there.
        s.blocks[itemLabel(p)] = p;
        data = itemLabel(p);
        break;
    case C::CmdItemRead: {
        const int length = relaylink::replyLengths(c, p).longest();
        // No reply length for these parameters means that there is no such item to read.
        if (length == 0) return refuse('4');
        const auto it = s.items.find(itemLabel(p));
        data = it != s.items.end() ? it->second : emptyItem(itemLabel(p), static_cast<std::size_t>(length));
        break;
    }
    case C::CmdItemWrite:
        s.items[itemLabel(p)] = p;
        data = itemLabel(p);
        break;
    case C::CmdGlyphRead: {
        const auto it = s.glyphs.find(p.substr(0, 2));
        data = p.substr(0, 2) + (it != s.glyphs.end() ? it->second : std::string(64, '0'));
        break;
    }
    case C::CmdGlyphWrite: s.glyphs[p.substr(0, 2)] = p.substr(2); break;
    }

    Bytes reply = DeviceReply::build(id, c, data);
    // A reply of a length the table does not allow is a mistake in this simulation or its state,
    // so the run stops here instead of passing it on. Refusals and the id write return earlier and
    // are not checked.
    if (!relaylink::replyLengths(c, p).allows(reply.size())) {
        std::fprintf(stderr, "virtual relay: reply of %zu bytes does not fit the command table\n", reply.size());
        std::abort();
    }
    return reply;
}

} // namespace relaytest

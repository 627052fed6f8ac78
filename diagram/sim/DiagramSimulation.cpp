/*
 * Runs a block diagram as a periodic scan. Each pass refreshes the working parameters, steps shift
 * outputs and link bits, then pulls values backwards through the links: evaluating a block at the
 * end of a chain evaluates the blocks that drive it, and each result is kept for the rest of the
 * pass. Positions, not labels, drive the evaluation, so an index resolving labels, pins and wires
 * must be current before a pass and stay fixed during it. Block and pin states live in the run
 * state, apart from the I/O table and link bits kept here. Starting builds the scan order before
 * the timers run.
 */
#include "diagram/sim/DiagramSimulation.h"

#include "diagram/model/BlockClasses.h"
#include "diagram/model/ItemType.h"
#include "diagram/model/NamePool.h"
#include "diagram/model/Overloaded.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace dorvik {

namespace {

// Indexed by the same kind numbers as SimIoArrays::Entry: 2 is "Q" in both. The two orders have to
// change together, or a table entry and the block written beside it would belong to different
// items.
constexpr std::array<std::string_view, 6> KindPrefix = {"I", "X", "Q", "Y", "M", "N"};

// A float truncated towards zero as an int; NaN gives 0 and values beyond an int stop
// at its limits.
int Trunc(float v)
{
    if (std::isnan(v)) return 0;
    // As a float the largest int rounds up to 2147483648, so the test has to be >=: a float equal
    // to that limit no longer fits an int, and casting it would be undefined.
    if (v >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Reads only the last character of the label, so one digit at most takes part; an empty label
// gives 0 before substr could run out of range.
int LastNumber(const std::string& label)
{
    return label.empty() ? 0 : ParseLabelNumber(std::string_view(label).substr(label.size() - 1));
}

// The single-digit pin number of a pin text "0".."9"; -1 for any other text.
int PinDigit(const std::string& text)
{
    return text.size() == 1 && text[0] >= '0' && text[0] <= '9' ? text[0] - '0' : -1;
}

// Clears the flag of an input or expansion input that the user switched; false when
// the block is neither or the flag was not set.
bool ClearUserSet(const CItemBase& block, BlockRunState& run)
{
    if ((block.m_nType != ItemType::Input && block.m_nType != ItemType::X) || !run.m_bUserSet) return false;
    run.m_bUserSet = 0;
    return true;
}

// The label of the first block of the split pair whose second block has `label`: the
// label read as a decimal number, minus one; nothing for a label that is no number.
std::optional<std::string> FirstOfPair(const std::string& label)
{
    int n = 0;
    for (char ch : label) {
        // The bound is tested before the next digit is added, so n stays at or below 1000009 and
        // cannot overflow. "12" gives "11".
        if (ch < '0' || ch > '9' || n > 100000) return std::nullopt;
        n = n * 10 + (ch - '0');
    }
    return std::to_string(n - 1);
}

bool IsOutputOrMarker(int type)
{
    return type == ItemType::Output || type == ItemType::YOut || type == ItemType::Marker || type == ItemType::NMarker;
}

} // namespace

// Items are numbered from 1 and slot 0 stays unreachable, so an array of size 9 takes the numbers
// 1 to 8. Any other number or kind gives nullptr, which callers must test before they write.
int* SimIoArrays::Entry(int kind, int number)
{
    auto at = [number](auto& a) -> int* {
        return number >= 1 && number < static_cast<int>(a.size()) ? &a[static_cast<std::size_t>(number)] : nullptr;
    };
    switch (kind) {
    case 0: return at(I);
    case 1: return at(X);
    case 2: return at(Q);
    case 3: return at(Y);
    case 4: return at(M);
    case 5: return at(N);
    default: return nullptr;
    }
}

// Bits are numbered from 1, so bit 1 sits in slot 0. A bit outside the table reads as 0, which a
// caller cannot tell from a bit that is off.
int CLinkBitTable::Get(int bit) const
{
    return bit >= 1 && bit <= Count ? bits_[static_cast<std::size_t>(bit - 1)] : 0;
}

// A bit outside 1..Count is dropped silently.
void CLinkBitTable::Set(int bit, int value)
{
    if (bit >= 1 && bit <= Count) bits_[static_cast<std::size_t>(bit - 1)] = value;
}

// A tick is worth 0.1, so 25 ticks give 2.5. Time base 3 divides as integers on purpose of whole
// steps: 1199 ticks still give 1.0, and 1200 give 2.0.
float TimerTicksToValue(int ticks, int timeBase)
{
    if (timeBase == 3) return static_cast<float>(ticks / 600);
    return static_cast<float>(ticks) * 0.1f;
}

DiagramSimulation::DiagramSimulation(Diagram& diagram, DiagramRunState& run, const PcClock& clock, ViewTimers& timers)
    : diagram_(diagram), run_(run), clock_(clock), timers_(timers)
{
}

// Creates and owns its run state instead of sharing the caller's. Members are initialised in the
// order of their declaration, so ownRun_ has to stay declared ahead of run_, which binds to the
// object it holds.
DiagramSimulation::DiagramSimulation(Diagram& diagram, const PcClock& clock, ViewTimers& timers)
    : diagram_(diagram), ownRun_(std::make_unique<DiagramRunState>()), run_(*ownRun_), clock_(clock), timers_(timers)
{
}

// ---------------------------------------------------------------------------------
// The lookup index: labels and links are resolved to positions once, and again
// whenever the diagram's lists changed.

bool DiagramSimulation::IndexStale() const
{
    const Diagram& d = diagram_;
    // The counts are compared first, since the loops below walk the lists and the saved copies
    // with one index and need both to be equally long.
    if (!index_.valid || index_.generation != run_.Generation() || index_.blocks != d.m_blockList.Count() || index_.pins != d.m_linkList.Count() ||
        index_.wires != d.m_wireList.Count())
        return true;
    for (std::size_t b = 0; b < index_.blocks; ++b) {
        const CItemBase* block = d.m_blockList.At(static_cast<std::ptrdiff_t>(b));
        // The address alone would not do: a new block can be allocated where a deleted one stood,
        // so its identity and label are compared as well.
        if (block != index_.blockPtr[b] || block->m_nIdentity != index_.identity[b] || block->m_strLabel != index_.labels[b])
            return true;
    }
    const auto& pins = d.m_linkList.Pins();
    for (std::size_t p = 0; p < pins.size(); ++p)
        if (pins[p].m_strLabel != index_.pinOwner[p] || pins[p].DriverLabel != index_.pinDriverLabel[p] ||
            pins[p].m_nId != index_.pinId[p])
            return true;
    for (std::size_t w = 0; w < index_.wires; ++w) {
        const CWire* wire = d.m_wireList.At(static_cast<std::ptrdiff_t>(w));
        if (wire->m_strFrom != index_.wireFromLabel[w] || wire->m_nStartPin != index_.wireFromPinId[w] ||
            wire->m_nEndPin != index_.wireToPinId[w])
            return true;
    }
    return false;
}

// Resolves labels and ids to list positions, with -1 for "none", and keeps copies of the texts and
// ids it used, which IndexStale later compares with the diagram. It also stores raw pointers to
// blocks and run states, so nothing may use the index after the lists change until it is built
// again.
void DiagramSimulation::BuildIndex()
{
    Index& x = index_;
    const Diagram& d = diagram_;
    x.generation = run_.Generation();
    x.blocks = d.m_blockList.Count();
    x.pins = d.m_linkList.Count();
    x.wires = d.m_wireList.Count();
    x.labels.assign(x.blocks, {});
    x.blockPtr.assign(x.blocks, nullptr);
    x.identity.assign(x.blocks, 0);
    x.blockRun.assign(x.blocks, nullptr);
    // Slot 0 holds the block's first input pin in list order, whatever its number; slots 1 to 5
    // hold the pins with those digits.
    x.inputs.assign(x.blocks, std::array<int, 6>{-1, -1, -1, -1, -1, -1});
    x.entered.assign(x.blocks, 0);
    for (std::size_t b = 0; b < x.blocks; ++b) {
        x.blockPtr[b] = diagram_.m_blockList.At(static_cast<std::ptrdiff_t>(b));
        x.labels[b] = x.blockPtr[b]->m_strLabel;
        x.identity[b] = x.blockPtr[b]->m_nIdentity;
        x.blockRun[b] = &run_.Of(*x.blockPtr[b]);
    }
    // Searches the labels copied just above, so that loop has to come first. With duplicate labels
    // the first block in the list wins.
    const auto find = [&x](const std::string& label) -> int {
        for (std::size_t b = 0; b < x.labels.size(); ++b)
            if (x.labels[b] == label) return static_cast<int>(b);
        return -1;
    };
    const auto& pins = d.m_linkList.Pins();
    x.pinOwner.assign(x.pins, {});
    x.pinDriverLabel.assign(x.pins, {});
    x.pinDriver.assign(x.pins, -1);
    x.pinDriverOut.assign(x.pins, -1);
    x.pinRun.assign(x.pins, nullptr);
    x.pinId.assign(x.pins, 0);
    for (std::size_t p = 0; p < pins.size(); ++p) {
        const CPin& pin = pins[p];
        x.pinId[p] = pin.m_nId;
        x.pinRun[p] = &run_.Pin(pin.m_nId);
        x.pinOwner[p] = pin.m_strLabel;
        x.pinDriverLabel[p] = pin.DriverLabel;
        // Output pins have neither a driver nor a place in the input table, so their entries stay
        // -1.
        if (pin.IsOutput()) continue;
        const int owner = find(pin.m_strLabel);
        if (owner >= 0) {
            auto& in = x.inputs[static_cast<std::size_t>(owner)];
            // The first pin found keeps its slot. For a block whose pins come as "2" then "1",
            // slots 0 and 2 name the first pin and slot 1 the second.
            if (in[0] < 0) in[0] = static_cast<int>(p);
            const int n = PinDigit(pin.PinNumber);
            if (n >= 1 && n <= 5 && in[static_cast<std::size_t>(n)] < 0) in[static_cast<std::size_t>(n)] = static_cast<int>(p);
        }
        if (!pin.DriverLabel.empty()) {
            // A driver label that no block carries leaves -1 here, and Input then treats the pin
            // as unlinked.
            x.pinDriver[p] = find(pin.DriverLabel);
            for (std::size_t q = 0; q < pins.size(); ++q) {
                // Finds which output pin of the driver feeds this input. ValueInputAt needs it for
                // timers, whose outputs 1 and 2 carry different numbers.
                if (pins[q].m_nId == pin.m_nDriverPin && pins[q].IsOutput() && pins[q].m_strLabel == pin.DriverLabel) {
                    x.pinDriverOut[p] = static_cast<int>(q);
                    break;
                }
            }
        }
    }
    x.wireFrom.assign(x.wires, -1);
    x.wireFromValuePin.assign(x.wires, 0);
    x.wireFromLabel.assign(x.wires, {});
    x.wireFromPinId.assign(x.wires, 0);
    x.wireRun.assign(x.wires, nullptr);
    x.wireToPinId.assign(x.wires, 0);
    for (std::size_t w = 0; w < x.wires; ++w) {
        const CWire& wire = *d.m_wireList.At(static_cast<std::ptrdiff_t>(w));
        x.wireRun[w] = &run_.Wire(wire);
        x.wireToPinId[w] = wire.m_nEndPin;
        x.wireFromLabel[w] = wire.m_strFrom;
        x.wireFromPinId[w] = wire.m_nStartPin;
        x.wireFrom[w] = find(wire.m_strFrom);
        // These wires carry a number rather than an on/off state, as do those that leave an output
        // pin other than "0". The mark makes UpdateWireStates give them 0.
        if (wire.m_strFrom.find("Ai") != std::string::npos || wire.m_strFrom.find("HS-I") != std::string::npos)
            x.wireFromValuePin[w] = 1;
        for (const CPin& pin : pins) {
            if (pin.m_nId == wire.m_nStartPin && pin.IsOutput()) {
                if (pin.PinNumber != "0") x.wireFromValuePin[w] = 1;
                break;
            }
        }
    }
    // A split pair passes on the state of the wire that feeds it: the wire into the
    // pair's first block, followed back through pairs that feed pairs (a loop of pairs
    // shows nothing).
    const auto feedOf = [&x, &d](int w) -> std::optional<int> {
        // Three results are possible: nothing when the wire does not come from a split block, so
        // the search ends at it; the position of the wire into the pair; or -1 when no wire enters
        // the pair.
        const int from = x.wireFrom[static_cast<std::size_t>(w)];
        const auto* split = from < 0 ? nullptr : BlockAs<CSplitBlock>(x.blockPtr[static_cast<std::size_t>(from)]);
        if (!split) return std::nullopt;
        // Wires enter a pair at its first block, so a second block labelled "4" is looked up as
        // "3".
        const std::optional<std::string> head = split->m_bSecond ? FirstOfPair(split->m_strLabel) : split->m_strLabel;
        for (std::size_t v = 0; head && v < x.wires; ++v)
            if (d.m_wireList.At(static_cast<std::ptrdiff_t>(v))->m_strTo == *head) return static_cast<int>(v);
        return -1;
    };
    x.wireShows.assign(x.wires, -1);
    for (std::size_t w = 0; w < x.wires; ++w) {
        int shown = static_cast<int>(w);
        // A chain without a loop cannot hold more wires than the diagram has, so the step count
        // ends a loop: with 3 wires, the fourth step back sets -1.
        for (std::size_t steps = 0; shown >= 0; ++steps) {
            const std::optional<int> feed = feedOf(shown);
            if (!feed) break;
            shown = steps < x.wires ? *feed : -1;
        }
        x.wireShows[w] = shown;
    }
    x.valid = true;
}

// Does nothing during a scan: a rebuild there would clear the entered flags and could shift
// positions that evaluations further up the call stack still use. Outside a scan it is called
// before each use of a position, and it costs a full comparison of the lists.
void DiagramSimulation::EnsureIndex()
{
    if (inScan_) return;
    if (IndexStale()) BuildIndex();
    pins_ = diagram_.m_linkList.At(0);
}

// Searches the index, not the diagram, so EnsureIndex has to run first. Gives -1 for an unknown
// label and the first match for a duplicate.
int DiagramSimulation::FindBlock(std::string_view label)
{
    for (std::size_t b = 0; b < index_.labels.size(); ++b)
        if (index_.labels[b] == label) return static_cast<int>(b);
    return -1;
}

// ---------------------------------------------------------------------------------
// Evaluation.

float DiagramSimulation::EvaluateBlock(std::string_view label)
{
    // An unknown label evaluates to 0, the same as a block that is off.
    EnsureIndex();
    const int b = FindBlock(label);
    return b < 0 ? 0.0f : EvaluateAt(b);
}

// Gives the block's value for this pass, computing it at most once for types that keep their
// result. That matters beyond speed: a second Compute of a pulse or counter block would act on the
// same edge again. OnScanTimer clears m_bEvaluated before each pass.
float DiagramSimulation::EvaluateAt(int b)
{
    CItemBase& block = BlockAt(b);
    BlockRunState& run = RunAt(b);
    if (run.m_bEvaluated) return static_cast<float>(run.m_nValue);
    // A shift register or link block wrote this value for the current scan, so the block's own
    // input is not read.
    if (run.m_bHeld) {
        run.m_bEvaluated = 1;
        return static_cast<float>(run.m_nValue);
    }
    // Analog values are returned without being kept, because the stored value goes through Trunc:
    // 3.7 would come back as 3 on the second read.
    if (block.m_nType == ItemType::AnalogInput || block.m_nType == ItemType::HsInput) return Compute(b, block);
    // A block met again before its own evaluation ended sits on a loop of links: it
    // gives the value of the previous scan, so the pass ends.
    char& entered = index_.entered[static_cast<std::size_t>(b)];
    if (entered) return static_cast<float>(run.m_nPrevValue);
    entered = 1;
    const float result = Compute(b, block);
    entered = 0;
    // From here on readers get a whole number; a result of 2.9 is stored and returned as 2.
    run.m_nValue = Trunc(result);
    run.m_bEvaluated = 1;
    return static_cast<float>(run.m_nValue);
}

// Outputs and markers give their stored value and are not evaluated through a reader. A block
// scanned before them therefore sees the last scan's state and one scanned after them the new
// state, and a loop closed through a marker ends here.
float DiagramSimulation::GetSourceValueAt(int driver)
{
    CItemBase& block = BlockAt(driver);
    if (IsOutputOrMarker(block.m_nType)) return static_cast<float>(RunAt(driver).m_nValue);
    return EvaluateAt(driver);
}

// Reads an input by slot, 0 for the first input pin or 1 to 5 by number; the range is not checked.
// Without a link both the value and the previous value are `dflt`, though `pin` may still be set.
// The value read is not stored in the pin, so a case in Compute that needs edges must write
// m_nInput itself.
DiagramSimulation::InputRead DiagramSimulation::Input(int b, int number, int dflt)
{
    const int p = index_.inputs[static_cast<std::size_t>(b)][static_cast<std::size_t>(number)];
    InputRead r{dflt, dflt, nullptr, false};
    if (p < 0) return r;
    r.pin = index_.pinRun[static_cast<std::size_t>(p)];
    const int driver = index_.pinDriver[static_cast<std::size_t>(p)];
    // A link whose driver is missing counts as no link.
    if (PinAt(p).m_bConnected && driver >= 0) {
        r.connected = true;
        r.value = Trunc(GetSourceValueAt(driver));
        r.prev = r.pin->m_nPrevInput;
    }
    return r;
}

DiagramSimulation::InputRead DiagramSimulation::FirstInput(int b, int dflt) { return Input(b, 0, dflt); }

// Works out a block from its inputs, and reading an input evaluates its driver first, so the calls
// recurse up the chain. It should be reached through EvaluateAt, which keeps the result and stops
// loops. Edges compare the current value with `prev`, the pin state stored in the scan before.
float DiagramSimulation::Compute(int b, CItemBase& block)
{
    const int type = block.m_nType;
    const BlockRunState& run = RunAt(b);
    switch (static_cast<ItemType>(type)) {
    case ItemType::Input:
    case ItemType::X: return static_cast<float>(run.m_nValue);
    case ItemType::AnalogInput:
        if (BlockAs<CAinput>(&block)) return run.m_fWorkValue;
        return 0.0f;
    case ItemType::HsInput:
        if (auto* h = BlockAs<CHSInput>(&block)) return static_cast<float>(h->m_nFrequency);
        return 0.0f;
    case ItemType::Output: case ItemType::YOut: case ItemType::Marker: case ItemType::NMarker:
    case ItemType::Hmi: case ItemType::Link: {
        // Without a link the block keeps its stored value instead of falling to 0.
        const InputRead in = FirstInput(b, 0);
        return static_cast<float>(in.connected ? in.value : run.m_nValue);
    }
    case ItemType::Pwm: {
        const int a = Input(b, 1, 0).value, bb = Input(b, 2, 0).value;
        const int c = Input(b, 3, 0).value, d = Input(b, 4, 0).value;
        // Pins 2, 3 and 4 form a binary number from 0 to 7: with 2 and 4 on, the setting is 1 + 4
        // = 5. The block's output itself depends on pin 1 alone.
        if (auto* pwm = BlockAs<CPWM>(&block)) pwm->m_nSetting = (bb != 0) + 2 * (c != 0) + 4 * (d != 0);
        return a != 0 ? 1.0f : 0.0f;
    }
    case ItemType::Shift: {
        const int e = Input(b, 1, 0).value;
        const InputRead s = Input(b, 2, 0);
        // With nothing linked to pin 2 the previous state counts as on, so no rising edge can be
        // seen.
        const int prev = s.connected ? s.prev : 1;
        if (s.pin) s.pin->m_nInput = s.value;
        // Switching pin 1 off puts the step back to the first output. The step is a single field
        // of the simulation, not of the block.
        if (e == 0) {
            m_nShiftStep = 1;
            return 0.0f;
        }
        if (prev == 0 && s.value != 0) {
            const auto* shift = BlockAs<CShift>(&block);
            const int outputs = shift ? shift->m_nOutputs : 8;
            // A step at or past the last output starts again at the first.
            m_nShiftStep = m_nShiftStep >= outputs ? 1 : m_nShiftStep + 1;
        }
        return 1.0f;
    }
    case ItemType::HighInput: return 1.0f;
    case ItemType::LowInput: return 0.0f;
    case ItemType::Pulse: case ItemType::Dif: case ItemType::Ddif: {
        const InputRead v = FirstInput(b, 0);
        if (v.pin) v.pin->m_nInput = v.value;
        const bool rising = v.prev == 0 && v.value != 0;
        // Each rising edge inverts the previous value, so a block at 0 goes to 1 on the first edge
        // and back to 0 on the second; in between it repeats its value.
        if (type == ItemType::Pulse) return static_cast<float>(rising ? !run.m_nPrevValue : run.m_nPrevValue);
        if (type == ItemType::Dif) return rising ? 1.0f : 0.0f;
        // A falling edge: on for the one scan in which the input has just gone off.
        return v.prev != 0 && v.value == 0 ? 1.0f : 0.0f;
    }
    case ItemType::RsTrigger: {
        const int s = Input(b, 1, 0).value, r = Input(b, 2, 0).value;
        // Reset is tested first and so wins when both inputs are on. With neither on, the value of
        // the last scan stays.
        if (r != 0) return 0.0f;
        if (s != 0) return 1.0f;
        return static_cast<float>(run.m_nPrevValue);
    }
    case ItemType::Timer:
        if (auto* t = BlockAs<CTimer>(&block)) return static_cast<float>(EvaluateTimer(b, *t));
        return 0.0f;
    case ItemType::Counter:
        if (auto* c = BlockAs<CCounter>(&block)) return static_cast<float>(EvaluateCounter(b, *c));
        return 0.0f;
    case ItemType::Rtc:
        if (auto* r = BlockAs<CRTC>(&block)) return static_cast<float>(EvaluateClockSwitch(b, *r));
        return 0.0f;
    case ItemType::Comparator:
        if (auto* c = BlockAs<CComparator>(&block)) return static_cast<float>(EvaluateComparator(b, *c));
        return 0.0f;
    case ItemType::And: case ItemType::AndEdge: case ItemType::NAnd: case ItemType::NAndEdge: {
        // Unlinked pins default to 1 so that they do not hold the result off. All three inputs are
        // read before any is judged, because each pin has to store its state for the edge test of
        // the next scan.
        std::array<InputRead, 3> in{Input(b, 1, 1), Input(b, 2, 1), Input(b, 3, 1)};
        bool allOn = true, allPrevOn = true;
        for (InputRead& i : in) {
            if (i.pin) i.pin->m_nInput = i.value;
            allOn = allOn && i.value != 0;
            allPrevOn = allPrevOn && i.prev != 0;
        }
        if (type == ItemType::And) return allOn ? 1.0f : 0.0f;
        // On only in the scan in which the last missing input comes on: all on now, but not all on
        // before.
        if (type == ItemType::AndEdge) return allPrevOn ? 0.0f : (allOn ? 1.0f : 0.0f);
        if (type == ItemType::NAnd) return allOn ? 0.0f : 1.0f;
        // The opposite edge: on in the scan in which the inputs stop being all on. States 1,1,1
        // followed by 1,0,1 give 1, and the next scan gives 0.
        return !allPrevOn ? 0.0f : (allOn ? 0.0f : 1.0f);
    }
    case ItemType::Or: case ItemType::NOr: {
        // Stops at the first input that is on, so the drivers of later pins are not evaluated
        // through this block in that case.
        const bool any = Input(b, 1, 0).value != 0 || Input(b, 2, 0).value != 0 || Input(b, 3, 0).value != 0;
        // One comparison serves both types: with no input on, `any` is false, so Or gives 0 and
        // NOr gives 1.
        return (type == ItemType::Or) == any ? 1.0f : 0.0f;
    }
    // Compares the numbers, not their on/off states, so inputs of 1 and 2 count as different.
    case ItemType::XOr: return Input(b, 1, 0).value != Input(b, 2, 0).value ? 1.0f : 0.0f;
    case ItemType::Not: {
        const InputRead v = FirstInput(b, 0);
        // An unlinked inverter gives 0, not 1: the input has to be linked and off.
        return v.connected && v.value == 0 ? 1.0f : 0.0f;
    }
    case ItemType::Split: {
        const auto* split = BlockAs<CSplitBlock>(&block);
        if (split && split->m_bSecond) {
            // The second block of a pair has the value of the first, found under its own label
            // minus one; only the first reads a link.
            const std::optional<std::string> label = FirstOfPair(block.m_strLabel);
            const int first = label ? FindBlock(*label) : -1;
            return first < 0 ? 0.0f : static_cast<float>(Trunc(EvaluateAt(first)));
        }
        const InputRead v = FirstInput(b, 0);
        return static_cast<float>(v.connected ? v.value : 0);
    }
    }
    return 0.0f;
}

int DiagramSimulation::GetValueInput(std::string_view label, int pin, int digits)
{
    EnsureIndex();
    const int b = FindBlock(label);
    if (b < 0) {
        // Inputs of a block the list lacks: the link table alone names them.
        return -1;
    }
    return ValueInputAt(b, pin, digits);
}

// Gives the number behind a linked parameter pin as a whole number, or -1 when there is none: a
// pin outside 1..5, no link, a missing driver, or a driver that offers no number. Callers take -1
// as "keep the set value". It reads stored states only and evaluates nothing.
int DiagramSimulation::ValueInputAt(int b, int pin, int digits)
{
    if (pin < 1 || pin > 5) return -1;
    const int p = index_.inputs[static_cast<std::size_t>(b)][static_cast<std::size_t>(pin)];
    if (p < 0) return -1;
    const int driver = index_.pinDriver[static_cast<std::size_t>(p)];
    if (index_.pinDriverLabel[static_cast<std::size_t>(p)].empty() || driver < 0) return -1;
    CItemBase& block = *diagram_.m_blockList.At(driver);
    // Analog values are passed on in hundredths, so 3.5 becomes 350. The small addition keeps a
    // product that falls just short of a whole number from being cut to the one below.
    return VisitBlock(block, Overloaded{
        // The analog input's own working value, the volts every other reader sees.
        [&](CAinput&) { return Trunc(RunAt(driver).m_fWorkValue * 100.0f + 0.001f); },
        [&](CTimer& t) {
            const int out = index_.pinDriverOut[static_cast<std::size_t>(p)];
            if (out < 0) return -1;
            const int number = PinDigit(diagram_.m_linkList.At(out)->PinNumber);
            // The time base sets how many decimals the whole number carries: 2.5 is 250 at base 0
            // and 25 at base 1. The reader undoes this with its own time base, not the driver's.
            const auto factor = [](int base) { return base == 0 ? 100.0f : base == 1 ? 10.0f : 1.0f; };
            const BlockRunState& run = RunAt(driver);
            if (number == 1) return Trunc(run.m_fCurrent1 * factor(t.m_nTimeBase1) + 0.1f);
            if (number == 2) return Trunc(run.m_fCurrent2 * factor(t.m_nTimeBase2) + 0.1f);
            return -1;
        },
        [&](CCounter&) {
            const int count = RunAt(driver).m_nCount;
            // Only a width of 4 limits the count, so 12345 is passed on as 9999; with 6 it goes
            // through unchanged.
            if (digits == 4 && std::to_string(count).size() > 4) return 9999;
            return count;
        },
        [](auto&) { return -1; }});
}

// ---------------------------------------------------------------------------------
// The working parameters that the evaluation reads, refreshed before every scan.

void DiagramSimulation::RefreshWorkingParameters()
{
    // Gives readers outside a scan current parameters. OnScanTimer does not call this, but calls
    // WorkingParameters for the blocks in its own loop.
    EnsureIndex();
    auto& blocks = diagram_.m_blockList;
    for (std::size_t i = 0; i < blocks.Count(); ++i) {
        CItemBase& block = *blocks.At(static_cast<std::ptrdiff_t>(i));
        if (InFamily(block.m_nType, family::SettingsBlock)) WorkingParameters(static_cast<int>(i), block);
    }
}

// Copies a block's settings into its run state. Where a parameter pin is linked to a number, that
// number first overwrites the setting in the block itself, so the last value read remains there
// when the link goes away. During a scan this runs before the evaluation, so linked counts and
// times are those of the scan before.
void DiagramSimulation::WorkingParameters(int b, CItemBase& block)
{
    VisitBlock(block, Overloaded{
        [&](CAinput& a) { RunAt(b).m_fWorkValue = a.m_fValue; },
        [&](CHSInput& h) { RunAt(b).m_nFrequencyCopy = h.m_nFrequency; },
        [&](CPWM& p) { RunAt(b).m_nWorkSetting = p.m_nSetting; },
        [&](CShift& s) {
            RunAt(b).m_nWorkOutputKind = s.m_nOutputKind;
            RunAt(b).m_nWorkOutputs = s.m_nOutputs;
        },
        [&](CTimer& t) {
            // Turns the whole number from ValueInputAt back into a time: 250 gives 2.5 at base 0,
            // 25.0 at base 1 and 250.0 at any other base.
            const auto scaled = [](int v, int base) {
                return base == 0 ? v * 0.01f : base == 1 ? v * 0.1f : static_cast<float>(v);
            };
            // Modes 0, 4 and 6 take the first preset from pin 2, modes 1, 2, 3 and 5 from pin 3.
            // Mode 4 also lies in the range of the second test, so the order of the tests matters.
            // For any other mode 0 means that no pin is read.
            int firstPin = 0;
            if (t.m_nMode == 0 || t.m_nMode == 4 || t.m_nMode == 6) firstPin = 2;
            else if (t.m_nMode >= 1 && t.m_nMode <= 5) firstPin = 3;
            if (firstPin != 0) {
                if (const int v = ValueInputAt(b, firstPin, 4); v != -1) t.m_fPreset1 = scaled(v, t.m_nTimeBase1);
            }
            // Only mode 6 has a second preset, and pin 3 is free for it because that mode reads
            // its first from pin 2.
            if (t.m_nMode == 6) {
                if (const int v = ValueInputAt(b, 3, 4); v != -1) t.m_fPreset2 = scaled(v, t.m_nTimeBase2);
            }
            RunAt(b).m_fRunPreset1 = t.m_fPreset1;
            if (t.m_nMode == 6) RunAt(b).m_fRunPreset2 = t.m_fPreset2;
        },
        [&](CCounter& c) {
            // Mode 7 takes a time in hundredths, 150 for 1.5, and two limits. The limits and the
            // preset of the other modes ask for 6 digits, so a linked count above 9999 is not cut.
            if (c.m_nMode == 7) {
                if (const int v = ValueInputAt(b, 3, 4); v != -1) c.m_fFixedTime = v * 0.01f;
                if (const int v = ValueInputAt(b, 4, 6); v != -1) c.m_nUpper = v;
                if (const int v = ValueInputAt(b, 5, 6); v != -1) c.m_nLower = v;
                RunAt(b).m_fRunFixedTime = c.m_fFixedTime;
                RunAt(b).m_nRunUpper = c.m_nUpper;
                RunAt(b).m_nRunLower = c.m_nLower;
            } else {
                if (const int v = ValueInputAt(b, 4, 6); v != -1) c.m_nPreset = v;
                RunAt(b).m_nRunPreset = c.m_nPreset;
            }
        },
        [&](CRTC& r) {
            // Only the fields of the current mode are copied; those of the other kind keep
            // whatever an earlier mode left in them.
            if (r.m_nMode == 2) {
                RunAt(b).m_strWorkOnYear = r.m_strOnYear;
                RunAt(b).m_nWorkOnMonth = r.m_nOnMonth;
                RunAt(b).m_nWorkOnDay = r.m_nOnDay;
                RunAt(b).m_strWorkOffYear = r.m_strOffYear;
                RunAt(b).m_nWorkOffMonth = r.m_nOffMonth;
                RunAt(b).m_nWorkOffDay = r.m_nOffDay;
            } else {
                RunAt(b).m_nWorkDayFrom = r.m_nDayFrom;
                RunAt(b).m_nWorkDayTo = r.m_nDayTo;
                RunAt(b).m_nWorkOnHour = r.m_nOnHour;
                RunAt(b).m_nWorkOnMinute = r.m_nOnMinute;
                RunAt(b).m_nWorkOffHour = r.m_nOffHour;
                RunAt(b).m_nWorkOffMinute = r.m_nOffMinute;
            }
        },
        [&](CComparator& c) {
            // The reference sits on pin 4 for modes up to 2 and on pin 3 above that. It is read in
            // hundredths, which fits the analog inputs: 3.5 arrives as 350 and is 3.5 again.
            const int pin = c.m_nMode <= 2 ? 4 : 3;
            if (const int v = ValueInputAt(b, pin, 4); v != -1) c.m_fReference = v * 0.01f;
            RunAt(b).m_fRunReference = c.m_fReference;
        },
        [](auto&) {}});
}

// ---------------------------------------------------------------------------------
// The scan's outside steps.

void DiagramSimulation::StepShiftRegisters()
{
    // Only the first shift block in the list drives outputs, which fits the single m_nShiftStep.
    // Its stored value decides whether it is on, and since this runs before the evaluation, that
    // is the value of the scan before.
    EnsureIndex();
    CShift* shift = nullptr;
    for (CItemBase& block : diagram_.m_blockList) {
        shift = BlockAs<CShift>(&block);
        if (shift) break;
    }
    if (!shift || run_.Of(*shift).m_nValue == 0) return;
    const int kind = shift->m_nOutputKind == 0 ? 2 : 3;
    for (int k = 1; k <= shift->m_nOutputs; ++k) {
        // Exactly one output is on at a time: at step 3 of 8, the third is 1 and the other seven
        // are written as 0.
        const int on = k == m_nShiftStep ? 1 : 0;
        if (int* e = m_io.Entry(kind, k)) *e = on;
        const int b = FindBlock(std::string(KindPrefix[static_cast<std::size_t>(kind)]) + FormatLabelNumber(k));
        if (b < 0) continue;
        BlockRunState& out = RunAt(b);
        // The hold makes EvaluateAt return the value written here instead of reading the output's
        // own input; it lasts until the next scan begins.
        out.m_bHeld = 1;
        out.m_nPrevValue = out.m_nValue;
        out.m_nValue = on;
    }
}

void DiagramSimulation::UpdateLinkBlocks()
{
    EnsureIndex();
    for (CItemBase& block : diagram_.m_blockList) {
        const auto* link = BlockAs<CLink>(&block);
        // Link blocks act on their stored value, so one that has just been switched on starts
        // copying in the next scan.
        if (!link || run_.Of(block).m_nValue == 0) continue;
        if (link->m_nMode == 0) CopyIoToLinkBits(link->m_nFirstWord, link->m_nItemKind, link->m_nFirstItem, link->m_nLength);
        else if (!modes_->monitoring)
            CopyLinkBitsToBlocks(link->m_nFirstWord, link->m_nItemKind, link->m_nFirstItem, link->m_nLength);
    }
}

void DiagramSimulation::CopyIoToLinkBits(int firstBit, int kind, int firstItem, int count)
{
    if (kind < 0 || kind > 5) return;
    // Copies item by item: firstBit 9, firstItem 1 and count 4 put items 1 to 4 into bits 9 to 12.
    // The second limit keeps an oversized count from looping past the size of the bit table.
    for (int i = 0; i < count && i < CLinkBitTable::Count; ++i) {
        // Bits and items outside their tables are left out.
        const int* e = m_io.Entry(kind, firstItem + i);
        if (e) m_linkBits.Set(firstBit + i, *e);
    }
}

void DiagramSimulation::CopyLinkBitsToBlocks(int firstBit, int kind, int firstItem, int count)
{
    EnsureIndex();
    if (kind < 0 || kind > 5) return;
    for (int i = 0; i < count && i < CLinkBitTable::Count; ++i) {
        const int bit = firstBit + i;
        int* e = m_io.Entry(kind, firstItem + i);
        // The bit has to be tested here: Get would answer 0 for a bit outside the table, and that
        // 0 would switch the item off.
        if (bit < 1 || bit > CLinkBitTable::Count || !e) continue;
        const int value = m_linkBits.Get(bit);
        *e = value;
        const int b = FindBlock(std::string(KindPrefix[static_cast<std::size_t>(kind)]) + FormatLabelNumber(firstItem + i));
        if (b < 0) continue;
        BlockRunState& block = RunAt(b);
        // Without the hold, the evaluation later in the same scan would replace the received value
        // with the block's own input.
        block.m_bHeld = 1;
        block.m_nPrevValue = block.m_nValue;
        block.m_nValue = value;
    }
}

// Passes stored values along the split pairs without evaluating anything. Blocks are handled in
// list order, so a pair listed ahead of the one that feeds it gets the new value only on the next
// call.
void DiagramSimulation::UpdateSplitBlocks()
{
    EnsureIndex();
    for (std::size_t b = 0; b < diagram_.m_blockList.Count(); ++b) {
        CItemBase& block = *diagram_.m_blockList.At(static_cast<std::ptrdiff_t>(b));
        if (block.m_nType != ItemType::Split) continue;
        long n = 0;
        // Only labels of 1 to 8 digits are taken as numbers; any other split block keeps its
        // value.
        bool number = !block.m_strLabel.empty() && block.m_strLabel.size() < 9;
        for (char ch : block.m_strLabel) {
            if (ch < '0' || ch > '9') number = false;
            else n = n * 10 + (ch - '0');
        }
        if (!number) continue;
        int source = -1;
        // Even labels are second blocks: "4" copies from "3". An odd one copies from the driver of
        // the first pin listed under its label.
        if (n % 2 == 0) {
            source = FindBlock(std::to_string(n - 1));
        } else {
            for (std::size_t p = 0; p < index_.pinOwner.size(); ++p) {
                if (index_.pinOwner[p] == block.m_strLabel) {
                    source = FindBlock(index_.pinDriverLabel[p]);
                    break;
                }
            }
        }
        if (source >= 0) RunAt(static_cast<int>(b)).m_nValue = RunAt(source).m_nValue;
    }
}

// With `evaluate` set, blocks that the scan order did not reach are computed now; otherwise the
// stored values are shown as they are. A wire out of a split pair shows the block that feeds the
// pair, and a wire that carries a number shows 0.
void DiagramSimulation::UpdateWireStates(bool evaluate)
{
    EnsureIndex();
    for (std::size_t w = 0; w < index_.wires; ++w) {
        const int shown = index_.wireShows[w];
        const int from = shown < 0 ? -1 : index_.wireFrom[static_cast<std::size_t>(shown)];
        int value = 0;
        if (from >= 0 && !index_.wireFromValuePin[static_cast<std::size_t>(shown)])
            value = evaluate ? Trunc(EvaluateAt(from)) : RunAt(from).m_nValue;
        index_.wireRun[w]->m_nValue = value;
    }
}

// ---------------------------------------------------------------------------------
// Start, stop, scan and ticks.

void DiagramSimulation::BuildScanOrder()
{
    EnsureIndex();
    std::array<std::vector<int>, 4> ordered; // M, N, Q, Y
    std::vector<int> others;
    const auto& pins = diagram_.m_linkList.Pins();
    for (std::size_t b = 0; b < diagram_.m_blockList.Count(); ++b) {
        const CItemBase& block = *diagram_.m_blockList.At(static_cast<std::ptrdiff_t>(b));
        const int i = static_cast<int>(b);
        const int type = block.m_nType;
        // A block with several unused output pins is entered once for each, which is harmless
        // where EvaluateAt has already kept the result.
        if (type == ItemType::Marker) ordered[0].push_back(i);
        else if (type == ItemType::NMarker) ordered[1].push_back(i);
        else if (type == ItemType::Output) ordered[2].push_back(i);
        else if (type == ItemType::YOut) ordered[3].push_back(i);
        else if (InFamily(type, family::IoBlock)) others.push_back(i);
        else
            // Every other block whose output feeds nothing ends a chain.
            for (const CPin& pin : pins)
                if (pin.IsOutput() && pin.m_strLabel == block.m_strLabel && pin.FanOut == 0) others.push_back(i);
    }
    m_simOrder.clear();
    for (auto& list : ordered) {
        // Sorts each list upwards by the last character of the label, moving the largest of the
        // rest to the end in each round: 3, 1, 2 becomes 2, 1, 3 and then 1, 2, 3.
        const auto number = [this](int b) { return LastNumber(diagram_.m_blockList.At(b)->m_strLabel); };
        for (int n = static_cast<int>(list.size()) - 1; n >= 0; --n)
            for (int j = 0; j < n; ++j)
                if (number(list[static_cast<std::size_t>(j)]) > number(list[static_cast<std::size_t>(n)]))
                    std::swap(list[static_cast<std::size_t>(j)], list[static_cast<std::size_t>(n)]);
        m_simOrder.insert(m_simOrder.end(), list.begin(), list.end());
    }
    m_simOrder.insert(m_simOrder.end(), others.begin(), others.end());
}

// Marks inputs as on before the first scan, which copies these states into the previous ones. An
// input that is already on at the start is then not taken for a rising edge. It has to run before
// the scan timer starts.
void DiagramSimulation::PrimeEdges()
{
    auto& pins = diagram_.m_linkList;
    for (const CItemBase& block : diagram_.m_blockList) {
        if (block.m_nType != ItemType::AndEdge && block.m_nType != ItemType::Counter) continue;
        int primed = 0;
        for (const CPin& pin : pins) {
            if (pin.IsOutput() || pin.m_strLabel != block.m_strLabel) continue;
            // An edge block evaluates three inputs, so its first three input pins are primed; a
            // counter needs only pin "1", hence the break there.
            if (block.m_nType == ItemType::AndEdge && primed < 3) {
                run_.Pin(pin.m_nId).m_nInput = 1;
                ++primed;
            } else if (block.m_nType == ItemType::Counter && pin.PinNumber == "1") {
                run_.Pin(pin.m_nId).m_nInput = 1;
                break;
            }
        }
    }
}

void DiagramSimulation::OnSimulation()
{
    // The flag flips first and the callback comes last, so a listener finds the start or stop
    // already completed.
    m_bSimulating = !m_bSimulating;
    m_bDeviceRun = m_bSimulating ? 1 : 0;
    if (m_bSimulating) Start();
    else Stop();
    if (onRunStateChanged) onRunStateChanged(m_bSimulating);
}

void DiagramSimulation::Start()
{
    run_.SetModes(1, 0);
    m_bDeviceRun = 1;
    // The simulated analog values start from the analog inputs' set values, as after
    // reading the file; the stop cleared them, and the panels write them back into the
    // blocks when they open.
    for (const CItemBase& block : diagram_.m_blockList) {
        const auto* a = BlockAs<CAinput>(&block);
        if (!a) continue;
        // Channels count from 1 and array slots from 0, so channel 1 fills slot 0. Labels whose
        // number has no slot are skipped.
        const int channel = LastNumber(a->m_strLabel);
        if (channel >= 1 && channel <= static_cast<int>(diagram_.m_fAnalog.size()))
            diagram_.m_fAnalog[static_cast<std::size_t>(channel - 1)] = a->m_fValue;
    }
    // Whatever changed the diagram since the last edit was recorded (the panel's program
    // editing records its step only when the panel view is left), no block starts from
    // what another block of its label computed.
    run_.Reconcile(diagram_);
    // The index holds pointers into the run state that Reconcile has just gone over, so it is
    // built afresh, by the EnsureIndex call in BuildScanOrder.
    index_.valid = false;
    BuildScanOrder();
    PrimeEdges();
    // The timers start last, so the first tick finds the scan order and the primed pins ready.
    timers_.SetTimer(TimerScan, ScanPeriodMs);
    timers_.SetTimer(TimerBlocks, ScanPeriodMs);
}

// Ends the timers before the states are cleared and resets what a new start must not inherit. The
// block settings stay, apart from nothing but run values being touched here.
void DiagramSimulation::Stop()
{
    timers_.KillTimer(TimerGate);
    m_bGateRunning = false;
    run_.SetModes(0, 0);
    timers_.KillTimer(TimerScan);
    timers_.KillTimer(TimerBlocks);
    const bool retain = diagram_.m_settings.m_bRetainCounters == 1;
    for (CItemBase& block : diagram_.m_blockList) {
        BlockRunState& run = run_.Of(block);
        VisitBlock(block, Overloaded{
            [&](CTimer&) {
                run.m_fCurrent1 = run.m_fCurrent2 = 0.0f;
                run.m_nTicks1 = run.m_nTicks2 = 0;
                run.m_bCounting1 = run.m_bCounting2 = 0;
            },
            [&](CCounter& c) {
                // With the retain setting on, counters in modes 2, 3 and 5 are spared the reset of
                // their count; their first-scan flag and gate time are reset all the same.
                const bool keep = retain && (c.m_nMode == 2 || c.m_nMode == 3 || c.m_nMode == 5);
                if (!keep) run.m_nCount = 0;
                run.m_bFirstScan = 1;
                run.m_fCurFixedTime = 0.0f;
            },
            [](auto&) {}});
    }
    run_.ClearValues();
    diagram_.m_fAnalog.fill(0.0f);
    m_io.Clear();
    m_linkBits.Clear();
    m_bDeviceRun = 0;
}

bool DiagramSimulation::OnTimer(int id)
{
    // True means that the id was one of the three simulation timers and its step has run; an
    // unknown id gives false and changes nothing.
    switch (id) {
    case TimerScan: return OnScanTimer();
    case TimerBlocks: return OnTimerBlocksTick();
    case TimerGate: return OnGateTick();
    default: return false;
    }
}

bool DiagramSimulation::OnScanTimer()
{
    // The callback runs ahead of the index check, so changes it makes to the diagram are still
    // picked up. After that, inScan_ keeps the index fixed until the pass ends.
    if (onScan) onScan();
    EnsureIndex();
    inScan_ = true;
    auto& blocks = diagram_.m_blockList;
    for (std::size_t i = 0; i < blocks.Count(); ++i) {
        CItemBase& block = *blocks.At(static_cast<std::ptrdiff_t>(i));
        BlockRunState& run = RunAt(static_cast<int>(i));
        run.m_bEvaluated = 0;
        // A block held in the last scan already got its previous value together with the hold, so
        // only the flag is cleared here.
        if (run.m_bHeld) {
            run.m_bHeld = 0;
        } else if (ClearUserSet(block, run)) {
            // The panel set the state for this scan and its previous value with it.
        } else {
            run.m_nPrevValue = run.m_nValue;
        }
        WorkingParameters(static_cast<int>(i), block);
    }
    // Has to come before the evaluation, which overwrites m_nInput; afterwards both fields would
    // hold the new state and no edge would show.
    for (PinRunState* pin : index_.pinRun) pin->m_nPrevInput = pin->m_nInput;
    if (!m_simOrder.empty()) {
        // The first call puts the shift outputs into the I/O table, where link blocks can copy
        // them. The second writes them again, so that they win over a link block that set the same
        // items.
        StepShiftRegisters();
        UpdateLinkBlocks();
        StepShiftRegisters();
        for (int b : m_simOrder) {
            // Positions come from the start of the simulation, so one beyond the end of a list
            // that has since shrunk is skipped.
            if (b < 0 || static_cast<std::size_t>(b) >= blocks.Count()) continue;
            RunAt(b).m_nValue = Trunc(EvaluateAt(b));
        }
        UpdateWireStates(true);
    }
    // Results reach the I/O table only after the evaluation, so a link block sends them out in the
    // following scan.
    for (std::size_t i = 0; i < blocks.Count(); ++i) {
        const CItemBase& block = *blocks.At(static_cast<std::ptrdiff_t>(i));
        const int kind = block.m_nType == ItemType::Marker    ? 4
                         : block.m_nType == ItemType::NMarker ? 5
                         : block.m_nType == ItemType::Output  ? 2
                         : block.m_nType == ItemType::YOut    ? 3
                                                              : -1;
        if (kind < 0) continue;
        if (int* e = m_io.Entry(kind, LastNumber(block.m_strLabel))) *e = RunAt(static_cast<int>(i)).m_nValue;
    }
    // Has to be reached on every way out of the pass: while the flag is set, EnsureIndex never
    // refreshes the index.
    inScan_ = false;
    return true;
}

// Adds 4 ticks per call to each timer that is counting; ten calls make 40 ticks, which
// TimerTicksToValue turns into 4.0 for any time base but 3. The second tick count runs in mode 6
// only.
bool DiagramSimulation::OnTimerBlocksTick()
{
    for (CItemBase& block : diagram_.m_blockList) {
        auto* t = BlockAs<CTimer>(&block);
        if (!t) continue;
        BlockRunState& run = run_.Of(*t);
        if (run.m_bCounting1) run.m_nTicks1 += 4;
        if (t->m_nMode == 6 && run.m_bCounting2) run.m_nTicks2 += 4;
    }
    return true;
}

bool DiagramSimulation::OnGateTick()
{
    for (CItemBase& block : diagram_.m_blockList) {
        // Each gate tick adds 0.5 to the elapsed time of the mode 7 counters, so three ticks make
        // 1.5.
        if (auto* c = BlockAs<CCounter>(&block); c && c->m_nMode == 7) run_.Of(*c).m_fCurFixedTime += 0.5f;
    }
    return true;
}

// Brings a count that has passed the preset back to it: with a preset of 10, a count of 12 becomes
// 10 and 9 stays. It applies to modes 0 and 2 only, works only while simulating, and ends at the
// first block with the label.
void DiagramSimulation::ClampCounterCount(std::string_view label)
{
    if (!m_bSimulating) return;
    for (CItemBase& block : diagram_.m_blockList) {
        if (block.m_strLabel != label) continue;
        BlockRunState& run = run_.Of(block);
        if (auto* c = BlockAs<CCounter>(&block); c && (c->m_nMode == 0 || c->m_nMode == 2) && run.m_nCount >= c->m_nPreset)
            run.m_nCount = c->m_nPreset;
        return;
    }
}

} // namespace dorvik

/*
 * Makes, moves and removes links between pins. One link is stored in three places: a wire in the
 * wire list, the fan-out count of the output, and the connected flag, driver label and driver pin
 * of the input. An operation that changes one of them must bring the others along. ChangeBlockMode
 * builds on these operations to reshape a block's pins, unlinking a pin before it is removed and
 * renumbering those that stay.
 */
#include "diagram/editor/Linking.h"

#include "diagram/editor/ConnectionRules.h"
#include "diagram/editor/EditorSupport.h"
#include "diagram/editor/LinkChecks.h"
#include "diagram/editor/SplitBlocks.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/ItemType.h"
#include "diagram/model/PinLayout.h"

namespace dorvik::editor {

namespace {

// Writes all three records of a link without asking any rule. The caller must pass the output
// first and check beforehand that the pair may be linked.
void Link(Diagram& d, CPin& output, CPin& input)
{
    CWire wire;
    wire.m_strFrom = output.m_strLabel;
    wire.m_strTo = input.m_strLabel;
    wire.m_nStartPin = output.m_nId;
    wire.m_nEndPin = input.m_nId;
    ++output.FanOut;
    input.m_bConnected = 1;
    input.DriverLabel = output.m_strLabel;
    input.m_nDriverPin = output.m_nId;
    d.m_wireList.Append(std::move(wire));
}

// Clears only the input's side; the caller must remove the wire and lower the fan-out. The driver
// pin id stays behind, so readers must test the driver label before using it.
void Unlink(CPin* pin)
{
    if (!pin) return;
    pin->m_bConnected = 0;
    pin->DriverLabel.clear();
}

// Expects 0..15: 9 gives '9' and 10 gives 'A'.
char HexDigit(int n)
{
    return static_cast<char>(n < 10 ? '0' + n : 'A' + n - 10);
}

// The code is two characters long whatever the number: 'T' with 10 gives "TA", and with 16 or -1
// it gives "T ".
std::string Numbered(char kind, int n)
{
    std::string code(1, kind);
    code += (n >= 0 && n <= 15) ? HexDigit(n) : ' ';
    return code;
}

// The first wire that starts or ends at a pin id; -1 none.
int WireOfPin(const CWireList& wires, int id)
{
    for (std::size_t i = 0; i < wires.Count(); ++i) {
        const CWire* w = wires.At(static_cast<std::ptrdiff_t>(i));
        if (w->m_nEndPin == id || w->m_nStartPin == id) return static_cast<int>(i);
    }
    return -1;
}

// Unlinks every wire of one pin (an output may feed several).
void UnlinkAll(Diagram& d, const CItemBase& block, int n, int direction)
{
    const int index = FindBlockPin(d.m_linkList, block.m_strLabel, std::to_string(n), direction);
    if (index < 0) return;
    const int id = d.m_linkList.At(index)->m_nId;
    // Each pass should take one wire away, but UnlinkInput also runs a sync that can add wires.
    // The bound ends the loop after at most one pass more than there were wires.
    std::size_t guard = d.m_wireList.Count() + 1;
    while (WireOfPin(d.m_wireList, id) >= 0 && guard-- > 0) UnlinkInput(d, block, n, direction);
}

} // namespace

// The arguments may be copies, so both pins are looked up again by id and the list's own pins are
// changed. With direct set, no rule is asked and the first pin must already be the output.
bool ConnectPins(Diagram& d, const CPin& first, const CPin& second, bool direct)
{
    const int i1 = FirstPinIndexById(d.m_linkList, first.m_nId);
    const int i2 = FirstPinIndexById(d.m_linkList, second.m_nId);
    if (i1 < 0 || i2 < 0) return false;
    CPin* p1 = d.m_linkList.At(i1);
    CPin* p2 = d.m_linkList.At(i2);
    if (!direct) {
        if (!CanConnect(d, *p1, *p2, 0, 0)) return false;
        // The user may press the input first; Link needs the output first.
        if (!p1->IsOutput()) std::swap(p1, p2);
    }
    Link(d, *p1, *p2);
    return true;
}

// Takes indices into the pin list, not pin ids, and links without asking the rules.
bool AddLink(Diagram& d, int output, int input)
{
    CPin* o = d.m_linkList.At(output);
    CPin* i = d.m_linkList.At(input);
    if (!o || !i) return false;
    Link(d, *o, *i);
    return true;
}

// Moves one end of a wire and keeps the other. The stored route is cleared on success, because it
// belonged to the old end points. A refusal by the rules returns before anything is changed.
bool ReconnectWireEnd(Diagram& d, int wire, int end, int pin, bool direct)
{
    CWire* w = d.m_wireList.At(wire);
    CPin* p = d.m_linkList.At(pin);
    if (!w || !p) return false;
    if (direct) {
        // A direct move handles only the end pin. The start pin stays the same, so its fan-out
        // does not change.
        if (end != 1) return false;
        Unlink(FirstPinById(d.m_linkList, w->m_nEndPin));
        w->m_nEndPin = p->m_nId;
        w->m_strTo = p->m_strLabel;
        w->m_route.clear();
        p->DriverLabel = w->m_strFrom;
        p->m_nDriverPin = w->m_nStartPin;
        return true;
    }
    CPin* s = FirstPinById(d.m_linkList, w->m_nStartPin);
    CPin* t = FirstPinById(d.m_linkList, w->m_nEndPin);
    if (!s || !t) return false;
    if (end == 0) {
        if (!CanConnect(d, *p, *t, 1, 0)) return false;
        w->m_strFrom = p->m_strLabel;
        w->m_nStartPin = p->m_nId;
        w->m_route.clear();
        // The link moves from one output to another: with counts 2 and 0 before, both are 1
        // afterwards. The input stays connected and only its driver changes.
        --s->FanOut;
        ++p->FanOut;
        t->DriverLabel = p->m_strLabel;
        t->m_nDriverPin = p->m_nId;
        return true;
    }
    if (!CanConnect(d, *s, *p, 1, 1)) return false;
    w->m_strTo = p->m_strLabel;
    w->m_nEndPin = p->m_nId;
    w->m_route.clear();
    // Must come before the new pin is marked: if the wire is dropped on the pin it already had, t
    // and p are the same pin, and clearing it afterwards would lose the link.
    Unlink(t);
    p->m_bConnected = 1;
    p->DriverLabel = w->m_strFrom;
    p->m_nDriverPin = w->m_nStartPin;
    return true;
}

// Judges by the driver label and not by the connected flag.
bool IsInputLinked(const Diagram& d, std::string_view label, int n)
{
    const std::string number = std::to_string(n);
    for (const CPin& p : d.m_linkList.Pins())
        if (p.m_strLabel == label && p.PinNumber == number && !p.IsOutput() && !p.DriverLabel.empty()) return true;
    return false;
}

// Follows the input's driver label and pin to the driving block and names it in two characters. A
// missing pin, an unlinked input or a driver of another type gives a single space.
std::string GetValueSourceCode(const Diagram& d, const CItemBase& block, int n)
{
    const int index = FindBlockPin(d.m_linkList, block.m_strLabel, std::to_string(n), PinInput);
    if (index < 0) return " ";
    const CPin& input = *d.m_linkList.At(index);
    if (input.DriverLabel.empty()) return " ";
    const int driverIndex = FirstPinIndexById(d.m_linkList, input.m_nDriverPin);
    const CItemBase* driver = FindBlock(d.m_blockList, input.DriverLabel);
    if (driverIndex < 0 || !driver) return " ";
    const std::string& pin = d.m_linkList.At(driverIndex)->PinNumber;
    if (driver->m_nType == ItemType::AnalogInput) {
        // Uses the last character of the label, so a label ending in 3 gives "A3".
        return std::string("A") + (driver->m_strLabel.empty() ? ' ' : driver->m_strLabel.back());
    } else if (driver->m_nType == ItemType::Timer) {
        const auto& t = *BlockAs<CTimer>(driver);
        // The number of the timer's output pin selects which of its two timer numbers is named.
        if (pin == "1") return Numbered('T', t.m_nTimerNo1);
        if (pin == "2") return Numbered('T', t.m_nTimerNo2);
        return "T ";
    } else if (driver->m_nType == ItemType::Counter) {
        return Numbered('C', BlockAs<CCounter>(driver)->m_nCounterNo);
    }
    return " ";
}

bool IsOutputUsed(const Diagram& d, std::string_view label, int n)
{
    const std::string number = std::to_string(n);
    bool used = false;
    for (const CPin& p : d.m_linkList.Pins()) {
        if (p.m_strLabel == label && p.IsOutput() && p.PinNumber == number && p.FanOut != 0) {
            used = true;
            break;
        }
    }
    // Output 0 counts as used as soon as it feeds something. For other outputs, a block with any
    // input driven by its own label reports false.
    if (!used || n == 0) return used;
    for (const CPin& p : d.m_linkList.Pins())
        if (p.m_strLabel == label && p.DriverLabel == label) return false;
    return true;
}

void UnlinkFirstInput(Diagram& d, std::string_view label)
{
    const int index = FindBlockPin(d.m_linkList, label, "1", PinInput);
    if (index < 0) return;
    CPin* pin = d.m_linkList.At(index);
    // The pin is cleared even when no wire leads to it.
    Unlink(pin);
    const int id = pin->m_nId;
    for (std::size_t i = 0; i < d.m_wireList.Count(); ++i) {
        const CWire* w = d.m_wireList.At(static_cast<std::ptrdiff_t>(i));
        if (w->m_nEndPin != id) continue;
        if (CPin* start = FirstPinById(d.m_linkList, w->m_nStartPin)) --start->FanOut;
        // The label is copied because removing the wire destroys the string it comes from.
        // DeleteSplitPair may change the lists, so the loop is left straight after it.
        const std::string from = w->m_strFrom;
        d.m_wireList.Remove(static_cast<std::ptrdiff_t>(i));
        DeleteSplitPair(d, from);
        return;
    }
}

// Removes the first wire at one pin, which despite the name may be an output. An output feeding
// several inputs loses one wire for each call, so UnlinkAll repeats it.
void UnlinkInput(Diagram& d, const CItemBase& block, int n, int direction)
{
    const std::string label = block.m_strLabel; // the block may be a split block that goes
    const int index = FindBlockPin(d.m_linkList, label, std::to_string(n), direction);
    const int wireIndex = index < 0 ? -1 : WireOfPin(d.m_wireList, d.m_linkList.At(index)->m_nId);
    if (wireIndex >= 0) {
        // A copy, since the wire is still needed after its removal from the list.
        const CWire w = *d.m_wireList.At(wireIndex);
        CPin* pin = d.m_linkList.At(index);
        std::string other;
        int startId = 0;
        // The given pin may be either end of the wire. In both cases the input is cleared, the
        // start pin loses one fan-out, and the block at the opposite end is handed to
        // DeleteSplitPair.
        if (w.m_nEndPin == pin->m_nId) {
            Unlink(pin);
            other = w.m_strFrom;
            startId = w.m_nStartPin;
        } else {
            Unlink(FirstPinById(d.m_linkList, w.m_nEndPin));
            other = w.m_strTo;
            startId = pin->m_nId;
        }
        if (CPin* start = FirstPinById(d.m_linkList, startId)) --start->FanOut;
        d.m_wireList.Remove(wireIndex);
        DeleteSplitPair(d, other);
    }
    // Runs even when no wire was found, so the wires agree with the links on every return.
    SyncWiresWithLinks(d);
}

// Adds or removes one pin and then places all pins of that direction again. The block's mode and
// pin count must already be the new ones, as the positions depend on them. Removing does not
// unlink, so a linked pin must be unlinked first.
void AddPin(Diagram& d, const CItemBase& block, int n, bool add, int direction)
{
    if (add) {
        CPin pin;
        // One above the highest id in use, so no existing wire can refer to the new pin.
        pin.m_nId = d.m_linkList.GetMaxId() + 1;
        pin.PinDirection = direction;
        pin.m_strLabel = block.m_strLabel;
        pin.PinNumber = std::to_string(n);
        d.m_linkList.Append(std::move(pin));
    } else {
        const int index = FindBlockPin(d.m_linkList, block.m_strLabel, std::to_string(n), direction);
        if (index < 0) return;
        d.m_linkList.Remove(index);
    }
    // Lay out the pins of the touched direction.
    const int mode = BlockMode(block);
    for (CPin& p : d.m_linkList) {
        if (p.m_strLabel != block.m_strLabel || p.PinDirection != direction) continue;
        // A pin for which the layout knows no position stays where it is.
        if (const auto at = PinPosition(block.m_nType, mode, block.m_nPins, {p.PinDirection, p.PinNumber},
                                        {block.m_x, block.m_y})) {
            p.m_x = at->x;
            p.m_y = at->y;
        }
    }
}

// Changes only the number text. Wires refer to pins by id, so a link survives the renumbering.
void RenumberPin(Diagram& d, const CItemBase& block, int from, int to)
{
    const int index = FindBlockPin(d.m_linkList, block.m_strLabel, std::to_string(from), PinInput);
    if (index >= 0) d.m_linkList.At(index)->PinNumber = std::to_string(to);
}

// Compares the pin groups of the old and new mode and applies the difference, so links on pins
// that both modes share are kept. Returns true also when the mode is the one the block already
// had.
bool ChangeBlockMode(Diagram& d, CItemBase& block, int mode)
{
    const int type = block.m_nType;
    const auto count = PinCountOf(type, mode);
    // Refused before anything is changed: other block types, and modes without a known pin count.
    if (!count || (type != ItemType::Timer && type != ItemType::Counter && type != ItemType::Comparator)) return false;
    // Read before the mode is overwritten below, as the old group is needed to choose the steps.
    const int old = BlockMode(block);
    // The new mode and pin count first, so that every pin step lays out for the new mode.
    if (type == ItemType::Timer) BlockAs<CTimer>(&block)->m_nMode = mode;
    if (type == ItemType::Counter) BlockAs<CCounter>(&block)->m_nMode = mode;
    if (type == ItemType::Comparator) BlockAs<CComparator>(&block)->m_nMode = mode;
    block.m_nPins = *count;
    // Modes with the same pins share a group number. For a timer, 0 and 4 give group 0, 6 gives
    // group 2 and the rest group 1.
    const auto group = [type](int m) {
        if (type == ItemType::Timer) return (m == 0 || m == 4) ? 0 : (m == 6 ? 2 : 1);
        if (type == ItemType::Counter) return m == 7 ? 1 : 0;
        return m <= 2 ? 0 : 1;
    };
    const int g0 = group(old);
    const int g1 = group(mode);
    if (type == ItemType::Timer && g0 != g1) {
        if (g0 == 0 && g1 == 1) {
            // Input 2 becomes 3 first and a new 2 is added after it. In the other order two inputs
            // would be numbered 2, and the lookup would find only the first.
            RenumberPin(d, block, 2, 3);
            AddPin(d, block, 2, true, PinInput);
        } else if (g0 == 0 && g1 == 2) {
            // From mode 0 to 6, four pins become six: input 3 and output 2 are added and the
            // existing links stay.
            AddPin(d, block, 3, true, PinInput);
            AddPin(d, block, 2, true, PinOutput);
        } else if (g0 == 1 && g1 == 0) {
            UnlinkInput(d, block, 2, PinInput);
            AddPin(d, block, 2, false, PinInput);
            RenumberPin(d, block, 3, 2);
        } else if (g0 == 1 && g1 == 2) {
            // Input 2 exists in both groups, so it is unlinked but not removed.
            UnlinkInput(d, block, 2, PinInput);
            AddPin(d, block, 2, true, PinOutput);
        } else if (g0 == 2) {
            if (g1 == 0) {
                UnlinkInput(d, block, 3, PinInput);
                AddPin(d, block, 3, false, PinInput);
            } else {
                UnlinkInput(d, block, 2, PinInput);
            }
            // An output may feed several inputs, so all its wires must go before the pin does.
            UnlinkAll(d, block, 2, PinOutput);
            AddPin(d, block, 2, false, PinOutput);
        }
    }
    if (type == ItemType::Counter) {
        const bool hs0 = old == 6 || old == 7;
        const bool hs1 = mode == 6 || mode == 7;
        // Crossing between modes 6 or 7 and the others frees input 1; a change from 6 to 7 keeps
        // its link.
        if (hs0 != hs1) UnlinkFirstInput(d, block.m_strLabel);
        if (g0 == 0 && g1 == 1) {
            // Input 3 is unlinked in both directions but stays, while input 5 exists only in mode
            // 7.
            UnlinkInput(d, block, 3, PinInput);
            AddPin(d, block, 5, true, PinInput);
        } else if (g0 == 1 && g1 == 0) {
            UnlinkInput(d, block, 3, PinInput);
            UnlinkInput(d, block, 5, PinInput);
            AddPin(d, block, 5, false, PinInput);
        }
    }
    if (type == ItemType::Comparator && g0 != g1) {
        if (g0 == 1) {
            // Modes up to 2 have one input more. Going there, 3 moves to 4 to make room for a new
            // 3; going back, the old 3 is unlinked and removed before 4 becomes 3, so no number is
            // held twice.
            RenumberPin(d, block, 3, 4);
            AddPin(d, block, 3, true, PinInput);
        } else {
            UnlinkInput(d, block, 3, PinInput);
            AddPin(d, block, 3, false, PinInput);
            RenumberPin(d, block, 4, 3);
        }
    }
    // Lays out the whole block once more, since the steps above touched one direction at a time
    // and a change within a group touched none.
    LayoutBlockPins(block, mode, d.m_linkList);
    return true;
}

} // namespace dorvik::editor

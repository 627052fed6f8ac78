/*
 * Decides whether two pins may be linked. CanConnect makes the plain refusals first (same
 * direction, occupied input, split block), then applies the rules of high-speed and analog inputs,
 * then the loop walk, and last the match of bit and value pins at timers, counters and
 * comparators. Pin numbers are compared as text, and a block's mode shifts which of its inputs
 * carry a value, so type and mode travel together through the helpers. LoopWalk works against the
 * signal flow, over the links already stored in the pins.
 */
#include "diagram/editor/ConnectionRules.h"

#include "diagram/editor/EditorSupport.h"
#include "diagram/model/ItemType.h"

#include <string>
#include <vector>

namespace dorvik::editor {

namespace {

// The three types that have value inputs in InValueSet; the kind check has a rule only where one
// of them takes part.
bool IsParamBlock(int type)
{
    return type == ItemType::Timer || type == ItemType::Counter || type == ItemType::Comparator;
}

// The value inputs of a block by type and mode.
bool InValueSet(std::string_view n, int type, int mode)
{
    if (type == ItemType::Timer) {
        if (mode == 0 || mode == 4) return n == "2";
        if (mode == 6) return n == "2" || n == "3";
        return n == "3";
    } else if (type == ItemType::Counter) {
        if (mode == 7) return n == "3" || n == "4" || n == "5";
        return n == "4";
    } else if (type == ItemType::Comparator) {
        if (mode <= 2) return n == "2" || n == "3" || n == "4";
        return n == "2" || n == "3";
    }
    // Other types have no value inputs, so a caller may ask without testing the type first.
    return false;
}

// What an analog input may feed: the pin `fed` of a block of `type` in `mode`.
bool AnalogMayFeed(const CPin& fed, int type, int mode)
{
    // These sets are not those of InValueSet: a comparator takes an analog signal at pin "4" in
    // every mode, while InValueSet leaves "4" out from mode 3 on.
    const std::string& n = fed.PinNumber;
    if (type == ItemType::Comparator) {
        return n != "1";
    } else if (type == ItemType::Counter) {
        return mode == 7 ? (n != "1" && n != "2") : n == "4";
    } else if (type == ItemType::Timer) {
        if (mode == 0 || mode == 4) return n == "2";
        if (mode == 6) return n != "1";
        return n == "3";
    }
    return true;
}

// The inputs of a block that the loop walk follows: those numbered 1..n.
int FollowedInputs(int type, int mode)
{
    // A path through an input above this count is not seen as a loop. In timer mode 0 only pin "1"
    // is followed, and the value pin "2" is left out.
    if (type == ItemType::Timer) return (mode == 0 || mode == 4 || mode == 6) ? 1 : 2;
    if (type == ItemType::Counter) return mode == 7 ? 2 : 3;
    const auto info = FindItemType(type);
    return info ? info->loopInputs : 0;
}

// Searches upstream from the output of a proposed link for the block that would receive it. One
// object answers one question, because visited_ only grows; target_ is a view, so the label behind
// it must outlive the walk.
class LoopWalk {
public:
    LoopWalk(const Diagram& d, std::string_view target) : d_(d), target_(target) {}

    bool Walk(const CPin& first, const CPin& second)
    {
        // Only output "0" can carry a loop here; any other output ends this branch.
        if ((first.IsOutput() && first.PinNumber != "0") || (second.IsOutput() && second.PinNumber != "0"))
            return false;
        const CItemBase* b1 = FindBlock(d_.m_blockList, first.m_strLabel);
        const CItemBase* b2 = FindBlock(d_.m_blockList, second.m_strLabel);
        if (!b1 || !b2 || !InFamily(b1->m_nType, family::FunctionBlock) || !InFamily(b2->m_nType, family::FunctionBlock)) return false;
        const CItemBase* s = first.IsOutput() ? b1 : b2;
        // A block reached again by a second path has had its inputs taken up already, so answering
        // false here loses no result.
        for (const std::string& seen : visited_)
            if (seen == s->m_strLabel) return false;
        visited_.push_back(s->m_strLabel);
        const int n = FollowedInputs(s->m_nType, BlockMode(*s));
        for (const CPin& p : d_.m_linkList.Pins()) {
            if (p.m_strLabel != s->m_strLabel || p.IsOutput() || !p.m_bConnected) continue;
            const auto number = PinNumberValue(p.PinNumber);
            if (!number || *number > n) continue;
            // Say B01 drives B02, B02 drives B03, and B03 is now to feed B01. The walk starts at
            // B03, finds driver B02, goes on from there and finds driver B01, which is the target.
            if (p.DriverLabel == target_) return true;
            std::string upstream = p.DriverLabel;
            // A wire leaving a split pair names the split block as its driver. That block's
            // comment holds the label of the block feeding the pair, and the walk continues there.
            if (IsSplitLabel(p.DriverLabel)) {
                const CItemBase* split = FindBlock(d_.m_blockList, p.DriverLabel);
                upstream = split ? split->m_strComment : std::string();
                if (upstream == target_) return true;
            }
            for (const CPin& q : d_.m_linkList.Pins()) {
                if (q.m_strLabel != upstream || !q.IsOutput()) continue;
                if (!IsSplitLabel(p.DriverLabel) && q.PinNumber != "0") continue;
                // q belongs to the upstream block and is an output, so the next call takes that
                // block as its s.
                if (Walk(q, p)) return true;
            }
        }
        return false;
    }

private:
    const Diagram& d_;
    std::string_view target_;
    std::vector<std::string> visited_;
};

} // namespace

bool IsValuePin(const CPin& pin, int type, int mode)
{
    if (type == ItemType::AnalogInput) return pin.FanOut == 0;
    if (pin.IsOutput()) return pin.PinNumber == "1" || pin.PinNumber == "2";
    if (pin.m_bConnected) return false;
    return IsParamBlock(type) && InValueSet(pin.PinNumber, type, mode);
}

bool IsValuePinEx(const CPin& pin, int type, int mode)
{
    if (type == ItemType::AnalogInput) return pin.FanOut == 0;
    if (pin.IsOutput()) return pin.PinNumber == "1" || pin.PinNumber == "2";
    const std::string& n = pin.PinNumber;
    if (type == ItemType::Comparator) return (mode == 3 || mode == 4) ? (n == "3" || n == "4") : n == "4";
    return (type == ItemType::Timer || type == ItemType::Counter) && InValueSet(n, type, mode);
}

bool CheckPinKinds(const CPin& first, const CPin& second, int type1, int type2, int mode1, int mode2,
                   int reconnect, int endMoved)
{
    const bool startMoved = reconnect == 1 && endMoved == 0;
    // x is the pin whose block sets the rule and y the pin measured against it. When the start of
    // a wire moves, the second pin, which stays in place, leads instead of the first.
    const bool xIsFirst = !startMoved && IsParamBlock(type1);
    const CPin& x = xIsFirst ? first : second;
    const CPin& y = xIsFirst ? second : first;
    const int tx = xIsFirst ? type1 : type2;
    const int mx = xIsFirst ? mode1 : mode2;
    const int ty = xIsFirst ? type2 : type1;
    const int my = xIsFirst ? mode2 : mode1;

    const bool inSet = InValueSet(x.PinNumber, tx, mx);
    const bool xValue = inSet || (x.IsOutput() && x.PinNumber == "1") ||
                        (tx == ItemType::Timer && mx == 6 && x.IsOutput() && x.PinNumber == "2");
    if (!IsParamBlock(tx)) return true;
    const bool yKeeps = ty == ItemType::AnalogInput || IsParamBlock(ty);
    if (!xValue) return yKeeps ? !IsValuePinEx(y, ty, my) : true;
    // An occupied value input is refused, except when the wire's start moves: then x is the end
    // that stays, and it is connected by the very wire being moved.
    if (inSet && x.m_bConnected && !startMoved) return false;
    // Comparator output "1" to the free pin "2" of a timer in mode 0 passes here. From the
    // comparator's output "0", x is a bit pin and y a value pin, so the test of bit pins above has
    // refused it.
    return yKeeps && IsValuePin(y, ty, my);
}

bool CreatesLoop(const Diagram& d, const CPin& first, const CPin& second, std::string_view target)
{
    return LoopWalk(d, target).Walk(first, second);
}

bool CanConnect(const Diagram& d, const CPin& first, const CPin& second, int reconnect, int endMoved)
{
    if (first.PinDirection == second.PinDirection) return false;
    // The loop walk compares only stored drivers with the target, so it would not notice a new
    // link from a block straight back to itself.
    if (first.m_strLabel == second.m_strLabel && (first.PinNumber == "0" || second.PinNumber == "0"))
        return false;
    // Outputs may feed several inputs, but an input has one driver. When only the start moves, the
    // second pin is rightly connected and is not tested.
    if (reconnect == 0) {
        if ((!first.IsOutput() && first.m_bConnected) || (!second.IsOutput() && second.m_bConnected)) return false;
    } else if (endMoved == 1 && second.m_bConnected) {
        return false;
    }
    const CItemBase* b1 = FindBlock(d.m_blockList, first.m_strLabel);
    const CItemBase* b2 = FindBlock(d.m_blockList, second.m_strLabel);
    if (!b1 || !b2) return false;
    const int t1 = b1->m_nType;
    const int t2 = b2->m_nType;
    const int m1 = BlockMode(*b1);
    const int m2 = BlockMode(*b2);
    if (t1 == SplitBlockType || t2 == SplitBlockType) return false;

    const auto highSpeedCounter = [](int type, int mode) { return type == ItemType::Counter && (mode == 6 || mode == 7); };
    bool toLoopCheck = false;
    if (t1 == ItemType::HsInput) {
        if (!highSpeedCounter(t2, m2) || second.PinNumber != "1") return false;
        if (reconnect == 0 && first.FanOut != 0) return false;
        toLoopCheck = true;
    } else {
        // The first pin is not on a high-speed input from here on, so the counting input of such a
        // counter refuses it.
        if (highSpeedCounter(t2, m2) && second.PinNumber == "1" && !second.IsOutput()) return false;
        if (t1 == ItemType::Counter) {
            // The same pairing clicked in the other order, with the counter's pin first.
            if (highSpeedCounter(t1, m1) && first.PinNumber == "1" && !first.IsOutput()) {
                if (t2 != ItemType::HsInput || second.FanOut > 0) return false;
                toLoopCheck = true;
            } else if (t2 == ItemType::HsInput) {
                return false;
            }
        } else {
            if (t2 == ItemType::HsInput) return false;
            if (t1 == ItemType::AnalogInput) {
                if (!AnalogMayFeed(second, t2, m2)) return false;
                toLoopCheck = true;
            }
        }
        // Here the analog input was clicked second, so the first pin is the one it would feed.
        if (!toLoopCheck && t2 == ItemType::AnalogInput && !AnalogMayFeed(first, t1, m1)) return false;
    }

    const std::string& target = first.IsOutput() ? second.m_strLabel : first.m_strLabel;
    if (CreatesLoop(d, first, second, target)) return false;
    // Analog pairs stay out of the kind check because AnalogMayFeed has judged them by its own
    // sets.
    if ((IsParamBlock(t1) || IsParamBlock(t2)) && t1 != ItemType::AnalogInput && t2 != ItemType::AnalogInput)
        return CheckPinKinds(first, second, t1, t2, m1, m2, reconnect, endMoved);
    return true;
}

} // namespace dorvik::editor

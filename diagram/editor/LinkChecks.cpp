/*
 * Checks and repairs links across the whole diagram. An input pin's driver label and driver pin
 * are taken as the truth about a link, and SyncWiresWithLinks makes the wire list follow them.
 * UnlinkInput runs that pass after each removal, and the editor runs it on return from the panel.
 * CheckAllLinked only reads, while SetLinkBlockAddresses fills in data-link addresses.
 */
#include "diagram/editor/LinkChecks.h"

#include "diagram/editor/EditorSupport.h"
#include "diagram/editor/Linking.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/ItemType.h"

namespace dorvik::editor {

namespace {

bool InputConnected(const Diagram& d, const std::string& label, std::string_view number)
{
    const int index = FindBlockPin(d.m_linkList, label, number, PinInput);
    return index >= 0 && d.m_linkList.At(index)->m_bConnected;
}

bool BlockLinked(const Diagram& d, const CItemBase& b)
{
    const int mode = BlockMode(b);
    // Counters in modes 6 and 7 need input 1 whatever their output feeds.
    if (b.m_nType == static_cast<int>(ItemType::Counter) && (mode == 6 || mode == 7) &&
        !InputConnected(d, b.m_strLabel, "1"))
        return false;
    if (b.m_nType == static_cast<int>(ItemType::Comparator)) {
        if (!InputConnected(d, b.m_strLabel, "2")) return false;
        // Input 3 is required except in modes 3 and 4.
        if (mode != 3 && mode != 4 && !InputConnected(d, b.m_strLabel, "3")) return false;
    }
    // For types past the checks above, a used output 0 is enough. Sinks may pass with any
    // connected pin instead, and split blocks always pass.
    if (IsOutputUsed(d, b.m_strLabel, 0)) return true;
    if (b.m_nType == ItemType::Output || b.m_nType == ItemType::YOut || b.m_nType == ItemType::Marker ||
        b.m_nType == ItemType::NMarker || b.m_nType == ItemType::Hmi || b.m_nType == ItemType::Pwm ||
        b.m_nType == ItemType::Shift || b.m_nType == ItemType::Link) {
        for (const CPin& p : d.m_linkList.Pins())
            if (p.m_strLabel == b.m_strLabel && p.m_bConnected) return true;
        return false;
    } else if (b.m_nType == ItemType::Split) {
        return true;
    }
    return false;
}

} // namespace

bool CheckAllLinked(const Diagram& d)
{
    for (const CItemBase& b : d.m_blockList)
        if (!BlockLinked(d, b)) return false;
    return true;
}

// Works in two passes: first drop wires that no longer match their end pin, then make wires for
// driven inputs without one. If an input's driver changes from B1 to B2, the old wire goes and
// B1's output loses one fan-out, then a new wire from B2 is made.
bool SyncWiresWithLinks(Diagram& d)
{
    bool changed = false;
    for (std::size_t i = 0; i < d.m_wireList.Count();) {
        const CWire& w = *d.m_wireList.At(static_cast<std::ptrdiff_t>(i));
        const int s = LastPinIndexById(d.m_linkList, w.m_nStartPin);
        const int e = LastPinIndexById(d.m_linkList, w.m_nEndPin);
        // The index advances only when a wire is kept, since a removal moves the next wire into
        // the same place.
        if (s >= 0 && e >= 0 && d.m_linkList.At(e)->DriverLabel == w.m_strFrom) {
            ++i;
            continue;
        }
        // The fan-out is lowered before the removal, because w refers to the wire being removed.
        for (CPin& p : d.m_linkList) {
            if (p.m_nId == w.m_nStartPin) --p.FanOut;
        }
        d.m_wireList.Remove(static_cast<std::ptrdiff_t>(i));
        changed = true;
    }
    for (std::size_t k = 0; k < d.m_linkList.Count(); ++k) {
        const CPin input = *d.m_linkList.At(static_cast<std::ptrdiff_t>(k));
        if (input.IsOutput() || input.DriverLabel.empty()) continue;
        bool wired = false;
        for (const CWire& w : d.m_wireList) {
            wired = w.m_strFrom == input.DriverLabel && w.m_nEndPin == input.m_nId;
            if (wired) break;
        }
        if (wired) continue;
        for (const CPin& out : d.m_linkList.Pins()) {
            // The driver's label and pin id must both match an output; otherwise the input gets no
            // wire.
            if (out.m_strLabel == input.DriverLabel && out.IsOutput() && out.m_nId == input.m_nDriverPin) {
                // The call stands before || so that it runs even when changed is already true. The
                // link already exists, so the rules are not asked again.
                changed = ConnectPins(d, CPin(out), input, true) || changed;
                break;
            }
        }
    }
    return changed;
}

void SetLinkBlockAddresses(Diagram& d, int station)
{
    // The remainder is brought into 0..7 for negative stations too: 10 gives 2 and a first word of
    // 17, and -3 gives 5 and 41.
    const int group = ((station % 8) + 8) % 8;
    for (CItemBase& b : d.m_blockList) {
        if (b.m_nType != static_cast<int>(ItemType::Link)) continue;
        auto& link = *BlockAs<CLink>(&b);
        // Only blocks in mode 0 follow the station; the others keep their addresses.
        if (link.m_nMode != 0) continue;
        link.m_nStationSlot = group;
        link.m_nFirstWord = group * 8 + 1;
    }
}

} // namespace dorvik::editor

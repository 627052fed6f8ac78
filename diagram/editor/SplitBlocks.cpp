/*
 * Cuts a wire into a pair of numbered connector blocks and turns such a pair back into one wire.
 * No pointer ties the two blocks together: the partner is found from the label's number, and the
 * wires and pins from labels and ids. A click on a pair or on one of its wires finds the outer
 * source and target pins, deletes the pair through the selection and links those pins directly; a
 * click on another wire splits it. DeleteSelection calls back into this code to widen the
 * selection, so that a pair goes as a whole.
 */
#include "diagram/editor/SplitBlocks.h"

#include "diagram/editor/EditorSupport.h"
#include "diagram/editor/Linking.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/ItemType.h"

#include <cstdio>

namespace dorvik::editor {

namespace {

// Pads to two digits but does not cut longer numbers: 7 gives "07", 10 gives "10" and 100 gives
// "100".
std::string TwoDigits(int n)
{
    std::string s = std::to_string(n);
    return s.size() == 1 ? "0" + s : s;
}

// The first wire whose from (or to) label is `label`; -1 none.
int WireFrom(const CWireList& wires, std::string_view label)
{
    for (std::size_t i = 0; i < wires.Count(); ++i)
        if (wires.At(static_cast<std::ptrdiff_t>(i))->m_strFrom == label) return static_cast<int>(i);
    return -1;
}
int WireTo(const CWireList& wires, std::string_view label)
{
    for (std::size_t i = 0; i < wires.Count(); ++i)
        if (wires.At(static_cast<std::ptrdiff_t>(i))->m_strTo == label) return static_cast<int>(i);
    return -1;
}

int LastBlockIndex(const CItemList& blocks, std::string_view label)
{
    // Testing before decrementing lets the unsigned index run from the last block down to 0 and
    // end at once on an empty list.
    for (std::size_t i = blocks.Count(); i-- > 0;)
        if (blocks.At(static_cast<std::ptrdiff_t>(i))->m_strLabel == label) return static_cast<int>(i);
    return -1;
}

// Runs from the back, so that a removal shifts only pins already looked at.
void RemovePinsOf(CPinList& pins, std::string_view label)
{
    for (std::size_t i = pins.Count(); i-- > 0;)
        if (pins.At(static_cast<std::ptrdiff_t>(i))->m_strLabel == label) pins.Remove(static_cast<std::ptrdiff_t>(i));
}

void SelectByLabel(Diagram& d, Selection& sel, std::string_view label)
{
    // A label that no block has is passed over, so callers may ask for a partner that is gone.
    const int index = d.m_blockList.FindLabel(label);
    if (index >= 0 && !d.m_blockList.At(index)->m_bSelected) SelectBlock(d, sel, index);
}

// Source pin A and target pin B of a pair, by id; nothing when a piece is missing.
struct PairEnds {
    // Both are pin ids, not indices, so they stay usable when pins are removed from the list.
    int a = 0;
    int b = 0;
};

// `w1` is the wire from the second block to the target and `w2` the wire from the source to the
// first block. Either may be the -1 of a failed search, which ends as an incomplete pair.
std::optional<PairEnds> EndsFromWires(const Diagram& d, int w1, int w2)
{
    const CWire* toTarget = d.m_wireList.At(w1);
    const CWire* fromSource = d.m_wireList.At(w2);
    if (!toTarget || !fromSource) return std::nullopt;
    if (FirstPinIndexById(d.m_linkList, toTarget->m_nEndPin) < 0) return std::nullopt;
    if (FirstPinIndexById(d.m_linkList, fromSource->m_nStartPin) < 0) return std::nullopt;
    return PairEnds{fromSource->m_nStartPin, toTarget->m_nEndPin};
}

// Expects one block of the pair to be selected; DeleteSelection adds the partner and removes the
// wires of both. The pin indices are looked up only afterwards, because the deletion removes the
// pair's pins and so shifts the list.
void Rejoin(Diagram& d, Selection& sel, PairEnds ends)
{
    DeleteSelection(d, sel);
    AddLink(d, LastPinIndexById(d.m_linkList, ends.a), LastPinIndexById(d.m_linkList, ends.b));
}

} // namespace

std::string NextFreeLabel(const Diagram& d, std::string_view prefix)
{
    for (int n = 1;; ++n) {
        std::string candidate = std::string(prefix) + TwoDigits(n);
        if (d.m_blockList.FindLabel(candidate) < 0) return candidate;
    }
}

std::string NextFreeSplitLabel(const Diagram& d)
{
    // Each block rules out at most one candidate, so the search ends.
    for (long long start = 100;; start *= 10) {
        // The bound keeps the second label below twice the start: from 100 the last pair is 197
        // and 198, as 199 would need 200, which no longer begins with "1". If only 102 is taken,
        // 101 is passed over too and the answer is 103.
        for (long long n = start + 1; n + 1 < 2 * start; n += 2) {
            const std::string first = std::to_string(n);
            if (d.m_blockList.FindLabel(first) < 0 && d.m_blockList.FindLabel(std::to_string(n + 1)) < 0) return first;
        }
    }
}

bool SplitWire(Diagram& d, int wire)
{
    const CWire* w = d.m_wireList.At(wire);
    if (!w) return false;
    const CPin* sp = FirstPinById(d.m_linkList, w->m_nStartPin);
    const CPin* tp = FirstPinById(d.m_linkList, w->m_nEndPin);
    if (!sp || !tp) return false;
    const CPin s = *sp; // the list grows below
    const CPin t = *tp;

    // Counts the pairs this source already feeds. The first block's offset from the source pin is
    // 48 up for none, level for one and 48 down for two, before the canvas limits apply.
    int k = 0;
    for (const CWire& other : d.m_wireList) {
        if (other.m_strFrom == s.m_strLabel && IsSplitLabel(other.m_strTo)) ++k;
    }

    // Each block beside its pin, held with its whole body on the canvas (a pin near an
    // edge would put it past the edge, where it is neither drawn nor reached), and the
    // output pin on the body's right edge with it, on the canvas's last unit at most.
    const LogicalRect canvas = d.Canvas();
    const LogicalRect corners{canvas.left, canvas.top, canvas.right - SplitBlockWidth, canvas.bottom - SplitBlockHeight + 1};
    auto first = std::make_unique<CSplitBlock>();
    const LogicalPoint firstAt = HeldIn({s.m_x + 12, s.m_y - 48 + 48 * k}, corners);
    first->m_x = firstAt.x;
    first->m_y = firstAt.y;
    first->SetComment(t.m_strLabel + "/" + t.PinNumber);
    first->SetLabel(NextFreeSplitLabel(d));
    CPin in;
    in.PinDirection = PinInput;
    in.m_bConnected = 1;
    // The id is one above the highest in the list, so this pin has to be appended before the
    // second block's pin takes its own id, or both would get the same one.
    in.m_nId = d.m_linkList.GetMaxId() + 1;
    in.m_strLabel = first->m_strLabel;
    in.PinNumber.assign(1, '1');
    in.m_x = first->m_x;
    in.m_y = first->m_y + 12;
    d.m_linkList.Append(in);
    // Kept aside because the block is moved into the list on the next line, while the second label
    // is still to be derived from it.
    const std::string firstLabel = first->m_strLabel;
    d.m_blockList.Append(std::move(first));
    // The existing wire is kept and its end moved to the pin just appended, the last one in the
    // list. Only the second half needs a new wire, made by ConnectPins below.
    ReconnectWireEnd(d, wire, 1, static_cast<int>(d.m_linkList.Count()) - 1, true);

    auto second = std::make_unique<CSplitBlock>();
    second->m_bSecond = 1;
    // The output pin is placed at +48 and +12 from this corner, so it falls exactly on the target
    // pin unless the canvas limits move the block: for a target at (600, 130) the block is at
    // (552, 118) and its pin at (600, 130).
    const LogicalPoint secondAt = HeldIn({t.m_x - 48, t.m_y - 12}, corners);
    second->m_x = secondAt.x;
    second->m_y = secondAt.y;
    second->SetComment(s.m_strLabel);
    second->SetLabel(std::to_string(PinNumberValue(firstLabel).value_or(0) + 1));
    CPin out;
    out.PinDirection = PinOutput;
    out.m_nId = d.m_linkList.GetMaxId() + 1;
    out.m_strLabel = second->m_strLabel;
    out.m_x = second->m_x + 48;
    out.m_y = second->m_y + 12;
    d.m_linkList.Append(out);
    d.m_blockList.Append(std::move(second));
    ConnectPins(d, out, t, true);
    return true;
}

// Both loops go by index because SelectByLabel may append to the block list, which would
// invalidate iterators. The second loop also reaches blocks added on the way: with B01 wired to
// 101, selecting B01 adds 101, and the visit to 101 adds 102.
int SelectSplitBlocksOfWires(Diagram& d, Selection& sel)
{
    for (std::size_t k = 0; k < sel.m_selWires.size(); ++k) {
        const CWire* w = d.m_wireList.At(sel.m_selWires[k]);
        if (!w) continue;
        // A wire out of a second block takes its pair; so does a wire into a first block,
        // which would otherwise leave the pair behind without its source.
        if (IsSplitLabel(w->m_strFrom)) SelectByLabel(d, sel, w->m_strFrom);
        if (IsSplitLabel(w->m_strTo)) SelectByLabel(d, sel, w->m_strTo);
    }
    for (std::size_t k = 0; k < sel.m_selBlocks.size(); ++k) {
        const CItemBase* b = d.m_blockList.At(sel.m_selBlocks[k]);
        if (!b) continue;
        const std::string label = b->m_strLabel;
        if (b->m_nType == SplitBlockType) {
            if (const auto partner = PartnerLabel(label)) SelectByLabel(d, sel, *partner);
            // A split block brings in its partner only. Following its wires as well would spread
            // the selection to other pairs.
            continue;
        }
        for (const CWire& w : d.m_wireList) {
            if (w.m_strFrom == label && IsSplitLabel(w.m_strTo)) SelectByLabel(d, sel, w.m_strTo);
            if (w.m_strTo == label && IsSplitLabel(w.m_strFrom)) SelectByLabel(d, sel, w.m_strFrom);
        }
    }
    return static_cast<int>(sel.m_selBlocks.size());
}

// Removes a wire at the partner's side only; one at the named block's own side stays.
// RemoveUnusedSplitBlocks therefore names the second block, which drives no pin, and the wire from
// the source to the first block goes.
void DeleteSplitPair(Diagram& d, std::string_view labelView)
{
    if (!IsSplitLabel(labelView)) return;
    // The view may point into the label of the block removed next, so the text is copied first.
    const std::string label(labelView);
    if (const int index = d.m_blockList.FindLabel(label); index >= 0) d.m_blockList.Remove(index);
    RemovePinsOf(d.m_linkList, label);
    const auto partner = PartnerLabel(label);
    if (!partner) return;
    // The partner is searched for only now, because the removal above may have shifted its index.
    if (const int index = d.m_blockList.FindLabel(*partner); index >= 0) d.m_blockList.Remove(index);
    for (std::size_t i = 0; i < d.m_wireList.Count(); ++i) {
        const CWire w = *d.m_wireList.At(static_cast<std::ptrdiff_t>(i));
        if (w.m_strFrom != *partner && w.m_strTo != *partner) continue;
        if (CPin* start = FirstPinById(d.m_linkList, w.m_nStartPin)) --start->FanOut;
        if (CPin* end = FirstPinById(d.m_linkList, w.m_nEndPin)) {
            end->m_bConnected = 0;
            end->DriverLabel.clear();
        }
        d.m_wireList.Remove(static_cast<std::ptrdiff_t>(i));
        break;
    }
    // The partner's pins go also when it had no wire: a later block of that label must
    // not find them.
    RemovePinsOf(d.m_linkList, *partner);
}

bool RemoveUnusedSplitBlocks(Diagram& d)
{
    // Labels are collected first, since deleting pairs inside the loop would change the list being
    // walked.
    std::vector<std::string> unused;
    for (const CItemBase& b : d.m_blockList) {
        if (b.m_nType != SplitBlockType || BlockAs<CSplitBlock>(&b)->m_bSecond != 1) continue;
        bool drives = false;
        // Use is judged by the driver label on the pins, not by the wires, so whatever removes a
        // wire has to clear that label, as Unlink does.
        for (const CPin& p : d.m_linkList.Pins())
            if (p.DriverLabel == b.m_strLabel) drives = true;
        if (!drives) unused.push_back(b.m_strLabel);
    }
    for (const std::string& label : unused) DeleteSplitPair(d, label);
    return !unused.empty();
}

std::string_view SplitClickMessage(SplitClickResult result)
{
    switch (result) {
    case SplitClickResult::PairBroken: return "error in onlbuttondown split!";
    case SplitClickResult::WireBroken: return "error on onlbuttondown split line";
    case SplitClickResult::SourceBroken: return "line 1392:error on onlbuttondown split line";
    case SplitClickResult::TargetBroken: return "line 1425:error on onlbuttondown split line";
    default: return {};
    }
}

SplitClickResult SplitClick(Diagram& d, Selection& sel, int block, int wire)
{
    // Rejoin deletes everything selected, so an older selection left in place would be deleted
    // along with the pair.
    ClearSelection(d, sel);
    if (const CItemBase* b = d.m_blockList.At(block)) {
        if (!IsSplitLabel(b->m_strLabel)) return SplitClickResult::Nothing;
        const std::string label = b->m_strLabel;
        SelectBlock(d, sel, block);
        const int n = PinNumberValue(label).value_or(0);
        const std::string partner = std::to_string(n % 2 == 0 ? n - 1 : n + 1);
        // An even number is a second block, an odd one a first. A click on 102 or on 101 gives the
        // same two searches: the wire from 102 and the wire to 101.
        const int w1 = WireFrom(d.m_wireList, n % 2 == 0 ? label : partner);
        const int w2 = WireTo(d.m_wireList, n % 2 == 0 ? partner : label);
        const auto ends = EndsFromWires(d, w1, w2);
        if (!ends) return SplitClickResult::PairBroken;
        Rejoin(d, sel, *ends);
        return SplitClickResult::Joined;
    }
    const CWire* w = d.m_wireList.At(wire);
    if (!w) return SplitClickResult::Nothing;
    const int s = LastBlockIndex(d.m_blockList, w->m_strFrom);
    const int t = LastBlockIndex(d.m_blockList, w->m_strTo);
    if (s < 0 || t < 0) return SplitClickResult::WireBroken;
    // The source end is tested before the target end, so a wire from 102 into 103 re-joins the
    // pair 101 and 102 and leaves 103 and 104 alone.
    if (d.m_blockList.At(s)->m_nType == SplitBlockType) {
        SelectBlock(d, sel, s);
        const std::string partner = std::to_string(PinNumberValue(d.m_blockList.At(s)->m_strLabel).value_or(0) - 1);
        // The clicked wire is itself the half that leads to the target; only the half entering the
        // first block has to be searched for.
        const auto ends = EndsFromWires(d, wire, WireTo(d.m_wireList, partner));
        if (!ends) return SplitClickResult::SourceBroken;
        Rejoin(d, sel, *ends);
        return SplitClickResult::Joined;
    }
    if (d.m_blockList.At(t)->m_nType == SplitBlockType) {
        SelectBlock(d, sel, t);
        const std::string partner = std::to_string(PinNumberValue(d.m_blockList.At(t)->m_strLabel).value_or(0) + 1);
        // Here the clicked wire is the half coming from the source, and the other half is searched
        // for from the second block.
        const auto ends = EndsFromWires(d, WireFrom(d.m_wireList, partner), wire);
        if (!ends) return SplitClickResult::TargetBroken;
        Rejoin(d, sel, *ends);
        return SplitClickResult::Joined;
    }
    SplitWire(d, wire);
    return SplitClickResult::Split;
}

} // namespace dorvik::editor

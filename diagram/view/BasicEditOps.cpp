/*
 * Edits the document's diagram directly and keeps its separate lists of blocks, pins and wires in
 * step. A link is stored twice, as driver and fan-out data in its two pins and as an entry in the
 * wire list, so adding or deleting one has to change both. Blocks are tied to their pins and wires
 * by label, and wires to pins by pin id. Positions in the lists shift with a removal, which
 * decides the order of the steps when a selection is deleted.
 */
#include "diagram/view/BasicEditOps.h"

#include "diagram/model/DiagramDocument.h"

#include <algorithm>
#include <functional>

namespace dorvik {

namespace {

// Gives the pin's present position, which may change with a removal while the id stays; -1 if no
// pin has the id.
int IndexOfId(const CPinList& pins, int id)
{
    for (std::size_t i = 0; i < pins.Count(); ++i)
        if (pins.At(static_cast<std::ptrdiff_t>(i))->m_nId == id) return static_cast<int>(i);
    return -1;
}

// Undoes the link a wire stands for: the input forgets its driver, the output counts
// one link less.
void Unlink(CPinList& pins, const CWire& wire)
{
    for (std::size_t i = 0; i < pins.Count(); ++i) {
        CPin& p = *pins.At(static_cast<std::ptrdiff_t>(i));
        if (p.m_nId == wire.m_nEndPin && !p.IsOutput()) {
            p.m_bConnected = 0;
            p.DriverLabel.clear();
            p.m_nDriverPin = 0;
        } else if (p.m_nId == wire.m_nStartPin && p.IsOutput() && p.FanOut > 0) {
            // The output may still drive other inputs, so it only counts down, and never below
            // zero.
            --p.FanOut;
        }
    }
}

} // namespace

Diagram& BasicEditOps::diagram() { return doc_.m_diagram; }

bool BasicEditOps::CanConnect(const CPin& first, const CPin& second)
{
    // Equal labels mean two pins of the same block. Only the input is tested for an existing link,
    // since an output may drive several inputs.
    if (first.IsOutput() == second.IsOutput() || first.m_strLabel == second.m_strLabel) return false;
    const CPin& input = first.IsOutput() ? second : first;
    return input.m_bConnected == 0;
}

bool BasicEditOps::ConnectPins(const CPin& first, const CPin& second, bool direct)
{
    // With direct set, the rules of CanConnect are skipped, but both pins must still be found in
    // the list.
    if (!direct && !CanConnect(first, second)) return false;
    const CPin& out = first.IsOutput() ? first : second;
    const CPin& in = first.IsOutput() ? second : first;
    // AddLink changes the list's own pins by position, so the pins passed in serve only for their
    // ids. They may come in either order.
    const int from = IndexOfId(diagram().m_linkList, out.m_nId);
    const int to = IndexOfId(diagram().m_linkList, in.m_nId);
    if (from < 0 || to < 0) return false;
    AddLink(from, to);
    return true;
}

// Takes list positions, not pin ids, with the output first; it does not test the direction itself.
// A position without a pin leaves the diagram as it was.
void BasicEditOps::AddLink(int from, int to)
{
    CPinList& pins = diagram().m_linkList;
    CPin* out = pins.At(from);
    CPin* in = pins.At(to);
    if (out == nullptr || in == nullptr) return;
    in->m_bConnected = 1;
    in->DriverLabel = out->m_strLabel;
    in->m_nDriverPin = out->m_nId;
    ++out->FanOut;
    CWire wire;
    wire.m_strFrom = out->m_strLabel;
    wire.m_strTo = in->m_strLabel;
    wire.m_nStartPin = out->m_nId;
    wire.m_nEndPin = in->m_nId;
    diagram().m_wireList.Append(std::move(wire));
}

// Shifts the pins that carry the block's label and leaves the block's own fields alone; an index
// without a block does nothing.
void BasicEditOps::MoveBlock(int dx, int dy, int index, bool)
{
    const CItemBase* block = diagram().m_blockList.At(index);
    if (block == nullptr) return;
    CPinList& pins = diagram().m_linkList;
    for (std::size_t i = 0; i < pins.Count(); ++i) {
        CPin& p = *pins.At(static_cast<std::ptrdiff_t>(i));
        if (p.m_strLabel != block->m_strLabel) continue;
        p.m_x += dx;
        p.m_y += dy;
    }
}

void BasicEditOps::DeleteSelection(Selection& selection)
{
    Diagram& d = diagram();
    // The labels are collected first, because they are what finds the wires and pins once blocks
    // start to go. Wires go before pins, since Unlink still has to update the pins at the
    // surviving ends.
    std::vector<std::string> labels;
    for (int b : selection.blocks)
        if (const CItemBase* block = d.m_blockList.At(b)) labels.push_back(block->m_strLabel);
    const auto goesWithBlock = [&labels](const std::string& label) {
        return std::find(labels.begin(), labels.end(), label) != labels.end();
    };
    // Wires: the selected ones and those on a deleted block, last first.
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(d.m_wireList.Count()) - 1; i >= 0; --i) {
        const CWire& w = *d.m_wireList.At(i);
        const bool selected = std::find(selection.wires.begin(), selection.wires.end(), i) != selection.wires.end();
        if (!selected && !goesWithBlock(w.m_strFrom) && !goesWithBlock(w.m_strTo)) continue;
        // Must come before the removal, as w refers to the wire inside the list.
        Unlink(d.m_linkList, w);
        d.m_wireList.Remove(i);
    }
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(d.m_linkList.Count()) - 1; i >= 0; --i)
        if (goesWithBlock(d.m_linkList.At(i)->m_strLabel)) d.m_linkList.Remove(i);
    std::vector<int> blocks = selection.blocks;
    // Highest index first: with 2 and 5 selected, removing 5 leaves 2 where it was, while the
    // other way round 5 would name the next block.
    std::sort(blocks.begin(), blocks.end(), std::greater<>());
    for (int b : blocks) d.m_blockList.Remove(b);
    std::vector<int> comments = selection.comments;
    std::sort(comments.begin(), comments.end(), std::greater<>());
    for (int c : comments) d.m_commentList.Remove(c);
    // The old indexes no longer name the same items, so the caller's selection is emptied.
    selection = Selection{};
    if (doc_.NamePool() != nullptr) doc_.RebuildNamePoolUsage();
}

// Takes the lowest unused number, so gaps are filled: with B01 and B03 present, prefix B gives
// B02. Numbers below 10 get a leading zero, and 100 simply has three digits.
std::string BasicEditOps::NextFreeLabel(std::string_view prefix)
{
    for (int n = 1;; ++n) {
        std::string number = std::to_string(n);
        if (number.size() == 1) number.insert(0, "0");
        std::string candidate = std::string(prefix) + number;
        if (diagram().m_blockList.FindLabel(candidate) < 0) return candidate;
    }
}

int BasicEditOps::CountFunctionBlocks()
{
    int n = 0;
    for (std::size_t i = 0; i < diagram().m_blockList.Count(); ++i) {
        const int t = diagram().m_blockList.At(static_cast<std::ptrdiff_t>(i))->m_nType;
        // Both ends of the range count, 16 as well as 31.
        if (t >= 16 && t <= 31) ++n;
    }
    return n;
}

} // namespace dorvik

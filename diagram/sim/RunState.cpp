/*
 * Holds the run-time state of blocks, pins and wires in three maps, keyed by label, by pin id and
 * by a wire's pair of pins. Lookups on a mutable table make a missing entry, while const lookups
 * return shared resting values and make nothing. Reconcile drops entries whose element has left
 * the diagram; it compares the lists with the keys seen last time and checks just the changed
 * stretch and the entries made since, or everything when too many were made. The generation rises
 * on a reset and when entries are dropped, which tells holders of pointers into the table to fetch
 * them again.
 */
#include "diagram/sim/RunState.h"

#include "diagram/model/CItemBase.h"
#include "diagram/model/CWire.h"
#include "diagram/model/Diagram.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

namespace dorvik {

namespace {
// Const lookups return these by reference for a missing entry, so they must outlive each call and
// stay unchanged.
const BlockRunState restBlock{};
const PinRunState restPin{};
const WireRunState restWire{};

// Past this many entries made between two reconciles (a simulation's start makes one for
// every block, pin and wire), the next one looks at every entry, which then costs no more.
constexpr std::size_t MadeKept = 256;

// The part of a list of `now` elements that differs from the `seen` keys: what is left
// between the equal keys walked from the front and, after them, from the back.
struct ChangedPart {
    // Lengths of the equal stretches at both ends. Together they never exceed the shorter list,
    // because the walk from the back stops where the front stretch ended.
    std::size_t front = 0;
    std::size_t back = 0;
};
// The first index given to same belongs to the list, the second to the seen keys. Seen A B C D
// against A X C D gives front 1 and back 2, leaving B against X. Seen 5 5 against a single 5 gives
// front 1 and back 0, so the one left is not matched twice.
template <class Same>
ChangedPart FindChangedPart(std::size_t now, std::size_t seen, Same same)
{
    ChangedPart c;
    while (c.front < now && c.front < seen && same(c.front, c.front)) ++c.front;
    while (c.back < now - c.front && c.back < seen - c.front && same(now - 1 - c.back, seen - 1 - c.back)) ++c.back;
    return c;
}

// The seen keys with the changed part replaced by the keys of the list's elements there.
template <class Key, class KeyOf>
void SeeChangedPart(std::vector<Key>& seen, ChangedPart c, std::size_t now, KeyOf keyOf)
{
    // The new keys are gathered first so that they go in with one insert, which shifts the tail
    // once instead of once per key.
    std::vector<Key> middle;
    middle.reserve(now - c.front - c.back);
    for (std::size_t i = c.front; i < now - c.back; ++i) middle.push_back(keyOf(i));
    // erase returns the place just behind the front stretch, even when nothing was erased, so
    // inserting there makes seen match the list again, element by element.
    const auto at = seen.erase(seen.begin() + static_cast<std::ptrdiff_t>(c.front),
                               seen.end() - static_cast<std::ptrdiff_t>(c.back));
    seen.insert(at, std::make_move_iterator(middle.begin()), std::make_move_iterator(middle.end()));
}

// unique drops only neighbouring equals, hence the sort. Callers rely on both results: the binary
// searches need the order, and a repeated label would be looked up again after its entry had been
// erased.
template <class Key>
void SortUnique(std::vector<Key>& keys)
{
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
}

// For each of the sorted keys, whether an element of the list has it.
template <class List, class KeyOf, class Key>
std::vector<bool> Present(const List& list, KeyOf keyOf, const std::vector<Key>& keys)
{
    std::vector<bool> present(keys.size(), false);
    for (const auto& element : list) {
        // lower_bound finds the first key that is not smaller, which may be a different one or the
        // end, so equality is still tested.
        const auto it = std::lower_bound(keys.begin(), keys.end(), keyOf(element));
        if (it != keys.end() && *it == keyOf(element)) present[static_cast<std::size_t>(it - keys.begin())] = true;
    }
    return present;
}
} // namespace

std::uint64_t DiagramRunState::WireKey(const CWire& wire)
{
    // The start pin fills the upper half and the end pin the lower: pins 3 and 7 give 3 * 2^32 +
    // 7. Without the cast to 32 unsigned bits, a negative end pin would be sign-extended over the
    // upper half. Wires joining the same two pins share one entry.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(wire.m_nStartPin)) << 32) |
           static_cast<std::uint32_t>(wire.m_nEndPin);
}

template <class Key>
void DiagramRunState::Made(std::vector<Key>& made, const Key& key)
{
    // Once a list is full, further keys are not recorded, so the flag has to force a whole
    // reconcile. One full list is enough to set it for all three kinds.
    if (madeMany_) return;
    if (made.size() < MadeKept) made.push_back(key);
    else madeMany_ = true;
}

DiagramRunState::BlockEntry& DiagramRunState::EntryOf(std::string_view label)
{
    // An existing label is found without building a string. A new entry is noted as made, since
    // the label may belong to no block in the diagram.
    if (auto it = blocks_.find(label); it != blocks_.end()) return it->second;
    const auto made = blocks_.try_emplace(std::string(label)).first;
    Made(madeBlocks_, made->first);
    return made->second;
}

BlockRunState& DiagramRunState::Block(std::string_view label) { return EntryOf(label).words; }

BlockRunState& DiagramRunState::Of(const CItemBase& block)
{
    BlockEntry& entry = EntryOf(block.m_strLabel);
    // The first block to ask becomes the owner; a later block with the same label gets the same
    // words and leaves the owner alone. The label is noted because this block may not be the first
    // one with it in the diagram, which the next reconcile checks.
    if (entry.owner == 0) {
        entry.owner = block.m_nIdentity;
        Made(madeBlocks_, block.m_strLabel);
    }
    return entry.words;
}

PinRunState& DiagramRunState::Pin(int id)
{
    const auto [it, made] = pins_.try_emplace(id);
    if (made) Made(madePins_, id);
    return it->second;
}

WireRunState& DiagramRunState::Wire(const CWire& wire)
{
    const auto [it, made] = wires_.try_emplace(WireKey(wire));
    if (made) Made(madeWires_, it->first);
    return it->second;
}

const BlockRunState& DiagramRunState::Block(std::string_view label) const
{
    const auto it = blocks_.find(label);
    return it == blocks_.end() ? restBlock : it->second.words;
}

const BlockRunState& DiagramRunState::Of(const CItemBase& block) const { return Block(block.m_strLabel); }

const PinRunState& DiagramRunState::Pin(int id) const
{
    const auto it = pins_.find(id);
    return it == pins_.end() ? restPin : it->second;
}

const WireRunState& DiagramRunState::Wire(const CWire& wire) const
{
    const auto it = wires_.find(WireKey(wire));
    return it == wires_.end() ? restWire : it->second;
}

void DiagramRunState::ClearValues()
{
    // Only values and current inputs go to 0; ticks, counts and the pins' previous inputs stay. No
    // entry is removed, so pointers into the table remain good and the generation does not change.
    for (auto& [label, b] : blocks_) b.words.m_nValue = 0;
    for (auto& [key, w] : wires_) w.m_nValue = 0;
    for (auto& [id, p] : pins_) p.m_nInput = 0;
}

void DiagramRunState::Reconcile(const Diagram& diagram)
{
    if (madeMany_) {
        ReconcileWhole(diagram);
        return;
    }
    // The three steps below only erase, so an unchanged total proves that no entry went and the
    // generation can stay.
    const std::size_t before = blocks_.size() + pins_.size() + wires_.size();
    ReconcileBlocks(diagram);
    ReconcilePins(diagram);
    ReconcileWires(diagram);
    madeBlocks_.clear();
    madePins_.clear();
    madeWires_.clear();
    if (blocks_.size() + pins_.size() + wires_.size() != before) ++generation_;
}

void DiagramRunState::ReconcileBlocks(const Diagram& diagram)
{
    const CItemList& list = diagram.m_blockList;
    const auto block = [&list](std::size_t i) -> const CItemBase& { return *list.At(static_cast<std::ptrdiff_t>(i)); };
    const std::size_t now = list.Count(), seen = seenBlocks_.size();
    const ChangedPart c = FindChangedPart(now, seen, [&](std::size_t i, std::size_t j) {
        return block(i).m_nIdentity == seenBlocks_[j].identity && block(i).m_strLabel == seenBlocks_[j].label;
    });
    // The first block of a label can be another one only where blocks came or went (the
    // blocks before and after them are the same, in the same order), and an entry made
    // since may have no block or the wrong one.
    std::vector<std::string_view> labels;
    // Labels that went and labels that came both matter: a block inserted ahead of another with
    // the same label becomes the first one, although the old block is still there.
    for (std::size_t j = c.front; j < seen - c.back; ++j) labels.push_back(seenBlocks_[j].label);
    for (std::size_t i = c.front; i < now - c.back; ++i) labels.push_back(block(i).m_strLabel);
    labels.insert(labels.end(), madeBlocks_.begin(), madeBlocks_.end());
    // After this each label has an entry, so the lookup further down cannot miss and its iterator
    // can be erased unchecked.
    std::erase_if(labels, [this](std::string_view label) { return !blocks_.contains(label); });
    SortUnique(labels);
    if (!labels.empty()) {
        std::vector<std::uint64_t> first(labels.size(), 0);
        std::vector<bool> found(labels.size(), false);
        for (const CItemBase& b : list) {
            const auto it = std::lower_bound(labels.begin(), labels.end(), std::string_view(b.m_strLabel));
            if (it == labels.end() || *it != b.m_strLabel) continue;
            const auto k = static_cast<std::size_t>(it - labels.begin());
            // The first block in list order counts as the holder of its label; later duplicates
            // change nothing.
            if (!found[k]) first[k] = b.m_nIdentity;
            found[k] = true;
        }
        for (std::size_t k = 0; k < labels.size(); ++k) {
            const auto entry = blocks_.find(labels[k]);
            // An entry also goes when its owner is not the first block with the label, so a new
            // block that reuses a deleted block's label does not inherit its ticks or count. An
            // entry without an owner is kept and given to the first block.
            if (!found[k] || (entry->second.owner != 0 && entry->second.owner != first[k])) blocks_.erase(entry);
            else entry->second.owner = first[k];
        }
    }
    // This must come last: labels holds views into the seen keys, which the update erases and
    // moves.
    SeeChangedPart(seenBlocks_, c, now, [&](std::size_t i) { return BlockKey{block(i).m_nIdentity, block(i).m_strLabel}; });
}

void DiagramRunState::ReconcilePins(const Diagram& diagram)
{
    const std::vector<CPin>& pins = diagram.m_linkList.Pins();
    const ChangedPart c = FindChangedPart(pins.size(), seenPins_.size(),
                                          [&](std::size_t i, std::size_t j) { return pins[i].m_nId == seenPins_[j]; });
    // Only the ids of pins that went, and of entries made since, can be missing now.
    std::vector<int> ids(seenPins_.begin() + static_cast<std::ptrdiff_t>(c.front),
                         seenPins_.end() - static_cast<std::ptrdiff_t>(c.back));
    ids.insert(ids.end(), madePins_.begin(), madePins_.end());
    std::erase_if(ids, [this](int id) { return !pins_.contains(id); });
    SortUnique(ids);
    // With no candidates the walk over all pins is skipped. A pin that only changed its place in
    // the list is a candidate too, but it is found and keeps its edge memory.
    if (!ids.empty()) {
        const std::vector<bool> present = Present(pins, [](const CPin& p) { return p.m_nId; }, ids);
        for (std::size_t k = 0; k < ids.size(); ++k)
            if (!present[k]) pins_.erase(ids[k]);
    }
    // The seen ids are brought up to date even when nothing was dropped, or the next comparison
    // would start from an old list.
    SeeChangedPart(seenPins_, c, pins.size(), [&](std::size_t i) { return pins[i].m_nId; });
}

void DiagramRunState::ReconcileWires(const Diagram& diagram)
{
    const CWireList& wires = diagram.m_wireList;
    const auto key = [&wires](std::size_t i) { return WireKey(*wires.At(static_cast<std::ptrdiff_t>(i))); };
    const ChangedPart c = FindChangedPart(wires.Count(), seenWires_.size(),
                                          [&](std::size_t i, std::size_t j) { return key(i) == seenWires_[j]; });
    // A wire moved to another pin has a new key, so its old key turns up here and its state is
    // dropped, unless another wire still joins the same two pins.
    std::vector<std::uint64_t> keys(seenWires_.begin() + static_cast<std::ptrdiff_t>(c.front),
                                    seenWires_.end() - static_cast<std::ptrdiff_t>(c.back));
    keys.insert(keys.end(), madeWires_.begin(), madeWires_.end());
    std::erase_if(keys, [this](std::uint64_t k) { return !wires_.contains(k); });
    SortUnique(keys);
    if (!keys.empty()) {
        const std::vector<bool> present = Present(wires, [](const CWire& w) { return WireKey(w); }, keys);
        for (std::size_t k = 0; k < keys.size(); ++k)
            if (!present[k]) wires_.erase(keys[k]);
    }
    SeeChangedPart(seenWires_, c, wires.Count(), key);
}

void DiagramRunState::SeeAll(const Diagram& diagram)
{
    // Takes the whole diagram as the new baseline and forgets what was made, so that the next
    // reconcile can go by differences again.
    seenBlocks_.clear();
    for (const CItemBase& b : diagram.m_blockList) seenBlocks_.push_back({b.m_nIdentity, b.m_strLabel});
    seenPins_.clear();
    for (const CPin& p : diagram.m_linkList) seenPins_.push_back(p.m_nId);
    seenWires_.clear();
    for (const CWire& w : diagram.m_wireList) seenWires_.push_back(WireKey(w));
    madeBlocks_.clear();
    madePins_.clear();
    madeWires_.clear();
    madeMany_ = false;
}

void DiagramRunState::ReconcileWhole(const Diagram& diagram)
{
    SeeAll(diagram);
    std::unordered_map<std::string_view, std::uint64_t> owners;
    // try_emplace keeps the first block of each label, the same choice ReconcileBlocks makes, so
    // both ways drop the same entries.
    for (const CItemBase& b : diagram.m_blockList) owners.try_emplace(b.m_strLabel, b.m_nIdentity);
    std::unordered_set<int> pinIds;
    for (const CPin& p : diagram.m_linkList) pinIds.insert(p.m_nId);
    std::unordered_set<std::uint64_t> wireKeys;
    for (const CWire& w : diagram.m_wireList) wireKeys.insert(WireKey(w));

    const std::size_t before = blocks_.size() + pins_.size() + wires_.size();
    for (auto it = blocks_.begin(); it != blocks_.end();) {
        const auto owner = owners.find(it->first);
        BlockEntry& entry = it->second;
        if (owner == owners.end() || (entry.owner != 0 && entry.owner != owner->second)) {
            // erase hands back the following entry, so the loop must not step on after it.
            it = blocks_.erase(it);
            continue;
        }
        entry.owner = owner->second;
        ++it;
    }
    std::erase_if(pins_, [&pinIds](const auto& item) { return !pinIds.contains(item.first); });
    std::erase_if(wires_, [&wireKeys](const auto& item) { return !wireKeys.contains(item.first); });
    if (blocks_.size() + pins_.size() + wires_.size() != before) ++generation_;
}

void DiagramRunState::Reset()
{
    // The seen keys are left alone: they describe the diagram, not the entries, and entries made
    // from now on are noted again. The generation rises even for an empty table.
    blocks_.clear();
    pins_.clear();
    wires_.clear();
    madeBlocks_.clear();
    madePins_.clear();
    madeWires_.clear();
    madeMany_ = false;
    ++generation_;
}

bool DiagramRunState::SameEntries(const DiagramRunState& other) const
{
    const auto same = [](const auto& mine, const auto& theirs, auto equal) {
        // With equal sizes, finding each of my keys in the other table proves that the key sets
        // match. A missing entry differs from one at rest, and the generation and the seen and
        // made keys are not compared.
        if (mine.size() != theirs.size()) return false;
        for (const auto& [key, value] : mine) {
            const auto it = theirs.find(key);
            if (it == theirs.end() || !equal(value, it->second)) return false;
        }
        return true;
    };
    return same(blocks_, other.blocks_,
                [](const BlockEntry& a, const BlockEntry& b) { return a.owner == b.owner && a.words == b.words; }) &&
           same(pins_, other.pins_, [](const PinRunState& a, const PinRunState& b) { return a == b; }) &&
           same(wires_, other.wires_, [](const WireRunState& a, const WireRunState& b) { return a == b; });
}

} // namespace dorvik

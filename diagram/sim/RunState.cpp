#include "diagram/sim/RunState.h"

#include "diagram/model/CItemBase.h"
#include "diagram/model/CWire.h"
#include "diagram/model/Diagram.h"

#include <unordered_set>

namespace dorvik {

namespace {
const BlockRunState restBlock{};
const PinRunState restPin{};
const WireRunState restWire{};
} // namespace

std::uint64_t DiagramRunState::WireKey(const CWire& wire)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(wire.m_nStartPin)) << 32) |
           static_cast<std::uint32_t>(wire.m_nEndPin);
}

DiagramRunState::BlockEntry& DiagramRunState::EntryOf(std::string_view label)
{
    if (auto it = blocks_.find(label); it != blocks_.end()) return it->second;
    return blocks_.try_emplace(std::string(label)).first->second;
}

BlockRunState& DiagramRunState::Block(std::string_view label) { return EntryOf(label).words; }

BlockRunState& DiagramRunState::Of(const CItemBase& block)
{
    BlockEntry& entry = EntryOf(block.m_strLabel);
    if (entry.owner == 0) entry.owner = block.m_nIdentity;
    return entry.words;
}

PinRunState& DiagramRunState::Pin(int id) { return pins_[id]; }

WireRunState& DiagramRunState::Wire(const CWire& wire) { return wires_[WireKey(wire)]; }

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
    for (auto& [label, b] : blocks_) b.words.m_nValue = 0;
    for (auto& [key, w] : wires_) w.m_nValue = 0;
    for (auto& [id, p] : pins_) p.m_nInput = 0;
}

void DiagramRunState::Reconcile(const Diagram& diagram)
{
    std::unordered_map<std::string_view, std::uint64_t> owners;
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
    blocks_.clear();
    pins_.clear();
    wires_.clear();
    ++generation_;
}

} // namespace dorvik

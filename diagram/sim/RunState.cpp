#include "diagram/sim/RunState.h"

#include "diagram/model/CItemBase.h"
#include "diagram/model/CWire.h"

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

BlockRunState& DiagramRunState::Block(std::string_view label)
{
    if (auto it = blocks_.find(label); it != blocks_.end()) return it->second;
    return blocks_.try_emplace(std::string(label)).first->second;
}

BlockRunState& DiagramRunState::Of(const CItemBase& block) { return Block(block.m_strLabel); }

PinRunState& DiagramRunState::Pin(int id) { return pins_[id]; }

WireRunState& DiagramRunState::Wire(const CWire& wire) { return wires_[WireKey(wire)]; }

const BlockRunState& DiagramRunState::Block(std::string_view label) const
{
    const auto it = blocks_.find(label);
    return it == blocks_.end() ? restBlock : it->second;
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
    for (auto& [label, b] : blocks_) b.m_nValue = 0;
    for (auto& [key, w] : wires_) w.m_nValue = 0;
    for (auto& [id, p] : pins_) p.m_nInput = 0;
}

void DiagramRunState::Reset()
{
    blocks_.clear();
    pins_.clear();
    wires_.clear();
    ++generation_;
}

} // namespace dorvik

#include "diagram/model/BlockFactory.h"

#include "diagram/model/BlockClasses.h"
#include "diagram/model/ItemType.h"

namespace dorvik {

namespace {

std::unique_ptr<CItemBase> construct(int type)
{
    switch (static_cast<ItemType>(type)) {
    case ItemType::Input: return std::make_unique<CInput>();
    case ItemType::AnalogInput: return std::make_unique<CAinput>();
    case ItemType::HsInput: return std::make_unique<CHSInput>();
    case ItemType::Output: return std::make_unique<COutput>();
    case ItemType::X: return std::make_unique<CX>();
    case ItemType::YOut: return std::make_unique<CYOut>();
    case ItemType::Marker: return std::make_unique<CMarker>();
    case ItemType::NMarker: return std::make_unique<CNMarker>();
    case ItemType::Hmi: return std::make_unique<CHMI>();
    case ItemType::Pwm: return std::make_unique<CPWM>();
    case ItemType::Shift: return std::make_unique<CShift>();
    case ItemType::Link: return std::make_unique<CLink>();
    case ItemType::HighInput: return std::make_unique<CHighInput>();
    case ItemType::LowInput: return std::make_unique<CLowInput>();
    case ItemType::Pulse: return std::make_unique<CPulse>();
    case ItemType::RsTrigger: return std::make_unique<CRSTrigger>();
    case ItemType::Dif: return std::make_unique<CDif>();
    case ItemType::Ddif: return std::make_unique<CDdif>();
    case ItemType::Timer: return std::make_unique<CTimer>();
    case ItemType::Counter: return std::make_unique<CCounter>();
    case ItemType::Rtc: return std::make_unique<CRTC>();
    case ItemType::Comparator: return std::make_unique<CComparator>();
    case ItemType::And: return std::make_unique<CAnd>();
    case ItemType::AndEdge: return std::make_unique<CAndEdge>();
    case ItemType::NAnd: return std::make_unique<CNAnd>();
    case ItemType::NAndEdge: return std::make_unique<CNAndEdge>();
    case ItemType::Or: return std::make_unique<COR>();
    case ItemType::NOr: return std::make_unique<CNOR>();
    case ItemType::XOr: return std::make_unique<CXOR>();
    case ItemType::Not: return std::make_unique<CNOT>();
    case ItemType::Split: return std::make_unique<CSplitBlock>();
    }
    return nullptr;
}

} // namespace

std::unique_ptr<CItemBase> MakeBlock(int type)
{
    const auto info = FindItemType(type);
    if (!info) {
        return nullptr;
    }
    std::unique_ptr<CItemBase> block = construct(type);
    block->m_nType = type;
    block->m_nPins = info->pins;
    return block;
}

std::unique_ptr<CItemBase> CreateBlock(int type)
{
    if (!InFamily(type, family::Placeable)) {
        return nullptr;
    }
    return MakeBlock(type);
}

} // namespace dorvik

#include "diagram/model/BlockFactory.h"

#include "diagram/model/BlockClasses.h"
#include "diagram/model/ItemType.h"

namespace dorvik {

namespace {

std::unique_ptr<CItemBase> construct(int type)
{
    switch (type) {
    case 2: return std::make_unique<CInput>();
    case 3: return std::make_unique<CAinput>();
    case 4: return std::make_unique<CHSInput>();
    case 5: return std::make_unique<COutput>();
    case 6: return std::make_unique<CX>();
    case 7: return std::make_unique<CYOut>();
    case 8: return std::make_unique<CMarker>();
    case 9: return std::make_unique<CNMarker>();
    case 10: return std::make_unique<CHMI>();
    case 11: return std::make_unique<CPWM>();
    case 12: return std::make_unique<CShift>();
    case 13: return std::make_unique<CLink>();
    case 14: return std::make_unique<CHighInput>();
    case 15: return std::make_unique<CLowInput>();
    case 16: return std::make_unique<CPulse>();
    case 17: return std::make_unique<CRSTrigger>();
    case 18: return std::make_unique<CDif>();
    case 19: return std::make_unique<CDdif>();
    case 20: return std::make_unique<CTimer>();
    case 21: return std::make_unique<CCounter>();
    case 22: return std::make_unique<CRTC>();
    case 23: return std::make_unique<CComparator>();
    case 24: return std::make_unique<CAnd>();
    case 25: return std::make_unique<CAndEdge>();
    case 26: return std::make_unique<CNAnd>();
    case 27: return std::make_unique<CNAndEdge>();
    case 28: return std::make_unique<COR>();
    case 29: return std::make_unique<CNOR>();
    case 30: return std::make_unique<CXOR>();
    case 31: return std::make_unique<CNOT>();
    case 36: return std::make_unique<CSplitBlock>();
    default: return nullptr;
    }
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
    if (type < FirstBlockType || type > LastPlainBlockType) {
        return nullptr;
    }
    return MakeBlock(type);
}

} // namespace dorvik

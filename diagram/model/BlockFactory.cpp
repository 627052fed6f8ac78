/*
 * Builds a block for a type code: the code is looked up, the matching class constructed, and its
 * type and pin count stamped on.
 */
#include "diagram/model/BlockFactory.h"

#include "diagram/model/BlockClasses.h"
#include "diagram/model/ItemType.h"

namespace dorvik {

namespace {

std::unique_ptr<CItemBase> construct(int type)
{
    return VisitItemType(type, []<class T>(std::type_identity<T>) -> std::unique_ptr<CItemBase> {
        // CItemBase is abstract, so make_unique cannot compile for it; if constexpr discards that
        // branch for this type.
        if constexpr (std::is_same_v<T, CItemBase>) return nullptr;
        else return std::make_unique<T>();
    });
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

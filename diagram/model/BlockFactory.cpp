#include "diagram/model/BlockFactory.h"

#include "diagram/model/BlockClasses.h"
#include "diagram/model/ItemType.h"

#include <array>
#include <utility>

namespace dorvik {

namespace {

using Maker = std::unique_ptr<CItemBase> (*)();

template <int Type>
std::unique_ptr<CItemBase> make()
{
    return std::make_unique<CPlainBlock<Type>>();
}

// Makers for the codes 2..31, index type - 2.
template <std::size_t... I>
constexpr std::array<Maker, sizeof...(I)> plainMakers(std::index_sequence<I...>)
{
    return {&make<static_cast<int>(I) + FirstBlockType>...};
}

constexpr auto kMakers =
    plainMakers(std::make_index_sequence<LastPlainBlockType - FirstBlockType + 1>{});

} // namespace

std::unique_ptr<CItemBase> MakeBlock(int type)
{
    const auto info = FindItemType(type);
    if (!info) {
        return nullptr;
    }
    std::unique_ptr<CItemBase> block = (type == SplitBlockType)
        ? make<SplitBlockType>()
        : kMakers[static_cast<std::size_t>(type - FirstBlockType)]();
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

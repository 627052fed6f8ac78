#include "diagram/model/CItemList.h"

namespace dorvik {

CItemList CItemList::CloneAll() const
{
    CItemList copy;
    copy.blocks_.reserve(blocks_.size());
    for (const auto& block : blocks_) {
        copy.blocks_.push_back(block->Clone());
    }
    return copy;
}

void CItemList::Append(std::unique_ptr<CItemBase> block)
{
    if (block) {
        blocks_.push_back(std::move(block));
    }
}

CItemBase* CItemList::At(std::ptrdiff_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= blocks_.size()) {
        return nullptr;
    }
    return blocks_[static_cast<std::size_t>(index)].get();
}

const CItemBase* CItemList::At(std::ptrdiff_t index) const
{
    return const_cast<CItemList*>(this)->At(index);
}

std::unique_ptr<CItemBase> CItemList::Remove(std::ptrdiff_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= blocks_.size()) {
        return nullptr;
    }
    auto it = blocks_.begin() + index;
    auto block = std::move(*it);
    blocks_.erase(it);
    return block;
}

int CItemList::HitTest(int x, int y) const
{
    for (std::size_t i = blocks_.size(); i-- > 0;) {
        if (blocks_[i]->HitTest(x, y)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int CItemList::FindLabel(std::string_view label) const
{
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        if (blocks_[i]->m_strLabel == label) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace dorvik

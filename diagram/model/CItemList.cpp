/*
 * Copies and searches the ordered blocks; a point is searched from the newest block down, a label
 * from the oldest up.
 */
#include "diagram/model/CItemList.h"

namespace dorvik {

CItemList CItemList::CloneAll() const
{
    CItemList copy;
    copy.items_.reserve(items_.size());
    for (const auto& block : items_) {
        copy.items_.push_back(block->Clone());
    }
    return copy;
}

int CItemList::HitTest(int x, int y) const
{
    // Tested before the decrement, so index 0 is still visited and an empty list skips the loop.
    for (std::size_t i = items_.size(); i-- > 0;) {
        if (items_[i]->HitTest(x, y)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int CItemList::FindLabel(std::string_view label) const
{
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->m_strLabel == label) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace dorvik

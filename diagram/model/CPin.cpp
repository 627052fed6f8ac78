#include "diagram/model/CPin.h"

#include <algorithm>

namespace dorvik {

bool CPin::HitTest(int x, int y) const
{
    return x >= m_x - 4 && x < m_x + 4 && y >= m_y - 4 && y < m_y + 4;
}

CPin* CPinList::At(std::ptrdiff_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= pins_.size()) {
        return nullptr;
    }
    return &pins_[static_cast<std::size_t>(index)];
}

const CPin* CPinList::At(std::ptrdiff_t index) const
{
    return const_cast<CPinList*>(this)->At(index);
}

bool CPinList::Remove(std::ptrdiff_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= pins_.size()) {
        return false;
    }
    pins_.erase(pins_.begin() + index);
    return true;
}

int CPinList::FindPinAt(int x, int y) const
{
    for (const CPin& pin : pins_) {
        if (pin.HitTest(x, y) && !pin.IsOnSplitBlock()) {
            return pin.m_nId;
        }
    }
    return -1;
}

int CPinList::GetMaxId() const
{
    int maxId = 0;
    for (const CPin& pin : pins_) {
        maxId = std::max(maxId, pin.m_nId);
    }
    return maxId;
}

const CPin* CPinList::FindLastById(int id) const
{
    for (std::size_t i = pins_.size(); i-- > 0;) {
        if (pins_[i].m_nId == id) {
            return &pins_[i];
        }
    }
    return nullptr;
}

} // namespace dorvik

/*
 * Tests points against pins and searches the pin table by position or id with linear scans.
 */
#include "diagram/model/CPin.h"

#include <algorithm>

namespace dorvik {

bool CPin::HitTest(int x, int y) const
{
    return x >= m_x - 4 && x < m_x + 4 && y >= m_y - 4 && y < m_y + 4;
}

int CPinList::FindPinAt(int x, int y) const
{
    for (const CPin& pin : items_) {
        // Split block pins are passed over, so another pin at the same point can still be found.
        if (pin.HitTest(x, y) && !pin.IsOnSplitBlock()) {
            return pin.m_nId;
        }
    }
    return -1;
}

int CPinList::GetMaxId() const
{
    int maxId = 0;
    for (const CPin& pin : items_) {
        maxId = std::max(maxId, pin.m_nId);
    }
    return maxId;
}

const CPin* CPinList::FindLastById(int id) const
{
    // From the back, so of pins sharing an id the one added last wins.
    for (std::size_t i = items_.size(); i-- > 0;) {
        if (items_[i].m_nId == id) {
            return &items_[i];
        }
    }
    return nullptr;
}

} // namespace dorvik

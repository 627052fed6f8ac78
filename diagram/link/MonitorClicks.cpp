/*
 * Turns block presses into calls of the force callback.
 */
#include "diagram/link/MonitorClicks.h"

#include "diagram/model/ItemType.h"

namespace dorvik {

void MonitorClicks::Press(const CItemBase* b)
{
    if (b == nullptr || (b->m_nType != ItemType::Input && b->m_nType != ItemType::Marker) || !force_) return;
    // A reported 0 asks for 1, any other value for 0.
    force_(b->m_strLabel, run_.Of(*b).m_nValue == 0 ? 1 : 0);
}

} // namespace dorvik

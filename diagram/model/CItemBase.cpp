/*
 * Supplies what blocks share whatever their class: identity numbers, hit and bounds rectangles
 * derived from position, and the field copy behind cloning.
 */
#include "diagram/model/CItemBase.h"

#include "diagram/model/ItemType.h"

#include <atomic>

namespace dorvik {

std::uint64_t CItemBase::NewIdentity()
{
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

bool CItemBase::IsSplit() const
{
    return m_nType == SplitBlockType;
}

LogicalRect CItemBase::HitRect() const
{
    if (IsSplit()) {
        return {m_x, m_y, m_x + SplitBlockWidth, m_y + SplitBlockHeight};
    }
    return {m_x + 6, m_y, m_x + 54, m_y + BlockSize};
}

LogicalRect CItemBase::BoundsRect() const
{
    if (IsSplit()) {
        return {m_x, m_y, m_x + SplitBlockWidth, m_y + SplitBlockHeight};
    }
    return {m_x, m_y, m_x + BlockSize, m_y + BlockSize};
}

int CItemBase::CentredTextX(std::size_t length) const
{
    // Allows 8 units a byte: 3 bytes at m_x 100 start at 100 + (60 - 24) / 2 = 118; 8 or more
    // start left of m_x.
    return m_x + (BlockSize - 8 * static_cast<int>(length)) / 2;
}

// m_nIdentity is left out, so this block keeps its own number.
void CItemBase::CopyCloneFields(const CItemBase& from)
{
    m_fScale = from.m_fScale;
    m_nPins = from.m_nPins;
    m_nType = from.m_nType;
    m_x = from.m_x;
    m_y = from.m_y;
    m_strComment = from.m_strComment;
    m_strLabel = from.m_strLabel;
    m_strParam = from.m_strParam;
}

} // namespace dorvik

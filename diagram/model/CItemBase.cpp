#include "diagram/model/CItemBase.h"

#include "diagram/model/ItemType.h"

namespace dorvik {

bool CItemBase::IsSplit() const
{
    return m_nType == SplitBlockType;
}

LogicalRect CItemBase::HitRect() const
{
    if (IsSplit()) {
        return {m_x, m_y, m_x + 48, m_y + 24};
    }
    return {m_x + 6, m_y, m_x + 54, m_y + BlockSize};
}

LogicalRect CItemBase::BoundsRect() const
{
    if (IsSplit()) {
        return {m_x, m_y, m_x + 48, m_y + 24};
    }
    return {m_x, m_y, m_x + BlockSize, m_y + BlockSize};
}

BlockPlacement CItemBase::PlaceForDraw(int offX, int offY, int scrollX, int scrollY, float zoom)
{
    m_xScreen = ToOutput(m_x, zoom, 0, offX);
    m_yScreen = ToOutput(m_y, zoom, 0, offY);
    m_nPage = PageOfY(m_y);
    // A block whose body crosses the bottom of its page is printed on the next page too.
    m_nPage2 = (m_y + BlockSize > m_nPage * PageHeight) ? m_nPage + 1 : 0;
    return {ToOutput(m_x, zoom, scrollX, offX), ToOutput(m_y, zoom, scrollY, offY),
            static_cast<int>(zoom * static_cast<float>(BlockSize))};
}

int CItemBase::CentredTextX(std::size_t length) const
{
    return m_x + (BlockSize - 8 * static_cast<int>(length)) / 2;
}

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

#include "diagram/model/CTextLabel.h"

namespace dorvik {

LogicalPoint CTextLabel::PlaceForDraw(int offX, int offY, int scrollX, int scrollY, float zoom)
{
    m_fZoom = zoom;
    m_nPage = PageOfY(m_y);
    m_xScreen = ToOutput(m_x, zoom, 0, offX);
    m_yScreen = ToOutput(m_y, zoom, 0, offY);
    return {m_xScreen - scrollX, m_yScreen - scrollY};
}

LogicalRect CTextLabel::HitRect() const
{
    if (!(m_fZoom > 0.0f)) {
        return {m_x, m_y, m_x, m_y};
    }
    // The division is made in single precision, as the zoom is kept.
    const int width = static_cast<int>(static_cast<float>(m_rcText.right - m_rcText.left) / m_fZoom);
    const int height = static_cast<int>(static_cast<float>(m_rcText.bottom - m_rcText.top) / m_fZoom);
    return {m_x, m_y, m_x + width, m_y + height};
}

CTextLabel* CTextLabelList::At(std::ptrdiff_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= labels_.size()) {
        return nullptr;
    }
    return &labels_[static_cast<std::size_t>(index)];
}

const CTextLabel* CTextLabelList::At(std::ptrdiff_t index) const
{
    return const_cast<CTextLabelList*>(this)->At(index);
}

bool CTextLabelList::Remove(std::ptrdiff_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= labels_.size()) {
        return false;
    }
    labels_.erase(labels_.begin() + index);
    return true;
}

int CTextLabelList::HitTest(int x, int y) const
{
    for (std::size_t i = labels_.size(); i-- > 0;) {
        if (labels_[i].HitTest(x, y)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace dorvik

#include "diagram/model/CTextLabel.h"

namespace dorvik {

bool CTextLabel::SetMeasured(LogicalPoint at, LogicalPoint size, float zoom)
{
    const LogicalRect rc{at.x, at.y, at.x + size.x, at.y + size.y};
    const int page = PageOfY(m_y);
    if (rc == m_rcText && zoom == m_fZoom && page == m_nPage) return false;
    m_rcText = rc;
    m_fZoom = zoom;
    m_nPage = page;
    return true;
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

int CTextLabelList::HitTest(int x, int y) const
{
    for (std::size_t i = items_.size(); i-- > 0;) {
        if (items_[i].HitTest(x, y)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace dorvik

/*
 * Records a comment's measured size and finds the comment under a point, topmost first.
 */
#include "diagram/model/CTextLabel.h"

namespace dorvik {

bool CTextLabel::SetMeasured(LogicalPoint at, LogicalPoint pixels, float zoom, LogicalPoint units)
{
    const LogicalRect rc{at.x, at.y, at.x + pixels.x, at.y + pixels.y};
    // The page follows m_y, not `at`, so a move must set m_y before the new measure is recorded.
    const int page = PageOfY(m_y);
    if (rc == m_rcText && zoom == m_fZoom && page == m_nPage && units == m_textUnits) return false;
    m_rcText = rc;
    m_fZoom = zoom;
    m_nPage = page;
    m_textUnits = units;
    return true;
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

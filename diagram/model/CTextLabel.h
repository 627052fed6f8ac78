#pragma once
// Free text comments placed anywhere on a diagram. A comment's hit area is the size of
// its text measured at the zoom the diagram is worked on; the measured rectangle is
// recorded here by the edit that makes, re-texts or moves the comment, and by the view
// for every comment when the zoom, the screen or the whole diagram changes (painting
// only reads it).
#include "diagram/model/DiagramGeometry.h"
#include "diagram/model/ItemList.h"

#include <cstddef>
#include <string>
#include <vector>

namespace dorvik {

class CTextLabel {
public:
    CTextLabel() = default;
    CTextLabel(const CTextLabel&) = default;
    CTextLabel& operator=(const CTextLabel&) = default;
    CTextLabel(CTextLabel&&) noexcept = default;
    CTextLabel& operator=(CTextLabel&&) noexcept = default;
    virtual ~CTextLabel() = default;

    // Records the text measured at a zoom: `size` output pixels from the output corner
    // `at`, and the page of the comment's position. False when nothing changed.
    bool SetMeasured(LogicalPoint at, LogicalPoint size, float zoom);

    // The logical rectangle of the last measure: from (m_x, m_y), the measured size
    // divided by the zoom of that measure, truncated. Empty for a comment never measured.
    LogicalRect HitRect() const;
    bool HitTest(int x, int y) const { return HitRect().Contains(x, y); }
    bool IntersectsRect(const LogicalRect& rc) const { return HitRect().Intersects(rc); }
    friend bool operator==(const CTextLabel&, const CTextLabel&) = default;

    int m_bSelected = 0;
    int m_x = 0;
    int m_y = 0;
    std::string m_strText;
    LogicalRect m_rcText;
    int m_nWord1 = 0; // two words saved with the comment in the diagram file
    int m_nWord2 = 0;
    int m_nPage = 0;
    float m_fZoom = 0.0f; // 0 until the first measure
};

class CTextLabelList : public ItemList<CTextLabel> {
public:
    // The index of the last comment hit (drawn on top); -1 none.
    int HitTest(int x, int y) const;
};

} // namespace dorvik

#pragma once
// Free text comments placed anywhere on a diagram. A comment's size is a property of the
// diagram, in diagram units: the size that holds its text at every zoom the window shows
// it at, so that what keeps it on the pages (a drag, an alignment, a paste, the page
// count) keeps it there whatever the zoom. The window measures it; the edit that makes,
// re-texts or moves a comment records it here, and the view does for every comment when
// the zoom, the screen or the whole diagram changes (painting only reads it). The
// rectangle of the text at the view's zoom is kept beside it for the diagram file.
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

    // Records the text as the window measured it: `pixels` output pixels from the output
    // corner `at` at `zoom`, and `units`, its size in diagram units; and the page of the
    // comment's position. False when nothing changed.
    bool SetMeasured(LogicalPoint at, LogicalPoint pixels, float zoom, LogicalPoint units);

    // The logical rectangle of the text: from (m_x, m_y), its size in diagram units.
    // Empty for a comment never measured.
    LogicalRect HitRect() const { return {m_x, m_y, m_x + m_textUnits.x, m_y + m_textUnits.y}; }
    bool HitTest(int x, int y) const { return HitRect().Contains(x, y); }
    bool IntersectsRect(const LogicalRect& rc) const { return HitRect().Intersects(rc); }
    friend bool operator==(const CTextLabel&, const CTextLabel&) = default;

    int m_bSelected = 0;
    int m_x = 0;
    int m_y = 0;
    std::string m_strText;
    LogicalRect m_rcText; // the text at the zoom of the last measure, in output pixels
    int m_nWord1 = 0; // two words saved with the comment in the diagram file
    int m_nWord2 = 0;
    int m_nPage = 0;
    float m_fZoom = 0.0f; // 0 until the first measure
    // The text's size in diagram units: at every zoom the window shows, the text drawn
    // there lies inside it. (0, 0) until the first measure.
    LogicalPoint m_textUnits;
};

class CTextLabelList : public ItemList<CTextLabel> {
public:
    // The index of the last comment hit (drawn on top); -1 none.
    int HitTest(int x, int y) const;
};

} // namespace dorvik

#pragma once
// The base of every block of a diagram: its type code, label, texts, position, pin
// count, selection and page, its hit tests. Blocks refer to pins and wires by label
// only. What a simulation or a monitored relay gives a block (its value, its simulation
// words) is kept apart, in the run-time table of the simulation.
#include "diagram/model/DiagramGeometry.h"
#include "diagram/model/RunValues.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace dorvik {

class CItemBase {
public:
    virtual ~CItemBase() = default;

    // A new block of the same class with the label, texts, type, pin count, position,
    // scale and the class's own parameter words; selection, flags and page at their
    // defaults.
    virtual std::unique_ptr<CItemBase> Clone() const = 0;

    virtual void SetLabel(std::string_view label) { m_strLabel = label; }
    virtual void SetComment(std::string_view comment) { m_strComment = comment; }
    virtual void SetParamText(std::string_view text) { m_strParam = text; }
    // The parameter text shown under the block, built from its words and the run-time
    // words the simulation or the monitor gave it; the block is left as it is. A class
    // without such a text shows the stored `m_strParam`.
    virtual std::string ParamText(const BlockRunState& /*run*/, RunModes /*modes*/) const { return m_strParam; }
    // Drawing and printing are done by the painter of the diagram view, which only reads
    // the block.

    bool IsSplit() const;
    // The body of the block: (x + 6, y) to (x + 54, y + 60); a split block (x, y) to
    // (x + 48, y + 24).
    LogicalRect HitRect() const;
    // The full square (x, y) to (x + 60, y + 60); a split block as HitRect.
    LogicalRect BoundsRect() const;
    bool HitTest(int x, int y) const { return HitRect().Contains(x, y); }
    bool IntersectsRect(const LogicalRect& rc) const { return BoundsRect().Intersects(rc); }

    // Logical x at which a text of `length` bytes starts, centred over the body.
    int CentredTextX(std::size_t length) const;

    int m_bArranged = 0;
    float m_fScale = 1.0f;
    int m_bSelected = 0;
    int m_nType = 0;
    std::string m_strLabel;
    std::string m_strComment;
    std::string m_strParam;
    int m_x = 0;
    int m_y = 20;
    int m_nPins = 0;
    int m_nPage = 0; // the page of m_y, saved with the block (Diagram::Settle keeps it)
    // Which block this is to the run-time table of the simulation: every block made,
    // read, cloned, pasted or uploaded takes a number no block of the program had
    // before; an undo snapshot and its restore keep it (the block an undo brings back is
    // the one that was recorded). Not saved.
    std::uint64_t m_nIdentity = NewIdentity();
    static std::uint64_t NewIdentity();

    // Copies what every clone keeps from `from` into this fresh block.
    void CopyCloneFields(const CItemBase& from);

protected:
    explicit CItemBase(int type) : m_nType(type) {}
    CItemBase(const CItemBase&) = default;
    CItemBase& operator=(const CItemBase&) = default;
};

inline constexpr int BlockSize = 60;
inline constexpr int SplitBlockWidth = 48;
inline constexpr int SplitBlockHeight = 24;

} // namespace dorvik

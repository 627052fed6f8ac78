/*
 * Checks the blocks of a diagram against the counts of one model. BlockFitsModel decides for a
 * single block, BlocksOutsideModel collects the labels of those that do not fit, in the order of
 * the block list, and JoinLabels makes one line of text from such labels. The diagram and the
 * model are only read.
 */
#include "diagram/model/ModelFit.h"

#include "diagram/model/BlockClasses.h"
#include "diagram/model/ItemType.h"
#include "diagram/model/ModelFiles.h"
#include "diagram/model/NamePool.h"
#include "diagram/model/Overloaded.h"

namespace dorvik {

namespace {

// Numbers start at 1, so 0 never fits, and a model with a count of 0 fits no number.
bool NumberFits(int number, const CModelInfo& model, NumberKind kind)
{
    return number >= 1 && number <= ModelCount(model, kind);
}

// Whether a label is among the model's names of a kind ("I01" .. up to the count).
bool NameFits(const std::string& label, const CModelInfo& model, NameKind kind)
{
    const int count = ModelCount(model, kind);
    for (int n = 1; n <= count && n <= MaxOperandCount; ++n)
        if (label == std::string(NamePrefix(kind)) + FormatLabelNumber(n)) return true;
    return false;
}

} // namespace

bool BlockFitsModel(const CItemBase& block, const CModelInfo& model)
{
    // Types that have a name kind are judged by label alone; the others go on to the numbers
    // stored in their class.
    if (const auto kind = NameKindOfItemType(block.m_nType)) return NameFits(block.m_strLabel, model, *kind);
    return VisitBlock(block, Overloaded{
        [&](const CTimer& t) {
            // A timer in mode 6 needs both its numbers within the count: with 4 timers, numbers 4
            // and 5 do not fit.
            return NumberFits(t.m_nTimerNo1, model, NumberKind::T) &&
                   (t.m_nMode != 6 || NumberFits(t.m_nTimerNo2, model, NumberKind::T));
        },
        [&](const CCounter& c) { return NumberFits(c.m_nCounterNo, model, NumberKind::C); },
        [&](const CRTC& r) { return NumberFits(r.m_nRtcNo, model, NumberKind::R); },
        [&](const CComparator& g) { return NumberFits(g.m_nComparatorNo, model, NumberKind::G); },
        [](const auto&) { return true; }});
}

std::vector<std::string> BlocksOutsideModel(const Diagram& d, const CModelInfo& model)
{
    std::vector<std::string> out;
    for (const CItemBase& b : d.m_blockList) {
        if (!BlockFitsModel(b, model)) out.push_back(b.m_strLabel);
    }
    return out;
}

std::string JoinLabels(const std::vector<std::string>& labels)
{
    std::string out;
    for (const std::string& l : labels) {
        // The separator goes in front of each label once there is text, so an empty list gives an
        // empty string.
        if (!out.empty()) out += ", ";
        out += l;
    }
    return out;
}

} // namespace dorvik

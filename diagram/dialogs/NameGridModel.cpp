/*
 * Copies labels and comments out of the block list and writes edited comments back, matching by
 * label.
 */
#include "diagram/dialogs/NameGridModel.h"

#include "diagram/model/ItemType.h"

namespace dorvik {

std::vector<NameGridRow> NameGridRows(const CItemList& blocks)
{
    std::vector<NameGridRow> rows;
    for (const CItemBase& b : blocks) {
        if (b.m_nType != SplitBlockType) rows.push_back({b.m_strLabel, b.m_strComment});
    }
    return rows;
}

bool ApplyNameGrid(CItemList& blocks, const std::vector<NameGridRow>& rows)
{
    bool changed = false;
    for (const NameGridRow& row : rows) {
        for (CItemBase& b : blocks) {
            // Blocks that already have the comment are skipped, so the result stays false when
            // nothing differs. Rows A/x then A/y leave every block A with y.
            if (b.m_strLabel != row.label || b.m_strComment == row.comment) continue;
            b.SetComment(row.comment);
            changed = true;
        }
    }
    return changed;
}

} // namespace dorvik

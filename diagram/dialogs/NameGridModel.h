#pragma once
// The operand-name grid without its window: one row per block that is not a split
// block, its label and its comment, and the write-back of edited comments to every
// block that bears the row's label.
#include "diagram/model/CItemList.h"

#include <string>
#include <vector>

namespace dorvik {

struct NameGridRow {
    std::string label;
    std::string comment;
};

std::vector<NameGridRow> NameGridRows(const CItemList& blocks);
// Every block whose label equals a row's label gets that row's comment; a later row
// of the same label wins. True when some comment changed.
bool ApplyNameGrid(CItemList& blocks, const std::vector<NameGridRow>& rows);

} // namespace dorvik

#pragma once
// The ordered blocks of a diagram (index 0 the oldest). The list owns its blocks: a
// block taken out with Remove is handed to the caller, Clear destroys them all.
#include "diagram/model/CItemBase.h"
#include "diagram/model/ItemList.h"

#include <string_view>

namespace dorvik {

class CItemList : public ItemList<CItemBase, true> {
public:
    CItemList() = default;
    CItemList(CItemList&&) noexcept = default;
    CItemList& operator=(CItemList&&) noexcept = default;

    // A list of clones of every block, in the same order.
    CItemList CloneAll() const;

    // The index of the last block (drawn on top) whose body holds the point; -1 none.
    int HitTest(int x, int y) const;
    // The index of the first block with this label; -1 none.
    int FindLabel(std::string_view label) const;
};

} // namespace dorvik

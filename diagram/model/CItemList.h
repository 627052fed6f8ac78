#pragma once
// The ordered blocks of a diagram (index 0 the oldest). The list owns its blocks: a
// block taken out with Remove is handed to the caller, Clear destroys them all.
#include "diagram/model/CItemBase.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace dorvik {

class CItemList {
public:
    CItemList() = default;
    CItemList(CItemList&&) noexcept = default;
    CItemList& operator=(CItemList&&) noexcept = default;
    virtual ~CItemList() = default;

    // A list of clones of every block, in the same order.
    CItemList CloneAll() const;

    // Appends a block; a null block is ignored.
    void Append(std::unique_ptr<CItemBase> block);
    // The block at an index; null for an index outside the list.
    CItemBase* At(std::ptrdiff_t index);
    const CItemBase* At(std::ptrdiff_t index) const;
    // Takes the block at an index out of the list; null for an index outside it.
    std::unique_ptr<CItemBase> Remove(std::ptrdiff_t index);
    std::size_t Count() const { return blocks_.size(); }
    void Clear() { blocks_.clear(); }

    // The index of the last block (drawn on top) whose body holds the point; -1 none.
    int HitTest(int x, int y) const;
    // The index of the first block with this label; -1 none.
    int FindLabel(std::string_view label) const;

private:
    std::vector<std::unique_ptr<CItemBase>> blocks_;
};

} // namespace dorvik

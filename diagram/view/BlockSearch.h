#pragma once
// The search of the find-block dialog: the blocks in top-to-bottom order, and the next
// block in either direction whose label or comment equals the text.
#include "diagram/model/CItemList.h"

#include <optional>
#include <string>
#include <vector>

namespace dorvik {

class CBlockSearch {
public:
    // Builds the order from the blocks as they are now (the diagram cannot change
    // while the dialog is open).
    explicit CBlockSearch(const CItemList& blocks);

    // Label mode (0) or comment mode (1).
    void SetField(int field) { m_nField = field; }
    // Downwards restarts from the first block, upwards from the last.
    void SearchDown();
    void SearchUp();

    // The block index of the next match, which becomes the position; nothing (and the
    // position kept) when there is none in the chosen direction.
    std::optional<int> FindNext(const std::string& label, const std::string& comment);

    const std::vector<int>& Order() const { return m_order; }
    int m_bDown = 1;
    int m_nField = 0;
    int m_nPos = -1;

private:
    const CItemList& blocks_;
    std::vector<int> m_order;
};

} // namespace dorvik

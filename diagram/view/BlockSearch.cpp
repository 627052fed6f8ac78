/*
 * Sorts the block indices by top edge once, then walks that order from a remembered position, one
 * step at a time in the chosen direction. SearchDown and SearchUp place the position just outside
 * one end, and a hit in FindNext moves it.
 */
#include "diagram/view/BlockSearch.h"

#include <utility>

namespace dorvik {

CBlockSearch::CBlockSearch(const CItemList& blocks) : blocks_(blocks)
{
    const int n = static_cast<int>(blocks.Count());
    for (int i = 0; i < n; ++i) m_order.push_back(i);
    // The exchange sort the order is defined by: equal tops keep the order it gives.
    for (std::size_t j = 0; j < m_order.size(); ++j)
        for (std::size_t k = j + 1; k < m_order.size(); ++k)
            if (blocks.At(m_order[k])->m_y < blocks.At(m_order[j])->m_y) std::swap(m_order[j], m_order[k]);
}

void CBlockSearch::SearchDown()
{
    m_bDown = 1;
    m_nPos = -1;
}

void CBlockSearch::SearchUp()
{
    m_bDown = 0;
    m_nPos = static_cast<int>(m_order.size());
}

std::optional<int> CBlockSearch::FindNext(const std::string& label, const std::string& comment)
{
    const int n = static_cast<int>(m_order.size());
    const int step = m_bDown != 0 ? 1 : -1;
    // Starting one step past the position makes a repeated call go on to the next match. With
    // three blocks SearchUp sets 3, so place 2 is tried first.
    for (int p = m_nPos + step; p >= 0 && p < n; p += step) {
        const CItemBase* b = blocks_.At(m_order[static_cast<std::size_t>(p)]);
        if (b == nullptr) continue;
        const bool match = m_nField == 0 ? b->m_strLabel == label : b->m_strComment == comment;
        if (match) {
            m_nPos = p;
            return m_order[static_cast<std::size_t>(p)];
        }
    }
    return std::nullopt;
}

} // namespace dorvik

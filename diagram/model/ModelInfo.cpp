/*
 * Copies model records and turns a model index into the relay's code.
 */
#include "diagram/model/ModelInfo.h"

namespace dorvik {

std::unique_ptr<CModelInfo> CModelInfo::Clone() const
{
    auto copy = std::make_unique<CModelInfo>(*this);
    copy->m_nIndex = 0;
    return copy;
}

std::uint8_t GetModelCode(int modelIndex)
{
    // Index 1 has code 0 too, so a result of 0 does not prove a bad index.
    if (modelIndex < 0 || modelIndex >= static_cast<int>(ModelCodeTable.size())) return 0;
    return ModelCodeTable[static_cast<std::size_t>(modelIndex)];
}

} // namespace dorvik

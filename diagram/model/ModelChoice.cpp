/*
 * Works out which models can hold a set of blocks and keeps the list a model dialog shows.
 * ModelsThatFit first reduces the blocks to a count and a highest label number per rule, then
 * tests every model against these totals. Its result can go to ModelChoice::Filtered, while Plain
 * lists all models. In a ModelChoice, m_list translates list positions to model indices, and the
 * accessors by position go through ModelAt for the range check.
 */
#include "diagram/model/ModelChoice.h"

#include "diagram/model/ItemType.h"

#include <algorithm>
#include <array>

namespace dorvik {

namespace {

struct DemandRule {
    int itemType;
    bool highestNumber;
    int CModelInfo::*field;
};

// A block type without a row here demands nothing. Where the flag is true, the label number counts
// as well as the quantity: a single block of type 2 with label number 5 needs a model with at
// least 5 inputs. The inputs row must stay first, because ModelsThatFit adjusts highest[0] by
// position.
constexpr std::array<DemandRule, 12> Rules = {{
    {2, true, &CModelInfo::m_nInputs},
    {3, true, &CModelInfo::m_nAnalogInputs},
    {4, true, &CModelInfo::m_nHsInputs},
    {5, true, &CModelInfo::m_nOutputs},
    {6, false, &CModelInfo::m_nXInputs},
    {7, false, &CModelInfo::m_nYOutputs},
    {11, true, &CModelInfo::m_nPwm},
    {13, true, &CModelInfo::m_nLinks},
    {20, false, &CModelInfo::m_nTimers},
    {21, false, &CModelInfo::m_nCounters},
    {22, false, &CModelInfo::m_nRtc},
    {23, false, &CModelInfo::m_nComparators},
}};

} // namespace

std::vector<int> ModelsThatFit(std::span<const CModelInfo> models, std::span<const BlockDemand> blocks)
{
    std::array<int, Rules.size()> count{};
    std::array<int, Rules.size()> highest{};
    bool hsCounter = false;
    for (const BlockDemand& b : blocks) {
        for (std::size_t r = 0; r < Rules.size(); ++r) {
            if (Rules[r].itemType != b.itemType) continue;
            // Two timers, one of them in mode 6, count as 2 + 1 = 3.
            count[r] += b.itemType == ItemType::Timer && b.timerMode == 6 ? 2 : 1;
            if (Rules[r].highestNumber) highest[r] = std::max(highest[r], b.labelNumber);
        }
        if (b.itemType == ItemType::Counter && (b.counterMode == 6 || b.counterMode == 7)) hsCounter = true;
    }
    // Only the highest number is lowered, not the count, so nine input blocks still need nine
    // inputs.
    if (highest[0] == 9 || highest[0] == 10) highest[0] = 8;

    std::vector<int> fit;
    for (std::size_t i = 0; i < models.size(); ++i) {
        const CModelInfo& m = models[i];
        bool ok = true;
        for (std::size_t r = 0; r < Rules.size() && ok; ++r)
            ok = m.*Rules[r].field >= count[r] && m.*Rules[r].field >= highest[r];
        // The position in the span serves as the index for GetModelCode, so the models must be
        // passed in table order.
        if (ok && hsCounter && (GetModelCode(static_cast<int>(i)) & ModelBitNoAnalog) != 0) ok = false;
        if (ok) fit.push_back(static_cast<int>(i));
    }
    return fit;
}

ModelChoice ModelChoice::Plain(std::span<const CModelInfo> models, std::span<const std::string> texts, int current)
{
    ModelChoice c;
    c.m_models.assign(models.begin(), models.end());
    c.m_texts.assign(texts.begin(), texts.end());
    for (int i = 0; i < static_cast<int>(models.size()); ++i) c.m_list.push_back(i);
    c.m_preselected = current >= 0 && current < c.Count() ? current : 0;
    return c;
}

ModelChoice ModelChoice::Filtered(std::span<const CModelInfo> models, std::span<const std::string> texts,
                                  std::vector<int> fitting, int current)
{
    ModelChoice c;
    c.m_models.assign(models.begin(), models.end());
    c.m_texts.assign(texts.begin(), texts.end());
    // Indices outside the table are dropped here, so each entry of m_list can index m_models
    // without a further check.
    for (int index : fitting)
        if (index >= 0 && index < static_cast<int>(models.size())) c.m_list.push_back(index);
    const auto at = std::find(c.m_list.begin(), c.m_list.end(), current);
    // When the current model is not listed the first entry is preselected; with an empty list that
    // is still 0, and ModelAt(0) then gives nothing.
    c.m_preselected = at == c.m_list.end() ? 0 : static_cast<int>(at - c.m_list.begin());
    return c;
}

std::optional<int> ModelChoice::ModelAt(int position) const
{
    if (position < 0 || position >= Count()) return std::nullopt;
    return m_list[static_cast<std::size_t>(position)];
}

std::string ModelChoice::NameAt(int position) const
{
    const auto index = ModelAt(position);
    return index ? m_models[static_cast<std::size_t>(*index)].m_strName : std::string();
}

const CModelInfo* ModelChoice::ModelInfoAt(int position) const
{
    const auto index = ModelAt(position);
    // The pointer leads into this object's own m_models and must not be used after the ModelChoice
    // is gone.
    return index ? &m_models[static_cast<std::size_t>(*index)] : nullptr;
}

std::string ModelChoice::DescriptionAt(int position) const
{
    const auto index = ModelAt(position);
    // The texts are a separate list that may be shorter than the models, so a model without a text
    // gets an empty description.
    if (!index || static_cast<std::size_t>(*index) >= m_texts.size()) return {};
    return m_texts[static_cast<std::size_t>(*index)];
}

} // namespace dorvik

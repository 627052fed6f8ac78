#pragma once
// The choice of a device model: which models the model dialog lists (all of them for a
// new diagram; for a model change only those that can hold the diagram), which one is
// preselected, and what a diagram's blocks demand of a model.
#include "diagram/model/ModelInfo.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace dorvik {

// What one block of a diagram asks of a model: its type code, its label number (from
// the last character of its label) and, for a counter or a timer, its mode.
struct BlockDemand {
    int itemType = 0;
    int labelNumber = 0;
    int counterMode = 0;
    int timerMode = 0; // a timer in mode 6 times twice and holds two timer numbers
};

// The indices of the models that can hold a diagram with these blocks, in table order:
// enough of each counted kind (a mode-6 timer counts two timers), the highest label number of the numbered kinds within
// the model's count (inputs 9 and 10 count as 8), and no model without high-speed
// counting when a counter counts high-speed inputs (modes 6 and 7).
std::vector<int> ModelsThatFit(std::span<const CModelInfo> models, std::span<const BlockDemand> blocks);

// The list of the model dialog.
class ModelChoice {
public:
    // Every model, in table order.
    static ModelChoice Plain(std::span<const CModelInfo> models, std::span<const std::string> texts, int current);
    // Only the fitting models, in order; the current model preselected when it is among them.
    static ModelChoice Filtered(std::span<const CModelInfo> models, std::span<const std::string> texts,
                                std::vector<int> fitting, int current);

    int Count() const { return static_cast<int>(m_list.size()); }
    // The model index at a list position; nothing outside the list.
    std::optional<int> ModelAt(int position) const;
    std::string NameAt(int position) const;
    // The model record at a list position; null outside the list.
    const CModelInfo* ModelInfoAt(int position) const;
    std::string DescriptionAt(int position) const;
    int Preselected() const { return m_preselected; }

private:
    std::vector<CModelInfo> m_models;
    std::vector<std::string> m_texts;
    std::vector<int> m_list;
    int m_preselected = 0;
};

} // namespace dorvik

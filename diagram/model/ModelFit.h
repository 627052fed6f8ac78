#pragma once
// Which blocks of a diagram lie outside its device model: an operand block whose label
// is not among the model's names of its kind (Ai09 on a model with eight analog
// inputs) and a timer, counter, clock switch or comparator whose number the model does
// not offer (timer 40). A diagram file may hold such blocks; they are kept as stored,
// the user is told once, and the relay is not sent a program with them.
#include "diagram/model/Diagram.h"
#include "diagram/model/ModelInfo.h"

#include <string>
#include <vector>

namespace dorvik {

// Whether one block fits the model (blocks without a name or number kind always do).
bool BlockFitsModel(const CItemBase& block, const CModelInfo& model);

// The labels of the blocks that do not fit, in list order.
std::vector<std::string> BlocksOutsideModel(const Diagram& d, const CModelInfo& model);

// The labels joined for a message: "Ai09, B03".
std::string JoinLabels(const std::vector<std::string>& labels);

} // namespace dorvik

#pragma once
// A diagram holding every kind of block a text display can show, each mode of the blocks
// with modes once: the inputs, expansion inputs, markers and N markers "I01", "X01",
// "M01", "N01", then one timer, counter, clock switch and comparator a mode, labelled
// "B" and a number from `firstNumber` on. With a model that lists one operand of each.
#include "diagram/model/BlockClasses.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/model/Diagram.h"
#include "diagram/model/ItemType.h"
#include "diagram/model/ModelInfo.h"

#include <string>

namespace dorvik::test {

inline CModelInfo OneOperandOfEachKind()
{
    CModelInfo model;
    model.m_nInputs = model.m_nXInputs = model.m_nMarkers = model.m_nNMarkers = 1;
    return model;
}

inline void AddEveryDisplayableBlock(Diagram& d, int firstNumber)
{
    for (const int type : {2, 6, 8, 9}) {
        auto block = MakeBlock(type);
        block->m_strLabel = std::string(GetOperandPrefix(type)) + "01";
        d.m_blockList.Append(std::move(block));
    }
    int number = firstNumber;
    for (const int type : {20, 21, 22, 23})
        for (int mode = 0; ModeNameText(type, mode) != 0; ++mode, ++number) {
            auto block = MakeBlock(type);
            block->m_strLabel = (number < 10 ? "B0" : "B") + std::to_string(number);
            if (auto* t = dynamic_cast<CTimer*>(block.get())) t->m_nMode = mode;
            if (auto* c = dynamic_cast<CCounter*>(block.get())) c->m_nMode = mode;
            if (auto* r = dynamic_cast<CRTC*>(block.get())) r->m_nMode = mode;
            if (auto* g = dynamic_cast<CComparator*>(block.get())) g->m_nMode = mode;
            d.m_blockList.Append(std::move(block));
        }
}

} // namespace dorvik::test

/*
 * Turns mouse events on a simulated diagram into cursor shapes, dialog requests and switched
 * values. Hover and Press leave the run values alone; Release alone changes one, in the run-time
 * table shared with the simulation. It then informs the SimulationInput, if one is set, and asks
 * for a repaint.
 */
#include "diagram/sim/SimulationClicks.h"

#include "diagram/model/BlockClasses.h"
#include "diagram/model/ItemType.h"
#include "diagram/model/NamePool.h"

#include <string_view>

namespace dorvik {

void SimulationClicks::Hover(int block, ClickFeedback& window)
{
    const CItemBase* b = doc_.m_diagram.m_blockList.At(block);
    if (b == nullptr) return;
    if (InFamily(b->m_nType, family::Switchable)) window.SetCursorShape(CursorToggle);
    else if (b->m_nType == ItemType::HsInput) window.SetCursorShape(CursorHsInput);
}

void SimulationClicks::Press(int block, LogicalPoint client, ClickFeedback& window)
{
    const CItemBase* b = doc_.m_diagram.m_blockList.At(block);
    if (b == nullptr) {
        if (input_ != nullptr) input_->CloseValueDialog();
        return;
    }
    if (b->m_nType == ItemType::HsInput) {
        doc_.m_bModified = true;
        window.SetCursorShape(CursorHsInput);
        if (input_ != nullptr) input_->OpenHsValueDialog(block, client);
    } else if (InFamily(b->m_nType, family::Switchable)) {
        window.SetCursorShape(CursorToggle);
    }
}

// Switching waits for the release. A high-speed input only gets its cursor here, because Press has
// already asked for its dialog.
void SimulationClicks::Release(int block, ClickFeedback& window)
{
    CItemBase* b = doc_.m_diagram.m_blockList.At(block);
    if (b == nullptr) return;
    if (b->m_nType == ItemType::HsInput) {
        window.SetCursorShape(CursorHsInput);
        return;
    }
    if (!InFamily(b->m_nType, family::Switchable)) return;
    window.SetCursorShape(CursorToggle);
    BlockRunState& run = run_.Of(*b);
    // A held block keeps its value. The empty label must be ruled out before size() - 1 below,
    // which would wrap around.
    if (run.m_bHeld != 0 || b->m_strLabel.empty()) return;
    const int n = ParseLabelNumber(std::string_view(b->m_strLabel).substr(b->m_strLabel.size() - 1));
    // Models without the expansion bit have no inputs I7, I8, IB and IC to switch.
    if (b->m_nType == ItemType::Input && (doc_.m_nModelCode & 0x10) == 0 && (n == 7 || n == 8 || n == 11 || n == 12)) return;
    run.m_nPrevValue = run.m_nValue;
    // Any nonzero value switches to 0, and 0 to 1.
    run.m_nValue = run.m_nValue == 0 ? 1 : 0;
    run.m_bUserSet = 1;
    // The operand kind is the first letter of the block's prefix: I, X, M or N.
    if (input_ != nullptr) input_->OperandSwitched(GetOperandPrefix(b->m_nType).front(), n, run.m_nValue);
    window.Repaint();
}

} // namespace dorvik

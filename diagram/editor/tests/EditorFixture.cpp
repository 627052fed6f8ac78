/*
 * Builds small diagrams for the editing tests and checks that the links in them agree. A test
 * starts from a diagram with a name pool, places blocks, which puts their pins into the diagram's
 * link list, and then wires pins found by label, number and direction. Blocks must be placed
 * before they are wired, because a pin lookup that finds nothing throws. After an edit the checker
 * compares pins with wires, two records of the same links.
 */
#include "EditorFixture.h"

#include "diagram/editor/EditorSupport.h"
#include "diagram/editor/Linking.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/model/PinLayout.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace dorvik::editor::test {

CModelInfo SmallModel()
{
    CModelInfo m;
    m.m_strName = "test";
    m.m_nInputs = m.m_nAnalogInputs = m.m_nOutputs = m.m_nXInputs = m.m_nYOutputs = 4;
    m.m_nLinks = m.m_nTextDisplays = m.m_nMarkers = m.m_nNMarkers = m.m_nPwm = m.m_nShift = 4;
    m.m_nRtc = m.m_nTimers = m.m_nCounters = m.m_nComparators = m.m_nHsInputs = 4;
    return m;
}

Diagram MakeDiagram()
{
    Diagram d;
    d.m_pNamePool = std::make_unique<CNamePool>(SmallModel());
    return d;
}

CItemBase& Place(Diagram& d, int type, const std::string& label, int x, int y, int mode)
{
    std::unique_ptr<CItemBase> block = MakeBlock(type);
    EXPECT_TRUE(block);
    block->m_strLabel = label;
    block->m_x = x;
    block->m_y = y;
    // The mode goes into the class's own field as well as to the two pin calls below, so that the
    // block and its pins agree.
    if (type == 20) static_cast<CTimer&>(*block).m_nMode = mode;
    if (type == 21) static_cast<CCounter&>(*block).m_nMode = mode;
    if (type == 23) static_cast<CComparator&>(*block).m_nMode = mode;
    if (type == 36) static_cast<CSplitBlock&>(*block).m_bSecond = mode;
    block->m_nPins = PinCountOf(type, mode).value_or(0);
    EXPECT_TRUE(MakeBlockPins(*block, mode, d.m_linkList));
    // Moving the unique_ptr does not move the block, so this reference stays good, and tests keep
    // it while they place more blocks.
    CItemBase& ref = *block;
    d.m_blockList.Append(std::move(block));
    return ref;
}

CPin& PinOf(Diagram& d, const std::string& label, const std::string& number, int direction)
{
    // Direction is part of the key because numbers repeat: a counter in mode 0 has both an input 1
    // and an output 1.
    const int index = FindBlockPin(d.m_linkList, label, number, direction);
    if (index < 0) throw std::runtime_error(label + " has no pin " + number); // the test fails
    return *d.m_linkList.At(index);
}

CPin& Out(Diagram& d, const std::string& label, const std::string& number)
{
    return PinOf(d, label, number, PinOutput);
}

CPin& In(Diagram& d, const std::string& label, const std::string& number)
{
    return PinOf(d, label, number, PinInput);
}

void Wire(Diagram& d, const std::string& from, const std::string& fromPin, const std::string& to,
          const std::string& toPin)
{
    // Copies, so that the arguments do not refer into the pin list of the diagram that ConnectPins
    // changes.
    const CPin out = Out(d, from, fromPin);
    const CPin in = In(d, to, toPin);
    EXPECT_TRUE(ConnectPins(d, out, in, true));
}

std::string CheckLinkInvariants(const Diagram& d)
{
    std::ostringstream out;
    for (const CPin& p : d.m_linkList.Pins()) {
        int starting = 0;
        int ending = 0;
        const CWire* into = nullptr;
        for (const CWire& w : d.m_wireList) {
            if (w.m_nStartPin == p.m_nId) ++starting;
            if (w.m_nEndPin == p.m_nId) {
                ++ending;
                into = &w;
            }
        }
        if (p.IsOutput() && p.FanOut != starting)
            out << p.m_strLabel << "/" << p.PinNumber << " fan-out " << p.FanOut << " wires " << starting << "; ";
        if (!p.IsOutput()) {
            // With two wires the expected flag is 0, so an input with flag 0 would pass without
            // the ending > 1 test.
            if (p.m_bConnected != (ending == 1 ? 1 : 0) || ending > 1)
                out << p.m_strLabel << "/" << p.PinNumber << " connected " << p.m_bConnected << " wires " << ending << "; ";
            if (into && (p.DriverLabel != into->m_strFrom || p.m_nDriverPin != into->m_nStartPin))
                out << p.m_strLabel << "/" << p.PinNumber << " driver " << p.DriverLabel << "; ";
            if (!into && !p.DriverLabel.empty()) out << p.m_strLabel << "/" << p.PinNumber << " driver without wire; ";
        }
    }
    for (const CWire& w : d.m_wireList) {
        // The loop over pins cannot notice a wire whose end id matches no pin, so wires get their
        // own pass.
        if (FirstPinIndexById(d.m_linkList, w.m_nStartPin) < 0 || FirstPinIndexById(d.m_linkList, w.m_nEndPin) < 0)
            out << "wire " << w.m_strFrom << "->" << w.m_strTo << " dangling; ";
    }
    return out.str();
}

} // namespace dorvik::editor::test

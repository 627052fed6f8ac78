/*
 * Gives a dialog test a diagram that it fills step by step and then hands to the code under test
 * through Context. Place adds a block and its pins, Connect joins two pins already there, and Pin
 * and PinCount look up the result by block label. Blocks must be placed before they are connected.
 * The fixture must outlive a context taken from it, since the context points to its run-time
 * words.
 */
#pragma once
// A small diagram on a model made in code, for the block dialog tests: blocks placed
// with their pins and names marked in the pool, and wires between pins.
#include "diagram/sim/RunState.h"
#include "diagram/dialogs/BlockEditing.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/model/PinLayout.h"

#include <memory>
#include <string>

namespace dorvik::testing {

inline CModelInfo SmallModel()
{
    CModelInfo m;
    m.m_strName = "TEST";
    // BlockListRowsTest relies on this limit: I0C is input 12 and must fall outside it.
    m.m_nInputs = 8;
    m.m_nAnalogInputs = 2;
    m.m_nOutputs = 4;
    m.m_nXInputs = 4;
    m.m_nYOutputs = 4;
    m.m_nLinks = 2;
    m.m_nTextDisplays = 3;
    m.m_nMarkers = 15;
    m.m_nNMarkers = 15;
    m.m_nPwm = 2;
    m.m_nShift = 1;
    m.m_nRtc = 4;
    m.m_nTimers = 3;
    m.m_nCounters = 4;
    m.m_nComparators = 2;
    m.m_nHsInputs = 2;
    return m;
}

class DiagramFixture {
public:
    explicit DiagramFixture(CModelInfo m = SmallModel()) : model(std::move(m))
    {
        // The pool is built from the member model, because the parameter m has been moved from by
        // now.
        diagram.m_pNamePool = std::make_unique<CNamePool>(model);
    }

    // A block with its pins for its mode; operand names and resource numbers marked.
    template <class T = CItemBase>
    T& Place(int type, const std::string& label, int mode = 0)
    {
        auto block = MakeBlock(type);
        block->SetLabel(label);
        if (auto* t = dynamic_cast<CTimer*>(block.get())) {
            t->m_nMode = mode;
            // at(0) throws if the pool hands back no number, which ends the test here. Mode 6
            // takes a second number for its second time.
            t->m_nTimerNo1 = diagram.m_pNamePool->TakeNumbers(NumberKind::T, 1).at(0);
            if (mode == 6) t->m_nTimerNo2 = diagram.m_pNamePool->TakeNumbers(NumberKind::T, 1).at(0);
        }
        if (auto* c = dynamic_cast<CCounter*>(block.get())) {
            c->m_nMode = mode;
            if (c->IsHighSpeed()) ++diagram.m_nHsCounters;
        }
        if (auto* c = dynamic_cast<CComparator*>(block.get())) c->m_nMode = mode;
        // For a type and mode without a known pin count the block keeps the count it was made
        // with.
        if (auto n = PinCountOf(type, mode)) block->m_nPins = *n;
        MakeBlockPins(*block, mode, diagram.m_linkList);
        if (auto kind = NameKindOfItemType(type)) diagram.m_pNamePool->MarkUsed(*kind, label);
        // The reference is taken before the move, which leaves block empty.
        auto& ref = *block;
        diagram.m_blockList.Append(std::move(block));
        // The cast is not checked at run time, so T must match the type number, as in
        // Place<CTimer>(20, ...).
        return static_cast<T&>(ref);
    }

    CPin* Pin(const std::string& label, const std::string& number, int direction)
    {
        // Input and output pins of a block can share a number, so the direction is part of the
        // search. The first match is returned, or null if there is none.
        for (CPin& p : diagram.m_linkList) {
            if (p.m_strLabel == label && p.PinNumber == number && p.PinDirection == direction) return &p;
        }
        return nullptr;
    }
    int PinCount(const std::string& label) const
    {
        int n = 0;
        // Counts inputs and outputs together.
        for (const CPin& p : diagram.m_linkList.Pins()) n += p.m_strLabel == label;
        return n;
    }

    // Output "0" of `from` to input `number` of `to`.
    void Connect(const std::string& from, const std::string& to, const std::string& number, const std::string& out = "0")
    {
        CPin* o = Pin(from, out, PinOutput);
        CPin* i = Pin(to, number, PinInput);
        CWire w;
        w.m_strFrom = from;
        w.m_strTo = to;
        w.m_nStartPin = o->m_nId;
        w.m_nEndPin = i->m_nId;
        diagram.m_wireList.Append(w);
        // A connection is recorded in three places: the wire, the input's driver label and pin id,
        // and the output's fan-out. They are set together so that code reading any one of them
        // finds the same connection.
        i->m_bConnected = 1;
        i->DriverLabel = from;
        i->m_nDriverPin = o->m_nId;
        ++o->FanOut;
    }

    BlockEditContext Context(bool simulating = false)
    {
        return BlockEditContext{diagram, model, modelCode, pins, messages, strings, simulating, false, &run};
    }
    // The run-time words the dialogs show and set.
    DiagramRunState run;

    CModelInfo model;
    Diagram diagram;
    // Built from diagram, so it must stay declared after it.
    DiagramPinOps pins{diagram};
    platform::RecordingMessageSink messages;
    platform::StringTable strings;
    int modelCode = 0;
};

} // namespace dorvik::testing

#pragma once
// A small diagram builder for the simulation tests: blocks with their pins, links
// between them, a clock the test sets and window timers that only record.
#include "diagram/model/BlockClasses.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/model/PinLayout.h"
#include "diagram/sim/DiagramSimulation.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace dorvik::test {

class FixedClock final : public PcClock {
public:
    ClockReading Now() const override { return now; }
    ClockReading now;
};

class RecordingTimers final : public ViewTimers {
public:
    void SetTimer(int id, int periodMs) override { running[id] = periodMs; }
    void KillTimer(int id) override { running.erase(id); }
    bool Runs(int id) const { return running.count(id) != 0; }
    std::map<int, int> running;
};

class SimFixture {
public:
    SimFixture() : SimFixture(own_) {}
    // Builds on and simulates a diagram of the caller's (a document's).
    explicit SimFixture(Diagram& d) : diagram(d), sim(diagram, clock, timers) { sim.ReadModes(modes); }

    // A block of a type with its pins; `mode` for timers, counters, comparators,
    // clock switches and split halves.
    template <class T = CItemBase>
    T& Add(int type, const std::string& label, int mode = 0)
    {
        auto block = MakeBlock(type);
        block->SetLabel(label);
        if (auto* t = dynamic_cast<CTimer*>(block.get())) t->m_nMode = mode;
        if (auto* c = dynamic_cast<CCounter*>(block.get())) c->m_nMode = mode;
        if (auto* c = dynamic_cast<CComparator*>(block.get())) c->m_nMode = mode;
        if (auto* r = dynamic_cast<CRTC*>(block.get())) r->m_nMode = mode;
        if (auto* s = dynamic_cast<CSplitBlock*>(block.get())) s->m_bSecond = mode;
        EXPECT_TRUE(MakeBlockPins(*block, mode, diagram.m_linkList));
        CItemBase* raw = block.get();
        diagram.m_blockList.Append(std::move(block));
        return dynamic_cast<T&>(*raw);
    }

    CPin* FindPin(const std::string& owner, int direction, const std::string& number)
    {
        for (CPin& p : diagram.m_linkList) {
            if (p.m_strLabel == owner && p.PinDirection == direction && p.PinNumber == number) return &p;
        }
        return nullptr;
    }

    // Links output `outPin` of `from` to input `inPin` of `to`, with its wire.
    void Link(const std::string& from, const std::string& to, int inPin, const std::string& outPin = "0")
    {
        CPin* out = FindPin(from, PinOutput, outPin);
        CPin* in = FindPin(to, PinInput, std::to_string(inPin));
        ASSERT_TRUE(out && in) << from << " -> " << to;
        in->m_bConnected = 1;
        in->DriverLabel = from;
        in->m_nDriverPin = out->m_nId;
        ++out->FanOut;
        CWire w;
        w.m_strFrom = from;
        w.m_strTo = to;
        w.m_nStartPin = out->m_nId;
        w.m_nEndPin = in->m_nId;
        diagram.m_wireList.Append(std::move(w));
    }

    CItemBase& Block(const std::string& label) { return *diagram.m_blockList.At(diagram.m_blockList.FindLabel(label)); }
    // A block's words in the simulation's run-time table.
    BlockRunState& RunOf(const std::string& label) { return sim.Run().Block(label); }
    BlockRunState& RunOf(const CItemBase& block) { return sim.Run().Of(block); }
    int Value(const std::string& label) { return RunOf(label).m_nValue; }
    // The state of wire `index` in the run-time table.
    int WireValue(std::size_t index) { return sim.Run().Wire(*diagram.m_wireList.At(static_cast<std::ptrdiff_t>(index))).m_nValue; }
    // Sets an input block's state as a panel does.
    void SetInput(const std::string& label, int value)
    {
        auto& b = Block(label);
        BlockRunState& run = RunOf(label);
        run.m_nPrevValue = run.m_nValue;
        run.m_nValue = value;
        if (dynamic_cast<CInput*>(&b)) run.m_bUserSet = 1;
    }
    void Start()
    {
        if (!sim.IsSimulating()) sim.OnSimulation();
    }
    void Scan(int n = 1)
    {
        for (int i = 0; i < n; ++i) sim.OnScanTimer();
    }
    // One 400 ms step: the timer blocks advance, then a scan.
    void Step(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            sim.OnTimerBlocksTick();
            sim.OnScanTimer();
        }
    }

private:
    Diagram own_;

public:
    Diagram& diagram;
    FixedClock clock;
    RecordingTimers timers;
    DiagramSimulation sim;
    // The window's modes the simulation reads.
    DiagramModes modes;
};

} // namespace dorvik::test

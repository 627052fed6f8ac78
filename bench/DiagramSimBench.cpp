// One scan of a full diagram: 99 function blocks of every kind fed by inputs and
// analog inputs, ending in outputs and markers.
#include "diagram/model/BlockClasses.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/model/NamePool.h"
#include "diagram/model/Overloaded.h"
#include "diagram/model/PinLayout.h"
#include "diagram/sim/DiagramSimulation.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace dorvik;

// Drops every timer request: the benchmark loop calls the scan and tick handlers itself, so no
// real timer is needed.
class NoTimers final : public ViewTimers {
public:
    void SetTimer(int, int) override {}
    void KillTimer(int) override {}
};

class NoonClock final : public PcClock {
public:
    // Returns one fixed reading, so blocks that depend on the clock see no time pass between
    // scans.
    ClockReading Now() const override { return {26, 6, 1, 1, 12, 0}; }
};

struct FullDiagram {
    Diagram diagram;

    CPin* Pin(const std::string& owner, int direction, const std::string& number)
    {
        // A linear search by owner label, direction and number; null when no pin matches, which
        // Link relies on.
        for (CPin& p : diagram.m_linkList) {
            if (p.m_strLabel == owner && p.PinDirection == direction && p.PinNumber == number) return &p;
        }
        return nullptr;
    }
    void Add(int type, const std::string& label, int mode = 0)
    {
        auto block = MakeBlock(type);
        block->SetLabel(label);
        // The empty generic lambda takes the kinds that have no settings here. The mode set on the
        // block must be the one passed to MakeBlockPins below.
        VisitBlock(*block, Overloaded{[&](CTimer& t) { t.m_nMode = mode, t.m_fPreset1 = 1.0f, t.m_fPreset2 = 1.0f; },
                                      [&](CCounter& c) { c.m_nMode = mode, c.m_nPreset = 5; },
                                      [&](CComparator& c) { c.m_nMode = mode; },
                                      [&](CRTC& r) { r.m_nMode = mode, r.m_nOffHour = 23; },
                                      [](auto&) {}});
        MakeBlockPins(*block, mode, diagram.m_linkList);
        diagram.m_blockList.Append(std::move(block));
    }
    void Link(const std::string& from, const std::string& to, int inPin)
    {
        CPin* out = Pin(from, PinOutput, "0");
        CPin* in = Pin(to, PinInput, std::to_string(inPin));
        // Checked before anything is written, so a missing pin leaves the diagram unchanged.
        if (!out || !in) return;
        // One link is recorded on the input pin, in the output's FanOut and as a wire; the three
        // must agree.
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

    FullDiagram()
    {
        std::vector<std::string> sources;
        for (int n = 1; n <= 12; ++n) {
            Add(2, "I" + FormatLabelNumber(n));
            sources.push_back("I" + FormatLabelNumber(n));
        }
        Add(3, "Ai01");
        Add(3, "Ai02");
        // 99 blocks over 16 kinds make six full rounds and three more, so 16, 17 and 18 occur
        // seven times and the others six.
        constexpr std::array<int, 16> kinds = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
        for (int k = 0; k < 99; ++k) {
            const int type = kinds[static_cast<std::size_t>(k) % kinds.size()];
            // Type 22 falls on k = 6, 22, 38 and so on, giving modes 0, 1, 2 in turn.
            const int mode = type == 20 ? k % 7 : type == 21 ? k % 6 : type == 22 ? k % 3 : type == 23 ? k % 5 : 0;
            const std::string label = (k + 1 < 10 ? "B0" : "B") + std::to_string(k + 1);
            Add(type, label, mode);
            const int inputs = type == 23 ? 1 : (type >= 24 && type <= 29) ? 3 : (type == 17 || type == 30 || type == 20 || type == 21) ? 2 : 1;
            // The size * 7 term vanishes under the modulus, leaving k * 3 + i. For k = 5 there are
            // 17 sources, so input 1 takes index 16 (B05) and input 2 wraps to index 0.
            for (int i = 1; i <= inputs; ++i)
                Link(sources[(sources.size() * 7 + static_cast<std::size_t>(k * 3 + i)) % sources.size()], label, i);
            if (type == 23) {
                Link("Ai01", label, 2);
                Link("Ai02", label, 3);
            }
            // Added only after its own inputs are linked, so a block is driven by earlier ones and
            // no loop can form.
            sources.push_back(label);
        }
        // With 111 sources, the Q blocks take B99 down to B92 and the M blocks below take B91 down
        // to B77.
        for (int n = 1; n <= 8; ++n) Add(5, "Q" + FormatLabelNumber(n)), Link(sources[sources.size() - static_cast<std::size_t>(n)], "Q" + FormatLabelNumber(n), 1);
        for (int n = 1; n <= 15; ++n) Add(8, "M" + FormatLabelNumber(n)), Link(sources[sources.size() - 8 - static_cast<std::size_t>(n)], "M" + FormatLabelNumber(n), 1);
    }
};

void BM_DiagramScan(benchmark::State& state)
{
    FullDiagram full;
    NoTimers timers;
    NoonClock clock;
    DiagramSimulation sim(full.diagram, clock, timers);
    // Done once before the loop, so starting the simulation is not timed.
    sim.OnSimulation();
    int phase = 0;
    for (auto _ : state) {
        // The inputs change as a user would switch them, every scan one of them.
        BlockRunState& in = sim.Run().Of(*full.diagram.m_blockList.At(phase % 12));
        in.m_nValue = !in.m_nValue;
        ++phase;
        sim.OnTimerBlocksTick();
        benchmark::DoNotOptimize(sim.OnScanTimer());
    }
    // 12 + 2 + 99 + 8 + 15 = 136 blocks.
    state.counters["blocks"] = static_cast<double>(full.diagram.m_blockList.Count());
}
BENCHMARK(BM_DiagramScan)->Unit(benchmark::kMicrosecond);

} // namespace

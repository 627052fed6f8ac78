// The editing operations on a full diagram: the automatic arrangement of 99 function
// blocks with their inputs and outputs, a random sequence of 10,000 checked connect
// and unlink operations (each connect passes the connection rules and the loop walk),
// and one step of a drag of everything selected, on the largest diagram a relay holds
// and on a denser one of 448 blocks.
#include "diagram/editor/AutoArrange.h"
#include "diagram/editor/Linking.h"
#include "diagram/editor/MoveAlign.h"
#include "diagram/editor/Selection.h"
#include "diagram/link/tests/TransferSamples.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/model/PinLayout.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

using namespace dorvik;

CItemBase& Place(Diagram& d, int type, const std::string& label, int x, int y)
{
    std::unique_ptr<CItemBase> block = MakeBlock(type);
    block->m_strLabel = label;
    block->m_x = x;
    block->m_y = y;
    block->m_nPins = PinCountOf(type, 0).value_or(0);
    MakeBlockPins(*block, 0, d.m_linkList);
    CItemBase& ref = *block;
    d.m_blockList.Append(std::move(block));
    return ref;
}

const CPin& PinOf(const Diagram& d, const std::string& label, const std::string& number, int direction)
{
    for (const CPin& p : d.m_linkList.Pins())
        if (p.m_strLabel == label && p.PinNumber == number && p.PinDirection == direction) return p;
    std::abort();
}

std::string Label(const char* prefix, int n)
{
    std::string label(prefix);
    if (n < 10) label.push_back('0');
    label.append(std::to_string(n));
    return label;
}

// Eight inputs and eight chains of gates, 99 gates in all: each gate takes the gate
// before it in its chain and its chain's input; each chain ends at an output.
Diagram FullDiagram()
{
    Diagram d;
    for (int k = 1; k <= 8; ++k) Place(d, 2, Label("I", k), 0, 60 * k);
    std::vector<std::string> last(8);
    for (int k = 1; k <= 99; ++k) {
        const std::size_t chain = static_cast<std::size_t>(k % 8);
        const std::string label = Label("B", k);
        const std::string input = Label("I", static_cast<int>(chain) + 1);
        Place(d, last[chain].empty() ? 31 : 24, label, 10 * k, 20 * k);
        editor::ConnectPins(d, PinOf(d, input, "0", PinOutput), PinOf(d, label, "1", PinInput), true);
        if (!last[chain].empty())
            editor::ConnectPins(d, PinOf(d, last[chain], "0", PinOutput), PinOf(d, label, "2", PinInput), true);
        last[chain] = label;
    }
    for (std::size_t c = 0; c < 8; ++c) {
        const std::string label = Label("Q", static_cast<int>(c) + 1);
        Place(d, 5, label, 1000, 60 * static_cast<int>(c));
        editor::ConnectPins(d, PinOf(d, last[c], "0", PinOutput), PinOf(d, label, "1", PinInput), true);
    }
    return d;
}

// Eight inputs per chain group, 384 gates in 32 chains and an output per chain: 448
// blocks, every gate input linked.
Diagram StressDiagram()
{
    Diagram d;
    d.m_nPages = 8;
    constexpr int Chains = 32;
    constexpr int Gates = 384;
    for (int k = 1; k <= Chains; ++k) Place(d, 2, Label("I", k), 0, 60 * k);
    std::vector<std::string> last(Chains);
    for (int k = 1; k <= Gates; ++k) {
        const std::size_t chain = static_cast<std::size_t>(k % Chains);
        const std::string label = Label("B", k);
        const std::string input = Label("I", static_cast<int>(chain) + 1);
        Place(d, last[chain].empty() ? 31 : 24, label, 100 + 70 * (k / Chains), 60 * static_cast<int>(chain));
        editor::ConnectPins(d, PinOf(d, input, "0", PinOutput), PinOf(d, label, "1", PinInput), true);
        if (!last[chain].empty())
            editor::ConnectPins(d, PinOf(d, last[chain], "0", PinOutput), PinOf(d, label, "2", PinInput), true);
        last[chain] = label;
    }
    for (std::size_t c = 0; c < Chains; ++c) {
        const std::string label = Label("Q", static_cast<int>(c) + 1);
        Place(d, 5, label, 1000, 60 * static_cast<int>(c));
        editor::ConnectPins(d, PinOf(d, last[c], "0", PinOutput), PinOf(d, label, "1", PinInput), true);
    }
    return d;
}

class Silent : public platform::MessageSink {
public:
    platform::MessageAnswer show(const platform::Message&) override { return platform::MessageAnswer::Ok; }
};

} // namespace

static void BM_AutoArrangeFullDiagram(benchmark::State& state)
{
    Diagram d = FullDiagram();
    const DiagramSnapshot start = d.TakeSnapshot();
    Silent silent;
    bool arranged = false;
    for (auto _ : state) {
        state.PauseTiming();
        d.Restore(start);
        state.ResumeTiming();
        arranged = editor::AutoArrange(d, silent);
        editor::AdjustMultiInputWires(d);
    }
    state.counters["blocks"] = static_cast<double>(d.m_blockList.Count());
    state.counters["pages"] = d.m_nPages;
    state.counters["arranged"] = arranged ? 1 : 0;
}
BENCHMARK(BM_AutoArrangeFullDiagram)->Unit(benchmark::kMicrosecond);

static void BM_RandomConnectUnlink10000(benchmark::State& state)
{
    Diagram d = FullDiagram();
    const DiagramSnapshot start = d.TakeSnapshot();
    std::size_t linked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        d.Restore(start);
        std::mt19937 random(10000);
        state.ResumeTiming();
        linked = 0;
        for (int op = 0; op < 10000; ++op) {
            const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
            const CPin& a = *d.m_linkList.At(static_cast<std::ptrdiff_t>(pick(d.m_linkList.Count())));
            if (op % 2 == 0) {
                const CPin& b = *d.m_linkList.At(static_cast<std::ptrdiff_t>(pick(d.m_linkList.Count())));
                linked += editor::ConnectPins(d, a, b, false) ? 1 : 0;
            } else if (!a.PinNumber.empty()) {
                const CItemBase* owner = d.m_blockList.At(d.m_blockList.FindLabel(a.m_strLabel));
                editor::UnlinkInput(d, *owner, std::stoi(a.PinNumber), a.PinDirection);
            }
        }
    }
    state.counters["linked"] = static_cast<double>(linked);
    state.counters["wires"] = static_cast<double>(d.m_wireList.Count());
}
BENCHMARK(BM_RandomConnectUnlink10000)->Unit(benchmark::kMillisecond);

// One mouse move of a drag of everything: the largest diagram a relay holds (argument 0,
// 187 blocks) and the 448-block stress diagram (argument 1). Moves go back and forth by
// 10 units.
static void BM_DragStepSelectAll(benchmark::State& state)
{
    std::unique_ptr<CMirelPCDoc> doc;
    Diagram stress;
    if (state.range(0) == 0) doc = transfertest::FullDocument();
    else stress = StressDiagram();
    Diagram& d = doc ? doc->m_diagram : stress;
    editor::Selection sel;
    editor::SelectAll(d, sel);
    // The drag is made on the press, as the view makes it; each iteration is one move.
    editor::SelectionDrag drag(d, sel, {500, 300});
    int step = 0;
    for (auto _ : state) {
        const int delta = (step++ % 2 == 0) ? 10 : 0;
        drag.MoveTo({500 + delta, 300 + delta});
        benchmark::DoNotOptimize(d.m_blockList.At(0)->m_x);
    }
    state.counters["blocks"] = static_cast<double>(d.m_blockList.Count());
    state.counters["wires"] = static_cast<double>(d.m_wireList.Count());
    state.counters["pins"] = static_cast<double>(d.m_linkList.Count());
}
BENCHMARK(BM_DragStepSelectAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

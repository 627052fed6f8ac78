// The junction rebuild runs after every edit: how long a whole 200-line rebuild takes.
#include "ladder/program/DefaultParams.h"
#include "ladder/program/Junctions.h"

#include <benchmark/benchmark.h>

#include <memory>

static void BM_RebuildJunctions(benchmark::State& state)
{
    auto t = std::make_unique<selvan::ProgramTables>();
    selvan::LoadDefaultParams(*t);
    for (int line = 1; line < 200; ++line) {
        t->LadderGrid[static_cast<std::size_t>(line * 12)] = 'I';
        t->LadderGrid[static_cast<std::size_t>(line * 12 + 1)] = '1';
        if (line % 2) t->LinkPlane[static_cast<std::size_t>(line * 12 + 2)] = 3;
    }
    // The tables are set up once, outside the timing, so from the second iteration on the rebuild
    // works over its own earlier result.
    for (auto _ : state) {
        selvan::RebuildJunctions(*t);
        benchmark::DoNotOptimize(t->LadderGrid.data());
    }
}
BENCHMARK(BM_RebuildJunctions);

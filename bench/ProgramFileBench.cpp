// Reading and writing a ".lqd" program with every table and string full: the in-memory
// encoding and decoding, and the whole save and load through a file.
#include "ladder/program/DefaultParams.h"
#include "ladder/program/ProgramFile.h"
#include "ladder/program/tests/FileTestSupport.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<selvan::ProgramTables> fullProgram()
{
    auto t = std::make_unique<selvan::ProgramTables>();
    selvan::InitStartValues(*t);
    selvan::ResetForNewProgram(*t, "/");
    selvan::LoadDefaultParams(*t);
    selvan::testing::FillEveryTable(*t);
    return t;
}

} // namespace

static void BM_EncodeFullProgram(benchmark::State& state)
{
    auto t = fullProgram();
    for (auto _ : state) benchmark::DoNotOptimize(selvan::EncodeProgramFile(*t));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(selvan::EncodeProgramFile(*t).size()));
}
BENCHMARK(BM_EncodeFullProgram);

static void BM_DecodeFullProgram(benchmark::State& state)
{
    auto t = fullProgram();
    const std::vector<std::uint8_t> image = selvan::EncodeProgramFile(*t);
    auto target = std::make_unique<selvan::ProgramTables>();
    for (auto _ : state) {
        if (!selvan::DecodeProgramFile(image, *target)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(target->SymbolTable.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(image.size()));
}
BENCHMARK(BM_DecodeFullProgram);

static void BM_SaveFullProgram(benchmark::State& state)
{
    selvan::testing::TempDir dir;
    auto t = fullProgram();
    for (auto _ : state)
        if (!selvan::SaveProgramFile(dir / "full.lqd", *t)) state.SkipWithError("save failed");
}
BENCHMARK(BM_SaveFullProgram)->Unit(benchmark::kMicrosecond);

static void BM_LoadFullProgram(benchmark::State& state)
{
    selvan::testing::TempDir dir;
    auto t = fullProgram();
    if (!selvan::SaveProgramFile(dir / "full.lqd", *t)) state.SkipWithError("save failed");
    for (auto _ : state)
        if (!selvan::LoadProgramFile(dir / "full.lqd", *t)) state.SkipWithError("load failed");
}
BENCHMARK(BM_LoadFullProgram)->Unit(benchmark::kMicrosecond);

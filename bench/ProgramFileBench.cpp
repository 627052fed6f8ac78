// Reading and writing a ".lqd" program with every table and string full: the in-memory
// encoding and decoding, and the whole save and load through a file.
#include "ladder/program/DefaultParams.h"
#include "ladder/program/ProgramFile.h"
#include "ladder/program/tests/FileTestSupport.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The worst case for the encoder and decoder. The three set-up calls give a valid new program, and
// the filling comes last so that none of them writes over it.
std::unique_ptr<selvan::ProgramTables> fullProgram()
{
    auto t = std::make_unique<selvan::ProgramTables>();
    selvan::InitStartValues(*t);
    selvan::ResetForNewProgram(*t, "/");
    selvan::LoadDefaultParams(*t);
    selvan::testing::FillEveryTable(*t);
    return t;
}

// A realistic full program of about 12 KB: every ladder line used, most operands named,
// a comment row for every tenth line, the print titles filled; the rest as a new
// program has it.
std::unique_ptr<selvan::ProgramTables> realisticProgram()
{
    using namespace selvan;
    auto t = std::make_unique<ProgramTables>();
    InitStartValues(*t);
    ResetForNewProgram(*t, "/");
    LoadDefaultParams(*t);
    for (int line = 0; line < LadderLineCount; ++line) {
        auto* l = &t->LadderGrid[static_cast<std::size_t>(line * LadderLineBytes)];
        for (int c = 0; c < 3; ++c) {
            l[ContactColumn[c]] = static_cast<std::uint8_t>("IMQXT"[(line + c) % 5]);
            l[ContactColumn[c] + 1] = static_cast<std::uint8_t>("12345678"[(line * 3 + c) % 8]);
        }
        l[CoilColumn] = CoilPlain;
        l[CoilColumn + 1] = 'M';
        l[CoilColumn + 2] = static_cast<std::uint8_t>("123456789ABCDEF"[line % 15]);
    }
    // Five kinds of eight operands each, so 40 names.
    for (SymbolKind kind : {SymbolKind::I, SymbolKind::Q, SymbolKind::M, SymbolKind::T, SymbolKind::C})
        for (int n = 1; n <= 8; ++n) t->symbol(kind, n) = "Pump " + std::to_string(n);
    int rows = 0;
    // Flags rows 0, 11, 22 and so on, up to 20 of them or until the display rows run out. The flag
    // and the text of a row are set together.
    for (int row = 0; row < DisplayRowCount && rows < 20; row += 11, ++rows) {
        t->CommentRowFlags[static_cast<std::size_t>(row)] = 1;
        t->CommentTexts[static_cast<std::size_t>(row)][0] = "Station " + std::to_string(rows) + ": filling and draining";
    }
    // After the loop this is the number of rows flagged above, so the stored count agrees with the
    // flags.
    t->setting(Setting::CommentRowCount) = rows;
    for (int i = 0; i < PrintTitleCount; ++i) t->PrintTitleFields[static_cast<std::size_t>(i)] = "Plant 7";
    return t;
}

} // namespace

static void BM_SaveRealisticProgram(benchmark::State& state)
{
    selvan::testing::TempDir dir;
    auto t = realisticProgram();
    for (auto _ : state)
        if (!selvan::SaveProgramFile(dir / "plant.lqd", *t)) state.SkipWithError("save failed");
    // Encoded once more after the timed loop, so finding the size adds nothing to the save time.
    state.counters["file_bytes"] = static_cast<double>(selvan::EncodeProgramFile(*t).size());
}
BENCHMARK(BM_SaveRealisticProgram)->Unit(benchmark::kMicrosecond);

static void BM_LoadRealisticProgram(benchmark::State& state)
{
    selvan::testing::TempDir dir;
    auto t = realisticProgram();
    // The file has to exist before the timed loop. Each round then loads it over the tables it was
    // saved from, so no round pays for allocating them.
    if (!selvan::SaveProgramFile(dir / "plant.lqd", *t)) state.SkipWithError("save failed");
    for (auto _ : state)
        if (!selvan::LoadProgramFile(dir / "plant.lqd", *t)) state.SkipWithError("load failed");
}
BENCHMARK(BM_LoadRealisticProgram)->Unit(benchmark::kMicrosecond);

static void BM_EncodeFullProgram(benchmark::State& state)
{
    auto t = fullProgram();
    for (auto _ : state) benchmark::DoNotOptimize(selvan::EncodeProgramFile(*t));
    // Bytes per run times runs gives the throughput: 1000 runs of 12000 bytes count as 12000000.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(selvan::EncodeProgramFile(*t).size()));
}
BENCHMARK(BM_EncodeFullProgram);

static void BM_DecodeFullProgram(benchmark::State& state)
{
    auto t = fullProgram();
    // Encoded once outside the loop, so that only decoding is timed.
    const std::vector<std::uint8_t> image = selvan::EncodeProgramFile(*t);
    auto target = std::make_unique<selvan::ProgramTables>();
    for (auto _ : state) {
        if (!selvan::DecodeProgramFile(image, *target)) state.SkipWithError("decode failed");
        // Makes the decoded tables count as used, so the compiler cannot drop the work.
        benchmark::DoNotOptimize(target->SymbolTable.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(image.size()));
}
BENCHMARK(BM_DecodeFullProgram);

static void BM_SaveFullProgram(benchmark::State& state)
{
    selvan::testing::TempDir dir;
    auto t = fullProgram();
    // Each round writes the same path, so rounds after the first find the file already there.
    for (auto _ : state)
        if (!selvan::SaveProgramFile(dir / "full.lqd", *t)) state.SkipWithError("save failed");
}
BENCHMARK(BM_SaveFullProgram)->Unit(benchmark::kMicrosecond);

static void BM_LoadFullProgram(benchmark::State& state)
{
    selvan::testing::TempDir dir;
    auto t = fullProgram();
    // Saved once, untimed, to give the loop a file to read.
    if (!selvan::SaveProgramFile(dir / "full.lqd", *t)) state.SkipWithError("save failed");
    for (auto _ : state)
        if (!selvan::LoadProgramFile(dir / "full.lqd", *t)) state.SkipWithError("load failed");
}
BENCHMARK(BM_LoadFullProgram)->Unit(benchmark::kMicrosecond);

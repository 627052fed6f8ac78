// Reading and writing a full ".vfx" diagram (eight pages, 99 function blocks, each wired
// to the next): the encoding and the checked decoding in memory, and the whole save and
// open through a file.
#include "diagram/model/DiagramDocument.h"
#include "diagram/model/VfxFile.h"
#include "diagram/model/tests/DiagramSamples.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

struct TempDir {
    TempDir() : path(std::filesystem::temp_directory_path() / "dorvik-bench") { std::filesystem::create_directories(path); }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

} // namespace

static void BM_WriteLargeDiagram(benchmark::State& state)
{
    const dorvik::Diagram d = dorvik::samples::LargeDiagram();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto image = dorvik::WriteVfx(d, dorvik::samples::FullModel);
        bytes = image.size();
        benchmark::DoNotOptimize(image.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_WriteLargeDiagram)->Unit(benchmark::kMicrosecond);

static void BM_ReadLargeDiagram(benchmark::State& state)
{
    const auto image = dorvik::WriteVfx(dorvik::samples::LargeDiagram(), dorvik::samples::FullModel);
    const dorvik::ModelTables tables = dorvik::samples::ShippedModels();
    for (auto _ : state) {
        dorvik::VfxContent content;
        if (!dorvik::ReadVfx(image, tables.models, content)) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(content.diagram.m_blockList.Count());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(image.size()));
}
BENCHMARK(BM_ReadLargeDiagram)->Unit(benchmark::kMicrosecond);

// Save and open as the menus do: a document writes through a temporary file and reads
// the file back with the model files.
static void BM_SaveAndOpenLargeDiagram(benchmark::State& state)
{
    TempDir dir;
    const dorvik::ModelSource source{dorvik::samples::ShippedModelDir(), "Hurvel.dll"};
    dorvik::CMirelPCDoc doc;
    doc.SetModelTables(dorvik::samples::ShippedModels());
    doc.SetModel(dorvik::samples::FullModel);
    doc.m_diagram = dorvik::samples::LargeDiagram();
    for (auto _ : state) {
        if (!doc.WriteFile(dir.path / "large.vfx")) state.SkipWithError("save failed");
        if (!doc.ReadFile(dir.path / "large.vfx", source)) state.SkipWithError("open failed");
    }
}
BENCHMARK(BM_SaveAndOpenLargeDiagram)->Unit(benchmark::kMicrosecond);

// What Dorvik keeps in memory with the largest diagram a model holds (187 blocks, 280
// wires): the resident size that 500 one-block drags add through the undo history, and
// the resident size of the whole program (main window, diagram window, panels) while it
// simulates that diagram.
#include "diagram/app/DorvikApplication.h"
#include "diagram/app/MainWindow.h"
#include "diagram/app/SimulationController.h"
#include "diagram/editor/MoveAlign.h"
#include "diagram/editor/Selection.h"
#include "diagram/link/tests/TransferSamples.h"
#include "diagram/model/Commands.h"
#include "diagram/view/DiagramView.h"
#include "diagram/view/DiagramWindow.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <malloc.h>
#include <unistd.h>

using namespace dorvik;

namespace {

double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// One drag of one block by (dx, dy), recorded as the editor records a finished drag.
void dragOneBlock(CMirelPCDoc& doc, int index, int dx, int dy)
{
    Diagram& d = doc.m_diagram;
    Selection sel;
    editor::SelectBlock(d, sel, index);
    if (editor::MoveSelection(d, sel, dx, dy)) {
        doc.PushUndo();
        doc.m_bModified = true;
    }
    editor::ClearSelection(d, sel);
}

} // namespace

// The figure that counts is "rss_added_mb": what the process holds more after the 500
// drags than before them (goal: under 8 MB).
static void BM_UndoResidentAfter500Drags(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = transfertest::FullDocument();
        const int blocks = static_cast<int>(doc->m_diagram.m_blockList.Count());
        ::malloc_trim(0);
        const double before = residentMegabytes();
        state.ResumeTiming();
        for (int step = 0; step < 500; ++step) {
            const int dx = step % 2 ? -10 : 10;
            dragOneBlock(*doc, (step * 7) % blocks, dx, 0);
        }
        state.PauseTiming();
        ::malloc_trim(0);
        state.counters["rss_added_mb"] = residentMegabytes() - before;
        state.counters["blocks"] = blocks;
        state.counters["wires"] = static_cast<double>(doc->m_diagram.m_wireList.Count());
        state.counters["undo_steps_kept"] = static_cast<double>(doc->History().Last());
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoResidentAfter500Drags)->Unit(benchmark::kMillisecond)->Iterations(1);

// The real program opened on the diagram's file, maximized, simulating for two seconds
// (five block ticks); "rss_mb" is the resident size of the process then (goal: under
// 64 MB).
static void BM_ResidentWhileSimulatingFullDiagram(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("full.vfx"));
    if (!transfertest::FullDocument()->WriteFile(file.toStdString())) {
        state.SkipWithError("cannot write the diagram file");
        return;
    }
    ::malloc_trim(0);
    const double empty = residentMegabytes();
    DorvikApplication app;
    if (!app.InitInstance({file.toStdString()}) || !app.frame() || app.frame()->Children().empty()) {
        state.SkipWithError("the program did not open the diagram");
        return;
    }
    MainWindow& frame = *app.frame();
    frame.showMaximized();
    QApplication::processEvents();
    DiagramWindow& child = *frame.Children().front();
    frame.UpdateCommands();
    frame.action(cmd::Simulation)->trigger();
    if (!child.View().m_bSimulating) {
        state.SkipWithError("the simulation did not start");
        return;
    }
    for (auto _ : state) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < until) QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    state.counters["rss_mb"] = residentMegabytes();
    state.counters["rss_before_program_mb"] = empty;
    state.counters["blocks"] = static_cast<double>(child.Document().m_diagram.m_blockList.Count());
    frame.action(cmd::Simulation)->trigger();
}
BENCHMARK(BM_ResidentWhileSimulatingFullDiagram)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv)
{
    // Settings and per-user files in a folder of their own, not the user's.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The ladder view is repainted at every 400 ms tick while a program runs: how long one
// page takes, model and drawing, for a full page of elements with live states, the
// status list and a double balloon.
#include "ladder/program/DefaultParams.h"
#include "ladder/program/Junctions.h"
#include "ladder/view/LadderViewPainter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Page {
    std::unique_ptr<selvan::ProgramTables> t = std::make_unique<selvan::ProgramTables>();
    selvan::EditorState editor;
    selvan::RunTimeTables run;
    selvan::EditorViewTexts texts{"I/O in use", "Free:", "Edit", "Online monitor", "Simulation",
                                  "Element:", "Symbol:", "I/O states"};
    // Holds the address of this object's own texts, so a Page has to stay where it was built: a
    // moved one would still point into the old object.
    selvan::LadderPaintEnvironment env{274, {}, &texts};

    Page()
    {
        using namespace selvan;
        InitStartValues(*t);
        LoadDefaultParams(*t);
        // Set after the defaults are loaded, so that loading them cannot overwrite these two
        // values.
        t->setting(Setting::RowsPerPage) = 10;
        t->setting(Setting::ScreenWidth) = 1024;
        const char* ops[] = {"I1", "i2", "M3", "--", "D ", "X4", "q5", "T6"};
        for (int line = 0; line < LadderLineCount; ++line) {
            for (int cell = 0; cell < 3; ++cell) {
                const char* op = ops[(line + cell) % 8];
                t->LadderGrid[static_cast<std::size_t>(line * 12 + ContactColumn[cell])] = static_cast<std::uint8_t>(op[0]);
                t->LadderGrid[static_cast<std::size_t>(line * 12 + ContactColumn[cell] + 1)] = static_cast<std::uint8_t>(op[1]);
            }
            t->LadderGrid[static_cast<std::size_t>(line * 12 + 9)] = line % 3 ? CoilPlain : CoilPulse;
            t->LadderGrid[static_cast<std::size_t>(line * 12 + 10)] = line % 2 ? 'Q' : 'T';
            t->LadderGrid[static_cast<std::size_t>(line * 12 + 11)] = '3';
            if (line % 2) t->LinkPlane[static_cast<std::size_t>(line * 12 + 5)] = LinkStored;
        }
        // Has to come after the loop, because the junctions are worked out from the finished grid
        // and links.
        RebuildJunctions(*t);
        for (int n = 1; n <= 12; ++n) t->symbol(SymbolKind::I, n) = "Symbol name";
        t->Mode.SimulationMode = true;
        t->Mode.RunState = true;
        editor.CursorColumn = 6;
        editor.CursorRow = 4;
    }
};

} // namespace

static void BM_PrepareLadderPaint(benchmark::State& state)
{
    Page page;
    for (auto _ : state) {
        auto model = selvan::PrepareLadderPaint(*page.t, page.editor, page.run, page.env);
        benchmark::DoNotOptimize(model.rows.data());
    }
}
BENCHMARK(BM_PrepareLadderPaint);

// Times the model as well as the drawing, and the clearing of the image too; BM_PrepareLadderPaint
// gives the model's share alone.
static void BM_PaintLadderView(benchmark::State& state)
{
    Page page;
    selvan::LadderViewPainter painter;
    QImage image(1009, 768, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        // Made anew in each iteration so that it ends before the next fill touches the image it
        // paints on.
        QPainter p(&image);
        painter.paint(p, selvan::PrepareLadderPaint(*page.t, page.editor, page.run, page.env));
    }
}
BENCHMARK(BM_PaintLadderView);

int main(int argc, char** argv)
{
    // Qt picks its platform while the application object is constructed, so the variable must be
    // set before that; a value already in the environment wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Drawing text needs a living QGuiApplication, so it is built before the benchmarks run and
    // outlasts them.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

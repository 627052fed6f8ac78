// What a user of Selvan waits for, measured inside the process on the real windows:
// start-up to the first painted window in a process whose Qt is up already (a warm
// start; bench_cold_start times a fresh process), the ladder window's repaint at the
// size it has in the maximized main window while a full 200-line program runs in
// simulation, and the resident memory with that program open.
#include "ladder/app/ClientArea.h"
#include "ladder/app/CommandIds.h"
#include "ladder/app/EditorWindow.h"
#include "ladder/app/FileCommandHost.h"
#include "ladder/app/MainWindow.h"
#include "ladder/app/SelvanApplication.h"
#include "platform/Messages.h"
#include "bench/FullLadderProgram.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <unistd.h>

using namespace selvan;

namespace {

// Notes the first paint of any widget.
class FirstPaint : public QObject {
public:
    bool seen = false;
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) seen = true;
        return QObject::eventFilter(object, event);
    }
};

// Builds, sizes and shows the main window as the program's start does; returns when
// the first paint came.
MainWindow& startShown(SelvanApplication& app)
{
    FirstPaint paint;
    qApp->installEventFilter(&paint);
    MainWindow& frame = app.InitMainWindow();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) frame.setGeometry(screen->availableGeometry());
    frame.showMaximized();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!paint.seen && std::chrono::steady_clock::now() < limit) QApplication::processEvents(QEventLoop::AllEvents, 5);
    qApp->removeEventFilter(&paint);
    return frame;
}

// The file dialogs answered without a window: the model dialog with OK, the rest Cancel.
class AnsweredDialogs : public FileCommandDialogs {
public:
    FileChoice ChooseOpenFile() override { return FileChoice::cancel(); }
    FileChoice ChooseSaveFile() override { return FileChoice::cancel(); }
    // The largest model: every kind of function block.
    bool RunModelDialog() override
    {
        tables.setting(Setting::ModelCode) = 52;
        return true;
    }
    explicit AnsweredDialogs(ProgramTables& t) : tables(t) {}
    ProgramTables& tables;
    void ShowWaitDialog() override {}
    void CloseWaitDialog() override {}
    void ShowSavedDialog() override {}
};

double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

} // namespace

static void BM_StartupToFirstPaint(benchmark::State& state)
{
    for (auto _ : state) {
        auto app = std::make_unique<SelvanApplication>();
        startShown(*app);
        state.PauseTiming();
        app.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

static void BM_LadderRepaintInSimulation(benchmark::State& state)
{
    SelvanApplication app;
    platform::RecordingMessageSink messages;
    app.setMessageSink(&messages);
    MainWindow& frame = startShown(app);
    ClientArea& client = *frame.client();
    AnsweredDialogs dialogs(app.tables());
    client.setFileDialogs(&dialogs);
    client.runCommand(cmd::FileNew);
    EditorWindow* editor = client.editor();
    if (!editor) {
        state.SkipWithError("no ladder window");
        return;
    }
    benchsupport::fillProgram(app.tables());
    client.updateCommandStates();
    client.runCommand(cmd::SimulationStart);
    if (!app.tables().Mode.SimulationMode) state.SkipWithError("the simulation did not start");
    QApplication::processEvents();
    for (auto _ : state) editor->repaint();
    state.counters["width"] = editor->width();
    state.counters["height"] = editor->height();
    // The process with the full program open, running, its windows shown.
    state.counters["rss_mb"] = residentMegabytes();
}
BENCHMARK(BM_LadderRepaintInSimulation)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // Settings and per-user files in a folder of their own, not the user's.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Selvan"));
    QApplication::setOrganizationName(QStringLiteral("logicrelay"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// What Dorvik's undo history costs with the largest diagram a model holds (187 blocks,
// 280 wires, 541 pins), against its goals: the resident size that 500 and 10,000
// one-block drags add, every step still reachable by undo (under 4 MB and 48 MB); the
// time of one push (under 2 ms), of one undo and one redo (under 0.3 ms each) and of 100
// undos in a row (under 0.2 s); the time of one undo and one redo as the program's
// window runs its commands, after select-all drags of that diagram on all eight pages
// (under 0.3 ms each); the resident size that 100 drags of every block add (under
// 32 MB); a long run of random edits, undos and redos held to a plain history of whole
// snapshots. Beside them, the resident size of the whole program (main window, diagram
// window, panels) while it simulates that diagram. The time of a step is the processor
// time of this thread, the least of five tries (stepMilliseconds).
//
// Each case runs in a process of its own, on a fresh heap: what an earlier case leaves
// in the allocator (the long drags leave a large heap) neither speeds up nor slows down
// a later one, so every figure is the case's own, as when it is run alone. The figures
// of all cases and their goals are printed together at the end; the exit status is
// non-zero when one is missed or a case stopped with an error or did not finish.
#include "diagram/app/DorvikApplication.h"
#include "diagram/app/MainWindow.h"
#include "diagram/app/SimulationController.h"
#include "diagram/editor/MoveAlign.h"
#include "diagram/editor/Selection.h"
#include "diagram/editor/tests/RandomEdits.h"
#include "diagram/link/tests/TransferSamples.h"
#include "diagram/model/Commands.h"
#include "diagram/view/DiagramView.h"
#include "diagram/view/DiagramWindow.h"
#include "diagram/view/ViewMapping.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <malloc.h>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace dorvik;

namespace {

double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double settledResidentMegabytes()
{
    ::malloc_trim(0);
    return residentMegabytes();
}

// One figure against its goal (a figure is within it when below it).
struct Figure {
    std::string what;
    double value;
    double goal;
    std::string unit;
};
std::vector<Figure>& figures()
{
    static std::vector<Figure> all;
    return all;
}
void report(benchmark::State& state, const std::string& counter, const std::string& what, double value, double goal,
            const char* unit)
{
    state.counters[counter] = value;
    figures().push_back({what, value, goal, unit});
}

// The longest one undo or one redo may take (ms of processor time).
constexpr double UndoStepGoalMs = 0.3;

using Clock = std::chrono::steady_clock;
double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The processor time this thread spends in `f`, in milliseconds: what one step costs,
// without the time other processes of a busy machine take the processor away.
template <class F>
double threadMilliseconds(F&& f)
{
    timespec a{}, b{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
    f();
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
    return static_cast<double>(b.tv_sec - a.tv_sec) * 1e3 + static_cast<double>(b.tv_nsec - a.tv_nsec) / 1e6;
}

// The time of one step: the least processor time of `Tries` runs of it, `back` taking it
// back (untimed) between them. The thread's own clock leaves out the time it waits for
// the processor, but not what a busy machine does to the time it runs (a processor
// shared with other virtual machines, caches filled by other processes): that slows a
// step in one try, not in all of them, while a step that is slow itself is slow in every
// try.
constexpr int Tries = 5;
template <class Step, class Back>
double stepMilliseconds(Step&& step, Back&& back)
{
    double least = threadMilliseconds(step);
    for (int t = 1; t < Tries; ++t) {
        back();
        least = std::min(least, threadMilliseconds(step));
    }
    return least;
}

// One drag of the selection by (dx, dy), recorded as the editor records a finished drag.
void drag(CMirelPCDoc& doc, Selection& sel, int dx, int dy)
{
    if (editor::MoveSelection(doc.m_diagram, sel, dx, dy)) {
        doc.PushUndo();
        doc.m_bModified = true;
    }
}

// One drag of block `index`, back and forth on alternate steps.
void dragOneBlock(CMirelPCDoc& doc, int step)
{
    Diagram& d = doc.m_diagram;
    const int blocks = static_cast<int>(d.m_blockList.Count());
    Selection sel;
    editor::SelectBlock(d, sel, (step * 7) % blocks);
    drag(doc, sel, step % 2 ? -10 : 10, 0);
    editor::ClearSelection(d, sel);
}

// The largest diagram as the program holds it once its file is opened: settled, and the
// first entry of its undo history (so that every step measured is one edit of it).
std::unique_ptr<CMirelPCDoc> openedFullDocument()
{
    auto doc = transfertest::FullDocument();
    doc->m_diagram.Settle();
    doc->ResetUndoHistory();
    return doc;
}

void countDiagram(benchmark::State& state, const Diagram& d)
{
    state.counters["blocks"] = static_cast<double>(d.m_blockList.Count());
    state.counters["wires"] = static_cast<double>(d.m_wireList.Count());
    state.counters["pins"] = static_cast<double>(d.m_linkList.Count());
}

} // namespace

// "rss_added_mb": what the process holds more after the drags than before them;
// "undo_steps_reachable": the undos that went through afterwards, back to the start.
static void BM_UndoResidentAfterDrags(benchmark::State& state)
{
    const int drags = static_cast<int>(state.range(0));
    const double goal = drags <= 500 ? 4.0 : 48.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = openedFullDocument();
        countDiagram(state, doc->m_diagram);
        const double before = settledResidentMegabytes();
        state.ResumeTiming();
        for (int step = 0; step < drags; ++step) dragOneBlock(*doc, step);
        state.PauseTiming();
        report(state, "rss_added_mb", std::to_string(drags) + " one-block drags add (MB)",
               settledResidentMegabytes() - before, goal, "MB");
        int reachable = 0;
        while (doc->OnEditUndo()) ++reachable;
        state.counters["undo_steps_reachable"] = reachable;
        if (reachable != drags) state.SkipWithError("not every drag can be undone");
        doc.reset();
        state.ResumeTiming();
    }
}

// The slowest push of 500 one-block drags and the slowest undo and redo over the whole
// history, each step's time taken as stepMilliseconds takes it (the push tried again
// after an undo and the same drag, an undo after a redo, a redo after an undo); 100
// undos in a row, by the clock.
static void BM_UndoStepTimes(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = openedFullDocument();
        countDiagram(state, doc->m_diagram);
        Diagram& d = doc->m_diagram;
        double push = 0, undo = 0, redo = 0, pushTotal = 0, undoTotal = 0, redoTotal = 0;
        const int steps = 500;
        for (int step = 0; step < steps; ++step) {
            const auto edit = [&d, step] {
                Selection sel;
                editor::SelectBlock(d, sel, (step * 7) % static_cast<int>(d.m_blockList.Count()));
                editor::MoveSelection(d, sel, step % 2 ? -10 : 10, 0);
                editor::ClearSelection(d, sel);
            };
            edit();
            const double ms = stepMilliseconds([&] { doc->PushUndo(); }, [&] {
                doc->OnEditUndo();
                edit();
            });
            push = std::max(push, ms);
            pushTotal += ms;
        }
        const auto row = Clock::now();
        for (int k = 0; k < 100; ++k) doc->OnEditUndo();
        const double hundred = millisecondsSince(row);
        while (doc->CanUndo()) {
            const double ms = stepMilliseconds([&] { doc->OnEditUndo(); }, [&] { doc->OnEditRedo(); });
            undo = std::max(undo, ms);
            undoTotal += ms;
        }
        while (doc->CanRedo()) {
            const double ms = stepMilliseconds([&] { doc->OnEditRedo(); }, [&] { doc->OnEditUndo(); });
            redo = std::max(redo, ms);
            redoTotal += ms;
        }
        report(state, "push_mean_ms", "mean push (ms of processor time)", pushTotal / steps, 2.0, "ms");
        report(state, "undo_mean_ms", "mean undo (ms of processor time)", undoTotal / steps, UndoStepGoalMs, "ms");
        report(state, "redo_mean_ms", "mean redo (ms of processor time)", redoTotal / steps, UndoStepGoalMs, "ms");
        report(state, "push_max_ms", "slowest push (ms of processor time)", push, 2.0, "ms");
        report(state, "undo_max_ms", "slowest undo (ms of processor time)", undo, UndoStepGoalMs, "ms");
        report(state, "redo_max_ms", "slowest redo (ms of processor time)", redo, UndoStepGoalMs, "ms");
        report(state, "hundred_undos_s", "100 undos in a row (s)", hundred / 1000.0, 0.2, "s");
        state.ResumeTiming();
    }
}

// Every block selected and dragged, 100 times, each drag one step.
static void BM_UndoResidentAfterSelectAllDrags(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = openedFullDocument();
        countDiagram(state, doc->m_diagram);
        Selection sel;
        editor::SelectAll(doc->m_diagram, sel);
        state.counters["selected_blocks"] = static_cast<double>(sel.m_selBlocks.size());
        const double before = settledResidentMegabytes();
        state.ResumeTiming();
        for (int step = 0; step < 100; ++step) drag(*doc, sel, 0, step % 2 ? -10 : 10);
        state.PauseTiming();
        report(state, "rss_added_mb", "100 select-all drags add (MB)", settledResidentMegabytes() - before, 32.0, "MB");
        doc.reset();
        state.ResumeTiming();
    }
}

// Random edits, undos and redos on the history and on a plain one of whole snapshots
// side by side, the diagrams' file bytes compared after every step.
static void BM_UndoRandomEditsMatchPlainSnapshots(benchmark::State& state)
{
    for (auto _ : state) {
        int steps = 0, pushes = 0;
        for (std::uint32_t seed = 100; seed < 110; ++seed) {
            const editor::test::RandomEditRun run = editor::test::RunRandomEdits(seed, 5000);
            if (!run.failure.empty()) {
                state.SkipWithError(("seed " + std::to_string(seed) + ", " + run.failure).c_str());
                return;
            }
            steps += run.steps;
            pushes += run.pushes;
        }
        state.counters["steps"] = steps;
        state.counters["pushes"] = pushes;
    }
}

namespace {

// A left-button drag on the view from one diagram point to another, as the mouse makes it.
void mouseDrag(DiagramView& view, LogicalPoint from, LogicalPoint to)
{
    QWidget* port = view.viewport();
    const auto at = [&](LogicalPoint p) {
        const LogicalPoint c = ToClient(view.Port(), p);
        return QPointF(c.x, c.y);
    };
    const auto send = [&](QEvent::Type type, LogicalPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, at(p), port->mapToGlobal(at(p)), button, held, Qt::NoModifier);
        QApplication::sendEvent(port, &event);
    };
    send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {(from.x + to.x) / 2, (from.y + to.y) / 2}, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

} // namespace

// The real program opened on the largest diagram on all eight pages: 50 select-all drags
// with the mouse, then each taken back by the window's Undo command and brought back by
// its Redo, each command timed as the window runs it (the repaint it asks for follows,
// not timed), its least time of five tries kept.
static void BM_WindowUndoStepTimes(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("full.vfx"));
    auto full = transfertest::FullDocument();
    full->m_diagram.m_nPages = 8;
    if (!full->WriteFile(file.toStdString())) {
        state.SkipWithError("cannot write the diagram file");
        return;
    }
    DorvikApplication app;
    if (!app.InitInstance({file.toStdString()}) || !app.frame() || app.frame()->Children().empty()) {
        state.SkipWithError("the program did not open the diagram");
        return;
    }
    MainWindow& frame = *app.frame();
    frame.resize(1280, 900);
    frame.show();
    QApplication::processEvents();
    DiagramWindow& child = *frame.Children().front();
    DiagramView& view = child.View();
    CMirelPCDoc& doc = child.Document();
    const Diagram& d = doc.m_diagram;
    countDiagram(state, d);
    state.counters["pages"] = d.m_nPages;
    constexpr int drags = 50;
    for (int k = 0; k < drags; ++k) {
        frame.action(cmd::SelectAll)->trigger();
        const CItemBase& first = *d.m_blockList.At(0);
        const LogicalPoint press{first.m_x + 10, first.m_y + 10};
        mouseDrag(view, press, {press.x + (k % 2 ? -10 : 10), press.y});
        QApplication::processEvents();
    }
    if (doc.History().Current() != drags) {
        state.SkipWithError("the drags did not make one step each");
        return;
    }
    QAction* undo = frame.action(cmd::Undo);
    QAction* redo = frame.action(cmd::Redo);
    // A command, then the events it leaves (the repaint), as the window's event loop runs them.
    const auto command = [](QAction* a) {
        const double ms = threadMilliseconds([a] { a->trigger(); });
        QApplication::processEvents();
        return ms;
    };
    // The tries of a step are passes over the whole history, each step's least time kept:
    // a pass takes a second or more, and what slows a pass for a while slows another step
    // in the next one.
    std::vector<double> undos(drags, 1e9), redos(drags, 1e9);
    for (int pass = 0; pass < Tries; ++pass) {
        for (double& least : undos) least = std::min(least, command(undo));
        if (doc.History().Current() != 0) {
            state.SkipWithError("the undos did not reach the opened diagram");
            return;
        }
        for (double& least : redos) least = std::min(least, command(redo));
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    report(state, "window_undo_median_ms", "window: median undo (ms of processor time)", median(undos), UndoStepGoalMs, "ms");
    report(state, "window_redo_median_ms", "window: median redo (ms of processor time)", median(redos), UndoStepGoalMs, "ms");
    report(state, "window_undo_max_ms", "window: slowest undo (ms of processor time)",
           *std::max_element(undos.begin(), undos.end()), UndoStepGoalMs, "ms");
    report(state, "window_redo_max_ms", "window: slowest redo (ms of processor time)",
           *std::max_element(redos.begin(), redos.end()), UndoStepGoalMs, "ms");
    for (auto _ : state) {
    }
}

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
    if (!child.Modes().simulating) {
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

namespace {

// One case: a benchmark function with its argument, each run in a process of its own.
struct Case {
    const char* name;
    void (*run)(benchmark::State&);
    std::optional<int> arg;
    bool realTime = false;

    std::string FullName() const { return arg ? std::string(name) + "/" + std::to_string(*arg) : std::string(name); }
};

const Case Cases[] = {
    {"BM_UndoResidentAfterDrags", BM_UndoResidentAfterDrags, 500},
    {"BM_UndoResidentAfterDrags", BM_UndoResidentAfterDrags, 10000},
    {"BM_UndoStepTimes", BM_UndoStepTimes, std::nullopt},
    {"BM_UndoResidentAfterSelectAllDrags", BM_UndoResidentAfterSelectAllDrags, std::nullopt},
    {"BM_UndoRandomEditsMatchPlainSnapshots", BM_UndoRandomEditsMatchPlainSnapshots, std::nullopt},
    {"BM_ResidentWhileSimulatingFullDiagram", BM_ResidentWhileSimulatingFullDiagram, std::nullopt, true},
    {"BM_WindowUndoStepTimes", BM_WindowUndoStepTimes, std::nullopt, true},
};

// Whether --benchmark_filter selects the case ("all" or nothing: every case; a leading
// "-": the cases it does not match).
bool Selected(const std::string& filter, const std::string& name)
{
    if (filter.empty() || filter == "all") return true;
    if (filter.front() == '-') return !std::regex_search(name, std::regex(filter.substr(1)));
    return std::regex_search(name, std::regex(filter));
}

// Runs one case in this (child) process and writes its figures to `out`, one a line:
// value, goal, unit and what, separated by tabs.
// The console's report, remembering whether a case stopped with an error.
class ErrorNotingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.error_occurred) failed = true;
        ConsoleReporter::ReportRuns(runs);
    }
    bool failed = false;
};

// Runs one case and writes its figures to `out`; false when the case stopped with an error.
bool RunCase(const Case& c, int argc, char** argv, int out)
{
    ErrorNotingReporter reporter;
    {
        QApplication qapp(argc, argv);
        benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(c.name, c.run);
        b->Unit(benchmark::kMillisecond)->Iterations(1);
        if (c.arg) b->Arg(*c.arg);
        if (c.realTime) b->UseRealTime();
        benchmark::RunSpecifiedBenchmarks(&reporter, std::string("all"));
        benchmark::Shutdown();
    }
    std::string lines;
    for (const Figure& f : figures())
        lines += std::to_string(f.value) + "\t" + std::to_string(f.goal) + "\t" + f.unit + "\t" + f.what + "\n";
    for (std::size_t done = 0; done < lines.size();) {
        const ssize_t n = ::write(out, lines.data() + done, lines.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    std::cout.flush();
    std::fflush(stdout);
    return !reporter.failed;
}

// The figures a child wrote, read to the end of its pipe.
std::vector<Figure> ReadFigures(int in)
{
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(in, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    std::vector<Figure> out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string value, goal;
        Figure f;
        std::getline(fields, value, '\t');
        std::getline(fields, goal, '\t');
        std::getline(fields, f.unit, '\t');
        std::getline(fields, f.what);
        f.value = std::stod(value);
        f.goal = std::stod(goal);
        out.push_back(std::move(f));
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    // Settings and per-user files in a folder of their own, not the user's.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    const std::string filter = benchmark::GetBenchmarkFilter();
    std::vector<Figure> all;
    bool within = true;
    for (const Case& c : Cases) {
        if (!Selected(filter, c.FullName())) continue;
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return 2;
        std::cout.flush();
        std::fflush(stdout);
        const pid_t child = ::fork();
        if (child < 0) return 2;
        if (child == 0) {
            ::close(pipeFds[0]);
            ::_exit(RunCase(c, argc, argv, pipeFds[1]) ? 0 : 3);
        }
        ::close(pipeFds[1]);
        for (Figure& f : ReadFigures(pipeFds[0])) all.push_back(std::move(f));
        ::close(pipeFds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::printf("%s stopped with an error or did not finish\n", c.FullName().c_str());
            within = false;
        }
    }
    std::printf("\n%-40s %12s %10s\n", "undo history", "figure", "goal");
    for (const Figure& f : all) {
        const bool ok = f.value < f.goal;
        within = within && ok;
        std::printf("%-40s %12.3f %7s %.1f %s\n", f.what.c_str(), f.value, "under", f.goal, ok ? "ok" : "OVER");
    }
    return within ? 0 : 1;
}

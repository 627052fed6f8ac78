// Selvan's simulation windows placed at simulation start, as the editor places them: each
// window opened at its place clear of those shown, then all kept clear together (which
// searches for the least covering arrangement where they cannot all keep clear). A case
// times one placement: the last window of the case opened while the others are shown
// where the start put them. On the common screens and the smallest the editor is laid out
// for, in the ladder view (one to four windows, a four-analog model) and in the panel view
// (one or two), the desktop's panel at the bottom; then every window of a four-analog and
// of a two-analog model with the desktop's panel on each side and with none. Then each placement
// recorded under a window manager where the windows could not all keep clear, timed as
// the windows are kept clear. Each figure is printed beside its goal, and beside it the
// placement as it was before the arrangement search, where the build could take it from
// the history; the exit status is non-zero when one misses the goal or a search was
// ended by its guard.
#include "ladder/editor/EditorState.h"
#include "ladder/editor/SimDialogPlacement.h"
#include "ladder/panel/SimDialogWork.h"
#include "ladder/panel/tests/RecordedSimDialogPlacements.h"
#include "ladder/panel/tests/SimDialogDesktop.h"
#include "ladder/sim/PanelState.h"
#include "ladder/sim/RunTimeTables.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#ifdef LRT_PLACEMENT_BEFORE
namespace selvan {
// The placement before the arrangement search, built from the history (see CMakeLists.txt).
WindowBox PlaceSimDialogBefore(SimDialog dialog, int width, int height, const SimDialogScreen& s,
                               std::span<const WindowBox> shown, std::span<const lcd::PanelRect> work);
void KeepSimDialogsClearBefore(std::span<ShownSimDialog> shown, const SimDialogScreen& s,
                               std::span<const lcd::PanelRect> work);
} // namespace selvan
#endif

using namespace selvan;
using namespace selvan::test;

namespace {

// A placement that is not felt, on a Release build: within a frame of the screen.
constexpr double GoalMs = 5.0;

constexpr std::array<std::pair<int, int>, 5> Screens = {
    {{800, 600}, {1024, 768}, {1280, 1024}, {1366, 768}, {1920, 1080}}};
constexpr std::array<int, 2> Models = {16, 1};   // four analog inputs, two
constexpr std::array<PanelSide, 4> Sides = {PanelSide::Bottom, PanelSide::Top, PanelSide::Left, PanelSide::None};

struct Figure {
    double now = -1;
    double before = -1;
    bool finished = true;   // the search ended before its guard
};
std::map<std::string, Figure>& figures()
{
    static std::map<std::string, Figure> all;
    return all;
}

struct Start {
    std::unique_ptr<ProgramTables> t = std::make_unique<ProgramTables>();
    EditorState e;
    RunTimeTables tables;
    PanelState panel;
    SimDialogScreen screen;
    std::vector<lcd::PanelRect> work;
    std::vector<DialogSize> windows;

    Start(int screenIndex, bool ladderView, int count, int modelIndex, int sideIndex)
    {
        const auto [width, height] = Screens[static_cast<std::size_t>(screenIndex)];
        const int model = Models[static_cast<std::size_t>(modelIndex)];
        screen = LayDesktop(*t, e, {width, height, Sides[static_cast<std::size_t>(sideIndex)]}, ladderView, model, 0);
        work = SimDialogWork(*t, e, tables, panel);
        windows = FramedWindowsOf(ladderView, model);
        windows.resize(std::min<std::size_t>(windows.size(), static_cast<std::size_t>(count)));
    }

    // The windows before the last opened one after another, then the last: its placement
    // alone is timed.
    template <typename Place, typename Keep>
    std::vector<ShownSimDialog> open(Place place, Keep keep, std::size_t count) const
    {
        std::vector<ShownSimDialog> shown;
        for (std::size_t i = 0; i < count; ++i) {
            const DialogSize& w = windows[i];
            std::vector<WindowBox> others;
            for (const ShownSimDialog& o : shown) others.push_back(o.box);
            shown.push_back({w.dialog, place(w.dialog, w.width, w.height, screen, others, work)});
            keep(shown, screen, work);
        }
        return shown;
    }
};

std::string nameOf(int screenIndex, bool ladderView, int count, int modelIndex, int sideIndex)
{
    static const char* const sides[] = {"", ", panel top", ", panel left", ", no panel"};
    const auto [width, height] = Screens[static_cast<std::size_t>(screenIndex)];
    return std::to_string(width) + "x" + std::to_string(height) + (modelIndex ? " two-analog" : "") +
           sides[sideIndex] + (ladderView ? ", ladder, " : ", panel view, ") + std::to_string(count) +
           (count == 1 ? " window" : " windows");
}

template <bool Before>
void Measure(benchmark::State& state)
{
    const int screenIndex = static_cast<int>(state.range(0));
    const bool ladderView = state.range(1) != 0;
    const int count = static_cast<int>(state.range(2));
    const int modelIndex = static_cast<int>(state.range(3));
    const int sideIndex = static_cast<int>(state.range(4));
    const Start start(screenIndex, ladderView, count, modelIndex, sideIndex);
    const auto timed = [&](auto place, auto keep) {
        const std::vector<ShownSimDialog> before = start.open(place, keep, start.windows.size() - 1);
        // The last window opened at its place while the others are shown.
        const auto lastOpened = [&] {
            std::vector<ShownSimDialog> shown = before;
            const DialogSize& w = start.windows.back();
            std::vector<WindowBox> others;
            for (const ShownSimDialog& o : shown) others.push_back(o.box);
            shown.push_back({w.dialog, place(w.dialog, w.width, w.height, start.screen, others, start.work)});
            return shown;
        };
        if constexpr (!Before) {
            std::vector<ShownSimDialog> shown = lastOpened();
            if (!KeepSimDialogsClear(shown, start.screen, start.work))
                figures()[nameOf(screenIndex, ladderView, count, modelIndex, sideIndex)].finished = false;
        }
        for (auto _ : state) {
            std::vector<ShownSimDialog> shown = lastOpened();
            keep(shown, start.screen, start.work);
            benchmark::DoNotOptimize(shown);
        }
    };
    if constexpr (Before) {
#ifdef LRT_PLACEMENT_BEFORE
        timed(PlaceSimDialogBefore, [](std::span<ShownSimDialog> d, const SimDialogScreen& s,
                                       std::span<const lcd::PanelRect> w) { KeepSimDialogsClearBefore(d, s, w); });
#endif
    } else {
        timed(PlaceSimDialog, [](std::span<ShownSimDialog> d, const SimDialogScreen& s,
                                 std::span<const lcd::PanelRect> w) { KeepSimDialogsClear(d, s, w); });
    }
}

void BM_PlacementAtStart(benchmark::State& state) { Measure<false>(state); }
#ifdef LRT_PLACEMENT_BEFORE
void BM_PlacementAtStartBefore(benchmark::State& state) { Measure<true>(state); }
#endif

void Cases(benchmark::internal::Benchmark* b)
{
    for (int screen = 0; screen < static_cast<int>(Screens.size()); ++screen) {
        for (int count = 1; count <= 3; ++count) b->Args({screen, 1, count, 0, 0});
        b->Args({screen, 0, 1, 0, 0});
        for (int model = 0; model < static_cast<int>(Models.size()); ++model)
            for (int side = 0; side < static_cast<int>(Sides.size()); ++side) {
                b->Args({screen, 1, 4, model, side});
                b->Args({screen, 0, 2, model, side});
            }
    }
}

// The mean time of each run, by case, for the table.
class Collect : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
            const std::string name = r.benchmark_name();
            const double ms = r.real_accumulated_time / static_cast<double>(r.iterations) * 1000.0;
            // "BM_PlacementAtStart[Before]/screen/view/count/model/side/..."
            int screen = 0, view = 0, count = 0, model = 0, side = 0;
            const std::size_t slash = name.find('/');
            if (slash == std::string::npos ||
                std::sscanf(name.c_str() + slash + 1, "%d/%d/%d/%d/%d", &screen, &view, &count, &model, &side) != 5)
                continue;
            Figure& f = figures()[nameOf(screen, view != 0, count, model, side)];
            (name.rfind("BM_PlacementAtStartBefore", 0) == 0 ? f.before : f.now) = ms;
        }
    }
};

// The time of one keeping clear of a recorded placement: the least of a few runs, each
// run repeated until it takes a millisecond or more.
template <typename Keep>
double TimeOf(const RecordedPlacement& r, Keep keep)
{
    using Clock = std::chrono::steady_clock;
    const SimDialogScreen s = r.Screen();
    double least = 1e9;
    for (int run = 0; run < 5; ++run) {
        int times = 0;
        const Clock::time_point start = Clock::now();
        Clock::duration spent{};
        do {
            std::vector<ShownSimDialog> shown = r.shown;
            keep(shown, s, r.work);
            benchmark::DoNotOptimize(shown);
            ++times;
            spent = Clock::now() - start;
        } while (spent < std::chrono::milliseconds(1));
        least = std::min(least, std::chrono::duration<double, std::milli>(spent).count() / times);
    }
    return least;
}

// Each recorded placement timed, beside the goal and the placement before the search;
// true when each is within the goal and its search finished.
bool MeasureRecorded()
{
    const std::vector<RecordedPlacement>& all = RecordedPlacements();
    std::printf("\n%-52s %12s %18s %14s\n", "a recorded placement (Release)", "figure", "goal", "before search");
    bool within = true;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const RecordedPlacement& r = all[i];
        std::vector<ShownSimDialog> shown = r.shown;
        const bool finished = KeepSimDialogsClear(shown, r.Screen(), r.work);
        const double ms = TimeOf(r, [](std::span<ShownSimDialog> d, const SimDialogScreen& s,
                                        std::span<const lcd::PanelRect> w) { KeepSimDialogsClear(d, s, w); });
        const bool ok = finished && ms <= GoalMs;
        within = within && ok;
        char what[64];
        std::snprintf(what, sizeof what, "%d: %dx%d, %s view, %zu windows", static_cast<int>(i), r.area.width,
                      r.area.height, r.work.size() > 1 ? "panel" : "ladder", r.shown.size());
        std::printf("%-52s %9.2f ms at most %.0f ms %-6s", what, ms, GoalMs,
                    ok ? "ok" : (finished ? "MISSED" : "CAPPED"));
#ifdef LRT_PLACEMENT_BEFORE
        std::printf(" %9.2f ms", TimeOf(r, [](std::span<ShownSimDialog> d, const SimDialogScreen& s,
                                               std::span<const lcd::PanelRect> w) { KeepSimDialogsClearBefore(d, s, w); }));
#endif
        std::printf("\n");
    }
    return within;
}

} // namespace

BENCHMARK(BM_PlacementAtStart)->Apply(Cases)->Unit(benchmark::kMillisecond)->UseRealTime();
#ifdef LRT_PLACEMENT_BEFORE
BENCHMARK(BM_PlacementAtStartBefore)->Apply(Cases)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n%-52s %12s %18s %14s\n", "a placement at simulation start (Release)", "figure", "goal", "before search");
    bool within = true;
    for (const auto& [what, f] : figures()) {
        if (f.now < 0) continue;
        const bool ok = f.finished && f.now <= GoalMs;
        within = within && ok;
        std::printf("%-52s %9.2f ms at most %.0f ms %-6s", what.c_str(), f.now, GoalMs,
                    ok ? "ok" : (f.finished ? "MISSED" : "CAPPED"));
        if (f.before >= 0) std::printf(" %9.2f ms", f.before);
        std::printf("\n");
    }
    within = MeasureRecorded() && within;
    return within ? 0 : 1;
}

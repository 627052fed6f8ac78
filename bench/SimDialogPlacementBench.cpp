// Selvan's simulation windows placed as the editor places them: each window opened at its
// place clear of those shown, then all kept clear together (which searches for the least
// covering arrangement where they cannot all keep clear). Three sets of cases:
// - At simulation start: a case times one placement, the last window of the case opened
//   while the others are shown where the start put them. On the common screens and the
//   smallest the editor is laid out for, in the ladder view (one to four windows, a
//   four-analog model) and in the panel view (one or two), the desktop's panel at the
//   bottom; then every window of a four-analog and of a two-analog model with the
//   desktop's panel on each side and with none.
// - From where the user left them: the windows of a view each dragged to a place drawn on
//   the screen, then kept clear together as the editor keeps them when the view changes or
//   is laid out anew; on the same screens, models, views and desktops, a few draws a case,
//   the case's figure the slowest of them.
// - Each placement recorded under a window manager where the windows could not all keep
//   clear, timed as the windows are kept clear.
// Each figure is printed beside its goal, beside today's placement (as it was before it was
// made faster) and beside the placement as it was before the arrangement search, where the
// build could take them from the history. The goal holds on a machine where today's
// placement takes 0.33 ms for the start case (1024 x 768, ladder view, four windows); where
// the build has today's placement the goal is scaled by what that case takes here: the
// least of many timings of it made through the run (before the cases, between the sets
// and after them), so that a reading slowed by the machine's other work does not move the
// goal. The exit status is non-zero when a case misses the goal or a search was ended by
// its guard.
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
#include <random>
#include <string>
#include <vector>

namespace selvan {
#ifdef LRT_PLACEMENT_TODAY
// Today's placement, built from the history (see CMakeLists.txt).
WindowBox PlaceSimDialogToday(SimDialog dialog, int width, int height, const SimDialogScreen& s,
                              std::span<const WindowBox> shown, std::span<const lcd::PanelRect> work);
bool KeepSimDialogsClearToday(std::span<ShownSimDialog> shown, const SimDialogScreen& s,
                              std::span<const lcd::PanelRect> work);
#endif
#ifdef LRT_PLACEMENT_BEFORE
// The placement before the arrangement search, built from the history.
WindowBox PlaceSimDialogBefore(SimDialog dialog, int width, int height, const SimDialogScreen& s,
                               std::span<const WindowBox> shown, std::span<const lcd::PanelRect> work);
void KeepSimDialogsClearBefore(std::span<ShownSimDialog> shown, const SimDialogScreen& s,
                               std::span<const lcd::PanelRect> work);
#endif
} // namespace selvan

using namespace selvan;
using namespace selvan::test;

namespace {

// A placement that is not felt, on a Release build: well within a frame of the screen on
// the machine below, so that one a good deal slower stays within 5 ms.
constexpr double GoalMs = 3.0;
// What today's placement takes for the start case on that machine.
constexpr double StartTodayMs = 0.33;

constexpr std::array<std::pair<int, int>, 5> Screens = {
    {{800, 600}, {1024, 768}, {1280, 1024}, {1366, 768}, {1920, 1080}}};
constexpr std::array<int, 2> Models = {16, 1};   // four analog inputs, two
constexpr std::array<PanelSide, 5> Sides = {PanelSide::Bottom, PanelSide::Top, PanelSide::Left, PanelSide::Right,
                                            PanelSide::None};

// The placements timed: this build's, today's and the one before the arrangement search.
enum class Build { Now, Today, Before };

struct Figure {
    double now = -1;
    double today = -1;
    double before = -1;
    bool finished = true;   // the search ended before its guard
};
std::map<std::string, Figure>& figures()
{
    static std::map<std::string, Figure> all;
    return all;
}

// The placement of a build: where a window opens, and all kept clear (false where the
// search was ended by its guard).
struct Placement {
    WindowBox (*place)(SimDialog, int, int, const SimDialogScreen&, std::span<const WindowBox>,
                       std::span<const lcd::PanelRect>) = nullptr;
    bool (*keep)(std::span<ShownSimDialog>, const SimDialogScreen&, std::span<const lcd::PanelRect>) = nullptr;
};

Placement PlacementOf(Build build)
{
    switch (build) {
    case Build::Now: return {PlaceSimDialog, KeepSimDialogsClear};
    case Build::Today:
#ifdef LRT_PLACEMENT_TODAY
        return {PlaceSimDialogToday, KeepSimDialogsClearToday};
#else
        break;
#endif
    case Build::Before:
#ifdef LRT_PLACEMENT_BEFORE
        return {PlaceSimDialogBefore,
                [](std::span<ShownSimDialog> d, const SimDialogScreen& s, std::span<const lcd::PanelRect> w) {
                    KeepSimDialogsClearBefore(d, s, w);
                    return true;
                }};
#else
        break;
#endif
    }
    return {};
}

void Record(Figure& f, Build build, double ms)
{
    (build == Build::Now ? f.now : build == Build::Today ? f.today : f.before) = ms;
}

// A desktop laid out for a model in a view, with the windows that view shows.
struct Desk {
    std::unique_ptr<ProgramTables> t = std::make_unique<ProgramTables>();
    EditorState e;
    RunTimeTables tables;
    PanelState panel;
    SimDialogScreen screen;
    std::vector<lcd::PanelRect> work;
    std::vector<DialogSize> windows;

    Desk(int screenIndex, bool ladderView, int modelIndex, int sideIndex)
    {
        const auto [width, height] = Screens[static_cast<std::size_t>(screenIndex)];
        const int model = Models[static_cast<std::size_t>(modelIndex)];
        screen = LayDesktop(*t, e, {width, height, Sides[static_cast<std::size_t>(sideIndex)]}, ladderView, model, 0);
        work = SimDialogWork(*t, e, tables, panel);
        windows = FramedWindowsOf(ladderView, model);
    }

    // The first `count` windows opened one after another as at a start, each kept clear.
    std::vector<ShownSimDialog> open(const Placement& p, std::size_t count) const
    {
        std::vector<ShownSimDialog> shown;
        for (std::size_t i = 0; i < count; ++i) {
            shown.push_back(opened(p, i, shown));
            p.keep(shown, screen, work);
        }
        return shown;
    }

    // Window `i` opened at its place while `shown` are shown.
    ShownSimDialog opened(const Placement& p, std::size_t i, const std::vector<ShownSimDialog>& shown) const
    {
        const DialogSize& w = windows[i];
        std::vector<WindowBox> others;
        for (const ShownSimDialog& o : shown) others.push_back(o.box);
        return {w.dialog, p.place(w.dialog, w.width, w.height, screen, others, work)};
    }
};

std::string DeskName(int screenIndex, bool ladderView, int modelIndex, int sideIndex)
{
    static const char* const sides[] = {"", ", panel top", ", panel left", ", panel right", ", no panel"};
    const auto [width, height] = Screens[static_cast<std::size_t>(screenIndex)];
    return std::to_string(width) + "x" + std::to_string(height) + (modelIndex ? " two-analog" : "") +
           sides[sideIndex] + (ladderView ? ", ladder" : ", panel view");
}

std::string StartName(int screenIndex, bool ladderView, int count, int modelIndex, int sideIndex)
{
    return DeskName(screenIndex, ladderView, modelIndex, sideIndex) + ", " + std::to_string(count) +
           (count == 1 ? " window" : " windows");
}

template <Build Which>
void AtStart(benchmark::State& state)
{
    const int screenIndex = static_cast<int>(state.range(0));
    const bool ladderView = state.range(1) != 0;
    const int count = static_cast<int>(state.range(2));
    const int modelIndex = static_cast<int>(state.range(3));
    const int sideIndex = static_cast<int>(state.range(4));
    const Placement p = PlacementOf(Which);
    Desk desk(screenIndex, ladderView, modelIndex, sideIndex);
    desk.windows.resize(std::min<std::size_t>(desk.windows.size(), static_cast<std::size_t>(count)));
    const std::vector<ShownSimDialog> before = desk.open(p, desk.windows.size() - 1);
    // The last window opened at its place while the others are shown.
    const auto lastOpened = [&] {
        std::vector<ShownSimDialog> shown = before;
        shown.push_back(desk.opened(p, desk.windows.size() - 1, shown));
        return shown;
    };
    if constexpr (Which == Build::Now) {
        std::vector<ShownSimDialog> shown = lastOpened();
        if (!p.keep(shown, desk.screen, desk.work))
            figures()[StartName(screenIndex, ladderView, count, modelIndex, sideIndex)].finished = false;
    }
    for (auto _ : state) {
        std::vector<ShownSimDialog> shown = lastOpened();
        p.keep(shown, desk.screen, desk.work);
        benchmark::DoNotOptimize(shown);
    }
}

void BM_PlacementAtStart(benchmark::State& state) { AtStart<Build::Now>(state); }
#ifdef LRT_PLACEMENT_TODAY
void BM_PlacementAtStartToday(benchmark::State& state) { AtStart<Build::Today>(state); }
#endif
#ifdef LRT_PLACEMENT_BEFORE
void BM_PlacementAtStartBefore(benchmark::State& state) { AtStart<Build::Before>(state); }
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
            // "BM_PlacementAtStart[Today|Before]/screen/view/count/model/side/..."
            int screen = 0, view = 0, count = 0, model = 0, side = 0;
            const std::size_t slash = name.find('/');
            if (slash == std::string::npos ||
                std::sscanf(name.c_str() + slash + 1, "%d/%d/%d/%d/%d", &screen, &view, &count, &model, &side) != 5)
                continue;
            const std::string bench = name.substr(0, slash);
            const Build build = bench == "BM_PlacementAtStartToday"    ? Build::Today
                                : bench == "BM_PlacementAtStartBefore" ? Build::Before
                                                                       : Build::Now;
            Record(figures()[StartName(screen, view != 0, count, model, side)], build, ms);
        }
    }
};

// The time of one keeping clear of `shown`: the least of a few runs, each run repeated
// until it takes a millisecond or more.
double TimeOf(const Placement& p, const std::vector<ShownSimDialog>& shown, const SimDialogScreen& s,
              std::span<const lcd::PanelRect> work)
{
    using Clock = std::chrono::steady_clock;
    double least = 1e9;
    for (int run = 0; run < 5; ++run) {
        int times = 0;
        const Clock::time_point start = Clock::now();
        Clock::duration spent{};
        do {
            std::vector<ShownSimDialog> placed = shown;
            p.keep(placed, s, work);
            benchmark::DoNotOptimize(placed);
            ++times;
            spent = Clock::now() - start;
        } while (spent < std::chrono::milliseconds(1));
        least = std::min(least, std::chrono::duration<double, std::milli>(spent).count() / times);
    }
    return least;
}

// Each build's time of one placement of `shown`, recorded in `f`; whether this build's
// search ended before its guard.
void TimeEachBuild(Figure& f, const std::vector<ShownSimDialog>& shown, const SimDialogScreen& s,
                   std::span<const lcd::PanelRect> work)
{
    for (const Build build : {Build::Now, Build::Today, Build::Before}) {
        const Placement p = PlacementOf(build);
        if (!p.keep) continue;
        const double ms = TimeOf(p, shown, s, work);
        double& slowest = build == Build::Now ? f.now : build == Build::Today ? f.today : f.before;
        slowest = std::max(slowest, ms);
    }
    std::vector<ShownSimDialog> placed = shown;
    f.finished = KeepSimDialogsClear(placed, s, work) && f.finished;
}

// The windows of each view left by the user: each dragged to a place drawn on the screen's
// usable area, the draws the same on every run.
void MeasureLeftByTheUser()
{
    constexpr int Draws = 8;
    for (int screen = 0; screen < static_cast<int>(Screens.size()); ++screen)
        for (const bool ladderView : {true, false})
            for (int model = 0; model < static_cast<int>(Models.size()); ++model)
                for (int side = 0; side < static_cast<int>(Sides.size()); ++side) {
                    const Desk desk(screen, ladderView, model, side);
                    Figure& f = figures()[DeskName(screen, ladderView, model, side) + ", left by the user"];
                    std::mt19937 random(static_cast<unsigned>(((screen * 2 + ladderView) * 2 + model) * 8 + side));
                    for (int draw = 0; draw < Draws; ++draw) {
                        std::vector<ShownSimDialog> shown;
                        const WindowBox& area = desk.screen.area;
                        const auto anywhere = [&random](int room) {
                            return static_cast<int>(random() % static_cast<unsigned>(std::max(1, room + 1)));
                        };
                        for (const DialogSize& w : desk.windows)
                            shown.push_back({w.dialog, {area.x + anywhere(area.width - w.width),
                                                        area.y + anywhere(area.height - w.height), w.width, w.height}});
                        TimeEachBuild(f, shown, desk.screen, desk.work);
                    }
                }
}

// What today's placement takes here for the start case, the least of the timings made so
// far (each the least of a few runs); none where the build does not have it.
class StartToday {
public:
    // Times the case again: a few runs, each repeated until it takes 5 ms or more, after
    // one placement that warms the caches.
    void time()
    {
        const Placement p = PlacementOf(Build::Today);
        if (!p.keep) return;
        const Desk desk(1, true, 0, 0);
        const std::vector<ShownSimDialog> before = desk.open(p, desk.windows.size() - 1);
        const auto place = [&] {
            std::vector<ShownSimDialog> shown = before;
            shown.push_back(desk.opened(p, desk.windows.size() - 1, shown));
            p.keep(shown, desk.screen, desk.work);
            benchmark::DoNotOptimize(shown);
        };
        place();
        using Clock = std::chrono::steady_clock;
        for (int run = 0; run < 5; ++run) {
            int times = 0;
            const Clock::time_point start = Clock::now();
            Clock::duration spent{};
            do {
                place();
                ++times;
                spent = Clock::now() - start;
            } while (spent < std::chrono::milliseconds(5));
            least_ = std::min(least_, std::chrono::duration<double, std::milli>(spent).count() / times);
            ++timings_;
        }
    }
    double ms() const { return timings_ > 0 ? least_ : -1; }
    int timings() const { return timings_; }

private:
    double least_ = 1e9;
    int timings_ = 0;
};

// The goal on this machine: scaled by what today's placement takes here for the start
// case, where the build has it.
double GoalHere(const StartToday& today)
{
    return today.ms() > 0 ? GoalMs * today.ms() / StartTodayMs : GoalMs;
}

// Prints the figures of the cases named `title`, each beside the goal, today's and the one
// before the search; true when each is within the goal and its search ended.
bool Print(const char* title, const std::vector<std::pair<std::string, Figure>>& cases, double goal)
{
    std::printf("\n%-62s %10s %16s %10s %14s\n", title, "figure", "goal", "today", "before search");
    bool within = true;
    for (const auto& [what, f] : cases) {
        if (f.now < 0) continue;
        const bool ok = f.finished && f.now <= goal;
        within = within && ok;
        std::printf("%-62s %7.2f ms at most %5.2f ms %-6s", what.c_str(), f.now, goal,
                    ok ? "ok" : (f.finished ? "MISSED" : "CAPPED"));
        if (f.today >= 0) std::printf(" %7.2f ms", f.today);
        if (f.before >= 0) std::printf(" %11.2f ms", f.before);
        std::printf("\n");
    }
    return within;
}

} // namespace

BENCHMARK(BM_PlacementAtStart)->Apply(Cases)->Unit(benchmark::kMillisecond)->UseRealTime();
#ifdef LRT_PLACEMENT_TODAY
BENCHMARK(BM_PlacementAtStartToday)->Apply(Cases)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif
#ifdef LRT_PLACEMENT_BEFORE
BENCHMARK(BM_PlacementAtStartBefore)->Apply(Cases)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    StartToday startToday;
    startToday.time();
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    startToday.time();
    std::vector<std::pair<std::string, Figure>> atStart(figures().begin(), figures().end());
    figures().clear();
    MeasureLeftByTheUser();
    startToday.time();
    std::vector<std::pair<std::string, Figure>> leftByTheUser(figures().begin(), figures().end());
    figures().clear();
    const std::vector<RecordedPlacement>& all = RecordedPlacements();
    std::vector<std::pair<std::string, Figure>> recorded;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const RecordedPlacement& r = all[i];
        char what[64];
        std::snprintf(what, sizeof what, "%d: %dx%d, %s view, %zu windows", static_cast<int>(i), r.area.width,
                      r.area.height, r.work.size() > 1 ? "panel" : "ladder", r.shown.size());
        Figure f;
        TimeEachBuild(f, r.shown, r.Screen(), r.work);
        recorded.emplace_back(what, f);
    }

    startToday.time();
    figures() = {atStart.begin(), atStart.end()};
    const double goal = GoalHere(startToday);
    const Figure& start = figures()[StartName(1, true, 4, 0, 0)];
    std::printf("\nThe start case (%s): %.2f ms now", StartName(1, true, 4, 0, 0).c_str(), start.now);
    if (startToday.ms() > 0)
        std::printf(", %.2f ms today (the least of %d timings through the run; %.2f ms in its set); the goal, %.0f ms "
                    "where it takes %.2f ms today, is %.2f ms here",
                    startToday.ms(), startToday.timings(), start.today, GoalMs, StartTodayMs, goal);
    std::printf(".\n");
    bool within = Print("a placement at simulation start (Release)", atStart, goal);
    within = Print("the windows left by the user, the slowest of 8 (Release)", leftByTheUser, goal) && within;
    within = Print("a recorded placement (Release)", recorded, goal) && within;
    return within ? 0 : 1;
}

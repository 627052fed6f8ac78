// Where the simulation input windows go, as a property over every model (with and without
// expansion modules), the desktops from 1024 x 768 to 2560 x 1440 with the desktop's own
// panel at the bottom, at the top or at the left, both views, and the windows opened in
// the view or carried over from the other one: each lies on the screen's usable area and
// never over the main window's menu bar and toolbar; from 1280 x 1024 in the panel view
// and from 1600 across in the ladder view none covers another or the view's work (the
// panel's switches, LCD, keys, lamps, knobs and value boxes; the ladder's coil column);
// and everywhere no window could be moved alone to a place that covered less, of the bars
// first, then of the other windows, then of the work; nor two windows together, with and
// without a window manager's frames.
#include "ladder/editor/EditorGeometry.h"
#include "ladder/editor/EditorState.h"
#include "ladder/editor/LadderGeometry.h"
#include "ladder/editor/PanelLayout.h"
#include "ladder/editor/SimDialogPlacement.h"
#include "ladder/panel/PanelPaintModel.h"
#include "ladder/panel/SimDialogWork.h"
#include "ladder/panel/tests/RecordedSimDialogPlacements.h"
#include "ladder/panel/tests/SimDialogDesktop.h"
#include "ladder/program/ModelGroups.h"
#include "ladder/program/ProgramTables.h"
#include "ladder/sim/PanelState.h"
#include "ladder/sim/RunTimeTables.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <random>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace selvan;
using namespace selvan::test;

namespace {

std::string Describe(const WindowBox& b)
{
    return "(" + std::to_string(b.x) + ", " + std::to_string(b.y) + ", " + std::to_string(b.width) + " x " +
           std::to_string(b.height) + ")";
}

// What a window covers: of the bars, of the other windows, of the work.
using Cover = std::array<long long, 3>;

Cover CoverAt(const WindowBox& b, std::span<const WindowBox> bars, std::span<const WindowBox> others,
              std::span<const WindowBox> work)
{
    return {lcd::CoveredArea(b, bars), lcd::CoveredArea(b, others), lcd::CoveredArea(b, work)};
}

// The parameter: the desktop's size.
class SimDialogPlacementTest : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    SimDialogScreen Lay(const Desktop& d, bool ladderView, int model, int modules)
    {
        return LayDesktop(*t, e, d, ladderView, model, modules);
    }

    // What the view shows the user to work with now, on the real screen, taken from what
    // the view paints.
    std::vector<WindowBox> WorkShown(const SimDialogScreen& s)
    {
        const auto onScreen = [&s](const lcd::PanelRect& r) {
            return WindowBox{s.editorX + r.left, s.editorY + r.top, r.width(), r.height()};
        };
        if (t->Mode.LadderView) {
            namespace g = ladder_geometry;
            const int x0 = LadderOriginXFor(s.screen);
            const int left = g::CellLeft(x0, g::CoilGridColumn);
            return {onScreen({left, g::GridTop, g::RightRailX(x0) + 1, g::PageBottom(t->RowsPerPage())})};
        }
        const PanelPaintModel m =
            PreparePanelPaint(*t, e, run, panel, PanelOriginXFor(s.screen), PanelOriginYFor(s.screen));
        std::vector<WindowBox> work{onScreen(m.lcd)};
        for (const PanelKeyPaint& k : m.keys) work.push_back(onScreen(k.picture));
        for (const PanelLampPaint& l : m.leds) work.push_back(onScreen(l.rect));
        for (const PanelLampPaint& l : m.switches) work.push_back(onScreen(l.rect));
        for (const PanelKnobPaint& k : m.knobs) work.push_back(onScreen(k.rect));
        for (const PanelAnalogPaint& a : m.analog) work.push_back(onScreen(a.box));
        return work;
    }

    // The windows a view shows while simulating, in the order it opens them: with the
    // frame and title bar a window manager gives them, or without (no window manager).
    std::vector<DialogSize> WindowsOf(bool ladderView, int model) const
    {
        std::vector<DialogSize> shown = FramedWindowsOf(ladderView, model);
        if (!framed)
            for (DialogSize& d : shown) {
                d.width -= 2 * 4;
                d.height -= 2 * 4 + 28 - 4;
            }
        return shown;
    }
    // The windows as the view shows them, opened there one after another or found there
    // after a change from the other view: opened each at its place, and all kept clear
    // as the editor does when one opens and when the view is laid out.
    std::vector<ShownSimDialog> Arrange(const Desktop& d, bool ladderView, int model, int modules, bool carried)
    {
        std::vector<ShownSimDialog> shown;
        const auto open = [&](const std::vector<DialogSize>& sizes, const SimDialogScreen& s) {
            const std::vector<lcd::PanelRect> work = SimDialogWork(*t, e, run, panel);
            for (const DialogSize& size : sizes) {
                const auto isIt = [&size](const ShownSimDialog& o) { return o.dialog == size.dialog; };
                if (std::any_of(shown.begin(), shown.end(), isIt)) continue;
                std::vector<WindowBox> others;
                for (const ShownSimDialog& o : shown) others.push_back(o.box);
                shown.push_back({size.dialog, PlaceSimDialog(size.dialog, size.width, size.height, s, others, work)});
                KeepSimDialogsClear(shown, s, work);
            }
        };
        if (carried) {
            open(WindowsOf(!ladderView, model), Lay(d, !ladderView, model, modules));
            // Leaving the ladder view closes the I/O and analog windows.
            if (!ladderView)
                std::erase_if(shown, [](const ShownSimDialog& o) {
                    return o.dialog == SimDialog::SimIn || o.dialog == SimDialog::SimAnaIn;
                });
        }
        const SimDialogScreen s = Lay(d, ladderView, model, modules);
        open(WindowsOf(ladderView, model), s);
        KeepSimDialogsClear(shown, s, SimDialogWork(*t, e, run, panel));
        return shown;
    }

    void Check(const Desktop& d, bool ladderView, int model, int modules)
    {
        for (const bool carried : {false, true}) {
            const std::vector<ShownSimDialog> shown = Arrange(d, ladderView, model, modules, carried);
            const SimDialogScreen s = Lay(d, ladderView, model, modules);
            const std::vector<WindowBox> work = WorkShown(s);
            const std::string how = std::to_string(d.width) + " x " + std::to_string(d.height) +
                                    (d.side == PanelSide::Top ? ", desktop panel at the top"
                                     : d.side == PanelSide::Left ? ", desktop panel at the left"
                                                                 : "") +
                                    (ladderView ? ", ladder view" : ", panel view") + ", model " +
                                    std::to_string(model) + ", " + std::to_string(modules) + " modules" +
                                    (carried ? ", after a change of view" : ", opened there");
            const bool roomForAll = ladderView ? d.width >= 1600 : d.width >= 1280 && d.height >= 1024;
            for (std::size_t i = 0; i < shown.size(); ++i) {
                const WindowBox& b = shown[i].box;
                const std::string which = how + ": window " + std::to_string(static_cast<int>(shown[i].dialog)) +
                                          " at " + Describe(b);
                std::vector<WindowBox> others;
                for (std::size_t j = 0; j < shown.size(); ++j)
                    if (j != i) others.push_back(shown[j].box);
                const Cover cover = CoverAt(b, s.bars, others, work);
                EXPECT_TRUE(b.x >= s.area.x && b.y >= s.area.y && b.right() <= s.area.right() &&
                            b.bottom() <= s.area.bottom())
                    << which << " off the screen";
                EXPECT_EQ(cover[0], 0) << which << " over the menu bar or the toolbar";
                if (roomForAll) {
                    EXPECT_EQ(cover, (Cover{0, 0, 0})) << which << " over another window or the work";
                }
                // Tried on a grid of places (and against the area's far edges): none covers less.
                constexpr int Step = 16;
                for (int y = s.area.y;; y = std::min(y + Step, s.area.bottom() - b.height)) {
                    for (int x = s.area.x;; x = std::min(x + Step, s.area.right() - b.width)) {
                        const WindowBox there{x, y, b.width, b.height};
                        const Cover less = CoverAt(there, s.bars, others, work);
                        if (less < cover) {
                            ADD_FAILURE() << which << " covers " << cover[0] << ", " << cover[1] << ", " << cover[2]
                                          << "; at " << Describe(there) << " it would cover " << less[0] << ", "
                                          << less[1] << ", " << less[2];
                            return;
                        }
                        if (x >= s.area.right() - b.width) break;
                    }
                    if (y >= s.area.bottom() - b.height) break;
                }
            }
        }
    }

    bool framed = true;
    std::unique_ptr<ProgramTables> t = std::make_unique<ProgramTables>();
    EditorState e;
    RunTimeTables run;
    PanelState panel;
};

constexpr std::array<std::pair<int, int>, 7> Sizes = {{{1024, 768}, {1280, 720}, {1280, 1024}, {1366, 768},
                                                       {1600, 900}, {1920, 1080}, {2560, 1440}}};

// Every model whose view and windows differ from those of a model before it, with the
// expansion modules counted in the panel view.
std::vector<std::pair<int, int>> DistinctModels(bool ladderView)
{
    std::vector<std::pair<int, int>> models;
    std::set<std::tuple<bool, bool, int, std::vector<int>>> seen;
    auto t = std::make_unique<ProgramTables>();
    for (int model = 0; model < 128; ++model) {
        if (!isKnownModel(model)) continue;
        for (const int modules : {0, 3}) {
            if (ladderView && modules) continue;
            InitStartValues(*t);
            t->setting(Setting::ModelCode) = model;
            t->DeviceOptions[5] = static_cast<std::uint8_t>(modules);
            t->Mode.SimulationMode = t->Mode.RunState = true;
            EditorState e;
            SetPanelLayoutOffsets(e.Layout, model);
            std::vector<int> work;
            if (!ladderView) {
                const PanelPaintModel m = PreparePanelPaint(*t, e, RunTimeTables{}, PanelState{}, 200, 200);
                const auto add = [&work](const lcd::PanelRect& r) {
                    work.insert(work.end(), {r.left, r.top, r.right, r.bottom});
                };
                add(m.lcd);
                for (const PanelKeyPaint& k : m.keys) add(k.picture);
                for (const PanelLampPaint& l : m.leds) add(l.rect);
                for (const PanelLampPaint& l : m.switches) add(l.rect);
                for (const PanelKnobPaint& k : m.knobs) add(k.rect);
                for (const PanelAnalogPaint& a : m.analog) add(a.box);
            }
            if (seen.insert({isAnalogModel(model), isFourAnalogModel(model), modules, work}).second)
                models.push_back({model, modules});
        }
    }
    return models;
}

} // namespace

TEST_P(SimDialogPlacementTest, InTheLadderViewTheWindowsKeepOffTheBarsAndTheCoilColumn)
{
    const auto [width, height] = GetParam();
    for (const auto& [model, modules] : DistinctModels(true))
        for (const PanelSide side : {PanelSide::Bottom, PanelSide::Top, PanelSide::Left})
            Check({width, height, side}, true, model, modules);
}

TEST_P(SimDialogPlacementTest, InThePanelViewTheWindowsKeepOffTheBarsAndThePanelsWork)
{
    const auto [width, height] = GetParam();
    for (const auto& [model, modules] : DistinctModels(false))
        for (const PanelSide side : {PanelSide::Bottom, PanelSide::Top, PanelSide::Left})
            Check({width, height, side}, false, model, modules);
}

// A screen, with a window manager's frames (and its panel at the bottom) or without.
struct FramedScreen {
    int width;
    int height;
    bool framed;
};
constexpr FramedScreen FramedScreens[] = {{1024, 768, true},  {1024, 768, false},  {1280, 1024, true},
                                          {1280, 1024, false}, {1920, 1080, true}, {1920, 1080, false}};

class SimDialogArrangementTest : public SimDialogPlacementTest {
protected:
    const FramedScreen& Screen() const { return FramedScreens[static_cast<std::size_t>(GetParam().first)]; }
};

// Where the windows cannot all keep clear, together they cover no more than they must: on
// the common screens, with a window manager's frames (and its panel) and without, in both
// views, opened there or brought over from the other view, no two windows could be moved
// together, one anywhere on the screen and the other to the best place it then has, so
// that they covered less (of the bars, then of each other, then of the work).
TEST_P(SimDialogArrangementTest, NoTwoWindowsCouldBeMovedTogetherToCoverLess)
{
    // The layouts with two windows or more in the panel view: two value boxes, four.
    constexpr int TwoWindowModels[] = {0, 16};
    {
        const FramedScreen& screen = Screen();
        framed = screen.framed;
        const Desktop d{screen.width, screen.height, screen.framed ? PanelSide::Bottom : PanelSide::None};
        for (const int model : TwoWindowModels) {
            for (const bool ladderView : {true, false}) {
                for (const bool carried : {false, true}) {
                    const std::vector<ShownSimDialog> shown = Arrange(d, ladderView, model, 0, carried);
                    const SimDialogScreen s = Lay(d, ladderView, model, 0);
                    const std::vector<WindowBox> work = WorkShown(s);
                    const std::string how = std::to_string(d.width) + " x " + std::to_string(d.height) +
                                            (screen.framed ? ", framed" : ", no frames") +
                                            (ladderView ? ", ladder view" : ", panel view") + ", model " +
                                            std::to_string(model) + (carried ? ", after a change of view" : "");
                    ASSERT_GE(shown.size(), 2u) << how;
                    // What they cover together: each pair of windows counted once.
                    const auto coverOf = [&](const std::vector<WindowBox>& boxes) {
                        Cover cover{};
                        for (std::size_t i = 0; i < boxes.size(); ++i) {
                            const std::span<const WindowBox> before(boxes.data(), i);
                            const Cover c = CoverAt(boxes[i], s.bars, before, work);
                            for (std::size_t k = 0; k < cover.size(); ++k) cover[k] += c[k];
                        }
                        return cover;
                    };
                    std::vector<WindowBox> boxes;
                    for (const ShownSimDialog& o : shown) boxes.push_back(o.box);
                    const Cover cover = coverOf(boxes);
                    if (cover == Cover{}) continue;
                    // Each window on a grid of places, with each other one at its best then.
                    const auto searchLess = [&] {
                        constexpr int Step = 32;
                        for (std::size_t i = 0; i < boxes.size(); ++i) {
                            for (std::size_t j = 0; j < boxes.size(); ++j) {
                                if (i == j) continue;
                                std::vector<WindowBox> moved = boxes;
                                const WindowBox& b = boxes[i];
                                for (int y = s.area.y;; y = std::min(y + Step, s.area.bottom() - b.height)) {
                                    for (int x = s.area.x;; x = std::min(x + Step, s.area.right() - b.width)) {
                                        moved[i] = {x, y, b.width, b.height};
                                        std::vector<WindowBox> rest;
                                        for (std::size_t k = 0; k < moved.size(); ++k)
                                            if (k != j) rest.push_back(moved[k]);
                                        const std::vector<WindowBox> spare[] = {s.bars, rest, work};
                                        moved[j] = lcd::LeastCoveringPlace(boxes[j], spare, s.area);
                                        if (const Cover less = coverOf(moved); less < cover) {
                                            ADD_FAILURE() << how << ": the windows cover " << cover[0] << ", " << cover[1]
                                                          << ", " << cover[2] << "; window " << i << " at "
                                                          << Describe(moved[i]) << " and window " << j << " at "
                                                          << Describe(moved[j]) << " would cover " << less[0] << ", "
                                                          << less[1] << ", " << less[2];
                                            return;
                                        }
                                        if (x >= s.area.right() - b.width) break;
                                    }
                                    if (y >= s.area.bottom() - b.height) break;
                                }
                            }
                        }
                    };
                    searchLess();
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, SimDialogPlacementTest, ::testing::ValuesIn(Sizes),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& size) {
                             return std::to_string(size.param.first) + "x" + std::to_string(size.param.second);
                         });

INSTANTIATE_TEST_SUITE_P(Screens, SimDialogArrangementTest,
                         ::testing::Values(std::pair{0, 0}, std::pair{1, 0}, std::pair{2, 0}, std::pair{3, 0},
                                           std::pair{4, 0}, std::pair{5, 0}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& p) {
                             const FramedScreen& s = FramedScreens[p.param.first];
                             return std::to_string(s.width) + "x" + std::to_string(s.height) +
                                    (s.framed ? "Framed" : "Unframed");
                         });

namespace {

// What an arrangement covers: of the bars, of each other (each pair once), of the work.
Cover ArrangementCover(std::span<const WindowBox> boxes, std::span<const WindowBox> bars,
                       std::span<const WindowBox> work)
{
    Cover cover{};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Cover c = CoverAt(boxes[i], bars, boxes.first(i), work);
        for (std::size_t k = 0; k < cover.size(); ++k) cover[k] += c[k];
    }
    return cover;
}

// The least that any arrangement of windows of `sizes` covers with every window's corner
// on the grid of `unit` pixels: each window in turn at every grid place, a branch given up
// as soon as what its windows cover already is no less than the best found (what a window
// adds is never negative in any part, so the rest can only cover more).
Cover LeastOnTheGrid(const std::vector<WindowBox>& sizes, const WindowBox& area, int unit,
                     std::span<const WindowBox> bars, std::span<const WindowBox> work)
{
    Cover best{LLONG_MAX, LLONG_MAX, LLONG_MAX};
    std::vector<WindowBox> placed;
    const auto place = [&](const auto& self, const Cover& sofar) -> void {
        if (!(sofar < best)) return;
        if (placed.size() == sizes.size()) {
            best = sofar;
            return;
        }
        const WindowBox& size = sizes[placed.size()];
        for (int y = area.y; y + size.height <= area.bottom(); y += unit) {
            for (int x = area.x; x + size.width <= area.right(); x += unit) {
                const WindowBox b{x, y, size.width, size.height};
                const Cover c = CoverAt(b, bars, placed, work);
                placed.push_back(b);
                self(self, Cover{sofar[0] + c[0], sofar[1] + c[1], sofar[2] + c[2]});
                placed.pop_back();
            }
        }
    };
    place(place, Cover{});
    return best;
}

} // namespace

// On small random cases (a screen, a main window with its bars and its work, one to four
// windows where they may start), all laid on a grid, the search finds an arrangement that
// covers no more than the least covering one on the grid. Where every size and edge lies
// on the grid, so does some least covering arrangement: with the windows' rows fixed, what
// they cover changes linearly with their columns between the places where two edges meet,
// which are differences of grid values, and such pieces have their corners on the grid
// (then likewise the rows). So the grid search finds the least there is.
TEST(SimDialogArrangement, CoversNoMoreThanTheLeastCoveringArrangementOnSmallCases)
{
    constexpr int Unit = 16;
    constexpr SimDialog Dialogs[] = {SimDialog::SimIn, SimDialog::SimAnaIn, SimDialog::SimHighIn,
                                     SimDialog::SimExtAnaIn};
    std::mt19937 random(55);
    const auto units = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random) * Unit; };
    for (int round = 0; round < 200; ++round) {
        SimDialogScreen s;
        s.area = {units(0, 2), units(0, 2), units(6, 8), units(5, 6)};
        // The main window somewhere on the screen: its bars along its top, its work below.
        const int mainWidth = units(4, s.area.width / Unit);
        const int mainHeight = units(3, s.area.height / Unit);
        const WindowBox main{s.area.x + units(0, (s.area.width - mainWidth) / Unit),
                             s.area.y + units(0, (s.area.height - mainHeight) / Unit), mainWidth, mainHeight};
        s.bars = {{main.x, main.y, main.width, Unit}};
        s.screen = ScreenMetricsForClient(main.width, main.height - Unit, false, false);
        s.editorX = main.x;
        s.editorY = main.y + Unit;
        std::vector<lcd::PanelRect> work;
        std::vector<WindowBox> workBoxes;
        for (int k = units(0, 3) / Unit; k > 0; --k) {
            const int w = units(1, 3), h = units(1, 2);
            const int left = units(0, (main.width - w) / Unit), top = units(0, (main.height - Unit - h) / Unit);
            work.push_back({left, top, left + w, top + h});
            workBoxes.push_back({s.editorX + left, s.editorY + top, w, h});
        }
        std::vector<ShownSimDialog> shown;
        std::vector<WindowBox> sizes;
        for (int k = units(1, 4) / Unit; k > 0; --k) {
            const int w = units(2, 4), h = units(2, 3);
            // Where it is: anywhere on the screen, on the grid or not.
            const int x = s.area.x + std::uniform_int_distribution<int>(0, s.area.width - w)(random);
            const int y = s.area.y + std::uniform_int_distribution<int>(0, s.area.height - h)(random);
            shown.push_back({Dialogs[shown.size()], {x, y, w, h}});
            sizes.push_back({0, 0, w, h});
        }
        EXPECT_TRUE(KeepSimDialogsClear(shown, s, work)) << "case " << round << ": the search did not end";

        std::vector<WindowBox> boxes;
        std::string arrangement;
        for (const ShownSimDialog& d : shown) {
            boxes.push_back(d.box);
            arrangement += " " + Describe(d.box);
            EXPECT_TRUE(d.box.x >= s.area.x && d.box.y >= s.area.y && d.box.right() <= s.area.right() &&
                        d.box.bottom() <= s.area.bottom())
                << "case " << round << ": a window off the screen at " << Describe(d.box);
        }
        const Cover found = ArrangementCover(boxes, s.bars, workBoxes);
        const Cover least = LeastOnTheGrid(sizes, s.area, Unit, s.bars, workBoxes);
        EXPECT_FALSE(least < found) << "case " << round << ", screen " << Describe(s.area) << ", bars "
                                    << Describe(s.bars[0]) << ", " << work.size() << " work boxes: the search covers "
                                    << found[0] << ", " << found[1] << ", " << found[2] << " with" << arrangement
                                    << "; the least is " << least[0] << ", " << least[1] << ", " << least[2];
    }
}

namespace {

// The places where a least covering arrangement's windows may have their near edges (left
// or top, by `across`), for a window of `size` from `low` to `high`: an edge of the screen
// or of a fixed box, moved by the windows' sizes, each added, taken away or left out.
std::vector<int> CandidatePlaces(int size, int low, int high, std::span<const WindowBox> fixed,
                                 std::span<const WindowBox> windows, bool across)
{
    std::set<int> sums{0};
    for (const WindowBox& w : windows) {
        const int by = across ? w.width : w.height;
        std::set<int> more;
        for (const int v : sums) more.insert({v - by, v, v + by});
        sums = std::move(more);
    }
    std::set<int> edges{low, high};
    for (const WindowBox& f : fixed) edges.insert({across ? f.x : f.y, across ? f.right() : f.bottom()});
    std::set<int> places;
    for (const int e : edges)
        for (const int v : sums)
            if (e + v >= low && e + v + size <= high) places.insert(e + v);
    return {places.begin(), places.end()};
}

// The least that any arrangement of `windows` (their sizes) covers, of the bars, of each
// other, of the work, where that is less than `found`, else `found`: every arrangement of
// their candidate places searched through, each window's range of places halved in turn, a
// branch given up where even the least that each pair of boxes could cover over its ranges
// is no less than the best found.
Cover LeastOfEveryArrangement(const std::vector<WindowBox>& windows, const WindowBox& area,
                              std::span<const WindowBox> bars, std::span<const WindowBox> work, const Cover& found)
{
    std::vector<WindowBox> fixed(bars.begin(), bars.end());
    fixed.insert(fixed.end(), work.begin(), work.end());
    struct Range {
        std::vector<int> at;
        std::size_t low = 0, high = 0;
    };
    std::vector<std::array<Range, 2>> ranges;
    for (const WindowBox& w : windows) {
        std::array<Range, 2> r;
        r[0].at = CandidatePlaces(w.width, area.x, area.right(), fixed, windows, true);
        r[1].at = CandidatePlaces(w.height, area.y, area.bottom(), fixed, windows, false);
        if (r[0].at.empty() || r[1].at.empty()) return found;
        r[0].high = r[0].at.size() - 1;
        r[1].high = r[1].at.size() - 1;
        ranges.push_back(std::move(r));
    }
    // The least that [a, a + aSize) shares with [b, b + bSize) for a - b from `from` to `to`.
    const auto leastShared = [](long long from, long long to, long long aSize, long long bSize) {
        const auto shared = [&](long long d) { return std::max(0LL, std::min(d + aSize, bSize) - std::max(d, 0LL)); };
        return std::min(shared(from), shared(to));
    };
    const auto bound = [&] {
        Cover c{};
        for (std::size_t i = 0; i < windows.size(); ++i) {
            const auto& r = ranges[i];
            const long long x0 = r[0].at[r[0].low], x1 = r[0].at[r[0].high];
            const long long y0 = r[1].at[r[1].low], y1 = r[1].at[r[1].high];
            for (int k = 0; k < 2; ++k)
                for (const WindowBox& f : k == 0 ? bars : work)
                    c[k == 0 ? 0 : 2] += leastShared(x0 - f.x, x1 - f.x, windows[i].width, f.width) *
                                          leastShared(y0 - f.y, y1 - f.y, windows[i].height, f.height);
            for (std::size_t j = i + 1; j < windows.size(); ++j) {
                const auto& o = ranges[j];
                c[1] += leastShared(x0 - o[0].at[o[0].high], x1 - o[0].at[o[0].low], windows[i].width,
                                    windows[j].width) *
                        leastShared(y0 - o[1].at[o[1].high], y1 - o[1].at[o[1].low], windows[i].height,
                                    windows[j].height);
            }
        }
        return c;
    };
    Cover best = found;
    const auto search = [&](const auto& self) -> void {
        const Cover least = bound();
        if (!(least < best)) return;
        Range* widest = nullptr;
        for (auto& r : ranges)
            for (Range& axis : r)
                if (axis.high > axis.low && (!widest || axis.high - axis.low > widest->high - widest->low))
                    widest = &axis;
        if (!widest) {   // one arrangement: the bound is what it covers
            best = least;
            return;
        }
        const std::size_t low = widest->low, high = widest->high, middle = (low + high) / 2;
        widest->high = middle;
        self(self);
        widest->high = high;
        widest->low = middle + 1;
        self(self);
        widest->low = low;
    };
    search(search);
    return best;
}

} // namespace

// Four windows on the smallest screen, simulating in the ladder view, opened one after
// another as at a start: they cannot all keep clear of each other and of the coil column,
// and together they cover the least that any arrangement of them on the screen covers.
// The desktops: the windows as Qt lays them out on the main window without a window
// manager (a two-analog model) and with openbox's frames (a four-analog model), and those
// of the desktop model with and without frames.
TEST(SimDialogArrangement, FourWindowsOnTheSmallestScreenCoverTheLeastThereIs)
{
    struct Case {
        const char* what;
        SimDialogScreen s;
        lcd::PanelRect coils;   // in the editor's pixels
        std::vector<DialogSize> windows;
    };
    std::vector<Case> cases{
        {"no window manager",
         {{1031, 777, false}, 4, 58, {0, 0, 1024, 768}, {{2, 2, 1020, 19}, {2, 21, 1020, 35}}},
         {678, 35, 745, 635},
         {{SimDialog::SimIn, 494, 423}, {SimDialog::SimAnaIn, 284, 234}, {SimDialog::SimHighIn, 516, 171},
          {SimDialog::SimExtAnaIn, 548, 230}}},
        {"openbox",
         {{1035, 762, false}, 2, 75, {0, 0, 1024, 768}, {{0, 19, 1024, 19}, {0, 38, 1024, 35}}},
         {680, 35, 747, 575},
         {{SimDialog::SimIn, 492, 440}, {SimDialog::SimAnaIn, 546, 251}, {SimDialog::SimHighIn, 514, 188},
          {SimDialog::SimExtAnaIn, 546, 247}}},
    };
    constexpr int FourAnalogModel = 16;
    for (const bool framed : {true, false}) {
        auto t = std::make_unique<ProgramTables>();
        EditorState e;
        const SimDialogScreen s = LayDesktop(*t, e, {1024, 768, framed ? PanelSide::Bottom : PanelSide::None}, true,
                                             FourAnalogModel, 0);
        std::vector<DialogSize> windows = FramedWindowsOf(true, FourAnalogModel);
        if (!framed)
            for (DialogSize& d : windows) {
                d.width -= 2 * 4;
                d.height -= 2 * 4 + 28 - 4;
            }
        cases.push_back({framed ? "desktop model, framed" : "desktop model, no frames", s,
                         LadderCoilColumn(s.screen, t->RowsPerPage()), windows});
    }
    for (const Case& c : cases) {
        const std::vector<lcd::PanelRect> work{c.coils};
        std::vector<ShownSimDialog> shown;
        std::vector<WindowBox> sizes;
        for (const DialogSize& size : c.windows) {
            std::vector<WindowBox> others;
            for (const ShownSimDialog& o : shown) others.push_back(o.box);
            shown.push_back({size.dialog, PlaceSimDialog(size.dialog, size.width, size.height, c.s, others, work)});
            EXPECT_TRUE(KeepSimDialogsClear(shown, c.s, work)) << c.what << ": the search did not end";
            sizes.push_back({0, 0, size.width, size.height});
        }
        std::vector<WindowBox> boxes;
        std::string arrangement;
        for (const ShownSimDialog& d : shown) {
            boxes.push_back(d.box);
            arrangement += " " + Describe(d.box);
        }
        const std::vector<WindowBox> coils{
            {c.s.editorX + c.coils.left, c.s.editorY + c.coils.top, c.coils.width(), c.coils.height()}};
        const Cover found = ArrangementCover(boxes, c.s.bars, coils);
        const Cover least = LeastOfEveryArrangement(sizes, c.s.area, c.s.bars, coils, found);
        EXPECT_EQ(found, least) << c.what << ": the windows cover " << found[0] << ", " << found[1] << ", "
                                << found[2] << " with" << arrangement << "; the least is " << least[0] << ", "
                                << least[1] << ", " << least[2];
    }
}

// The placements met under a window manager where the windows could not all keep clear:
// the search ends, and the windows cover the least that any arrangement of them covers.
TEST(SimDialogArrangement, RecordedPlacementsCoverTheLeastThereIs)
{
    const std::vector<RecordedPlacement>& all = RecordedPlacements();
    for (std::size_t k = 0; k < all.size(); ++k) {
        const RecordedPlacement& r = all[k];
        const SimDialogScreen s = r.Screen();
        std::vector<ShownSimDialog> shown = r.shown;
        EXPECT_TRUE(KeepSimDialogsClear(shown, s, r.work)) << "placement " << k << ": the search did not end";
        std::vector<WindowBox> boxes;
        std::vector<WindowBox> sizes;
        std::string arrangement;
        for (const ShownSimDialog& d : shown) {
            boxes.push_back(d.box);
            sizes.push_back({0, 0, d.box.width, d.box.height});
            arrangement += " " + Describe(d.box);
        }
        std::vector<WindowBox> work;
        for (const lcd::PanelRect& w : r.work) work.push_back({r.editorX + w.left, r.editorY + w.top, w.width(), w.height()});
        const Cover found = ArrangementCover(boxes, s.bars, work);
        const Cover least = LeastOfEveryArrangement(sizes, s.area, s.bars, work, found);
        EXPECT_EQ(found, least) << "placement " << k << ": the windows cover " << found[0] << ", " << found[1]
                                << ", " << found[2] << " with" << arrangement << "; the least is " << least[0]
                                << ", " << least[1] << ", " << least[2];
    }
}

// On the smallest screens the editor is laid out for, with a four-analog and a two-analog
// model and the desktop's panel on each side or none, the windows opened one after another
// in either view: the search for the least covering arrangement ends each time, however
// crowded the screen. Where four windows crowd 800 x 600 (the desktop's panel at the
// bottom) they cover what an exhaustive search found to be the least.
TEST(SimDialogArrangement, OnTheSmallestScreensTheSearchEndsOnEveryDesktop)
{
    const std::pair<int, int> screens[] = {{800, 600}, {1024, 768}};
    const int models[] = {16, 1};
    const PanelSide sides[] = {PanelSide::Bottom, PanelSide::Top, PanelSide::Left, PanelSide::Right, PanelSide::None};
    for (const auto& [width, height] : screens)
        for (const int model : models)
            for (const PanelSide side : sides)
                for (const bool ladderView : {true, false}) {
                    auto t = std::make_unique<ProgramTables>();
                    EditorState e;
                    RunTimeTables tables;
                    PanelState panel;
                    const SimDialogScreen s = LayDesktop(*t, e, {width, height, side}, ladderView, model, 0);
                    const std::vector<lcd::PanelRect> work = SimDialogWork(*t, e, tables, panel);
                    const std::string what = std::to_string(width) + "x" + std::to_string(height) + ", model " +
                                             std::to_string(model) + ", desktop panel " +
                                             std::to_string(static_cast<int>(side)) +
                                             (ladderView ? ", ladder view" : ", panel view");
                    std::vector<ShownSimDialog> shown;
                    for (const DialogSize& size : FramedWindowsOf(ladderView, model)) {
                        std::vector<WindowBox> others;
                        for (const ShownSimDialog& o : shown) others.push_back(o.box);
                        shown.push_back(
                            {size.dialog, PlaceSimDialog(size.dialog, size.width, size.height, s, others, work)});
                        EXPECT_TRUE(KeepSimDialogsClear(shown, s, work))
                            << what << ", " << shown.size() << " windows: the search did not end";
                    }
                    if (width != 800 || side != PanelSide::Bottom || !ladderView) continue;
                    std::vector<WindowBox> boxes;
                    for (const ShownSimDialog& d : shown) boxes.push_back(d.box);
                    std::vector<WindowBox> workBoxes;
                    for (const lcd::PanelRect& w : work)
                        workBoxes.push_back({s.editorX + w.left, s.editorY + w.top, w.width(), w.height()});
                    const Cover least = model == 16 ? Cover{0, 264906, 25728} : Cover{0, 150728, 25728};
                    EXPECT_EQ(ArrangementCover(boxes, s.bars, workBoxes), least) << what;
                }
}

// Wherever the user left the windows, kept clear together they cover as little as when a
// start opens them one after another: the least there is, whatever arrangement the search
// starts from. On the smallest screens with the desktop's panel on each side or none, in
// both views, for a four-analog and a two-analog model: the view's windows each dragged to
// a place drawn on the screen or partly off it, a few draws a desktop.
TEST(SimDialogArrangement, FromWhereverTheUserLeftThemTheWindowsCoverTheLeast)
{
    const std::pair<int, int> screens[] = {{800, 600}, {1024, 768}};
    const int models[] = {16, 1};
    const PanelSide sides[] = {PanelSide::Bottom, PanelSide::Top, PanelSide::Left, PanelSide::Right, PanelSide::None};
    std::mt19937 random(66);
    // A place from `low` to `high`, both included.
    const auto between = [&random](int low, int high) {
        return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
    };
    for (const auto& [width, height] : screens)
        for (const int model : models)
            for (const PanelSide side : sides)
                for (const bool ladderView : {true, false}) {
                    auto t = std::make_unique<ProgramTables>();
                    EditorState e;
                    RunTimeTables tables;
                    PanelState panel;
                    const SimDialogScreen s = LayDesktop(*t, e, {width, height, side}, ladderView, model, 0);
                    const std::vector<lcd::PanelRect> work = SimDialogWork(*t, e, tables, panel);
                    std::vector<WindowBox> workBoxes;
                    for (const lcd::PanelRect& w : work)
                        workBoxes.push_back({s.editorX + w.left, s.editorY + w.top, w.width(), w.height()});
                    const auto coverOf = [&](const std::vector<ShownSimDialog>& shown) {
                        std::vector<WindowBox> boxes;
                        for (const ShownSimDialog& d : shown) boxes.push_back(d.box);
                        return ArrangementCover(boxes, s.bars, workBoxes);
                    };
                    const std::string what = std::to_string(width) + "x" + std::to_string(height) + ", model " +
                                             std::to_string(model) + ", desktop panel " +
                                             std::to_string(static_cast<int>(side)) +
                                             (ladderView ? ", ladder view" : ", panel view");
                    std::vector<ShownSimDialog> started;
                    for (const DialogSize& size : FramedWindowsOf(ladderView, model)) {
                        std::vector<WindowBox> others;
                        for (const ShownSimDialog& o : started) others.push_back(o.box);
                        started.push_back(
                            {size.dialog, PlaceSimDialog(size.dialog, size.width, size.height, s, others, work)});
                        KeepSimDialogsClear(started, s, work);
                    }
                    const Cover least = coverOf(started);
                    for (int draw = 0; draw < 6; ++draw) {
                        std::vector<ShownSimDialog> shown;
                        std::string from;
                        for (const DialogSize& size : FramedWindowsOf(ladderView, model)) {
                            const WindowBox left{between(s.area.x - 40, s.area.right() - size.width + 40),
                                                 between(s.area.y, s.area.bottom() - size.height + 40), size.width,
                                                 size.height};
                            shown.push_back({size.dialog, left});
                            from += " " + Describe(left);
                        }
                        EXPECT_TRUE(KeepSimDialogsClear(shown, s, work)) << what << ", from" << from
                                                                         << ": the search did not end";
                        for (const ShownSimDialog& d : shown)
                            EXPECT_TRUE(d.box.x >= s.area.x && d.box.y >= s.area.y &&
                                        d.box.right() <= s.area.right() && d.box.bottom() <= s.area.bottom())
                                << what << ", from" << from << ": a window off the screen at " << Describe(d.box);
                        const Cover found = coverOf(shown);
                        EXPECT_EQ(found, least) << what << ", from" << from << ": the windows cover " << found[0]
                                                << ", " << found[1] << ", " << found[2] << "; opened at a start "
                                                << least[0] << ", " << least[1] << ", " << least[2];
                    }
                }
}

// A window that covers nothing but lies partly off the screen (as a window manager's frame
// can leave it) is brought onto the screen: below its bottom, past its right edge, a pixel
// left of it, above it, each alone and with another window shown.
TEST(SimDialogArrangement, AWindowOffTheScreenIsBroughtOntoIt)
{
    SimDialogScreen s;
    s.area = {0, 0, 1366, 768};
    s.bars = {{0, 0, 1366, 56}};
    s.screen = ScreenMetricsForClient(1366, 690, false, false);
    s.editorX = 2;
    s.editorY = 58;
    const WindowBox offScreen[] = {{651, 599, 514, 188}, {854, 300, 514, 188}, {-1, 281, 498, 455}, {300, -20, 520, 203}};
    for (const WindowBox& box : offScreen) {
        for (const bool another : {false, true}) {
            std::vector<ShownSimDialog> shown{{SimDialog::SimHighIn, box}};
            if (another) shown.push_back({SimDialog::SimExtAnaIn, {40, 60, 300, 200}});
            KeepSimDialogsClear(shown, s, {});
            for (const ShownSimDialog& d : shown) {
                EXPECT_TRUE(d.box.x >= s.area.x && d.box.y >= s.area.y && d.box.right() <= s.area.right() &&
                            d.box.bottom() <= s.area.bottom())
                    << "from " << Describe(box) << (another ? " beside another window" : "") << ": window at "
                    << Describe(d.box) << " off the screen";
            }
        }
    }
}

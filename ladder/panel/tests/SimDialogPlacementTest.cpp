// Where the simulation input dialogs open, over the real screens from 1024 x 768 to
// 2560 x 1440, in the ladder view and in the panel view, opened there or found there
// after a change of view: each on the screen, and where there is room none over another
// and none over the ladder's coil column or the panel's LCD, keys, lamps and knobs.
#include "ladder/editor/EditorGeometry.h"
#include "ladder/editor/EditorState.h"
#include "ladder/editor/PanelLayout.h"
#include "ladder/editor/SimDialogPlacement.h"
#include "ladder/panel/SimDialogWork.h"
#include "ladder/program/ProgramTables.h"
#include "ladder/sim/PanelState.h"
#include "ladder/sim/RunTimeTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace selvan;

namespace {

// The dialogs' outer sizes: as Qt lays them out with the English texts, with a frame
// of 4 pixels and a title bar of 28. The analog dialog shows two channels on model 0
// and four on model 16.
struct DialogSize {
    SimDialog dialog;
    int width;
    int height;
};
constexpr int SimInWidth = 498, SimInHeight = 455;
constexpr int SimAnaTwoWidth = 288, SimAnaTwoHeight = 266;
constexpr int SimAnaFourWidth = 552, SimAnaFourHeight = 266;
constexpr int SimHighWidth = 520, SimHighHeight = 203;
constexpr int SimExtWidth = 552, SimExtHeight = 262;

constexpr int TaskBar = 40;      // along the screen's bottom
constexpr int MenuAndTools = 56; // the main window's menu bar and tool bar
constexpr int Palette = 32;      // the element palette, shown in the ladder view
constexpr int StatusBar = 22;

std::string Describe(const WindowBox& b)
{
    return "(" + std::to_string(b.x) + ", " + std::to_string(b.y) + ", " + std::to_string(b.width) + " x " +
           std::to_string(b.height) + ")";
}

class SimDialogPlacementTest : public ::testing::Test {
protected:
    // The editor as the main window, maximized on the screen, lays it out.
    SimDialogScreen Lay(int width, int height, bool ladderView, int model)
    {
        InitStartValues(*t);
        t->setting(Setting::ModelCode) = model;
        SetPanelLayoutOffsets(e.Layout, model);
        t->Mode.LadderView = ladderView;
        t->Mode.SimulationMode = t->Mode.RunState = true;
        const int clientTop = MenuAndTools + (ladderView ? Palette : 0);
        const int clientHeight = height - TaskBar - StatusBar - clientTop;
        SimDialogScreen s;
        s.screen = ScreenMetricsForClient(width, clientHeight, false, ladderView);
        StoreScreenMetrics(*t, s.screen);
        t->setting(Setting::RowsPerPage) = RowsPerPageFor(s.screen);
        s.editorX = EditorLeft;
        s.editorY = clientTop + EditorTop;
        s.area = {0, 0, width, height - TaskBar};
        return s;
    }

    std::unique_ptr<ProgramTables> t = std::make_unique<ProgramTables>();
    EditorState e;
    RunTimeTables run;
    PanelState panel;
};

} // namespace

TEST_F(SimDialogPlacementTest, DialogsOpenOnTheScreenClearOfEachOtherAndOfTheViewsWork)
{
    struct Screen {
        int width;
        int height;
    };
    const Screen screens[] = {{1024, 768}, {1280, 720}, {1280, 800}, {1280, 1024}, {1366, 768}, {1440, 900},
                              {1600, 900}, {1680, 1050}, {1920, 1080}, {1920, 1200}, {2560, 1440}};
    for (const int model : {0, 16}) {
        const int anaHeight = model == 16 ? SimAnaFourHeight : SimAnaTwoHeight;
        const int anaWidth = model == 16 ? SimAnaFourWidth : SimAnaTwoWidth;
        const DialogSize ladderOrder[] = {{SimDialog::SimIn, SimInWidth, SimInHeight},
                                          {SimDialog::SimAnaIn, anaWidth, anaHeight},
                                          {SimDialog::SimHighIn, SimHighWidth, SimHighHeight},
                                          {SimDialog::SimExtAnaIn, SimExtWidth, SimExtHeight}};
        for (const Screen& screen : screens) {
            for (const bool ladderView : {true, false}) {
                const std::string what = std::to_string(screen.width) + " x " + std::to_string(screen.height) +
                                         (ladderView ? ", ladder view" : ", panel view") + ", model " +
                                         std::to_string(model);
                // The dialogs as the simulation start opens them in the view, and those of
                // the other view as a change of view finds them.
                const SimDialogScreen other = Lay(screen.width, screen.height, !ladderView, model);
                const std::vector<lcd::PanelRect> otherWork = SimDialogWork(*t, e, run, panel);
                // In the panel view the I/O and analog dialogs are closed; the change to the
                // ladder view opens them after those of the panel view, then checks all.
                std::vector<ShownSimDialog> carried;
                std::vector<WindowBox> before;
                for (const bool panelOnes : {!ladderView, ladderView}) {
                    for (const DialogSize& d : ladderOrder) {
                        const bool panelOne = d.dialog == SimDialog::SimHighIn || d.dialog == SimDialog::SimExtAnaIn;
                        if (panelOne != panelOnes) continue;
                        before.push_back(PlaceSimDialog(d.dialog, d.width, d.height, other, before, otherWork));
                        if (ladderView || panelOne) carried.push_back({d.dialog, before.back()});
                    }
                }
                std::sort(carried.begin(), carried.end(), [](const ShownSimDialog& a, const ShownSimDialog& b) {
                    return a.dialog < b.dialog;
                });
                const SimDialogScreen s = Lay(screen.width, screen.height, ladderView, model);
                const std::vector<lcd::PanelRect> work = SimDialogWork(*t, e, run, panel);
                ASSERT_EQ(work.size(), ladderView ? 1u : 4u) << what;
                std::vector<WindowBox> opened;
                for (const DialogSize& d : ladderOrder) {
                    if (!ladderView && (d.dialog == SimDialog::SimIn || d.dialog == SimDialog::SimAnaIn)) continue;
                    opened.push_back(PlaceSimDialog(d.dialog, d.width, d.height, s, opened, work));
                }
                KeepSimDialogsClear(carried, s, work);
                std::vector<WindowBox> kept;
                for (const ShownSimDialog& d : carried) kept.push_back(d.box);

                // Where there is room: the ladder's coil column runs down the whole editor,
                // and the four dialogs fit beside it from 1600 pixels across, beside each
                // other from 1440; in the panel view the two dialogs fit beside the relay
                // from 1280 across.
                const bool apart = !ladderView || screen.width >= 1440;
                const bool clearOfWork = ladderView ? screen.width >= 1600 : screen.width >= 1280;
                for (const auto* boxes : {&opened, &kept}) {
                    const std::string how = what + (boxes == &opened ? ", opened" : ", carried over");
                    for (std::size_t i = 0; i < boxes->size(); ++i) {
                        const WindowBox& b = (*boxes)[i];
                        EXPECT_TRUE(b.x >= s.area.x && b.y >= s.area.y && b.right() <= s.area.right() &&
                                    b.bottom() <= s.area.bottom())
                            << how << ": dialog " << i << " " << Describe(b) << " off the screen";
                        for (std::size_t j = 0; j < i && apart; ++j)
                            EXPECT_FALSE(b.intersects((*boxes)[j]))
                                << how << ": dialog " << i << " " << Describe(b) << " over dialog " << j << " "
                                << Describe((*boxes)[j]);
                        for (const lcd::PanelRect& r : clearOfWork ? work : std::vector<lcd::PanelRect>{}) {
                            const WindowBox onScreen{s.editorX + r.left, s.editorY + r.top, r.width(), r.height()};
                            EXPECT_FALSE(b.intersects(onScreen)) << how << ": dialog " << i << " " << Describe(b)
                                                                 << " over the work at " << Describe(onScreen);
                        }
                    }
                }
            }
        }
    }
}

// The simulation input windows under a real window manager: the test runs Selvan's main
// window on a virtual X display of its own with openbox, which gives every window a frame
// and a title bar only after it is shown, maximizes the main window and starts a
// simulation, for models of every group, in one view and then in the other and back. The
// windows' frames, title bars included, lie on the screen, keep off the menu bar and the
// toolbar, and where the screen has room for them, off each other and (in the panel view)
// off the panel's switches, LCD, keys, lamps, knobs and value boxes. The ctest entries run
// it under lrt_with_window_manager, one screen size each; without Xvfb or openbox the
// tests skip and say why.
#include "ladder/app/ClientArea.h"
#include "ladder/app/CommandIds.h"
#include "ladder/app/EditorWindow.h"
#include "ladder/app/tests/ShellFixture.h"
#include "ladder/app/tests/ShellScreenAreas.h"
#include "ladder/editor/EditorGeometry.h"
#include "ladder/editor/QtSimulationDialogs.h"
#include "ladder/panel/PanelPaintModel.h"
#include "ladder/program/ModelGroups.h"
#include "ladder/sim/SimAnaInDialog.h"
#include "ladder/sim/SimHighInDialog.h"
#include "ladder/sim/SimInDialog.h"
#include "tests/support/WindowManagerTest.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace selvan;
using namespace selvan::test;

namespace {

using lrt::test::Describe;

using Named = ScreenArea;

// A model and the views the simulation goes through: started in the first, then each
// other one in turn.
struct ViewPath {
    int model;
    std::vector<bool> ladderViews;   // true: the ladder view, false: the panel view
};

std::string NameOf(const ViewPath& p)
{
    std::string name = "Model" + std::to_string(p.model);
    for (const bool ladder : p.ladderViews) name += ladder ? "Ladder" : "Panel";
    return name;
}

void PrintTo(const ViewPath& p, std::ostream* os) { *os << NameOf(p); }

class SimDialogWindowManagerTest : public lrt::test::UnderWindowManager<ShellTest>,
                                   public ::testing::WithParamInterface<ViewPath> {
protected:
    // The main window maximized by the window manager, a new program of `model` in the
    // view asked, the simulation started there.
    void simulate(int model, bool ladderView)
    {
        start();
        frame->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        frame->showMaximized();
        ASSERT_TRUE(settled({frame})) << "the main window got no frame";
        client().runCommand(cmd::FileNew);
        ASSERT_NE(client().editor(), nullptr);
        tables().setting(Setting::ModelCode) = model;
        client().editor()->hub().Send(EditorCode::ecNewProgram);
        client().runCommand(ladderView ? cmd::LadderView : cmd::PanelView);
        run(200);
        client().runCommand(cmd::SimulationStart);
        settle();
    }

    // Waits until the windows shown have their frames and rest.
    void settle()
    {
        std::vector<QWidget*> shown;
        for (const Named& d : dialogs()) shown.push_back(findDialog(d.what));
        ASSERT_FALSE(shown.empty());
        ASSERT_TRUE(settled(shown)) << "the simulation windows got no frames or did not come to rest";
    }

    QWidget* findDialog(const std::string& name)
    {
        QtSimulationDialogs& d = client().editor()->simulationDialogs();
        if (name == "Inputs") return d.simIn();
        if (name == "Analog Inputs") return d.simAnaIn();
        if (name == "High-Speed Inputs") return d.simHighIn();
        return d.simExtAnaIn();
    }

    // The simulation windows shown, by name, with their frames.
    std::vector<Named> dialogs()
    {
        QtSimulationDialogs& d = client().editor()->simulationDialogs();
        std::vector<Named> shown;
        const std::pair<std::string, QWidget*> all[] = {{"Inputs", d.simIn()},
                                                        {"Analog Inputs", d.simAnaIn()},
                                                        {"High-Speed Inputs", d.simHighIn()},
                                                        {"Expansion Analog Inputs", d.simExtAnaIn()}};
        for (const auto& [name, w] : all)
            if (w && w->isVisible()) shown.push_back({name, w->frameGeometry()});
        return shown;
    }

    std::vector<Named> bars() { return MainWindowBars(*frame); }
    // What the panel view shows now, on the screen.
    std::vector<Named> panelWork() { return PanelViewWork(*app, client()); }

    // The frames lie on the screen and off the bars; with `roomForAll`, off each other and
    // off `work` too.
    void expectFramesPlaced(const std::string& how, const std::vector<Named>& work, bool roomForAll)
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const std::vector<Named> shown = dialogs();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const Named& d = shown[i];
            const std::string which = how + ": " + d.what + " " + Describe(d.rect);
            EXPECT_TRUE(area.contains(d.rect)) << which << " off the screen " << Describe(area);
            for (const Named& b : bars())
                EXPECT_FALSE(d.rect.intersects(b.rect)) << which << " over " << b.what << " " << Describe(b.rect);
            if (!roomForAll) continue;
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(d.rect.intersects(shown[j].rect))
                    << which << " over " << shown[j].what << " " << Describe(shown[j].rect);
            for (const Named& w : work)
                EXPECT_FALSE(d.rect.intersects(w.rect)) << which << " over " << w.what << " " << Describe(w.rect);
        }
    }

    // The windows the view shows for `model`: in the ladder view the inputs, the analog
    // inputs and the high-speed inputs on an analog model, and the expansion's analog
    // inputs; in the panel view the last two.
    static std::size_t WindowsShown(int model, bool ladderView)
    {
        return (ladderView ? 1u : 0u) + (isAnalogModel(model) ? (ladderView ? 2u : 1u) : 0u) + 1u;
    }
};

// The simulation started in the path's first view and the view changed in turn: after the
// start and after each change every window's frame lies on the screen, off the menu bar
// and the toolbar, and where the screen has room, off the other windows and the panel's
// work.
TEST_P(SimDialogWindowManagerTest, TheFramesKeepOnTheScreenAndOffTheBarsInEveryView)
{
    const ViewPath& path = GetParam();
    simulate(path.model, path.ladderViews.front());
    const bool roomForAll = screenSize().width() >= 1280 && screenSize().height() >= 1024;
    std::string how = screenName() + ", model " + std::to_string(path.model) + ", ";
    for (std::size_t step = 0; step < path.ladderViews.size(); ++step) {
        const bool ladderView = path.ladderViews[step];
        if (step > 0) {
            client().runCommand(ladderView ? cmd::LadderView : cmd::PanelView);
            settle();
        }
        how += step ? (ladderView ? " then the ladder view" : " then the panel view")
                    : (ladderView ? "started in the ladder view" : "started in the panel view");
        ASSERT_EQ(dialogs().size(), WindowsShown(path.model, ladderView)) << how;
        expectFramesPlaced(how, ladderView ? std::vector<Named>{} : panelWork(), roomForAll);
    }
    client().runCommand(cmd::Stop);
}

// The models of every group of windows and panels, among them those whose windows went past
// the screen's edge (four-analog with and without the display, 16 and 18; the small and
// the wide models without analog inputs, 8, 10, 24 and 26), and a two-analog one (0); each
// started in the ladder view and taken to the panel view and back, or started in the panel
// view and taken to the ladder view.
const ViewPath Paths[] = {{16, {true, false, true}}, {16, {false, true}}, {18, {true, false, true}},
                          {18, {false, true}},       {8, {true, false, true}}, {10, {false, true}},
                          {24, {true, false, true}}, {26, {false, true}},  {0, {true, false, true}}};

INSTANTIATE_TEST_SUITE_P(Models, SimDialogWindowManagerTest, ::testing::ValuesIn(Paths),
                         [](const ::testing::TestParamInfo<ViewPath>& p) { return NameOf(p.param); });

} // namespace

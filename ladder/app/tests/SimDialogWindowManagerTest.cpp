// The simulation input windows under a real window manager: the test runs Selvan's main
// window on a virtual X display of its own with openbox, which gives every window a frame
// and a title bar only after it is shown, maximizes the main window and starts a
// simulation in each view. The windows' frames, title bars included, lie on the screen,
// keep off the menu bar and the toolbar, and where the screen has room for them, off each
// other and (in the panel view) off the panel's switches, LCD, keys, lamps, knobs and
// value boxes. The ctest entries run it under lrt_with_window_manager, one screen size
// each; without Xvfb or openbox the tests skip and say why.
#include "ladder/app/ClientArea.h"
#include "ladder/app/CommandIds.h"
#include "ladder/app/EditorWindow.h"
#include "ladder/app/tests/ShellFixture.h"
#include "ladder/app/tests/ShellScreenAreas.h"
#include "ladder/editor/EditorGeometry.h"
#include "ladder/editor/QtSimulationDialogs.h"
#include "ladder/panel/PanelPaintModel.h"
#include "ladder/sim/SimAnaInDialog.h"
#include "ladder/sim/SimHighInDialog.h"
#include "ladder/sim/SimInDialog.h"
#include "tests/support/WindowManagerTest.h"

#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace selvan;
using namespace selvan::test;

namespace {

using lrt::test::Describe;

using Named = ScreenArea;

class SimDialogWindowManagerTest : public lrt::test::UnderWindowManager<ShellTest> {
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
};

// A four-analog model shows all four windows in the ladder view, two in the panel view.
constexpr int FourAnalogModel = 16;

TEST_F(SimDialogWindowManagerTest, StartedInTheLadderViewTheFramesKeepOffTheBarsAndEachOther)
{
    simulate(FourAnalogModel, true);
    ASSERT_EQ(dialogs().size(), 4u);
    // The coil column is left to the least covering place: the windows do not fit beside it.
    expectFramesPlaced(screenName() + ", ladder view", {}, screenSize().width() >= 1280 && screenSize().height() >= 1024);
    client().runCommand(cmd::Stop);
}

TEST_F(SimDialogWindowManagerTest, StartedInThePanelViewTheFramesKeepOffTheBarsEachOtherAndThePanelsWork)
{
    simulate(FourAnalogModel, false);
    ASSERT_EQ(dialogs().size(), 2u);
    expectFramesPlaced(screenName() + ", panel view", panelWork(),
                       screenSize().width() >= 1280 && screenSize().height() >= 1024);
    client().runCommand(cmd::Stop);
}

} // namespace

// Dorvik's simulation panels under a real window manager: the test runs Dorvik's main
// window on a virtual X display of its own with openbox, which gives every window a frame
// and a title bar only after it is shown, maximizes the main window and starts a
// simulation. The panels' frames, title bars included, lie on the screen and off each
// other. The ctest entries run it under lrt_with_window_manager, one screen size each;
// without Xvfb or openbox the tests skip and say why.
#include "ShellFixture.h"

#include "diagram/app/MainWindow.h"
#include "diagram/app/SimulationController.h"
#include "diagram/model/Commands.h"
#include "diagram/view/DiagramWindow.h"
#include "tests/support/WindowManagerTest.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace dorvik;

namespace {

using lrt::test::Describe;

using SimPanelWindowManagerTest = lrt::test::UnderWindowManager<ShellFixture>;

// A wide model with base analog inputs: the I/O panel, the analog sliders and the upper
// analog panel open with the simulation.
TEST_F(SimPanelWindowManagerTest, ThePanelsFramesLieOnTheScreenAndOffEachOther)
{
    answer = 4;
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    frame.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    frame.showMaximized();
    ASSERT_TRUE(settled({&frame})) << "the main window got no frame";
    DiagramWindow& child = *frame.Children().front();
    frame.action(cmd::Simulation)->trigger();
    SimulationController* sim = SimulationController::Find(child);
    ASSERT_NE(sim, nullptr);
    std::vector<std::pair<std::string, QWidget*>> panels;
    const std::pair<std::string, QWidget*> all[] = {{"the I/O panel", sim->IoPanel()},
                                                    {"the analog sliders", sim->SliderPanel()},
                                                    {"the analog panel", sim->UpperAnalogPanel()}};
    for (const auto& [name, w] : all)
        if (w && w->isVisible()) panels.emplace_back(name, w);
    ASSERT_GE(panels.size(), 2u);
    std::vector<QWidget*> windows;
    for (const auto& p : panels) windows.push_back(p.second);
    ASSERT_TRUE(settled(windows)) << "the panels got no frames or did not come to rest";

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const std::string how = screenName();
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const QRect box = panels[i].second->frameGeometry();
        EXPECT_TRUE(area.contains(box)) << how << ": " << panels[i].first << " " << Describe(box)
                                        << " off the screen " << Describe(area);
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(box.intersects(panels[j].second->frameGeometry()))
                << how << ": " << panels[i].first << " " << Describe(box) << " over " << panels[j].first << " "
                << Describe(panels[j].second->frameGeometry());
    }
    frame.action(cmd::DeviceStop)->trigger();
}

} // namespace

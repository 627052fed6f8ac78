// Dorvik's simulation panels under a real window manager: the test runs Dorvik's main
// window on a virtual X display of its own with openbox, which gives every window a frame
// and a title bar only after it is shown, maximizes the main window and starts a
// simulation. The panels' frames, title bars included, lie on the screen and off each
// other; and the panel view, which draws again only what changes, shows on the screen
// the picture of the whole panel. The ctest entries run it under lrt_with_window_manager,
// one screen size each; without Xvfb or openbox the tests skip and say why.
#include "ShellFixture.h"

#include "diagram/app/MainWindow.h"
#include "diagram/app/PanelController.h"
#include "diagram/app/SimulationController.h"
#include "diagram/panel/PanelWidget.h"
#include "diagram/model/Commands.h"
#include "diagram/view/DiagramWindow.h"
#include "tests/support/WindowManagerTest.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QScreen>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace dorvik;

namespace {

using lrt::test::Describe;

class SimPanelWindowManagerTest : public lrt::test::UnderWindowManager<ShellFixture> {
protected:
    // Starts Dorvik with a new diagram of a wide model with base analog inputs, its main
    // window maximized and framed by the window manager.
    MainWindow* startMaximized()
    {
        answer = 4;
        if (!app->InitInstance({})) return nullptr;
        MainWindow& frame = *app->frame();
        frame.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        frame.showMaximized();
        return settled({&frame}) ? &frame : nullptr;
    }
};

// A wide model with base analog inputs: the I/O panel, the analog sliders and the upper
// analog panel open with the simulation.
TEST_F(SimPanelWindowManagerTest, ThePanelsFramesLieOnTheScreenAndOffEachOther)
{
    MainWindow* started = startMaximized();
    ASSERT_NE(started, nullptr) << "Dorvik did not start, or its main window got no frame";
    MainWindow& frame = *started;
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

// The panel view of a simulated diagram draws again only the LCD cells that change (the
// clock's colon blinks twice a second), while the window manager maps the simulation's
// panels over and beside it and they go again: on the screen the panel shows, at every
// look, what a paint of the whole panel shows.
TEST_F(SimPanelWindowManagerTest, ThePanelViewOnTheScreenIsTheWholePanelsPicture)
{
    MainWindow* started = startMaximized();
    ASSERT_NE(started, nullptr) << "Dorvik did not start, or its main window got no frame";
    MainWindow& frame = *started;
    DiagramWindow& child = *frame.Children().front();
    frame.action(cmd::PanelView)->trigger();
    PanelController* panel = PanelController::Find(child);
    ASSERT_NE(panel, nullptr);
    PanelWidget& widget = *panel->Widget();
    // The pixels of the panel that show on the screen (read back from the X server) and
    // differ from a paint of the whole panel; the parts under the program's other windows
    // (the simulation's panels) are not the panel's to show.
    const auto differing = [&] {
        const QImage window = QGuiApplication::primaryScreen()->grabWindow(frame.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage whole = widget.render().convertToFormat(QImage::Format_RGB32);
        const QPoint origin = widget.mapToGlobal(QPoint(0, 0));
        const QPoint inWindow = widget.mapTo(&frame, QPoint(0, 0));
        std::vector<QRect> covered;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &frame && w->isVisible()) covered.push_back(w->frameGeometry().translated(-origin));
        long long n = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x) {
                if (std::any_of(covered.begin(), covered.end(), [&](const QRect& r) { return r.contains(x, y); })) continue;
                const QPoint at = inWindow + QPoint(x, y);
                if (!window.rect().contains(at) || window.pixel(at) != whole.pixel(x, y)) ++n;
            }
        return n;
    };
    const auto showsTheWholePanel = [&](const std::string& when) {
        // Looks over more than a blink: a blink may fall between one look and its picture,
        // never between two.
        int off = 0;
        long long n = 0;
        for (int look = 0; look < 8; ++look) {
            run(80);
            if (const long long d = differing(); d > 0) {
                ++off;
                n = d;
            }
        }
        EXPECT_LE(off, 1) << screenName() << ", " << when << ": at " << off << " looks of 8, up to " << n
                          << " pixels of the panel on the screen differed from a paint of the whole panel";
    };
    showsTheWholePanel("the panel view shown");
    frame.action(cmd::Simulation)->trigger();
    ASSERT_NE(SimulationController::Find(child), nullptr);
    run(1500);   // blinks
    showsTheWholePanel("simulating, after the colon's blinks");
    frame.action(cmd::Simulation)->trigger();   // the simulation's panels go
    run(1200);
    showsTheWholePanel("the simulation ended and its panels gone");
}

} // namespace

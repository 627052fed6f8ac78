// Dorvik's simulation panels under a real window manager: the test runs Dorvik's main
// window on a virtual X display of its own with openbox, which gives every window a frame
// and a title bar only after it is shown, maximizes the main window and starts a
// simulation. The panels' frames, title bars included, lie on the screen and off each
// other. The screen's size is given on the command line ("--screen=1280x1024"). Without
// Xvfb or openbox the tests skip and say why.
#include "ShellFixture.h"

#include "diagram/app/MainWindow.h"
#include "diagram/app/SimulationController.h"
#include "diagram/model/Commands.h"
#include "diagram/view/DiagramWindow.h"
#include "tests/support/WindowManagerDisplay.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace dorvik;

namespace {

QSize ScreenSize{1280, 1024};
std::string SkipReason;   // why there is no window manager to test under

std::string Describe(const QRect& r)
{
    return "(" + std::to_string(r.x()) + ", " + std::to_string(r.y()) + ", " + std::to_string(r.width()) + " x " +
           std::to_string(r.height()) + ")";
}

class SimPanelWindowManagerTest : public ShellFixture {
protected:
    void SetUp() override
    {
        if (!SkipReason.empty()) GTEST_SKIP() << SkipReason;
        ShellFixture::SetUp();
    }

    static void run(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // Waits until the windows have their frames and none has moved for a while (the
    // window manager works in its own time).
    static bool settled(const std::vector<QWidget*>& windows)
    {
        QElapsedTimer t;
        t.start();
        std::vector<QRect> last;
        qint64 stableSince = 0;
        while (t.elapsed() < 10000) {
            run(50);
            std::vector<QRect> now;
            bool framed = true;
            for (QWidget* w : windows) {
                now.push_back(w->frameGeometry());
                framed = framed && w->frameGeometry() != w->geometry();
            }
            if (now != last || !framed) {
                last = now;
                stableSince = t.elapsed();
            } else if (t.elapsed() - stableSince >= 700) {
                return true;
            }
        }
        return false;
    }
};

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
    const std::string how = std::to_string(ScreenSize.width()) + " x " + std::to_string(ScreenSize.height());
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

// The virtual display with the window manager before the application starts; Qt's X11
// platform on it. Listing the tests needs no display.
int main(int argc, char** argv)
{
    bool listing = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--screen=", 9) == 0) {
            int w = 0, h = 0;
            if (std::sscanf(argv[i] + 9, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) ScreenSize = QSize(w, h);
        }
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) listing = true;
    }
    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<lrt::test::WindowManagerDisplay> display;
    if (listing) {
        SkipReason = "listing only";
    } else {
        display = std::make_unique<lrt::test::WindowManagerDisplay>(
            std::vector<lrt::test::WindowManagerDisplay::Monitor>{{ScreenSize.width(), ScreenSize.height()}});
        SkipReason = display->error();
    }
    if (SkipReason.empty()) {
        qputenv("DISPLAY", display->display().c_str());
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int status = 0;
    {
        QApplication app(argc, argv);
        status = RUN_ALL_TESTS();
    }
    return status;
}

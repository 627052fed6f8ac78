// The simulation input windows of the real main window on real screen sizes: the test
// runs on offscreen screens of the common sizes side by side (and one lower than the
// others, its area starting away from the desktop's origin in both directions, as below
// a desktop panel at the top), puts the maximized main window on each in turn, starts a
// simulation and looks at where the windows are, in each view after a change from the
// other one and when the simulation starts there, for models of every layout, and that a
// window the user moved clear of everything stays where it was put. What the panel view
// shows for the user to work with (the input switches, the LCD, the keys, the output
// lamps, the analog knobs and value boxes) is taken from what the view paints.
#include "ladder/app/ClientArea.h"
#include "ladder/app/CommandIds.h"
#include "ladder/app/EditorWindow.h"
#include "ladder/app/tests/ShellFixture.h"
#include "ladder/app/tests/ShellScreenAreas.h"
#include "ladder/editor/EditorGeometry.h"
#include "ladder/editor/LadderGeometry.h"
#include "ladder/editor/QtSimulationDialogs.h"
#include "ladder/panel/PanelPaintModel.h"
#include "ladder/sim/SimAnaInDialog.h"
#include "ladder/sim/SimHighInDialog.h"
#include "ladder/sim/SimInDialog.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

using namespace selvan;
using namespace selvan::test;

namespace {

struct ScreenSize {
    int width;
    int height;
    int top = 0;   // how far below the desktop's top the screen starts
};
// The screens, left to right on the desktop.
constexpr ScreenSize Screens[] = {{1024, 768},  {1280, 720},  {1280, 1024}, {1366, 768},  {1440, 900},
                                  {1600, 900},  {1920, 1080}, {2560, 1440}, {1024, 768, 32}};

QString ScreenName(const ScreenSize& s)
{
    return QStringLiteral("%1x%2").arg(s.width).arg(s.height) + (s.top ? QStringLiteral("+%1").arg(s.top) : QString());
}

std::string Describe(const QRect& r)
{
    return "(" + std::to_string(r.x()) + ", " + std::to_string(r.y()) + ", " + std::to_string(r.width()) + " x " +
           std::to_string(r.height()) + ")";
}

// One thing of the view that a dialog must leave uncovered, on the real screen.
using Work = ScreenArea;

// What a window covers: of the menu bar and toolbar, of the other windows, of the work.
using Cover = std::array<long long, 3>;

long long AreaOn(const QRect& box, const std::vector<QRect>& others)
{
    long long area = 0;
    for (const QRect& o : others) {
        const QRect on = box.intersected(o);
        if (!on.isEmpty()) area += static_cast<long long>(on.width()) * on.height();
    }
    return area;
}

// Models of every layout: ten-point with and without the display, the small ones, the
// twenty-point ones with four analog inputs, with the display and without, with switches
// I9..IC, and the data-link model.
constexpr int Models[] = {0, 2, 8, 16, 18, 24, 52};

class SimDialogScreensTest : public ShellTest, public ::testing::WithParamInterface<int> {
protected:
    // The main window maximized on the screen, a new program of `model`, in the view asked.
    void startOn(const ScreenSize& size, int model)
    {
        start();
        QScreen* screen = nullptr;
        for (QScreen* s : QGuiApplication::screens())
            if (s->name() == ScreenName(size)) screen = s;
        ASSERT_NE(screen, nullptr) << ScreenName(size).toStdString();
        frame->hide();
        frame->setScreen(screen);
        frame->setGeometry(screen->availableGeometry());
        frame->showMaximized();
        QApplication::processEvents();
        client().runCommand(cmd::FileNew);
        ASSERT_NE(client().editor(), nullptr);
        tables().setting(Setting::ModelCode) = model;
        client().editor()->hub().Send(EditorCode::ecNewProgram);
        QApplication::processEvents();
        ASSERT_EQ(frame->screen(), screen);
        area = screen->availableGeometry();
    }

    // Lets the window settle: the layout after a palette shown or hidden, moves, paints.
    static void settle()
    {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }

    // The main window's menu bar and toolbar, on the real screen.
    std::vector<Work> bars() { return MainWindowBars(*frame); }
    // What the panel view shows now, on the real screen.
    std::vector<Work> panelWork() { return PanelViewWork(*app, client()); }

    // What the ladder view shows now that the dialogs leave uncovered where there is room:
    // the coil column, from the coil cells to the right rail, on the real screen.
    std::vector<Work> coilColumn()
    {
        namespace g = ladder_geometry;
        const ProgramTables& t = tables();
        const int x0 = LadderOriginXFor(StoredScreenMetrics(t));
        const QPoint topLeft = client().editor()->mapToGlobal(QPoint(g::CellLeft(x0, g::CoilGridColumn), g::GridTop));
        const QPoint bottomRight =
            client().editor()->mapToGlobal(QPoint(g::RightRailX(x0), g::PageBottom(t.RowsPerPage()) - 1));
        return {{"the coil column", QRect(topLeft, bottomRight)}};
    }

    // The dialogs shown now, by name.
    std::vector<std::pair<std::string, QWidget*>> shownDialogs()
    {
        QtSimulationDialogs& d = client().editor()->simulationDialogs();
        std::vector<std::pair<std::string, QWidget*>> shown;
        const std::pair<std::string, QWidget*> all[] = {{"Inputs", d.simIn()},
                                                        {"Analog Inputs", d.simAnaIn()},
                                                        {"High-Speed Inputs", d.simHighIn()},
                                                        {"Expansion Analog Inputs", d.simExtAnaIn()}};
        for (const auto& [name, w] : all)
            if (w && w->isVisible()) shown.emplace_back(name, w);
        return shown;
    }

    // Every window shown lies on the screen and never over the menu bar or the toolbar;
    // with `roomForAll` over no other window and none of `work` either; and no window could
    // be moved alone to a place on the screen where it covered less (of the bars first, then
    // of the other windows, then of the work).
    void expectPlaced(const std::string& how, const std::vector<Work>& work, bool roomForAll)
    {
        const auto shown = shownDialogs();
        EXPECT_FALSE(shown.empty()) << how;
        std::vector<QRect> barBoxes, workBoxes;
        for (const Work& b : bars()) barBoxes.push_back(b.rect);
        for (const Work& k : work) workBoxes.push_back(k.rect);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const auto& [name, w] = shown[i];
            const QRect box = w->frameGeometry();
            EXPECT_TRUE(area.contains(box)) << how << ": " << name << " " << Describe(box) << " off the screen";
            for (const Work& b : bars())
                EXPECT_FALSE(box.intersects(b.rect))
                    << how << ": " << name << " " << Describe(box) << " over " << b.what << " " << Describe(b.rect);
            std::vector<QRect> others;
            for (std::size_t j = 0; j < shown.size(); ++j)
                if (j != i) others.push_back(shown[j].second->frameGeometry());
            if (roomForAll) {
                for (std::size_t j = 0; j < i; ++j)
                    EXPECT_FALSE(box.intersects(shown[j].second->frameGeometry()))
                        << how << ": " << name << " " << Describe(box) << " over " << shown[j].first;
                for (const Work& k : work)
                    EXPECT_FALSE(box.intersects(k.rect))
                        << how << ": " << name << " " << Describe(box) << " over " << k.what << " " << Describe(k.rect);
            }
            const auto coverAt = [&](const QRect& r) {
                return Cover{AreaOn(r, barBoxes), AreaOn(r, others), AreaOn(r, workBoxes)};
            };
            const Cover cover = coverAt(box);
            constexpr int Step = 8;
            for (int y = area.top();; y = std::min(y + Step, area.bottom() + 1 - box.height())) {
                for (int x = area.left();; x = std::min(x + Step, area.right() + 1 - box.width())) {
                    const QRect there(QPoint(x, y), box.size());
                    if (const Cover less = coverAt(there); less < cover) {
                        ADD_FAILURE() << how << ": " << name << " " << Describe(box) << " covers " << cover[0]
                                      << ", " << cover[1] << ", " << cover[2] << "; at " << Describe(there)
                                      << " it would cover " << less[0] << ", " << less[1] << ", " << less[2];
                        return;
                    }
                    if (x >= area.right() + 1 - box.width()) break;
                }
                if (y >= area.bottom() + 1 - box.height()) break;
            }
        }
    }

    // The windows where they are now, by the rules of the view shown: in the ladder view
    // clear of the coil column from 1600 pixels across, in the panel view clear of the
    // panel's work from 1280 x 1024.
    void expectPlacedInTheView(const ScreenSize& size, const std::string& how)
    {
        if (tables().Mode.LadderView)
            expectPlaced(how, coilColumn(), size.width >= 1600);
        else
            expectPlaced(how, panelWork(), size.width >= 1280 && size.height >= 1024);
    }

    // On every screen, a simulation started in the view asked, then the other view and back
    // again: the windows are looked at in each.
    void simulateAndChangeViews(bool startInTheLadderView)
    {
        for (const ScreenSize& size : Screens) {
            startOn(size, GetParam());
            client().runCommand(startInTheLadderView ? cmd::LadderView : cmd::PanelView);
            client().runCommand(cmd::SimulationStart);
            settle();
            std::string how = ScreenName(size).toStdString() + ", model " + std::to_string(GetParam()) +
                              ", started in the " + (startInTheLadderView ? "ladder" : "panel") + " view";
            expectPlacedInTheView(size, how);
            for (const bool ladderView : {!startInTheLadderView, startInTheLadderView}) {
                client().runCommand(ladderView ? cmd::LadderView : cmd::PanelView);
                settle();
                how += std::string(", then the ") + (ladderView ? "ladder" : "panel") + " view";
                ASSERT_EQ(tables().Mode.LadderView, ladderView) << how;
                expectPlacedInTheView(size, how);
            }
            client().runCommand(cmd::Stop);
            app.reset();
        }
    }

    QRect area;
};

} // namespace

// In both views the windows never cover the menus or the toolbar. In the ladder view, from
// 1600 pixels across, they lie beside each other and beside the coil column; in the panel
// view, from 1280 x 1024, they leave each other and the panel's switches, LCD, keys, lamps,
// knobs and value boxes uncovered. On every screen none could be moved to cover less.
TEST_P(SimDialogScreensTest, StartedInTheLadderViewTheWindowsKeepOffTheMenusTheToolbarAndTheViewsWork)
{
    simulateAndChangeViews(true);
}

TEST_P(SimDialogScreensTest, StartedInThePanelViewTheWindowsKeepOffTheMenusTheToolbarAndTheViewsWork)
{
    simulateAndChangeViews(false);
}

// A window the user moved to a place clear of the bars, of the other windows and of the
// work of both views stays where the user put it when the view changes, and when it
// changes back.
TEST_P(SimDialogScreensTest, AWindowMovedClearOfEverythingStaysWhereTheUserPutIt)
{
    startOn({2560, 1440}, GetParam());
    client().runCommand(cmd::LadderView);
    client().runCommand(cmd::SimulationStart);
    settle();
    // What the window must keep off in either view: the bars, the work, the other windows.
    // The window is one that both views show.
    std::vector<std::pair<std::string, QRect>> shown;
    std::vector<QRect> work;
    const auto look = [&](const std::vector<Work>& viewsWork) {
        for (const Work& w : viewsWork) work.push_back(w.rect);
        for (const Work& b : bars()) work.push_back(b.rect);
        for (const auto& [name, w] : shownDialogs()) shown.emplace_back(name, w->frameGeometry());
    };
    look(coilColumn());
    client().runCommand(cmd::PanelView);
    settle();
    look(panelWork());
    const auto dialog = [this](const std::string& name) -> QWidget* {
        for (const auto& [n, w] : shownDialogs())
            if (n == name) return w;
        return nullptr;
    };
    std::string moved;
    for (const auto& [name, box] : shown)
        if (moved.empty() && dialog(name)) moved = name;
    ASSERT_FALSE(moved.empty());
    client().runCommand(cmd::LadderView);
    settle();
    ASSERT_NE(dialog(moved), nullptr) << moved;
    std::vector<QRect> avoid = work;
    for (const auto& [name, box] : shown)
        if (name != moved) avoid.push_back(box);

    // A place far from the window's own, from the bottom right, with some room around it
    // (the window lands a frame's width from where it is moved to on some platforms).
    const QSize size = dialog(moved)->frameGeometry().size();
    std::optional<QPoint> clear;
    for (int y = area.bottom() - 8 - size.height(); !clear && y >= area.top() + 8; y -= 8)
        for (int x = area.right() - 8 - size.width(); !clear && x >= area.left() + 8; x -= 8)
            if (AreaOn(QRect(QPoint(x, y), size).adjusted(-8, -8, 8, 8), avoid) == 0) clear = QPoint(x, y);
    ASSERT_TRUE(clear.has_value()) << moved;
    dialog(moved)->move(*clear);
    settle();
    const QRect put = dialog(moved)->frameGeometry();
    ASSERT_EQ(AreaOn(put, avoid), 0) << moved << " " << Describe(put);
    for (const bool ladderView : {false, true}) {
        client().runCommand(ladderView ? cmd::LadderView : cmd::PanelView);
        settle();
        const QWidget* w = dialog(moved);
        ASSERT_NE(w, nullptr) << moved;
        EXPECT_EQ(w->frameGeometry(), put) << moved << " " << Describe(w->frameGeometry()) << " instead of "
                                           << Describe(put)
                                           << (ladderView ? " back in the ladder view" : " in the panel view");
    }
    client().runCommand(cmd::Stop);
}

INSTANTIATE_TEST_SUITE_P(Models, SimDialogScreensTest, ::testing::ValuesIn(Models),
                         [](const ::testing::TestParamInfo<int>& model) {
                             return "Model" + std::to_string(model.param);
                         });

// Offscreen screens of the sizes above, side by side (the last one lower), before the
// application starts.
int main(int argc, char** argv)
{
    QTemporaryDir dir;
    QJsonArray screens;
    int x = 0;
    for (const ScreenSize& s : Screens) {
        screens.append(QJsonObject{{"name", ScreenName(s)}, {"x", x}, {"y", s.top}, {"width", s.width},
                                   {"height", s.height}, {"logicalDpi", 96}, {"logicalBaseDpi", 96}, {"dpr", 1}});
        x += s.width;
    }
    const QString config = dir.path() + QStringLiteral("/screens.json");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return 2;
    file.write(QJsonDocument(QJsonObject{{"screens", screens}}).toJson());
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

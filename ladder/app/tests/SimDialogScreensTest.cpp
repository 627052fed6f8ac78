// The simulation input dialogs of the real main window on real screen sizes: the test
// runs on offscreen screens of the common sizes side by side, puts the maximized main
// window on each in turn, starts a simulation and looks at where the dialogs are, in
// the panel view after a change from the ladder view and when the simulation starts in
// the panel view. What the panel view shows for the user to work with (the LCD, the
// keys, the output lamps, the analog knobs and value boxes) is taken from what the view
// paints.
#include "ladder/app/ClientArea.h"
#include "ladder/app/CommandIds.h"
#include "ladder/app/EditorWindow.h"
#include "ladder/app/tests/ShellFixture.h"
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
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace selvan;
using namespace selvan::test;

namespace {

struct ScreenSize {
    int width;
    int height;
};
// The screens, left to right on the desktop.
constexpr ScreenSize Screens[] = {{1024, 768}, {1280, 720}, {1280, 1024}, {1366, 768},
                                  {1440, 900}, {1600, 900}, {1920, 1080}, {2560, 1440}};

QString ScreenName(const ScreenSize& s) { return QStringLiteral("%1x%2").arg(s.width).arg(s.height); }

std::string Describe(const QRect& r)
{
    return "(" + std::to_string(r.x()) + ", " + std::to_string(r.y()) + ", " + std::to_string(r.width()) + " x " +
           std::to_string(r.height()) + ")";
}

// One thing of the view that a dialog must leave uncovered, on the real screen.
struct Work {
    std::string what;
    QRect rect;
};

class SimDialogScreensTest : public ShellTest {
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

    // Simulation running in the panel view, entered from the ladder view after the start or
    // started there; returns how the case reads in a failure.
    std::string simulateInThePanelView(const ScreenSize& size, int model, bool fromLadder)
    {
        startOn(size, model);
        if (!fromLadder) client().runCommand(cmd::PanelView);
        client().runCommand(cmd::SimulationStart);
        settle();
        if (fromLadder) {
            client().runCommand(cmd::PanelView);
            settle();
        }
        return ScreenName(size).toStdString() + ", model " + std::to_string(model) +
               (fromLadder ? ", after a change from the ladder view" : ", started there");
    }

    // What the panel view shows now, on the real screen.
    std::vector<Work> panelWork()
    {
        const ProgramTables& t = tables();
        const ScreenMetrics screen = StoredScreenMetrics(t);
        const PanelPaintModel m = PreparePanelPaint(t, app->editorState(), app->runTables(), app->panelState(),
                                                    PanelOriginXFor(screen), PanelOriginYFor(screen));
        EditorWindow* editor = client().editor();
        const auto onScreen = [editor](const PanelRect& r) {
            return QRect(editor->mapToGlobal(QPoint(r.left, r.top)), QSize(r.width(), r.height()));
        };
        std::vector<Work> work{{"the LCD", onScreen(m.lcd)}};
        for (const PanelKeyPaint& k : m.keys) work.push_back({"key " + k.label, onScreen(k.picture)});
        for (const PanelLampPaint& l : m.leds) work.push_back({"lamp " + l.label, onScreen(l.rect)});
        for (const PanelKnobPaint& k : m.knobs) work.push_back({"a knob button", onScreen(k.rect)});
        for (const PanelAnalogPaint& a : m.analog) work.push_back({a.label + "'s value box", onScreen(a.box)});
        return work;
    }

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

    // Every dialog shown lies on the screen, over no other and over none of `work`.
    void expectClear(const std::string& how, const std::vector<Work>& work)
    {
        const auto shown = shownDialogs();
        EXPECT_FALSE(shown.empty()) << how;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const auto& [name, w] = shown[i];
            const QRect box = w->frameGeometry();
            EXPECT_TRUE(area.contains(box)) << how << ": " << name << " " << Describe(box) << " off the screen";
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(box.intersects(shown[j].second->frameGeometry()))
                    << how << ": " << name << " " << Describe(box) << " over " << shown[j].first;
            for (const Work& k : work)
                EXPECT_FALSE(box.intersects(k.rect))
                    << how << ": " << name << " " << Describe(box) << " over " << k.what << " " << Describe(k.rect);
        }
    }

    QRect area;
};

} // namespace

// From 1280 pixels across the panel view has room for the two dialogs it shows beside
// the relay: wherever they were opened, none covers the other or what the panel shows
// the user to work with.
TEST_F(SimDialogScreensTest, InThePanelViewTheDialogsLeaveThePanelsWorkUncovered)
{
    for (const ScreenSize& size : Screens) {
        if (size.width < 1280) continue;
        for (const int model : {0, 16}) {
            for (const bool fromLadder : {true, false}) {
                const std::string how = simulateInThePanelView(size, model, fromLadder);
                ASSERT_FALSE(tables().Mode.LadderView) << how;
                expectClear(how, panelWork());
                client().runCommand(cmd::Stop);
                app.reset();
            }
        }
    }
}

// In the ladder view, from 1600 pixels across, the four dialogs lie beside each other and
// beside the coil column, after a change from the panel view as when the simulation
// starts there.
TEST_F(SimDialogScreensTest, InTheLadderViewTheDialogsLeaveTheCoilColumnUncovered)
{
    for (const ScreenSize& size : Screens) {
        if (size.width < 1600) continue;
        for (const bool fromPanel : {true, false}) {
            const std::string how = ScreenName(size).toStdString() +
                                    (fromPanel ? ", after a change from the panel view" : ", started there");
            startOn(size, 0);
            if (fromPanel) client().runCommand(cmd::PanelView);
            client().runCommand(cmd::SimulationStart);
            settle();
            if (fromPanel) {
                client().runCommand(cmd::LadderView);
                settle();
            }
            ASSERT_TRUE(tables().Mode.LadderView) << how;
            EXPECT_EQ(shownDialogs().size(), 4u) << how;
            expectClear(how, coilColumn());
            client().runCommand(cmd::Stop);
            app.reset();
        }
    }
}

// Where the screen leaves no room clear of the panel, the dialogs lie over as little of
// it as the screen allows: at 1024 x 768 neither covers the LCD, the keys or the knobs.
TEST_F(SimDialogScreensTest, OnASmallScreenTheDialogsKeepOffTheLcdKeysAndKnobs)
{
    const ScreenSize size = Screens[0];
    for (const int model : {0, 8, 16}) {
        for (const bool fromLadder : {true, false}) {
            const std::string how = simulateInThePanelView(size, model, fromLadder);
            std::vector<Work> work = panelWork();
            std::erase_if(work, [](const Work& w) { return w.what.starts_with("lamp") || w.what.ends_with("value box"); });
            expectClear(how, work);
            client().runCommand(cmd::Stop);
            app.reset();
        }
    }
}

// Offscreen screens of the sizes above, side by side, before the application starts.
int main(int argc, char** argv)
{
    QTemporaryDir dir;
    QJsonArray screens;
    int x = 0;
    for (const ScreenSize& s : Screens) {
        screens.append(QJsonObject{{"name", ScreenName(s)}, {"x", x}, {"y", 0}, {"width", s.width},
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

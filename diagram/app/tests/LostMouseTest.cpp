// A gesture of the mouse ends when its diagram view loses the mouse: another diagram
// comes up, the panel shows, a dialog opens, another window takes the focus, the window
// closes, or the release goes elsewhere. Through the real main window, with the mouse
// and the keys going through the window system as a user's do.
#include "ShellFixture.h"

#include "diagram/app/MainWindow.h"
#include "diagram/app/PanelController.h"
#include "diagram/app/SimulationController.h"
#include "diagram/link/ProgramUpload.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/Commands.h"
#include "diagram/panel/PanelGeometry.h"
#include "diagram/panel/PanelWidget.h"
#include "diagram/view/DiagramWindow.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace dorvik {
namespace {

std::vector<std::string> Places(const Diagram& d)
{
    std::vector<std::string> out;
    const auto at = [](int x, int y) { return " " + std::to_string(x) + "," + std::to_string(y); };
    for (const CItemBase& b : d.m_blockList) out.push_back(b.m_strLabel + at(b.m_x, b.m_y));
    for (const CPin& p : d.m_linkList)
        out.push_back(p.m_strLabel + "/" + std::to_string(p.m_nId) + at(p.m_x, p.m_y) + " <" + p.DriverLabel);
    for (const CTextLabel& c : d.m_commentList) out.push_back(c.m_strText + at(c.m_x, c.m_y));
    for (const CWire& w : d.m_wireList) {
        std::string route = w.m_strFrom + ">" + w.m_strTo;
        for (const LogicalPoint& r : w.m_route) route += at(r.x, r.y);
        out.push_back(route);
    }
    return out;
}

// Each way the view loses the mouse, and how the user comes back to the diagram after.
struct Way {
    const char* what;
    std::function<void()> lose;
    std::function<void()> back;
    bool leaves;              // the diagram is no longer shown
    bool unsaved = false;     // the diagram holds an edit not saved before the press
    bool diagramOnly = false; // a way the panel does not have
};

// Dorvik with an empty Diagram1 behind the diagram each case draws in.
class LostMouse : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ShowMainWindow();
        frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
        ASSERT_EQ(frame().Children().size(), 1u);
        other = frame().Children().front();
    }

    MainWindow& frame() { return *app->frame(); }
    DiagramView& view() { return drawn->View(); }
    // What the drawn diagram's window shows: the panel or the view.
    QWidget* face()
    {
        if (!drawn->Modes().panelView) return &view();
        PanelController* panel = PanelController::Find(*drawn);
        return panel ? panel->Widget() : nullptr;
    }
    CMirelPCDoc& doc() { return drawn->Document(); }
    Diagram& d() { return doc().m_diagram; }
    std::size_t Steps() { return doc().History().Current(); }
    QWindow* window() { return frame().windowHandle(); }
    void Command(int command)
    {
        QAction* a = frame().action(command);
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled()) << command;
        a->trigger();
    }
    // A key as the user presses it, to whatever has the keys (an open menu first).
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QApplication::processEvents();
        QWidget* to = QApplication::activePopupWidget();
        if (to == nullptr) to = QApplication::focusWidget();
        ASSERT_NE(to, nullptr);
        QTest::keyClick(to, key, modifiers);
        QApplication::processEvents();
    }

    // The mouse, in the main window's coordinates of a diagram point of the drawn view
    // as it lies now.
    QPoint At(LogicalPoint p)
    {
        const LogicalPoint c = ToClient(view().Port(), p);
        return view().viewport()->mapTo(&frame(), QPoint(c.x, c.y));
    }
    void Move(QPoint p) { QTest::mouseMove(window(), p); }
    void Press(QPoint p)
    {
        // A press in the window activates it, as the window system does when a tool
        // window (the simulation's) had the keys.
        if (!frame().isActiveWindow()) {
            frame().activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
        }
        QTest::mousePress(window(), Qt::LeftButton, {}, p);
    }
    void Release(QPoint p) { QTest::mouseRelease(window(), Qt::LeftButton, {}, p); }
    void Click(LogicalPoint p)
    {
        Move(At(p));
        Press(At(p));
        Release(At(p));
    }
    LogicalPoint PinOf(const std::string& label, bool output)
    {
        for (const CPin& p : d().m_linkList)
            if (p.m_strLabel == label && p.IsOutput() == output) return {p.m_x, p.m_y};
        ADD_FAILURE() << "no pin of " << label;
        return {};
    }
    LogicalPoint Inside(const std::string& label)
    {
        const CItemBase& b = *d().m_blockList.At(d().m_blockList.FindLabel(label));
        return {b.m_x + 20, b.m_y + 10};
    }
    void Place(int type, LogicalPoint p)
    {
        view().Editor().OnBlockTool(type);
        Click(p);
        Command(cmd::ToolSelect);
    }

    // A new diagram, active: an input I01 wired to an output Q01, I02 wired to Q02 below
    // them, and a comment (every block linked, so that the panel may show); not modified.
    void Draw()
    {
        app->OnNewDiagram();
        drawn = frame().ActiveChild();
        ASSERT_NE(drawn, other);
        Place(2, {100, 100});
        Place(5, {600, 300});
        Place(2, {100, 400});
        Place(5, {600, 500});
        Command(cmd::ToolConnect);
        for (const char* n : {"1", "2"}) {
            Move(At(PinOf(std::string("I0") + n, true)));
            Click(PinOf(std::string("I0") + n, true));
            Move(At(PinOf(std::string("Q0") + n, false)));
            Click(PinOf(std::string("Q0") + n, false));
        }
        Command(cmd::ToolSelect);
        ASSERT_EQ(d().m_wireList.Count(), 2u);
        ASSERT_TRUE(view().Editor().Edit().PlaceComment({700, 600}, "note"));
        view().RenderDiagram(); // the wires get their routes
        Click({1000, 650});
        doc().m_bModified = false;
    }
    void CloseDrawn()
    {
        drawn->CloseWithoutAsking();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        drawn = nullptr;
    }
    void BringBack()
    {
        if (!frame().isActiveWindow()) {
            frame().activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
        }
        frame().mdiArea()->setActiveSubWindow(drawn);
        QApplication::processEvents();
        ASSERT_EQ(frame().ActiveChild(), drawn);
    }

    std::vector<Way> WaysToLoseTheMouse()
    {
        const auto key = [this](Qt::Key k, Qt::KeyboardModifiers m) { return [this, k, m] { Key(k, m); }; };
        const auto back = [this] { BringBack(); };
        return {
            {"Ctrl+Tab", key(Qt::Key_Tab, Qt::ControlModifier), back, true},
            {"Ctrl+F6", key(Qt::Key_F6, Qt::ControlModifier), back, true},
            {"Ctrl+Shift+Tab", key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier), back, true},
            {"the Window menu from the keyboard",
             [this] {
                 Key(Qt::Key_W, Qt::AltModifier);
                 ASSERT_NE(QApplication::activePopupWidget(), nullptr);
                 Key(Qt::Key_1); // "&1 Diagram1"
             },
             back, true},
            {"the other view (panel or diagram) from the keyboard",
             [this] {
                 panelBefore = drawn->Modes().panelView;
                 Key(Qt::Key_S, Qt::AltModifier);
                 ASSERT_NE(QApplication::activePopupWidget(), nullptr);
                 Key(panelBefore ? Qt::Key_D : Qt::Key_P); // "&Diagram View", "&Panel View"
                 ASSERT_NE(drawn->Modes().panelView, panelBefore);
             },
             [this] {
                 Command(panelBefore ? cmd::PanelView : cmd::DiagramView);
                 BringBack();
             },
             true},
            {"the Edit menu opened from the keyboard, then Escape",
             [this] {
                 Key(Qt::Key_E, Qt::AltModifier);
                 ASSERT_NE(QApplication::activePopupWidget(), nullptr);
             },
             [this] {
                 while (QApplication::activePopupWidget()) Key(Qt::Key_Escape);
                 if (QApplication::focusWidget() != face()) Key(Qt::Key_Escape); // out of the menu bar
                 ASSERT_EQ(QApplication::focusWidget(), face());
                 BringBack();
             },
             false},
            {"a modal message box",
             [this] {
                 dialog = std::make_unique<QMessageBox>(QMessageBox::Information, QStringLiteral("Dorvik"),
                                                        QStringLiteral("A message"), QMessageBox::Ok, &frame());
                 dialog->setWindowModality(Qt::ApplicationModal); // as exec() shows it
                 dialog->show();
                 ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
             },
             [this] {
                 dialog->accept();
                 dialog.reset();
                 BringBack();
             },
             false},
            {"another program's window taking the focus",
             [this] {
                 elsewhere = std::make_unique<QWidget>();
                 elsewhere->resize(200, 200);
                 elsewhere->show();
                 elsewhere->activateWindow();
                 ASSERT_TRUE(QTest::qWaitForWindowActive(elsewhere.get()));
             },
             [this] {
                 elsewhere.reset();
                 BringBack();
             },
             false},
            {"the diagram window's close box, the question cancelled",
             [this] {
                 messages.answers = {platform::MessageAnswer::Cancel};
                 ASSERT_FALSE(drawn->close());
             },
             back, false, true, true},
            {"the mouse grab taken by another window",
             [this] {
                 elsewhere = std::make_unique<QWidget>();
                 elsewhere->resize(200, 200);
                 elsewhere->show();
                 ASSERT_TRUE(QTest::qWaitForWindowExposed(elsewhere.get()));
                 elsewhere->grabMouse();
             },
             [this] {
                 elsewhere->releaseMouse();
                 elsewhere.reset();
                 BringBack();
             },
             false},
        };
    }

    DiagramWindow* other = nullptr;
    DiagramWindow* drawn = nullptr;
    bool panelBefore = false; // the panel showed before the other view came up
    std::unique_ptr<QDialog> dialog;     // a message box over the window
    std::unique_ptr<QWidget> elsewhere;  // another program's window
};

} // namespace

// A drag of a block, of a selection of blocks and a comment, or of a wire's middle
// segment keeps what it moved when the view loses the mouse: one step, the diagram
// modified, Undo puts it back; the moves and the release that come after move nothing,
// in this diagram or in another. A wire end dragged, a rubber band and the connect
// tool's first pin end with nothing changed; the first pin is let go when its diagram
// is no longer shown, and waits for the second press otherwise.
TEST_F(LostMouse, EveryGestureEndsWhenTheViewLosesTheMouse)
{
    enum class Ends { Kept, Unchanged, ConnectWaits };
    struct Case {
        const char* what;
        std::function<void()> start; // the press and the first moves
        // Where the user goes on moving and lets go after the loss, as the drawn view lay
        // while it had the mouse: where the gesture, carried on, would change the diagram
        // (the segment between its pins, a rubber band taking in both blocks).
        LogicalPoint on, letGo;
        Ends ends;
    };
    const auto drag = [this](LogicalPoint from, LogicalPoint by) {
        Move(At(from));
        Press(At(from));
        Move(At({from.x + by.x / 2, from.y + by.y / 2}));
        Move(At({from.x + by.x, from.y + by.y}));
    };
    // I01 at (100, 100) wired to Q01 at (600, 300), the wire's middle segment at x 380;
    // I02's output at (160, 430), where the wire's start may go.
    const Case cases[] = {
        {"a block dragged", [&] { drag(Inside("I01"), {40, 30}); }, {200, 170}, {240, 200}, Ends::Kept},
        {"a selection of blocks and a comment dragged",
         [&] {
             Command(cmd::SelectAll);
             drag(Inside("Q01"), {-40, -30});
         },
         {540, 250}, {500, 220}, Ends::Kept},
        {"a wire's middle segment dragged",
         [&] {
             const CWire& w = *d().m_wireList.At(0);
             ASSERT_EQ(w.m_route.at(0).x, w.m_route.at(1).x) << "a vertical middle segment";
             drag({w.m_route[0].x, (w.m_route[0].y + w.m_route[1].y) / 2}, {60, 0});
         },
         {500, 245}, {540, 245}, Ends::Kept},
        {"a wire's end dragged",
         [&] {
             view().Editor().SelectWire(0);
             drag(PinOf("I01", true), {100, 150});
             ASSERT_TRUE(std::holds_alternative<gesture::WireEndDrag>(view().Editor().CurrentGesture()));
         },
         {200, 380}, {160, 430}, Ends::Unchanged},
        {"a rubber band", [&] { drag({50, 50}, {300, 150}); }, {700, 450}, {750, 500}, Ends::Unchanged},
        {"the connect tool's first pin",
         [&] {
             Command(cmd::ToolConnect);
             Move(At(PinOf("I01", true)));
             Click(PinOf("I01", true));
             Move(At({400, 500}));
             ASSERT_TRUE(std::holds_alternative<gesture::Connecting>(view().Editor().CurrentGesture()));
         },
         {700, 450}, {750, 500}, Ends::ConnectWaits},
    };
    for (const Way& way : WaysToLoseTheMouse()) {
        Draw();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(way.what) + ", " + c.what);
            doc().m_bModified = way.unsaved;
            const std::vector<std::string> pressed = Places(d());
            const std::size_t steps = Steps();
            c.start();
            const std::vector<std::string> atLoss = Places(d());
            const QPoint on = At(c.on);
            const QPoint letGo = At(c.letGo);
            way.lose();
            Move(on);
            Move(letGo);
            if (c.ends != Ends::ConnectWaits) Release(letGo);
            way.back();
            // The user moves on over the diagram.
            Move(At({850, 650}));
            EXPECT_TRUE(Places(other->Document().m_diagram).empty()) << "nothing reached the other diagram";
            EXPECT_EQ(other->Document().History().Current(), 0u);
            if (c.ends != Ends::ConnectWaits) {
                EXPECT_TRUE(std::holds_alternative<gesture::Idle>(view().Editor().CurrentGesture()))
                    << "no drag, rubber band or rubber line left";
            }
            switch (c.ends) {
            case Ends::Kept:
                EXPECT_NE(atLoss, pressed);
                EXPECT_EQ(Places(d()), atLoss);
                EXPECT_EQ(Steps(), steps + 1);
                EXPECT_TRUE(doc().m_bModified);
                Command(cmd::Undo);
                EXPECT_EQ(Places(d()), pressed);
                Command(cmd::Redo);
                EXPECT_EQ(Places(d()), atLoss);
                Command(cmd::Undo);
                break;
            case Ends::Unchanged:
                EXPECT_EQ(Places(d()), pressed);
                EXPECT_EQ(Steps(), steps);
                EXPECT_EQ(doc().m_bModified, way.unsaved);
                EXPECT_TRUE(view().Editor().m_sel.m_selBlocks.empty()) << "the rubber band selected nothing";
                break;
            case Ends::ConnectWaits:
                EXPECT_EQ(Places(d()), pressed);
                EXPECT_EQ(Steps(), steps);
                EXPECT_EQ(std::holds_alternative<gesture::Connecting>(view().Editor().CurrentGesture()), !way.leaves);
                Command(cmd::ToolSelect);
                break;
            }
            Click({1000, 650});
            EXPECT_EQ(Places(d()), pressed) << "as drawn for the next case";
            if (Places(d()) != pressed) {
                CloseDrawn();
                Draw();
            }
        }
        CloseDrawn();
    }
}

// A selection dragged and left by Ctrl+Tab is saved as it was left, and opens so.
TEST_F(LostMouse, ADragLeftForAnotherDiagramIsSavedAsItWasLeft)
{
    Draw();
    Command(cmd::SelectAll);
    Move(At(Inside("Q01")));
    Press(At(Inside("Q01")));
    Move(At({Inside("Q01").x - 50, Inside("Q01").y + 20}));
    const std::vector<std::string> left = Places(d());
    const QPoint letGo = At({900, 600});
    Key(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(frame().ActiveChild(), other);
    Move(letGo);
    Release(letGo);
    BringBack();
    saveAnswer = userDir.filePath(QStringLiteral("left.vfx"));
    Command(cmd::FileSaveAs);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(doc().m_bModified);
    CloseDrawn();
    app->OpenDocumentFile(saveAnswer.toStdString());
    drawn = frame().ActiveChild();
    ASSERT_NE(drawn, other);
    EXPECT_EQ(Places(d()), left);
}

// A drag whose diagram was replaced under it (a program read from the relay) records
// nothing when the view then loses the mouse: its indices may name other objects now.
TEST_F(LostMouse, ADragWhoseDiagramWasReplacedRecordsNothingWhenTheViewLosesTheMouse)
{
    Draw();
    Move(At(Inside("I01")));
    Press(At(Inside("I01")));
    Move(At({Inside("I01").x + 40, Inside("I01").y + 30}));
    UploadedProgram read;
    read.diagram.Restore(d().TakeSnapshot());
    InstallUploadedProgram(doc(), doc().m_nModelIndex, std::move(read), messages);
    const std::vector<std::string> places = Places(d());
    const std::size_t steps = Steps();
    const QPoint letGo = At({700, 450});
    Key(Qt::Key_Tab, Qt::ControlModifier);
    Move(letGo);
    Release(letGo);
    BringBack();
    EXPECT_EQ(Places(d()), places);
    EXPECT_EQ(Steps(), steps);
}

// A click on an input while simulating switches it when the view saw its press and its
// release; a release that comes after the view lost the mouse switches nothing, in the
// diagram no longer shown or in this one.
TEST_F(LostMouse, ASimulationClickWhoseViewLostTheMouseSwitchesNothing)
{
    Draw();
    Command(cmd::Simulation);
    ASSERT_TRUE(drawn->Modes().simulating);
    const auto value = [this] {
        return view().RunState().Of(*d().m_blockList.At(d().m_blockList.FindLabel("I01"))).m_nValue;
    };
    Click(Inside("I01"));
    ASSERT_EQ(value(), 1) << "a click switches the input";
    QTest::mouseDClick(window(), Qt::LeftButton, {}, At(Inside("I01")));
    ASSERT_EQ(value(), 1) << "a double click switches it twice";
    struct Case {
        const char* what;
        std::function<void()> lose;
    };
    const Case cases[] = {
        {"Ctrl+Tab", [this] { Key(Qt::Key_Tab, Qt::ControlModifier); }},
        {"another program's window taking the focus",
         [this] {
             elsewhere = std::make_unique<QWidget>();
             elsewhere->show();
             elsewhere->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(elsewhere.get()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = value();
        Move(At(Inside("I01")));
        Press(At(Inside("I01")));
        c.lose();
        // Let go where the input of the diagram left behind lies now.
        const QPoint there = At(Inside("I01"));
        Move(there);
        Release(there);
        elsewhere.reset();
        BringBack();
        EXPECT_EQ(value(), before);
    }
    Command(cmd::Simulation);
}

// The panel's gestures of the held button end with nothing done when the panel loses
// the mouse: a key held is let go (SEL held no longer opens the text displays), and the
// release that comes after does no key and switches no input, in the panel no longer
// shown or in this one. A click seen whole does its key or switches its input.
TEST_F(LostMouse, APanelGestureEndsWithNothingDoneWhenThePanelLosesTheMouse)
{
    Draw();
    Command(cmd::PanelView);
    PanelController* panel = PanelController::Find(*drawn);
    ASSERT_TRUE(panel && panel->Widget() && drawn->Modes().panelView);
    const PanelState& s = panel->Machine().state();
    const auto layout = [this](bool live) {
        return LayoutPanel(doc().m_nModelCode, live, PanelWidget::CanvasWidth, PanelWidget::CanvasHeight);
    };
    // The main window's point of a panel point, as the panel lies now.
    const auto there = [&](QPoint p) { return panel->Widget()->mapTo(&frame(), p); };
    const PanelGeometry plain = layout(false);
    const auto key = [&](PanelKey k) {
        QPoint sum;
        const auto& corners = plain.keys[static_cast<std::size_t>(k)];
        for (const PanelPoint& p : corners) sum += QPoint(p.x, p.y);
        return there(sum / static_cast<int>(corners.size()));
    };
    const auto input1 = [&] {
        const PanelRect r = layout(true).inputs.at(0);
        return there(QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    };
    const auto switched = [this] { return SimulationController::Find(*drawn)->Simulation().m_io.I[1]; };
    const auto simulate = [this](bool on) {
        if (drawn->Modes().simulating != on) Command(cmd::Simulation);
        ASSERT_EQ(drawn->Modes().simulating, on);
    };
    struct Case {
        const char* what;
        bool simulating;
        std::function<QPoint()> press, release;
    };
    const Case cases[] = {
        {"SEL held, let go on ESC", false, [&] { return key(PanelKey::Sel); }, [&] { return key(PanelKey::Esc); }},
        {"input 1 clicked", true, input1, input1},
    };
    // A click seen whole does its work.
    simulate(true);
    Move(input1());
    Press(input1());
    Release(input1());
    ASSERT_EQ(switched(), 1);
    simulate(false);
    for (const Way& way : WaysToLoseTheMouse()) {
        if (way.diagramOnly) continue;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(way.what) + ", " + c.what);
            simulate(c.simulating);
            // Home again, no long press, after a case that failed.
            for (int i = 0; i < 3 && s.Level() != LevelHome; ++i) QTest::keyClick(panel->Widget(), Qt::Key_Escape);
            ASSERT_EQ(s.Level(), LevelHome);
            if (QTimer* t = panel->Timer(PanelTimer::LongPress)) t->stop();
            const int input = c.simulating ? switched() : 0;
            Move(c.press());
            Press(c.press());
            if (!c.simulating) {
                ASSERT_TRUE(panel->Timer(PanelTimer::LongPress)->isActive());
            }
            way.lose();
            Move(c.release());
            Release(c.release());
            way.back();
            ASSERT_TRUE(drawn->Modes().panelView);
            Move(key(PanelKey::Ok));
            EXPECT_FALSE(panel->Timer(PanelTimer::LongPress)->isActive());
            EXPECT_EQ(s.m_lcd[LcdKeyDown], 0);
            EXPECT_EQ(s.Level(), LevelHome) << "no ESC reached the panel";
            EXPECT_EQ(s.m_bTextDisplayMode, 0);
            if (c.simulating) {
                EXPECT_EQ(switched(), input);
            }
        }
    }
    simulate(false);
    // A click on ESC after it opens the menu.
    Move(key(PanelKey::Esc));
    Press(key(PanelKey::Esc));
    Release(key(PanelKey::Esc));
    EXPECT_NE(s.Level(), LevelHome);
}

} // namespace dorvik

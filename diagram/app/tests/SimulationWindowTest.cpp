/*
 * Drives the simulation through the real main window: a test starts the application on a model,
 * takes the first diagram window, triggers menu actions and then compares the controller, its
 * panels and the diagram's run state. Blocks are put into the diagram by helpers or placed through
 * the editor. Scans are stepped by calling the controller's OnTimer, and questions are answered in
 * advance through the fixture's message sink. Panel pointers are fetched from the controller again
 * after a change, because a closed panel reads as null there. The last tests measure where panels
 * lie, what they restyle and how they are captioned.
 */
#include "ShellFixture.h"

#include "diagram/app/BlockDialogBinder.h"
#include "diagram/app/MainWindow.h"
#include "diagram/app/PanelController.h"
#include "diagram/app/SimulationController.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/model/Commands.h"
#include "diagram/model/PinLayout.h"
#include "diagram/panel/PanelGeometry.h"
#include "diagram/panel/PanelWidget.h"
#include "diagram/view/DiagramWindow.h"
#include "platform/StringTable.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string_view>
#include <utility>

using namespace dorvik;

namespace {

// Puts a labelled block with its pins straight into the diagram, past the editor. The label is set
// before the pins are made, because PinOf finds a pin by its owner's label. The block is handed
// over last, as `block` is null after the move.
void AddBlock(Diagram& d, int type, const std::string& label)
{
    auto block = MakeBlock(type);
    block->SetLabel(label);
    MakeBlockPins(*block, 0, d.m_linkList);
    d.m_blockList.Append(std::move(block));
}

// Gives the first pin with this owner and direction, or null when there is none. That is enough
// for blocks with one pin in the wanted direction; a counter's inputs also have to be told apart
// by number.
CPin* PinOf(Diagram& d, const std::string& owner, int direction)
{
    for (CPin& p : d.m_linkList) {
        if (p.m_strLabel == owner && p.PinDirection == direction) return &p;
    }
    return nullptr;
}

// I01 drives Q01; I09 (the digital twin of Ai01) drives Q02.
void BuildDiagram(Diagram& d)
{
    // I01 is appended first and so becomes block 0 of an empty diagram. All blocks are in place
    // before the wiring below, so no pin is added to the list while pointers into it are held.
    for (const char* label : {"I01", "I09"}) AddBlock(d, 2, label);
    AddBlock(d, 3, "Ai01");
    for (const char* label : {"Q01", "Q02"}) AddBlock(d, 5, label);
    // Each label named here must have been added above, since the pins found are used without a
    // null check.
    for (auto [from, to] : {std::pair{"I01", "Q01"}, std::pair{"I09", "Q02"}}) {
        CPin* out = PinOf(d, from, PinOutput);
        CPin* in = PinOf(d, to, PinInput);
        // A connection is kept on the input side, as the driver's label and pin id; the output
        // only counts how many inputs it feeds. Both sides have to be written by hand here because
        // the editor's Connect is not used.
        in->m_bConnected = 1;
        in->DriverLabel = from;
        in->m_nDriverPin = out->m_nId;
        ++out->FanOut;
    }
}

} // namespace

TEST_F(ShellFixture, SimulationRunsFromTheMenuWithItsTimersAndPanels)
{
    answer = 4; // a wide model with base analog inputs
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    frame.show();
    DiagramWindow& child = *frame.Children().front();
    BuildDiagram(child.Document().m_diagram);
    // With nothing simulated yet the I/O panel cannot be opened, whereas the frequency panel
    // already can on this model.
    EXPECT_FALSE(frame.action(cmd::SimIoPanel)->isEnabled());
    EXPECT_FALSE(frame.action(cmd::SimLinkPanel)->isEnabled()); // model code 16 has no data links
    EXPECT_TRUE(frame.action(cmd::SimHsFreqPanel)->isEnabled());

    frame.action(cmd::Simulation)->trigger();
    SimulationController* sim = SimulationController::Find(child);
    ASSERT_NE(sim, nullptr);
    EXPECT_TRUE(child.Modes().simulating);
    EXPECT_TRUE(frame.action(cmd::Simulation)->isChecked());
    EXPECT_FALSE(frame.action(cmd::ChangeModel)->isEnabled());
    EXPECT_TRUE(frame.paneText(2).endsWith(QStringLiteral("Running"))) << frame.paneText(2).toStdString();
    ASSERT_TRUE(sim->Timer(TimerScan) && sim->Timer(TimerBlocks));
    EXPECT_TRUE(sim->Timer(TimerScan)->isActive());
    EXPECT_EQ(sim->Timer(TimerScan)->interval(), 400);
    EXPECT_EQ(sim->Timer(TimerBlocks)->interval(), 400);
    ASSERT_TRUE(sim->IoPanel() && sim->SliderPanel() && sim->UpperAnalogPanel());
    EXPECT_TRUE(sim->IoPanel()->isVisible());
    EXPECT_TRUE(frame.action(cmd::SimIoPanel)->isChecked());

    // A click on I1 switches the input; the next scan lights Q1.
    QTest::mouseClick(sim->IoPanel()->InputButton(1), Qt::LeftButton);
    Diagram& d = child.Document().m_diagram;
    EXPECT_EQ(child.View().RunState().Block("I01").m_nValue, 1);
    // Calling the handler directly runs one scan at once, so the test need not wait for the 400 ms
    // timer. The click changed only the input; Q1 follows in this scan.
    sim->OnTimer(TimerScan);
    EXPECT_EQ(sim->Simulation().m_io.Q[1], 1);
    EXPECT_EQ(child.View().RunState().Block("Q01").m_nValue, 1);

    // The on button of channel 1 gives 9.98 V, which switches I09 and, a scan later, Q02.
    QTest::mouseClick(sim->SliderPanel()->Channel(0).on, Qt::LeftButton);
    // The diagram holds the channel in volts and the slider counts hundredths of a volt, so 9.98 V
    // stands at 998.
    EXPECT_FLOAT_EQ(d.m_fAnalog[0], 9.98f);
    EXPECT_EQ(sim->SliderPanel()->Channel(0).slider->value(), 998);
    sim->OnTimer(TimerScan);
    EXPECT_EQ(sim->Simulation().m_io.Q[2], 1);

    // The I/O command hides the panel and brings it back.
    frame.action(cmd::SimIoPanel)->trigger();
    // The controller gives null for a hidden panel, so a pointer taken earlier must not be used
    // after this; the panel is asked for anew once it is back.
    EXPECT_EQ(sim->IoPanel(), nullptr);
    frame.action(cmd::SimIoPanel)->trigger();
    ASSERT_NE(sim->IoPanel(), nullptr);

    // Stop: timers and panels go, outputs clear.
    frame.action(cmd::DeviceStop)->trigger();
    // The controller and its timer objects outlive the stop, which is why `sim` can still be
    // questioned here while its panels are null.
    EXPECT_FALSE(child.Modes().simulating);
    EXPECT_FALSE(sim->Timer(TimerScan)->isActive());
    EXPECT_EQ(sim->IoPanel(), nullptr);
    EXPECT_EQ(sim->SliderPanel(), nullptr);
    EXPECT_EQ(child.View().RunState().Block("Q01").m_nValue, 0);
    EXPECT_TRUE(frame.action(cmd::ChangeModel)->isEnabled());
    EXPECT_FALSE(frame.action(cmd::Simulation)->isChecked());
    EXPECT_TRUE(frame.paneText(2).endsWith(QStringLiteral("Edit")));
}

// A counter that retains its count counts to 3 and is deleted; the counter placed next
// takes its label, and starts from nothing in its dialog, its text and the simulation.
TEST_F(ShellFixture, ACounterPlacedAfterADeletedOneOfItsLabelStartsFromNothing)
{
    answer = 4;
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    DiagramWindow& child = *frame.Children().front();
    DiagramView& view = child.View();
    Diagram& d = child.Document().m_diagram;
    // Without this setting the stop would not be expected to keep the count, and there would be
    // nothing for the next counter to inherit.
    d.m_settings.m_bRetainCounters = 1;
    // The callback sets the parameters of the new block. Its cast to a reference throws
    // std::bad_cast for a block that is not a CCounter, so only counter types may reach it.
    const auto place = [&view](int type, int x) {
        return view.Editor().Edit().PlaceBlock(type, {x, 100}, [](CItemBase& b) {
            auto& c = dynamic_cast<CCounter&>(b);
            c.m_nMode = 2; // counts up to its preset and keeps its count
            c.m_nPreset = 3;
            return true;
        });
    };
    // Looks a pin up by number as well, since the counter's inputs share owner and direction. It
    // returns a reference and has no null to give, so a missing pin throws and fails the test.
    const auto pin = [&d](const std::string& owner, const std::string& number, int direction) -> const CPin& {
        for (const CPin& p : d.m_linkList)
            if (p.m_strLabel == owner && p.PinNumber == number && p.PinDirection == direction) return p;
        throw std::runtime_error(owner + " has no pin " + number);
    };
    // Looked up by label at each call, never stored: B01 is deleted and replaced halfway through,
    // and a kept reference would point to the deleted block.
    const auto counter = [&d]() -> CItemBase& { return *d.m_blockList.At(d.m_blockList.FindLabel("B01")); };
    // Goes through the const run state, so that checking a counter's values does not use the
    // writable access.
    const auto counterWords = [&view, &counter]() -> const BlockRunState& {
        return std::as_const(view.RunState()).Of(counter());
    };
    ASSERT_EQ(place(2, 100), editor::PlaceResult::Placed);
    ASSERT_EQ(place(21, 300), editor::PlaceResult::Placed);
    ASSERT_EQ(d.m_blockList.At(0)->m_strLabel, "I01");
    ASSERT_TRUE(view.Editor().Edit().Connect(pin("I01", "0", PinOutput), pin("B01", "1", PinInput)));

    frame.action(cmd::Simulation)->trigger();
    SimulationController* sim = SimulationController::Find(child);
    ASSERT_TRUE(sim && sim->IoPanel());
    sim->OnTimer(TimerScan); // the count input starts off
    // One pulse is two clicks, on and off, with a scan after each. Without the scan between them
    // the input would be off again before the simulation looked at it. Three pulses bring the
    // count to the preset of 3, which also turns the output on.
    for (int pulse = 0; pulse < 3; ++pulse) {
        for (int click = 0; click < 2; ++click) {
            QTest::mouseClick(sim->IoPanel()->InputButton(1), Qt::LeftButton);
            sim->OnTimer(TimerScan);
        }
    }
    sim->OnTimer(TimerScan);
    ASSERT_EQ(counterWords().m_nCount, 3);
    ASSERT_EQ(counterWords().m_nValue, 1);
    frame.action(cmd::DeviceStop)->trigger();
    // This is what makes the rest of the test meaningful: a count of 3 is still held for B01 when
    // the block is deleted.
    ASSERT_EQ(counterWords().m_nCount, 3); // retained

    // The selection is emptied first so that Delete takes B01 alone and leaves I01 in the diagram.
    view.Editor().ClearSelection();
    view.Editor().SelectBlock(d.m_blockList.FindLabel("B01"));
    ASSERT_TRUE(view.RunEditCommand(cmd::Delete));
    ASSERT_EQ(place(21, 300), editor::PlaceResult::Placed);
    ASSERT_GE(d.m_blockList.FindLabel("B01"), 0);

    // Its dialog (read, then cancelled) and its text under the block.
    QString shownCount;
    // EditBlockParameters does not return until its modal dialog closes, so the look at the dialog
    // is queued beforehand and runs inside it. If the dialog is not found, `shownCount` stays
    // empty and the comparison with "0" fails as well.
    QTimer::singleShot(0, [&shownCount] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        shownCount = dlg->findChild<QLineEdit*>(QStringLiteral("1100"))->text();
        dlg->reject();
    });
    // The index is looked up again, because it must be that of the new counter and not of the
    // deleted one.
    static_cast<DiagramDialogHooks*>(child.findChild<BlockDialogBinder*>())->EditBlockParameters(d.m_blockList.FindLabel("B01"));
    EXPECT_EQ(shownCount, QStringLiteral("0"));
    EXPECT_NE(counter().ParamText(counterWords(), view.RunState().Modes()).find("Cur Value: 0\n"), std::string::npos);

    // Simulated, it counts from 0 with its output off.
    frame.action(cmd::Simulation)->trigger();
    // Six clicks left I01 off, so this scan brings no pulse. Had the old state stayed with the
    // label, retention would start the run at 3 with the output on.
    sim->OnTimer(TimerScan);
    EXPECT_EQ(counterWords().m_nCount, 0);
    EXPECT_EQ(counterWords().m_nValue, 0);
}

TEST_F(ShellFixture, LinkBitPanelOnlyForDataLinkModels)
{
    answer = 0;
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    DiagramWindow& child = *frame.Children().front();
    // Model codes with data links enable the panel; its buttons toggle the bits.
    child.Document().m_nModelCode = 48;
    frame.UpdateCommands();
    EXPECT_TRUE(frame.action(cmd::SimLinkPanel)->isEnabled());
    EXPECT_FALSE(frame.action(cmd::AnalogSliders)->isEnabled());
    // No simulation is running: the link-bit panel opens without one, and its buttons still write
    // to the controller's link bits.
    frame.action(cmd::SimLinkPanel)->trigger();
    SimulationController* sim = SimulationController::Find(child);
    ASSERT_TRUE(sim && sim->LinkPanel());
    QTest::mouseClick(sim->LinkPanel()->BitButton(9), Qt::LeftButton);
    EXPECT_EQ(sim->Simulation().m_linkBits.Get(9), 1);
    EXPECT_EQ(sim->LinkPanel()->BitButton(9)->text(), QStringLiteral("1"));
    // With this code both the link-bit and the frequency command are disabled, so the enabled
    // state has to follow a change of model in both directions.
    child.Document().m_nModelCode = 24;
    frame.UpdateCommands();
    EXPECT_FALSE(frame.action(cmd::SimLinkPanel)->isEnabled());
    EXPECT_FALSE(frame.action(cmd::SimHsFreqPanel)->isEnabled());
}

TEST_F(ShellFixture, BlockClicksSwitchInputsAndOpenTheFrequencyDialog)
{
    answer = 4;
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    DiagramWindow& child = *frame.Children().front();
    Diagram& d = child.Document().m_diagram;
    BuildDiagram(d);
    AddBlock(d, 4, "HS-I02");
    // Taken from the frame before any simulation has started, so that the refusal of a click
    // outside a simulation can be checked on the same controller.
    SimulationController* sim = frame.Simulation(child);
    EXPECT_FALSE(sim->OnBlockClicked(0, QPoint())); // not simulating
    frame.action(cmd::Simulation)->trigger();
    // The result tells whether the simulation took the click. The input is switched and answers
    // true; the output Q01 is not for the user to switch and answers false.
    EXPECT_TRUE(sim->OnBlockClicked(d.m_blockList.FindLabel("I01"), QPoint()));
    EXPECT_EQ(sim->Simulation().m_io.I[1], 1);
    EXPECT_FALSE(sim->OnBlockClicked(d.m_blockList.FindLabel("Q01"), QPoint()));
    // The value dialog is not modal: the call returns with it open, and the test goes on typing
    // into it. HS-I02 is entry 1 of m_nHsFreq, as the array counts from 0.
    ASSERT_TRUE(sim->OnBlockClicked(d.m_blockList.FindLabel("HS-I02"), QPoint(50, 50)));
    ASSERT_NE(sim->ValueDialog(), nullptr);
    // Typing 2500 leaves 250.
    QLineEdit* edit = sim->ValueDialog()->Edit();
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("2500"));
    EXPECT_EQ(edit->text().trimmed(), QStringLiteral("250"));
    // The diagram and the slider follow the typing at once, with no OK to confirm.
    EXPECT_EQ(d.m_nHsFreq[1], 250);
    EXPECT_EQ(sim->ValueDialog()->Slider()->value(), 250);
    // The digit the field refused keeps its undo: Ctrl+Z takes back what was typed.
    const QString before = QStringLiteral("250");
    edit->selectAll();
    // The digits 1, 2 and 3 replace the selected 250 and the 4 is refused. Refusing it by setText
    // would clear the line edit's undo history, and Ctrl+Z could not bring 250 back.
    QTest::keyClicks(edit, QStringLiteral("1234"));
    EXPECT_EQ(edit->text().trimmed(), QStringLiteral("123"));
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit->text().trimmed(), before);
    // The undo counts as an edit too: the frequency in the diagram goes back to 250 with the text.
    EXPECT_EQ(d.m_nHsFreq[1], 250);
    frame.action(cmd::Simulation)->trigger();
    // Ending the simulation takes the open value dialog with it.
    EXPECT_EQ(sim->ValueDialog(), nullptr);
}

TEST_F(ShellFixture, ClosingAsksToStopAndACancelKeepsTheSimulationRunning)
{
    answer = 4;
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    DiagramWindow& child = *frame.Children().front();
    frame.action(cmd::Simulation)->trigger();
    SimulationController* sim = SimulationController::Find(child);
    ASSERT_NE(sim, nullptr);
    // The reply is set before the call because the question is asked and answered inside
    // CanCloseChild.
    messages.answers = {platform::MessageAnswer::Cancel};
    EXPECT_FALSE(app->CanCloseChild(child));
    EXPECT_TRUE(sim->IsSimulating());
    // Both timers must still tick after the cancel; the simulating flag alone would not show a
    // simulation that had been left standing still.
    EXPECT_TRUE(sim->Timer(TimerScan)->isActive());
    EXPECT_TRUE(sim->Timer(TimerBlocks)->isActive());
    messages.answers = {platform::MessageAnswer::Ok};
    // The result is not looked at: what counts here is that answering OK stops the simulation.
    app->CanCloseChild(child);
    EXPECT_FALSE(sim->IsSimulating());
    EXPECT_FALSE(child.Modes().simulating);
    EXPECT_FALSE(sim->Timer(TimerScan)->isActive());
}

TEST_F(ShellFixture, ClosingThePanelOrTheWindowClearsTheCheckMark)
{
    answer = 4;
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    frame.show();
    DiagramWindow& child = *frame.Children().front();
    frame.action(cmd::Simulation)->trigger();
    SimulationController* sim = SimulationController::Find(child);
    ASSERT_TRUE(sim && sim->IoPanel());
    EXPECT_TRUE(frame.action(cmd::SimIoPanel)->isChecked());
    // The panel is closed as its own title bar would do it, not by the command. Pending events are
    // run before the pointer and the check mark are read.
    sim->IoPanel()->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(sim->IoPanel(), nullptr);
    EXPECT_FALSE(frame.action(cmd::SimIoPanel)->isChecked());
    // The window closes while its panels are open.
    messages.answers = {platform::MessageAnswer::Ok};
    child.close();
    QCoreApplication::processEvents();
    // The diagram window may be gone by now, so from here on only the frame is asked, not `child`
    // or `sim`.
    EXPECT_TRUE(frame.Children().empty());
    EXPECT_FALSE(frame.action(cmd::Simulation)->isEnabled());
}

TEST_F(ShellFixture, TheViewsBlockClicksReachTheSimulation)
{
    answer = 4;
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    DiagramWindow& child = *frame.Children().front();
    Diagram& d = child.Document().m_diagram;
    BuildDiagram(d);
    AddBlock(d, 4, "HS-I01");
    frame.action(cmd::Simulation)->trigger();
    SimulationController* sim = SimulationController::Find(child);
    ASSERT_TRUE(sim && sim->SliderPanel());
    // The view switched I09 itself and reports it: the channel and its panel follow.
    SimulationInput& input = *sim;
    // Arguments are the operand's letter, its number and its new state. I09 is the digital twin of
    // channel 0, so that channel goes to 9.98 V and the open slider panel shows it as on.
    input.OperandSwitched('I', 9, 1);
    EXPECT_EQ(sim->Simulation().m_io.I[9], 1);
    EXPECT_FLOAT_EQ(d.m_fAnalog[0], 9.98f);
    EXPECT_EQ(sim->SliderPanel()->Model().State(0), 1);
    input.OperandSwitched('M', 3, 1);
    EXPECT_EQ(sim->Simulation().m_io.M[3], 1);
    // With the slider panel closed, switching I0A leaves its analog value alone.
    const float before = d.m_fAnalog[1];
    sim->SliderPanel()->close();
    QCoreApplication::processEvents();
    // The check below only means something with the panel really gone, hence the assertion.
    // Operand 10 is I0A, the twin of channel 1.
    ASSERT_EQ(sim->SliderPanel(), nullptr);
    input.OperandSwitched('I', 10, 1);
    EXPECT_EQ(sim->Simulation().m_io.I[10], 1);
    EXPECT_FLOAT_EQ(d.m_fAnalog[1], before);
    input.OpenHsValueDialog(d.m_blockList.FindLabel("HS-I01"), {10, 10});
    ASSERT_NE(sim->ValueDialog(), nullptr);
    input.CloseValueDialog();
    EXPECT_EQ(sim->ValueDialog(), nullptr);
}

namespace {

// The widget's own area in screen coordinates, without any window frame, so it can be compared
// with the frameGeometry of the panels.
QRect ScreenRectOf(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

} // namespace

TEST_F(ShellFixture, SimulationPanelsOpenAtTheirPlacesOnTheScreen)
{
    answer = 4;
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    frame.show();
    DiagramWindow& child = *frame.Children().front();
    // Set before the simulation starts, so that a single model offers all four panels that have to
    // share the screen.
    child.Document().m_nModelCode = 48; // wide, base analog inputs and data links
    frame.UpdateCommands();
    frame.action(cmd::Simulation)->trigger();
    frame.action(cmd::SimLinkPanel)->trigger();
    SimulationController* sim = SimulationController::Find(child);
    ASSERT_TRUE(sim && sim->IoPanel() && sim->SliderPanel() && sim->UpperAnalogPanel() && sim->LinkPanel());
    const QRect screen = child.screen()->geometry();
    const QRect area = child.screen()->availableGeometry();
    const QRect view = ScreenRectOf(child.widget());
    const QRect io = sim->IoPanel()->frameGeometry();
    const QRect sliders = sim->SliderPanel()->frameGeometry();
    const QRect upper = sim->UpperAnalogPanel()->frameGeometry();
    const QRect bits = sim->LinkPanel()->frameGeometry();
    for (const QRect& r : {io, sliders, upper, bits}) EXPECT_TRUE(area.contains(r)) << r.x() << "," << r.y();

    // The I/O panel at (2, 200) of the screen, moved up only as far as the screen needs.
    EXPECT_EQ(io.left(), screen.left() + 2);
    // QRect::bottom() is the last row inside, hence the + 1. For example, with 800 rows from 0 and
    // a panel 650 high, the top is min(200, 799 + 1 - 650) = 150.
    EXPECT_EQ(io.top(), std::min(screen.top() + 200, area.bottom() + 1 - io.height()));
    // The analog panels beside the view's right edge, the second below the first where
    // that is clear; here the I/O panel is there, and it goes clear of both.
    EXPECT_EQ(sliders.left(), std::min(view.right() + 1, area.right() + 1 - sliders.width()));
    // The left edge above follows the same rule sideways: next to the view if there is room,
    // otherwise pushed left until the panel ends at the screen's edge.
    EXPECT_EQ(sliders.top(), view.top());
    EXPECT_EQ(upper.left(), std::min(view.right() + 1, area.right() + 1 - upper.width()));
    const QRect upperPlace(QPoint(upper.left(), sliders.bottom() + 1), upper.size());
    // Makes sure the place right below the sliders really is blocked by the I/O panel; otherwise
    // the next two checks would pass without the panel having had to move.
    ASSERT_TRUE(upperPlace.intersects(io));
    EXPECT_FALSE(upper.intersects(sliders));
    EXPECT_FALSE(upper.intersects(io));
    // The link-bit panel: its right edge on the view's, 200 pixels down. This screen has
    // no room for it clear of the three panels: it keeps its own place.
    EXPECT_EQ(bits.right(), view.right());
    EXPECT_EQ(bits.top(), view.top() + 200);

    // The frequency panel shares the I/O panel's place and keeps clear of it and the rest.
    frame.action(cmd::SimHsFreqPanel)->trigger();
    ASSERT_TRUE(sim->FrequencyPanel() && sim->FrequencyPanel()->isVisible());
    // Unlike the link-bit panel, the frequency panel must find a free spot here, clear of all four
    // panels already open.
    for (const QRect& r : {io, sliders, upper, bits}) EXPECT_FALSE(sim->FrequencyPanel()->frameGeometry().intersects(r));
    EXPECT_TRUE(area.contains(sim->FrequencyPanel()->frameGeometry()));
}

TEST_F(ShellFixture, InThePanelViewTheFrequencyPanelLeavesTheLcdAndKeysInSight)
{
    answer = 4; // model code 16: the wide panel
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    frame.show();
    DiagramWindow& child = *frame.Children().front();
    // Gives the screen rectangle around the 48 LCD cells and all keys. The geometry is laid out
    // for the widget's canvas size, so its coordinates can be mapped as the widget's own.
    const auto lcdAndKeys = [&](const PanelController& panel) {
        const PanelGeometry g = LayoutPanel(child.Document().m_nModelCode, true, PanelWidget::CanvasWidth,
                                            PanelWidget::CanvasHeight);
        // A default QRect is null and drops out of a union, so the origin is not pulled into the
        // result.
        QRect r;
        for (std::size_t i = 0; i < 48; ++i)
            r |= QRect(g.lcdCells[i].left, g.lcdCells[i].top, g.lcdCells[i].width(), g.lcdCells[i].height());
        // Each corner joins as a 1 by 1 rectangle, because one of zero size would be null and the
        // union would ignore it.
        for (const PanelPolygon& key : g.keys)
            for (const PanelPoint& p : key) r |= QRect(p.x, p.y, 1, 1);
        return QRect(panel.Widget()->mapToGlobal(r.topLeft()), r.size());
    };
    struct Case { const char* how; bool simulateFirst; };
    for (const Case c : {Case{"the simulation starts in the panel view", false},
                         Case{"the panel view opens on a running simulation", true}}) {
        if (c.simulateFirst) {
            frame.action(cmd::Simulation)->trigger();
            frame.action(cmd::SimHsFreqPanel)->trigger();   // opened in the diagram view
            frame.action(cmd::PanelView)->trigger();
        } else {
            // Nothing triggers the frequency command in this order: starting the simulation in the
            // panel view has to bring that panel up by itself.
            frame.action(cmd::PanelView)->trigger();
            frame.action(cmd::Simulation)->trigger();
        }
        SimulationController* sim = SimulationController::Find(child);
        PanelController* panel = PanelController::Find(child);
        ASSERT_TRUE(sim && panel && child.Modes().panelView) << c.how;
        ASSERT_TRUE(sim->FrequencyPanel() && sim->FrequencyPanel()->isVisible()) << c.how;
        const QRect lcd = lcdAndKeys(*panel);
        const QRect freq = sim->FrequencyPanel()->frameGeometry();
        // Where the panel's own place is, it would cover them on this screen.
        const QRect at200(child.screen()->geometry().topLeft() + QPoint(2, 200), freq.size());
        // Confirms that the usual place at (2, 200) would cover the LCD or keys; without that, the
        // next check would prove nothing.
        ASSERT_TRUE(at200.intersects(lcd)) << c.how;
        EXPECT_FALSE(freq.intersects(lcd)) << c.how;
        EXPECT_TRUE(child.screen()->availableGeometry().contains(freq)) << c.how;
        EXPECT_FALSE(sim->IoPanel() && sim->IoPanel()->isVisible()) << c.how;

        // Puts the window back to the diagram view with no simulation running, the state from
        // which the second case has to start.
        frame.action(cmd::Simulation)->trigger();
        messages.answers = {platform::MessageAnswer::Cancel};
        frame.action(cmd::DiagramView)->trigger();
        ASSERT_FALSE(child.Modes().panelView);
    }
}

namespace {

// Where a label's text is drawn, in the coordinates of `top`.
QRect TextRect(const QLabel* label, const QWidget* top)
{
    // A label's widget is often wider than its words, so the box of the text is worked out from
    // the font and aligned inside the label as Qt aligns it. Measuring from the widget's edge
    // would make a caption seem nearer than it reads.
    const QFontMetrics fm(label->font());
    const QRect r = QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                        QSize(fm.horizontalAdvance(label->text()), fm.height()), label->contentsRect());
    return QRect(label->mapTo(top, r.topLeft()), r.size());
}

QRect RectIn(const QWidget* w, const QWidget* top) { return QRect(w->mapTo(top, QPoint(0, 0)), w->size()); }

// The squared distance between two rectangles (0 when they touch or overlap).
int Distance(const QRect& a, const QRect& b)
{
    // At most one of the two differences is positive, and 0 stands for overlap on that axis. With
    // a gap of 4 across and 3 down the result is 16 + 9 = 25; leaving it squared keeps whole
    // numbers and the same order.
    const int dx = std::max({0, a.left() - b.right(), b.left() - a.right()});
    const int dy = std::max({0, a.top() - b.bottom(), b.top() - a.bottom()});
    return dx * dx + dy * dy;
}

// Climbs the parents to the nearest group box. Without one the title is empty, which the caption
// test reports as a failure.
QString GroupTitle(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (const auto* box = qobject_cast<const QGroupBox*>(p)) return box->title();
    return {};
}

} // namespace

// The I/O panel follows the simulated states at every tick of a simulation and of
// monitoring: a refresh that finds them as they were restyles no button or lamp (a style
// sheet set again restyles and repaints its widget though it shows the same); a changed
// input restyles its own button alone.
TEST_F(ShellFixture, TheIoPanelRestylesOnlyTheButtonsAndLampsWhoseStateChanged)
{
    answer = 4;
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    DiagramWindow& child = *frame.Children().front();
    frame.action(cmd::Simulation)->trigger();
    SimulationController* sim = SimulationController::Find(child);
    ASSERT_NE(sim, nullptr);
    // A panel of the test's own on the same simulation. It is shown before the filter is
    // installed, so the styling done while it is built and first shown is not counted.
    SimIoPanel panel(sim->Simulation(), 16, app->strings(), nullptr);
    panel.show();
    // Counts style changes for each widget and returns false, so that every event still reaches
    // its widget.
    struct Restyles final : QObject {
        std::map<QObject*, int> of;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::StyleChange) ++of[o];
            return false;
        }
    } restyles;
    for (QWidget* w : panel.findChildren<QWidget*>()) w->installEventFilter(&restyles);
    panel.Refresh();
    panel.Refresh();
    EXPECT_TRUE(restyles.of.empty()) << restyles.of.size() << " widgets restyled by refreshes that changed nothing";
    // An EXPECT that fails lets the test go on, so leftovers are cleared to keep them out of the
    // second count.
    restyles.of.clear();
    // The state is flipped in the simulation itself and not by a click, so only Refresh can carry
    // it to the button.
    sim->Simulation().m_io.I[1] = sim->Simulation().m_io.I[1] ? 0 : 1;
    panel.Refresh();
    // Comparing the whole map asks for two things at once: button 1 restyled exactly once, and no
    // other widget at all.
    EXPECT_EQ(restyles.of, (std::map<QObject*, int>{{panel.InputButton(1), 1}}));
}

TEST_F(ShellFixture, TheIoPanelCaptionsEachGroupAndEachLampWithItsOwnName)
{
    answer = 4;
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    DiagramWindow& child = *frame.Children().front();
    frame.action(cmd::Simulation)->trigger();
    SimulationController* sim = SimulationController::Find(child);
    ASSERT_NE(sim, nullptr);
    const std::filesystem::path dir = std::filesystem::path(LRT_SOURCE_DIR_DEFAULT) / "resources" / "dorvik";
    for (const char* language : {"en", "zh-CN", "zh-TW"}) {
        platform::StringTable strings;
        ASSERT_TRUE(strings.loadFile(dir / (std::string("strings-") + language + ".txt"))) << language;
        SimIoPanel panel(sim->Simulation(), 16, strings, nullptr);
        // Shown so that the layout gives the widgets their final places, which are measured below.
        panel.show();

        // Six groups, six captions: inputs, expansion inputs, outputs, expansion outputs,
        // markers, N markers.
        const QString titles[] = {GroupTitle(panel.InputButton(1)), GroupTitle(panel.XButton(1)),
                                  GroupTitle(panel.OutputLamp(1)),  GroupTitle(panel.YLamp(1)),
                                  GroupTitle(panel.MarkerButton(1)), GroupTitle(panel.NMarkerButton(1))};
        // A set drops duplicates, so fewer than six entries means two groups share a caption.
        EXPECT_EQ(std::set<QString>(std::begin(titles), std::end(titles)).size(), 6u) << language;
        for (const QString& t : titles) EXPECT_FALSE(t.trimmed().isEmpty()) << language;
        if (std::string_view(language) == "en") {
            const QStringList english{QStringLiteral("Inputs (I)"), QStringLiteral("Expansion inputs (X)"),
                                      QStringLiteral("Outputs (Q)"), QStringLiteral("Expansion outputs (Y)"),
                                      QStringLiteral("Markers (M)"), QStringLiteral("N markers (N)")};
            EXPECT_EQ(QStringList(std::begin(titles), std::end(titles)), english);
        }

        // Every lamp has its own output's caption nearer than any other caption.
        std::map<QString, QRect> captions;
        for (const QLabel* label : panel.findChildren<QLabel*>())
            if (!label->text().isEmpty()) captions[label->text()] = TextRect(label, &panel);
        for (const auto& [prefix, count] : {std::pair{QStringLiteral("Q"), 8}, std::pair{QStringLiteral("Y"), 12}}) {
            for (int n = 1; n <= count; ++n) {
                // Terminals are numbered in hexadecimal: output 10 of Y is captioned YA and output
                // 12 YC.
                const QString own = prefix + QString::number(n, 16).toUpper();
                const QLabel* lamp = prefix == QStringLiteral("Q") ? panel.OutputLamp(n) : panel.YLamp(n);
                const QRect at = RectIn(lamp, &panel);
                // Asked before the caption is used, because operator[] would add an empty
                // rectangle for a missing one and measure against that.
                ASSERT_EQ(captions.count(own), 1u) << language << " " << own.toStdString();
                const int ownDistance = Distance(at, captions[own]);
                for (const auto& [text, rect] : captions) {
                    if (text == own) continue;
                    // Strictly nearer: a lamp halfway between two captions fails too, since
                    // nothing would tell the reader which one is meant.
                    EXPECT_LT(ownDistance, Distance(at, rect))
                        << language << ": lamp " << own.toStdString() << " reads as " << text.toStdString();
                }
            }
        }
    }
}

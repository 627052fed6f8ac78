// The emulated front panel in the diagram window, through the real main window.
#include "ShellFixture.h"

#include "diagram/app/MainWindow.h"
#include "diagram/app/MonitorCommands.h"
#include "diagram/app/PanelController.h"
#include "diagram/link/Monitoring.h"
#include "diagram/app/RelayCommands.h"
#include "diagram/app/SimulationController.h"
#include "diagram/dialogs/screens/ScreenCanvas.h"
#include "diagram/dialogs/screens/ScreenEditorDialog.h"
#include "diagram/editor/EditorSupport.h"
#include "diagram/editor/LinkChecks.h"
#include "diagram/editor/SplitBlocks.h"
#include "diagram/link/DeviceDialogs.h"
#include "diagram/link/LinkFrames.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/model/Commands.h"
#include "diagram/model/PinLayout.h"
#include "diagram/model/VfxFile.h"
#include "diagram/panel/PanelGeometry.h"
#include "diagram/link/CComPortDlg.h"
#include "diagram/view/DiagramWindow.h"
#include "relaylink/SerialPortPaths.h"
#include "tests/support/DorvikRelay.h"
#include "tests/support/RunQueueWait.h"
#include "tests/support/VirtualRelay.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <QElapsedTimer>
#include <QToolBar>

#include <algorithm>

using namespace dorvik;

namespace {

CItemBase& AddBlock(Diagram& d, int type, const std::string& label, int x = 0, int y = 0)
{
    auto block = MakeBlock(type);
    block->SetLabel(label);
    block->m_x = x;
    block->m_y = y;
    MakeBlockPins(*block, 0, d.m_linkList);
    CItemBase& ref = *block;
    d.m_blockList.Append(std::move(block));
    return ref;
}

void Connect(Diagram& d, const std::string& from, const std::string& to)
{
    CPin* out = nullptr;
    CPin* in = nullptr;
    for (CPin& p : d.m_linkList) {
        if (p.m_strLabel == from && p.PinDirection == PinOutput && !out) out = &p;
        if (p.m_strLabel == to && p.PinDirection == PinInput && !in) in = &p;
    }
    ASSERT_TRUE(out && in);
    in->m_bConnected = 1;
    in->DriverLabel = from;
    in->m_nDriverPin = out->m_nId;
    ++out->FanOut;
}

std::vector<int> Shown(const PanelState& s, int first, int count)
{
    return {s.m_lcd.begin() + first, s.m_lcd.begin() + first + count};
}

std::vector<int> Glyphs(const std::string& text)
{
    std::vector<int> g;
    for (char c : text) g.push_back(c == ' ' ? Glyph::Blank : LcdGlyphFromChar(c));
    return g;
}

QPoint Centre(const PanelRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

class PanelViewWindow : public ShellFixture {
protected:
    MainWindow* frame = nullptr;
    DiagramWindow* child = nullptr;

    void Start()
    {
        answer = 4; // model code 16: the wide panel with four analog channels
        ASSERT_TRUE(app->InitInstance({}));
        frame = app->frame();
        frame->show();
        child = frame->Children().front();
    }
    // I01 drives the text display H01, whose first line reads HELLO.
    void BuildDisplayDiagram()
    {
        Diagram& d = child->Document().m_diagram;
        AddBlock(d, 2, "I01");
        auto& display = dynamic_cast<CHMI&>(AddBlock(d, 10, "H01"));
        const std::string text = "HELLO";
        for (std::size_t i = 0; i < text.size(); ++i) display.m_chCells[i] = static_cast<std::uint8_t>(text[i]);
        Connect(d, "I01", "H01");
    }
    bool shown(int command) { return frame->action(command)->isChecked(); }
    // Dorvik started and connected to `relay`, a relay of model code 0x10 on COM1; the
    // panel of its diagram window.
    PanelController& StartConnectedTo(relaytest::VirtualRelay& relay)
    {
        relay.with([](relaytest::RelayDevice& dev) { relaytest::makeDiagramRelay(dev.state, 0, 0x10); });
        settings.setValue(relaylink::portSettingKey(1), relay.devicePath());
        Start();
        ConnectThroughPortDialog();
        return PanelController::Of(*child, *frame, *app);
    }
};

// The panel of a diagram window connected to the virtual relay.
class PanelMonitorWindow : public PanelViewWindow {
protected:
    relaytest::VirtualRelay relay;
    PanelController* panel = nullptr;

    void Connect()
    {
        relay.with([](relaytest::RelayDevice& dev) { relaytest::makeDiagramRelay(dev.state, 0, 0x10); });
        settings.setValue(relaylink::portSettingKey(1), relay.devicePath());
        Start();
        BuildDisplayDiagram();
        ConnectThroughPortDialog();
        ASSERT_TRUE(child->Modes().connected);
        // Monitoring watches the diagram as it is, without reading the relay's program first.
        frame->relay().monitorOf(*child).Monitor().uploadAvailable = false;
        panel = &PanelController::Of(*child, *frame, *app);
    }
    bool running(int timer)
    {
        const QTimer* t = frame->relay().monitorOf(*child).Timer(timer);
        return t != nullptr && t->isActive();
    }
    bool received(const std::string& command)
    {
        const std::vector<std::string> c = relay.receivedCommands();
        return std::find(c.begin(), c.end(), command) != c.end();
    }
};

} // namespace

TEST_F(PanelViewWindow, EntersRunsItsKeysAndScanAndLeavesWithTheDiagramRestored)
{
    Start();
    BuildDisplayDiagram();
    DiagramView& view = child->View();
    ASSERT_TRUE(frame->editBar()->isVisible());
    EXPECT_TRUE(shown(cmd::DiagramView));

    frame->action(cmd::PanelView)->trigger();
    ASSERT_TRUE(view.Modes().panelView);
    PanelController* panel = PanelController::Find(*child);
    ASSERT_NE(panel, nullptr);
    PanelWidget* widget = panel->Widget();
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(child->ShownFace()->isAncestorOf(widget));
    EXPECT_TRUE(shown(cmd::PanelView));
    EXPECT_FALSE(shown(cmd::DiagramView));
    EXPECT_FALSE(frame->editBar()->isVisible()) << "the edit bar goes in the panel view";
    EXPECT_FALSE(frame->action(cmd::ZoomIn)->isEnabled());
    ASSERT_NE(panel->Timer(PanelTimer::Blink), nullptr);
    EXPECT_TRUE(panel->Timer(PanelTimer::Blink)->isActive());
    EXPECT_EQ(panel->Timer(PanelTimer::Blink)->interval(), 400);

    // Keys reach the state machine and change what the LCD shows.
    const PanelState& s = panel->Machine().state();
    ASSERT_EQ(s.Level(), LevelHome);
    EXPECT_TRUE(frame->action(cmd::ChangeModel)->isEnabled());
    const QImage home = widget->render();
    QTest::keyClick(widget, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(s.Level(), LevelMenu);
    EXPECT_EQ(s.Screen(), 0);
    EXPECT_FALSE(frame->action(cmd::ChangeModel)->isEnabled()) << "the model changes only at the home level";
    QTest::keyClick(widget, Qt::Key_Down);
    EXPECT_EQ(s.m_nLcdCursor, 12);
    EXPECT_NE(widget->render(), home);
    // A click on the panel's ESC key goes home again.
    const PanelGeometry plain = LayoutPanel(child->Document().m_nModelCode, false, PanelWidget::CanvasWidth, PanelWidget::CanvasHeight);
    const PanelPolygon& esc = plain.keys[static_cast<std::size_t>(PanelKey::Esc)];
    QPoint escPoint;
    for (const PanelPoint& p : esc) escPoint += QPoint(p.x, p.y);
    escPoint /= static_cast<int>(esc.size());
    ASSERT_EQ(HitTestPanelKey(plain, escPoint.x(), escPoint.y()), static_cast<int>(PanelKey::Esc));
    QTest::mouseClick(widget, Qt::LeftButton, {}, escPoint);
    EXPECT_EQ(s.Level(), LevelHome);

    // While simulating, a click on input 1 switches I01, and each scan lets the panel
    // pick the text display that I01 turns on.
    frame->action(cmd::Simulation)->trigger();
    SimulationController* sim = SimulationController::Find(*child);
    ASSERT_TRUE(sim && sim->IsSimulating());
    EXPECT_TRUE(!sim->IoPanel() || !sim->IoPanel()->isVisible()) << "the I/O panel stays hidden in the panel view";
    ASSERT_NE(sim->FrequencyPanel(), nullptr);
    EXPECT_TRUE(sim->FrequencyPanel()->isVisible());
    const PanelGeometry live = LayoutPanel(child->Document().m_nModelCode, true, PanelWidget::CanvasWidth, PanelWidget::CanvasHeight);
    QTest::mouseClick(widget, Qt::LeftButton, {}, Centre(live.inputs[0]));
    EXPECT_EQ(sim->Simulation().m_io.I[1], 1);
    sim->OnTimer(TimerScan);
    sim->OnTimer(TimerScan);
    EXPECT_EQ(s.m_nActiveDisplays, 1);
    EXPECT_EQ(Shown(s, 0, 5), Glyphs("HELLO"));

    // Back to the diagram: the view, its bars and the panels; no link was made on the
    // panel, so nothing asks to arrange the diagram.
    frame->action(cmd::DiagramView)->trigger();
    EXPECT_FALSE(view.Modes().panelView);
    EXPECT_EQ(child->ShownFace(), &view);
    EXPECT_TRUE(shown(cmd::DiagramView));
    EXPECT_TRUE(frame->editBar()->isVisible());
    EXPECT_TRUE(frame->action(cmd::ZoomIn)->isEnabled());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(panel->Timer(PanelTimer::Blink)->isActive());
    EXPECT_EQ(s.Level(), LevelHome);
    EXPECT_EQ(s.m_nActiveDisplays, 0);
    ASSERT_NE(sim->IoPanel(), nullptr);
    EXPECT_TRUE(sim->IoPanel()->isVisible());
    EXPECT_FALSE(sim->FrequencyPanel()->isVisible());
    EXPECT_EQ(child->View().RunState().m_bSimulating, 1);

    // Stopping from the diagram clears the panel's text-display words too.
    frame->action(cmd::Simulation)->trigger();
    EXPECT_EQ(s.m_bTextDisplayMode, 0);
}

// Leaving the panel view changes the diagram only where the panel left something to
// tidy: a look at the panel and its menus keeps the hand layout, asks nothing and leaves
// the diagram unmodified; a split pair that no longer feeds anything goes, and that
// marks the diagram modified, without the question to arrange it.
TEST_F(PanelViewWindow, LeavingThePanelViewChangesAndAsksOnlyForWhatThePanelChanged)
{
    Start();
    CMirelPCDoc& doc = child->Document();
    Diagram& d = doc.m_diagram;
    AddBlock(d, 2, "I01", 120, 200);
    AddBlock(d, 2, "I02", 120, 300);
    AddBlock(d, 24, "B01", 400, 240);
    AddBlock(d, 5, "Q01", 700, 240);
    Connect(d, "I01", "B01");
    Connect(d, "B01", "Q01");
    // I02 feeds the gate's second input.
    CPin* second = d.m_linkList.At(editor::FindBlockPin(d.m_linkList, "B01", "2", PinInput));
    ASSERT_NE(second, nullptr);
    second->m_bConnected = 1;
    second->DriverLabel = "I02";
    second->m_nDriverPin = d.m_linkList.At(editor::FindBlockPin(d.m_linkList, "I02", "0", PinOutput))->m_nId;
    editor::SyncWiresWithLinks(d);
    ASSERT_EQ(d.m_wireList.Count(), 3u);
    doc.m_bModified = false;
    const std::vector<std::uint8_t> byHand = WriteVfx(d, doc.m_nModelIndex);

    const auto lookAtThePanel = [&] {
        frame->action(cmd::PanelView)->trigger();
        ASSERT_TRUE(child->Modes().panelView);
        PanelWidget* widget = PanelController::Find(*child)->Widget();
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Down, Qt::Key_Down, Qt::Key_Escape})
            QTest::keyClick(widget, key);
        frame->action(cmd::DiagramView)->trigger();
        ASSERT_FALSE(child->Modes().panelView);
    };
    lookAtThePanel();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(doc.m_bModified);
    EXPECT_EQ(WriteVfx(d, doc.m_nModelIndex), byHand);

    // I02 reaches the gate through a split pair; the gate's input then loses its link
    // (as a preset set to a constant on the panel does), and the pair feeds nothing.
    const int wire = [&] {
        for (std::size_t i = 0; i < d.m_wireList.Count(); ++i)
            if (d.m_wireList.At(static_cast<std::ptrdiff_t>(i))->m_strFrom == "I02") return static_cast<int>(i);
        return -1;
    }();
    ASSERT_TRUE(editor::SplitWire(d, wire));
    ASSERT_EQ(d.m_blockList.Count(), 6u);
    second = d.m_linkList.At(editor::FindBlockPin(d.m_linkList, "B01", "2", PinInput));
    second->m_bConnected = 0;
    second->DriverLabel.clear();
    doc.m_bModified = false;
    lookAtThePanel();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(doc.m_bModified);
    EXPECT_EQ(d.m_blockList.Count(), 4u) << "the unused split pair goes";
    EXPECT_EQ(d.m_blockList.At(d.m_blockList.FindLabel("B01"))->m_x, 400);
}

// A link made on the panel (a timer's preset taken from another timer) is drawn when
// the panel view is left, and only then the question comes whether to arrange the
// diagram; OK arranges it.
TEST_F(PanelViewWindow, ALinkMadeOnThePanelAsksToArrangeTheDiagram)
{
    Start();
    CMirelPCDoc& doc = child->Document();
    Diagram& d = doc.m_diagram;
    auto& first = dynamic_cast<CTimer&>(AddBlock(d, 20, "B01", 400, 200));
    first.m_nTimerNo1 = 1;
    dynamic_cast<CTimer&>(AddBlock(d, 20, "B02", 400, 400)).m_nTimerNo1 = 2;
    AddBlock(d, 5, "Q01", 700, 200);
    AddBlock(d, 5, "Q02", 700, 400);
    Connect(d, "B01", "Q01");
    Connect(d, "B02", "Q02");
    editor::SyncWiresWithLinks(d);
    doc.m_bModified = false;

    frame->action(cmd::PanelView)->trigger();
    ASSERT_TRUE(child->Modes().panelView);
    PanelController* panel = PanelController::Find(*child);
    PanelWidget* widget = panel->Widget();
    const PanelState& s = panel->Machine().state();
    // The parameter pages, B01's preset, the reference letters to T1, up to T2, OK.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Down, Qt::Key_Return}) QTest::keyClick(widget, key);
    ASSERT_EQ(s.Screen(), 2);
    ASSERT_EQ(Shown(s, 0, 3), Glyphs("B01"));
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Space, Qt::Key_Space, Qt::Key_Space, Qt::Key_Up, Qt::Key_Return})
        QTest::keyClick(widget, key);
    const CPin* preset = d.m_linkList.At(editor::FindBlockPin(d.m_linkList, "B01", "2", PinInput));
    ASSERT_EQ(preset->DriverLabel, "B02");
    EXPECT_TRUE(doc.m_bModified);

    messages.answers = {platform::MessageAnswer::Ok};
    frame->action(cmd::DiagramView)->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, 62116);
    EXPECT_EQ(messages.shown[0].buttons, platform::MessageButtons::OkCancel);
    EXPECT_EQ(d.m_wireList.Count(), 3u) << "the link made on the panel is drawn";
    EXPECT_NE(d.m_blockList.At(d.m_blockList.FindLabel("B01"))->m_x, 400) << "arranged";
}

TEST_F(PanelViewWindow, SavingInThePanelViewDrawsTheLinksMadeThere)
{
    Start();
    BuildDisplayDiagram(); // linked, without a wire yet
    Diagram& d = child->Document().m_diagram;
    ASSERT_EQ(d.m_wireList.Count(), 0u);
    frame->action(cmd::PanelView)->trigger();
    ASSERT_TRUE(child->Modes().panelView);
    saveAnswer = userDir.filePath(QStringLiteral("panel.vfx"));
    ASSERT_TRUE(app->OnFileSaveAs(*child));
    EXPECT_EQ(d.m_wireList.Count(), 1u);
}

TEST_F(PanelViewWindow, TheShownDisplayTakesTheScreenEditorsChangesAtOnce)
{
    Start();
    BuildDisplayDiagram();
    frame->action(cmd::PanelView)->trigger();
    PanelController* panel = PanelController::Find(*child);
    ASSERT_TRUE(panel && child->Modes().panelView);
    PanelState& s = panel->Machine().state();
    s.m_bTextDisplayMode = 1;
    s.m_nTextDisplay = 1;
    panel->Machine().textDisplays().BuildTextDisplayScreen(1);
    ASSERT_EQ(Shown(s, 0, 5), Glyphs("HELLO"));
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<ScreenEditorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        QTest::mouseClick(dlg->canvas(), Qt::LeftButton, {}, dlg->canvas()->layout().charCells[17].center()); // '1'
        dlg->accept();
    });
    frame->action(cmd::ScreenEditor)->trigger();
    EXPECT_EQ(Shown(s, 0, 5), Glyphs("1ELLO"));
}

TEST_F(PanelViewWindow, AHeldSelOpensTheTextDisplaysThroughTheWindowsTimer)
{
    Start();
    BuildDisplayDiagram();
    frame->action(cmd::PanelView)->trigger();
    PanelController* panel = PanelController::Find(*child);
    ASSERT_TRUE(panel && child->Modes().panelView);
    const PanelGeometry g = LayoutPanel(child->Document().m_nModelCode, false, PanelWidget::CanvasWidth, PanelWidget::CanvasHeight);
    QPoint sel;
    for (const PanelPoint& p : g.keys[static_cast<std::size_t>(PanelKey::Sel)]) sel += QPoint(p.x, p.y);
    sel /= static_cast<int>(g.keys[static_cast<std::size_t>(PanelKey::Sel)].size());
    QTest::mousePress(panel->Widget(), Qt::LeftButton, {}, sel);
    QTimer* longPress = panel->Timer(PanelTimer::LongPress);
    ASSERT_NE(longPress, nullptr);
    EXPECT_TRUE(longPress->isActive());
    EXPECT_TRUE(longPress->isSingleShot());
    EXPECT_EQ(longPress->interval(), 2500);
    panel->OnTimer(PanelTimer::LongPress); // as the timer fires
    const PanelState& s = panel->Machine().state();
    EXPECT_EQ(s.m_bTextDisplayMode, 1);
    EXPECT_EQ(Shown(s, 0, 5), Glyphs("HELLO"));
    EXPECT_TRUE(panel->Timer(PanelTimer::OnlinePoll)->isActive());
    // A short press is no long press: the release stops the timer.
    QTest::mouseRelease(panel->Widget(), Qt::LeftButton, {}, sel);
    QTest::keyClick(panel->Widget(), Qt::Key_Escape);
    ASSERT_EQ(s.m_bTextDisplayMode, 0);
    QTest::mousePress(panel->Widget(), Qt::LeftButton, {}, sel);
    QTest::mouseRelease(panel->Widget(), Qt::LeftButton, {}, sel);
    EXPECT_FALSE(longPress->isActive());
}

TEST_F(PanelViewWindow, KnobsTurnedOnThePanelReachTheSlidersOnTheWayBack)
{
    Start();
    frame->action(cmd::Simulation)->trigger();
    SimulationController* sim = SimulationController::Find(*child);
    ASSERT_TRUE(sim && sim->SliderPanel());
    frame->action(cmd::PanelView)->trigger();
    PanelController* panel = PanelController::Find(*child);
    ASSERT_TRUE(panel && child->Modes().panelView);
    EXPECT_FALSE(sim->SliderPanel()->isVisible());
    const PanelGeometry live = LayoutPanel(child->Document().m_nModelCode, true, PanelWidget::CanvasWidth, PanelWidget::CanvasHeight);
    for (int i = 0; i < 3; ++i) QTest::mouseClick(panel->Widget(), Qt::LeftButton, {}, Centre(live.anaButtons[2]));
    EXPECT_FLOAT_EQ(child->Document().m_diagram.m_fAnalog[0], 3.0f);
    messages.answers = {platform::MessageAnswer::Cancel};
    frame->action(cmd::DiagramView)->trigger();
    EXPECT_TRUE(sim->SliderPanel()->isVisible());
    EXPECT_FLOAT_EQ(sim->SliderPanel()->Model().Value(0), 3.0f);
}

TEST_F(PanelViewWindow, AChangeOfTheWindowsStatePutsTheIoPanelAwayInThePanelView)
{
    Start();
    frame->action(cmd::PanelView)->trigger();
    frame->action(cmd::Simulation)->trigger();
    SimulationController* sim = SimulationController::Find(*child);
    ASSERT_TRUE(sim && sim->IoPanel());
    sim->IoPanel()->show();
    ASSERT_TRUE(sim->IoPanel()->isVisible());
    child->showNormal();
    EXPECT_FALSE(sim->IoPanel()->isVisible());
}

TEST_F(PanelViewWindow, ADiagramNotFullyLinkedStaysInTheDiagramView)
{
    Start();
    AddBlock(child->Document().m_diagram, 5, "Q01"); // its input drives nothing
    frame->action(cmd::PanelView)->trigger();
    EXPECT_FALSE(child->Modes().panelView);
    EXPECT_EQ(child->ShownFace(), &child->View());
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back().textId, 62133);
    EXPECT_TRUE(shown(cmd::DiagramView));
}

TEST_F(PanelViewWindow, HostAnswersFromTheDiagramWindow)
{
    Start();
    Diagram& d = child->Document().m_diagram;
    AddBlock(d, 2, "I01");
    auto& timer = dynamic_cast<CTimer&>(AddBlock(d, 20, "T01"));
    child->Document().PushUndo();
    PanelController& host = PanelController::Of(*child, *frame, *app);

    struct FixedClock : PcClock {
        ClockReading Now() const override { return {26, 12, 14, 1, 21, 5}; }
    } clock;
    host.SetPcClock(&clock);
    EXPECT_EQ(host.LocalTime(), (PanelClock{26, 12, 14, 1, 21, 5}));
    EXPECT_EQ(host.ModelCode(), 16);
    const CModelInfo& model = *child->Document().Model();
    for (auto [kind, count] : {std::pair{'X', model.m_nXInputs}, std::pair{'A', model.m_nAnalogInputs},
                               std::pair{'Q', model.m_nOutputs}, std::pair{'H', model.m_nTextDisplays}}) {
        EXPECT_EQ(host.ModelItemCount(kind), count) << kind;
    }
    EXPECT_EQ(host.ModelItemCount('A'), 4) << "the wide analog panel shows four channels";
    EXPECT_EQ(host.ModelItemCount('?'), 0);
    // Offline: no relay, no text, no exchange.
    EXPECT_FALSE(host.IsConnected());
    EXPECT_EQ(host.DeviceText(), "");
    EXPECT_FALSE(host.Exchange("SR", "").has_value());
    host.ShowMessage(62117);
    EXPECT_EQ(messages.shown.back().textId, 62117);
    child->Document().m_bModified = false;
    host.MarkModified();
    EXPECT_TRUE(child->Document().m_bModified);

    // The panel's timers: the long press fires once, the others repeat.
    host.SetTimer(PanelTimer::LongPress, 2500);
    host.SetTimer(PanelTimer::PasswordNotice, 1000);
    EXPECT_TRUE(host.Timer(PanelTimer::LongPress)->isSingleShot());
    EXPECT_FALSE(host.Timer(PanelTimer::PasswordNotice)->isSingleShot());
    EXPECT_EQ(host.Timer(PanelTimer::LongPress)->interval(), 2500);
    host.KillTimer(PanelTimer::LongPress);
    host.KillTimer(PanelTimer::PasswordNotice);
    EXPECT_FALSE(host.Timer(PanelTimer::LongPress)->isActive());

    // While simulating: the input terminals switch the input block for one scan, the
    // working presets follow an edit at once, and run/stop stops through the Relay menu.
    EXPECT_EQ(host.IoState('I', 1), 0);
    frame->action(cmd::Simulation)->trigger();
    ASSERT_TRUE(host.IsSimulating());
    EXPECT_TRUE(host.IsDeviceRun());
    host.ToggleInput('I', 1);
    EXPECT_EQ(host.IoState('I', 1), 1);
    const auto& input = dynamic_cast<const CInput&>(*d.m_blockList.At(0));
    EXPECT_EQ(child->View().RunState().Of(input).m_nValue, 1);
    EXPECT_EQ(child->View().RunState().Of(input).m_bUserSet, 1);
    host.ToggleInput('I', 13); // no such input: nothing
    timer.m_fPreset1 = 7.5f;
    host.RefreshWorkingParameters();
    EXPECT_FLOAT_EQ(child->View().RunState().Of(timer).m_fRunPreset1, 7.5f);
    host.RunOrStop();
    EXPECT_FALSE(host.IsSimulating());
    EXPECT_FALSE(child->Modes().simulating);

    // Clear program: every block goes in one step, and one undo brings them all back.
    host.ClearProgram();
    EXPECT_EQ(d.m_blockList.Count(), 0u);
    frame->action(cmd::Undo)->trigger();
    EXPECT_EQ(child->Document().m_diagram.m_blockList.Count(), 2u);
}

// While simulating, an input terminal switched on the panel sets its input or X block for
// the scan and marks it as set by hand.
TEST_F(PanelViewWindow, InputTerminalsMarkTheirInputAndXBlocksAsSetByHand)
{
    Start();
    Diagram& d = child->Document().m_diagram;
    AddBlock(d, 2, "I01");
    AddBlock(d, 6, "X01");
    child->Document().PushUndo();
    PanelController& host = PanelController::Of(*child, *frame, *app);
    frame->action(cmd::Simulation)->trigger();
    ASSERT_TRUE(host.IsSimulating());
    for (const char kind : {'I', 'X'}) {
        host.ToggleInput(kind, 1);
        const CItemBase* block = d.m_blockList.At(d.m_blockList.FindLabel(std::string(1, kind) + "01"));
        ASSERT_NE(block, nullptr) << kind;
        EXPECT_EQ(child->View().RunState().Of(*block).m_nValue, 1) << kind;
        EXPECT_EQ(child->View().RunState().Of(*block).m_bUserSet, 1) << kind;
    }
}

TEST_F(PanelViewWindow, ExchangesGoThroughTheConnectedLink)
{
    relaytest::VirtualRelay relay;
    PanelController& host = StartConnectedTo(relay);
    ASSERT_TRUE(host.IsConnected());
    EXPECT_EQ(host.DeviceText(), "2.1");
    const std::optional<std::string> reply = host.Exchange("SR", "");
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->substr(5, 2), "SR");
    EXPECT_EQ(relay.receivedCommands().back(), "SR");
    // Data the command has no form for never reach the relay.
    const std::size_t sent = relay.receivedCommands().size();
    EXPECT_FALSE(host.Exchange("SR", "12").has_value());
    EXPECT_EQ(relay.receivedCommands().size(), sent);

    // The panel's settings screen reads the relay's settings through the link.
    frame->action(cmd::PanelView)->trigger();
    ASSERT_TRUE(child->Modes().panelView);
    PanelWidget* widget = host.Widget();
    QTest::keyClick(widget, Qt::Key_Escape);
    for (int i = 0; i < 6; ++i) QTest::keyClick(widget, Qt::Key_Down);
    QTest::keyClick(widget, Qt::Key_Return);
    EXPECT_EQ(host.Machine().state().Screen(), 7);
    const std::vector<std::string> all = relay.receivedCommands();
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(all.end() - 3, all.end()), (std::vector<std::string>{"IR", "SR", "XR"}));
}

// The panel's settings screen (SET) with the relay's "SR" answers late, after every try
// has given up (the relay sends them as it hears the next frame: it answers in order, so
// a reply late by a fixed time would hold up the answers behind it as long): its tries go
// at the rule's pace (a late reply of one would answer them all), so the window is held
// for the three reads of 600 ms and the other reads, not for the late replies of each.
TEST_F(PanelViewWindow, SetWithTheSettingsReadLateHoldsTheWindowOnlyForItsTries)
{
    relaytest::VirtualRelay relay;
    PanelController& host = StartConnectedTo(relay);
    ASSERT_TRUE(host.IsConnected());
    frame->action(cmd::PanelView)->trigger();
    ASSERT_TRUE(child->Modes().panelView);
    PanelWidget* widget = host.Widget();
    QTest::keyClick(widget, Qt::Key_Escape);
    for (int i = 0; i < 6; ++i) QTest::keyClick(widget, Qt::Key_Down);
    relay.injectFault("SR", relaytest::RelayFault::givenUp(-1));
    // The window's own time: what its thread waited for a processor on a busy machine is
    // left out.
    const relaytest::OwnTime clock;
    QTest::keyClick(widget, Qt::Key_Return);
    const qint64 held = clock.elapsed();
    std::printf("[ figure ] SET with \"SR\" late held the window %lld ms (the round before's 6.6 s)\n",
                static_cast<long long>(held));
    EXPECT_LE(held, 2500);   // three reads of 600 ms, and the window's own work
}

TEST(PanelFrames, TheDataTakeTheFormOfTheirLength)
{
    struct Case {
        const char* command;
        std::string data;
        std::optional<int> op;
    };
    const std::vector<Case> cases = {
        {"IR", "", 0},          {"SR", "", 59},        {"XR", "", 68},
        {"AR", "1", 61},        {"CW", "M011", 50},    {"PW", std::string(8, '0'), 51},
        {"PW", std::string(9, '0'), 53}, {"PW", std::string(20, '0'), 55}, {"PW", std::string(15, '0'), 57},
        {"PW", std::string(10, '0'), std::nullopt}, // no form of that length
        {"SR", "1", std::nullopt},
        {"MR", "", std::nullopt},  // not a command the panel sends
        {"ZZ", "", std::nullopt},
        {"S", "", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<LinkFrame> f = BuildPanelFrame(11, c.command, c.data);
        ASSERT_EQ(f.has_value(), c.op.has_value()) << c.command << " " << c.data.size();
        if (!f) continue;
        EXPECT_EQ(f->op, *c.op) << c.command;
        EXPECT_EQ(f->frame.parameters(), c.data);
        EXPECT_EQ(f->frame.station().value(), 11);
    }
    EXPECT_FALSE(BuildPanelFrame(100, "SR", "").has_value()) << "no station above 99";
}

TEST_F(PanelViewWindow, Command32804TogglesItsFlag)
{
    Start();
    QAction* toggle = frame->action(cmd::ToggleFlag32804);
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isEnabled());
    EXPECT_TRUE(toggle->isChecked());
    toggle->trigger();
    EXPECT_EQ(child->View().m_bFlag32804, 0);
    EXPECT_FALSE(toggle->isChecked());
    toggle->trigger();
    EXPECT_EQ(child->View().m_bFlag32804, 1);
    EXPECT_TRUE(toggle->isChecked());
}

TEST_F(PanelMonitorWindow, MonitoringStartedOnTheShownPanelLiveAndEndedPlain)
{
    Connect();
    frame->action(cmd::PanelView)->trigger();
    ASSERT_TRUE(child->Modes().panelView);
    PanelState& s = panel->Machine().state();
    PanelWidget* widget = panel->Widget();
    SimulationController* sim = SimulationController::Find(*child);
    ASSERT_NE(sim, nullptr);
    // The clock screen of the main menu, with a text-display field chosen before.
    QTest::keyClick(widget, Qt::Key_Escape);
    for (int i = 0; i < 7; ++i) QTest::keyClick(widget, Qt::Key_Down);
    QTest::keyClick(widget, Qt::Key_Return);
    ASSERT_EQ(s.Screen(), 8);
    s.m_bTextDisplayMode = 1;
    s.m_bFieldSelect = 1;
    EXPECT_FALSE(widget->paintModel().geometry.live);

    frame->action(cmd::DeviceMonitor)->trigger();
    ASSERT_TRUE(child->Modes().monitoring);
    // The main menu of a running relay from its first line, the blink slower, the
    // live panel in place of the I/O panel.
    EXPECT_EQ(s.Level(), LevelMenu);
    EXPECT_EQ(s.Screen(), 0);
    EXPECT_EQ(s.m_nLcdCursor, 0);
    EXPECT_EQ(s.m_nMenuTopLine, 0);
    EXPECT_EQ(s.m_nGlyphUnderCursor, Glyph::MenuCursor);
    EXPECT_TRUE(panel->IsDeviceRun());
    EXPECT_EQ(Shown(s, 25, 4), Glyphs("STOP"));
    EXPECT_EQ(s.m_bTextDisplayMode, 0);
    EXPECT_EQ(s.m_bFieldSelect, 0);
    EXPECT_EQ(s.m_nPanelPwState, PwBrowsing);
    ASSERT_NE(panel->Timer(PanelTimer::Blink), nullptr);
    EXPECT_TRUE(panel->Timer(PanelTimer::Blink)->isActive());
    EXPECT_EQ(panel->Timer(PanelTimer::Blink)->interval(), 700);
    EXPECT_TRUE(widget->paintModel().geometry.live);
    ASSERT_NE(sim->IoPanel(), nullptr);
    EXPECT_FALSE(sim->IoPanel()->isVisible());
    EXPECT_TRUE(running(MonitorTimer::Start));

    // At the home level the relay's text display comes up once the polls read it on.
    relay.with([](relaytest::RelayDevice& d) { d.state.states.at('H')[0] = '1'; });
    QTest::keyClick(widget, Qt::Key_Escape);
    ASSERT_EQ(s.Level(), LevelHome);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shown(s, 0, 5) == Glyphs("HELLO"); }, 5000));
    EXPECT_EQ(s.m_nActiveDisplays, 1);

    // Monitoring ends: the plain panel with its home screen; the online poll goes on.
    frame->action(cmd::DeviceMonitor)->trigger();
    ASSERT_FALSE(child->Modes().monitoring);
    EXPECT_EQ(s.m_nActiveDisplays, 0);
    EXPECT_EQ(s.Level(), LevelHome);
    EXPECT_NE(Shown(s, 0, 5), Glyphs("HELLO"));
    EXPECT_FALSE(panel->IsDeviceRun());
    EXPECT_FALSE(widget->paintModel().geometry.live);
    EXPECT_TRUE(running(LinkTimer::Poll));
    EXPECT_FALSE(running(MonitorTimer::Values));
    EXPECT_FALSE(running(MonitorTimer::Parameters));
}

// While a monitored relay stands still, the shown panel's ticks (its blink every 700 ms,
// the state reads every 400 ms) draw it again only when what it shows changes: at the home
// level showing the relay's text display, where nothing blinks, never. An input the relay
// switches is drawn.
TEST_F(PanelMonitorWindow, TicksThatChangeNothingShownDoNotDrawThePanel)
{
    Connect();
    frame->action(cmd::PanelView)->trigger();
    ASSERT_TRUE(child->Modes().panelView);
    PanelWidget* widget = panel->Widget();
    frame->action(cmd::DeviceMonitor)->trigger();
    ASSERT_TRUE(child->Modes().monitoring);
    relay.with([](relaytest::RelayDevice& d) { d.state.states.at('H')[0] = '1'; });
    PanelState& s = panel->Machine().state();
    for (int i = 0; i < 3 && s.Level() != LevelHome; ++i) QTest::keyClick(widget, Qt::Key_Escape);
    ASSERT_EQ(s.Level(), LevelHome);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shown(s, 0, 5) == Glyphs("HELLO"); }, 5000));
    QTest::qWait(1000);
    struct Paints final : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint) ++count;
            return false;
        }
    } paints;
    widget->installEventFilter(&paints);
    relay.clearRecording();
    QTest::qWait(3000);
    EXPECT_TRUE(received("CR")) << "the states were not read";
    EXPECT_TRUE(panel->Timer(PanelTimer::Blink)->isActive());
    EXPECT_EQ(paints.count, 0) << "ticks that change nothing shown drew the panel";

    paints.count = 0;
    const int input = widget->paintModel().inputs[0];
    relay.with([input](relaytest::RelayDevice& d) { d.state.states.at('I')[0] = input != 0 ? '0' : '1'; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return widget->paintModel().inputs[0] != input; }, 3000)) << "the input was not read";
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }, 1000)) << "the switched input is not drawn";
    widget->removeEventFilter(&paints);
}

TEST_F(PanelMonitorWindow, EnteringThePanelViewWhileMonitoringRestartsThePollsASecondLater)
{
    Connect();
    frame->action(cmd::DeviceMonitor)->trigger();
    ASSERT_TRUE(child->Modes().monitoring);
    ASSERT_TRUE(QTest::qWaitFor([&] { return running(LinkTimer::Poll) && running(MonitorTimer::Values); }, 5000));

    frame->action(cmd::PanelView)->trigger();
    ASSERT_TRUE(child->Modes().panelView);
    EXPECT_FALSE(running(LinkTimer::Poll));
    EXPECT_TRUE(running(MonitorTimer::Start));
    EXPECT_EQ(frame->relay().monitorOf(*child).Timer(MonitorTimer::Start)->interval(), MonitorTimer::StartMs);
    EXPECT_TRUE(panel->IsDeviceRun());
    relay.clearRecording();
    EXPECT_TRUE(QTest::qWaitFor([&] { return running(LinkTimer::Poll); }, 5000));
    EXPECT_FALSE(running(MonitorTimer::Start));
    EXPECT_TRUE(running(MonitorTimer::Values));
    EXPECT_TRUE(running(MonitorTimer::Parameters));
    EXPECT_TRUE(QTest::qWaitFor([&] { return received("CR"); }, 5000));
    EXPECT_TRUE(child->Modes().monitoring);

    // Back in the diagram, the diagram keeps the monitoring pictures.
    const DiagramRunState& run = child->View().RunState();
    child->Document().PushUndo();
    messages.answers = {platform::MessageAnswer::Cancel};
    frame->action(cmd::DiagramView)->trigger();
    ASSERT_FALSE(child->Modes().panelView);
    EXPECT_EQ(run.m_bMonitoring, 1);
    EXPECT_EQ(run.m_bSimulating, 0);
    EXPECT_TRUE(running(LinkTimer::Poll));
}

// The relay link's analog channel dialog, run from the screen editor's button, ends with
// OK: the panel's gain/offset screen shows the new values at once.
TEST_F(PanelViewWindow, TheAnalogChannelDialogRebuildsAShownGainOffsetScreen)
{
    Start();
    BuildDisplayDiagram();
    frame->action(cmd::PanelView)->trigger();
    ASSERT_TRUE(child->Modes().panelView);
    PanelController& panel = *PanelController::Find(*child);
    PanelState& s = panel.Machine().state();
    PanelWidget* widget = panel.Widget();
    QTest::keyClick(widget, Qt::Key_Escape);
    for (int i = 0; i < 8; ++i) QTest::keyClick(widget, Qt::Key_Down);
    QTest::keyClick(widget, Qt::Key_Return);
    ASSERT_EQ(s.Screen(), 9);
    ASSERT_EQ(s.m_nLcdCursor, 9);
    EXPECT_EQ(Shown(s, 9, 3), Glyphs("010"));

    const auto runDialog = [&](bool ok) {
        QTimer::singleShot(0, [&, ok] {
            auto* editor = qobject_cast<ScreenEditorDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            QTimer::singleShot(0, [ok] {
                auto* analog = qobject_cast<CAnalogSettingsDlg*>(QApplication::activeModalWidget());
                ASSERT_NE(analog, nullptr);
                analog->gain(0)->selectAll();
                QTest::keyClicks(analog->gain(0), ok ? QStringLiteral("125") : QStringLiteral("7"));
                if (ok) analog->OnOK();
                else analog->reject();
            });
            editor->analogButton()->click();
            editor->reject();
        });
        frame->action(cmd::ScreenEditor)->trigger();
    };
    // Cancelled: nothing changes.
    runDialog(false);
    EXPECT_EQ(Shown(s, 9, 3), Glyphs("010"));
    runDialog(true);
    EXPECT_EQ(child->Document().m_diagram.m_settings.m_nAnaGain[0], 125);
    EXPECT_EQ(s.Screen(), 9);
    EXPECT_EQ(Shown(s, 9, 3), Glyphs("125"));
    EXPECT_EQ(s.m_nGlyphUnderCursor, LcdGlyphFromChar('1'));
}

// Program information is closed to a running diagram, the page count to the panel view,
// and the automatic arrangement, on the Diagram menu, only to an edited diagram with
// blocks; it places the blocks on the grid as one undo step.
TEST_F(PanelViewWindow, ProgramInfoPageCountAndArrangeFollowTheirStates)
{
    Start();
    BuildDisplayDiagram();
    DiagramView& view = child->View();
    const auto enabled = [&](int command) {
        frame->UpdateCommands();
        return frame->action(command)->isEnabled();
    };
    bool inMenu = false;
    for (QAction* menu : frame->menuBar()->actions())
        if (menu->menu() && menu->menu()->actions().contains(frame->action(cmd::AutoArrange))) inMenu = true;
    EXPECT_TRUE(inMenu);

    EXPECT_TRUE(enabled(cmd::ProgramInfo));
    EXPECT_TRUE(enabled(cmd::PageCount));
    EXPECT_TRUE(enabled(cmd::AutoArrange));

    frame->action(cmd::Simulation)->trigger();
    ASSERT_TRUE(view.Modes().simulating);
    EXPECT_FALSE(enabled(cmd::ProgramInfo));
    EXPECT_TRUE(enabled(cmd::PageCount));
    EXPECT_FALSE(enabled(cmd::AutoArrange));
    frame->action(cmd::Simulation)->trigger();
    ASSERT_FALSE(view.Modes().simulating);

    frame->action(cmd::PanelView)->trigger();
    ASSERT_TRUE(view.Modes().panelView);
    EXPECT_TRUE(enabled(cmd::ProgramInfo));
    EXPECT_FALSE(enabled(cmd::PageCount));
    EXPECT_FALSE(enabled(cmd::AutoArrange));
    frame->action(cmd::DiagramView)->trigger();
    ASSERT_FALSE(view.Modes().panelView);

    child->SetMonitoring(true);
    EXPECT_FALSE(enabled(cmd::ProgramInfo));
    EXPECT_FALSE(enabled(cmd::AutoArrange));
    child->SetMonitoring(false);

    // I01 feeds H01: the display goes to the rightmost column, its driver beside it.
    Diagram& d = child->Document().m_diagram;
    ASSERT_TRUE(enabled(cmd::AutoArrange));
    frame->action(cmd::AutoArrange)->trigger();
    EXPECT_EQ(d.m_blockList.At(d.m_blockList.FindLabel("H01"))->m_x, 961);
    EXPECT_EQ(d.m_blockList.At(d.m_blockList.FindLabel("I01"))->m_x, 833);
    EXPECT_EQ(d.m_wireList.Count(), 1u);
    EXPECT_TRUE(child->Document().m_bModified);
    EXPECT_TRUE(enabled(cmd::Undo));

    child->Document().m_bModified = false;
    child->close();
    QApplication::processEvents();
    EXPECT_FALSE(enabled(cmd::ProgramInfo));
    EXPECT_FALSE(enabled(cmd::PageCount));
    EXPECT_FALSE(enabled(cmd::AutoArrange));
}

// On a comparator's page in the program browser, UP on the label goes to the "Par" line and
// DOWN to the input line; on a timer's page the label ignores both keys.
TEST_F(PanelViewWindow, TheBrowserLeavesAComparatorsLabelUpToParAndDownToItsInput)
{
    Start();
    Diagram& d = child->Document().m_diagram;
    AddBlock(d, 3, "Ai01");
    AddBlock(d, 3, "Ai02");
    AddBlock(d, 23, "B01");
    AddBlock(d, 5, "Q01");
    AddBlock(d, 2, "I01");
    AddBlock(d, 20, "B02");
    AddBlock(d, 5, "Q02");
    for (const auto& [from, pin] : {std::pair{"Ai01", "2"}, std::pair{"Ai02", "3"}}) {
        CPin* in = d.m_linkList.At(editor::FindBlockPin(d.m_linkList, "B01", pin, PinInput));
        ASSERT_NE(in, nullptr);
        in->m_bConnected = 1;
        in->DriverLabel = from;
        in->m_nDriverPin = d.m_linkList.At(editor::FindBlockPin(d.m_linkList, from, "0", PinOutput))->m_nId;
    }
    Connect(d, "B01", "Q01");
    Connect(d, "I01", "B02");
    Connect(d, "B02", "Q02");
    editor::SyncWiresWithLinks(d);

    frame->action(cmd::PanelView)->trigger();
    ASSERT_TRUE(child->Modes().panelView);
    PanelController* panel = PanelController::Find(*child);
    PanelWidget* widget = panel->Widget();
    const PanelState& s = panel->Machine().state();
    const auto keys = [&](std::initializer_list<Qt::Key> list) {
        for (Qt::Key key : list) QTest::keyClick(widget, key);
    };
    // The program browser on Q01, then left to its input and on to B01's label.
    keys({Qt::Key_Escape, Qt::Key_Return});
    ASSERT_EQ(s.Screen(), 1);
    keys({Qt::Key_Left, Qt::Key_Left});
    ASSERT_EQ(s.m_strPanelLabel, "B01");
    ASSERT_EQ(s.m_nLcdCursor, 9);
    keys({Qt::Key_Up});
    EXPECT_EQ(s.m_nLcdCursor, 36);
    EXPECT_EQ(s.m_nGlyphUnderCursor, LcdGlyphFromChar('P')) << "the cursor blinks over the cell it stands on";
    keys({Qt::Key_Right});
    ASSERT_EQ(s.m_nLcdCursor, 9);
    keys({Qt::Key_Down});
    EXPECT_EQ(s.m_nLcdCursor, 0);
    // The label keeps the cell under it: the page still shows B01 there.
    EXPECT_EQ(Shown(s, 9, 3), Glyphs("B01"));

    // Q02's page, left into the timer B02: its label ignores UP and DOWN.
    keys({Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left});
    ASSERT_EQ(s.m_strPanelLabel, "B02");
    ASSERT_EQ(s.m_nLcdCursor, 9);
    keys({Qt::Key_Up, Qt::Key_Down});
    EXPECT_EQ(s.m_nLcdCursor, 9);
}

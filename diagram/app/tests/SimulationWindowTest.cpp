#include "ShellFixture.h"

#include "diagram/app/MainWindow.h"
#include "diagram/app/SimulationController.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/model/Commands.h"
#include "diagram/model/PinLayout.h"
#include "diagram/view/DiagramWindow.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

using namespace dorvik;

namespace {

void AddBlock(Diagram& d, int type, const std::string& label)
{
    auto block = MakeBlock(type);
    block->SetLabel(label);
    MakeBlockPins(*block, 0, d.m_linkList);
    d.m_blockList.Append(std::move(block));
}

CPin* PinOf(Diagram& d, const std::string& owner, int direction)
{
    for (std::size_t i = 0; i < d.m_linkList.Count(); ++i) {
        CPin* p = d.m_linkList.At(static_cast<std::ptrdiff_t>(i));
        if (p->m_strLabel == owner && p->PinDirection == direction) return p;
    }
    return nullptr;
}

// I01 drives Q01; I09 (the digital twin of Ai01) drives Q02.
void BuildDiagram(Diagram& d)
{
    for (const char* label : {"I01", "I09"}) AddBlock(d, 2, label);
    AddBlock(d, 3, "Ai01");
    for (const char* label : {"Q01", "Q02"}) AddBlock(d, 5, label);
    for (auto [from, to] : {std::pair{"I01", "Q01"}, std::pair{"I09", "Q02"}}) {
        CPin* out = PinOf(d, from, PinOutput);
        CPin* in = PinOf(d, to, PinInput);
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
    EXPECT_FALSE(frame.action(cmd::SimIoPanel)->isEnabled());
    EXPECT_FALSE(frame.action(cmd::SimLinkPanel)->isEnabled()); // model code 16 has no data links
    EXPECT_TRUE(frame.action(cmd::SimHsFreqPanel)->isEnabled());

    frame.action(cmd::Simulation)->trigger();
    SimulationController* sim = SimulationController::Find(child);
    ASSERT_NE(sim, nullptr);
    EXPECT_TRUE(child.View().m_bSimulating);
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
    EXPECT_EQ(d.m_blockList.At(d.m_blockList.FindLabel("I01"))->m_nValue, 1);
    sim->OnTimer(TimerScan);
    EXPECT_EQ(sim->Simulation().m_io.Q[1], 1);
    EXPECT_EQ(d.m_blockList.At(d.m_blockList.FindLabel("Q01"))->m_nValue, 1);

    // The on button of channel 1 gives 9.98 V, which switches I09 and, a scan later, Q02.
    QTest::mouseClick(sim->SliderPanel()->Channel(0).on, Qt::LeftButton);
    EXPECT_FLOAT_EQ(d.m_fAnalog[0], 9.98f);
    EXPECT_EQ(sim->SliderPanel()->Channel(0).slider->value(), 998);
    sim->OnTimer(TimerScan);
    EXPECT_EQ(sim->Simulation().m_io.Q[2], 1);

    // The I/O command hides the panel and brings it back.
    frame.action(cmd::SimIoPanel)->trigger();
    EXPECT_EQ(sim->IoPanel(), nullptr);
    frame.action(cmd::SimIoPanel)->trigger();
    ASSERT_NE(sim->IoPanel(), nullptr);

    // Stop: timers and panels go, outputs clear.
    frame.action(cmd::DeviceStop)->trigger();
    EXPECT_FALSE(child.View().m_bSimulating);
    EXPECT_FALSE(sim->Timer(TimerScan)->isActive());
    EXPECT_EQ(sim->IoPanel(), nullptr);
    EXPECT_EQ(sim->SliderPanel(), nullptr);
    EXPECT_EQ(d.m_blockList.At(d.m_blockList.FindLabel("Q01"))->m_nValue, 0);
    EXPECT_TRUE(frame.action(cmd::ChangeModel)->isEnabled());
    EXPECT_FALSE(frame.action(cmd::Simulation)->isChecked());
    EXPECT_TRUE(frame.paneText(2).endsWith(QStringLiteral("Edit")));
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
    frame.action(cmd::SimLinkPanel)->trigger();
    SimulationController* sim = SimulationController::Find(child);
    ASSERT_TRUE(sim && sim->LinkPanel());
    QTest::mouseClick(sim->LinkPanel()->BitButton(9), Qt::LeftButton);
    EXPECT_EQ(sim->Simulation().m_linkBits.Get(9), 1);
    EXPECT_EQ(sim->LinkPanel()->BitButton(9)->text(), QStringLiteral("1"));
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
    SimulationController* sim = frame.Simulation(child);
    EXPECT_FALSE(sim->OnBlockClicked(0, QPoint())); // not simulating
    frame.action(cmd::Simulation)->trigger();
    EXPECT_TRUE(sim->OnBlockClicked(d.m_blockList.FindLabel("I01"), QPoint()));
    EXPECT_EQ(sim->Simulation().m_io.I[1], 1);
    EXPECT_FALSE(sim->OnBlockClicked(d.m_blockList.FindLabel("Q01"), QPoint()));
    ASSERT_TRUE(sim->OnBlockClicked(d.m_blockList.FindLabel("HS-I02"), QPoint(50, 50)));
    ASSERT_NE(sim->ValueDialog(), nullptr);
    // Typing 2500 leaves 250.
    QLineEdit* edit = sim->ValueDialog()->Edit();
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("2500"));
    EXPECT_EQ(edit->text().trimmed(), QStringLiteral("250"));
    EXPECT_EQ(d.m_nHsFreq[1], 250);
    EXPECT_EQ(sim->ValueDialog()->Slider()->value(), 250);
    frame.action(cmd::Simulation)->trigger();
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
    messages.answers = {platform::MessageAnswer::Cancel};
    EXPECT_FALSE(app->CanCloseChild(child));
    EXPECT_TRUE(sim->IsSimulating());
    EXPECT_TRUE(sim->Timer(TimerScan)->isActive());
    EXPECT_TRUE(sim->Timer(TimerBlocks)->isActive());
    messages.answers = {platform::MessageAnswer::Ok};
    app->CanCloseChild(child);
    EXPECT_FALSE(sim->IsSimulating());
    EXPECT_FALSE(child.View().m_bSimulating);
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
    sim->IoPanel()->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(sim->IoPanel(), nullptr);
    EXPECT_FALSE(frame.action(cmd::SimIoPanel)->isChecked());
    // The window closes while its panels are open.
    messages.answers = {platform::MessageAnswer::Ok};
    child.close();
    QCoreApplication::processEvents();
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
    ASSERT_EQ(sim->SliderPanel(), nullptr);
    input.OperandSwitched('I', 10, 1);
    EXPECT_EQ(sim->Simulation().m_io.I[10], 1);
    EXPECT_FLOAT_EQ(d.m_fAnalog[1], before);
    input.OpenHsValueDialog(d.m_blockList.FindLabel("HS-I01"), {10, 10});
    ASSERT_NE(sim->ValueDialog(), nullptr);
    input.CloseValueDialog();
    EXPECT_EQ(sim->ValueDialog(), nullptr);
}

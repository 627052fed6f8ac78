// A diagram file whose content lies outside its model opens as stored, says so once,
// and every part of the program that reads the diagram works with it under the
// sanitizers: the name pool, drawing, the block list, the simulation and its panels,
// the panel view, the text displays, printing, a model change and the write to the relay
// (which refuses it before anything is sent, naming the block).
#include "ShellFixture.h"

#include "diagram/app/MainWindow.h"
#include "diagram/app/PanelController.h"
#include "diagram/app/ScreenRendering.h"
#include "diagram/app/SimulationController.h"
#include "diagram/dialogs/BlockListRows.h"
#include "diagram/link/ProgramDownload.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/model/Commands.h"
#include "diagram/model/PinLayout.h"
#include "diagram/model/StringIds.h"
#include "diagram/model/VfxFile.h"
#include "diagram/print/PrintPages.h"
#include "diagram/view/DiagramWindow.h"

#include <QAction>
#include <QPushButton>
#include <QTest>

#include <fstream>

using namespace dorvik;

namespace {

CItemBase& Add(Diagram& d, int type, const std::string& label, int x, int y, int mode = 0)
{
    auto block = MakeBlock(type);
    block->SetLabel(label);
    block->m_x = x;
    block->m_y = y;
    if (auto* t = dynamic_cast<CTimer*>(block.get())) t->m_nMode = mode;
    if (auto* c = dynamic_cast<CCounter*>(block.get())) c->m_nMode = mode;
    block->m_nPins = PinCountOf(type, mode).value_or(block->m_nPins);
    MakeBlockPins(*block, mode, d.m_linkList);
    CItemBase& ref = *block;
    d.m_blockList.Append(std::move(block));
    return ref;
}

// The inputs of block `to` (every unconnected input of the diagram when empty) fed by
// the first output of block `from`.
void Feed(Diagram& d, const std::string& from, const std::string& to = {})
{
    CPin* out = nullptr;
    for (CPin& p : d.m_linkList) {
        if (p.m_strLabel == from && p.IsOutput()) out = &p;
        if (out) break;
    }
    ASSERT_NE(out, nullptr);
    for (CPin& p : d.m_linkList) {
        if (p.IsOutput() || p.m_bConnected || (!to.empty() && p.m_strLabel != to)) continue;
        p.m_bConnected = 1;
        p.DriverLabel = from;
        p.m_nDriverPin = out->m_nId;
        ++out->FanOut;
        CWire w;
        w.m_strFrom = from;
        w.m_nStartPin = out->m_nId;
        w.m_strTo = p.m_strLabel;
        w.m_nEndPin = p.m_nId;
        d.m_wireList.Append(w);
    }
}

} // namespace

TEST_F(ShellFixture, DiagramOutsideItsModelOpensOnceToldAndEveryPartWorksWithIt)
{
    // Model 0 has 8 inputs, 4 outputs, no analog inputs, no expansion, no links, no PWM,
    // one shift register, no comparators; a station number beyond 99; a two-cell glyph
    // in the last column of a screen; bytes after the last section.
    Diagram d;
    Add(d, 14, "High", 40, 40);
    const struct {
        int type;
        const char* label;
    } operands[] = {{2, "I0F"}, {2, "I09"}, {3, "Ai09"}, {4, "HS-I09"}, {5, "Q0F"}, {6, "X0C"}, {7, "Y0F"},
                    {8, "M0F"}, {9, "N01"}, {11, "P09"}, {12, "S0F"}, {13, "L09"}, {5, "Q"}};
    int x = 140;
    for (const auto& o : operands) {
        Add(d, o.type, o.label, x, 140);
        x += 70;
        if (x > 950) x = 140;
    }
    Add(d, 5, "Q01", 140, 300);
    auto& timer = static_cast<CTimer&>(Add(d, 20, "B01", 140, 400, 6));
    timer.m_nTimerNo1 = 40;
    timer.m_nTimerNo2 = 16;
    static_cast<CCounter&>(Add(d, 21, "B02", 240, 400)).m_nCounterNo = 40;
    static_cast<CRTC&>(Add(d, 22, "B03", 340, 400)).m_nRtcNo = 0;
    static_cast<CComparator&>(Add(d, 23, "B04", 440, 400)).m_nComparatorNo = 3;
    auto& hmi = static_cast<CHMI&>(Add(d, 10, "H0F", 540, 400));
    hmi.m_chCells[11] = 0xFF;
    hmi.m_chCells[12] = 3;
    hmi.m_chCells[47] = 0xFE;
    auto& low = static_cast<CHMI&>(Add(d, 10, "H01", 640, 400));
    low.m_chCells[23] = 0xFE;
    // Every block's output feeds a marker, every other input is fed by High: the diagram
    // is fully linked, so that the panel view opens.
    int marker = 1;
    for (const char* source : {"I0F", "I09", "Ai09", "HS-I09", "X0C", "B01", "B02", "B03", "B04"}) {
        const std::string m = "M0" + std::string(1, "0123456789ABCDEF"[marker++]);
        Add(d, 8, m, 140 + 70 * marker, 560);
        Feed(d, source, m);
    }
    Feed(d, "High");
    d.m_nIdNumber = 150;
    std::vector<std::uint8_t> bytes = WriteVfx(d, 0);
    bytes.insert(bytes.end(), {9, 9, 9, 9});
    const QString file = userDir.filePath(QStringLiteral("outside.vfx"));
    std::ofstream(file.toStdString(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    frame.show();
    app->setFileChooser([&] { return file; });
    frame.action(cmd::FileOpen)->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, StrBlocksOutsideModel);
    ASSERT_EQ(messages.shown[0].args.size(), 2u);
    EXPECT_EQ(messages.shown[0].args[1], "I0F, I09, Ai09, HS-I09, Q0F, X0C, Y0F, P09, S0F, L09, Q, B01, B02, B03, B04");
    DiagramWindow& child = *frame.ActiveChild();
    CMirelPCDoc& doc = child.Document();
    ASSERT_EQ(doc.m_diagram.m_blockList.Count(), d.m_blockList.Count());
    EXPECT_EQ(doc.m_diagram.m_nIdNumber, 150);

    // Drawing, at two zooms.
    DiagramView& view = child.View();
    (void)view.grab();
    frame.action(cmd::ZoomIn)->trigger();
    (void)view.grab();

    // The block list.
    std::vector<int> all;
    for (int i = 0; i < static_cast<int>(doc.m_diagram.m_blockList.Count()); ++i) all.push_back(i);
    const std::vector<int> order = BuildRowOrder(doc.m_diagram.m_blockList, all, *doc.Model());
    (void)BuildRows(doc.m_diagram.m_blockList, order, app->strings());

    // Printing: every page of the job, the text displays as the renderer builds them.
    ScreenRunState run;
    RenderedTextDisplays screens(doc.m_diagram, run);
    PrintSource source{doc.m_diagram, app->strings()};
    source.screens = &screens;
    const PrintPlan plan = MakePrintPlan(doc.m_diagram, doc.Model());
    const PrintGeometry g = MakePrintGeometry(6814, 4760);
    for (int page = 1; page <= plan.pageCount(); ++page) (void)ComposePrintPage(source, plan, g, page);

    // The simulation: scans, the clock and counter ticks, the I/O panel's buttons.
    frame.action(cmd::Simulation)->trigger();
    SimulationController* sim = SimulationController::Find(child);
    ASSERT_TRUE(sim && sim->IsSimulating());
    for (int i = 0; i < 4; ++i) {
        sim->OnTimer(TimerScan);
        sim->OnTimer(TimerBlocks);
    }
    if (sim->IoPanel())
        for (int n = 1; n <= 8; ++n) QTest::mouseClick(sim->IoPanel()->InputButton(n), Qt::LeftButton);
    sim->OnTimer(TimerScan);
    (void)view.grab();

    // The panel view with the simulation running, its keys, and back.
    frame.action(cmd::PanelView)->trigger();
    ASSERT_TRUE(view.Modes().panelView);
    PanelController* panel = PanelController::Find(child);
    ASSERT_TRUE(panel && panel->Widget());
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Down, Qt::Key_Return, Qt::Key_Down, Qt::Key_Return, Qt::Key_Escape,
                        Qt::Key_Escape})
        QTest::keyClick(panel->Widget(), key);
    sim->OnTimer(TimerScan);
    (void)panel->Widget()->render();
    messages.answers = {platform::MessageAnswer::Cancel};
    frame.action(cmd::DiagramView)->trigger();
    frame.action(cmd::Simulation)->trigger();
    EXPECT_FALSE(view.Modes().simulating);

    // The write to the relay is refused before anything is sent, naming the first block.
    const DownloadPlanResult write = BuildDownloadPlan(doc.m_diagram, doc.Model());
    EXPECT_FALSE(write.plan);
    EXPECT_NE(write.problem.find("I0F"), std::string::npos) << write.problem;

    // A model change to every other model, and the name pool after each.
    for (int m = 1; m < doc.ModelCount(); ++m) {
        ASSERT_TRUE(doc.ChangeModel(m));
        doc.RebuildNamePoolUsage();
        (void)view.grab();
    }
    // Told once: nothing since the opening repeated it.
    for (std::size_t i = 1; i < messages.shown.size(); ++i) EXPECT_NE(messages.shown[i].textId, StrBlocksOutsideModel);
}

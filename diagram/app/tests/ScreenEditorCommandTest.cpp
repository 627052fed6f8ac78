#include "ShellFixture.h"

#include "diagram/app/MainWindow.h"
#include "diagram/app/SimulationController.h"
#include "diagram/link/DeviceDialogs.h"
#include "diagram/dialogs/screens/ScreenCanvas.h"
#include "diagram/dialogs/screens/ScreenEditorDialog.h"
#include "diagram/dialogs/screens/ScreenStrings.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/BlockFactory.h"
#include "diagram/model/Commands.h"
#include "diagram/view/DiagramWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

using namespace dorvik;

TEST_F(ShellFixture, ScreenEditorCommandEditsTheActiveDiagram)
{
    ASSERT_TRUE(app->InitInstance({}));
    CMirelPCDoc& doc = app->frame()->Children().front()->Document();
    auto hmi = std::make_unique<CHMI>();
    hmi->m_strLabel = "H01";
    doc.m_diagram.m_blockList.Append(std::move(hmi));
    QAction* command = app->frame()->action(cmd::ScreenEditor);
    ASSERT_NE(command, nullptr);
    app->frame()->UpdateCommands();
    ASSERT_TRUE(command->isEnabled());

    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<ScreenEditorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        opened = true;
        QTest::mouseClick(dlg->canvas(), Qt::LeftButton, {}, dlg->canvas()->layout().charCells[17].center()); // '1'
        dlg->accept();
    });
    command->trigger();
    ASSERT_TRUE(opened);
    const auto& block = static_cast<const CHMI&>(*doc.m_diagram.m_blockList.At(0));
    EXPECT_EQ(block.m_chCells[0], '1');
    EXPECT_TRUE(doc.m_bModified);
    EXPECT_TRUE(doc.CanUndo());
}

// The fixed first row holds the display's own characters, one a cell. A character that
// is none (a Chinese one, typed or pasted; a thorn) is refused with a message and the
// text stays as it was; one the display has ("ÿ", whose Latin-1 byte would start a
// built-in glyph) goes in as the display's code for it, and Save writes the diagram.
TEST_F(ShellFixture, ScreenEditorFixedTextTakesWhatACellShowsAndSaves)
{
    ASSERT_TRUE(app->InitInstance({}));
    CMirelPCDoc& doc = app->frame()->Children().front()->Document();
    auto hmi = std::make_unique<CHMI>();
    hmi->m_strLabel = "H01";
    doc.m_diagram.m_blockList.Append(std::move(hmi));
    app->frame()->UpdateCommands();

    QString kept;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<ScreenEditorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->fixedRowBox()->click();
        QLineEdit* edit = dlg->fixedTextEdit();
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("P1"));
        QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("泵"));   // as an input method gives it
        QApplication::sendEvent(edit, &typed);
        edit->insert(QStringLiteral("站2"));   // as pasted
        for (const QChar ch : QStringLiteral("ÿÿþ")) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &key);
        }
        kept = edit->text();
        dlg->applyTextButton()->click();
        dlg->accept();
    });
    app->frame()->action(cmd::ScreenEditor)->trigger();
    EXPECT_EQ(kept, QStringLiteral("P1ÿÿ"));
    ASSERT_EQ(messages.shown.size(), 3u);
    for (const platform::Message& m : messages.shown) EXPECT_EQ(m.textId, StrFixedTextNoCellPlain);
    const auto& block = static_cast<const CHMI&>(*doc.m_diagram.m_blockList.At(0));
    const std::vector<int> row(block.m_chCells.begin(), block.m_chCells.begin() + 6);
    EXPECT_EQ(row, (std::vector<int>{0xF3, 'P', '1', 146, 146, ' '}));

    messages.shown.clear();
    saveAnswer = userDir.filePath(QStringLiteral("fixed.vfx"));
    app->frame()->action(cmd::FileSave)->trigger();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(QFile::exists(saveAnswer));
    EXPECT_FALSE(doc.m_bModified);
}

namespace {

// A text display H01 showing input I01 (which is on) and analog channel 1 (2.5 V).
CHMI& AddLiveScreen(CMirelPCDoc& doc, DiagramRunState& run)
{
    auto input = MakeBlock(2);
    input->m_strLabel = "I01";
    run.Block("I01").m_nValue = 1;
    doc.m_diagram.m_blockList.Append(std::move(input));
    auto hmi = std::make_unique<CHMI>();
    CHMI& ref = *hmi;
    hmi->m_strLabel = "H01";
    for (int i = 0; i < 3; ++i) {
        hmi->m_chCells[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>("\xF1I1"[i]);
        hmi->m_chCells[static_cast<std::size_t>(12 + i)] = static_cast<std::uint8_t>("\xF1" "A1"[i]);
    }
    doc.m_diagram.m_blockList.Append(std::move(hmi));
    doc.m_diagram.m_fAnalog[0] = 2.5f;
    return ref;
}

} // namespace

// While the diagram simulates, the editor's preview is drawn by the panel's renderer with
// the device stopped: the input's state shows its placeholders, the analog value is live;
// the simulation's run flag is left as it was.
TEST_F(ShellFixture, ScreenEditorPreviewIsTheRenderersWithTheDeviceStopped)
{
    ASSERT_TRUE(app->InitInstance({}));
    DiagramWindow& child = *app->frame()->Children().front();
    AddLiveScreen(child.Document(), child.View().RunState());
    child.SetSimulating(true);
    DiagramSimulation& sim = app->frame()->Simulation(child)->Simulation();
    sim.m_bDeviceRun = 1;

    std::array<int, 48> glyphs{};
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<ScreenEditorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        glyphs = dlg->editor().Screen(0).m_nCellGlyph;
        dlg->reject();
    });
    app->frame()->action(cmd::ScreenEditor)->trigger();
    EXPECT_EQ(glyphs[1], 320); // I
    EXPECT_EQ(glyphs[3], 308); // =
    for (int c = 4; c < 7; ++c) EXPECT_EQ(glyphs[static_cast<std::size_t>(c)], 282) << c; // #
    EXPECT_EQ(glyphs[16], 295); // 0
    EXPECT_EQ(glyphs[17], 297); // 2 (02.50)
    EXPECT_EQ(glyphs[19], 300); // 5
    EXPECT_EQ(sim.m_bDeviceRun, 1);
}

// The editor's analog settings button runs the relay link's analog channel dialog; its
// OK keeps the settings in the diagram and marks the document modified, even when the
// editor is cancelled.
TEST_F(ShellFixture, ScreenEditorAnalogButtonRunsTheLinksChannelSettings)
{
    ASSERT_TRUE(app->InitInstance({}));
    DiagramWindow& child = *app->frame()->Children().front();
    CMirelPCDoc& doc = child.Document();
    AddLiveScreen(doc, child.View().RunState());
    doc.m_bModified = false;
    bool analogSeen = false;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<ScreenEditorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        ASSERT_TRUE(dlg->analogButton()->isEnabled());
        QTimer::singleShot(0, [&] {
            auto* analog = qobject_cast<CAnalogSettingsDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(analog, nullptr);
            analogSeen = true;
            analog->gain(0)->selectAll();
            QTest::keyClicks(analog->gain(0), QStringLiteral("25"));
            analog->OnOK();
        });
        dlg->analogButton()->click();
        EXPECT_TRUE(dlg->AnalogSettingsChanged());
        dlg->reject();
    });
    app->frame()->action(cmd::ScreenEditor)->trigger();
    EXPECT_TRUE(analogSeen);
    EXPECT_EQ(doc.m_diagram.m_settings.m_nAnaGain[0], 25);
    EXPECT_TRUE(doc.m_bModified);
    EXPECT_FALSE(doc.CanUndo());
}

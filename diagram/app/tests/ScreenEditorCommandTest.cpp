#include "ShellFixture.h"

#include "diagram/app/MainWindow.h"
#include "diagram/dialogs/screens/ScreenCanvas.h"
#include "diagram/dialogs/screens/ScreenEditorDialog.h"
#include "diagram/model/BlockClasses.h"
#include "diagram/model/Commands.h"
#include "diagram/view/DiagramWindow.h"

#include <QAction>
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

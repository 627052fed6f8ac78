// The File menu's print commands on the real main window.
#include "diagram/app/MainWindow.h"
#include "diagram/model/Commands.h"
#include "diagram/print/DiagramPrinter.h"
#include "diagram/print/PrintStrings.h"
#include "diagram/view/DiagramWindow.h"

#include "ShellFixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPrintPreviewDialog>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace dorvik {
namespace {

// Closes the next modal dialog once it shows, noting its class and the frame's state.
void closeNextDialog(std::string& seen, std::function<void()> whileOpen = {})
{
    QTimer::singleShot(0, [&seen, whileOpen] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        seen = dialog->metaObject()->className();
        if (whileOpen) whileOpen();
        dialog->reject();
    });
}

TEST_F(ShellFixture, PrintCommandsAreEnabledWithADiagram)
{
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    frame.show();
    for (int command : {cmd::Print, cmd::PrintPreview, cmd::PrintSetup}) {
        ASSERT_NE(frame.action(command), nullptr) << command;
        EXPECT_TRUE(frame.action(command)->isEnabled()) << command;
    }
}

TEST_F(ShellFixture, PreviewWithoutPrinterIsRefusedWithAMessage)
{
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    frame.show();
    frame.printer().hasPrinter = [] { return false; };
    frame.action(cmd::PrintPreview)->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].textId, PrintStr::NoPrinter);
    EXPECT_FALSE(frame.m_bPreview);
}

TEST_F(ShellFixture, PreviewHidesTheBarsWhileOpen)
{
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    frame.resize(1280, 800);
    frame.show();
    frame.printer().hasPrinter = [] { return true; };
    std::string seen;
    bool previewFlag = false, barsShown = true;
    closeNextDialog(seen, [&] {
        previewFlag = frame.m_bPreview;
        barsShown = frame.topBar1()->isVisible() || frame.statusBar()->isVisible();
    });
    frame.action(cmd::PrintPreview)->trigger();
    EXPECT_EQ(seen, "QPrintPreviewDialog");
    EXPECT_TRUE(previewFlag);
    EXPECT_FALSE(barsShown);
    EXPECT_FALSE(frame.m_bPreview);
    EXPECT_TRUE(frame.topBar1()->isVisible());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ShellFixture, CancelledPrintDialogPrintsNothing)
{
    ASSERT_TRUE(app->InitInstance({}));
    MainWindow& frame = *app->frame();
    frame.show();
    std::string seen;
    closeNextDialog(seen);
    frame.action(cmd::Print)->trigger();
    EXPECT_FALSE(seen.empty());
    EXPECT_TRUE(messages.shown.empty());
}

} // namespace
} // namespace dorvik

// The station search box through the main window on the virtual relay: it keeps the
// window out of the search while it runs. Escape, and closing the box as its window's
// close button does, are its Cancel: the box stays up until the search has ended, and
// the window's menus and keys, reached through the window system as the user reaches
// them, start no command inside the search.
#include "ladder/app/ClientArea.h"
#include "ladder/app/CommandIds.h"
#include "ladder/link/DeviceDialogs.h"
#include "ladder/link/DeviceOperations.h"
#include "ladder/link/DeviceTexts.h"
#include "LinkedShellFixture.h"

#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <vector>

using namespace selvan;
using namespace selvan::test;

namespace {

// The station search box while it is shown.
QDialog* searchBox()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("SPEED2Dialog") && w->isVisible()) return qobject_cast<QDialog*>(w);
    return nullptr;
}

// How the user tries to close the box.
enum class CloseBy { Escape, CloseButton };

struct SearchBoxClosed : RelayShellTest, ::testing::WithParamInterface<CloseBy> {
    // A left click at `at` (in `widget`) through the window system, as the user's click
    // arrives: a window that a modal box blocks does not get it.
    static void clickThroughWindow(QWidget& widget, QPoint at)
    {
        QWidget* top = widget.window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, widget.mapTo(top, at));
    }
    // Relay > Connect chosen with the mouse in the main window's menu bar.
    void chooseConnectInTheMenu()
    {
        QMenu* relayMenu = frame->subMenu(2);
        ASSERT_NE(relayMenu, nullptr);
        QMenuBar* bar = frame->menuBar();
        clickThroughWindow(*bar, bar->actionGeometry(relayMenu->menuAction()).center());
        if (!relayMenu->isVisible()) return;   // the click did not reach the menu bar
        clickThroughWindow(*relayMenu, relayMenu->actionGeometry(client().action(cmd::Link)).center());
    }
    // Ctrl+N pressed in the main window.
    void pressCtrlN()
    {
        QWindow* window = frame->windowHandle();
        QTest::keyPress(window, Qt::Key_Control);
        QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
        QTest::keyRelease(window, Qt::Key_Control);
    }
};

std::string closeByName(const ::testing::TestParamInfo<CloseBy>& p)
{
    return p.param == CloseBy::Escape ? "Escape" : "CloseButton";
}

} // namespace

TEST_P(SearchBoxClosed, ItCancelsTheSearchAndNoCommandOfTheWindowRunsInsideIt)
{
    startOnTheRelaysPort();
    tables().StationId = {'9', '9'};
    relay.with([](relaytest::RelayDevice& d) { d.injectFault("MR", relaytest::RelayFault::silence(-1)); });
    const int modelDialogsBefore = dialogs.modelRuns;

    // The port dialog: OK for the Connect chosen here; one that opens inside the search
    // (a second Connect) is counted and cancelled.
    int portDialogsInside = 0;
    bool searching = false;
    QTimer portDialogs;
    QObject::connect(&portDialogs, &QTimer::timeout, [&] {
        auto* d = qobject_cast<COMMDialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        if (!searching) {
            d->done(1);
            return;
        }
        ++portDialogsInside;
        d->reject();
    });
    portDialogs.start(5);

    // Once the box shows: the user closes it, then chooses Relay > Connect and presses Ctrl+N.
    bool acted = false, shownAfterClose = false, cancelled = false, modelDialogInside = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        QDialog* box = searchBox();
        if (acted || !box) return;
        acted = searching = true;
        if (GetParam() == CloseBy::Escape) QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
        else box->close();
        shownAfterClose = box->isVisible();
        cancelled = !client().linkState().ScanContinue;
        chooseConnectInTheMenu();
        pressCtrlN();
        modelDialogInside = dialogs.modelRuns != modelDialogsBefore;
        // A search the box did not cancel is ended here, not after 100 stations.
        client().linkState().ScanContinue = false;
    });
    user.start(5);
    client().runCommand(cmd::Link);
    user.stop();
    portDialogs.stop();

    ASSERT_TRUE(acted) << "the search box did not show";
    EXPECT_TRUE(shownAfterClose) << "the box went away while the search went on";
    EXPECT_TRUE(cancelled) << "closing the box did not cancel the search";
    EXPECT_EQ(portDialogsInside, 0) << "Relay > Connect started a second Connect inside the search";
    EXPECT_FALSE(modelDialogInside) << "Ctrl+N started File New inside the search";
    EXPECT_EQ(searchBox(), nullptr);
    EXPECT_FALSE(tables().Mode.Linked);
    EXPECT_EQ(shownTexts(), std::vector<int>{DeviceText::SearchCancelled});

    // The same menu click, once the search has ended, reaches the menu: the port dialog opens.
    const int portDialogsBefore = portDialogsInside;
    portDialogs.start(5);
    chooseConnectInTheMenu();   // the dialog runs, and is cancelled, within the click
    portDialogs.stop();
    EXPECT_EQ(portDialogsInside, portDialogsBefore + 1) << "the menu click does not reach the menu";
}

INSTANTIATE_TEST_SUITE_P(ShellSearchBox, SearchBoxClosed, ::testing::Values(CloseBy::Escape, CloseBy::CloseButton),
                         closeByName);

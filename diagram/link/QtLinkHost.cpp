/*
 * Carries out the link session's requests on the view: timers and repaints go through the hooks,
 * while the station search and the modal dialog queries are answered here from Qt itself.
 */
#include "diagram/link/QtLinkHost.h"

#include "diagram/link/DeviceDialogs.h"

#include <QApplication>

namespace dorvik {

QtLinkHost::QtLinkHost(LinkSession& session, relaylink::QtSerialLine& line, const platform::StringTable& strings,
                       QWidget* parent, LinkViewHooks hooks, WindowUpkeep& upkeep,
                       std::function<void()> beforeSearch, std::function<void()> portClosed)
    : session_(session), line_(line), strings_(strings), parent_(parent), hooks_(std::move(hooks)), upkeep_(upkeep),
      beforeSearch_(std::move(beforeSearch)), portClosed_(std::move(portClosed))
{
}

std::optional<int> QtLinkHost::RunIdSearch(int low, int high, bool quiet)
{
    call(beforeSearch_);
    CIdSearchDlg dlg(session_, low, high, quiet, strings_, upkeep_, parent_);
    dlg.exec();
    // The outcome is what the dialog found, not how it was closed; empty means no station.
    return dlg.found();
}

bool QtLinkHost::DialogUp() const { return QApplication::activeModalWidget() != nullptr; }

int QtLinkHost::DialogsUp() const
{
    int n = 0;
    // Nested dialogs count separately: a visible modal box over a visible modal dialog gives 2.
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isModal() && w->isVisible()) ++n;
    return n;
}

} // namespace dorvik

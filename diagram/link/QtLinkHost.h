#pragma once
// The link host on Qt: the numbered timers of the link view, the transfer progress,
// the station search dialog, the serial port and the view's monitor mode. The view
// that owns the link hands its timers and hooks in; the search dialog and the port are
// the host's own.
#include "diagram/link/LinkSession.h"
#include "diagram/link/WindowUpkeep.h"
#include "platform/StringTable.h"
#include "relaylink/qt/QtSerialLine.h"

#include <functional>

class QWidget;

namespace dorvik {

struct LinkViewHooks {
    std::function<void(int id)> killTimer;
    std::function<void(int id, int ms)> setTimer;
    std::function<void()> hideTransferProgress;
    std::function<void()> leaveMonitor;
    std::function<void()> repaint;
};

class QtLinkHost final : public LinkHost {
public:
    // `upkeep`: keeps the search dialog drawn while a station is tried; `beforeSearch`: runs
    // before the search dialog comes (the box of connect goes); `portClosed`: runs when the
    // link is dropped (the port closed).
    QtLinkHost(LinkSession& session, relaylink::QtSerialLine& line, const platform::StringTable& strings,
               QWidget* parent, LinkViewHooks hooks, WindowUpkeep& upkeep, std::function<void()> beforeSearch = {},
               std::function<void()> portClosed = {});

    void KillTimer(int id) override { call(hooks_.killTimer, id); }
    void SetTimer(int id, int ms) override
    {
        if (hooks_.setTimer) hooks_.setTimer(id, ms);
    }
    void HideTransferProgress() override { call(hooks_.hideTransferProgress); }
    std::optional<int> RunIdSearch(int low, int high, bool quiet) override;
    void ClosePort() override
    {
        line_.close();
        call(portClosed_);
    }
    void LeaveMonitor() override { call(hooks_.leaveMonitor); }
    void Repaint() override { call(hooks_.repaint); }
    bool DialogUp() const override;
    int DialogsUp() const override;

private:
    template <class F, class... A>
    static void call(const F& f, A... a)
    {
        if (f) f(a...);
    }

    LinkSession& session_;
    relaylink::QtSerialLine& line_;
    const platform::StringTable& strings_;
    QWidget* parent_;
    LinkViewHooks hooks_;
    WindowUpkeep& upkeep_;
    std::function<void()> beforeSearch_;
    std::function<void()> portClosed_;
};

} // namespace dorvik

/*
 * Routes each menu command for a diagram window to the one shared link, to the transfers or to
 * that window's monitoring, then copies the link's state into the window's flags and the frame's
 * status panes. A window's link settings and monitor object are created on first use in diagrams_,
 * and the entry is dropped when the window is destroyed. The link reaches back into a view through
 * the callbacks of hooksFor, which pick the transfers or the monitor by timer number. Link state
 * becomes visible in syncView, so connecting, running a command and killing a link timer all end
 * in it.
 */
#include "diagram/app/RelayCommands.h"

#include "diagram/app/MainWindow.h"
#include "diagram/app/DorvikApplication.h"
#include "diagram/app/MonitorCommands.h"
#include "diagram/app/PanelController.h"
#include "diagram/link/LinkCommandRules.h"
#include "diagram/link/LinkTexts.h"
#include "diagram/model/Commands.h"
#include "diagram/model/StringIds.h"
#include "diagram/view/DiagramWindow.h"

namespace dorvik {

// The transfers take a reference to link_, so link_ must stay declared before transfers_ in the
// class: it is then built first and destroyed last.
RelayCommands::RelayCommands(MainWindow& frame, DorvikApplication& app)
    : frame_(frame), app_(app), link_(app.settings(), app.strings(), app.messages()),
      transfers_(std::make_unique<ProgramTransfers>(frame, app, link_))
{
    transfers_->changed = [this](DiagramWindow& child) { syncView(child); };
    // A read from a running relay monitors it instead.
    transfers_->monitorOn = [this](DiagramWindow& child) { monitorOf(child).MonitorOn(); };
    // The panel is looked up at the time of the call, since a window may have none.
    transfers_->programRead = [](DiagramWindow& child) {
        if (PanelController* panel = PanelController::Find(child)) panel->OnProgramRead();
    };
}

// The destroyed handlers capture this object but have the frame as their context, so Qt does not
// drop them when this object goes. Left connected, they would reach into a map that no longer
// exists.
RelayCommands::~RelayCommands()
{
    // The diagram windows may outlive the commands by a moment while the frame goes.
    for (auto& [child, d] : diagrams_) QObject::disconnect(d.closed);
}

bool RelayCommands::Handles(int command)
{
    return command == cmd::DeviceConnect || command == cmd::DeviceClock || command == cmd::DevicePassword
        || command == cmd::DeviceLanguage || command == cmd::DeviceSettings || command == cmd::DeviceRun
        || command == cmd::DeviceMonitor || command == cmd::DeviceWrite || command == cmd::DeviceRead;
}

bool RelayCommands::Enabled(int command, const DiagramView* view) const
{
    // The rules are read from a view's modes, so without a view every command is disabled.
    if (!view) return false;
    return LinkCommandEnabled(command, view->Modes());
}

// Creates the window's settings on the first call and returns the same object afterwards. The link
// tells windows apart by this object, so it must keep its identity for as long as the window
// lives.
DocumentLinkSettings& RelayCommands::settingsOf(DiagramWindow& child)
{
    Diagram& d = diagrams_[&child];
    if (!d.settings) {
        d.settings = std::make_unique<DocumentLinkSettings>(child.Document(), child.View().RunState());
        // When destroyed is emitted the DiagramWindow part of the object is already gone, so the
        // pointer serves only as a map key here and must not be dereferenced.
        d.closed = QObject::connect(&child, &QObject::destroyed, &frame_, [this, c = &child] {
            const auto it = diagrams_.find(c);
            if (it == diagrams_.end()) return;
            // Must come before the erase, which frees the settings that are passed here.
            link_.Unbind(*it->second.settings);
            diagrams_.erase(it);
        });
    }
    return *d.settings;
}

namespace {

// The upload (11) and download (12) timers belong to the transfers; the others to
// monitoring.
bool isTransferTimer(int id) { return id == LinkTimer::Upload || id == LinkTimer::Download; }

} // namespace

// The callbacks hold the window by reference, so they may be called only while it exists.
LinkViewHooks RelayCommands::hooksFor(DiagramWindow& child)
{
    LinkViewHooks hooks;
    // The view's poll and transfer timers come with monitoring and the transfers; the
    // link's own changes reach the view's flags and the status bar here.
    hooks.repaint = [&child] { child.View().viewport()->update(); };
    // Killing a timer also syncs the view, unlike setting one, so that the view's flags follow
    // when the link stops its timers.
    hooks.killTimer = [this, &child](int id) {
        if (isTransferTimer(id)) transfers_->KillTimer(child, id);
        else monitorOf(child).KillTimer(id);
        syncView(child);
    };
    hooks.setTimer = [this, &child](int id, int ms) {
        if (isTransferTimer(id)) transfers_->SetTimer(child, id, ms);
        else monitorOf(child).SetTimer(id, ms);
    };
    hooks.leaveMonitor = [this, &child] { monitorOf(child).OnLinkLost(); };
    hooks.hideTransferProgress = [this, &child] { transfers_->HideProgress(child); };
    return hooks;
}

// settingsOf comes first because it makes the map entry and the settings that the monitor is
// given. The entry does not own the monitor: the QPointer turns null when the monitor is
// destroyed, and the next call then makes a new one.
MonitorCommands& RelayCommands::monitorOf(DiagramWindow& child)
{
    DocumentLinkSettings& settings = settingsOf(child);
    Diagram& d = diagrams_[&child];
    if (!d.monitor) {
        d.monitor = new MonitorCommands(child, frame_, app_, link_, settings);
        d.monitor->onChanged = [this, &child] { syncView(child); };
        // Monitoring may read the relay's program first, through the transfers' upload.
        d.monitor->Monitor().uploadAvailable = true;
    }
    return *d.monitor;
}

bool RelayCommands::OnStop(DiagramWindow& child)
{
    // A window that is not connected has no relay to stop, so the edit state may be shown at once.
    if (!child.Modes().connected) return true;
    return monitorOf(child).OnStop();
}

// Both questions to the link are asked with this window's own settings, because the session is
// shared: without the linked test a transfer of one window would show in the flags of another. The
// status panes belong to the frame, so only the active window writes them.
void RelayCommands::syncView(DiagramWindow& child)
{
    DiagramView& view = child.View();
    const bool connected = link_.Connected(settingsOf(child));
    child.SetConnected(connected);
    const bool linked = link_.session().BoundTo(settingsOf(child));
    child.SetTransfers(linked && link_.session().flags.m_bUploading, linked && link_.session().flags.m_bDownloading);
    // Written only while connected: after a disconnect the view keeps the last text, though the
    // pane shows "*.*".
    if (connected) view.m_strDeviceText = link_.session().m_strDeviceText;
    if (frame_.ActiveChild() == &child) {
        frame_.SetStatusText(1, connected ? view.m_strDeviceText : "*.*");
        // While connected the pane also tells when the relay's clock is not set or reads
        // out of range (the online poll reads it and raises no message box over it).
        const bool clockUnknown = connected && link_.session().m_clockState == RelayClockState::Unknown;
        frame_.SetStatusText(3, app_.strings().text(!connected ? StrOffline : clockUnknown ? StrOnlineClockUnknown : StrOnline));
        frame_.SetStatusText(4, child.Document().Model() ? child.Document().Model()->m_strName : std::string());
    }
    frame_.UpdateCommands();
}

// Makes at most two attempts: one for the given window and, when the relay is of an unsuitable
// model, one for a new window of that model. In either case a relay found running goes straight to
// monitoring.
void RelayCommands::onConnect(DiagramWindow& child)
{
    const ConnectResult r = link_.OnDeviceConnect(settingsOf(child), &child.View(), hooksFor(child));
    syncView(child);
    if (r.kind == ConnectResult::Kind::Connected && r.running) monitorOf(child).OnDeviceMonitor();
    if (r.kind != ConnectResult::Kind::Unsuitable) return;
    // The relay does not suit this diagram: a new diagram of the relay's model takes
    // the link; this one stays unconnected.
    DiagramWindow* fresh = app_.OnNewDiagramOfModel(r.modelIndex, link_.session().g_nIdNumber);
    // With no new window there is no diagram to use the line, so it is closed here.
    if (!fresh) {
        link_.line().close();
        return;
    }
    // The new window's own settings and hooks are passed, so that the link's callbacks reach it
    // and not the first window.
    const ConnectResult again = link_.OnDeviceReconnect(settingsOf(*fresh), &fresh->View(), hooksFor(*fresh));
    syncView(*fresh);
    if (again.kind == ConnectResult::Kind::Connected && again.running) monitorOf(*fresh).OnDeviceMonitor();
    // The first window is synced a second time because the link may have moved to the new one
    // since.
    syncView(child);
}

// The view is synced whether or not the dialog ended with OK; the panel hears of the channels only
// after OK, and only if the window has one.
bool RelayCommands::OnAnalogSettings(DiagramWindow& child, QWidget* parent)
{
    const bool ok = link_.OnAnalogSettings(settingsOf(child), parent);
    syncView(child);
    if (PanelController* panel = PanelController::Find(child); ok && panel) panel->OnAnalogChannelsChanged();
    return ok;
}

// A null window is ignored. A command not listed in the switch returns before the final sync, so
// it leaves the flags and status panes untouched.
void RelayCommands::Run(int command, DiagramWindow* child)
{
    if (!child) return;
    QWidget* view = &child->View();
    DocumentLinkSettings& settings = settingsOf(*child);
    switch (command) {
    case cmd::DeviceConnect: onConnect(*child); break;
    case cmd::DeviceClock: link_.OnDeviceClock(view); break;
    case cmd::DevicePassword: link_.OnDevicePassword(view); break;
    case cmd::DeviceLanguage: link_.OnDeviceLanguage(view); break;
    case cmd::DeviceSettings: link_.OnDeviceSettings(settings, view); break;
    case cmd::DeviceRun: monitorOf(*child).OnDeviceRun(); break;
    case cmd::DeviceMonitor: monitorOf(*child).OnDeviceMonitor(); break;
    case cmd::DeviceWrite: transfers_->OnDeviceWrite(*child, settings); break;
    case cmd::DeviceRead: transfers_->OnDeviceRead(*child, settings); break;
    default: return;
    }
    syncView(*child);
}

} // namespace dorvik

#pragma once
// The program's one link to a relay: its serial port, the link session and the relay
// commands of the Relay menu that need no diagram blocks. Connect runs the port dialog
// and binds the link to the diagram that connected; the clock and password dialogs are
// modeless, one of each, placed over the view; language and settings are modal.
#include "diagram/link/CComPortDlg.h"
#include "diagram/link/DeviceDialogs.h"
#include "diagram/link/QtLinkHost.h"
#include "diagram/link/WindowUpkeep.h"
#include "relaylink/qt/QtLineRunner.h"

#include <QPointer>

#include <memory>

namespace dorvik {

class RelayLink {
public:
    RelayLink(platform::SettingsStore& settings, const platform::StringTable& strings,
              platform::MessageSink& messages);
    ~RelayLink();
    RelayLink(const RelayLink&) = delete;
    RelayLink& operator=(const RelayLink&) = delete;

    LinkSession& session() { return session_; }
    relaylink::QtSerialLine& line() { return line_; }
    // Keeps the windows drawn while an exchange holds the thread.
    WindowUpkeep& upkeep() { return upkeep_; }
    // The box of connect while it waits for the relay (none before the first connect).
    CConnectBusyDlg* connectBusy() const { return busy_.data(); }

    // Whether `diagram` is the connected one (its view's m_bConnected).
    bool Connected(const DiagramLinkSettings& diagram) const
    {
        return session_.BoundTo(diagram) && session_.flags.m_bConnected;
    }

    // The diagram goes away: when it is the connected one, the port is closed and the
    // link forgets it.
    void Unbind(const DiagramLinkSettings& diagram);

    // Makes `diagram` the one the link serves, with its view's timers and hooks.
    void Bind(DiagramLinkSettings& diagram, QWidget* view, LinkViewHooks hooks);

    // The port dialog, then connect. Nothing happens (Failed) unless the dialog opened
    // the port while not connected. An unsuitable relay leaves the port open for the
    // new diagram that the caller makes (ReconnectDevice on it).
    ConnectResult OnDeviceConnect(DiagramLinkSettings& diagram, QWidget* view, LinkViewHooks hooks);
    // Connect continued on the new diagram made for an unsuitable relay (the port is
    // still open; the new diagram already has the relay's model).
    ConnectResult OnDeviceReconnect(DiagramLinkSettings& diagram, QWidget* view, LinkViewHooks hooks);
    // The clock dialog (modeless; a new one replaces the old).
    CDeviceClockDlg* OnDeviceClock(QWidget* view);
    // "MR": the password dialog that fits the relay (modeless); nullptr when "MR" failed.
    QDialog* OnDevicePassword(QWidget* view);
    // Modal; true on OK.
    bool OnDeviceLanguage(QWidget* view);
    // The settings and the analog channels of `diagram`: sent to the relay when it is
    // the connected diagram, else only kept in the diagram.
    bool OnDeviceSettings(DiagramLinkSettings& diagram, QWidget* view);
    bool OnAnalogSettings(DiagramLinkSettings& diagram, QWidget* parent);
    // The password prompt before a transfer or monitoring; true when accepted.
    bool PromptPassword(QWidget* view, PasswordPromptMode mode);

    // Where a modeless device dialog goes: centred across the view, a third of its
    // height above the view's middle.
    static QPoint DialogPlace(const QRect& viewOnScreen, const QSize& dialog);

private:
    // The session that serves `diagram`: the link's own when it is the connected
    // diagram, else an unconnected one over the same line.
    template <class F>
    bool withSessionFor(DiagramLinkSettings& diagram, F run);
    void showOver(QDialog* dialog, QWidget* view);
    // Connect's box goes before a dialog or a message comes over it.
    void hideBusy();
    // The link was dropped: the device dialogs beside the window go.
    void closeDeviceDialogs();

    // The link's messages: connect's box goes first.
    class BusyHidingSink final : public platform::MessageSink {
    public:
        BusyHidingSink(RelayLink& link, platform::MessageSink& next) : link_(link), next_(next) {}
        platform::MessageAnswer show(const platform::Message& message) override
        {
            link_.hideBusy();
            return next_.show(message);
        }

    private:
        RelayLink& link_;
        platform::MessageSink& next_;
    };

    platform::SettingsStore& settings_;
    const platform::StringTable& strings_;
    platform::MessageSink& messages_;
    BusyHidingSink sink_;
    WindowUpkeep upkeep_;
    relaylink::QtSerialLine line_;
    // Monitoring's exchanges run on it from the event loop, so that they never hold the window.
    std::shared_ptr<relaylink::QtLineRunner> runner_;
    LinkSession session_;
    std::unique_ptr<QtLinkHost> host_;
    QPointer<CConnectBusyDlg> busy_;
    QPointer<CDeviceClockDlg> clockDlg_;
    QPointer<QDialog> passwordDlg_;
};

} // namespace dorvik

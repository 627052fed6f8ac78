#include "diagram/link/RelayLink.h"

#include "diagram/link/LinkTexts.h"
#include "relaylink/SerialPortPaths.h"

namespace dorvik {

RelayLink::RelayLink(platform::SettingsStore& settings, const platform::StringTable& strings,
                     platform::MessageSink& messages)
    : settings_(settings), strings_(strings), messages_(messages), sink_(*this, messages),
      runner_(std::make_shared<relaylink::QtLineRunner>(line_)), session_(line_, sink_)
{
    session_.SetRunner(runner_);
    // A blocking exchange holds the thread for as long as the relay takes: the windows
    // (the transfer's progress, connect's box) are kept drawn while it waits.
    line_.setBlockingIdle([this] { upkeep_.Keep(); }, WindowUpkeep::Every);
}

RelayLink::~RelayLink()
{
    line_.setBlockingIdle({}, {});
    delete busy_.data();
    delete clockDlg_.data();
    delete passwordDlg_.data();
}

void RelayLink::Bind(DiagramLinkSettings& diagram, QWidget* view, LinkViewHooks hooks)
{
    host_ = std::make_unique<QtLinkHost>(session_, line_, strings_, view, std::move(hooks), upkeep_,
                                         [this] { hideBusy(); }, [this] { closeDeviceDialogs(); });
    session_.Bind(diagram, *host_);
}

void RelayLink::Unbind(const DiagramLinkSettings& diagram)
{
    if (!session_.BoundTo(diagram)) return;
    delete clockDlg_.data();
    delete passwordDlg_.data();
    line_.close();
    session_.flags = {};
    session_.Unbind();
    host_.reset();
}

ConnectResult RelayLink::OnDeviceConnect(DiagramLinkSettings& diagram, QWidget* view, LinkViewHooks hooks)
{
    // The dialog's Cancel drops the link only from the diagram that holds it.
    LinkFlags notLinked;
    LinkFlags& flags = session_.BoundTo(diagram) ? session_.flags : notLinked;
    CComPortDlg dlg(line_, flags, settings_, strings_, messages_, view);
    dlg.exec();
    if (!dlg.m_bOpened || session_.flags.m_bConnected) return {};
    Bind(diagram, view, std::move(hooks));
    // The relay may take seconds to answer (or to be found): a box says what connect
    // tries while it waits, in place of the port dialog that has gone.
    if (busy_ && busy_->parentWidget() != view) delete busy_.data();
    if (!busy_) busy_ = new CConnectBusyDlg(upkeep_, strings_, view);
    busy_->ShowText(QString::fromStdString(platform::formatMessageText(
        strings_.text(StrConnecting), {relaylink::portName(dlg.m_nPort + 1), std::to_string(diagram.StationNumber())})));
    const ConnectResult r = ConnectDevice(session_, dlg.choice());
    hideBusy();
    return r;
}

void RelayLink::closeDeviceDialogs()
{
    // The relay's clock and password dialogs stand beside the window and talk to the relay:
    // once the link is dropped they go, so that none sends to a lost link and says the loss
    // again. The link may be found lost inside one of them (its OK): each is hidden and
    // forgotten at once, and deleted once its code has returned.
    for (QPointer<QDialog> dialog : {QPointer<QDialog>(clockDlg_.data()), passwordDlg_}) {
        if (!dialog) continue;
        dialog->hide();
        dialog->deleteLater();
    }
    clockDlg_ = nullptr;
    passwordDlg_ = nullptr;
}

void RelayLink::hideBusy()
{
    if (busy_) busy_->hide();
}

ConnectResult RelayLink::OnDeviceReconnect(DiagramLinkSettings& diagram, QWidget* view, LinkViewHooks hooks)
{
    Bind(diagram, view, std::move(hooks));
    return ReconnectDevice(session_);
}

QPoint RelayLink::DialogPlace(const QRect& view, const QSize& dialog)
{
    return {view.left() + view.width() / 2 - dialog.width() / 2, view.top() + view.height() / 2 - dialog.height() / 3};
}

void RelayLink::showOver(QDialog* dialog, QWidget* view)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->adjustSize();
    if (view) dialog->move(DialogPlace(QRect(view->mapToGlobal(QPoint(0, 0)), view->size()), dialog->size()));
    dialog->show();
}

CDeviceClockDlg* RelayLink::OnDeviceClock(QWidget* view)
{
    delete clockDlg_.data();
    clockDlg_ = new CDeviceClockDlg(session_, strings_);
    if (!session_.flags.m_bConnected) {
        // The relay was found gone as the dialog read its clock (said): there is no clock
        // to set.
        delete clockDlg_.data();
        return nullptr;
    }
    showOver(clockDlg_, view);
    return clockDlg_;
}

QDialog* RelayLink::OnDevicePassword(QWidget* view)
{
    const std::optional<bool> passwordSet = ReadDevicePasswordFlag(session_);
    if (!passwordSet) return nullptr;
    session_.Settings().MarkModified();
    delete passwordDlg_.data();
    if (*passwordSet) passwordDlg_ = new CChangePasswordDlg(session_, strings_);
    else passwordDlg_ = new CSetPasswordDlg(session_, strings_);
    showOver(passwordDlg_, view);
    return passwordDlg_;
}

bool RelayLink::OnDeviceLanguage(QWidget* view)
{
    CDeviceLanguageDlg dlg(session_, strings_, view);
    return dlg.exec() == QDialog::Accepted;
}

namespace {

// The host of a diagram that is not connected: nothing of the link to stop or start.
class UnlinkedHost final : public LinkHost {
public:
    void KillTimer(int) override {}
    void SetTimer(int, int) override {}
    void HideTransferProgress() override {}
    std::optional<int> RunIdSearch(int, int, bool) override { return std::nullopt; }
    void ClosePort() override {}
    void LeaveMonitor() override {}
    void Repaint() override {}
    bool DialogUp() const override { return false; }
};

} // namespace

template <class F>
bool RelayLink::withSessionFor(DiagramLinkSettings& diagram, F run)
{
    if (session_.BoundTo(diagram)) return run(session_);
    LinkSession unlinked(line_, messages_);
    UnlinkedHost host;
    unlinked.Bind(diagram, host);
    return run(unlinked);
}

bool RelayLink::OnDeviceSettings(DiagramLinkSettings& diagram, QWidget* view)
{
    return withSessionFor(diagram, [&](LinkSession& s) {
        CDeviceSettingsDlg dlg(s, strings_, view);
        return dlg.exec() == QDialog::Accepted;
    });
}

bool RelayLink::OnAnalogSettings(DiagramLinkSettings& diagram, QWidget* parent)
{
    return withSessionFor(diagram, [&](LinkSession& s) {
        s.g_nIdNumber = diagram.StationNumber();
        CAnalogSettingsDlg dlg(s, strings_, parent);
        return dlg.exec() == QDialog::Accepted;
    });
}

bool RelayLink::PromptPassword(QWidget* view, PasswordPromptMode mode)
{
    CPasswordDlg dlg(session_, mode, strings_, view);
    dlg.exec();
    return mode == PasswordPromptMode::Read ? dlg.m_bAcceptedRead : dlg.m_bAccepted;
}

} // namespace dorvik

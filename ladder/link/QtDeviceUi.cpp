/*
 * Puts the device operations on the screen with Qt dialogs and passes port requests on to the
 * line. Questions to the user are modal dialogs built for each call. The connecting, progress and
 * search boxes are made on first use, then hidden and reused, so their step and text calls do
 * nothing before the first opening. Since exchanges block the event loop, the boxes become visible
 * only when events are processed here.
 */
#include "ladder/link/QtDeviceUi.h"

#include "ladder/link/DeviceDialogs.h"
#include "ladder/link/DeviceTexts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QProgressBar>
#include <QPushButton>

namespace selvan {

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }
} // namespace

QtDeviceUi::QtDeviceUi(const QtDeviceContext& context, DeviceShellHooks hooks)
    : c_(context), hooks_(std::move(hooks))
{
}

QtDeviceUi::~QtDeviceUi() = default;

PortOpenResult QtDeviceUi::OpenPort(int portNumber, std::string& detail)
{
    // The device of a port may have been set in the settings file since Selvan started
    // (the message of a port that does not open says to set it there).
    c_.settings.reload();
    const relaylink::SerialOpenResult r = c_.line.openPort(c_.settings, portNumber);
    if (r) return PortOpenResult::Opened;
    // The detail is filled in only on failure; after a successful open it keeps what the caller
    // had in it.
    detail = relaylink::SerialOpenMessage(r, c_.strings, DeviceText::SerialPortFirst);
    return r.error == relaylink::SerialOpenError::Configure ? PortOpenResult::ConfigureFailed
                                                            : PortOpenResult::OpenFailed;
}

void QtDeviceUi::ClosePort() { c_.line.close(); }

int QtDeviceUi::RunPortDialog()
{
    COMMDialog d(c_.tables, c_.strings, c_.parent);
    return d.exec();
}

int QtDeviceUi::RunIdDialog(IdDialogResult& result)
{
    IDNumDialog d(MakeIdDialogSetup(c_.tables), c_.strings, c_.messages, c_.parent);
    const int r = d.exec();
    // Copied whatever way the dialog ended, so the caller must look at the return value before
    // using it.
    result = d.chosen();
    return r;
}

std::optional<PasswordEntry> QtDeviceUi::RunPasswordDialog(bool clearOffered)
{
    PASSDialog d(clearOffered, c_.strings, c_.parent);
    // 1 is the value of QDialog::Accepted; any other ending gives the caller no entry.
    if (d.exec() != 1) return std::nullopt;
    return d.entry();
}

std::optional<NewPasswordEntry> QtDeviceUi::RunNewPasswordDialog(bool relayHasPassword)
{
    WRITEPASSDialog d(relayHasPassword, c_.strings, c_.parent);
    if (d.exec() != 1) return std::nullopt;
    return d.entry();
}

// The connecting and progress boxes are modeless and do not count here. The search box is
// application modal, so it does.
bool QtDeviceUi::DialogUp() const { return QApplication::activeModalWidget() != nullptr; }

bool QtDeviceUi::RunClockDialog()
{
    RTCSetDialog d(c_.run.Clock, c_.tables.Mode.Linked, localClock_, c_.strings, c_.messages, c_.parent);
    return d.exec() == 1;
}

std::optional<int> QtDeviceUi::RunLanguageDialog()
{
    LangSetDialog d(c_.tables.DeviceLanguage, c_.strings, c_.parent);
    if (d.exec() != 1) return std::nullopt;
    return d.chosen();
}

void QtDeviceUi::ShowConnecting(bool shown)
{
    if (!shown) {
        if (connecting_) connecting_->hide();
        return;
    }
    if (!connecting_) connecting_ = std::make_unique<SPEEDDialog>(c_.parent);
    connecting_->Open(q(c_.strings.text(DeviceText::Connecting)), 0);
    // Has to follow Open, which turns 0 steps into a range of 0 to 1. Qt shows the busy animation
    // only when minimum and maximum are both 0.
    connecting_->gauge()->setRange(0, 0);   // a busy gauge: the connect has no steps
    showNow();
}

void QtDeviceUi::ProgressOpen(const std::string& text, int steps)
{
    if (!progress_) progress_ = std::make_unique<SPEEDDialog>(c_.parent);
    progress_->Open(q(text), steps);
    showNow();
}

void QtDeviceUi::ProgressStep()
{
    // Step returns false while the repaint interval has not passed, which saves processing events
    // for every frame.
    if (progress_ && progress_->Step()) showNow();
}

void QtDeviceUi::ProgressClose()
{
    if (progress_) progress_->hide();
}

void QtDeviceUi::SearchOpen(const std::string& caption, int steps)
{
    if (!search_) {
        // Cancel only clears the flag. The box stays up until SearchClose hides it. The button's
        // label is taken from a temporary Qt button box, so it matches Qt's own Cancel text.
        search_ = std::make_unique<SPEED2Dialog>([this] { c_.link.ScanContinue = false; },
                                                 QDialogButtonBox(QDialogButtonBox::Cancel).buttons().front()->text(),
                                                 c_.parent);
    }
    search_->Open(q(caption), steps);
}

void QtDeviceUi::SearchText(const std::string& text)
{
    if (search_) search_->ShowText(q(text));
}

void QtDeviceUi::SearchStep()
{
    if (search_) search_->Step();
}

void QtDeviceUi::SearchClose()
{
    if (search_) search_->hide();
}

void QtDeviceUi::showNow()
{
    // The boxes appear and repaint while the exchanges block; the user's input waits.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Unlike showNow, this lets user input through, so a click on the search box's Cancel can take
// effect. It works on pending events for at most about 10 ms.
void QtDeviceUi::PumpMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); }

} // namespace selvan
